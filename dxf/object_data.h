// What the runs of a drawing file hold, read again from the file's bytes
// when it is asked for: an object's DXF data, a dictionary's entries, a
// group's record.
#pragma once

#include <string_view>
#include <vector>

#include "../drawing/tags.h"
#include "../sim/sim.h"
#include "drawing_file.h"

namespace dxf {

std::string_view runType(const DrawingFile& file, std::size_t run);
std::vector<drawing::Tag> tagsOf(const DrawingFile& file, std::size_t run);

// An object's tags and how to read them: a run of a file (its code page,
// angles in degrees), or the text the host keeps for an object it made
// (TextCodec::own(), angles as entget shows them, so that every value
// comes back exactly as it was given).
struct TagText {
  std::string_view text;
  const drawing::TextCodec& codec;
  bool fileUnits;
};
TagText runText(const DrawingFile& file, std::size_t run);
TagText madeText(std::string_view text);
// The text the host keeps for an object made of `data`: each group as its
// tags, reals in the shortest form that reads back as the same number, an
// entity name as the handle of what it names.
std::string madeTags(const std::vector<zqsim::DataGroup>& data);

// An object's tags as entget shows them: typed values, a point's
// coordinates joined into one list, handles as strings.
std::vector<zqsim::DataGroup> objectData(const TagText& tags);
// The same, each group with the stretch of the text it was read from.
struct SourcedGroup {
  zqsim::DataGroup group;
  std::size_t begin = kNone, end = kNone;  // kNone: a group the text does not have
};
std::vector<SourcedGroup> sourcedData(const TagText& tags);
// The first text under `code` ("" when there is none), as objectData has it.
std::wstring objectText(const TagText& tags, int code);

struct DictionaryEntry {
  std::wstring key;
  Adesk::IntDbId handle = 0;
  int code = 350;  // 350 soft owner, 360 hard owner
};
std::vector<DictionaryEntry> dictionaryEntries(const DrawingFile& file, std::size_t run);

struct GroupRecord {
  std::wstring description;
  bool anonymous = false;
  bool selectable = true;
  std::vector<Adesk::IntDbId> members;  // every 340, in the file's order
};
GroupRecord groupRecord(const DrawingFile& file, std::size_t run);

bool parseHandle(std::string_view text, Adesk::IntDbId& handle);

}  // namespace dxf
