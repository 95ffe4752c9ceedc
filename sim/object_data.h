// An object's tags as entget shows them, and the tags kept for an object
// made of such data.
#pragma once

#include <string>
#include <vector>

#include "../drawing/object_tags.h"
#include "../drawing/output.h"
#include "sim.h"

namespace zqsim {

// The text the host keeps for an object made of `data`: each group as its
// tags, reals in the shortest form that reads back as the same number, an
// entity name as the handle of what it names.
std::string madeTags(const std::vector<DataGroup>& data);

// An object's tags as entget shows them: typed values, a point's
// coordinates joined into one list, handles as strings.
std::vector<DataGroup> objectData(const drawing::TagText& tags);
// The same, each group with the stretch of the text it was read from.
struct SourcedGroup {
  DataGroup group;
  std::size_t begin = drawing::kNone, end = drawing::kNone;  // kNone: a group the text does not have
};
std::vector<SourcedGroup> sourcedData(const drawing::TagText& tags);

// A group's value as its tags: a point as one tag a coordinate, an entity
// name as the handle of what it names.
void writeValue(drawing::Output& out, const drawing::TextCodec& codec, int code, const Value& value);
// A run's text as the groups have it: each group the run holds copied as
// it is, each other written anew.
std::string rewrittenRun(const drawing::DrawingFile& file, std::size_t run, const std::vector<SourcedGroup>& groups);

}  // namespace zqsim
