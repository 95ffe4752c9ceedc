// Model space, paper space and the Blocks collection: the entities of each
// space, and the methods that add entities to it as entmake adds them.
#include "classes.h"
#include "console/host_values.h"
#include "console/text.h"
#include "fields.h"

namespace lisp::objects {
namespace {

bool inPaperSpace(AcDbObjectId id) {
  for (const zqsim::DataGroup& group : zqsim::objectData(id))
    if (group.code == 67) return group.value.integer == 1;
  return false;
}

// The entities of each space, made again only once the drawing's objects
// have changed: a script that walks a space by index asks for its count
// and each item in turn.
const std::vector<AcDbObjectId>& spaceIds(const VlaObject& space) {
  static unsigned long long madeAt = ~0ULL;
  static std::vector<AcDbObjectId> model, paper;
  if (madeAt != zqsim::entityChanges()) {
    model.clear();
    paper.clear();
    for (AcDbObjectId id : liveEntityIds()) (inPaperSpace(id) ? paper : model).push_back(id);
    madeAt = zqsim::entityChanges();
  }
  return &space.objectClass == &kPaperSpaceClass ? paper : model;
}

std::size_t spaceCount(const VlaObject& space) { return spaceIds(space).size(); }
Value spaceItem(const VlaObject& space, std::size_t index) { return objectOf(spaceIds(space)[index]); }

const Collection kSpaceItems = {spaceCount, spaceItem, nullptr};

zqsim::DataGroup group(int code, const Value& value) { return zqsim::DataGroup{code, toHostValue(value)}; }
zqsim::DataGroup text(int code, const wchar_t* value) { return zqsim::DataGroup{code, zqsim::Value::of(value)}; }

// The data of a new entity of the space: paper space's entities say so.
Value add(const VlaObject& space, std::vector<zqsim::DataGroup> data) {
  if (&space.objectClass == &kPaperSpaceClass) data.push_back(zqsim::DataGroup{67, zqsim::Value::of(1LL)});
  return makeEntityObject(std::move(data));
}

Value addLine(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"LINE"), group(10, a[0]), group(11, a[1])});
}
Value addCircle(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"CIRCLE"), group(10, a[0]), group(40, a[1])});
}
Value addArc(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"ARC"), group(10, a[0]), group(40, a[1]), group(50, a[2]), group(51, a[3])});
}
Value addPoint(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"POINT"), group(10, a[0])});
}
Value addText(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"TEXT"), group(1, a[0]), group(10, a[1]), group(40, a[2])});
}
Value addMText(const VlaObject& space, const std::vector<Value>& a) {
  return add(space, {text(0, L"MTEXT"), text(100, L"AcDbEntity"), text(100, L"AcDbMText"), group(10, a[0]),
                     group(41, a[1]), group(1, a[2])});
}

// The vertices as x and y pairs: an even number of reals, two vertices at least.
Value addPolyline(const VlaObject& space, const std::vector<Value>& a) {
  std::vector<Value> reals = listItems(a[0]);
  if (reals.size() < 4 || reals.size() % 2 != 0) serverError("The parameter is incorrect");
  std::vector<zqsim::DataGroup> data = {text(0, L"LWPOLYLINE"), text(100, L"AcDbEntity"), text(100, L"AcDbPolyline")};
  for (std::size_t i = 0; i < reals.size(); i += 2) data.push_back(group(10, makeList({reals[i], reals[i + 1]})));
  return add(space, data);
}

Value insertBlock(const VlaObject& space, const std::vector<Value>& a) {
  recordNamed(L"BLOCK", textOf(a[1]));
  return add(space, {text(0, L"INSERT"), group(2, a[1]), group(10, a[0]), group(41, a[2]), group(42, a[3]),
                     group(43, a[4]), group(50, a[5])});
}

// The two spaces are their layouts' blocks; no block here refers to another drawing.
Value isLayout(const VlaObject& block) { return boolean(&block.objectClass != &kBlockClass); }
Value isXref(const VlaObject&) { return nullptr; }
Value modelSpaceName(const VlaObject&) { return makeString("*Model_Space"); }
Value paperSpaceName(const VlaObject&) { return makeString("*Paper_Space"); }

const Method kSpaceMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {"AddLine", Kind::Object, {Kind::Point, Kind::Point}, 2, addLine},
    {"AddCircle", Kind::Object, {Kind::Point, Kind::Real}, 2, addCircle},
    {"AddArc", Kind::Object, {Kind::Point, Kind::Real, Kind::Real, Kind::Real}, 4, addArc},
    {"AddPoint", Kind::Object, {Kind::Point}, 1, addPoint},
    {"AddText", Kind::Object, {Kind::String, Kind::Point, Kind::Real}, 3, addText},
    {"AddMText", Kind::Object, {Kind::Point, Kind::Real, Kind::String}, 3, addMText},
    {"AddLightWeightPolyline", Kind::Object, {Kind::Reals}, 1, addPolyline},
    {"InsertBlock",
     Kind::Object,
     {Kind::Point, Kind::String, Kind::Real, Kind::Real, Kind::Real, Kind::Real},
     6,
     insertBlock},
    {nullptr, Kind::None, {}, 0, nullptr},
};

const Property kModelSpaceProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Name", Kind::String, modelSpaceName, nullptr},
    {"IsLayout", Kind::Boolean, isLayout, nullptr},
    {"IsXRef", Kind::Boolean, isXref, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Property kPaperSpaceProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Name", Kind::String, paperSpaceName, nullptr},
    {"IsLayout", Kind::Boolean, isLayout, nullptr},
    {"IsXRef", Kind::Boolean, isXref, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};

// ---- Blocks: the two spaces, then the blocks the drawing defines ----

Value blockOf(AcDbObjectId record) { return record.isNull() ? nullptr : makeObject(kBlockClass, record); }

// The two spaces, then the blocks the drawing defines.
std::size_t blockCount(const VlaObject&) { return 2 + zqsim::tableRecords(L"BLOCK").size(); }
Value blockItem(const VlaObject&, std::size_t index) {
  if (index < 2) return makeObject(index == 0 ? kModelSpaceClass : kPaperSpaceClass);
  return blockOf(zqsim::tableRecords(L"BLOCK")[index - 2]);
}

Value blockNamed(const VlaObject&, const std::string& name) {
  std::string key = upperAscii(name);
  if (key == "*MODEL_SPACE") return makeObject(kModelSpaceClass);
  if (key == "*PAPER_SPACE") return makeObject(kPaperSpaceClass);
  return blockOf(zqsim::tableRecord(L"BLOCK", toWide(name)));
}

const Collection kBlockItems = {blockCount, blockItem, blockNamed};

const Property kBlocksProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kBlocksMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {nullptr, Kind::None, {}, 0, nullptr},
};

// A block definition's entities, as scripts walk every block's: those
// still there, without the vertices and attributes that belong to another.
std::vector<AcDbObjectId> entitiesOfBlock(const VlaObject& block) {
  std::vector<AcDbObjectId> ids;
  for (AcDbObjectId id : zqsim::blockEntities(toWide(textOf(field(block, 2))))) {
    std::vector<zqsim::DataGroup> data = zqsim::objectData(id);
    if (data.empty()) continue;
    const std::wstring& type = data[0].value.text;
    if (type != L"VERTEX" && type != L"SEQEND" && type != L"ATTRIB") ids.push_back(id);
  }
  return ids;
}

std::size_t blockEntityCount(const VlaObject& block) { return entitiesOfBlock(block).size(); }
Value blockEntity(const VlaObject& block, std::size_t index) { return objectOf(entitiesOfBlock(block)[index]); }

const Collection kBlockEntities = {blockEntityCount, blockEntity, nullptr};

// Where the definition's BLOCK puts its base point.
Value origin(const VlaObject& block) {
  for (const zqsim::DataGroup& group : zqsim::tableRecordData(block.id))
    if (group.code == 10) return fromHostValue(group.value);
  return makeList({makeReal(0), makeReal(0), makeReal(0)});
}

const Property kBlockProperties[] = {
    {"Name", Kind::String, fieldOf<2>, nullptr}, {"Count", Kind::Integer, collectionCount, nullptr},
    {"Origin", Kind::Point, origin, nullptr},    {"IsLayout", Kind::Boolean, isLayout, nullptr},
    {"IsXRef", Kind::Boolean, isXref, nullptr},  {nullptr, Kind::None, nullptr, nullptr},
};
const Method kBlockMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {nullptr, Kind::None, {}, 0, nullptr},
};

}  // namespace

const ObjectClass kModelSpaceClass = {"IAcadModelSpace", "AutoCAD Model Space Interface",     "AcDbBlockTableRecord", nullptr,
                                      kModelSpaceProperties, kSpaceMethods,          &kSpaceItems};
const ObjectClass kPaperSpaceClass = {"IAcadPaperSpace", "AutoCAD Paper Space Interface",     "AcDbBlockTableRecord", nullptr,
                                      kPaperSpaceProperties, kSpaceMethods,          &kSpaceItems};
const ObjectClass kBlocksClass = {"IAcadBlocks", "AutoCAD Blocks Interface",     "AcDbBlockTable", nullptr,
                                  kBlocksProperties, kBlocksMethods,   &kBlockItems};
const ObjectClass kBlockClass = {"IAcadBlock", "AutoCAD Block Interface",     "AcDbBlockTableRecord", &kObjectClass,
                                 kBlockProperties, kBlockMethods,          &kBlockEntities};

}  // namespace lisp::objects
