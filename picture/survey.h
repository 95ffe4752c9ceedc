// The first look at the drawing: each model entity's extents in the plan,
// and the extents of them all, which the picture is fitted to.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "drawing.h"
#include "geometry.h"
#include "pen.h"

namespace picture {

struct EntityFacts {
  std::string handle, type, layer;
  Extents extents;  // empty for an entity nothing draws
};

struct Survey {
  std::vector<EntityFacts> entities;  // in the drawing's order
  Extents all;
  std::map<std::string, int> skipped;  // types not drawn, with how many
};

Survey surveyDrawing();
// One entity's extents as the picture draws it (a block reference's
// through its block's entities, text by its estimated box).
Extents extentsOf(const Entity& entity);

// The corners of a label's box, as the picture estimates them.
std::vector<Plan> labelCorners(const Label& label);

}  // namespace picture
