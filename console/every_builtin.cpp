#include "every_builtin.h"

#include "../objects/builtins.h"
#include "builtins.h"
#include "commands/command_line.h"

void registerEveryBuiltin() {
  lisp::registerCoreBuiltins();
  lisp::registerEntityBuiltins();
  lisp::registerDrawingBuiltins();
  lisp::registerSelectionSetBuiltins();
  lisp::commands::registerCommandBuiltins();
  lisp::objects::registerObjectModelBuiltins();
}
