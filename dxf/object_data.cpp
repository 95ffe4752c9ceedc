#include "object_data.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "../sim/entity_types.h"
#include "../sim/state.h"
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

namespace {

// The shortest forms come first (std::from_chars, which reads exactly what
// std::to_chars writes); whatever else strtod reads (a leading "+", hex) after.
bool number(std::string_view text, double& value) {
  text = trimmed(text);
  const char* end = text.data() + text.size();
  std::from_chars_result read = std::from_chars(text.data(), end, value);
  if (!text.empty() && read.ptr == end && read.ec == std::errc()) return true;
  std::string copy(text);
  char* stop = nullptr;
  value = std::strtod(copy.c_str(), &stop);
  return !copy.empty() && *stop == '\0';
}

// A value beyond what an integer holds is no integer: its text is kept.
bool integer(std::string_view text, long long& value) {
  text = trimmed(text);
  const char* end = text.data() + text.size();
  std::from_chars_result read = std::from_chars(text.data(), end, value);
  if (!text.empty() && read.ptr == end && read.ec == std::errc()) return true;
  std::string copy(text);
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

zqsim::Value valueOf(const TagText& tags, const Tag& tag) {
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
  return zqsim::Value::of(tags.codec.decode(tag.code == 0 ? trimmed(tag.value) : tag.value));
}

std::vector<Tag> tagsOf(const TagText& tags) {
  std::vector<Tag> out;
  TagReader reader(tags.text, 0, tags.text.size());
  Tag tag;
  while (reader.next(tag)) out.push_back(tag);
  return out;
}

void appendTag(std::string& text, int code, std::string_view value) {
  char buffer[16];
  text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, code).ptr);
  (text += '\n').append(value) += '\n';
}

template <class Number>
void appendNumber(std::string& text, int code, Number value) {
  char buffer[40];
  const char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  appendTag(text, code, std::string_view(buffer, static_cast<std::size_t>(end - buffer)));
}

}  // namespace

TagText runText(const DrawingFile& file, std::size_t run) { return TagText{file.run(run), file.codec, true}; }

TagText madeText(std::string_view text) { return TagText{text, TextCodec::own(), false}; }

// A value no group holds (nil, T, a selection set, a dotted pair) is left
// out, as saving leaves it out.
std::string madeTags(const std::vector<zqsim::DataGroup>& data) {
  std::string text;
  for (const zqsim::DataGroup& group : data) {
    const zqsim::Value& value = group.value;
    switch (value.kind) {
      case zqsim::Value::Str: appendTag(text, group.code, TextCodec::own().encode(value.text)); break;
      case zqsim::Value::Int: appendNumber(text, group.code, value.integer); break;
      case zqsim::Value::Real: appendNumber(text, group.code, value.real); break;
      case zqsim::Value::List:
        for (std::size_t i = 0; i < value.items.size() && i < 3; ++i) {
          const zqsim::Value& item = value.items[i];
          double coordinate = item.kind == zqsim::Value::Int ? static_cast<double>(item.integer) : item.real;
          if (item.kind == zqsim::Value::Int || item.kind == zqsim::Value::Real)
            appendNumber(text, group.code + 10 * static_cast<int>(i), coordinate);
        }
        break;
      case zqsim::Value::Ename: {
        AcDbObjectId id = zqsim::decodeName(value.name);
        if (!id.isNull()) appendTag(text, group.code, zqsim::toUtf8(zqsim::idText(id)));
        break;
      }
      default: break;
    }
  }
  text.shrink_to_fit();  // kept for the drawing's life: no room to grow
  return text;
}

std::vector<Tag> tagsOf(const DrawingFile& file, std::size_t run) { return tagsOf(runText(file, run)); }

std::string_view runType(const DrawingFile& file, std::size_t run) {
  if (run == kNone) return {};
  std::string_view text = file.run(run);
  TagReader reader(text, 0, text.size());
  Tag tag;
  return reader.next(tag) && tag.code == 0 ? trimmed(tag.value) : std::string_view();
}

std::vector<SourcedGroup> sourcedData(const TagText& text) {
  std::vector<Tag> tags = tagsOf(text);
  std::vector<SourcedGroup> data;
  data.reserve(tags.size());
  std::wstring type = !tags.empty() && tags[0].code == 0 ? text.codec.decode(trimmed(tags[0].value)) : L"";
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
    zqsim::Value value = valueOf(text, tag);
    if (text.fileUnits) value = zqsim::fromFileUnits(type, tag.code, value);
    data.push_back(SourcedGroup{zqsim::DataGroup{tag.code, std::move(value)}, begin, tag.end});
  }
  return data;
}

std::vector<zqsim::DataGroup> objectData(const TagText& tags) {
  std::vector<SourcedGroup> sourced = sourcedData(tags);
  std::vector<zqsim::DataGroup> data;
  data.reserve(sourced.size());
  for (SourcedGroup& group : sourced) data.push_back(std::move(group.group));
  return data;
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
