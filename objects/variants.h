// Variants and safearrays as scripts make and read them.
#pragma once

namespace lisp::objects {

void registerVariantBuiltins();

}  // namespace lisp::objects
