// Variants and safearrays:
//
//   (vlax-make-variant [value [type]]) (vlax-variant-value v) (vlax-variant-type v)
//   (vlax-variant-change-type v type) (vlax-3d-point list | x y [z])
//   (vlax-make-safearray type '(lower . upper) ...) (vlax-safearray-fill sa list)
//   (vlax-safearray->list sa) (vlax-safearray-get-element sa i...)
//   (vlax-safearray-put-element sa i... value) (vlax-safearray-type sa)
//   (vlax-safearray-get-dim sa) (vlax-safearray-get-l-bound sa dim) (vlax-safearray-get-u-bound sa dim)
#include "variants.h"

#include "automation.h"
#include "console/printer.h"

namespace lisp::objects {
namespace {

const Variant& variantArg(const Args& a, std::size_t i) {
  if (!is(a[i], Type::Variant)) badArgument("variantp", a[i]);
  return as<Variant>(a[i]);
}

// A safearray, or a variant that holds one (what GetBoundingBox's outputs
// hold, which scripts hand straight to vlax-safearray->list).
Safearray& safearrayArg(const Args& a, std::size_t i) {
  const Value& held = is(a[i], Type::Variant) ? as<Variant>(a[i]).value : a[i];
  if (!is(held, Type::Safearray)) badArgument("safearrayp", a[i]);
  return as<Safearray>(held);
}

bool isElementType(int type) {
  return type == kInteger || type == kLong || type == kSingle || type == kDouble || type == kString ||
         type == kObject || type == kBoolean || type == kVariantType;
}

// The type a value takes when none is asked for.
int defaultType(const Value& value) {
  if (!value) return kEmpty;
  if (value == intern(":vlax-null")) return kNull;
  if (value == intern(":vlax-true") || value == intern(":vlax-false")) return kBoolean;
  switch (typeOf(value)) {
    case Type::Int: return kLong;
    case Type::Real: return kDouble;
    case Type::Str: return kString;
    case Type::VlaObject: return kObject;
    case Type::Variant: return as<Variant>(value).variantType;
    case Type::Safearray: return kArray + as<Safearray>(value).elementType;
    default: noCoercion(value);
  }
}

Value variantOf(const Value& value, int type) {
  if (is(value, Type::Variant)) return variantOf(as<Variant>(value).value, type);
  if (type == kEmpty || type == kNull) return lisp::makeObject<Variant>(type, nullptr);
  if (type >= kArray) {
    if (!is(value, Type::Safearray) || as<Safearray>(value).elementType != type - kArray) noCoercion(value);
    return lisp::makeObject<Variant>(type, value);
  }
  if (!isElementType(type) || type == kVariantType) throw LispError("bad argument value: " + std::to_string(type));
  return lisp::makeObject<Variant>(type, elementOf(type, value));
}

Value makeVariant(Args& a) {
  Value value = a.has(0) ? a[0] : nullptr;
  return variantOf(value, a.has(1) ? a.integer(1) : defaultType(value));
}

Value variantValue(Args& a) { return variantArg(a, 0).value; }
Value variantType(Args& a) { return makeInt(variantArg(a, 0).variantType); }
Value changeType(Args& a) { return variantOf(variantArg(a, 0).value, a.integer(1)); }

Value point3d(Args& a) {
  std::vector<Value> given(a.begin(), a.end());
  std::vector<Value> coordinates = a.size() == 1 ? listItems(a.list(0)) : given;
  if (coordinates.size() == 2) coordinates.push_back(makeReal(0));
  if (coordinates.size() != 3) badArgument("3dpointp", a.size() == 1 ? a[0] : makeList(given));
  for (const Value& c : coordinates)
    if (!isNumber(c)) badArgument("numberp", c);
  return lisp::makeObject<Variant>(kArray + kDouble, arrayOf(kDouble, coordinates));
}

Value makeSafearray(Args& a) {
  int type = a.integer(0);
  if (!isElementType(type)) throw LispError("bad argument value: " + printed(a[0]));
  std::vector<std::pair<int, int>> bounds;
  long long elements = 1;
  for (std::size_t i = 1; i < a.size(); ++i) {
    Value dimension = a.list(i);
    if (!is(car(dimension), Type::Int) || !is(cdr(dimension), Type::Int)) badArgument("consp", dimension);
    int lower = integerOf(car(dimension)), upper = integerOf(cdr(dimension));
    if (upper < lower) throw LispError("bad argument value: " + printed(dimension));
    elements *= static_cast<long long>(upper) - lower + 1;
    if (elements > Safearray::kMostElements) throw LispError("insufficient memory");
    bounds.emplace_back(lower, upper);
  }
  if (bounds.size() > 16) throw LispError("too many arguments");
  return lisp::makeObject<Safearray>(type, bounds);
}

// Fills from the first element on; fewer values leave the rest as they are.
Value fill(Args& a) {
  Safearray& array = safearrayArg(a, 0);
  std::vector<Value> values;
  for (const Value& item : listItems(a.list(1))) {
    if (array.bounds.size() == 1) values.push_back(item);
    else
      for (const Value& element : listItems(item)) values.push_back(element);
  }
  if (values.size() > array.elements.size())
    throw LispError("Assertion failed: safearray-fill failed. Too many elements.");
  for (std::size_t i = 0; i < values.size(); ++i) array.elements[i] = elementOf(array.elementType, values[i]);
  return a[0];
}

Value toList(Args& a) { return makeList(safearrayItems(safearrayArg(a, 0))); }

// The element of the indices (one for each dimension), in row order.
std::size_t elementIndex(const Args& a, const Safearray& array, std::size_t indices) {
  if (indices != array.bounds.size())
    throw LispError(indices < array.bounds.size() ? "too few arguments" : "too many arguments");
  std::size_t at = 0;
  for (std::size_t d = 0; d < indices; ++d) {
    int index = a.integer(d + 1);
    const auto& [lower, upper] = array.bounds[d];
    if (index < lower || index > upper) throw LispError("bad argument value: " + printed(a[d + 1]));
    at = at * static_cast<std::size_t>(upper - lower + 1) + static_cast<std::size_t>(index - lower);
  }
  return at;
}

Value getElement(Args& a) {
  Safearray& array = safearrayArg(a, 0);
  return array.elements[elementIndex(a, array, a.size() - 1)];
}

Value putElement(Args& a) {
  Safearray& array = safearrayArg(a, 0);
  std::size_t at = elementIndex(a, array, a.size() - 2);
  array.elements[at] = elementOf(array.elementType, a[a.size() - 1]);
  return a[a.size() - 1];
}

Value safearrayType(Args& a) { return makeInt(safearrayArg(a, 0).elementType); }
Value dimensions(Args& a) { return makeInt(static_cast<std::int32_t>(safearrayArg(a, 0).bounds.size())); }

const std::pair<int, int>& dimension(Args& a) {
  Safearray& array = safearrayArg(a, 0);
  int d = a.integer(1);
  if (d < 1 || d > static_cast<int>(array.bounds.size())) throw LispError("bad argument value: " + printed(a[1]));
  return array.bounds[static_cast<std::size_t>(d - 1)];
}
Value lowerBound(Args& a) { return makeInt(dimension(a).first); }
Value upperBound(Args& a) { return makeInt(dimension(a).second); }

const BuiltinReg kVariants[] = {
    {"vlax-make-variant", makeVariant, 0, 2},
    {"vlax-variant-value", variantValue, 1, 1},
    {"vlax-variant-type", variantType, 1, 1},
    {"vlax-variant-change-type", changeType, 2, 2},
    {"vlax-3d-point", point3d, 1, 3},
    {"vlax-make-safearray", makeSafearray, 2, -1},
    {"vlax-safearray-fill", fill, 2, 2},
    {"vlax-safearray->list", toList, 1, 1},
    {"vlax-safearray-get-element", getElement, 2, -1},
    {"vlax-safearray-put-element", putElement, 3, -1},
    {"vlax-safearray-type", safearrayType, 1, 1},
    {"vlax-safearray-get-dim", dimensions, 1, 1},
    {"vlax-safearray-get-l-bound", lowerBound, 2, 2},
    {"vlax-safearray-get-u-bound", upperBound, 2, 2},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerVariantBuiltins() { registerBuiltins(kVariants); }

}  // namespace lisp::objects
