// The object model's LISP functions: vl-load-com, and what it loads (the
// vlax- functions, the vla- functions made from the class tables, and the
// constants), as the host has them only once a script has loaded them.
#pragma once

namespace lisp::objects {

// Defines vl-load-com; the rest comes with its first call.
void registerObjectModelBuiltins();

}  // namespace lisp::objects
