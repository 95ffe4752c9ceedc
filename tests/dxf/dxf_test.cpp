// Drawing files through the host: the real drawings open and save byte for
// byte; bad files are refused with the file and line named and the drawing
// kept; loaded data comes typed and with the file's handles; group changes
// are written as CAD programs write them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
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

// Binary DXF, spelled out byte by byte: two-byte codes, little-endian.
const std::string kSentinel("AutoCAD Binary DXF\r\n\x1a\0", 22);
std::string binaryCode(int code) { return {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8 & 0xFF)}; }
std::string binaryText(int code, const std::string& text) { return binaryCode(code) + text + '\0'; }
std::string binaryReal(int code, const std::string& bytes) { return binaryCode(code) + bytes; }
std::string binaryReal(int code, double value) {
  std::string bytes(8, '\0');
  std::memcpy(&bytes[0], &value, 8);
  return binaryCode(code) + bytes;
}
std::string binaryInteger(int code, long long value, int size) {
  std::string bytes = binaryCode(code);
  for (int i = 0; i < size; ++i) bytes += static_cast<char>(value >> (8 * i) & 0xFF);
  return bytes;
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
                      RealDrawing{"ACadSharp__sample_AC1021_ascii.dxf", 0, 2},
                      RealDrawing{"ezdxf__bin_dxf_r2000.dxf", 0, 0}),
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
        BadFile{"binary_in_a_code", kSentinel + std::string(1, '\0'), "byte 22: the file ends inside a group code"},
        BadFile{"binary_in_a_value", kSentinel + std::string(2, '\0') + "SECTION",
                "byte 24: the file ends inside the value of group code 0"},
        BadFile{"binary_real",
                kSentinel + binaryText(0, "SECTION") + binaryText(2, "ENTITIES") +
                    binaryReal(10, std::string("\x01\0\0\0\0\0\xF8\x7F", 8)),
                "byte 43: a value that cannot be read as its group code's"},
        BadFile{"dwg", std::string("AC1032\0\0\0\0", 10), "DWG"}, BadFile{"empty", "", "empty"},
        BadFile{"text", "hello\nworld\n", "not a DXF drawing: line 1: group code is not a number: \"hello\""},
        BadFile{"begins_with_an_entity", drawing({{0, "LINE"}, {8, "0"}}, "\n"),
                "not a DXF drawing: it begins with group code 0 \"LINE\" at line 1, not a SECTION"},
        BadFile{"begins_with_a_value", drawing({{1, "AC1009"}, {0, "SECTION"}}, "\n"),
                "not a DXF drawing: it begins with group code 1 \"AC1009\" at line 1, not a SECTION"},
        BadFile{"entities_without_endsec", kHeader + drawing({{0, "LINE"}, {8, "0"}, {0, "EOF"}}, "\n"),
                "line 9: the ENTITIES section has no ENDSEC before this EOF"},
        BadFile{
            "section_in_a_section",
            kHeader + drawing({{0, "LINE"}, {8, "0"}, {0, "SECTION"}, {2, "OBJECTS"}, {0, "ENDSEC"}, {0, "EOF"}}, "\n"),
            "line 9: the ENTITIES section has no ENDSEC before this SECTION"},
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

// A file larger than the memory left (a sparse terabyte, which takes no
// disk) is refused with the drawing kept, not an abort.
TEST(DrawingFiles, ADrawingTooLargeForTheMemoryLeftIsRefused) {
  reset();
  AcDbObjectId before = addEntity(L"LINE");
  fs::path path = writeBytes("terabyte.dxf", drawing({{0, "SECTION"}, {2, "ENTITIES"}}));
  fs::resize_file(path, std::uintmax_t(1) << 40);
  std::string error;
  EXPECT_FALSE(openDrawing(path.string(), error));
  fs::remove(path);
  EXPECT_EQ(error, path.string() + ": there is not enough memory to open the drawing");
  EXPECT_EQ(entityIds(), std::vector<AcDbObjectId>{before});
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

// Entries a drawing does not hold: an empty key, and a second key for a
// group; the walks end, an unchanged save keeps them, a changed one too
// while the group lives, and a group erased takes its second key with it.
const std::string kUnheldEntries =
    drawing({{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"},       {5, "20"},   {8, "0"},          {0, "ENDSEC"},
             {0, "SECTION"}, {2, "OBJECTS"},  {0, "DICTIONARY"}, {5, "C"},    {3, "ACAD_GROUP"}, {350, "D"},
             {3, ""},        {350, "77"},     {3, "OTHER"},      {350, "E"},  {0, "DICTIONARY"}, {5, "D"},
             {3, ""},        {350, "41"},     {3, "ALIAS"},      {350, "41"}, {3, "G"},          {350, "40"},
             {3, "H"},       {350, "41"},     {0, "GROUP"},      {5, "40"},   {70, "0"},         {340, "20"},
             {0, "GROUP"},   {5, "41"},       {70, "0"},         {340, "20"}, {0, "DICTIONARY"}, {5, "E"},
             {0, "ENDSEC"},  {0, "EOF"}});

TEST(DrawingFiles, EntriesTheDrawingDoesNotHoldAreKeptAndNotWalked) {
  reset();
  fs::path source = writeBytes("unheld.dxf", kUnheldEntries);
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  EXPECT_EQ(dictionaryKeys(), (std::vector<std::wstring>{L"ALIAS", L"G"})) << "the first key of 41, and 40's";
  std::vector<std::wstring> walked;
  DictionaryEntry entry;
  for (std::wstring after; walked.size() < 5 && nextDictionaryEntry(namedObjectsId(), after, entry); after = entry.key)
    walked.push_back(entry.key);
  EXPECT_THAT(walked, ::testing::ElementsAre(L"ACAD_GROUP", L"OTHER")) << "the root's empty key passed over";
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "unheld-unchanged.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_EQ(readBytes(saved), kUnheldEntries);

  addGroup(L"F", {});
  saved = fs::path(ZQ_TEST_OUTPUT) / "unheld-changed.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(readBytes(saved), HasSubstr(drawing({{0, "DICTIONARY"},
                                                   {5, "D"},
                                                   {3, ""},
                                                   {350, "41"},
                                                   {3, "ALIAS"},
                                                   {350, "41"},
                                                   {3, "F"},
                                                   {350, "78"},
                                                   {3, "G"},
                                                   {350, "40"},
                                                   {3, "H"},
                                                   {350, "41"},
                                                   {0, "GROUP"}})));

  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, handle(L"41"), AcDb::kForWrite, AcDbGroup::desc()), Acad::eOk);
  object->erase(true);
  object->close();
  EXPECT_EQ(dictionaryKeys(), (std::vector<std::wstring>{L"F", L"G"})) << "no key left naming the erased group";
  saved = fs::path(ZQ_TEST_OUTPUT) / "unheld-erased.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(
      readBytes(saved),
      HasSubstr(drawing({{0, "DICTIONARY"}, {5, "D"}, {3, "F"}, {350, "78"}, {3, "G"}, {350, "40"}, {0, "GROUP"}})));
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

// A header variable without its name is passed over, as any it does not know.
TEST(Header, AVariableWithoutItsNameIsPassedOver) {
  reset();
  const std::string text = drawing({{0, "SECTION"}, {2, "HEADER"}, {9, ""}, {8, "0"}, {0, "ENDSEC"}, {0, "SECTION"},
                                    {2, "ENTITIES"}, {0, "LINE"}, {8, "0"}, {10, "0.0"}, {0, "ENDSEC"}, {0, "EOF"}});
  std::string error;
  ASSERT_TRUE(openDrawing(writeBytes("nameless-variable.dxf", text).string(), error)) << error;
  EXPECT_EQ(entityIds().size(), 1u);
}

// ---- Release 12 ----

// A DIMSTYLE's group 5 is $DIMBLK, a block's name, not its handle: empty,
// or a name that looks like a handle.
TEST(Release12, ADimstylesGroup5IsItsBlockNotAHandle) {
  reset();
  const std::string text =
      drawing({{0, "SECTION"}, {2, "HEADER"}, {9, "$ACADVER"}, {1, "AC1009"},   {0, "ENDSEC"},   {0, "SECTION"},
               {2, "TABLES"},  {0, "TABLE"},  {2, "DIMSTYLE"}, {70, "2"},       {0, "DIMSTYLE"}, {2, "STANDARD"},
               {70, "0"},      {3, ""},       {5, ""},         {0, "DIMSTYLE"}, {2, "ARROWS"},   {70, "0"},
               {5, "FACE"},    {40, "1.0"},   {0, "ENDTAB"},   {0, "ENDSEC"},   {0, "SECTION"},  {2, "ENTITIES"},
               {0, "LINE"},    {8, "0"},      {10, "0.0"},     {0, "ENDSEC"},   {0, "EOF"}});
  fs::path source = writeBytes("r12-dimblk.dxf", text);
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  EXPECT_TRUE(objectByHandle(L"FACE").isNull()) << "the name is no handle";
  AcDbObjectId arrows = tableRecord(L"DIMSTYLE", L"ARROWS");
  ASSERT_FALSE(arrows.isNull());
  EXPECT_EQ(textOf(arrows, 5), L"FACE");
  EXPECT_EQ(entityIds().size(), 1u);
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "r12-dimblk-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_EQ(readBytes(saved), text);
}

// Header variables before the first SECTION, as some release-12 writers
// put them: read as the header's, and written back where they were.
TEST(Release12, AHeaderVariableBeforeTheFirstSectionIsRead) {
  reset();
  auto text = [](const char* handseed) {
    return drawing({{999, "made by hand"},
                    {9, "$ACADVER"},
                    {1, "AC1009"},
                    {9, "$HANDSEED"},
                    {5, handseed},
                    {0, "SECTION"},
                    {2, "ENTITIES"},
                    {0, "LINE"},
                    {8, "0"},
                    {0, "ENDSEC"},
                    {0, "EOF"}});
  };
  fs::path source = writeBytes("r12-prologue.dxf", text("50"));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  // 50 goes to the line without a handle, 51 to the group dictionary.
  AcDbObjectId made = addEntity({DataGroup{0, Value::of(L"LINE")}, DataGroup{8, Value::of(L"NEW")}});
  EXPECT_EQ(made, handle(L"52"));
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "r12-prologue-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  std::string expected = text("53");
  expected.insert(expected.find("  0\r\nENDSEC"), "  0\r\nLINE\r\n  5\r\n52\r\n  8\r\nNEW\r\n");
  EXPECT_EQ(readBytes(saved), expected) << "release 12: no subclass markers";
}

// ---- Binary files ----

// A binary drawing of release 2000: a comment, a layer name with a caret, a text with
// a line end, reals that only a binary file holds exactly, an 8-bit and a
// 32-bit integer, a binary chunk in XDATA, a group; bytes after the EOF.
const std::string kBinary =
    kSentinel + binaryText(0, "SECTION") + binaryText(2, "HEADER") + binaryText(9, "$ACADVER") +
    binaryText(1, "AC1015") + binaryText(9, "$HANDSEED") + binaryText(5, "50") + binaryText(0, "ENDSEC") +
    binaryText(0, "SECTION") + binaryText(2, "ENTITIES") + binaryText(0, "LINE") + binaryText(5, "20") +
    binaryText(999, "a comment, kept") + binaryText(8, "a^b") + binaryInteger(62, -2, 2) + binaryReal(10, 0.1) +
    binaryReal(20, 1e-300) + binaryReal(30, -0.0) + binaryInteger(290, 1, 1) + binaryText(1001, "APP") +
    binaryCode(1004) + std::string("\x03\x00\xFF\x0A", 4) + binaryInteger(1071, -999999, 4) + binaryText(0, "TEXT") +
    binaryText(5, "21") + binaryText(8, "0") + binaryText(1, "two\nlines") + binaryText(0, "ENDSEC") +
    binaryText(0, "SECTION") + binaryText(2, "OBJECTS") + binaryText(0, "DICTIONARY") + binaryText(5, "C") +
    binaryText(3, "ACAD_GROUP") + binaryText(350, "D") + binaryText(0, "DICTIONARY") + binaryText(5, "D") +
    binaryText(3, "G") + binaryText(350, "40") + binaryText(0, "GROUP") + binaryText(5, "40") +
    binaryText(100, "AcDbGroup") + binaryInteger(70, 0, 2) + binaryText(340, "20") + binaryText(0, "ENDSEC") +
    binaryText(0, "EOF");
const std::string kAfterEof = "\x1A kept";

class BinaryFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    reset();
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    source = writeBytes("binary-" + test + ".dxf", kBinary + kAfterEof);
    ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  }
  std::string save(const std::string& name, FileFormat format) {
    fs::path saved = fs::path(ZQ_TEST_OUTPUT) / name;
    EXPECT_TRUE(saveDrawing(saved.string(), error, format)) << error;
    return readBytes(saved);
  }
  fs::path source;
  std::string error;
};

TEST_F(BinaryFiles, OpenWithTheirValuesAndSaveByteForByte) {
  std::vector<DataGroup> line = objectData(handle(L"20"));
  auto value = [&](int code) {
    for (const DataGroup& group : line)
      if (group.code == code) return group.value;
    return Value();
  };
  EXPECT_EQ(value(8), Value::of(L"a^b"));
  EXPECT_EQ(value(62), Value::of(-2LL));
  ASSERT_EQ(value(10), Value::list({Value::ofReal(0.1), Value::ofReal(1e-300), Value::ofReal(-0.0)}));
  EXPECT_TRUE(std::signbit(value(10).items[2].real));
  EXPECT_EQ(value(290), Value::of(1LL));
  EXPECT_EQ(value(1004), Value::of(L"00FF0A"));
  EXPECT_EQ(value(1071), Value::of(-999999LL));
  EXPECT_EQ(textOf(handle(L"21"), 1), L"two\nlines");
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].members, std::vector<AcDbObjectId>{handle(L"20")});
  EXPECT_TRUE(save("binary-unchanged.dxf", FileFormat::AsOpened) == kBinary + kAfterEof);
}

// Saved as ASCII, the tags are those of the binary file; that file saved as
// binary is the binary file again, but for what followed its EOF.
TEST_F(BinaryFiles, ConvertToAsciiAndBack) {
  std::string ascii = save("binary-as-ascii.dxf", FileFormat::Ascii);
  EXPECT_EQ(ascii.substr(0, 19), "  0\r\nSECTION\r\n  2\r\n");
  for (const char* piece :
       {"  8\r\na^ b\r\n 62\r\n    -2\r\n 10\r\n0.1\r\n 20\r\n1e-300\r\n 30\r\n-0.0\r\n290\r\n1\r\n",
        "1004\r\n00FF0A\r\n1071\r\n-999999\r\n", "  1\r\ntwo^Jlines\r\n", "  0\r\nEOF\r\n"})
    EXPECT_THAT(ascii, HasSubstr(piece));
  ASSERT_TRUE(openDrawing((fs::path(ZQ_TEST_OUTPUT) / "binary-as-ascii.dxf").string(), error)) << error;
  EXPECT_TRUE(save("binary-again.dxf", FileFormat::Binary) == kBinary);
}

TEST_F(BinaryFiles, ChangesSaveAsBinary) {
  addGroup(L"*A1", {handle(L"21")}, true);
  std::string saved = save("binary-changed.dxf", FileFormat::AsOpened);
  EXPECT_EQ(saved.compare(0, kSentinel.size(), kSentinel), 0);
  EXPECT_THAT(saved, HasSubstr(binaryText(3, "*A1") + binaryText(350, "50") + binaryText(3, "G")));
  ASSERT_TRUE(openDrawing((fs::path(ZQ_TEST_OUTPUT) / "binary-changed.dxf").string(), error)) << error;
  GroupInfo info;
  ASSERT_TRUE(groupInfo(L"*A1", info));
  EXPECT_EQ(info.members, std::vector<AcDbObjectId>{handle(L"21")});
}

// Before release 13 a code is one byte; 255 says two bytes follow.
TEST(BinaryFile, OfRelease12HasOneByteCodes) {
  reset();
  auto code = [](int c) { return c < 255 ? std::string(1, static_cast<char>(c)) : "\xFF" + binaryCode(c); };
  double x = 2.5;
  std::string real(8, '\0');
  std::memcpy(&real[0], &x, 8);
  const std::string bytes = kSentinel + code(0) + "SECTION" + '\0' + code(2) + "ENTITIES" + '\0' + code(0) + "LINE" +
                            '\0' + code(8) + "0" + '\0' + code(10) + real + code(1001) + "APP" + '\0' + code(1071) +
                            std::string("\x3F\x42\x0F\x00", 4) + code(0) + "ENDSEC" + '\0' + code(0) + "EOF" + '\0';
  fs::path source = writeBytes("binary-r12.dxf", bytes);
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ASSERT_EQ(entityIds().size(), 1u);
  std::vector<DataGroup> line = objectData(entityIds()[0]);
  ASSERT_EQ(line.size(), 5u);
  EXPECT_EQ(line[2].value, Value::ofReal(2.5));
  EXPECT_EQ(line[4].code, 1071);
  EXPECT_EQ(line[4].value, Value::of(999999LL));
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "binary-r12-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_TRUE(readBytes(saved) == bytes);
}

TEST(BinaryFile, AValueBinaryCannotHoldIsRefusedWithNothingWritten) {
  reset();
  fs::path source = writeBytes(
      "not-binary.dxf",
      drawing(
          {{0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "20"}, {8, "0"}, {62, "red"}, {0, "ENDSEC"}, {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  fs::path target = writeBytes("not-binary-target.dxf", "as it was");
  EXPECT_FALSE(saveDrawing(target.string(), error, FileFormat::Binary));
  EXPECT_THAT(error, HasSubstr("line 11: group code 62 holds \"red\", which binary DXF cannot hold"));
  EXPECT_THAT(error, HasSubstr(": not saved"));
  EXPECT_EQ(readBytes(target), "as it was");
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

// And a group that had no member yet takes its first before its XDATA.
TEST(Saving, ANewMemberGoesBeforeTheGroupsXdata) {
  reset();
  fs::path source = writeBytes(
      "group-xdata.dxf",
      drawing({{0, "SECTION"},     {2, "ENTITIES"}, {0, "LINE"},       {5, "20"},      {8, "0"},          {0, "ENDSEC"},
               {0, "SECTION"},     {2, "OBJECTS"},  {0, "DICTIONARY"}, {5, "C"},       {3, "ACAD_GROUP"}, {350, "D"},
               {0, "DICTIONARY"},  {5, "D"},        {3, "G"},          {350, "40"},    {0, "GROUP"},      {5, "40"},
               {100, "AcDbGroup"}, {70, "0"},       {1001, "ACAD"},    {1000, "kept"}, {0, "ENDSEC"},     {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  AcDbObject* object = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(object, handle(L"40"), AcDb::kForWrite, AcDbGroup::desc()), Acad::eOk);
  static_cast<AcDbGroup*>(object)->append(handle(L"20"));
  object->close();
  fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "group-xdata-saved.dxf";
  ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
  EXPECT_THAT(readBytes(saved), HasSubstr(" 70\r\n0\r\n340\r\n20\r\n1001\r\nACAD\r\n1000\r\nkept\r\n  0\r\nENDSEC"));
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
  EXPECT_EQ(textOf(info.members[0], 1), L"two\nlines\r");
}

// A caret and a letter read back as the character written: a name with a
// line end saves, reopens and saves again as the same bytes.
TEST(Saving, CaretsReadBackAsTheCharactersWritten) {
  reset();
  fs::path source = writeBytes(
      "carets.dxf",
      drawing({{0, "SECTION"}, {2, "ENTITIES"},    {0, "TEXT"},    {5, "20"},         {8, "0"},      {1, "a^ b^Jc^d"},
               {0, "ENDSEC"},  {0, "SECTION"},     {2, "OBJECTS"}, {0, "DICTIONARY"}, {5, "C"},      {3, "ACAD_GROUP"},
               {350, "D"},     {0, "DICTIONARY"},  {5, "D"},       {3, "as^MHEADER"}, {350, "40"},   {0, "GROUP"},
               {5, "40"},      {100, "AcDbGroup"}, {70, "0"},      {340, "20"},       {0, "ENDSEC"}, {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  EXPECT_EQ(textOf(handle(L"20"), 1), L"a^b\nc^d") << "a caret before a letter beyond _ is a caret";
  ASSERT_EQ(groups().size(), 1u);
  EXPECT_EQ(groups()[0].name, L"as\rHEADER");
  addGroup(L"new^\nline", {handle(L"20")});
  // Each save writes the dictionary anew: each key encoded from what was read.
  for (int save = 0; save < 2; ++save) {
    fs::path saved = fs::path(ZQ_TEST_OUTPUT) / ("carets-saved-" + std::to_string(save) + ".dxf");
    ASSERT_TRUE(saveDrawing(saved.string(), error)) << error;
    std::string bytes = readBytes(saved);
    EXPECT_THAT(bytes, HasSubstr("\r\nas^MHEADER\r\n")) << save;
    EXPECT_THAT(bytes, HasSubstr("\r\nnew^ ^Jline\r\n")) << save;
    ASSERT_TRUE(openDrawing(saved.string(), error)) << error;
    GroupInfo info;
    ASSERT_TRUE(groupInfo(L"new^\nline", info)) << save;
    EXPECT_EQ(info.members, std::vector<AcDbObjectId>{handle(L"20")});
    EXPECT_TRUE(groupInfo(L"as\rHEADER", info)) << save;
    addGroup(L"*A" + std::to_wstring(save + 1), {});
  }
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

// A group's record is read in the file's one pass, before the code page
// is known and before the objects it names: its description still reads in
// the code page, and its members are the entities it lists, each once.
TEST(DrawingFiles, AGroupsRecordReadsInItsCodePageWithItsEntitiesOnce) {
  reset();
  fs::path source = writeBytes(
      "group-record.dxf",
      drawing({{0, "SECTION"},  {2, "HEADER"},     {9, "$ACADVER"},   {1, "AC1015"},     {9, "$DWGCODEPAGE"},
               {3, "ANSI_932"}, {0, "ENDSEC"},     {0, "SECTION"},    {2, "OBJECTS"},    {0, "DICTIONARY"},
               {5, "C"},        {3, "ACAD_GROUP"}, {350, "D"},        {0, "DICTIONARY"}, {5, "D"},
               {3, "G"},        {350, "20"},       {0, "GROUP"},      {5, "20"},         {300, "\x95\x94\x95i"},
               {70, "0"},       {71, "0"},         {340, "11"},       {340, "10"},       {340, "11"},
               {340, "D"},      {340, "77"},       {340, "12"},       {0, "ENDSEC"},     {0, "SECTION"},
               {2, "ENTITIES"}, {0, "LINE"},       {5, "10"},         {8, "0"},          {0, "LINE"},
               {5, "11"},       {8, "0"},          {0, "LINE"},       {5, "12"},         {8, "0"},
               {0, "ENDSEC"},   {0, "EOF"}}));
  std::string error;
  ASSERT_TRUE(openDrawing(source.string(), error)) << error;
  ASSERT_EQ(groups().size(), 1u);
  GroupInfo group = groups()[0];
  EXPECT_EQ(group.description, L"\u90E8\u54C1") << "in cp932";
  EXPECT_FALSE(group.selectable);
  EXPECT_FALSE(group.anonymous);
  EXPECT_EQ(group.members, (std::vector<AcDbObjectId>{handle(L"11"), handle(L"10"), handle(L"12")}))
      << "11 once, the dictionary D and the missing 77 left out";
}

// A header's value before any of its variables, as a damaged file has it,
// belongs to no variable: the drawing opens as if it were not there.
TEST(DrawingFiles, AHeaderValueBeforeItsFirstVariableIsPassedOver) {
  reset();
  fs::path source = writeBytes("header-value-first.dxf",
                               drawing({{0, "SECTION"}, {2, "HEADER"}, {8, "0"}, {9, "$ACADVER"}, {1, "AC1015"},
                                        {0, "ENDSEC"}, {0, "SECTION"}, {2, "ENTITIES"}, {0, "LINE"}, {5, "10"},
                                        {8, "0"}, {0, "ENDSEC"}, {0, "EOF"}}));
  std::string error;
  EXPECT_TRUE(openDrawing(source.string(), error)) << error;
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

// A drawing before release 2007 that names no code page is read in the one
// the user names, else as ANSI_1252; one that names its own keeps it.
struct AssumedCodePage {
  const char* name;
  const char* fileSays;  // $DWGCODEPAGE, "" for none
  const char* assumed;   // openDrawing's codePage
  const wchar_t* layer;  // as read; nullptr: refused
};
void PrintTo(const AssumedCodePage& c, std::ostream* os) { *os << c.name; }

class AssumedCodePages : public ::testing::TestWithParam<AssumedCodePage> {};

TEST_P(AssumedCodePages, ReadTheNamesOfADrawingThatDoesNotSay) {
  reset();
  const AssumedCodePage& c = GetParam();
  std::string header = std::string(c.fileSays).empty()
                           ? drawing({{9, "$ACADVER"}, {1, "AC1009"}})
                           : drawing({{9, "$ACADVER"}, {1, "AC1009"}, {9, "$DWGCODEPAGE"}, {3, c.fileSays}});
  // 部品 in cp932.
  fs::path source =
      writeBytes(std::string("assumed-") + c.name + ".dxf", drawing({{0, "SECTION"}, {2, "HEADER"}}) + header +
                                                                drawing({{0, "ENDSEC"},
                                                                         {0, "SECTION"},
                                                                         {2, "ENTITIES"},
                                                                         {0, "LINE"},
                                                                         {8, "\x95\x94\x95i"},
                                                                         {0, "ENDSEC"},
                                                                         {0, "EOF"}}));
  std::string error;
  bool opened = openDrawing(source.string(), error, c.assumed);
  if (c.layer == nullptr) {
    EXPECT_FALSE(opened);
    EXPECT_THAT(error, HasSubstr(std::string(c.assumed) + " is not a code page this host knows"));
    return;
  }
  ASSERT_TRUE(opened) << error;
  EntityInfo info;
  ASSERT_TRUE(entityInfo(entityIds().at(0), info));
  EXPECT_EQ(info.layer, c.layer);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AssumedCodePages,
    ::testing::Values(AssumedCodePage{"none", "", "", L"\u2022\u201D\u2022i"},
                      AssumedCodePage{"named", "", "ANSI_932", L"\u90E8\u54C1"},
                      AssumedCodePage{"named_as_dos", "", "DOS932", L"\u90E8\u54C1"},
                      AssumedCodePage{"the_files_own_wins", "ANSI_1252", "ANSI_932", L"\u2022\u201D\u2022i"},
                      AssumedCodePage{"unknown", "", "ANSI_99999", nullptr},
                      AssumedCodePage{"no_number", "", "SHIFT_JIS", nullptr}),
    [](const ::testing::TestParamInfo<AssumedCodePage>& info) { return std::string(info.param.name); });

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
