// How TEXT and ATTDEF justify their text: one table of justifications,
// the prompt that lists them, and the groups a justified text is made with.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../text.h"
#include "drawing.h"
#include "selecting.h"

namespace lisp::commands {

// Each justification: its horizontal (72) and vertical codes, and the
// point its prompt asks for.
struct Justification {
  const char* name;
  int horizontal, vertical;
  const char* point;
};

inline const Justification kJustifications[] = {
    {"Left", 0, 0, "start point of text"},
    {"Center", 1, 0, "center point of text"},
    {"Right", 2, 0, "right endpoint of text baseline"},
    {"Align", 3, 0, "first endpoint of text baseline"},
    {"Middle", 4, 0, "middle point of text"},
    {"Fit", 5, 0, "first endpoint of text baseline"},
    {"TL", 0, 3, "top-left point of text"},
    {"TC", 1, 3, "top-center point of text"},
    {"TR", 2, 3, "top-right point of text"},
    {"ML", 0, 2, "middle-left point of text"},
    {"MC", 1, 2, "middle point of text"},
    {"MR", 2, 2, "middle-right point of text"},
    {"BL", 0, 1, "bottom-left point of text"},
    {"BC", 1, 1, "bottom-center point of text"},
    {"BR", 2, 1, "bottom-right point of text"},
};

inline constexpr int kAligned = 3, kFitted = 5;  // horizontal codes of the two justifications by a baseline
inline constexpr const char* kJustifyPrompt =
    "Enter an option [Left/Center/Right/Align/Middle/Fit/TL/TC/TR/ML/MC/MR/BL/BC/BR]";

inline std::vector<std::string> justificationNames() {
  std::vector<std::string> names;
  for (const Justification& j : kJustifications) names.push_back(j.name);
  return names;
}

// The justification of that name (an option the prompts list); Left for none.
inline const Justification* justificationNamed(const std::string& name) {
  for (const Justification& j : kJustifications)
    if (name == j.name) return &j;
  return &kJustifications[0];
}

// The start point's prompt: a justification's own point, or the start
// point with Justify and Style, which takes a justification's name too.
inline Ask startAsk(const Justification& justification) {
  if (&justification != &kJustifications[0]) return Ask{std::string("Specify ") + justification.point, kPoint, {}};
  Ask ask{"Specify start point of text or [Justify/Style]", kPoint, {"Justify", "Style"}};
  for (const std::string& name : justificationNames()) ask.options.push_back(name);
  return ask;
}

// The start prompt's options, for a command whose stages include Start,
// Justify and Style: Justify and Style ask on; a justification's name is
// taken, and the start point asked again.
template <class Stage>
Stage startOption(const std::string& name, const Justification*& justification) {
  if (name == "Justify") return Stage::Justify;
  if (name == "Style") return Stage::Style;
  justification = justificationNamed(name);
  return Stage::Start;
}

inline bool byBaseline(const Justification& j) { return j.horizontal == kAligned || j.horizontal == kFitted; }

// Align and Fit size the text `shown` to its baseline from start to end,
// each character as wide as the text is high (times its width factor):
// Align sets the height (40), Fit the width factor (41). Then a
// justification other than Left gives its codes, the vertical one under
// `verticalCode` (TEXT's 73, an attribute's 74), and the alignment point (11).
inline void addJustified(Data& data, const Justification& j, const Point& start, const Point& end,
                         const std::string& shown, double height, int verticalCode) {
  double characters = static_cast<double>(std::max<std::size_t>(1, toWide(shown).size())), widthFactor = 1;
  if (j.horizontal == kAligned) height = distanceTo(start, end) / characters;
  if (j.horizontal == kFitted) widthFactor = distanceTo(start, end) / (characters * height);
  data.push_back({40, real(cleaned(height))});
  if (widthFactor != 1) data.push_back({41, real(cleaned(widthFactor))});
  if (&j == &kJustifications[0]) return;
  data.push_back({72, integer(j.horizontal)});
  data.push_back({11, pointValue(byBaseline(j) ? end : start)});
  data.push_back({verticalCode, integer(j.vertical)});
}

}  // namespace lisp::commands
