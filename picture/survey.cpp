#include "survey.h"

#include "../common/utf8.h"

namespace picture {
namespace {

// A pen that draws nothing: it only widens the extents by what it is given.
class Measure : public Pen {
 public:
  Extents extents;
  void colour(const std::string&) override {}
  void moveTo(Plan p) override { extents.add(p); }
  void lineTo(Plan p) override { extents.add(p); }
  void close() override {}
  void dot(Plan p) override { extents.add(p); }
  void arcTo(const EllipseArc& arc) override {
    const int kSteps = 64;
    for (int i = 0; i <= kSteps; ++i) extents.add(arc.at(arc.t0 + (arc.t1 - arc.t0) * i / kSteps));
  }
  void label(const Label& label) override {
    for (Plan corner : labelCorners(label)) extents.add(corner);
  }
};

}  // namespace

std::vector<Plan> labelCorners(const Label& label) {
  std::size_t longest = 0;
  for (const std::string& line : label.lines) longest = std::max(longest, utf8::decode(line).size());
  double width = longest * kCharacterWidth * label.height;
  double left = label.anchor == Label::Start ? 0 : label.anchor == Label::Middle ? -width / 2 : -width;
  double top = (1 - label.drop) * label.height;
  double bottom = -(label.drop + (label.lines.size() - 1) * kLineSpacing) * label.height;
  Affine placed = Affine::translation(label.at.x, label.at.y).after(Affine::rotation(label.angle));
  return {placed.apply({left, bottom}), placed.apply({left + width, bottom}), placed.apply({left + width, top}),
          placed.apply({left, top})};
}

Extents extentsOf(const Entity& entity) {
  Measure measure;
  Sketch sketch(measure);
  sketch.draw(entity);
  return measure.extents;
}

Survey surveyDrawing() {
  Survey survey;
  Measure measure;
  Sketch sketch(measure);
  forEachModelEntity([&](const Entity& entity) {
    measure.extents = Extents();
    sketch.draw(entity);
    survey.entities.push_back(EntityFacts{entity.handle(), entity.type(), entity.layer(), measure.extents});
    survey.all.add(measure.extents);
  });
  survey.skipped = sketch.skipped();
  return survey;
}

}  // namespace picture
