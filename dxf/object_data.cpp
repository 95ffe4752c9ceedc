#include "object_data.h"

#include <cerrno>
#include <cstdlib>

#include "../sim/entity_types.h"
#include "tags.h"

namespace dxf {

bool parseHandle(std::string_view text, Adesk::IntDbId& handle) {
  text = trimmed(text);
  if (text.empty() || text.size() > 16) return false;
  unsigned long long value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10 : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    if (digit < 0) return false;
    value = value * 16 + static_cast<unsigned long long>(digit);
  }
  handle = static_cast<Adesk::IntDbId>(value);
  return true;
}

std::vector<Tag> tagsOf(const DrawingFile& file, std::size_t run) {
  std::vector<Tag> tags;
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  while (reader.next(tag)) tags.push_back(tag);
  return tags;
}

namespace {

bool number(std::string_view text, double& value) {
  std::string copy(trimmed(text));
  char* stop = nullptr;
  value = std::strtod(copy.c_str(), &stop);
  return !copy.empty() && *stop == '\0';
}

// A value beyond what an integer holds is no integer: its text is kept.
bool integer(std::string_view text, long long& value) {
  std::string copy(trimmed(text));
  char* stop = nullptr;
  errno = 0;
  value = std::strtoll(copy.c_str(), &stop, 10);
  if (!copy.empty() && *stop == '\0' && errno != ERANGE) return true;
  double real;  // some writers put integers as reals
  const double kBeyond = 9223372036854775808.0;  // 2^63
  if (!number(text, real) || !(real > -kBeyond && real < kBeyond)) return false;
  value = static_cast<long long>(real);
  return true;
}

zqsim::Value valueOf(const DrawingFile& file, const Tag& tag) {
  switch (valueTypeOf(tag.code)) {
    case ValueType::Real: {
      double real;
      if (number(tag.value, real)) return zqsim::Value::ofReal(real);
      break;
    }
    case ValueType::Integer: {
      long long value;
      if (integer(tag.value, value)) return zqsim::Value::of(value);
      break;
    }
    case ValueType::Handle: {
      std::string_view handle = trimmed(tag.value);
      return zqsim::Value::of(std::wstring(handle.begin(), handle.end()));
    }
    case ValueType::Text: break;
  }
  return zqsim::Value::of(file.codec.decode(tag.code == 0 ? trimmed(tag.value) : tag.value));
}

}  // namespace

std::string_view runType(const DrawingFile& file, std::size_t run) {
  if (run == kNone) return {};
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  return reader.next(tag) && tag.code == 0 ? trimmed(tag.value) : std::string_view();
}

std::vector<SourcedGroup> sourcedData(const DrawingFile& file, std::size_t run) {
  std::vector<Tag> tags = tagsOf(file, run);
  std::vector<SourcedGroup> data;
  data.reserve(tags.size());
  std::wstring type = !tags.empty() && tags[0].code == 0 ? file.codec.decode(trimmed(tags[0].value)) : L"";
  for (std::size_t i = 0; i < tags.size(); ++i) {
    const Tag& tag = tags[i];
    std::size_t begin = tag.begin;
    double x, y, z;
    if (isPointCode(tag.code) && i + 1 < tags.size() && tags[i + 1].code == tag.code + 10 && number(tag.value, x) &&
        number(tags[i + 1].value, y)) {
      std::vector<zqsim::Value> point = {zqsim::Value::ofReal(x), zqsim::Value::ofReal(y)};
      ++i;
      if (i + 1 < tags.size() && tags[i + 1].code == tag.code + 20 && number(tags[i + 1].value, z)) {
        point.push_back(zqsim::Value::ofReal(z));
        ++i;
      }
      data.push_back(SourcedGroup{zqsim::DataGroup{tag.code, zqsim::Value::list(std::move(point))}, begin, tags[i].end});
      continue;
    }
    zqsim::Value value = zqsim::fromFileUnits(type, tag.code, valueOf(file, tag));
    data.push_back(SourcedGroup{zqsim::DataGroup{tag.code, std::move(value)}, begin, tag.end});
  }
  return data;
}

std::vector<zqsim::DataGroup> objectData(const DrawingFile& file, std::size_t run) {
  std::vector<SourcedGroup> sourced = sourcedData(file, run);
  std::vector<zqsim::DataGroup> data;
  data.reserve(sourced.size());
  for (SourcedGroup& group : sourced) data.push_back(std::move(group.group));
  return data;
}

std::wstring objectText(const DrawingFile& file, std::size_t run, int code) {
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  while (reader.next(tag))
    if (tag.code == code) return file.codec.decode(code == 0 ? trimmed(tag.value) : tag.value);
  return L"";
}

std::vector<DictionaryEntry> dictionaryEntries(const DrawingFile& file, std::size_t run) {
  std::vector<DictionaryEntry> entries;
  if (run == kNone) return entries;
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
      entries.push_back(entry);
      haveKey = false;
    }
  }
  return entries;
}

GroupRecord groupRecord(const DrawingFile& file, std::size_t run) {
  GroupRecord record;
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  long long flag;
  while (reader.next(tag)) {
    if (tag.code == 300) record.description = file.codec.decode(tag.value);
    else if (tag.code == 70 && integer(tag.value, flag)) record.anonymous = (flag & 1) != 0;
    else if (tag.code == 71 && integer(tag.value, flag)) record.selectable = flag != 0;
    else if (tag.code == 340) {
      Adesk::IntDbId handle = 0;
      if (parseHandle(tag.value, handle)) record.members.push_back(handle);
    }
  }
  return record;
}

}  // namespace dxf
