// Selection filters and the entities each selects, over one small drawing
// that holds every kind of value (strings, integers, reals, points). The
// console's (ssget "X" filter) and the module's (zq_pssgetf prompt filter),
// offered every entity, both read this table.
#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "sim/sim.h"

struct FilterCase {
  const char* name;
  const char* filter;    // the filter list as a script writes it
  const char* selected;  // labels in drawing order; "" when the script sees nil
};

inline std::ostream& operator<<(std::ostream& out, const FilterCase& c) {
  return out << c.filter << " selects [" << c.selected << "]";
}

// Ill-formed filters select nothing. Each would select something if the
// fault in it were passed over.
const char* const kFails = "";

inline const FilterCase kFilterCases[] = {
    // Equality, strings as wild-card patterns with case ignored.
    {"Type", R"(((0 . "LINE")))", "L1 L2"},
    {"TypeInLowerCase", R"(((0 . "line")))", "L1 L2"},
    {"LayerIgnoringCase", R"(((8 . "notes")))", "T1 T2"},
    {"NotCircle", R"(((0 . "~CIRCLE")))", "L1 L2 T1 T2 P1"},
    {"LayerSet", R"(((8 . "[AB]*")))", "C2"},
    {"TypePrefix", R"(((0 . "L*")))", "L1 L2 P1"},
    {"TypeAlternatives", R"(((0 . "LINE,CIRCLE")))", "L1 L2 C1 C2"},
    {"TextWithDigit", R"(((1 . "Door #*")))", "T1"},
    {"TwoGroupsBothHold", R"(((0 . "CIRCLE") (8 . "WALLS")))", "C1"},
    {"RealNoneHas", R"(((40 . 7.0)))", ""},
    {"Real", R"(((40 . 7.5)))", "C2"},
    {"IntegerForReal", R"(((40 . 1)))", "C1 T2"},
    {"Colour", R"(((62 . 1)))", "L1"},
    {"ColourByLayerWhenLeftOut", R"(((62 . 256)))", "L2 C2 T1 T2 P1"},
    {"ModelSpaceWhenLeftOut", R"(((67 . 0) (410 . "Model")))", "L1 L2 C1 C2 T1 T2 P1"},
    {"Point", R"(((10 20.0 0.0 0.0)))", "C1"},
    {"PlanePointAtZeroZ", R"(((10 5 5)))", "L2"},
    {"AnyVertex", R"(((10 4.0 4.0 0.0)))", "P1"},
    {"Direction", R"(((210 0.0 0.0 1.0)))", "P1"},

    // Relations.
    {"AtLeast", R"(((-4 . ">=") (40 . 2.5)))", "C2 T1"},
    {"LessThan", R"(((-4 . "<") (40 . 2.5)))", "C1 T2"},
    {"NotColourOne", R"(((-4 . "/=") (62 . 1)))", "L2 C1 C2 T1 T2 P1"},
    {"NotEqualAsBang", R"(((-4 . "!=") (62 . 3)))", "L1 L2 C2 T1 T2 P1"},
    {"AnyBit", R"(((-4 . "&") (70 . 1)))", "P1"},
    {"AllBits", R"(((-4 . "&=") (70 . 129)))", "P1"},
    {"AllBitsNotHeld", R"(((-4 . "&=") (70 . 3)))", ""},
    {"AnythingOfACode", R"(((-4 . "*") (40 . 0.0)))", "C1 C2 T1 T2"},
    {"StringNotMatching", R"(((-4 . "<>") (8 . "WALLS")))", "L2 C2 T1 T2 P1"},
    {"PointByCoordinate", R"(((-4 . ">,>,*") (10 1.0 1.0 0.0)))", "L2 T1 T2 P1"},
    {"PointZLeftOut", R"(((-4 . "=,=") (10 0.0 20.0 99.0)))", "C2"},
    {"PointOneOperator", R"(((-4 . ">") (10 19.0 99.0 99.0)))", "C1 T2"},
    {"DirectionNotEqual", R"(((-4 . "!=") (210 0.0 0.0 1.0)))", ""},

    // Logical groupings, nested, in any case.
    {"Not", R"(((-4 . "<NOT") (0 . "CIRCLE") (-4 . "NOT>")))", "L1 L2 T1 T2 P1"},
    {"Or", R"(((-4 . "<OR") (0 . "LINE") (0 . "TEXT") (-4 . "OR>")))", "L1 L2 T1 T2"},
    {"Xor", R"(((-4 . "<XOR") (8 . "WALLS") (0 . "CIRCLE") (-4 . "XOR>")))", "L1 C2"},
    {"OrOfAnds",
     R"(((-4 . "<OR") (-4 . "<AND") (0 . "CIRCLE") (40 . 1.0) (-4 . "AND>")
         (-4 . "<AND") (0 . "LINE") (8 . "DOORS") (-4 . "AND>") (-4 . "OR>")))",
     "L2 C1"},
    {"NotOfOr", R"(((-4 . "<NOT") (-4 . "<OR") (8 . "WALLS") (8 . "NOTES") (-4 . "OR>") (-4 . "NOT>")))", "L2 C2 P1"},
    {"LowerCaseGrouping", R"(((-4 . "<or") (62 . 1) (62 . 3) (-4 . "or>")))", "L1 C1"},
    {"GroupingAfterATest", R"(((0 . "CIRCLE") (-4 . "<NOT") (62 . 3) (-4 . "NOT>")))", "C2"},

    // Groups that filters do not test.
    {"HandleIsNotTested", R"(((5 . "FFFF") (0 . "LINE")))", "L1 L2"},
    {"ExtendedDataIsNotTested", R"(((-3 ("APP")) (0 . "TEXT")))", "T1 T2"},
    {"XdataCodeIsNotTested", R"(((1001 . "APP") (0 . "TEXT")))", "T1 T2"},
    {"UnknownCodeIsNotTested", R"(((25 . 1) (0 . "TEXT")))", "T1 T2"},
    {"RelationGoesWithItsGroup", R"(((-4 . ">") (5 . "0") (0 . "TEXT")))", "T1 T2"},

    // Ill-formed filters.
    {"UnclosedAnd", R"(((-4 . "<AND")))", kFails},
    {"UnclosedAndAroundATest", R"(((-4 . "<AND") (0 . "LINE")))", kFails},
    {"CloseWithoutOpen", R"(((0 . "LINE") (-4 . "OR>")))", kFails},
    {"MismatchedClose", R"(((-4 . "<OR") (0 . "LINE") (-4 . "AND>")))", kFails},
    {"EmptyAnd", R"(((-4 . "<AND") (-4 . "AND>") (0 . "LINE")))", kFails},
    {"XorOfOne", R"(((-4 . "<XOR") (0 . "LINE") (-4 . "XOR>")))", kFails},
    {"NotOfTwo", R"(((-4 . "<NOT") (0 . "LINE") (8 . "0") (-4 . "NOT>")))", kFails},
    {"UnknownOperator", R"(((-4 . "=>") (40 . 1.0)))", kFails},
    {"UnknownGrouping", R"(((-4 . "<NAND") (0 . "LINE") (-4 . "NAND>")))", kFails},
    {"RelationWithoutGroup", R"(((0 . "LINE") (-4 . ">")))", kFails},
    {"TwoRelations", R"(((-4 . ">") (-4 . "<") (40 . 1.0)))", kFails},
    {"BitsOfAReal", R"(((-4 . "&") (40 . 1.0)))", kFails},
    {"OrderOfAString", R"(((-4 . "<") (8 . "A")))", kFails},
    {"FourCoordinateOperators", R"(((-4 . ">,>,>,>") (10 0.0 0.0 0.0)))", kFails},
    {"DirectionOrdered", R"(((-4 . "<") (210 0.0 0.0 2.0)))", kFails},
    {"StringForReal", R"(((40 . "big")))", kFails},
    {"IntegerForString", R"(((0 . 1) (8 . "*")))", kFails},
    {"RealForInteger", R"(((62 . 1.0)))", kFails},
    {"StringForPoint", R"(((10 . "here")))", kFails},
    {"PointOfOneCoordinate", R"(((10 1.0)))", kFails},
    {"OperatorNotAString", R"(((-4 . 1) (0 . "LINE")))", kFails},
    {"NotAGroup", R"(("LINE"))", kFails},
};

inline zqsim::Value filterPoint(double x, double y, double z) {
  using zqsim::Value;
  return Value::list({Value::ofReal(x), Value::ofReal(y), Value::ofReal(z)});
}

// The drawing the filters run over; colours and linetypes left out are
// BYLAYER, as entget leaves them out.
//   L1 LINE on WALLS, colour 1, (0 0 0)-(10 0 0)   L2 LINE on DOORS, (5 5 0)-(5 15 0)
//   C1 CIRCLE on WALLS, colour 3, at (20 0 0) r 1   C2 CIRCLE on A-1 at (0 20 5) r 7.5
//   T1 TEXT on Notes "Door 12" at (2 3 0) h 2.5     T2 TEXT on notes "WINDOW" at (30 30 0) h 1
//   P1 LWPOLYLINE on 0, flags 129, (0 0 0) (4 0 0) (4 4 0), normal (0 0 1)
class FilterDrawing {
 public:
  FilterDrawing() {
    using zqsim::DataGroup;
    using zqsim::Value;
    add("L1", {{0, Value::of(L"LINE")},
               {8, Value::of(L"WALLS")},
               {62, Value::of(1)},
               {10, filterPoint(0, 0, 0)},
               {11, filterPoint(10, 0, 0)}});
    add("L2",
        {{0, Value::of(L"LINE")}, {8, Value::of(L"DOORS")}, {10, filterPoint(5, 5, 0)}, {11, filterPoint(5, 15, 0)}});
    add("C1", {{0, Value::of(L"CIRCLE")},
               {8, Value::of(L"WALLS")},
               {62, Value::of(3)},
               {10, filterPoint(20, 0, 0)},
               {40, Value::ofReal(1.0)}});
    add("C2",
        {{0, Value::of(L"CIRCLE")}, {8, Value::of(L"A-1")}, {10, filterPoint(0, 20, 5)}, {40, Value::ofReal(7.5)}});
    add("T1", {{0, Value::of(L"TEXT")},
               {8, Value::of(L"Notes")},
               {10, filterPoint(2, 3, 0)},
               {40, Value::ofReal(2.5)},
               {1, Value::of(L"Door 12")}});
    add("T2", {{0, Value::of(L"TEXT")},
               {8, Value::of(L"notes")},
               {10, filterPoint(30, 30, 0)},
               {40, Value::ofReal(1.0)},
               {1, Value::of(L"WINDOW")}});
    add("P1", {{0, Value::of(L"LWPOLYLINE")},
               {8, Value::of(L"0")},
               {90, Value::of(3)},
               {70, Value::of(129)},
               {10, filterPoint(0, 0, 0)},
               {10, filterPoint(4, 0, 0)},
               {10, filterPoint(4, 4, 0)},
               {210, filterPoint(0, 0, 1)}});
  }

  // The labels of the entities, in the order given.
  std::string labelsOf(const std::vector<AcDbObjectId>& ids) const {
    std::string out;
    for (AcDbObjectId id : ids) {
      std::string label = "?";
      for (const auto& [name, entity] : m_entities)
        if (entity == id) label = name;
      out += (out.empty() ? "" : " ") + label;
    }
    return out;
  }

  // The entities of blank-separated labels, in the order given.
  std::vector<AcDbObjectId> idsOf(const std::string& labels) const {
    std::vector<AcDbObjectId> ids;
    for (std::size_t start = 0; start < labels.size();) {
      std::size_t stop = labels.find(' ', start);
      if (stop == std::string::npos) stop = labels.size();
      for (const auto& [name, entity] : m_entities)
        if (labels.compare(start, stop - start, name) == 0) ids.push_back(entity);
      start = stop + 1;
    }
    return ids;
  }

  std::vector<AcDbObjectId> all() const {
    std::vector<AcDbObjectId> ids;
    for (const auto& entry : m_entities) ids.push_back(entry.second);
    return ids;
  }

 private:
  void add(const char* label, const std::vector<zqsim::DataGroup>& data) {
    m_entities.emplace_back(label, zqsim::addEntity(data));
  }
  std::vector<std::pair<std::string, AcDbObjectId>> m_entities;
};

// Parameterised suites name their cases by the row's name.
struct FilterCaseName {
  template <class Info>
  std::string operator()(const Info& info) const {
    return info.param.name;
  }
};
