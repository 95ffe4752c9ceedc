// Registration of the built-in function families.
#pragma once

namespace lisp {

// The language: special forms and every family below.
void registerCoreBuiltins();
void registerMathBuiltins();         // numbers, points, numbers as text
void registerListBuiltins();         // lists
void registerStringBuiltins();       // strings
void registerControlBuiltins();      // equality, types, symbols, errors, system variables
void registerInputOutputBuiltins();  // printing, files, prompts, load
void registerFileBuiltins();         // files and folders: vl-file-*, vl-filename-*, vl-mkdir
void registerDialogBuiltins();       // DCL dialogs, answered from the input

void registerEntityBuiltins();        // entmake, entmod, entget, entdel, entnext, ...
void registerDrawingBuiltins();       // symbol tables, dictionaries, regapp, zqhost-fault, and below
void registerGeometryBuiltins();      // trans, osnap
void registerSelectionSetBuiltins();  // ssget, ssadd, ssdel, sslength, ssname, ssmemb

}  // namespace lisp
