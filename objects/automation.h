// The values of the drawing's object model as scripts hold them: VLA-objects
// over the drawing, variants and safearrays; the two forms a value takes
// (the Automation form of vla- calls, the plain LISP form of vlax-get and
// vlax-invoke), and the host's errors.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "console/eval.h"
#include "console/value.h"
#include "host/acdb.h"

namespace lisp::objects {

struct ObjectClass;

// One object of the model: its class and, for a drawing object, its id
// (the application, the document and the collections have none). Two
// values of the same class and id are the same object, as the host hands
// out one object for each.
struct VlaObject : Automation {
  VlaObject(const ObjectClass& objectClass, AcDbObjectId id)
      : Automation(Type::VlaObject), objectClass(objectClass), id(id) {}
  std::string printedForm() const override;
  bool sameAs(const Automation& other) const override;
  const ObjectClass& objectClass;
  AcDbObjectId id;
  bool released = false;
};

// The variant types, as the reference numbers them.
enum VariantType {
  kEmpty = 0,
  kNull = 1,
  kInteger = 2,
  kLong = 3,
  kSingle = 4,
  kDouble = 5,
  kString = 8,
  kObject = 9,
  kBoolean = 11,
  kVariantType = 12,
  kArray = 8192,
};

// A variant: its type and its value (a safearray for an array type).
struct Variant : Automation {
  Variant(int variantType, Value value)
      : Automation(Type::Variant), variantType(variantType), value(std::move(value)) {}
  std::string printedForm() const override;
  int variantType;
  Value value;
};

// A safearray: its element type, the bounds of each dimension, and its
// elements in row order. Made only with bounds whose elements number at
// most kMostElements.
struct Safearray : Automation {
  static const long long kMostElements = 1LL << 24;
  Safearray(int elementType, std::vector<std::pair<int, int>> bounds);
  std::string printedForm() const override { return "#<safearray...>"; }
  int elementType;
  std::vector<std::pair<int, int>> bounds;
  std::vector<Value> elements;
};

Value makeObject(const ObjectClass& objectClass, AcDbObjectId id = AcDbObjectId());
// A value converted to an element type of a safearray (the type's zero for nil).
Value elementOf(int elementType, const Value& value);
Value arrayOf(int elementType, const std::vector<Value>& items);  // one dimension, from 0
std::vector<Value> safearrayItems(const Safearray& array);        // nested lists for more dimensions

// ---- The host's errors ----
[[noreturn]] void automationError(const std::string& text);  // "Automation Error. text"
[[noreturn]] void serverError(const std::string& text);      // "ActiveX Server returned an error: text"
[[noreturn]] void unknownName(const std::string& name);
[[noreturn]] void noCoercion(const Value& value);
// The error text of a status the drawing answered.
[[noreturn]] void statusError(Acad::ErrorStatus status);

// A VLA-object argument that is not released ("bad argument type" otherwise).
const VlaObject& objectArg(const Args& a, std::size_t i);

// ---- The two forms of a value ----

// What a property holds or a method takes, in the form the model's code
// works with: text, numbers, T or nil for a Boolean, a list of three reals
// for a point, a list of reals or of VLA-objects for an array.
// PointOut is a method's output: the argument is a symbol, which the
// method sets to a point.
enum class Kind { None, String, Integer, Real, Boolean, Point, Reals, Object, Objects, Any, PointOut };
// vla- calls, vlax-get-property and vlax-invoke-method speak Automation
// (points as variants of safearrays, Booleans as :vlax-true); vlax-get,
// vlax-put and vlax-invoke speak plain LISP (points as lists, Booleans -1 or 0).
enum class Form { Automation, Lisp };

Value toModel(Kind kind, const Value& value, Form form);
// What a value holds once its kind is known (toModel's checks, a DXF
// group's value): a string's text, a number as an integer.
const std::string& textOf(const Value& text);
std::int32_t integerOf(const Value& number);
Value fromModel(Kind kind, const Value& value, Form form);

}  // namespace lisp::objects
