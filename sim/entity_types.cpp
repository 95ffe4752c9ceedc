// The table of entity types entmake makes, and the completion of the data
// it is given by that table.
#include "entity_types.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "../drawing/tags.h"
#include "symbol_tables.h"

namespace zqsim {
namespace {

enum class Kind { Real, Integer, Text, Point, Point2 };
// Vertex fields repeat once for each vertex, which its 10 opens; Repeated
// fields keep every group given, in order.
enum class Need { Required, Default, Optional, Repeated, Vertex };
enum class Check {
  None,
  Positive,
  NonZero,
  Ratio,
  Flag,
  Color,
  Lineweight,
  Direction,
  Attachment,
  VertexCount,
  AttributesFollow,  // 0 or 1; once made, the host's own: whether the insert has its ATTRIBs after it
  Tag,               // an attribute's tag: not empty, no blank in it
  Layer,
  Linetype,
  TextStyle,
  Block,
  NewBlock,
  Name,
  LayerColor,
};

struct Field {
  int code;
  Kind kind;
  Need need;
  Value fallback;
  Check check;
};

struct Subclass {
  const wchar_t* marker;
  std::vector<Field> fields;
};

struct EntityType {
  const wchar_t* name;
  bool markersRequired;  // types of release 13 and later: their subclass markers must be given
  std::vector<Subclass> subclasses;
  bool record = false;  // a symbol table's record, which is no entity
};

Field required(int code, Kind kind, Check check = Check::None) { return {code, kind, Need::Required, Value(), check}; }
Field optional(int code, Kind kind, Check check = Check::None) { return {code, kind, Need::Optional, Value(), check}; }
Field repeated(int code, Kind kind) { return {code, kind, Need::Repeated, Value(), Check::None}; }
Field vertex(int code, Kind kind, Value fallback) { return {code, kind, Need::Vertex, fallback, Check::None}; }
Field fallback(int code, Kind kind, Value value, Check check = Check::None) {
  return {code, kind, Need::Default, std::move(value), check};
}

const double kPi = 3.14159265358979323846;

Value real(double value) { return Value::ofReal(value); }
Value integer(long long value) { return Value::of(value); }
Value point(double x, double y, double z) { return Value::list({real(x), real(y), real(z)}); }

const Subclass& entitySubclass() {
  static const Subclass common = {
      L"AcDbEntity",
      {fallback(67, Kind::Integer, integer(0), Check::Flag), fallback(410, Kind::Text, Value::of(L"Model")),
       fallback(8, Kind::Text, Value::of(L"0"), Check::Layer), optional(6, Kind::Text, Check::Linetype),
       optional(62, Kind::Integer, Check::Color), optional(370, Kind::Integer, Check::Lineweight),
       optional(48, Kind::Real, Check::Positive), optional(60, Kind::Integer, Check::Flag),
       optional(420, Kind::Integer), optional(430, Kind::Text), optional(440, Kind::Integer)}};
  return common;
}

const Subclass& recordSubclass() {
  static const Subclass record = {L"AcDbSymbolTableRecord", {}};
  return record;
}

// What every entity has (AcDbEntity), or every record.
const Subclass& baseOf(const EntityType& type) { return type.record ? recordSubclass() : entitySubclass(); }

Field extrusion() { return fallback(210, Kind::Point, point(0, 0, 1), Check::Direction); }

// TEXT's first subclass, which attributes share; `value` is their 1.
Subclass textFields(Field value) {
  return {L"AcDbText",
          {optional(39, Kind::Real), required(10, Kind::Point), required(40, Kind::Real, Check::Positive),
           std::move(value), fallback(50, Kind::Real, real(0)), fallback(41, Kind::Real, real(1), Check::Positive),
           fallback(51, Kind::Real, real(0)), fallback(7, Kind::Text, Value::of(L"Standard"), Check::TextStyle),
           fallback(71, Kind::Integer, integer(0)), fallback(72, Kind::Integer, integer(0)),
           fallback(11, Kind::Point, point(0, 0, 0)), extrusion()}};
}

const std::vector<EntityType>& entityTypes() {
  static const std::vector<EntityType> types = {
      {L"LINE",
       false,
       {{L"AcDbLine", {optional(39, Kind::Real), required(10, Kind::Point), required(11, Kind::Point), extrusion()}}}},
      {L"POINT",
       false,
       {{L"AcDbPoint",
         {required(10, Kind::Point), optional(39, Kind::Real), extrusion(), fallback(50, Kind::Real, real(0))}}}},
      {L"CIRCLE",
       false,
       {{L"AcDbCircle",
         {optional(39, Kind::Real), required(10, Kind::Point), required(40, Kind::Real, Check::Positive),
          extrusion()}}}},
      {L"ARC",
       false,
       {{L"AcDbCircle",
         {optional(39, Kind::Real), required(10, Kind::Point), required(40, Kind::Real, Check::Positive), extrusion()}},
        {L"AcDbArc", {required(50, Kind::Real), required(51, Kind::Real)}}}},
      {L"ELLIPSE",
       true,
       {{L"AcDbEllipse",
         {required(10, Kind::Point), required(11, Kind::Point, Check::Direction), extrusion(),
          required(40, Kind::Real, Check::Ratio), fallback(41, Kind::Real, real(0)),
          fallback(42, Kind::Real, real(2 * kPi))}}}},
      {L"TEXT", false, {textFields(required(1, Kind::Text)), {L"AcDbText", {fallback(73, Kind::Integer, integer(0))}}}},
      // An attribute's definition in a block, and its value after an insert
      // of that block: text with a tag.
      {L"ATTDEF",
       false,
       {textFields(fallback(1, Kind::Text, Value::of(L""))),
        {L"AcDbAttributeDefinition",
         {fallback(3, Kind::Text, Value::of(L"")), required(2, Kind::Text, Check::Tag),
          fallback(70, Kind::Integer, integer(0)), fallback(73, Kind::Integer, integer(0)),
          fallback(74, Kind::Integer, integer(0))}}}},
      {L"ATTRIB",
       false,
       {textFields(required(1, Kind::Text)),
        {L"AcDbAttribute",
         {required(2, Kind::Text, Check::Tag), fallback(70, Kind::Integer, integer(0)),
          fallback(73, Kind::Integer, integer(0)), fallback(74, Kind::Integer, integer(0))}}}},
      // The end of an insert's attributes.
      {L"SEQEND", false, {}},
      {L"MTEXT",
       true,
       {{L"AcDbMText",
         {required(10, Kind::Point), fallback(40, Kind::Real, real(2.5), Check::Positive),
          fallback(41, Kind::Real, real(0)), fallback(46, Kind::Real, real(0)),
          fallback(71, Kind::Integer, integer(1), Check::Attachment), fallback(72, Kind::Integer, integer(5)),
          repeated(3, Kind::Text), fallback(1, Kind::Text, Value::of(L"")),
          fallback(7, Kind::Text, Value::of(L"Standard"), Check::TextStyle), extrusion(),
          fallback(11, Kind::Point, point(1, 0, 0), Check::Direction), fallback(42, Kind::Real, real(0)),
          fallback(43, Kind::Real, real(0)), optional(50, Kind::Real), fallback(73, Kind::Integer, integer(1)),
          fallback(44, Kind::Real, real(1))}}}},
      // Lines without end: a base point and a direction, one way or both.
      {L"RAY", true, {{L"AcDbRay", {required(10, Kind::Point), required(11, Kind::Point, Check::Direction)}}}},
      {L"XLINE", true, {{L"AcDbXline", {required(10, Kind::Point), required(11, Kind::Point, Check::Direction)}}}},
      {L"LWPOLYLINE",
       true,
       {{L"AcDbPolyline",
         {fallback(90, Kind::Integer, integer(0), Check::VertexCount), fallback(70, Kind::Integer, integer(0)),
          fallback(43, Kind::Real, real(0)), fallback(38, Kind::Real, real(0)), fallback(39, Kind::Real, real(0)),
          vertex(10, Kind::Point2, Value()), vertex(40, Kind::Real, real(0)), vertex(41, Kind::Real, real(0)),
          vertex(42, Kind::Real, real(0)), extrusion()}}}},
      // A block definition's first and last: between them, its entities.
      {L"BLOCK",
       false,
       {{L"AcDbBlockBegin",
         {required(2, Kind::Text, Check::NewBlock), fallback(70, Kind::Integer, integer(0)), required(10, Kind::Point),
          fallback(3, Kind::Text, Value::of(L"")), fallback(1, Kind::Text, Value::of(L""))}}}},
      {L"ENDBLK", false, {{L"AcDbBlockEnd", {}}}},
      // Records of the tables scripts add to; a name the table holds is refused.
      {L"LAYER",
       true,
       {{L"AcDbLayerTableRecord",
         {required(2, Kind::Text, Check::Name), fallback(70, Kind::Integer, integer(0)),
          fallback(62, Kind::Integer, integer(7), Check::LayerColor),
          optional(420, Kind::Integer),
          fallback(6, Kind::Text, Value::of(L"Continuous"), Check::Linetype), optional(290, Kind::Integer, Check::Flag),
          fallback(370, Kind::Integer, integer(-3), Check::Lineweight)}}},
       true},
      {L"STYLE",
       true,
       {{L"AcDbTextStyleTableRecord",
         {required(2, Kind::Text, Check::Name), fallback(70, Kind::Integer, integer(0)),
          fallback(40, Kind::Real, real(0)), fallback(41, Kind::Real, real(1), Check::Positive),
          fallback(50, Kind::Real, real(0)), fallback(71, Kind::Integer, integer(0)),
          fallback(42, Kind::Real, real(2.5)), fallback(3, Kind::Text, Value::of(L"txt")),
          fallback(4, Kind::Text, Value::of(L""))}}},
       true},
      {L"APPID",
       true,
       {{L"AcDbRegAppTableRecord", {required(2, Kind::Text, Check::Name), fallback(70, Kind::Integer, integer(0))}}},
       true},
      {L"INSERT",
       false,
       {{L"AcDbBlockReference",
         {optional(66, Kind::Integer, Check::AttributesFollow), required(2, Kind::Text, Check::Block),
          required(10, Kind::Point), fallback(41, Kind::Real, real(1), Check::NonZero),
          fallback(42, Kind::Real, real(1), Check::NonZero), fallback(43, Kind::Real, real(1), Check::NonZero),
          fallback(50, Kind::Real, real(0)), fallback(70, Kind::Integer, integer(0)),
          fallback(71, Kind::Integer, integer(0)), fallback(44, Kind::Real, real(0)), fallback(45, Kind::Real, real(0)),
          extrusion()}}}},
  };
  return types;
}

const EntityType* findType(const std::wstring& name) {
  for (const EntityType& type : entityTypes())
    if (name == type.name) return &type;
  return nullptr;
}

// Where each field of a type stands: the field, its subclass and its rank
// in entget's order, by code (the first field of a code). A type the
// table lacks has AcDbEntity's fields, as every entity does.
struct FieldPlace {
  const Field* field;
  const wchar_t* marker;
  int rank;
};

const FieldPlace* placeOfField(const std::wstring& type, int code) {
  static const std::map<std::wstring, std::map<int, FieldPlace>> index = [] {
    std::map<std::wstring, std::map<int, FieldPlace>> places;
    auto add = [&](const std::wstring& name, const Subclass& subclass, int& rank) {
      for (const Field& field : subclass.fields)
        places[name].emplace(field.code, FieldPlace{&field, subclass.marker, rank++});
    };
    int rank = 0;
    add(L"", entitySubclass(), rank);
    for (const EntityType& t : entityTypes()) {
      rank = 0;
      add(t.name, baseOf(t), rank);
      for (const Subclass& subclass : t.subclasses) add(t.name, subclass, rank);
    }
    return places;
  }();
  auto fields = index.find(type);
  if (fields == index.end()) fields = index.find(L"");
  auto found = fields->second.find(code);
  return found == fields->second.end() ? nullptr : &found->second;
}

const Field* fieldOf(const std::wstring& type, int code) {
  const FieldPlace* place = placeOfField(type, code);
  return place != nullptr ? place->field : nullptr;
}

bool isNumber(const Value& value) { return value.kind == Value::Int || value.kind == Value::Real; }
double numberOf(const Value& value) {
  return value.kind == Value::Int ? static_cast<double>(value.integer) : value.real;
}

// A value made the kind its field holds: integers where reals belong and
// the reverse (truncated), 2-D points given their Z (LWPOLYLINE's vertices
// theirs taken off).
bool convert(const Value& given, Kind kind, Value& out) {
  switch (kind) {
    case Kind::Real:
      if (!isNumber(given)) return false;
      out = real(numberOf(given));
      return true;
    case Kind::Integer:
      if (!isNumber(given) || std::isnan(numberOf(given)) || std::fabs(numberOf(given)) > 2147483647.0) return false;
      out = integer(given.kind == Value::Int ? given.integer : static_cast<long long>(given.real));
      return true;
    case Kind::Text:
      if (given.kind != Value::Str) return false;
      out = given;
      return true;
    case Kind::Point:
    case Kind::Point2: {
      if (given.kind != Value::List || given.items.size() < 2 || given.items.size() > 3) return false;
      if (!std::all_of(given.items.begin(), given.items.end(), isNumber)) return false;
      std::vector<Value> xyz;
      for (const Value& item : given.items) xyz.push_back(real(numberOf(item)));
      if (xyz.size() == 2) xyz.push_back(real(0));
      if (kind == Kind::Point2) xyz.pop_back();
      out = Value::list(std::move(xyz));
      return true;
    }
  }
  return false;
}

// A group the type does not have is left out, but only if its value is of
// the kind its code holds.
bool fitsItsCode(const DataGroup& group) {
  const Value& value = group.value;
  Value point;
  if (drawing::isPointCode(group.code)) return convert(value, Kind::Point, point);
  switch (drawing::valueTypeOf(group.code)) {
    case drawing::ValueType::Real:
    case drawing::ValueType::Integer: return isNumber(value);
    case drawing::ValueType::Text: return value.kind == Value::Str;
    case drawing::ValueType::Handle: return value.kind == Value::Str || value.kind == Value::Ename;
  }
  return false;
}

bool isValidLineweight(long long weight) {
  static const int weights[] = {-3, -2, -1, 0,  5,  9,  13,  15,  18,  20,  25,  30,  35, 40,
                                50, 53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
  return std::find(std::begin(weights), std::end(weights), weight) != std::end(weights);
}

// A name the drawing's table holds, spelt as the record spells it.
bool knownName(const std::string& table, Value& value) {
  AcDbImpObject* record = findRecord(table, value.text);
  if (record == nullptr) return false;
  value.text = recordName(record);
  return true;
}

bool passes(Check check, Value& value) {
  switch (check) {
    case Check::None:
    case Check::VertexCount: return true;
    case Check::Positive: return value.real > 0;
    case Check::NonZero: return value.real != 0;
    case Check::Ratio: return value.real > 0 && value.real <= 1;
    case Check::Flag: return value.integer == 0 || value.integer == 1;
    case Check::Color: return value.integer >= 0 && value.integer <= 256;
    case Check::Lineweight: return isValidLineweight(value.integer);
    case Check::Attachment: return value.integer >= 1 && value.integer <= 9;
    case Check::AttributesFollow: return value.integer == 0 || value.integer == 1;
    case Check::Tag: return !value.text.empty() && value.text.find_first_of(L" \t") == std::wstring::npos;
    case Check::Direction:
      return std::any_of(value.items.begin(), value.items.end(), [](const Value& v) { return v.real != 0; });
    case Check::Layer:
      if (!isValidSymbolName(value.text)) return false;
      knownName("LAYER", value);  // a new layer keeps the name as given
      return true;
    case Check::Linetype: return knownName("LTYPE", value);
    case Check::TextStyle: return knownName("STYLE", value);
    case Check::Block: return knownName("BLOCK_RECORD", value) && !isLayoutBlock(value.text);
    case Check::Name: return isValidSymbolName(value.text);
    case Check::LayerColor: return value.integer != 0 && value.integer >= -255 && value.integer <= 255;
    case Check::NewBlock: return isValidSymbolName(value.text) && findRecord("BLOCK_RECORD", value.text) == nullptr;
  }
  return false;
}

// The groups given, by field: the last of each single field, every group
// of a repeated one, and the vertices with their fields.
struct Given {
  std::map<int, Value> single;
  std::map<int, std::vector<Value>> repeated;
  std::vector<std::map<int, Value>> vertices;
  std::vector<std::wstring> markers;
};

bool gather(const EntityType& type, const std::vector<DataGroup>& data, std::size_t from, Given& given) {
  for (std::size_t i = from; i < data.size(); ++i) {
    const DataGroup& group = data[i];
    if (group.code == 100 && group.value.kind == Value::Str) given.markers.push_back(group.value.text);
    if (group.code == 0 || group.code == -3) return false;  // a second type; extended data is not kept
    if (isStructureCode(group.code) || group.code < 0) continue;
    const Field* field = fieldOf(type.name, group.code);
    if (field == nullptr) {
      if (!fitsItsCode(group)) return false;
      continue;
    }
    Value value;
    if (!convert(group.value, field->kind, value)) return false;
    if (field->need == Need::Vertex) {
      if (group.code == 10) given.vertices.emplace_back();
      if (!given.vertices.empty()) given.vertices.back()[group.code] = value;
    } else if (field->need == Need::Repeated) {
      given.repeated[group.code].push_back(value);
    } else {
      given.single[group.code] = value;
    }
  }
  return true;
}

bool hasMarkers(const EntityType& type, const Given& given) {
  auto has = [&](const wchar_t* marker) {
    return std::find(given.markers.begin(), given.markers.end(), marker) != given.markers.end();
  };
  if (!has(baseOf(type).marker)) return false;
  return std::all_of(type.subclasses.begin(), type.subclasses.end(), [&](const Subclass& s) { return has(s.marker); });
}

// Writes one subclass: its marker, then each field as given, defaulted or
// (optional and not given) left out; false when a required one is missing
// or a value fails its check.
bool complete(const Subclass& subclass, Given& given, std::vector<DataGroup>& out) {
  out.push_back(DataGroup{100, Value::of(subclass.marker)});
  const std::vector<Field>& fields = subclass.fields;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field& field = fields[i];
    if (field.need == Need::Vertex) {
      std::size_t end = i;
      while (end < fields.size() && fields[end].need == Need::Vertex) ++end;
      if (given.vertices.empty()) return false;
      for (const std::map<int, Value>& v : given.vertices)
        for (std::size_t f = i; f < end; ++f) {
          auto found = v.find(fields[f].code);
          out.push_back(DataGroup{fields[f].code, found != v.end() ? found->second : fields[f].fallback});
        }
      i = end - 1;
      continue;
    }
    if (field.need == Need::Repeated) {
      for (const Value& value : given.repeated[field.code]) out.push_back(DataGroup{field.code, value});
      continue;
    }
    auto found = given.single.find(field.code);
    if (field.check == Check::VertexCount) {
      long long count = static_cast<long long>(given.vertices.size());
      if (found != given.single.end() && found->second.integer != count) return false;
      out.push_back(DataGroup{field.code, integer(count)});
      continue;
    }
    if (found == given.single.end()) {
      if (field.need == Need::Required) return false;
      if (field.need == Need::Default) out.push_back(DataGroup{field.code, field.fallback});
      continue;
    }
    if (!passes(field.check, found->second)) return false;
    out.push_back(DataGroup{field.code, found->second});
  }
  return true;
}

// MTEXT's 42 and 43 are the extents of the text as the host lays it out,
// which it works out and does not take from the data. Without the fonts,
// a character is taken as 0.75 of the height wide; a paragraph (\P)
// wider than the reference width (41, if set) wraps onto more lines;
// lines stand 5/3 of the height apart, times the spacing factor (44).
void setTextExtents(Given& given, std::vector<DataGroup>& out) {
  std::wstring text;
  for (const Value& part : given.repeated[3]) text += part.text;
  for (const DataGroup& group : out)
    if (group.code == 1) text += group.value.text;
  auto number = [&](int code, double otherwise) {
    for (const DataGroup& group : out)
      if (group.code == code) return group.value.real;
    return otherwise;
  };
  const double height = number(40, 2.5), referenceWidth = number(41, 0), spacing = number(44, 1);
  double width = 0;
  long long lines = 0;
  std::size_t start = 0;
  for (;;) {
    std::size_t end = text.find(L"\\P", start);
    double paragraph = 0.75 * height * static_cast<double>((end == std::wstring::npos ? text.size() : end) - start);
    long long wraps = referenceWidth > 0 && paragraph > referenceWidth
                          ? static_cast<long long>(std::ceil(paragraph / referenceWidth))
                          : 1;
    width = std::max(width, referenceWidth > 0 ? std::min(paragraph, referenceWidth) : paragraph);
    lines += wraps;
    if (end == std::wstring::npos) break;
    start = end + 2;
  }
  const double extent = height + static_cast<double>(lines - 1) * height * 5.0 / 3.0 * spacing;
  for (DataGroup& group : out) {
    if (group.code == 42) group.value = real(width);
    if (group.code == 43) group.value = real(extent);
  }
}

}  // namespace

bool isMadeType(const std::wstring& type) { return findType(type) != nullptr; }

bool isRecordType(const std::wstring& type) {
  const EntityType* found = findType(type);
  return found != nullptr && found->record;
}

bool completeEntityData(std::vector<DataGroup>& data) {
  std::size_t at = !data.empty() && data[0].code == -1 ? 1 : 0;
  if (at >= data.size() || data[at].code != 0 || data[at].value.kind != Value::Str) return false;
  std::wstring name;
  for (ACHAR c : data[at].value.text) name += foldCase(c);
  const EntityType* type = findType(name);
  Given given;
  if (type == nullptr || !gather(*type, data, at + 1, given)) return false;
  if (type->markersRequired && !hasMarkers(*type, given)) return false;
  // Paper space's entities are on its layout unless the data names one.
  if (given.single.count(67) != 0 && given.single[67] == integer(1) && given.single.count(410) == 0)
    given.single[410] = Value::of(L"Layout1");
  std::vector<DataGroup> out = {DataGroup{0, Value::of(name)}};
  if (!complete(baseOf(*type), given, out)) return false;
  for (const Subclass& subclass : type->subclasses)
    if (!complete(subclass, given, out)) return false;
  if (name == L"MTEXT") setTextExtents(given, out);
  if (name == L"BLOCK")  // its 3 names the block again
    for (DataGroup& group : out)
      if (group.code == 3) group.value = given.single[2];
  data = std::move(out);
  return true;
}

GroupFit completeGroup(const std::wstring& type, DataGroup& group) {
  const Field* field = fieldOf(type, group.code);
  if (field == nullptr) return fitsItsCode(group) ? GroupFit::Other : GroupFit::Refused;
  Value value;
  if (!convert(group.value, field->kind, value) || !passes(field->check, value)) return GroupFit::Refused;
  group.value = value;
  return GroupFit::Field;
}

std::wstring fieldSubclass(const std::wstring& type, int code) {
  const FieldPlace* place = placeOfField(type, code);
  return place != nullptr ? place->marker : L"";
}

int fieldRank(const std::wstring& type, int code) {
  const FieldPlace* place = placeOfField(type, code);
  return place != nullptr ? place->rank : -1;
}

bool isListField(const std::wstring& type, int code) {
  const Field* field = fieldOf(type, code);
  return field != nullptr && (field->need == Need::Vertex || field->need == Need::Repeated);
}

bool isVertexCode(const std::wstring& type, int code) {
  const Field* field = fieldOf(type, code);
  return field != nullptr && field->need == Need::Vertex;
}

Value toFileUnits(const std::wstring& type, int code, const Value& value) {
  return value.kind == Value::Real ? real(drawing::toFileUnits(type, code, value.real)) : value;
}

Value fromFileUnits(const std::wstring& type, int code, const Value& value) {
  return value.kind == Value::Real ? real(drawing::fromFileUnits(type, code, value.real)) : value;
}

bool isInternalField(const std::wstring& type, int code) {
  const Field* field = fieldOf(type, code);
  return field != nullptr && findType(type) != nullptr && field->check == Check::AttributesFollow;
}

bool isVertexCount(const std::wstring& type, int code) {
  const Field* field = fieldOf(type, code);
  return field != nullptr && findType(type) != nullptr && field->check == Check::VertexCount;
}

ZQ_HOST_API bool isLineweight(long long hundredths) { return isValidLineweight(hundredths); }

}  // namespace zqsim
