// What the runs of a drawing file hold, read again from the file's bytes
// when it is asked for: an object's DXF data, a dictionary's entries, a
// group's record.
#pragma once

#include <string_view>
#include <vector>

#include "../sim/sim.h"
#include "drawing_file.h"
#include "tags.h"

namespace dxf {

std::string_view runType(const DrawingFile& file, std::size_t run);
std::vector<Tag> tagsOf(const DrawingFile& file, std::size_t run);

// An object's tags as entget shows them: typed values, a point's
// coordinates joined into one list, handles as strings.
std::vector<zqsim::DataGroup> objectData(const DrawingFile& file, std::size_t run);
// The same, each group with the stretch of the run's text it was read from.
struct SourcedGroup {
  zqsim::DataGroup group;
  std::size_t begin = kNone, end = kNone;  // kNone: a group the file does not have
};
std::vector<SourcedGroup> sourcedData(const DrawingFile& file, std::size_t run);
// The first text under `code` ("" when there is none), as objectData has it.
std::wstring objectText(const DrawingFile& file, std::size_t run, int code);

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
