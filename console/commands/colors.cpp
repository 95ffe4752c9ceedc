#include "colors.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "../answers.h"

namespace lisp::commands {
namespace {

using Rgb = std::array<double, 3>;

// The host's palette: 1-9 its named colors and greys, 10-249 24 hues of
// 15 degrees in five shades, each full and half saturated, 250-255 greys.
Rgb paletteColor(int index) {
  static const Rgb kFirst[] = {{255, 0, 0},     {255, 255, 0},   {0, 255, 0},     {0, 255, 255}, {0, 0, 255},
                               {255, 0, 255},   {255, 255, 255}, {128, 128, 128}, {192, 192, 192}};
  static const double kShades[] = {255, 165, 127, 76, 38};
  static const double kGreys[] = {51, 91, 132, 173, 214, 255};
  if (index < 10) return kFirst[index - 1];
  if (index >= 250) return {kGreys[index - 250], kGreys[index - 250], kGreys[index - 250]};
  double hue = (index - 10) / 10 * 15.0, value = kShades[(index % 10) / 2];
  double low = index % 2 == 0 ? 0 : value / 2;
  // Each component rises from low to value and falls again around the hue circle.
  auto component = [&](double centre) {
    double distance = std::fabs(std::fmod(hue - centre + 540.0, 360.0) - 180.0);
    double share = std::clamp(2.0 - distance / 60.0, 0.0, 1.0);
    return low + (value - low) * share;
  };
  return {component(0), component(120), component(240)};
}

}  // namespace

long long trueColorOf(const std::string& typed) {
  long long packed = 0;
  std::size_t start = 0;
  for (int part = 0; part < 3; ++part) {
    std::size_t comma = typed.find(',', start);
    if ((part < 2) != (comma != std::string::npos)) return -1;
    std::string number = trimmed(typed.substr(start, part < 2 ? comma - start : std::string::npos));
    char* end = nullptr;
    long value = std::strtol(number.c_str(), &end, 10);
    if (number.empty() || *end != '\0' || value < 0 || value > 255) return -1;
    packed = packed << 8 | value;
    start = comma + 1;
  }
  return packed;
}

int nearestColorIndex(long long rgb) {
  Rgb wanted = {static_cast<double>(rgb >> 16 & 255), static_cast<double>(rgb >> 8 & 255),
                static_cast<double>(rgb & 255)};
  int nearest = 1;
  double best = 1e9;
  for (int index = 1; index <= 255; ++index) {
    Rgb c = paletteColor(index);
    double d = 0;
    for (int i = 0; i < 3; ++i) d += (c[i] - wanted[i]) * (c[i] - wanted[i]);
    if (d < best) best = d, nearest = index;
  }
  return nearest;
}

std::string trueColorText(long long rgb) {
  return std::to_string(rgb >> 16 & 255) + "," + std::to_string(rgb >> 8 & 255) + "," + std::to_string(rgb & 255);
}

std::string colorBookRefusal(const std::string& book) { return "Color book \"" + book + "\" not found."; }

}  // namespace lisp::commands
