// A dialog's description as a .dcl file gives it: tiles of a type, with
// attributes (key, label, value, action, ...) and children, and the named
// definitions a file makes (dialogs, and tiles other tiles are made from).
// The prototypes every file has (ok_cancel, spacer, errtile, ...) are
// built in.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace lisp {

struct Tile {
  std::string type;                               // "dialog", "button", "edit_box", ...
  std::map<std::string, std::string> attributes;  // values as written, strings unquoted
  std::vector<Tile> children;
  std::string attribute(const std::string& name) const {
    auto found = attributes.find(name);
    return found == attributes.end() ? std::string() : found->second;
  }
};

// The definitions of the file and of the files it includes (@include),
// by name; false, with the reason, when it cannot be read or parsed.
bool readDclFile(const std::string& path, std::map<std::string, Tile>& definitions, std::string& error);

}  // namespace lisp
