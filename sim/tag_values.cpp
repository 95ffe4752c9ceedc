#include "object_data.h"

#include <cerrno>
#include <charconv>
#include <cstdlib>

#include "../drawing/tags.h"
#include "entity_types.h"
#include "state.h"

namespace zqsim {

namespace {

// A tag's value, made in place: a group's value is written once, never moved.
void readValue(const drawing::TagText& tags, const drawing::Tag& tag, Value& out) {
  switch (drawing::valueTypeOf(tag.code)) {
    case drawing::ValueType::Real:
      if (drawing::parseReal(tag.value, out.real)) {
        out.kind = Value::Real;
        return;
      }
      break;
    case drawing::ValueType::Integer:
      if (drawing::parseInteger(tag.value, out.integer)) {
        out.kind = Value::Int;
        return;
      }
      break;
    case drawing::ValueType::Handle: {
      std::string_view handle = drawing::trimmed(tag.value);
      out.kind = Value::Str;
      out.text.assign(handle.begin(), handle.end());
      return;
    }
    case drawing::ValueType::Text: break;
  }
  out.kind = Value::Str;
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

// A value no group holds (nil, T, a selection set, a dotted pair) is left
// out, as saving leaves it out.
std::string madeTags(const std::vector<DataGroup>& data) {
  std::string text;  // written with room to spare, kept in a string of its own size
  text.reserve(512);
  for (const DataGroup& group : data) {
    const Value& value = group.value;
    switch (value.kind) {
      case Value::Str: appendTag(text, group.code, drawing::TextCodec::own().encode(value.text)); break;
      case Value::Int: appendNumber(text, group.code, value.integer); break;
      case Value::Real: appendNumber(text, group.code, value.real); break;
      case Value::List:
        for (std::size_t i = 0; i < value.items.size() && i < 3; ++i) {
          const Value& item = value.items[i];
          double coordinate = item.kind == Value::Int ? static_cast<double>(item.integer) : item.real;
          if (item.kind == Value::Int || item.kind == Value::Real)
            appendNumber(text, group.code + 10 * static_cast<int>(i), coordinate);
        }
        break;
      case Value::Ename: {
        AcDbObjectId id = decodeName(value.name);
        if (!id.isNull()) appendTag(text, group.code, toUtf8(idText(id)));
        break;
      }
      default: break;
    }
  }
  return std::string(text);  // kept for the drawing's life: no room to grow
}

namespace {

// Reads the groups of the tags in one pass, each value made where it is
// kept: a point's coordinates (10, 20, 30) joined into one list. `next()`
// gives the group to fill; `read(begin, end)` is told the stretch of the
// text it came from.
template <class Next, class Read>
void readGroups(const drawing::TagText& text, Next next, Read read) {
  drawing::TagReader reader(text.text, 0, text.text.size());
  drawing::Tag tag, after;
  bool more = reader.next(tag);
  std::wstring type = more && tag.code == 0 && text.fileUnits ? text.codec.decode(drawing::trimmed(tag.value)) : L"";
  while (more) {
    double x, y, z;
    bool hasAfter = reader.next(after);
    DataGroup& group = next();
    group.code = tag.code;
    std::size_t end = tag.end;
    if (drawing::isPointCode(tag.code) && hasAfter && after.code == tag.code + 10 && drawing::parseReal(tag.value, x) &&
        drawing::parseReal(after.value, y)) {
      std::vector<Value>& point = group.value.items;
      group.value.kind = Value::List;
      point.resize(3);
      point[0].kind = point[1].kind = point[2].kind = Value::Real;
      point[0].real = x;
      point[1].real = y;
      end = after.end;
      hasAfter = reader.next(after);
      if (hasAfter && after.code == tag.code + 20 && drawing::parseReal(after.value, z)) {
        point[2].real = z;
        end = after.end;
        hasAfter = reader.next(after);
      } else {
        point.pop_back();
      }
    } else {
      readValue(text, tag, group.value);
      if (text.fileUnits && group.value.kind == Value::Real) group.value = fromFileUnits(type, tag.code, group.value);
    }
    read(tag.begin, end);
    more = hasAfter;
    tag = after;
  }
}

}  // namespace

std::vector<SourcedGroup> sourcedData(const drawing::TagText& text) {
  std::vector<SourcedGroup> data;
  data.reserve(text.text.size() / 8 + 3);
  readGroups(
      text, [&]() -> DataGroup& { return data.emplace_back().group; },
      [&](std::size_t begin, std::size_t end) {
        data.back().begin = begin;
        data.back().end = end;
      });
  return data;
}

std::vector<DataGroup> objectData(const drawing::TagText& text) {
  std::vector<DataGroup> data;  // room for a group of every 8 bytes, and for the two entityData adds
  data.reserve(text.text.size() / 8 + 3);
  readGroups(
      text, [&]() -> DataGroup& { return data.emplace_back(); }, [](std::size_t, std::size_t) {});
  return data;
}

void writeValue(drawing::Output& out, const drawing::TextCodec& codec, int code, const Value& value) {
  switch (value.kind) {
    case Value::Str: out.tag(code, codec.encode(value.text)); break;
    case Value::Int: out.integer(code, value.integer); break;
    case Value::Real: out.real(code, value.real); break;
    case Value::List:
      for (std::size_t i = 0; i < value.items.size() && i < 3; ++i)
        if (value.items[i].kind == Value::Real) out.real(code + 10 * static_cast<int>(i), value.items[i].real);
        else if (value.items[i].kind == Value::Int)
          out.real(code + 10 * static_cast<int>(i), static_cast<double>(value.items[i].integer));
      break;
    case Value::Ename: {
      AcDbObjectId id = decodeName(value.name);
      if (!id.isNull()) out.handle(code, id.asOldId());
      break;
    }
    default: break;
  }
}

std::string rewrittenRun(const drawing::DrawingFile& file, std::size_t run, const std::vector<SourcedGroup>& groups) {
  std::string text;
  drawing::Output out(text, file.newline);
  std::string_view source = file.run(run);
  const std::wstring& type = groups[0].group.value.text;
  for (const SourcedGroup& group : groups)
    if (group.begin != drawing::kNone) out.bytes(source.substr(group.begin, group.end - group.begin));
    else writeValue(out, file.codec, group.group.code, toFileUnits(type, group.group.code, group.group.value));
  return text;
}

}  // namespace zqsim
