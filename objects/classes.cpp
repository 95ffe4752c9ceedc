#include "classes.h"

#include "console/printer.h"
#include "console/text.h"
#include "sim/sim.h"

namespace lisp::objects {
namespace {

bool sameName(const char* member, const std::string& name) { return upperAscii(member) == upperAscii(name); }

// The class of an entity type the model knows; null for any other type.
const ObjectClass* entityClassOf(const std::wstring& type) {
  static const std::pair<const wchar_t*, const ObjectClass*> kByType[] = {
      {L"LINE", &kLineClass},
      {L"CIRCLE", &kCircleClass},
      {L"ARC", &kArcClass},
      {L"POINT", &kPointClass},
      {L"TEXT", &kTextClass},
      {L"MTEXT", &kMTextClass},
      {L"LWPOLYLINE", &kPolylineClass},
      {L"INSERT", &kBlockReferenceClass},
  };
  for (const auto& [name, objectClass] : kByType)
    if (type == name) return objectClass;
  return nullptr;
}

// A block definition's entity read from a file says what it is by its
// subclass marker.
bool isEntityData(const std::vector<zqsim::DataGroup>& data) {
  for (const zqsim::DataGroup& group : data)
    if (group.code == 100 && group.value.text == L"AcDbEntity") return true;
  return false;
}

}  // namespace

const Property* findProperty(const ObjectClass& objectClass, const std::string& name) {
  for (const ObjectClass* c = &objectClass; c; c = c->base)
    for (const Property* p = c->properties; p && p->name; ++p)
      if (sameName(p->name, name)) return p;
  return nullptr;
}

const Method* findMethod(const ObjectClass& objectClass, const std::string& name) {
  for (const ObjectClass* c = &objectClass; c; c = c->base)
    for (const Method* m = c->methods; m && m->name; ++m)
      if (sameName(m->name, name)) return m;
  return nullptr;
}

const std::vector<const ObjectClass*>& allClasses() {
  static const std::vector<const ObjectClass*> classes = {
      &kApplicationClass, &kDocumentClass,       &kModelSpaceClass,   &kPaperSpaceClass, &kBlocksClass, &kBlockClass,
      &kLayersClass,      &kLayerClass,          &kGroupsClass,       &kGroupClass,      &kObjectClass, &kEntityClass,
      &kLineClass,        &kCircleClass,         &kArcClass,          &kPointClass,      &kTextClass,   &kMTextClass,
      &kPolylineClass,    &kBlockReferenceClass, &kSelectionSetClass,
  };
  return classes;
}

Value objectOf(AcDbObjectId id) {
  std::vector<zqsim::DataGroup> data = zqsim::objectData(id);
  if (data.empty() || data[0].code != 0) return nullptr;
  const std::wstring& type = data[0].value.text;
  if (const ObjectClass* entityClass = entityClassOf(type)) return makeObject(*entityClass, id);
  zqsim::EntityInfo info;
  if (zqsim::entityInfo(id, info) || isEntityData(data)) return makeObject(kEntityClass, id);
  if (type == L"GROUP") return makeObject(kGroupClass, id);
  if (type == L"LAYER") return makeObject(kLayerClass, id);
  return makeObject(kObjectClass, id);
}

Value collectionCount(const VlaObject& collection) {
  return makeInt(static_cast<std::int32_t>(collection.objectClass.collection->count(collection)));
}

// By a 0-based index (an integer or a real) or, where items have names, by name.
Value collectionItem(const VlaObject& collection, const std::vector<Value>& args) {
  const Collection& kind = *collection.objectClass.collection;
  const Value& key = args[0];
  if (is(key, Type::Str)) {
    if (kind.named == nullptr) serverError("Invalid index");
    Value item = kind.named(collection, textOf(key));
    if (!item) automationError("Key not found");
    return item;
  }
  if (!isNumber(key)) serverError("Type mismatch");
  double index = numberValue(key);
  if (!(index >= 0 && index < static_cast<double>(kind.count(collection)))) serverError("Invalid index");
  return kind.at(collection, static_cast<std::size_t>(index));
}

Value applicationOf(const VlaObject&) { return makeObject(kApplicationClass); }
Value documentOf(const VlaObject&) { return makeObject(kDocumentClass); }

}  // namespace lisp::objects
