// The drawing's objects and entities, and the common entity types: each
// property read from and written to the DXF group that holds it, or
// computed from them as the host computes it.
#include <cmath>

#include "classes.h"
#include "curves.h"
#include "console/host_values.h"
#include "fields.h"
#include "picture/survey.h"

namespace lisp::objects {
namespace {

const double kPi = 3.14159265358979323846;

double realOf(const VlaObject& object, int code, double fallback = 0) {
  Value value = field(object, code);
  return isNumber(value) ? numberValue(value) : fallback;
}

std::vector<double> pointOf(const VlaObject& object, int code) {
  std::vector<double> point;
  for (const Value& coordinate : listItems(field(object, code))) point.push_back(numberValue(coordinate));
  point.resize(3, 0.0);
  return point;
}

Value pointValue(double x, double y, double z) { return makeList({makeReal(x), makeReal(y), makeReal(z)}); }
double normalAngle(double angle) { return angle - 2 * kPi * std::floor(angle / (2 * kPi)); }

// ---- Every object: AcadObject ----

Value handle(const VlaObject& object) { return field(object, 5); }
Value objectName(const VlaObject& object) { return makeString(object.objectClass.objectName); }
Value objectId(const VlaObject& object) {
  liveData(object);
  return makeInt(static_cast<std::int32_t>(object.id.asOldId()));
}

const Property kObjectProperties[] = {
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {"Handle", Kind::String, handle, nullptr},
    {"ObjectName", Kind::String, objectName, nullptr},
    {"ObjectID", Kind::Integer, objectId, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Every entity: AcadEntity ----

// A layer, linetype or block must be in its table before an entity names it.
template <int Code, const wchar_t* Table>
void putRecordName(const VlaObject& object, const Value& name) {
  recordNamed(Table, textOf(name));
  setField(object, Code, name);
}
const wchar_t kLayerTable[] = L"LAYER";
const wchar_t kLinetypeTable[] = L"LTYPE";
const wchar_t kBlockTable[] = L"BLOCK";
const wchar_t kStyleTable[] = L"STYLE";

Value color(const VlaObject& object) { return field(object, 62, makeInt(256)); }
Value linetype(const VlaObject& object) { return field(object, 6, makeString("ByLayer")); }
Value linetypeScale(const VlaObject& object) { return makeReal(realOf(object, 48, 1.0)); }
Value lineweight(const VlaObject& object) { return field(object, 370, makeInt(-1)); }
Value visible(const VlaObject& object) { return boolean(integerOf(field(object, 60, makeInt(0))) == 0); }
void setVisible(const VlaObject& object, const Value& shown) { setField(object, 60, makeInt(shown ? 0 : 1)); }

Value erase(const VlaObject& object, const std::vector<Value>&) {
  liveData(object);
  if (!zqsim::eraseEntity(object.id)) statusError(Acad::eWasErased);
  return nullptr;
}
// The console draws nothing: highlighting and regenerating are accepted.
Value accepted(const VlaObject& object, const std::vector<Value>&) {
  liveData(object);
  return nullptr;
}

// Where an entity of each type is placed: the point groups Move carries
// along (a polyline's vertices with what each vertex holds, so that its
// bulges and widths stay on their vertices). A TEXT's 11 counts only when
// it is aligned (72 or 73 not 0).
bool isPlacement(const std::wstring& type, int code, bool alignedText) {
  if (type == L"LINE") return code == 10 || code == 11;
  if (type == L"TEXT") return code == 10 || (code == 11 && alignedText);
  if (type == L"LWPOLYLINE") return code == 10 || code == 40 || code == 41 || code == 42 || code == 91;
  return code == 10 &&
         (type == L"CIRCLE" || type == L"ARC" || type == L"POINT" || type == L"INSERT" || type == L"MTEXT");
}

// Moves the entity by the displacement from the first point to the second.
Value move(const VlaObject& object, const std::vector<Value>& a) {
  std::vector<Value> from = listItems(a[0]), to = listItems(a[1]);
  double delta[3];
  for (int i = 0; i < 3; ++i) delta[i] = numberValue(to[i]) - numberValue(from[i]);
  std::vector<zqsim::DataGroup> data = liveData(object), placed;
  const std::wstring type = data[0].value.text;
  bool aligned = false;
  for (const zqsim::DataGroup& group : data)
    if ((group.code == 72 || group.code == 73) && group.value.integer != 0) aligned = true;
  for (zqsim::DataGroup group : data) {
    if (!isPlacement(type, group.code, aligned)) continue;
    if (group.code == 10 || group.code == 11)
      for (std::size_t i = 0; i < group.value.items.size() && i < 3; ++i) group.value.items[i].real += delta[i];
    placed.push_back(group);
  }
  if (placed.empty()) serverError("Not implemented");
  if (type == L"LWPOLYLINE" && delta[2] != 0)
    placed.push_back(zqsim::DataGroup{38, zqsim::Value::ofReal(realOf(object, 38) + delta[2])});
  setFields(object, placed);
  return nullptr;
}

// A new entity of the same data, in the same space, as entmake makes it.
Value copy(const VlaObject& object, const std::vector<Value>&) {
  std::vector<zqsim::DataGroup> data;
  for (const zqsim::DataGroup& group : liveData(object))
    if (group.code != 5 && group.code != 330) data.push_back(group);
  return makeEntityObject(data);
}

// The box's two corners, for GetBoundingBox's two outputs: curves
// exactly, a point as itself, text and block references as the picture
// draws them (text by its estimated extents), at their insertion point's
// height.
Value boundingBox(const VlaObject& object, const std::vector<Value>&) {
  std::vector<zqsim::DataGroup> data = liveData(object);
  const std::wstring& type = data[0].value.text;
  double low[3], high[3];
  if (type == L"POINT") {
    std::vector<double> at = pointOf(object, 10);
    for (int i = 0; i < 3; ++i) low[i] = high[i] = at[i];
  } else if (!curveBox(object.id, low, high)) {
    picture::Extents drawn = picture::extentsOf(picture::entityWithHandle(textOf(field(object, 5))));
    if (drawn.empty() || (type != L"TEXT" && type != L"MTEXT" && type != L"INSERT")) automationError("Null extents");
    std::vector<double> at = pointOf(object, 10);
    low[0] = drawn.minX, low[1] = drawn.minY, high[0] = drawn.maxX, high[1] = drawn.maxY, low[2] = high[2] = at[2];
  }
  return makeList({pointValue(low[0], low[1], low[2]), pointValue(high[0], high[1], high[2])});
}

const Property kEntityProperties[] = {
    {"Layer", Kind::String, fieldOf<8>, putRecordName<8, kLayerTable>},
    {"Color", Kind::Integer, color, putField<62>},
    {"Linetype", Kind::String, linetype, putRecordName<6, kLinetypeTable>},
    {"LinetypeScale", Kind::Real, linetypeScale, putField<48>},
    {"Lineweight", Kind::Integer, lineweight, putField<370>},
    {"Visible", Kind::Boolean, visible, setVisible},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kEntityMethods[] = {
    {"Delete", Kind::None, {}, 0, erase},    {"Move", Kind::None, {Kind::Point, Kind::Point}, 2, move},
    {"Copy", Kind::Object, {}, 0, copy},     {"Highlight", Kind::None, {Kind::Boolean}, 1, accepted},
    {"Update", Kind::None, {}, 0, accepted}, {"GetBoundingBox", Kind::None, {Kind::PointOut, Kind::PointOut}, 2, boundingBox},
    {nullptr, Kind::None, {}, 0, nullptr},
};

Value thickness(const VlaObject& object) { return makeReal(realOf(object, 39)); }

// ---- Line ----

Value lineLength(const VlaObject& object) {
  std::vector<double> a = pointOf(object, 10), b = pointOf(object, 11);
  return makeReal(
      std::sqrt((b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) + (b[2] - a[2]) * (b[2] - a[2])));
}
Value lineAngle(const VlaObject& object) {
  std::vector<double> a = pointOf(object, 10), b = pointOf(object, 11);
  return makeReal(normalAngle(std::atan2(b[1] - a[1], b[0] - a[0])));
}

const Property kLineProperties[] = {
    {"StartPoint", Kind::Point, fieldOf<10>, putField<10>},
    {"EndPoint", Kind::Point, fieldOf<11>, putField<11>},
    {"Thickness", Kind::Real, thickness, putField<39>},
    {"Length", Kind::Real, lineLength, nullptr},
    {"Angle", Kind::Real, lineAngle, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Circle and arc ----

Value diameter(const VlaObject& object) { return makeReal(2 * realOf(object, 40)); }
void setDiameter(const VlaObject& object, const Value& value) {
  setField(object, 40, makeReal(numberValue(value) / 2));
}
Value circleArea(const VlaObject& object) { return makeReal(kPi * realOf(object, 40) * realOf(object, 40)); }
Value circumference(const VlaObject& object) { return makeReal(2 * kPi * realOf(object, 40)); }

const Property kCircleProperties[] = {
    {"Center", Kind::Point, fieldOf<10>, putField<10>},
    {"Radius", Kind::Real, fieldOf<40>, putField<40>},
    {"Diameter", Kind::Real, diameter, setDiameter},
    {"Area", Kind::Real, circleArea, nullptr},
    {"Circumference", Kind::Real, circumference, nullptr},
    {"Thickness", Kind::Real, thickness, putField<39>},
    {nullptr, Kind::None, nullptr, nullptr},
};

double totalAngle(const VlaObject& object) {
  double sweep = normalAngle(realOf(object, 51) - realOf(object, 50));
  return sweep == 0 ? 2 * kPi : sweep;
}
Value arcPoint(const VlaObject& object, int angleCode) {
  std::vector<double> center = pointOf(object, 10);
  double radius = realOf(object, 40), angle = realOf(object, angleCode);
  return pointValue(center[0] + radius * std::cos(angle), center[1] + radius * std::sin(angle), center[2]);
}
Value arcStart(const VlaObject& object) { return arcPoint(object, 50); }
Value arcEnd(const VlaObject& object) { return arcPoint(object, 51); }
Value arcTotalAngle(const VlaObject& object) { return makeReal(totalAngle(object)); }
Value arcLength(const VlaObject& object) { return makeReal(realOf(object, 40) * totalAngle(object)); }

const Property kArcProperties[] = {
    {"Center", Kind::Point, fieldOf<10>, putField<10>},    {"Radius", Kind::Real, fieldOf<40>, putField<40>},
    {"StartAngle", Kind::Real, fieldOf<50>, putField<50>}, {"EndAngle", Kind::Real, fieldOf<51>, putField<51>},
    {"TotalAngle", Kind::Real, arcTotalAngle, nullptr},    {"ArcLength", Kind::Real, arcLength, nullptr},
    {"StartPoint", Kind::Point, arcStart, nullptr},        {"EndPoint", Kind::Point, arcEnd, nullptr},
    {"Thickness", Kind::Real, thickness, putField<39>},    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Point, text, multiline text ----

const Property kPointProperties[] = {
    {"Coordinates", Kind::Point, fieldOf<10>, putField<10>},
    {"Thickness", Kind::Real, thickness, putField<39>},
    {nullptr, Kind::None, nullptr, nullptr},
};

const Property kTextProperties[] = {
    {"TextString", Kind::String, fieldOf<1>, putField<1>},
    {"InsertionPoint", Kind::Point, fieldOf<10>, putField<10>},
    {"Height", Kind::Real, fieldOf<40>, putField<40>},
    {"Rotation", Kind::Real, fieldOf<50>, putField<50>},
    {"ScaleFactor", Kind::Real, fieldOf<41>, putField<41>},
    {"ObliqueAngle", Kind::Real, fieldOf<51>, putField<51>},
    {"StyleName", Kind::String, fieldOf<7>, putRecordName<7, kStyleTable>},
    {"Thickness", Kind::Real, thickness, putField<39>},
    {nullptr, Kind::None, nullptr, nullptr},
};

Value mtextRotation(const VlaObject& object) { return makeReal(realOf(object, 50)); }

const Property kMTextProperties[] = {
    {"TextString", Kind::String, fieldOf<1>, putField<1>},
    {"InsertionPoint", Kind::Point, fieldOf<10>, putField<10>},
    {"Height", Kind::Real, fieldOf<40>, putField<40>},
    {"Width", Kind::Real, fieldOf<41>, putField<41>},
    {"Rotation", Kind::Real, mtextRotation, putField<50>},
    {"AttachmentPoint", Kind::Integer, fieldOf<71>, putField<71>},
    {"StyleName", Kind::String, fieldOf<7>, putRecordName<7, kStyleTable>},
    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Lightweight polyline ----


bool isClosed(const VlaObject& object) { return (integerOf(field(object, 70, makeInt(0))) & 1) != 0; }

Value coordinates(const VlaObject& object) {
  std::vector<Value> reals;
  for (const zqsim::DataGroup& group : liveData(object))
    if (group.code == 10) {
      reals.push_back(makeReal(group.value.items[0].real));
      reals.push_back(makeReal(group.value.items[1].real));
    }
  return makeList(reals);
}

void setCoordinates(const VlaObject& object, const Value& reals) {
  std::vector<Value> items = listItems(reals);
  if (items.size() < 4 || items.size() % 2 != 0) serverError("The parameter is incorrect");
  std::vector<zqsim::DataGroup> groups;
  for (std::size_t i = 0; i < items.size(); i += 2)
    groups.push_back(zqsim::DataGroup{10, toHostValue(makeList({items[i], items[i + 1]}))});
  setFields(object, groups);
}

Value closed(const VlaObject& object) { return boolean(isClosed(object)); }
void setClosed(const VlaObject& object, const Value& closing) {
  std::int32_t bits = (integerOf(field(object, 70, makeInt(0))) & ~1) | (closing ? 1 : 0);
  setField(object, 70, makeInt(bits));
}

// Bulges counted: the lengths and areas of the vlax-curve- functions.
Value polylineLength(const VlaObject& object) {
  double length = 0;
  liveData(object);  // "Object was erased" for one that is gone
  curveLength(object.id, length);
  return makeReal(length);
}

// The area the outline encloses, closed or not.
Value polylineArea(const VlaObject& object) {
  double area = 0;
  liveData(object);  // "Object was erased" for one that is gone
  curveArea(object.id, area);
  return makeReal(area);
}

Value constantWidth(const VlaObject& object) { return makeReal(realOf(object, 43)); }
Value elevation(const VlaObject& object) { return makeReal(realOf(object, 38)); }

const Property kPolylineProperties[] = {
    {"Coordinates", Kind::Reals, coordinates, setCoordinates},
    {"Closed", Kind::Boolean, closed, setClosed},
    {"ConstantWidth", Kind::Real, constantWidth, putField<43>},
    {"Elevation", Kind::Real, elevation, putField<38>},
    {"Thickness", Kind::Real, thickness, putField<39>},
    {"Length", Kind::Real, polylineLength, nullptr},
    {"Area", Kind::Real, polylineArea, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Block reference ----

template <int Code>
Value scaleFactor(const VlaObject& object) {
  return makeReal(realOf(object, Code, 1.0));
}
Value insertRotation(const VlaObject& object) { return makeReal(realOf(object, 50)); }

const Property kBlockReferenceProperties[] = {
    {"Name", Kind::String, fieldOf<2>, putRecordName<2, kBlockTable>},
    {"EffectiveName", Kind::String, fieldOf<2>, nullptr},
    {"InsertionPoint", Kind::Point, fieldOf<10>, putField<10>},
    {"XScaleFactor", Kind::Real, scaleFactor<41>, putField<41>},
    {"YScaleFactor", Kind::Real, scaleFactor<42>, putField<42>},
    {"ZScaleFactor", Kind::Real, scaleFactor<43>, putField<43>},
    {"Rotation", Kind::Real, insertRotation, putField<50>},
    {nullptr, Kind::None, nullptr, nullptr},
};

}  // namespace

const ObjectClass kObjectClass = {"IAcadObject", "AutoCAD Object Interface", "AcDbObject", nullptr, kObjectProperties, nullptr, nullptr};
const ObjectClass kEntityClass = {"IAcadEntity", "AutoCAD Entity Interface",     "AcDbEntity",   &kObjectClass,
                                  kEntityProperties, kEntityMethods, nullptr};
const ObjectClass kLineClass = {"IAcadLine", "AutoCAD Line Interface", "AcDbLine", &kEntityClass, kLineProperties, nullptr, nullptr};
const ObjectClass kCircleClass = {"IAcadCircle", "AutoCAD Circle Interface", "AcDbCircle", &kEntityClass, kCircleProperties, nullptr, nullptr};
const ObjectClass kArcClass = {"IAcadArc", "AutoCAD Arc Interface", "AcDbArc", &kEntityClass, kArcProperties, nullptr, nullptr};
const ObjectClass kPointClass = {"IAcadPoint", "AutoCAD Point Interface", "AcDbPoint", &kEntityClass, kPointProperties, nullptr, nullptr};
const ObjectClass kTextClass = {"IAcadText", "AutoCAD Text Interface", "AcDbText", &kEntityClass, kTextProperties, nullptr, nullptr};
const ObjectClass kMTextClass = {"IAcadMText", "AutoCAD MText Interface", "AcDbMText", &kEntityClass, kMTextProperties, nullptr, nullptr};
const ObjectClass kPolylineClass = {"IAcadLWPolyline", "AutoCAD Lightweight Polyline Interface",   "AcDbPolyline", &kEntityClass,
                                    kPolylineProperties, nullptr,        nullptr};
const ObjectClass kBlockReferenceClass = {
    "IAcadBlockReference", "AutoCAD Block Reference Interface", "AcDbBlockReference", &kEntityClass, kBlockReferenceProperties, nullptr, nullptr};

}  // namespace lisp::objects
