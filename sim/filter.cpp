// The filter language of the host's selection, as the AutoLISP reference
// gives it:
//   (code . value)       the entity carries the group with that value; strings
//                        are wild-card patterns (as wcmatch, case ignored), a
//                        point is (code x y [z])
//   (-4 . "op") group    a relation for the next group: "*" "=" "!=" "/="
//                        "<>" "<" "<=" ">" ">=", and "&" "&=" on integers;
//                        for a point one per coordinate ("<,>,*"), a missing
//                        one being "*"; a direction (210) only "*", "=" or not
//   (-4 . "<AND") ... (-4 . "AND>")   also OR (one or more), XOR (two), NOT (one)
// Groups -1, -3, 5, extended data (1000 and up) and codes that name no DXF
// group test nothing. An unbalanced grouping, an unknown operator or a value
// of the wrong type for its code makes the filter ill-formed.
#include "filter.h"

#include "../common/wildcard.h"

namespace zqsim {

namespace {

using Compare = SelectionFilter::Compare;
using Test = SelectionFilter::Test;

bool isGroupCode(int type) { return type == RTDXF0 || (type >= -5 && type < RTNONE); }

bool tested(const DataGroup& group) {
  ValueKind kind = valueKindOf(group.code);
  bool named = kind != ValueKind::Unknown && kind != ValueKind::None && group.value.kind != Value::Nil;
  return named && group.code != -1 && group.code != 5 && group.code < 1000;
}

bool isNumberNode(const resbuf* node) {
  return node->restype == RTSHORT || node->restype == RTLONG || node->restype == RTREAL;
}

double numberOf(const resbuf* node) {
  if (node->restype == RTSHORT) return node->resval.rint;
  if (node->restype == RTLONG) return node->resval.rlong;
  return node->resval.rreal;
}

Value pointOf(const double* coordinates, int size) {
  std::vector<Value> items;
  for (int i = 0; i < 3; ++i) items.push_back(Value::ofReal(i < size ? coordinates[i] : 0.0));
  return Value::list(std::move(items));
}

// A value node of the LISP form; false for a node that holds no atom.
bool atomOf(const resbuf* node, Value& value) {
  switch (node->restype) {
    case RTSTR:
      if (node->resval.rstring == nullptr) return false;
      value = Value::of(node->resval.rstring);
      return true;
    case RTSHORT: value = Value::of(static_cast<long long>(node->resval.rint)); return true;
    case RTLONG: value = Value::of(static_cast<long long>(node->resval.rlong)); return true;
    case RTREAL:
    case RTANG: value = Value::ofReal(node->resval.rreal); return true;
    case RTENAME: value = Value::ename(node->resval.rlname); return true;
    case RTPOINT:
    case RT3DPOINT: value = pointOf(node->resval.rpoint, node->restype == RTPOINT ? 2 : 3); return true;
  }
  return false;
}

// A DXF-form node: the type is the group code and the value is of the
// code's own kind. A code that names no group is read as nil: untested.
bool dxfGroup(const resbuf* node, DataGroup& group) {
  group.code = node->restype == RTDXF0 ? 0 : node->restype;
  switch (valueKindOf(group.code)) {
    case ValueKind::String:
      if (node->resval.rstring == nullptr) return false;
      group.value = Value::of(node->resval.rstring);
      break;
    case ValueKind::Point: group.value = pointOf(node->resval.rpoint, 3); break;
    case ValueKind::Real: group.value = Value::ofReal(node->resval.rreal); break;
    case ValueKind::Short: group.value = Value::of(static_cast<long long>(node->resval.rint)); break;
    case ValueKind::Long: group.value = Value::of(static_cast<long long>(node->resval.rlong)); break;
    case ValueKind::Name: group.value = Value::ename(node->resval.rlname); break;
    default: group.value = Value::nil(); break;
  }
  return true;
}

// Past a list whose RTLB has been read, to the end of the chain at most.
const resbuf* pastList(const resbuf* node) {
  for (int depth = 1; node != nullptr && depth > 0; node = node->rbnext) {
    if (node->restype == RTLB) ++depth;
    if (node->restype == RTLE) --depth;
  }
  return node;
}

// A LISP-form group from its RTLB on: (code . atom), or (code x y [z]).
// The module hands over a run that may stop just before a pair's RTLE, so a
// group that the chain's end cuts off there is whole.
bool listGroup(const resbuf*& node, DataGroup& group) {
  const resbuf* code = node->rbnext;
  if (code == nullptr || (code->restype != RTSHORT && code->restype != RTLONG)) return false;
  group.code = code->restype == RTSHORT ? code->resval.rint : code->resval.rlong;
  const resbuf* rest = code->rbnext;
  if (group.code == -3) {  // extended data: (-3 ("APP" ...)), tested by nobody
    group.value = Value::nil();
    node = pastList(rest);
    return true;
  }
  if (rest != nullptr && rest->restype == RTDOTE) {
    if (rest->rbnext == nullptr || !atomOf(rest->rbnext, group.value)) return false;
    rest = rest->rbnext->rbnext;
  } else if (rest != nullptr && (rest->restype == RTPOINT || rest->restype == RT3DPOINT)) {
    atomOf(rest, group.value);
    rest = rest->rbnext;
  } else {
    double coordinates[3];
    int size = 0;
    for (; rest != nullptr && isNumberNode(rest); rest = rest->rbnext) {
      if (size == 3) return false;
      coordinates[size++] = numberOf(rest);
    }
    if (size < 2) return false;
    group.value = pointOf(coordinates, size);
  }
  if (rest != nullptr && rest->restype != RTLE) return false;
  node = rest == nullptr ? nullptr : rest->rbnext;
  return true;
}

// The chain's groups in order, in either form: DXF (the node's type is the
// group code) or LISP (each group a list, as a script's filter arrives).
bool readGroups(const resbuf* chain, std::vector<DataGroup>& groups) {
  for (const resbuf* node = chain; node != nullptr;) {
    DataGroup group;
    if (node->restype == RTLB) {
      if (!listGroup(node, group)) return false;
    } else {
      if (!isGroupCode(node->restype) || !dxfGroup(node, group)) return false;
      node = node->rbnext;
    }
    groups.push_back(std::move(group));
  }
  return true;
}

bool compareOf(const std::wstring& text, Compare& compare) {
  static const std::pair<const wchar_t*, Compare> kOperators[] = {
      {L"*", Compare::Any},           {L"=", Compare::Equal},   {L"!=", Compare::NotEqual},  {L"/=", Compare::NotEqual},
      {L"<>", Compare::NotEqual},     {L"<", Compare::Less},    {L"<=", Compare::LessEqual}, {L">", Compare::Greater},
      {L">=", Compare::GreaterEqual}, {L"&", Compare::BitsAny}, {L"&=", Compare::BitsAll},
  };
  for (const auto& [name, meaning] : kOperators)
    if (text == name) {
      compare = meaning;
      return true;
    }
  return false;
}

bool isBitwise(Compare c) { return c == Compare::BitsAny || c == Compare::BitsAll; }
bool isEquality(Compare c) { return c == Compare::Any || c == Compare::Equal || c == Compare::NotEqual; }

bool isNumber(const Value& v) { return v.kind == Value::Int || v.kind == Value::Real; }
double realOf(const Value& v) { return v.kind == Value::Int ? static_cast<double>(v.integer) : v.real; }

bool isPoint(const Value& v) {
  if (v.kind != Value::List || v.items.size() < 2 || v.items.size() > 3) return false;
  for (const Value& c : v.items)
    if (!isNumber(c)) return false;
  return true;
}

// A point's comparisons, one per coordinate: "<,>" leaves Z to "*".
bool pointCompares(const std::wstring& text, Compare (&compare)[3]) {
  std::size_t start = 0;
  for (int i = 0; i < 3; ++i) {
    compare[i] = Compare::Any;
    if (start > text.size()) continue;
    std::size_t comma = text.find(L',', start);
    std::size_t stop = comma == std::wstring::npos ? text.size() : comma;
    if (!compareOf(text.substr(start, stop - start), compare[i]) || isBitwise(compare[i])) return false;
    start = stop + 1;
  }
  return start > text.size();
}

bool knownRelation(const std::wstring& text) {
  Compare one, each[3];
  return compareOf(text, one) || pointCompares(text, each);
}

// A group and the relation before it (null: equality) as a test, or false
// when the value or the relation does not suit the group's code.
bool makeTest(const DataGroup& group, const DataGroup* relation, Test& test) {
  test.code = group.code;
  test.kind = valueKindOf(group.code);
  test.value = group.value;
  std::wstring text = relation ? relation->value.text : L"=";
  switch (test.kind) {
    case ValueKind::String:
      return group.value.kind == Value::Str && compareOf(text, test.compare[0]) && isEquality(test.compare[0]);
    case ValueKind::Name:
      return group.value.kind == Value::Ename && compareOf(text, test.compare[0]) && isEquality(test.compare[0]);
    case ValueKind::Short:
    case ValueKind::Long: return group.value.kind == Value::Int && compareOf(text, test.compare[0]);
    case ValueKind::Real:
      test.value = Value::ofReal(realOf(group.value));
      return isNumber(group.value) && compareOf(text, test.compare[0]) && !isBitwise(test.compare[0]);
    case ValueKind::Point:
      if (!isPoint(group.value)) return false;
      if (group.code == 210) {
        test.wholeVector = true;
        return compareOf(text, test.compare[0]) && isEquality(test.compare[0]);
      }
      return relation ? pointCompares(text, test.compare) : true;
    default: return false;
  }
}

template <class Number>
bool compared(Compare c, Number entity, Number filter) {
  switch (c) {
    case Compare::Any: return true;
    case Compare::Equal: return entity == filter;
    case Compare::NotEqual: return entity != filter;
    case Compare::Less: return entity < filter;
    case Compare::LessEqual: return entity <= filter;
    case Compare::Greater: return entity > filter;
    case Compare::GreaterEqual: return entity >= filter;
    default: break;
  }
  return false;
}

bool bitsCompared(Compare c, long long entity, long long mask) {
  if (c == Compare::BitsAny) return (entity & mask) != 0;
  if (c == Compare::BitsAll) return (entity & mask) == mask;
  return compared(c, entity, mask);
}

double coordinate(const Value& point, std::size_t i) { return i < point.items.size() ? realOf(point.items[i]) : 0.0; }

bool valueMatches(const Test& test, const Value& value) {
  Compare c = test.compare[0];
  switch (test.kind) {
    case ValueKind::String: {
      if (value.kind != Value::Str) return false;
      bool matched = c == Compare::Any || wildcard::matches(value.text, test.value.text, true);
      return c == Compare::NotEqual ? !matched : matched;
    }
    case ValueKind::Name: {
      if (value.kind != Value::Ename) return false;
      bool same = value.name[0] == test.value.name[0] && value.name[1] == test.value.name[1];
      return c == Compare::Any || (c == Compare::Equal ? same : !same);
    }
    case ValueKind::Short:
    case ValueKind::Long:
      if (value.kind == Value::Int) return bitsCompared(c, value.integer, test.value.integer);
      return value.kind == Value::Real && compared(c, value.real, static_cast<double>(test.value.integer));
    case ValueKind::Real: return isNumber(value) && compared(c, realOf(value), test.value.real);
    case ValueKind::Point: {
      if (!isPoint(value)) return false;
      if (test.wholeVector) {
        bool same = true;
        for (std::size_t i = 0; i < 3; ++i) same = same && coordinate(value, i) == coordinate(test.value, i);
        return c == Compare::Any || (c == Compare::Equal ? same : !same);
      }
      for (std::size_t i = 0; i < 3; ++i)
        if (!compared(test.compare[i], coordinate(value, i), coordinate(test.value, i))) return false;
      return true;
    }
    default: break;
  }
  return false;
}

// What an entity that omits a group holds there, as entget leaves out a
// colour, linetype, space or layout at its default.
const Value* defaultOf(int code) {
  static const Value kLinetype = Value::of(L"BYLAYER"), kColour = Value::of(256LL), kSpace = Value::of(0LL),
                     kLayout = Value::of(L"Model");
  switch (code) {
    case 6: return &kLinetype;
    case 62: return &kColour;
    case 67: return &kSpace;
    case 410: return &kLayout;
  }
  return nullptr;
}

// Any group of the test's code may pass it (a polyline's many vertices).
bool testPasses(const Test& test, const std::vector<DataGroup>& data) {
  bool carried = false;
  for (const DataGroup& group : data) {
    if (group.code != test.code) continue;
    carried = true;
    if (valueMatches(test, group.value)) return true;
  }
  const Value* fallback = carried ? nullptr : defaultOf(test.code);
  return fallback != nullptr && valueMatches(test, *fallback);
}

std::wstring upper(std::wstring text) {
  for (ACHAR& c : text) c = foldCase(c);
  return text;
}

}  // namespace

bool SelectionFilter::read(const resbuf* chain) {
  m_tests.clear();
  m_program.clear();
  std::vector<DataGroup> groups;
  if (!readGroups(chain, groups)) return false;

  struct Open {
    Step::Kind kind;
    std::size_t operands;
  };
  static const std::pair<const wchar_t*, Step::Kind> kGroupings[] = {
      {L"AND", Step::And}, {L"OR", Step::Or}, {L"XOR", Step::Xor}, {L"NOT", Step::Not}};
  std::vector<Open> open = {{Step::And, 0}};  // the filter as a whole
  const DataGroup* relation = nullptr;        // a relation waiting for its group
  for (const DataGroup& group : groups) {
    if (group.code == -4) {
      if (group.value.kind != Value::Str || relation != nullptr) return false;
      std::wstring name = upper(group.value.text);
      bool grouping = false;
      for (const auto& [word, kind] : kGroupings) {
        if (name == L"<" + std::wstring(word)) {
          open.push_back({kind, 0});
          grouping = true;
        } else if (name == std::wstring(word) + L">") {
          Open closing = open.back();
          bool counted = kind == Step::Xor   ? closing.operands == 2
                         : kind == Step::Not ? closing.operands == 1
                                             : closing.operands >= 1;
          if (open.size() == 1 || closing.kind != kind || !counted) return false;
          m_program.push_back({kind, closing.operands});
          open.pop_back();
          ++open.back().operands;
          grouping = true;
        }
      }
      if (!grouping && !knownRelation(group.value.text)) return false;
      if (!grouping) relation = &group;
      continue;
    }
    if (!tested(group)) {
      relation = nullptr;  // a relation for such a group goes with it
      continue;
    }
    Test test;
    if (!makeTest(group, relation, test)) return false;
    relation = nullptr;
    m_program.push_back({Step::Ask, m_tests.size()});
    m_tests.push_back(std::move(test));
    ++open.back().operands;
  }
  if (relation != nullptr || open.size() != 1) return false;
  if (open[0].operands > 1) m_program.push_back({Step::And, open[0].operands});
  return true;
}

bool SelectionFilter::passes(const std::vector<DataGroup>& data) const {
  if (m_program.empty()) return true;
  m_answers.clear();
  for (const Step& step : m_program) {
    if (step.kind == Step::Ask) {
      m_answers.push_back(testPasses(m_tests[step.operand], data));
      continue;
    }
    auto first = m_answers.end() - static_cast<std::ptrdiff_t>(step.operand);
    std::size_t held = 0;
    for (auto it = first; it != m_answers.end(); ++it) held += *it ? 1 : 0;
    bool answer = step.kind == Step::And   ? held == step.operand
                  : step.kind == Step::Or  ? held > 0
                  : step.kind == Step::Xor ? held == 1
                                           : held == 0;
    m_answers.erase(first, m_answers.end());
    m_answers.push_back(answer);
  }
  return m_answers.back() != 0;
}

}  // namespace zqsim
