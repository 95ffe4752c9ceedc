// The colour index's 255 colours: nine named ones, 240 of 24 hues at five
// values, full and half saturated, and six greys.
#include "colours.h"

#include <cmath>
#include <cstdio>

namespace picture {
namespace {

std::string hex(int r, int g, int b) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 255, g & 255, b & 255);
  return text;
}

// Hue in degrees, value 0 to 255, saturation 1 or 1/2, each channel cut down.
std::string hueColour(double hue, double value, double saturation) {
  double low = value * (1 - saturation);
  double sector = hue / 60;
  int i = static_cast<int>(sector);
  double rising = low + (value - low) * (sector - i), falling = value - (value - low) * (sector - i);
  double channels[6][3] = {{value, rising, low},  {falling, value, low}, {low, value, rising},
                           {low, falling, value}, {rising, low, value},  {value, low, falling}};
  const double* c = channels[i % 6];
  return hex(static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]));
}

}  // namespace

std::string indexColour(int index) {
  static const char* const kNamed[] = {"#000000", "#ff0000", "#ffff00", "#00ff00", "#00ffff",
                                       "#0000ff", "#ff00ff", "#000000", "#808080", "#c0c0c0"};
  static const int kGreys[] = {51, 80, 105, 130, 190, 255};
  static const double kValues[] = {255, 204, 153, 127, 76};
  if (index < 1 || index > 255) return kNamed[0];
  if (index < 10) return kNamed[index];
  if (index >= 250) return hex(kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]);
  double hue = (index / 10 - 1) * 15.0;
  return hueColour(hue, kValues[(index % 10) / 2], index % 2 == 1 ? 0.5 : 1.0);
}

std::string trueColour(long rgb) {
  return hex(static_cast<int>(rgb >> 16), static_cast<int>(rgb >> 8), static_cast<int>(rgb));
}

}  // namespace picture
