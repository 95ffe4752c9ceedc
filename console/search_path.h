// Where findfile and load look for a file named without a folder: the
// folder of the script being run, the current folder, then each folder of
// the support path (zqhost --path, then ZQHOST_PATH), in that order.
#pragma once

#include <string>

namespace lisp {

// The folder of the script being run; empty for standard input or the REPL.
void setScriptFolder(const std::string& folder);
// The support path: folders separated by ';' (and by ':' off Windows).
void setSupportPath(const std::string& folders);
// The path of the file as found (a name with a folder is taken as it is);
// empty when no folder holds it.
std::string findOnSearchPath(const std::string& name);

}  // namespace lisp
