// The picture's pieces that need no drawing: the colour index's colours,
// the plain text of TEXT and MTEXT, and an object coordinate system.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "../../picture/colours.h"
#include "../../picture/geometry.h"
#include "../../picture/plain_text.h"
#include "../common/case_names.h"

namespace {

struct ColourCase {
  std::string what;
  int index;
  std::string rgb;
};

std::ostream& operator<<(std::ostream& out, const ColourCase& c) { return out << c.index << " => " << c.rgb; }

class IndexColour : public ::testing::TestWithParam<ColourCase> {};

TEST_P(IndexColour, IsTheHostsColour) { EXPECT_EQ(picture::indexColour(GetParam().index), GetParam().rgb); }

INSTANTIATE_TEST_SUITE_P(
    Picture, IndexColour,
    ::testing::Values(ColourCase{"red", 1, "#ff0000"}, ColourCase{"yellow", 2, "#ffff00"},
                      ColourCase{"white shown black", 7, "#000000"}, ColourCase{"grey 8", 8, "#808080"},
                      ColourCase{"hue 0 full", 10, "#ff0000"}, ColourCase{"hue 0 half saturated", 11, "#ff7f7f"},
                      ColourCase{"hue 0 darker", 12, "#cc0000"}, ColourCase{"hue 0 darkest half", 19, "#4c2626"},
                      ColourCase{"hue 15 half", 21, "#ff9f7f"}, ColourCase{"hue 15 darker", 22, "#cc3300"},
                      ColourCase{"hue 240", 170, "#0000ff"}, ColourCase{"hue 345 darkest", 248, "#4c0013"},
                      ColourCase{"first grey", 250, "#333333"}, ColourCase{"last grey", 255, "#ffffff"},
                      ColourCase{"out of range", 300, "#000000"}),
    NameFromWhat());

TEST(Picture, TrueColourIsItsBytes) { EXPECT_EQ(picture::trueColour(0x12A0FF), "#12a0ff"); }

struct TextCase {
  std::string what, text;
  std::vector<std::string> lines;
};

std::ostream& operator<<(std::ostream& out, const TextCase& c) {
  out << '"' << c.text << "\" =>";
  for (const std::string& line : c.lines) out << " \"" << line << '"';
  return out;
}

class ParagraphText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ParagraphText, IsWhatItShows) {
  EXPECT_THAT(picture::paragraphText(GetParam().text), ::testing::ElementsAreArray(GetParam().lines));
}

INSTANTIATE_TEST_SUITE_P(Picture, ParagraphText,
                         ::testing::Values(TextCase{"plain", "Room 1", {"Room 1"}},
                                           TextCase{"paragraph break", "Line 1\\PLine 2", {"Line 1", "Line 2"}},
                                           TextCase{"font in braces", "{\\fArial|b1|i0;Bold} text", {"Bold text"}},
                                           TextCase{"height, colour, width", "\\H2.5x;\\C1;\\W0.8;Red", {"Red"}},
                                           TextCase{"underline and overline", "\\Lunder\\l \\Oover\\o", {"under over"}},
                                           TextCase{"stack", "1\\S1^2; in", {"11/2 in"}},
                                           TextCase{"escaped backslash and braces", "a\\\\b\\{c\\}", {"a\\b{c}"}},
                                           TextCase{"non-breaking space", "a\\~b", {"a b"}},
                                           TextCase{"unicode", "45\\U+00B0", {"45\xC2\xB0"}},
                                           TextCase{"code without its end", "\\fArial", {""}}),
                         NameFromWhat());

TEST(Picture, SingleLineTextShowsItsSpecialCharacters) {
  EXPECT_EQ(picture::singleLineText("%%c10 %%p0.1 90%%d %%uunder%%u 100%%%"), "\xE2\x8C\x80"
                                                                              "10 \xC2\xB1"
                                                                              "0.1 90\xC2\xB0 under 100%");
  EXPECT_EQ(picture::singleLineText("\\U+03A9 ohm"), "\xCE\xA9 ohm");
}

// A mirrored entity's normal is (0, 0, -1): its x runs against the world's.
TEST(Picture, ObjectSystemOfADownwardNormalMirrorsX) {
  picture::Affine map = picture::objectSystem({0, 0, -1});
  picture::Plan p = map.apply({3, 2});
  EXPECT_DOUBLE_EQ(p.x, -3);
  EXPECT_DOUBLE_EQ(p.y, 2);
  picture::Plan up = picture::objectSystem({0, 0, 1}).apply({3, 2});
  EXPECT_DOUBLE_EQ(up.x, 3);
  EXPECT_DOUBLE_EQ(up.y, 2);
}

}  // namespace
