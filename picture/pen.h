// What an entity is drawn with. A Pen takes the plan's strokes and labels:
// one pen measures them, another writes them as SVG. A Sketch is what the
// drawing functions hold: the pen, the map from the entity's coordinates
// to the plan, and what a block reference hands to its block's entities.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drawing.h"
#include "geometry.h"

namespace picture {

// centre + u cos t + v sin t for t from t0 to t1 (downwards when t1 < t0).
struct EllipseArc {
  Plan centre, u, v;
  double t0 = 0, t1 = 0;
  Plan at(double t) const {
    return {centre.x + u.x * std::cos(t) + v.x * std::sin(t), centre.y + u.y * std::cos(t) + v.y * std::sin(t)};
  }
};

// Lines of text in the plan: the first line's baseline begins (or, by
// `anchor`, centres or ends) `drop` heights below `at`, along `angle`.
struct Label {
  enum Anchor { Start, Middle, End };
  std::vector<std::string> lines;
  Plan at;
  double height = 1, angle = 0, drop = 0;
  Anchor anchor = Start;
};
const double kLineSpacing = 5.0 / 3.0;  // heights from one baseline to the next
const double kCharacterWidth = 0.9;     // heights, the average width of a character drawn

class Pen {
 public:
  virtual ~Pen() = default;
  virtual void colour(const std::string& rgb) = 0;  // "#rrggbb", for what follows
  virtual void moveTo(Plan p) = 0;
  virtual void lineTo(Plan p) = 0;
  virtual void arcTo(const EllipseArc& arc) = 0;  // a line from the current point to arc.at(t0) first
  virtual void close() = 0;
  virtual void label(const Label& label) = 0;
  virtual void dot(Plan p) = 0;
};

struct Block {
  Point base;
  std::vector<Entity> entities;
};

class Sketch {
 public:
  explicit Sketch(Pen& pen) : m_pen(pen) {}

  // Points in the entity's coordinates, through the map in force.
  void moveTo(Point p) { m_pen.moveTo(m_map.apply({p.x, p.y})); }
  void lineTo(Point p) { m_pen.lineTo(m_map.apply({p.x, p.y})); }
  void close() { m_pen.close(); }
  // With `joined`, from the current point; else a stroke of its own.
  void arc(Plan centre, Plan u, Plan v, double t0, double t1, bool joined);
  void label(Label label);
  void dot(Point p) { m_pen.dot(m_map.apply({p.x, p.y})); }

  // An entity of the model or of a block: in its colour, by the table.
  void draw(const Entity& entity);
  // A block's entities under the map given, after the map in force.
  void drawBlock(const std::string& name, const Affine& placement, const Entity& reference);
  // Types met that nothing draws, with how often.
  const std::map<std::string, int>& skipped() const { return m_skipped; }

  // The map in force while it lives: `map` first, then what was in force.
  class Placed {
   public:
    Placed(Sketch& sketch, const Affine& map) : m_sketch(sketch), m_outer(sketch.m_map) {
      sketch.m_map = sketch.m_map.after(map);
    }
    ~Placed() { m_sketch.m_map = m_outer; }
    Placed(const Placed&) = delete;
    Placed& operator=(const Placed&) = delete;

   private:
    Sketch& m_sketch;
    Affine m_outer;
  };

 private:
  std::string colourOf(const Entity& entity);
  const Block& block(const std::string& name);

  Pen& m_pen;
  Affine m_map;
  // Inside a block reference: its colour (for BYBLOCK) and layer (for
  // entities on layer 0), and how deep references are nested.
  std::string m_blockColour = "#000000";
  std::string m_blockLayer;
  int m_depth = 0;
  long m_blockEntitiesDrawn = 0;  // for the model entity being drawn
  std::map<std::string, std::string> m_layerColours;
  std::map<std::string, Block> m_blocks;
  std::map<std::string, int> m_skipped;
};

// The table of what is drawn: true when the type has a drawing function.
bool drawShape(const Entity& entity, Sketch& sketch);

}  // namespace picture
