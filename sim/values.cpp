// LISP values and their chain form: building argument chains, reading
// result chains back as values, and printing both.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "state.h"

namespace zqsim {

Value Value::t() {
  Value v;
  v.kind = T;
  return v;
}
Value Value::of(long long integer) {
  Value v;
  v.kind = Int;
  v.integer = integer;
  return v;
}
Value Value::ofReal(double real) {
  Value v;
  v.kind = Real;
  v.real = real;
  return v;
}
Value Value::of(std::wstring text) {
  Value v;
  v.kind = Str;
  v.text = std::move(text);
  return v;
}
Value Value::ename(const ads_name name) {
  Value v;
  v.kind = Ename;
  v.name[0] = name[0];
  v.name[1] = name[1];
  return v;
}
Value Value::pickset(const ads_name name) {
  Value v = ename(name);
  v.kind = Pickset;
  return v;
}
Value Value::list(std::vector<Value> items) {
  if (items.empty()) return nil();  // () is nil
  Value v;
  v.kind = List;
  v.items = std::move(items);
  return v;
}
Value Value::dotted(Value car, Value cdr) {
  Value v;
  v.kind = Dotted;
  v.items.push_back(std::move(car));
  v.items.push_back(std::move(cdr));
  return v;
}

bool Value::operator==(const Value& other) const {
  if (kind != other.kind) return false;
  switch (kind) {
    case Int: return integer == other.integer;
    case Real: return real == other.real;
    case Str: return text == other.text;
    case Ename:
    case Pickset: return name[0] == other.name[0] && name[1] == other.name[1];
    case List:
    case Dotted: return items == other.items;
    default: return true;
  }
}

static std::wstring realText(double real) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.6g", real);
  std::string text = buffer;
  if (text.find_first_of(".en") == std::string::npos) text += ".0";
  return fromUtf8(text);
}

static std::wstring quoted(const std::wstring& text) {
  std::wstring out = L"\"";
  for (ACHAR c : text) {
    if (c == L'"' || c == L'\\') out += L'\\', out += c;
    else if (c == L'\n') out += L"\\n";
    else if (c == L'\t') out += L"\\t";
    else if (c == L'\r') out += L"\\r";
    else out += c;
  }
  return out + L"\"";
}

ZQ_HOST_API std::wstring print(const Value& value) {
  switch (value.kind) {
    case Value::Nil: return L"nil";
    case Value::T: return L"T";
    case Value::Int: return decimal(value.integer);
    case Value::Real: return realText(value.real);
    case Value::Str: return quoted(value.text);
    case Value::Ename: return L"<Entity name: " + hexText(static_cast<unsigned long long>(value.name[0]), false) + L">";
    case Value::Pickset:
      return L"<Selection set: " + hexText(static_cast<unsigned long long>(value.name[0]), false) + L">";
    case Value::Dotted: return L"(" + print(value.items[0]) + L" . " + print(value.items[1]) + L")";
    case Value::List: {
      std::wstring out = L"(";
      for (std::size_t i = 0; i < value.items.size(); ++i) out += (i ? L" " : L"") + print(value.items[i]);
      return out + L")";
    }
  }
  return L"?";
}

// ---- Values to an argument chain ----

namespace {

struct ChainBuilder {
  resbuf* head = nullptr;
  resbuf* tail = nullptr;

  resbuf* add(int type) {
    resbuf* node = newNode(type);
    NodeStore::entryOf(node) = NodeEntry{NodeOwner::Host, 0};
    (head == nullptr ? head : tail->rbnext) = node;
    tail = node;
    return node;
  }

  void addValue(const Value& value) {
    switch (value.kind) {
      case Value::Nil: add(RTNIL); break;
      case Value::T: add(RTT); break;
      case Value::Int:
        if (value.integer >= -32768 && value.integer <= 32767)
          add(RTSHORT)->resval.rint = static_cast<short>(value.integer);
        else add(RTLONG)->resval.rlong = static_cast<Adesk::Int32>(value.integer);
        break;
      case Value::Real: add(RTREAL)->resval.rreal = value.real; break;
      case Value::Str: {
        std::size_t size = (value.text.size() + 1) * sizeof(ACHAR);
        ACHAR* text = static_cast<ACHAR*>(std::malloc(size));
        std::memcpy(text, value.text.c_str(), size);
        add(RTSTR)->resval.rstring = text;
        break;
      }
      case Value::Ename:
      case Value::Pickset: {
        resbuf* node = add(value.kind == Value::Ename ? RTENAME : RTPICKS);
        node->resval.rlname[0] = value.name[0];
        node->resval.rlname[1] = value.name[1];
        break;
      }
      case Value::List:
        add(RTLB);
        for (const Value& item : value.items) addValue(item);
        add(RTLE);
        break;
      case Value::Dotted:
        add(RTLB);
        addValue(value.items[0]);
        add(RTDOTE);
        addValue(value.items[1]);
        add(RTLE);
        break;
    }
  }
};

}  // namespace

ZQ_HOST_API resbuf* buildArgs(const std::vector<Value>& args) {
  ChainBuilder builder;
  for (const Value& value : args) builder.addValue(value);
  return builder.head;
}

// ---- A result chain to a value ----

namespace {

struct HostValues {
  struct Level {};
  Level nest() { return Level(); }
  Value nil() { return Value::nil(); }
  Value t() { return Value::t(); }
  Value integer(long long integer) { return Value::of(integer); }
  Value real(double real) { return Value::ofReal(real); }
  Value text(const ACHAR* text) { return Value::of(std::wstring(text)); }
  Value name(const Adesk::Int64* name, bool pickset) { return pickset ? Value::pickset(name) : Value::ename(name); }
  Value list(std::vector<Value>&& items) { return Value::list(std::move(items)); }
  Value dotted(Value car, Value cdr) { return Value::dotted(std::move(car), std::move(cdr)); }
};

}  // namespace

ZQ_HOST_API Value chainToValue(const resbuf* chain) {
  HostValues make;
  return ChainReading<HostValues>(make).read(chain);
}

// ---- A chain as a line of text ----

static const char* typeName(int type) {
  switch (type) {
    case RTNONE: return "RTNONE";
    case RTREAL: return "RTREAL";
    case RTPOINT: return "RTPOINT";
    case RTSHORT: return "RTSHORT";
    case RTANG: return "RTANG";
    case RTSTR: return "RTSTR";
    case RTENAME: return "RTENAME";
    case RTPICKS: return "RTPICKS";
    case RTORINT: return "RTORINT";
    case RT3DPOINT: return "RT3DPOINT";
    case RTLONG: return "RTLONG";
    case RTVOID: return "RTVOID";
    case RTLB: return "RTLB";
    case RTLE: return "RTLE";
    case RTDOTE: return "RTDOTE";
    case RTNIL: return "RTNIL";
    case RTT: return "RTT";
  }
  return nullptr;
}

ZQ_HOST_API std::string describeChain(const resbuf* chain) {
  if (chain == nullptr) return "none";
  std::string out;
  for (const resbuf* node = chain; node != nullptr; node = node->rbnext) {
    const char* name = typeName(node->restype);
    std::string text = "(" + (name ? std::string(name) : std::to_string(node->restype));
    char buffer[96];
    switch (valueKindOf(node->restype)) {
      case ValueKind::String: text += " " + toUtf8(quoted(node->resval.rstring ? node->resval.rstring : L"")); break;
      case ValueKind::Name: text += " " + toUtf8(nameText(node->resval.rlname)); break;
      case ValueKind::Short: text += " " + std::to_string(node->resval.rint); break;
      case ValueKind::Long: text += " " + std::to_string(node->resval.rlong); break;
      case ValueKind::Real: text += " " + toUtf8(realText(node->resval.rreal)); break;
      case ValueKind::Point:
        std::snprintf(buffer, sizeof buffer, " %g %g %g", node->resval.rpoint[0], node->resval.rpoint[1],
                      node->resval.rpoint[2]);
        text += buffer;
        break;
      default: break;
    }
    out += text + ")";
  }
  return out;
}

}  // namespace zqsim
