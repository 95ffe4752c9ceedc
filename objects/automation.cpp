#include "automation.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "classes.h"
#include "console/printer.h"

namespace lisp::objects {
namespace {

// Objects are numbered in the order they are first printed, as entity
// names are, so that a transcript is the same on every run and platform.
int displayNumber(const VlaObject& object) {
  static std::map<std::pair<const ObjectClass*, Adesk::IntDbId>, int> numbers;
  auto key = std::make_pair(&object.objectClass, object.id.asOldId());
  auto found = numbers.find(key);
  if (found != numbers.end()) return found->second;
  int number = static_cast<int>(numbers.size()) + 1;
  numbers.emplace(key, number);
  return number;
}

Value vlaxTrue() { return intern(":VLAX-TRUE"); }
Value vlaxFalse() { return intern(":VLAX-FALSE"); }

bool isTrue(const Value& v) { return v == t() || v == vlaxTrue() || (isNumber(v) && numberValue(v) != 0); }
bool isFalse(const Value& v) { return !v || v == vlaxFalse() || (isNumber(v) && numberValue(v) == 0); }

[[noreturn]] void typeMismatch() { serverError("Type mismatch"); }

// The elements an array argument carries: a variant's safearray, a
// safearray, or (in the LISP form only) a list.
std::vector<Value> arrayItems(const Value& value, Form form) {
  if (is(value, Type::Variant)) return arrayItems(as<Variant>(value).value, form);
  if (is(value, Type::Safearray)) return safearrayItems(as<Safearray>(value));
  if (form == Form::Lisp && is(value, Type::List)) return listItems(value);
  noCoercion(value);
}

Value realsOf(const std::vector<Value>& items) {
  std::vector<Value> reals;
  for (const Value& item : items) {
    if (!isNumber(item)) typeMismatch();
    reals.push_back(makeReal(numberValue(item)));
  }
  return makeList(reals);
}

Value asVariantArray(int elementType, const Value& list) {
  return lisp::makeObject<Variant>(kArray + elementType, arrayOf(elementType, listItems(list)));
}

}  // namespace

std::string VlaObject::printedForm() const {
  char address[24];
  std::snprintf(address, sizeof address, "%016x", displayNumber(*this));
  return std::string("#<VLA-OBJECT ") + objectClass.interfaceName + " " + address + ">";
}

bool VlaObject::sameAs(const Automation& other) const {
  const VlaObject& that = static_cast<const VlaObject&>(other);
  return &objectClass == &that.objectClass && id == that.id;
}

std::string Variant::printedForm() const {
  std::string shown = variantType >= kArray ? "..." : (value ? displayed(value) : "");
  return "#<variant " + std::to_string(variantType) + " " + shown + ">";
}

Safearray::Safearray(int elementType, std::vector<std::pair<int, int>> dimensions)
    : Automation(Type::Safearray), elementType(elementType), bounds(std::move(dimensions)) {
  std::size_t count = 1;
  for (const auto& [lower, upper] : bounds) count *= static_cast<std::size_t>(upper - lower + 1);
  elements.assign(count, elementOf(elementType, nullptr));
}

Value makeObject(const ObjectClass& objectClass, AcDbObjectId id) {
  return lisp::makeObject<VlaObject>(objectClass, id);
}

Value elementOf(int elementType, const Value& value) {
  switch (elementType) {
    case kInteger:
    case kLong:
      if (!value) return makeInt(0);
      if (!isNumber(value)) noCoercion(value);
      return makeInt(static_cast<std::int32_t>(std::lround(numberValue(value))));
    case kSingle:
    case kDouble:
      if (!value) return makeReal(0);
      if (!isNumber(value)) noCoercion(value);
      return makeReal(numberValue(value));
    case kString:
      if (!value) return makeString("");
      if (!is(value, Type::Str)) noCoercion(value);
      return value;
    case kBoolean:
      if (isTrue(value)) return vlaxTrue();
      if (isFalse(value)) return vlaxFalse();
      noCoercion(value);
    case kObject:
      if (value && !is(value, Type::VlaObject)) noCoercion(value);
      return value;
    default: return is(value, Type::Variant) ? value : lisp::makeObject<Variant>(kEmpty, nullptr);
  }
}

Value arrayOf(int elementType, const std::vector<Value>& items) {
  Value array = lisp::makeObject<Safearray>(elementType,
                                            std::vector<std::pair<int, int>>{{0, static_cast<int>(items.size()) - 1}});
  for (std::size_t i = 0; i < items.size(); ++i) as<Safearray>(array).elements[i] = elementOf(elementType, items[i]);
  return array;
}

std::vector<Value> safearrayItems(const Safearray& array) {
  std::vector<Value> level = array.elements;
  for (std::size_t dimension = array.bounds.size(); dimension > 1; --dimension) {
    const auto& [lower, upper] = array.bounds[dimension - 1];
    std::size_t width = static_cast<std::size_t>(upper - lower + 1);
    std::vector<Value> rows;
    for (std::size_t at = 0; at < level.size(); at += width)
      rows.push_back(makeList(std::vector<Value>(level.begin() + at, level.begin() + at + width)));
    level = rows;
  }
  return level;
}

void automationError(const std::string& text) { throw LispError("Automation Error. " + text); }
void serverError(const std::string& text) { throw LispError("ActiveX Server returned an error: " + text); }
void unknownName(const std::string& name) {
  throw LispError("ActiveX Server returned the error: unknown name: " + name);
}
void noCoercion(const Value& value) {
  throw LispError("lisp value has no coercion to VARIANT with this type:  " + printed(value));
}

void statusError(Acad::ErrorStatus status) {
  switch (status) {
    case Acad::eKeyNotFound: automationError("Key not found");
    case Acad::eDuplicateKey: automationError("Duplicate key");
    case Acad::eAlreadyInGroup: automationError("Already in group");
    case Acad::eNotInGroup: automationError("Not in group");
    case Acad::eWasErased: automationError("Object was erased");
    case Acad::eNotAnEntity: automationError("Not an entity");
    default: automationError("Invalid input");
  }
}

const VlaObject& objectArg(const Args& a, std::size_t i) {
  if (!is(a[i], Type::VlaObject)) badArgument("VLA-OBJECT", a[i]);
  const VlaObject& object = as<VlaObject>(a[i]);
  if (object.released) automationError("Object was released");
  return object;
}

Value toModel(Kind kind, const Value& value, Form form) {
  if (kind == Kind::Point || kind == Kind::Reals || kind == Kind::Objects) {
    std::vector<Value> items = arrayItems(value, form);
    if (kind == Kind::Objects) {
      for (const Value& item : items)
        if (!is(item, Type::VlaObject)) typeMismatch();
      return makeList(items);
    }
    if (kind == Kind::Point && items.size() == 2) items.push_back(makeReal(0));
    if (kind == Kind::Point && items.size() != 3) serverError("The parameter is incorrect");
    return realsOf(items);
  }
  const Value& plain = is(value, Type::Variant) ? as<Variant>(value).value : value;
  switch (kind) {
    case Kind::String:
      if (!is(plain, Type::Str)) typeMismatch();
      return plain;
    case Kind::Integer:
      if (!isNumber(plain)) typeMismatch();
      return makeInt(static_cast<std::int32_t>(std::lround(numberValue(plain))));
    case Kind::Real:
      if (!isNumber(plain)) typeMismatch();
      return makeReal(numberValue(plain));
    case Kind::Boolean:
      if (isTrue(plain)) return t();
      if (isFalse(plain)) return nullptr;
      typeMismatch();
    case Kind::Object:
      if (!is(plain, Type::VlaObject)) typeMismatch();
      return plain;
    case Kind::PointOut:
      if (!is(value, Type::Sym) || value == t()) badArgument("symbolp", value);
      return value;
    default: return plain;
  }
}

const std::string& textOf(const Value& text) { return as<String>(text).text; }
std::int32_t integerOf(const Value& number) { return static_cast<std::int32_t>(numberValue(number)); }

Value fromModel(Kind kind, const Value& value, Form form) {
  switch (kind) {
    case Kind::None: return nullptr;
    case Kind::Point:
    case Kind::Reals: return form == Form::Lisp ? value : asVariantArray(kDouble, value);
    case Kind::Objects: return form == Form::Lisp ? value : asVariantArray(kObject, value);
    case Kind::Boolean:
      if (form == Form::Lisp) return makeInt(value ? -1 : 0);
      return value ? vlaxTrue() : vlaxFalse();
    default: return value;
  }
}

}  // namespace lisp::objects
