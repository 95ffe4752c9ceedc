// The user's typed answers as the host reads them, for the prompts of
// the get functions and of commands alike.
#pragma once

#include <string>
#include <vector>

#include "value.h"

namespace lisp {

// A keyword is answered by its whole name or by its capital letters, in
// any case.
bool matchesKeyword(const std::string& answer, const std::string& keyword);
// Without leading and trailing blanks.
std::string trimmed(const std::string& text);
// "x,y" or "x,y,z" as a point of three reals (a 2D point lies at the
// current elevation); nil when the text is no point.
Value parsePoint(const std::string& answer);

// What initget set, for the next input function only.
struct InputRules {
  int bits = 0;  // 1 no empty answer, 2 no zero, 4 no negative
  std::vector<std::string> keywords;
  std::vector<std::string> globalKeywords;  // after "_": answered in their place
};
// The rules initget left, taken: the input function after takes none.
InputRules takeInputRules();
// The keyword the answer names (its global name when it has one); nil for none.
Value keywordAnswer(const InputRules& rules, const std::string& answer);

}  // namespace lisp
