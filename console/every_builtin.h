// Every built-in zqhost has: the console's own, the host's commands and the
// object model's. Tests that run LISP as zqhost does register the same set.
#pragma once

void registerEveryBuiltin();
