// A drawing as it was read from its file: the file's bytes, kept whole, and
// its stretches from one group code 0 to the next. The drawing's objects
// point into these; saving writes every stretch nothing changed as it came.
// A run's tags are read from run(i), where offsets count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "codec.h"
#include "tags.h"

namespace drawing {

// From a group code 0 up to the next one: an object, or a structure tag
// (SECTION with its name, ENDSEC, TABLE, ENDTAB, EOF) with what follows it.
struct Run {
  std::size_t begin;
  std::size_t end;
  Handle id;  // the object under its handle; 0 for none
};

// How a binary file held the tags that `bytes` holds as text.
struct BinaryForm {
  bool byteCodes = false;            // one-byte group codes (255, then two bytes, for the others): before release 13
  std::string tail;                  // the bytes after the EOF tag
  std::vector<std::size_t> offsets;  // each tag's offset in the file, in the order of the text's tags
};

// The header variables that name what is current, and the code of each
// one's value: a record's name, or a colour's number.
struct CurrentSetting {
  const char* variable;
  int code;
};
inline constexpr CurrentSetting kCurrentSettings[] = {
    {"CLAYER", 8}, {"CELTYPE", 6}, {"TEXTSTYLE", 7}, {"DIMSTYLE", 2}, {"CECOLOR", 62},
};

struct HeaderSetting {
  std::wstring text;
  std::size_t begin = kNone, end = kNone;  // the value's tag in `bytes`
};

struct DrawingFile {
  std::string path;
  std::string bytes;
  std::vector<Run> runs;
  TextCodec codec;
  std::string assumedCodePage = "ANSI_1252";  // for a file before release 2007 that names none
  bool binary = false;                        // a binary file, whose tags `bytes` holds as ASCII text
  BinaryForm binaryForm;
  std::string newline = "\r\n";                            // as the file's first line ends
  std::string version;                                     // $ACADVER
  std::size_t handseedBegin = kNone, handseedEnd = kNone;  // $HANDSEED's value line
  std::size_t header = kNone;                              // the SECTION run of HEADER, which holds its variables
  // What the header makes current, decoded, under the variable's name
  // without its "$", with where its value's tag is.
  std::unordered_map<std::string, HeaderSetting> currentSettings;
  Handle handseed = 0;
  std::size_t entitiesEnd = kNone;     // the ENDSEC run of ENTITIES
  std::size_t blocksEnd = kNone;       // the ENDSEC run of BLOCKS
  std::size_t objectsBegin = kNone;    // the SECTION run of OBJECTS
  std::size_t eof = kNone;             // the EOF run
  std::size_t rootDictionary = kNone;  // the named object dictionary's run
  Handle modelSpace = 0;               // *Model_Space's block record
  bool groupDictionaryInFile = false;
  // The group dictionary's entries the drawing does not hold, by their place
  // among its entries: an empty key, a key listed again, a second key for
  // one group. Written back as they came.
  std::vector<std::size_t> unheldGroupEntries;

  // Runs whose object changed since (an entity entmod changed): their tags
  // as they are now, which every reader and the saver take instead.
  std::unordered_map<std::size_t, std::string> changedRuns;

  // Where a line of `bytes` is in the file, as an error names it: the line,
  // or in a binary file the offset of the tag.
  std::string where(std::size_t line) const {
    if (!binary) return "line " + std::to_string(line);
    std::size_t tag = std::min((line - 1) / 2, binaryForm.offsets.size() - 1);
    return "byte " + std::to_string(binaryForm.offsets.empty() ? 0 : binaryForm.offsets[tag]);
  }

  std::string_view run(std::size_t i) const {
    if (!changedRuns.empty())
      if (auto changed = changedRuns.find(i); changed != changedRuns.end()) return changed->second;
    return std::string_view(bytes).substr(runs[i].begin, runs[i].end - runs[i].begin);
  }
};

}  // namespace drawing
