// The functions vl-load-com brings:
//
//   (vlax-get-acad-object) (vlax-ename->vla-object e) (vlax-vla-object->ename o)
//   (vlax-get-property o prop) (vlax-put-property o prop value)       Automation form
//   (vlax-get o prop) (vlax-put o prop value)                         LISP form
//   (vlax-invoke-method o method args...) (vlax-invoke o method args...)
//   (vlax-property-available-p o prop [check-modify]) (vlax-method-applicable-p o method)
//   (vlax-erased-p o) (vlax-release-object o) (vlax-object-released-p o)
//   (vlax-for symbol collection body...) (vlax-map-collection collection function)
//   (vlax-dump-object o [methods-too])
//   (vla-get-PROPERTY o) (vla-put-PROPERTY o value) (vla-METHOD o args...)
// and the variants and safearrays of variants.cpp, the curves of curves.cpp.
#include "builtins.h"

#include <algorithm>
#include <array>
#include <utility>

#include "classes.h"
#include "curves.h"
#include "console/console_io.h"
#include "console/host_values.h"
#include "console/printer.h"
#include "console/text.h"
#include "variants.h"

namespace lisp::objects {
namespace {

// A member's name: a symbol's or a string.
std::string memberName(const Args& a, std::size_t i) {
  if (is(a[i], Type::Sym)) return as<Symbol>(a[i]).name;
  return a.string(i);
}

Value getProperty(const VlaObject& object, const std::string& name, Form form) {
  const Property* property = findProperty(object.objectClass, name);
  if (property == nullptr) unknownName(name);
  return fromModel(property->kind, property->get(object), form);
}

void putProperty(const VlaObject& object, const std::string& name, const Value& value, Form form) {
  const Property* property = findProperty(object.objectClass, name);
  if (property == nullptr || property->put == nullptr) unknownName(name);
  property->put(object, toModel(property->kind, value, form));
}

// The arguments from `first` on, each converted to its parameter's kind.
Value invoke(const VlaObject& object, const std::string& name, const Args& a, std::size_t first, Form form) {
  const Method* method = findMethod(object.objectClass, name);
  if (method == nullptr) unknownName(name);
  std::size_t given = a.size() - first, most = 0;
  while (most < 6 && method->params[most] != Kind::None) ++most;
  if (given < static_cast<std::size_t>(method->required)) throw LispError("too few arguments");
  if (given > most) throw LispError("too many arguments");
  std::vector<Value> args, outputs;
  for (std::size_t i = 0; i < given; ++i) {
    Value arg = toModel(method->params[i], a[first + i], form);
    if (method->params[i] == Kind::PointOut) outputs.push_back(arg);
    args.push_back(arg);
  }
  Value result = method->call(object, args);
  if (outputs.empty()) return fromModel(method->result, result, form);
  std::vector<Value> values = listItems(result);
  for (std::size_t i = 0; i < outputs.size(); ++i)
    as<Symbol>(outputs[i]).value = fromModel(Kind::Point, values[i], form);
  return nullptr;
}

// ---- The vla- functions, one for each member of a class table ----

struct Member {
  enum Use { Get, Put, Invoke } use;
  std::string name;  // as the class table spells it
  std::string function;
};

std::vector<Member>& members() {
  static std::vector<Member> made;
  return made;
}

Value callMember(const Member& member, Args& a) {
  const VlaObject& object = objectArg(a, 0);
  switch (member.use) {
    case Member::Get: return getProperty(object, member.name, Form::Automation);
    case Member::Put: putProperty(object, member.name, a[1], Form::Automation); return nullptr;
    case Member::Invoke: return invoke(object, member.name, a, 1, Form::Automation);
  }
  return nullptr;
}

// Built-ins are plain functions: each vla- function is one of these
// slots, bound to its member by its place in members().
template <std::size_t I>
Value memberSlot(Args& a) {
  return callMember(members()[I], a);
}
template <std::size_t... I>
constexpr std::array<BuiltinFn, sizeof...(I)> makeSlots(std::index_sequence<I...>) {
  return {{&memberSlot<I>...}};
}
const std::size_t kSlots = 256;
const std::array<BuiltinFn, kSlots> kMemberSlots = makeSlots(std::make_index_sequence<kSlots>());

void addMember(Member::Use use, const char* name, const std::string& function) {
  for (const Member& member : members())
    if (upperAscii(member.function) == upperAscii(function)) return;
  if (members().size() == kSlots) throw std::logic_error("the object model has more members than vla- slots");
  members().push_back(Member{use, name, function});
}

void registerMemberFunctions() {
  for (const ObjectClass* objectClass : allClasses()) {
    for (const Property* p = objectClass->properties; p && p->name; ++p) {
      addMember(Member::Get, p->name, std::string("vla-get-") + p->name);
      if (p->put) addMember(Member::Put, p->name, std::string("vla-put-") + p->name);
    }
    for (const Method* m = objectClass->methods; m && m->name; ++m)
      addMember(Member::Invoke, m->name, std::string("vla-") + m->name);
  }
  std::vector<BuiltinReg> table;
  for (std::size_t i = 0; i < members().size(); ++i) {
    const Member& member = members()[i];
    int least = member.use == Member::Put ? 2 : 1;
    table.push_back(
        BuiltinReg{member.function.c_str(), kMemberSlots[i], least, member.use == Member::Invoke ? -1 : least});
  }
  table.push_back(BuiltinReg{nullptr, nullptr, 0, 0});
  registerBuiltins(table.data());
}

// ---- The vlax- functions ----

Value getAcadObject(Args&) { return makeObject(kApplicationClass); }

Value enameToObject(Args& a) {
  Value object = objectOf(zqsim::objectByName(a.ename(0).words));
  if (!object) automationError("Object was erased");
  return object;
}

Value objectToEname(Args& a) {
  const VlaObject& object = objectArg(a, 0);
  if (object.id.isNull()) automationError("Invalid input");
  return enameOf(object.id);
}

Value getPropertyFn(Args& a) { return getProperty(objectArg(a, 0), memberName(a, 1), Form::Automation); }
Value getFn(Args& a) { return getProperty(objectArg(a, 0), memberName(a, 1), Form::Lisp); }

Value putPropertyFn(Args& a) {
  putProperty(objectArg(a, 0), memberName(a, 1), a[2], Form::Automation);
  return nullptr;
}

Value putFn(Args& a) {
  putProperty(objectArg(a, 0), memberName(a, 1), a[2], Form::Lisp);
  return nullptr;
}

Value invokeMethodFn(Args& a) { return invoke(objectArg(a, 0), memberName(a, 1), a, 2, Form::Automation); }
Value invokeFn(Args& a) { return invoke(objectArg(a, 0), memberName(a, 1), a, 2, Form::Lisp); }

Value propertyAvailable(Args& a) {
  const Property* property = findProperty(objectArg(a, 0).objectClass, memberName(a, 1));
  bool modifying = a.has(2) && a[2];
  return boolean(property != nullptr && (!modifying || property->put != nullptr));
}

Value methodApplicable(Args& a) {
  return boolean(findMethod(objectArg(a, 0).objectClass, memberName(a, 1)) != nullptr);
}

Value erasedp(Args& a) {
  const VlaObject& object = objectArg(a, 0);
  return boolean(!object.id.isNull() && zqsim::objectData(object.id).empty());
}

// Released values only: another value of the same object can still be had.
VlaObject& heldObject(const Args& a) {
  if (!is(a[0], Type::VlaObject)) badArgument("VLA-OBJECT", a[0]);
  return as<VlaObject>(a[0]);
}

Value releaseObject(Args& a) {
  heldObject(a).released = true;
  return nullptr;
}

Value releasedp(Args& a) { return boolean(heldObject(a).released); }

const Collection& collectionOf(const VlaObject& object) {
  if (object.objectClass.collection == nullptr) unknownName("_NewEnum");
  return *object.objectClass.collection;
}

Value mapCollection(Args& a) {
  const VlaObject& object = objectArg(a, 0);
  Value function = functionDesignator(a[1]);
  const Collection& collection = collectionOf(object);
  for (std::size_t i = 0; i < collection.count(object); ++i) {
    std::vector<Value> args = {collection.at(object, i)};
    applyFunction(function, args);
  }
  return a[0];
}

// (vlax-for symbol collection body...): the body for each item, the symbol
// bound to it; the last value. A body that adds or takes out items sees
// the collection as it stands at each step.
Value vlaxFor(const Value& operands) {
  Value symbol = car(operands);
  if (!is(symbol, Type::Sym)) badArgument("symbolp", symbol);
  std::vector<Value> evaluated = {eval(car(cdr(operands)))};
  Args a(evaluated);
  const VlaObject& object = objectArg(a, 0);
  const Collection& collection = collectionOf(object);
  Value result;
  for (std::size_t i = 0; i < collection.count(object); ++i) {
    DynamicBindings binding;
    binding.bind(symbol, collection.at(object, i));
    result = evalBody(cdr(cdr(operands)));
  }
  return result;
}

// The members of the class and its bases, each name once (a class's own
// before its base's), in the order of their names.
template <class Member>
std::vector<const Member*> membersByName(const ObjectClass& objectClass, const Member* ObjectClass::*table) {
  std::vector<const Member*> found;
  for (const ObjectClass* c = &objectClass; c; c = c->base)
    for (const Member* m = c->*table; m && m->name; ++m) {
      bool shadowed = std::any_of(found.begin(), found.end(),
                                  [&](const Member* seen) { return upperAscii(seen->name) == upperAscii(m->name); });
      if (!shadowed) found.push_back(m);
    }
  std::sort(found.begin(), found.end(),
            [](const Member* x, const Member* y) { return upperAscii(x->name) < upperAscii(y->name); });
  return found;
}

// Each property with its value in the LISP form, "(RO)" after those that
// cannot be written; with the flag, each method with how many arguments
// it takes.
Value dumpObject(Args& a) {
  const VlaObject& object = objectArg(a, 0);
  if (!object.id.isNull() && zqsim::objectData(object.id).empty()) automationError("Object was erased");
  std::string dump = std::string("; ") + object.objectClass.interfaceName + ": " + object.objectClass.description +
                     "\n; Property values:\n";
  for (const Property* p : membersByName(object.objectClass, &ObjectClass::properties))
    dump += std::string(";   ") + p->name + (p->put ? "" : " (RO)") + " = " +
            printed(fromModel(p->kind, p->get(object), Form::Lisp)) + "\n";
  if (a.has(1) && a[1]) {
    dump += "; Methods supported:\n";
    for (const Method* m : membersByName(object.objectClass, &ObjectClass::methods)) {
      int arguments = 0;
      while (arguments < 6 && m->params[arguments] != Kind::None) ++arguments;
      dump += std::string(";   ") + m->name + " (" + (arguments ? std::to_string(arguments) : "") + ")\n";
    }
  }
  out().freshLine();
  out().write(dump);
  return t();
}

const BuiltinReg kObjectFunctions[] = {
    {"vlax-get-acad-object", getAcadObject, 0, 0},
    {"vlax-ename->vla-object", enameToObject, 1, 1},
    {"vlax-vla-object->ename", objectToEname, 1, 1},
    {"vlax-get-property", getPropertyFn, 2, 2},
    {"vlax-put-property", putPropertyFn, 3, 3},
    {"vlax-get", getFn, 2, 2},
    {"vlax-put", putFn, 3, 3},
    {"vlax-invoke-method", invokeMethodFn, 2, -1},
    {"vlax-invoke", invokeFn, 2, -1},
    {"vlax-property-available-p", propertyAvailable, 2, 3},
    {"vlax-method-applicable-p", methodApplicable, 2, 2},
    {"vlax-erased-p", erasedp, 1, 1},
    {"vlax-release-object", releaseObject, 1, 1},
    {"vlax-object-released-p", releasedp, 1, 1},
    {"vlax-map-collection", mapCollection, 2, 2},
    {"vlax-dump-object", dumpObject, 1, 2},
    {nullptr, nullptr, 0, 0},
};

const SpecialReg kObjectForms[] = {{"vlax-for", vlaxFor}, {nullptr, nullptr}};

// The constants of the variant types, and the symbols that stand for
// themselves.
void defineConstants() {
  static const std::pair<const char*, int> kTypes[] = {
      {"vlax-vbEmpty", kEmpty},         {"vlax-vbNull", kNull},     {"vlax-vbInteger", kInteger},
      {"vlax-vbLong", kLong},           {"vlax-vbSingle", kSingle}, {"vlax-vbDouble", kDouble},
      {"vlax-vbString", kString},       {"vlax-vbObject", kObject}, {"vlax-vbBoolean", kBoolean},
      {"vlax-vbVariant", kVariantType}, {"vlax-vbArray", kArray},
  };
  for (const auto& [name, value] : kTypes) as<Symbol>(intern(name)).value = makeInt(value);
  for (const char* name : {":vlax-true", ":vlax-false", ":vlax-null"}) as<Symbol>(intern(name)).value = intern(name);
}

// Loading again, while the functions are there, does nothing more.
Value loadCom(Args&) {
  if (isFunction(as<Symbol>(intern("vlax-get-acad-object")).value)) return nullptr;
  registerBuiltins(kObjectFunctions);
  registerSpecials(kObjectForms);
  registerVariantBuiltins();
  registerMemberFunctions();
  registerCurveBuiltins();
  defineConstants();
  return nullptr;
}

const BuiltinReg kLoader[] = {{"vl-load-com", loadCom, 0, 0}, {nullptr, nullptr, 0, 0}};

}  // namespace

void registerObjectModelBuiltins() { registerBuiltins(kLoader); }

}  // namespace lisp::objects
