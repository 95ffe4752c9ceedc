#include "object_data.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "../drawing/tags.h"
#include "../sim/entity_types.h"
#include "../sim/state.h"

namespace dxf {

bool parseHandle(std::string_view text, Adesk::IntDbId& handle) {
  text = drawing::trimmed(text);
  if (text.empty() || text.size() > 16) return false;
  unsigned long long value = 0;
  for (char c : text) {
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                       : -1;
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
  text = drawing::trimmed(text);
  bool digits = !text.empty() && text.size() <= 9;
  for (std::size_t i = 0; digits && i < text.size(); ++i) digits = text[i] >= '0' && text[i] <= '9';
  if (digits) {  // a whole number, as many coordinates are: exact, and quicker than from_chars
    long whole = 0;
    for (char c : text) whole = whole * 10 + (c - '0');
    value = static_cast<double>(whole);
    return true;
  }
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
  text = drawing::trimmed(text);
  const char* end = text.data() + text.size();
  std::from_chars_result read = std::from_chars(text.data(), end, value);
  if (!text.empty() && read.ptr == end && read.ec == std::errc()) return true;
  std::string copy(text);
  char* stop = nullptr;
  errno = 0;
  value = std::strtoll(copy.c_str(), &stop, 10);
  if (!copy.empty() && *stop == '\0' && errno != ERANGE) return true;
  double real;                                   // some writers put integers as reals
  const double kBeyond = 9223372036854775808.0;  // 2^63
  if (!number(text, real) || !(real > -kBeyond && real < kBeyond)) return false;
  value = static_cast<long long>(real);
  return true;
}

// A tag's value, made in place: a group's value is written once, never moved.
void readValue(const TagText& tags, const drawing::Tag& tag, zqsim::Value& out) {
  switch (drawing::valueTypeOf(tag.code)) {
    case drawing::ValueType::Real:
      if (number(tag.value, out.real)) {
        out.kind = zqsim::Value::Real;
        return;
      }
      break;
    case drawing::ValueType::Integer:
      if (integer(tag.value, out.integer)) {
        out.kind = zqsim::Value::Int;
        return;
      }
      break;
    case drawing::ValueType::Handle: {
      std::string_view handle = drawing::trimmed(tag.value);
      out.kind = zqsim::Value::Str;
      out.text.assign(handle.begin(), handle.end());
      return;
    }
    case drawing::ValueType::Text: break;
  }
  out.kind = zqsim::Value::Str;
  out.text = tags.codec.decode(tag.code == 0 ? drawing::trimmed(tag.value) : tag.value);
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

TagText madeText(std::string_view text) { return TagText{text, drawing::TextCodec::own(), false}; }

// A value no group holds (nil, T, a selection set, a dotted pair) is left
// out, as saving leaves it out.
std::string madeTags(const std::vector<zqsim::DataGroup>& data) {
  std::string text;  // written with room to spare, kept in a string of its own size
  text.reserve(512);
  for (const zqsim::DataGroup& group : data) {
    const zqsim::Value& value = group.value;
    switch (value.kind) {
      case zqsim::Value::Str: appendTag(text, group.code, drawing::TextCodec::own().encode(value.text)); break;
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
  return std::string(text);  // kept for the drawing's life: no room to grow
}

std::vector<drawing::Tag> tagsOf(const DrawingFile& file, std::size_t run) {
  std::vector<drawing::Tag> tags;
  std::string_view text = file.run(run);
  drawing::TagReader reader(text, 0, text.size());
  drawing::Tag tag;
  while (reader.next(tag)) tags.push_back(tag);
  return tags;
}

std::string_view runType(const DrawingFile& file, std::size_t run) {
  if (run == kNone) return {};
  std::string_view text = file.run(run);
  drawing::TagReader reader(text, 0, text.size());
  drawing::Tag tag;
  return reader.next(tag) && tag.code == 0 ? drawing::trimmed(tag.value) : std::string_view();
}

namespace {

// Reads the groups of the tags in one pass, each value made where it is
// kept: a point's coordinates (10, 20, 30) joined into one list. `next()`
// gives the group to fill; `read(begin, end)` is told the stretch of the
// text it came from.
template <class Next, class Read>
void readGroups(const TagText& text, Next next, Read read) {
  drawing::TagReader reader(text.text, 0, text.text.size());
  drawing::Tag tag, after;
  bool more = reader.next(tag);
  std::wstring type = more && tag.code == 0 && text.fileUnits ? text.codec.decode(drawing::trimmed(tag.value)) : L"";
  while (more) {
    double x, y, z;
    bool hasAfter = reader.next(after);
    zqsim::DataGroup& group = next();
    group.code = tag.code;
    std::size_t end = tag.end;
    if (drawing::isPointCode(tag.code) && hasAfter && after.code == tag.code + 10 && number(tag.value, x) &&
        number(after.value, y)) {
      std::vector<zqsim::Value>& point = group.value.items;
      group.value.kind = zqsim::Value::List;
      point.resize(3);
      point[0].kind = point[1].kind = point[2].kind = zqsim::Value::Real;
      point[0].real = x;
      point[1].real = y;
      end = after.end;
      hasAfter = reader.next(after);
      if (hasAfter && after.code == tag.code + 20 && number(after.value, z)) {
        point[2].real = z;
        end = after.end;
        hasAfter = reader.next(after);
      } else {
        point.pop_back();
      }
    } else {
      readValue(text, tag, group.value);
      if (text.fileUnits && group.value.kind == zqsim::Value::Real)
        group.value = zqsim::fromFileUnits(type, tag.code, group.value);
    }
    read(tag.begin, end);
    more = hasAfter;
    tag = after;
  }
}

}  // namespace

std::vector<SourcedGroup> sourcedData(const TagText& text) {
  std::vector<SourcedGroup> data;
  data.reserve(text.text.size() / 8 + 3);
  readGroups(
      text, [&]() -> zqsim::DataGroup& { return data.emplace_back().group; },
      [&](std::size_t begin, std::size_t end) {
        data.back().begin = begin;
        data.back().end = end;
      });
  return data;
}

std::vector<zqsim::DataGroup> objectData(const TagText& text) {
  std::vector<zqsim::DataGroup> data;  // room for a group of every 8 bytes, and for the two entityData adds
  data.reserve(text.text.size() / 8 + 3);
  readGroups(
      text, [&]() -> zqsim::DataGroup& { return data.emplace_back(); }, [](std::size_t, std::size_t) {});
  return data;
}

std::wstring objectText(const TagText& tags, int code) {
  drawing::TagReader reader(tags.text, 0, tags.text.size());
  drawing::Tag tag;
  while (reader.next(tag))
    if (tag.code == code) return tags.codec.decode(code == 0 ? drawing::trimmed(tag.value) : tag.value);
  return L"";
}

std::vector<DictionaryEntry> dictionaryEntries(const DrawingFile& file, std::size_t run) {
  std::vector<DictionaryEntry> entries;
  if (run == kNone) return entries;
  std::string_view text = file.run(run);
  drawing::TagReader reader(text, 0, text.size());
  drawing::Tag tag;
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
  drawing::TagReader reader(text, 0, text.size());
  drawing::Tag tag;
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
