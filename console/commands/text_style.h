// What TEXT and ATTDEF ask alike: the text style and the text height.
#pragma once

#include <string>

#include "../sysvars.h"
#include "selecting.h"

namespace lisp::commands {

// The style an "Enter style name" prompt names (Enter keeps `style`), as
// its record spells it; the refusal, or "" when the style was taken.
inline std::string takeStyle(const Input& input, std::string& style) {
  std::string name = input.kind == Input::Enter ? style : input.text;
  std::string found = recordNamed(L"STYLE", name);
  if (found.empty()) return "Cannot find text style \"" + name + "\".";
  style = found;
  return "";
}

// TEXTSIZE from a height prompt's answer: a number, or a point's distance
// from `start` (Enter keeps it); the refusal, or "" when it was taken.
inline std::string takeHeight(const Input& input, const Point& start) {
  if (input.kind == Input::Enter) return "";
  double height = input.kind == Input::Number ? input.number : distanceTo(start, input.point);
  if (height <= 0) return "Value must be positive and nonzero.";
  setSystemVariable("TEXTSIZE", makeReal(height));
  return "";
}

}  // namespace lisp::commands
