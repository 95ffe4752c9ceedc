// The classes of the object model: one table for each, of its properties
// and methods, as the host's type library names them. A class without a
// member goes on to its base (an entity's class to IAcadEntity, that to
// IAcadObject); names are found in any case.
#pragma once

#include <string>
#include <vector>

#include "automation.h"

namespace lisp::objects {

struct Property {
  const char* name;
  Kind kind;
  Value (*get)(const VlaObject& object);
  void (*put)(const VlaObject& object, const Value& value);  // null: read-only
};

// A method's arguments come converted to their kinds: `required` of them
// first, then up to the rest of `params` (None ends the list). A method
// with outputs (PointOut) answers a list of their values, one for each,
// which the call sets the symbols given to; the call then answers nil.
struct Method {
  const char* name;
  Kind result;
  Kind params[6];
  int required;
  Value (*call)(const VlaObject& object, const std::vector<Value>& args);
};

// What a collection holds, for Count, Item and vlax-for: how many items,
// the item at a 0-based index below that, and the item of a name (nil
// when none has it; null for a collection whose items have no names).
struct Collection {
  std::size_t (*count)(const VlaObject& collection);
  Value (*at)(const VlaObject& collection, std::size_t index);
  Value (*named)(const VlaObject& collection, const std::string& name);
};

struct ObjectClass {
  const char* interfaceName;  // as printed: IAcadLine
  const char* description;    // as vlax-dump-object names it: AutoCAD Line Interface
  const char* objectName;     // as ObjectName answers: AcDbLine
  const ObjectClass* base;
  const Property* properties;  // ends with a null name
  const Method* methods;       // ends with a null name
  const Collection* collection;
};

const Property* findProperty(const ObjectClass& objectClass, const std::string& name);
const Method* findMethod(const ObjectClass& objectClass, const std::string& name);
// Every class, for the vla- functions made from their members.
const std::vector<const ObjectClass*>& allClasses();

extern const ObjectClass kApplicationClass, kDocumentClass;
extern const ObjectClass kModelSpaceClass, kPaperSpaceClass, kBlocksClass, kBlockClass;
extern const ObjectClass kLayersClass, kLayerClass, kGroupsClass, kGroupClass, kSelectionSetClass;
extern const ObjectClass kObjectClass, kEntityClass, kLineClass, kCircleClass, kArcClass, kPointClass, kTextClass,
    kMTextClass, kPolylineClass, kBlockReferenceClass;

// The object of a drawing object's id, of the class its kind has; nil
// for an id that names no live object.
Value objectOf(AcDbObjectId id);

// The members every collection shares.
Value collectionCount(const VlaObject& collection);
Value collectionItem(const VlaObject& collection, const std::vector<Value>& args);
// The object's own application and document.
Value applicationOf(const VlaObject& object);
Value documentOf(const VlaObject& object);

}  // namespace lisp::objects
