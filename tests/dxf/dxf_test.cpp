// Drawing files through the host: the real drawings open and save byte for
// byte; bad files are refused with the file and line named and the drawing
// kept; loaded data comes typed and with the file's handles; group changes
// are written as CAD programs write them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "dxf/dxf.h"
#include "sim/sim.h"
#include "tests/common/files.h"

using namespace zqsim;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

fs::path writeBytes(const std::string& name, const std::string& bytes) {
  fs::path path = fs::path(ZQ_TEST_OUTPUT) / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

// A drawing's text from (code, value) pairs, codes as CAD programs align them.
std::string drawing(std::initializer_list<std::pair<int, std::string>> tags, const std::string& newline = "\r\n") {
  std::string text;
  for (const auto& [code, value] : tags) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%3d", code);
    text += buffer + newline + value + newline;
  }
  return text;
}

AcDbObjectId handle(const wchar_t* text) { return objectByHandle(text); }

std::wstring textOf(AcDbObjectId id, int code) {
  for (const DataGroup& group : objectData(id))
    if (group.code == code && group.value.kind == Value::Str) return group.value.text;
  return L"?";
}

// ---- The real drawings ----

struct RealDrawing {
  const char* file;
  int named, anonymous;
};
void PrintTo(const RealDrawing& d, std::ostream* os) { *os << d.file; }

// Each test opens its drawing where it is.
class RealDrawings : public ::testing::TestWithParam<RealDrawing> {
 protected:
  void SetUp() override {
    if (!fs::exists(source)) GTEST_SKIP() << source << " is not there";
    reset();
    ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  }
  fs::path source = fs::path(ZQ_SHARED_DXF) / GetParam().file;
  std::string error;
};

TEST_P(RealDrawings, OpenAndSaveByteForByteWithTheirGroups) {
  int named = 0, anonymous = 0;
  for (const GroupInfo& group : groups()) (group.anonymous ? anonymous : named) += 1;
  EXPECT_EQ(named, GetParam().named);
  EXPECT_EQ(anonymous, GetParam().anonymous);
  for (const GroupInfo& group : groups())
    for (AcDbObjectId member : group.members)
      EXPECT_EQ(entityByHandle(textOf(member, 5)), member) << "handles as in the file";

  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / (std::string(GetParam().file) + ".saved");
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_TRUE(readBytes(saved) == readBytes(source)) << "an unchanged drawing saves as it came";
}

// entmod of each entity with its own entget list is taken, and changes
// nothing: the drawing saves as it came.
TEST_P(RealDrawings, EveryEntityTakesItsOwnDataBackUnchanged) {
  for (AcDbObjectId id : entityIds()) {
    ads_name name;
    entityName(id, name);
    std::vector<DataGroup> data = {DataGroup{-1, Value::ename(name)}};
    for (const DataGroup& group : entityData(id)) data.push_back(group);
    EXPECT_TRUE(modifyEntity(data)) << textOf(id, 0) << " " << textOf(id, 5);
  }
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / (std::string(GetParam().file) + ".entmod");
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_TRUE(readBytes(saved) == readBytes(source));
}

std::string name(const ::testing::TestParamInfo<RealDrawing>& info) {
  std::string text = info.param.file;
  for (char& c : text)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    SharedDxf, RealDrawings,
    ::testing::Values(RealDrawing{"ezdxf__groups.dxf", 2, 0}, RealDrawing{"ezdxf__Graz_10km_3m.dxf", 2, 0},
                      RealDrawing{"netDxf__sample.dxf", 1, 1}, RealDrawing{"netDxf__sample_2013-03-02.dxf", 1, 1},
                      RealDrawing{"libredwg__example_r13.dxf", 0, 1}, RealDrawing{"libredwg__example_r14.dxf", 0, 1},
                      RealDrawing{"libredwg__2018_TS1.dxf", 1, 0},
                      RealDrawing{"ACadSharp__sample_AC1018_ascii.dxf", 0, 2},
                      RealDrawing{"ACadSharp__sample_AC1021_ascii.dxf", 0, 2}),
    name);

// ---- Bad files ----

struct BadFile {
  const char* name;
  std::string bytes;
  const char* message;
};
void PrintTo(const BadFile& f, std::ostream* os) { *os << f.name; }

class BadFiles : public ::testing::TestWithParam<BadFile> {};

const std::string kHeader = drawing({{0, "SECTION"}, {2, "ENTITIES"}}, "\n");

TEST_P(BadFiles, AreRefusedWithTheDrawingKept) {
  reset();
  AcDbObjectId before = addEntity(L"LINE");
  fs::path path = writeBytes(std::string(GetParam().name) + ".dxf", GetParam().bytes);
  std::string error;
  EXPECT_FALSE(openDrawing(path.string(), error));
  EXPECT_THAT(error, HasSubstr(path.string() + ": "));
  EXPECT_THAT(error, HasSubstr(GetParam().message));
  EXPECT_EQ(error.find('\n'), std::string::npos) << "one line";
  EXPECT_LT(error.size(), 400u) << "a long value is cut";
  EXPECT_EQ(entityIds(), std::vector<AcDbObjectId>{before}) << "no half-loaded drawing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFile{"binary", std::string("AutoCAD Binary DXF\r\n\x1a\0", 22), "binary DXF is not supported"},
        BadFile{"dwg", std::string("AC1032\0\0\0\0", 10), "DWG"}, BadFile{"empty", "", "empty"},
        BadFile{"text", "hello\nworld\n", "not a DXF drawing"},
        BadFile{"truncated", kHeader + drawing({{0, "LINE"}, {5, "A"}}, "\n"), "line 8: the file ends before its EOF"},
        BadFile{"odd", kHeader + "  0\n", "line 5: group code 0 has no value"},
        BadFile{"code", kHeader + "  x0\nLINE\n", "line 5: group code is not a number"},
        BadFile{"long_code", kHeader + std::string(1 << 20, 'x') + "\nLINE\n",
                "line 5: group code is not a number: \"xxxxxxxxxx"},
        BadFile{"long_handle", kHeader + drawing({{0, "LINE"}, {5, std::string(1 << 20, 'Z')}}, "\n"),
                "line 7: not a handle: \"ZZZZZZZZZZ"},
        BadFile{"duplicate",
                kHeader + drawing({{0, "LINE"}, {5, "A"}, {0, "CIRCLE"}, {5, "a"}, {0, "ENDSEC"}, {0, "EOF"}}, "\n"),
                "line 9: handle A is used by an earlier object too"}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

TEST(DrawingFiles, ADirectoryOrAMissingFileIsNoDrawing) {
  std::string error;
  EXPECT_FALSE(openDrawing(ZQ_TEST_OUTPUT, error));
  EXPECT_THAT(error, HasSubstr("is a folder, not a drawing file"));
  EXPECT_FALSE(openDrawing(std::string(ZQ_TEST_OUTPUT) + "/no-such.dxf", error));
  EXPECT_THAT(error, HasSubstr("no-such.dxf: cannot be read: No such file or directory"));
}

// A dictionary that lists a key twice is walked to its end, each key once,
// the first entry answering as a look-up finds it.
TEST(DrawingFiles, AKeyListedTwiceIsWalkedOnce) {
  reset();
  fs::path path =
      writeBytes("twice.dxf",
                 drawing({{0, "SECTION"},    {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "A"},   {3, "LAYOUTS"}, {350, "B"},
                          {0, "DICTIONARY"}, {5, "B"},       {3, "S"},          {350, "C"}, {3, "T"},       {350, "D"},
                          {3, "s"},          {350, "D"},     {3, "T"},          {350, "C"}, {0, "XRECORD"}, {5, "C"},
                          {0, "XRECORD"},    {5, "D"},       {0, "ENDSEC"},     {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(path.string(), error)) << error;
  DictionaryEntry entry;
  ASSERT_TRUE(dictionaryEntry(namedObjectsId(), L"LAYOUTS", entry));
  const AcDbObjectId layouts = entry.id;
  std::vector<std::wstring> walked;
  for (std::wstring after; walked.size() < 10 && nextDictionaryEntry(layouts, after, entry); after = entry.key)
    walked.push_back(entry.key);
  EXPECT_THAT(walked, ::testing::ElementsAre(L"S", L"T"));
  ASSERT_TRUE(dictionaryEntry(layouts, L"s", entry));
  EXPECT_EQ(entry.id, handle(L"C"));
}

// An entity the file gives no handle is given one when it loads; grouped
// and saved, it is written with that handle, which the group names.
TEST(Saving, AnEntityWithoutAHandleStaysInItsGroup) {
  reset();
  fs::path path = writeBytes("unhandled.dxf", drawing({{0, "SECTION"},
                                                       {2, "ENTITIES"},
                                                       {0, "LINE"},
                                                       {5, "20"},
                                                       {8, "0"},
                                                       {0, "CIRCLE"},
                                                       {8, "0"},
                                                       {40, "1.0"},
                                                       {0, "ENDSEC"},
                                                       {0, "SECTION"},
                                                       {2, "OBJECTS"},
                                                       {0, "DICTIONARY"},
                                                       {5, "C"},
                                                       {0, "ENDSEC"},
                                                       {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(path.string(), error)) << error;
  addGroup(L"BOTH", entityIds());
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "unhandled-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  ASSERT_TRUE(openDrawing(saved.string(), error)) << error;
  GroupInfo both;
  ASSERT_TRUE(groupInfo(L"BOTH", both));
  EXPECT_EQ(both.members, entityIds());
  EXPECT_EQ(both.members.size(), 2u);
}

// ---- A drawing with what real drawings hold ----

// CR-LF, codes with leading blanks, a value with trailing blanks, a \U+
// escape; the root dictionary lists ACAD_GROUP twice, the first empty; the
// group dictionary holds an entry that is not a group; *A5 has a member
// that names nothing; the circle has a reactor of its own.
const std::string kOddities = drawing({{0, "SECTION"},
                                       {2, "HEADER"},
                                       {9, "$ACADVER"},
                                       {1, "AC1015"},
                                       {9, "$DWGCODEPAGE"},
                                       {3, "ANSI_1252"},
                                       {9, "$HANDSEED"},
                                       {5, "100"},
                                       {0, "ENDSEC"},
                                       {0, "SECTION"},
                                       {2, "ENTITIES"},
                                       {0, "LINE"},
                                       {5, "10"},
                                       {102, "{ACAD_REACTORS"},
                                       {330, "40"},
                                       {102, "}"},
                                       {330, "1F"},
                                       {100, "AcDbEntity"},
                                       {8, "WALLS"},
                                       {100, "AcDbLine"},
                                       {10, "0.0"},
                                       {20, "0.0"},
                                       {30, "0.0"},
                                       {11, "1.5"},
                                       {21, "2.0"},
                                       {31, "0.0"},
                                       {0, "CIRCLE"},
                                       {5, "11"},
                                       {102, "{ACAD_REACTORS"},
                                       {330, "99"},
                                       {330, "40"},
                                       {102, "}"},
                                       {100, "AcDbEntity"},
                                       {8, "0"},
                                       {62, "     1"},
                                       {100, "AcDbCircle"},
                                       {10, "1.0"},
                                       {20, "1.0"},
                                       {30, "0.0"},
                                       {40, "2.5"},
                                       {0, "TEXT"},
                                       {5, "12"},
                                       {100, "AcDbEntity"},
                                       {8, "NOTES  "},
                                       {100, "AcDbText"},
                                       {1, "\\U+4E2D"},
                                       {0, "ENDSEC"},
                                       {0, "SECTION"},
                                       {2, "OBJECTS"},
                                       {0, "DICTIONARY"},
                                       {5, "C"},
                                       {100, "AcDbDictionary"},
                                       {3, "ACAD_GROUP"},
                                       {350, "30"},
                                       {3, "ACAD_GROUP"},
                                       {350, "31"},
                                       {3, "OTHER"},
                                       {350, "99"},
                                       {0, "DICTIONARY"},
                                       {5, "30"},
                                       {100, "AcDbDictionary"},
                                       {0, "DICTIONARY"},
                                       {5, "31"},
                                       {330, "C"},
                                       {100, "AcDbDictionary"},
                                       {281, "     1"},
                                       {3, "*A5"},
                                       {350, "40"},
                                       {3, "Beta"},
                                       {350, "41"},
                                       {3, "X"},
                                       {350, "99"},
                                       {0, "GROUP"},
                                       {5, "40"},
                                       {330, "31"},
                                       {100, "AcDbGroup"},
                                       {300, ""},
                                       {70, "     1"},
                                       {71, "     1"},
                                       {340, "10"},
                                       {340, "77"},
                                       {340, "11"},
                                       {0, "GROUP"},
                                       {5, "41"},
                                       {330, "31"},
                                       {100, "AcDbGroup"},
                                       {300, "an empty one"},
                                       {70, "     0"},
                                       {71, "     1"},
                                       {0, "DICTIONARY"},
                                       {5, "99"},
                                       {100, "AcDbDictionary"},
                                       {0, "ENDSEC"},
                                       {0, "EOF"}});

class Oddities : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    // ctest runs each test in a process of its own, side by side: one file each.
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    source = writeBytes("oddities-" + test + ".dxf", kOddities);
    std::string error;
    ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  }
  std::string save(const char* name) {
    fs::path saved = fs::path(ZQ_TEST_OUTPUT) / name;
    std::string error;
    EXPECT_TRUE(saveDrawing(saved.string(), error)) << error;
    return readBytes(saved);
  }
  AcDbGroup* openGroup(const wchar_t* h) {
    AcDbObject* object = nullptr;
    EXPECT_EQ(acdbOpenAcDbObject(object, handle(h), AcDb::kForWrite, AcDbGroup::desc()), Acad::eOk);
    return static_cast<AcDbGroup*>(object);
  }
  fs::path source;
};

TEST_F(Oddities, LoadWithTheGroupsCadProgramsSee) {
  std::vector<GroupInfo> all = groups();
  ASSERT_EQ(all.size(), 2u) << "the ACAD_GROUP that holds groups";
  EXPECT_EQ(all[0].name, L"*A5");
  EXPECT_TRUE(all[0].anonymous);
  EXPECT_EQ(all[0].members, (std::vector<AcDbObjectId>{handle(L"10"), handle(L"11")})) << "77 names nothing";
  EXPECT_EQ(all[1].name, L"Beta");
  EXPECT_TRUE(all[1].members.empty());
  EXPECT_EQ(dictionaryKeys(), (std::vector<std::wstring>{L"*A5", L"Beta", L"X"}));
  EXPECT_EQ(groupDictionaryId(), handle(L"31"));
}

TEST_F(Oddities, EntityDataIsTypedWithTheFilesHandles) {
  std::vector<DataGroup> line = entityData(entityByHandle(L"10"));
  ASSERT_EQ(line.size(), 11u);
  EXPECT_EQ(line[0].value, Value::of(L"LINE"));
  EXPECT_EQ(line[1].code, 5);
  EXPECT_EQ(line[1].value, Value::of(L"10"));
  EXPECT_EQ(line[3].value, Value::of(L"40")) << "a pointer as its handle";
  EXPECT_EQ(line[9].code, 10);
  EXPECT_EQ(line[9].value, Value::list({Value::ofReal(0), Value::ofReal(0), Value::ofReal(0)}));
  EXPECT_EQ(line[10].value, Value::list({Value::ofReal(1.5), Value::ofReal(2), Value::ofReal(0)}));
  EXPECT_EQ(entityData(entityByHandle(L"11"))[8].value, Value::of(1LL)) << "62 as an integer";
  EXPECT_EQ(textOf(handle(L"12"), 8), L"NOTES  ") << "trailing blanks kept";
  EXPECT_EQ(textOf(handle(L"12"), 1), L"\u4E2D");
  EntityInfo info;
  ASSERT_TRUE(entityInfo(handle(L"10"), info));
  EXPECT_EQ(info.type, L"LINE");
  EXPECT_EQ(info.layer, L"WALLS");
  EXPECT_EQ(lastEntity(), handle(L"12"));
}

TEST_F(Oddities, GroupChangesAreWrittenAsCadProgramsWriteThem) {
  AcDbDictionary* dictionary = nullptr;
  ASSERT_EQ(acdbHostApplicationServices()->workingDatabase()->getGroupDictionary(dictionary, AcDb::kForWrite),
            Acad::eOk);
  AcDbGroup* made = new AcDbGroup;
  made->setAnonymous();
  AcDbObjectId id;
  ASSERT_EQ(dictionary->setAt(L"*", made, id), Acad::eOk);
  made->append(handle(L"12"));
  made->close();
  dictionary->close();
  AcDbGroup* a5 = openGroup(L"40");
  a5->remove(handle(L"10"));
  a5->close();
  AcDbGroup* beta = openGroup(L"41");
  beta->erase(true);
  beta->close();

  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"*A6", info)) << "after the drawing's highest *A<n>";
  EXPECT_EQ(info.id, handle(L"100")) << "from $HANDSEED";

  std::string saved = save("oddities-changed.dxf");
  const char* expected[] = {
      // $HANDSEED raised past the new group.
      "$HANDSEED\r\n  5\r\n101\r\n",
      // The line left *A5, its only group: its reactor block is gone.
      "  0\r\nLINE\r\n  5\r\n10\r\n330\r\n1F\r\n",
      // The circle keeps its own reactor and *A5.
      "  5\r\n11\r\n102\r\n{ACAD_REACTORS\r\n330\r\n99\r\n330\r\n40\r\n102\r\n}\r\n",
      // The text gets a block after its handle.
      "  5\r\n12\r\n102\r\n{ACAD_REACTORS\r\n330\r\n100\r\n102\r\n}\r\n100\r\nAcDbEntity\r\n",
      // The entries sorted, Beta gone, the new one in its place.
      "  3\r\n*A5\r\n350\r\n40\r\n  3\r\n*A6\r\n350\r\n100\r\n  3\r\nX\r\n350\r\n99\r\n",
      // *A5's members written anew; then the new group, after *A5.
      ("340\r\n11\r\n  0\r\nGROUP\r\n  5\r\n100\r\n102\r\n{ACAD_REACTORS\r\n330\r\n31\r\n102\r\n}\r\n330\r\n31\r\n"
       "100\r\nAcDbGroup\r\n300\r\n\r\n 70\r\n     1\r\n 71\r\n     1\r\n340\r\n12\r\n  0\r\nDICTIONARY\r\n  5\r\n99\r\n"),
  };
  for (const char* piece : expected) EXPECT_THAT(saved, HasSubstr(piece));
  EXPECT_THAT(saved, ::testing::Not(HasSubstr("an empty one"))) << "the erased group is gone";
  EXPECT_THAT(saved, HasSubstr("  3\r\nACAD_GROUP\r\n350\r\n30\r\n  3\r\nACAD_GROUP\r\n350\r\n31\r\n")) << "both kept";

  std::string error;
  ASSERT_TRUE(openDrawing((fs::path(ZQ_TEST_OUTPUT) / "oddities-changed.dxf").string(), error)) << error;
  ASSERT_TRUE(groupInfo(L"*A6", info));
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{handle(L"12")});
  ASSERT_TRUE(groupInfo(L"*A5", info));
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{handle(L"11")});
}

TEST_F(Oddities, SaveOverTheFileOpened) {
  fs::path copy = writeBytes("oddities-copy.dxf", "\xEF\xBB\xBF" + kOddities);
  std::string error;
  ASSERT_TRUE(openDrawing(copy.string(), error)) << error;
  addGroup(L"New", {handle(L"10")});
  ASSERT_TRUE(saveDrawing(copy.string(), error)) << error;
  ASSERT_TRUE(openDrawing(copy.string(), error)) << error;
  GroupInfo info;
  EXPECT_TRUE(groupInfo(L"New", info));
  EXPECT_EQ(readBytes(copy).compare(0, 3, "\xEF\xBB\xBF"), 0) << "the byte-order mark kept";
}

TEST_F(Oddities, MadeAndErasedEntitiesSave) {
  AcDbObjectId made = addEntity({DataGroup{0, Value::of(L"LINE")}, DataGroup{8, Value::of(L"NEW")},
                                 DataGroup{10, Value::list({Value::ofReal(1), Value::ofReal(2), Value::ofReal(3)})}});
  EXPECT_EQ(made, handle(L"100"));
  eraseEntity(handle(L"10"));
  std::string saved = save("oddities-entities.dxf");
  EXPECT_THAT(saved, HasSubstr("  0\r\nLINE\r\n  5\r\n100\r\n100\r\nAcDbEntity\r\n  8\r\nNEW\r\n100\r\nAcDbLine\r\n"
                               " 10\r\n1.0\r\n 20\r\n2.0\r\n 30\r\n3.0\r\n  0\r\nENDSEC\r\n"));
  EXPECT_THAT(saved, ::testing::Not(HasSubstr("  5\r\n10\r\n"))) << "the erased line";
  EXPECT_THAT(saved, HasSubstr("340\r\n11\r\n  0\r\nGROUP")) << "and *A5 without it";
}

// ---- Saving ----

TEST(Saving, ARelease12DrawingCannotHoldGroups) {
  reset();
  fs::path source = writeBytes(
      "r12.dxf", drawing({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {0, "ENDSEC"}, {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ASSERT_EQ(entityIds().size(), 1u) << "an entity without a handle gets one";
  addGroup(L"G", entityIds());
  fs::path target = writeBytes("r12-target.dxf", "as it was");
  EXPECT_FALSE(saveDrawing(target.string(), error));
  EXPECT_THAT(error, HasSubstr("cannot hold groups"));
  EXPECT_EQ(readBytes(target), "as it was");
}

// Readers end an object's own data at its first 1001: in a group
// dictionary that holds no entry yet and carries XDATA, as release 13 wrote
// it, the new entry goes before the XDATA, where an entry already held would be.
TEST(Saving, ANewGroupsEntryGoesBeforeTheDictionarysXdata) {
  reset();
  std::string error;
  const fs::path source = fs::path(ZQ_DXF_FIXTURES) / "r13_group_dictionary_xdata.dxf";
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  addGroup(L"*A1", {entityByHandle(L"25")}, true);
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "r13-xdata-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(readBytes(saved),
              HasSubstr("100\r\nAcDbDictionary\r\n  3\r\n*A1\r\n350\r\n30\r\n"
                        "1001\r\nACAD\r\n1000\r\nTREAT_AS_HARD\r\n1070\r\n     0\r\n  0\r\nGROUP\r\n"));
  ASSERT_TRUE(openDrawing(saved.string(), error)) << error;
  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"*A1", info));
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{entityByHandle(L"25")});
}

TEST(Saving, ADrawingScriptsBuiltBecomesANewFile) {
  reset();
  AcDbObjectId line = addEntity(L"LINE", L"WALLS");
  AcDbObjectId circle = addEntity(L"CIRCLE");
  addGroup(L"*A1", {circle, line}, true);
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "built.dxf";
  std::string error;
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  ASSERT_TRUE(openDrawing(saved.string(), error)) << error;
  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"*A1", info));
  EXPECT_TRUE(info.anonymous);
  EXPECT_EQ(info.members, (std::vector<AcDbObjectId>{circle, line})) << "the same handles, in order";
  EntityInfo entity;
  ASSERT_TRUE(entityInfo(line, entity));
  EXPECT_EQ(entity.layer, L"WALLS");
}

TEST(Saving, ALineEndInAValueKeepsTheFileReadable) {
  reset();
  AcDbObjectId text =
      addEntity({DataGroup{0, Value::of(std::wstring(L"TEXT"))}, DataGroup{8, Value::of(std::wstring(L"0"))},
                 DataGroup{1, Value::of(std::wstring(L"two\nlines\r"))}});
  addGroup(L"*A1", {text}, true);
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "line-end.dxf";
  std::string error;
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(readBytes(saved), HasSubstr("\r\ntwo^Jlines^M\r\n"));
  ASSERT_TRUE(openDrawing(saved.string(), error)) << error;
  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"*A1", info)) << "the pairs after the value are read as they were written";
  ASSERT_EQ(info.members.size(), 1u);
  EXPECT_EQ(textOf(info.members[0], 1), L"two^Jlines^M");
}

TEST(Saving, TextInTheDrawingsCodePage) {
  reset();
  // 部品 in cp932, as a release 2000 drawing holds it.
  std::string name = "\x95\x94\x95i";
  fs::path source = writeBytes(
      "cp932.dxf", drawing({{0, "SECTION"},  {2, "HEADER"},     {9, "$ACADVER"},   {1, "AC1015"}, {9, "$DWGCODEPAGE"},
                            {3, "ANSI_932"}, {9, "$HANDSEED"},  {5, "50"},         {0, "ENDSEC"}, {0, "SECTION"},
                            {2, "ENTITIES"}, {0, "LINE"},       {5, "10"},         {8, "0"},      {0, "ENDSEC"},
                            {0, "SECTION"},  {2, "OBJECTS"},    {0, "DICTIONARY"}, {5, "C"},      {3, "ACAD_GROUP"},
                            {350, "D"},      {0, "DICTIONARY"}, {5, "D"},          {3, name},     {350, "20"},
                            {0, "GROUP"},    {5, "20"},         {70, "0"},         {340, "10"},   {0, "ENDSEC"},
                            {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].name, L"\u90E8\u54C1");
  addGroup(L"\u65B0\u898F\u2603", {});  // 新規 and a snowman cp932 cannot hold
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "cp932-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  std::string bytes = readBytes(saved);
  EXPECT_THAT(bytes, HasSubstr("\r\n" + name + "\r\n")) << "the same bytes";
  EXPECT_THAT(bytes, HasSubstr("\r\n\x90V\x8bK\\U+2603\r\n"));
}

TEST(Saving, ACodePageThatIsNotAsciiIsReadAsAnsi1252) {
  reset();
  // 500 names an EBCDIC code page, which no drawing is written in.
  fs::path source =
      writeBytes("ebcdic.dxf",
                 drawing({{0, "SECTION"},    {2, "HEADER"},     {9, "$ACADVER"}, {1, "AC1018"},     {9, "$DWGCODEPAGE"},
                          {3, "EBCDIC_500"}, {0, "ENDSEC"},     {0, "SECTION"},  {2, "OBJECTS"},    {0, "DICTIONARY"},
                          {5, "C"},          {3, "ACAD_GROUP"}, {350, "D"},      {0, "DICTIONARY"}, {5, "D"},
                          {3, "\xE9t\xE9"},  {350, "20"},       {0, "GROUP"},    {5, "20"},         {70, "0"},
                          {0, "ENDSEC"},     {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].name, L"\u00E9t\u00E9");
}

}  // namespace

// ---- Entities entmod changed ----

TEST(EntityEdits, AChangedEntitySavesWithEveryOtherTagAsItCame) {
  reset();
  auto file = [](std::initializer_list<std::pair<int, std::string>> table,
                 std::initializer_list<std::pair<int, std::string>> line) {
    std::string text = drawing({{0, "SECTION"},
                                {2, "HEADER"},
                                {9, "$ACADVER"},
                                {1, "AC1024"},
                                {9, "$HANDSEED"},
                                {5, "30"},
                                {0, "ENDSEC"},
                                {0, "SECTION"},
                                {2, "TABLES"},
                                {0, "TABLE"},
                                {2, "LAYER"},
                                {5, "2"},
                                {330, "0"},
                                {100, "AcDbSymbolTable"}});
    text += drawing(table);
    text += drawing({{0, "LAYER"},
                     {5, "10"},
                     {330, "2"},
                     {100, "AcDbSymbolTableRecord"},
                     {100, "AcDbLayerTableRecord"},
                     {2, "0"},
                     {70, "0"},
                     {62, "7"},
                     {6, "Continuous"}});
    text += drawing(line);
    return text;
  };
  const std::string ending = drawing({{0, "LINE"},
                                      {5, "21"},
                                      {330, "1F"},
                                      {100, "AcDbEntity"},
                                      {8, "0"},
                                      {100, "AcDbLine"},
                                      {10, "0"},
                                      {20, "0"},
                                      {30, "0"},
                                      {11, "1"},
                                      {21, "1"},
                                      {31, "0"},
                                      {0, "ENDSEC"},
                                      {0, "EOF"}});
  fs::path source = writeBytes("entmod.dxf", file({{70, "1"}}, {{0, "ENDTAB"},
                                                                {0, "ENDSEC"},
                                                                {0, "SECTION"},
                                                                {2, "ENTITIES"},
                                                                {0, "LINE"},
                                                                {5, "20"},
                                                                {330, "1F"},
                                                                {100, "AcDbEntity"},
                                                                {8, "0"},
                                                                {370, "-1"},
                                                                {100, "AcDbLine"},
                                                                {10, "0.0"},
                                                                {20, "0.0"},
                                                                {30, "0.0"},
                                                                {11, "10"},
                                                                {21, "0.0"},
                                                                {31, "0.0"},
                                                                {1001, "ACAD"},
                                                                {1000, "kept"}}) +
                                                 ending);
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ads_name line;
  entityName(entityByHandle(L"20"), line);
  ASSERT_TRUE(
      modifyEntity({DataGroup{-1, Value::ename(line)}, DataGroup{8, Value::of(L"MOVED")}, DataGroup{62, Value::of(1LL)},
                    DataGroup{39, Value::of(2LL)}, DataGroup{10, Value::list({Value::of(5LL), Value::ofReal(5)})}}));
  EXPECT_EQ(textOf(entityByHandle(L"20"), 8), L"MOVED") << "entget sees the change at once";

  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "entmod-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  std::string expected = file({{70, "     2"}}, {{0, "LAYER"},
                                                 {5, "31"},
                                                 {330, "2"},
                                                 {100, "AcDbSymbolTableRecord"},
                                                 {100, "AcDbLayerTableRecord"},
                                                 {2, "MOVED"},
                                                 {70, "     0"},
                                                 {62, "     7"},
                                                 {6, "Continuous"},
                                                 {370, "    -3"},
                                                 {0, "ENDTAB"},
                                                 {0, "ENDSEC"},
                                                 {0, "SECTION"},
                                                 {2, "ENTITIES"},
                                                 {0, "LINE"},
                                                 {5, "20"},
                                                 {330, "1F"},
                                                 {100, "AcDbEntity"},
                                                 {8, "MOVED"},
                                                 {62, "     1"},
                                                 {370, "-1"},
                                                 {100, "AcDbLine"},
                                                 {39, "2.0"},
                                                 {10, "5.0"},
                                                 {20, "5.0"},
                                                 {30, "0.0"},
                                                 {11, "10"},
                                                 {21, "0.0"},
                                                 {31, "0.0"},
                                                 {1001, "ACAD"},
                                                 {1000, "kept"}}) +
                         ending;
  // $HANDSEED past the new layer (after the group dictionary the drawing lacked).
  expected.replace(expected.find("  5\r\n30\r\n"), 9, "  5\r\n32\r\n");
  EXPECT_EQ(readBytes(saved), expected);
}

TEST(EntityEdits, AnglesAreDegreesInTheFileAndRadiansInEntget) {
  reset();
  fs::path source = writeBytes("angles.dxf", drawing({{0, "SECTION"},
                                                      {2, "ENTITIES"},
                                                      {0, "ARC"},
                                                      {5, "20"},
                                                      {100, "AcDbEntity"},
                                                      {8, "0"},
                                                      {100, "AcDbCircle"},
                                                      {10, "0"},
                                                      {20, "0"},
                                                      {30, "0"},
                                                      {40, "1"},
                                                      {100, "AcDbArc"},
                                                      {50, "0"},
                                                      {51, "90"},
                                                      {0, "ENDSEC"},
                                                      {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  AcDbObjectId arc = entityByHandle(L"20");
  std::vector<DataGroup> data = entityData(arc);
  ASSERT_EQ(data.back().code, 51);
  EXPECT_DOUBLE_EQ(data.back().value.real, 3.14159265358979323846 / 2);
  ads_name name;
  entityName(arc, name);
  ASSERT_TRUE(modifyEntity({DataGroup{-1, Value::ename(name)}, DataGroup{51, Value::ofReal(3.14159265358979323846)}}));
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "angles-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(readBytes(saved), HasSubstr(" 50\r\n0\r\n 51\r\n180.0\r\n"));
}
