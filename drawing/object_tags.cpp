#include "object_tags.h"

namespace drawing {

TagText runText(const DrawingFile& file, std::size_t run) { return TagText{file.run(run), file.codec, true}; }
TagText madeText(std::string_view text) { return TagText{text, TextCodec::own(), false}; }

std::string_view runType(const DrawingFile& file, std::size_t run) {
  if (run == kNone) return {};
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  return reader.next(tag) && tag.code == 0 ? trimmed(tag.value) : std::string_view();
}

std::vector<Tag> tagsOf(const DrawingFile& file, std::size_t run) {
  std::vector<Tag> tags;
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  while (reader.next(tag)) tags.push_back(tag);
  return tags;
}

std::wstring objectText(const TagText& tags, int code) {
  TagReader reader(tags.text, 0, tags.text.size());
  Tag tag;
  while (reader.next(tag))
    if (tag.code == code) return tags.codec.decode(code == 0 ? trimmed(tag.value) : tag.value);
  return L"";
}

std::vector<DictionaryEntry> dictionaryEntries(const DrawingFile& file, std::size_t run) {
  std::vector<DictionaryEntry> entries;
  forEachDictionaryEntry(file, run, [&](DictionaryEntry& entry) { entries.push_back(entry); });
  return entries;
}

void forEachDictionaryEntry(const DrawingFile& file, std::size_t run,
                            const std::function<void(DictionaryEntry&)>& visit) {
  if (run == kNone) return;
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  bool haveKey = false;
  DictionaryEntry entry;
  while (reader.next(tag)) {
    if (tag.code == 3) {
      entry.key = file.codec.decode(tag.value);
      haveKey = true;
    } else if (haveKey && (tag.code == 350 || tag.code == 360)) {
      entry.code = tag.code;
      entry.handle = 0;
      parseHandle(tag.value, entry.handle);
      visit(entry);
      haveKey = false;
    }
  }
}

GroupRecord groupRecord(const DrawingFile& file, std::size_t run) {
  GroupRecord record;
  GroupFlags flags;
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  while (reader.next(tag)) readGroupTag(tag, flags, record.members);
  record.description = file.codec.decode(flags.description);
  record.anonymous = flags.anonymous;
  record.selectable = flags.selectable;
  return record;
}

void readGroupTag(const Tag& tag, GroupFlags& flags, std::vector<Handle>& members) {
  long long flag;
  if (tag.code == 300) flags.description = tag.value;
  else if (tag.code == 70 && parseInteger(tag.value, flag)) flags.anonymous = (flag & 1) != 0;
  else if (tag.code == 71 && parseInteger(tag.value, flag)) flags.selectable = flag != 0;
  else if (tag.code == 340) {
    Handle handle = 0;
    if (parseHandle(tag.value, handle)) members.push_back(handle);
  }
}

}  // namespace drawing
