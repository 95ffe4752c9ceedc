// An object's tags, read again from the text it is kept as when they are
// asked for: its type, a dictionary's entries, a group's record.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "drawing_file.h"
#include "tags.h"

namespace drawing {

// An object's tags and how to read them: a run of a source text (its code
// page, angles in degrees), or the text kept for an object made since
// (TextCodec::own(), angles as entget shows them, so that every value
// comes back exactly as it was given).
struct TagText {
  std::string_view text;
  const TextCodec& codec;
  bool fileUnits;
};
TagText runText(const DrawingFile& file, std::size_t run);
TagText madeText(std::string_view text);

std::string_view runType(const DrawingFile& file, std::size_t run);
std::vector<Tag> tagsOf(const DrawingFile& file, std::size_t run);
// The first text under `code` ("" when there is none), decoded.
std::wstring objectText(const TagText& tags, int code);

struct DictionaryEntry {
  std::wstring key;
  Handle handle = 0;
  int code = 350;  // 350 soft owner, 360 hard owner
};
std::vector<DictionaryEntry> dictionaryEntries(const DrawingFile& file, std::size_t run);
// Each entry in turn, without a list of them all: a reader that keeps the
// keys elsewhere takes each entry's key from it.
void forEachDictionaryEntry(const DrawingFile& file, std::size_t run,
                            const std::function<void(DictionaryEntry&)>& visit);

struct GroupRecord {
  std::wstring description;
  bool anonymous = false;
  bool selectable = true;
  std::vector<Handle> members;  // every 340, in the text's order
};
GroupRecord groupRecord(const DrawingFile& file, std::size_t run);
// What one tag of a group's record says, its description's text left as
// the file has it: a reader that meets the record's tags in its own pass
// over the file folds them in one by one and decodes the text once it
// knows the file's code page.
struct GroupFlags {
  std::string_view description;
  bool anonymous = false;
  bool selectable = true;
};
void readGroupTag(const Tag& tag, GroupFlags& flags, std::vector<Handle>& members);

}  // namespace drawing
