// Plane geometry for the picture: the plan's points, the affine maps that
// take an entity's own coordinates to it, and extents.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "drawing.h"

namespace picture {

const double kPi = 3.14159265358979323846;

struct Plan {
  double x = 0, y = 0;
};

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

  Plan apply(Plan p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Plan applyLinear(Plan v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  double determinant() const { return a * d - b * c; }
  // This map after `first`.
  Affine after(const Affine& first) const {
    return {a * first.a + c * first.b, b * first.a + d * first.b,     a * first.c + c * first.d,
            b * first.c + d * first.d, a * first.e + c * first.f + e, b * first.e + d * first.f + f};
  }
  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine rotation(double angle) {
    return {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), 0, 0};
  }
  static Affine scaling(double x, double y) { return {x, 0, 0, y, 0, 0}; }
};

// An entity's object coordinate system, as its extrusion direction (210)
// gives it by the arbitrary axis rule, seen in the plan: the map from its
// own x and y (at its elevation z) to the world's x and y.
inline Affine objectSystem(Point normal, double elevation = 0) {
  double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  if (length == 0) return Affine();
  Point n{normal.x / length, normal.y / length, normal.z / length};
  Point ax = std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? Point{n.z, 0, -n.x}   // world y x n
                                                                    : Point{-n.y, n.x, 0};  // world z x n
  double axLength = std::sqrt(ax.x * ax.x + ax.y * ax.y + ax.z * ax.z);
  ax = {ax.x / axLength, ax.y / axLength, ax.z / axLength};
  Point ay{n.y * ax.z - n.z * ax.y, n.z * ax.x - n.x * ax.z, n.x * ax.y - n.y * ax.x};
  return {ax.x, ax.y, ay.x, ay.y, n.x * elevation, n.y * elevation};
}

struct Extents {
  double minX = std::numeric_limits<double>::infinity(), minY = minX;
  double maxX = -std::numeric_limits<double>::infinity(), maxY = maxX;

  bool empty() const { return !(minX <= maxX); }
  void add(Plan p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  void add(const Extents& other) {
    if (other.empty()) return;
    add(Plan{other.minX, other.minY});
    add(Plan{other.maxX, other.maxY});
  }
};

}  // namespace picture
