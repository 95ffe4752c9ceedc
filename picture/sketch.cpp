// The drawing functions' side of the pen: coordinates mapped to the plan,
// colours resolved (BYLAYER through the layer, BYBLOCK through the block
// reference), blocks read once and drawn nested.
#include <cmath>

#include "colours.h"
#include "pen.h"

namespace picture {
namespace {

const int kDeepestReference = 16;  // a block that holds itself ends here
// Block entities and copies of blocks one model entity may draw:
// references nested in arrays multiply, and a drawing is not to make a
// picture without end. What a reference holds past this is left out.
const long kMostBlockEntities = 500000;
const int kByBlock = 0, kByLayer = 256;

}  // namespace

void Sketch::arc(Plan centre, Plan u, Plan v, double t0, double t1, bool joined) {
  EllipseArc mapped{m_map.apply(centre), m_map.applyLinear(u), m_map.applyLinear(v), t0, t1};
  if (!joined) m_pen.moveTo(mapped.at(t0));
  m_pen.arcTo(mapped);
}

void Sketch::label(Label label) {
  Plan along = m_map.applyLinear({std::cos(label.angle), std::sin(label.angle)});
  Plan up = m_map.applyLinear({-std::sin(label.angle), std::cos(label.angle)});
  label.at = m_map.apply(label.at);
  label.angle = std::atan2(along.y, along.x);
  label.height *= std::hypot(up.x, up.y);
  m_pen.label(label);
}

std::string Sketch::colourOf(const Entity& entity) {
  if (long rgb = static_cast<long>(entity.integer(420, -1)); rgb >= 0) return trueColour(rgb);
  int index = static_cast<int>(entity.integer(62, kByLayer));
  if (index == kByBlock) return m_blockColour;
  if (index != kByLayer) return indexColour(std::abs(index));
  std::string name = entity.layer();
  if (name == "0" && !m_blockLayer.empty()) name = m_blockLayer;
  auto known = m_layerColours.find(name);
  if (known != m_layerColours.end()) return known->second;
  Layer found = layer(name);
  std::string colour = found.trueColour >= 0 ? trueColour(found.trueColour) : indexColour(std::abs(found.colour));
  return m_layerColours[name] = colour;
}

void Sketch::draw(const Entity& entity) {
  if (m_depth == 0) m_blockEntitiesDrawn = 0;
  else if (++m_blockEntitiesDrawn > kMostBlockEntities) return;
  m_pen.colour(colourOf(entity));
  if (!drawShape(entity, *this)) ++m_skipped[entity.type()];
}

const Block& Sketch::block(const std::string& name) {
  auto found = m_blocks.find(name);
  if (found != m_blocks.end()) return found->second;
  return m_blocks[name] = Block{blockBase(name), blockEntities(name)};
}

void Sketch::drawBlock(const std::string& name, const Affine& placement, const Entity& reference) {
  if (++m_blockEntitiesDrawn > kMostBlockEntities || m_depth >= kDeepestReference) return;
  const Block& definition = block(name);
  std::string outerColour = colourOf(reference), outerLayer = m_blockLayer;
  std::string referenceLayer = reference.layer();
  if (referenceLayer != "0" || outerLayer.empty()) outerLayer = referenceLayer;
  std::swap(m_blockColour, outerColour);
  std::swap(m_blockLayer, outerLayer);
  ++m_depth;
  {
    Placed placed(*this, placement.after(Affine::translation(-definition.base.x, -definition.base.y)));
    for (const Entity& entity : definition.entities) draw(entity);
  }
  --m_depth;
  std::swap(m_blockColour, outerColour);
  std::swap(m_blockLayer, outerLayer);
}

}  // namespace picture
