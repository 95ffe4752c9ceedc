// Where each list of a script was read, so that an error can name the
// file, line and column of the form it happened in. A list cell carries
// the number of its origin (0: none, as for lists a program builds); the
// origins live in one table for the session, each place recorded once,
// however often its file is loaded.
#pragma once

#include <cstdint>
#include <string>

namespace lisp {

// The number of the place `line`:`column` (both from 1) of `file`.
std::uint32_t recordOrigin(const std::string& file, std::uint32_t line, std::uint32_t column);
// "file:line:column" for an origin's number; empty for 0.
std::string describeOrigin(std::uint32_t origin);

}  // namespace lisp
