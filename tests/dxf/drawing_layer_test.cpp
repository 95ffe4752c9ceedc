// The drawing and its files without the host: a real drawing read into a
// plain drawing::Drawing, one entity handle followed to its tags and its
// group, the drawing saved back byte for byte; and the builder's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ios>
#include <map>
#include <random>
#include <sstream>

#include "drawing/drawing.h"
#include "dxf/files.h"

namespace fs = std::filesystem;

namespace {

std::string readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(DrawingLayer, AFileReadIntoAPlainDrawingLeadsFromAHandleToItsTagsAndGroup) {
  const fs::path source = fs::path(ZQ_SHARED_DXF) / "ezdxf__groups.dxf";
  if (!fs::exists(source)) GTEST_SKIP() << source << " is not there";
  drawing::Drawing d;
  std::string error;
  ASSERT_TRUE(dxf::readDrawing(source.string(), d, error)) << error;

  const drawing::Object* line = d.find(0x9C);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->kind, drawing::Kind::Entity);
  EXPECT_EQ(drawing::objectText(d.tagsOf(*line), 0), L"LINE");
  EXPECT_EQ(drawing::objectText(d.tagsOf(*line), 8), L"0");
  EXPECT_EQ(d.entityOrder.front(), 0x9C);

  const drawing::Object* group = d.find(0xA9);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->kind, drawing::Kind::Group);
  EXPECT_TRUE(group->group->holds(0x9C));
  EXPECT_FALSE(d.keyOf(*group).empty());
  ASSERT_NE(d.groupDictionary, nullptr);
  EXPECT_EQ(d.groupDictionary->kind, drawing::Kind::Dictionary);

  const fs::path saved = fs::path(ZQ_TEST_OUTPUT) / "drawing_layer_groups.dxf";
  ASSERT_TRUE(dxf::writeDrawing(d, saved.string(), error)) << error;
  EXPECT_EQ(readBytes(saved), readBytes(source));
}

TEST(DrawingLayer, TheBuilderRefusesATakenHandleAKeyTwiceAndAMemberTwice) {
  drawing::Drawing d;
  drawing::Object* group = d.add(drawing::Kind::Group, 0x40);
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(d.add(drawing::Kind::Entity, 0x40), nullptr) << "0x40 is the group's";
  EXPECT_EQ(d.add(drawing::Kind::Entity)->handle, 0x20) << "the first free handle of a new drawing";

  EXPECT_TRUE(d.addGroupKey(L"*A7", 0x40));
  EXPECT_FALSE(d.addGroupKey(L"*a7", 0x41)) << "keys ignore case";
  EXPECT_FALSE(d.addGroupKey(L"", 0x41));
  EXPECT_EQ(d.keyOf(*group), L"*A7");
  EXPECT_EQ(d.highestAnonymous, 7);

  EXPECT_TRUE(d.addMember(*group, 0x20));
  EXPECT_FALSE(d.addMember(*group, 0x20));
  EXPECT_EQ(group->group->members, (std::vector<drawing::Handle>{0x20}));
}

// Membership is answered by a scan while a group is small and by an index
// once it is large: both ways answer alike, across the change and back.
TEST(DrawingLayer, AGroupKnowsItsMembersSmallOrLarge) {
  drawing::GroupState group;
  for (drawing::Handle member = 0x100; member < 0x100 + 40; ++member) {
    ASSERT_TRUE(group.add(member)) << std::hex << member;
    EXPECT_FALSE(group.add(member)) << std::hex << member << " a second time";
    EXPECT_TRUE(group.holds(0x100)) << "after " << std::hex << member;
    EXPECT_TRUE(group.holds(member));
    EXPECT_FALSE(group.holds(member + 1));
  }
  for (drawing::Handle member = 0x100 + 39; member > 0x100; --member) {
    ASSERT_TRUE(group.remove(member)) << std::hex << member;
    EXPECT_FALSE(group.remove(member)) << std::hex << member << " a second time";
    EXPECT_FALSE(group.holds(member));
    EXPECT_TRUE(group.holds(member - 1));
    EXPECT_TRUE(group.add(member)) << "back in: " << std::hex << member;
    ASSERT_TRUE(group.remove(member));
  }
  EXPECT_EQ(group.members, (std::vector<drawing::Handle>{0x100}));
}

// The handle table against a map, through inserts and erasures of dense
// runs, far and negative handles: an erasure moves later slots back over
// the hole, across the array's end too, and no object may go missing.
TEST(DrawingLayer, TheHandleTableKeepsEveryObjectThroughInsertsAndErasures) {
  std::vector<drawing::Object> objects(3000);
  std::map<drawing::Handle, drawing::Object*> expected;
  drawing::ObjectTable table;
  std::mt19937_64 random(18);
  auto handleOf = [&](std::size_t i) -> drawing::Handle {
    if (i < 2000) return static_cast<drawing::Handle>(0x20 + i);                       // consecutive
    if (i < 2500) return static_cast<drawing::Handle>((i - 1999) * 0x1000000000LL);   // far apart
    return -static_cast<drawing::Handle>(i);                                            // 16 hex digits
  };
  for (int round = 0; round < 20000; ++round) {
    std::size_t i = random() % objects.size();
    drawing::Handle handle = handleOf(i);
    if (random() % 3 != 0) {
      bool fresh = expected.emplace(handle, &objects[i]).second;
      ASSERT_EQ(table.insert(handle, &objects[i]), fresh) << "round " << round << ", handle " << std::hex << handle;
    } else {
      drawing::Object* had = expected.count(handle) != 0 ? expected[handle] : nullptr;
      expected.erase(handle);
      ASSERT_EQ(table.erase(handle), had) << "round " << round << ", handle " << std::hex << handle;
    }
    if (round % 1000 != 999) continue;
    ASSERT_EQ(table.size(), expected.size());
    for (std::size_t j = 0; j < objects.size(); ++j) {
      auto found = expected.find(handleOf(j));
      ASSERT_EQ(table.find(handleOf(j)), found == expected.end() ? nullptr : found->second)
          << "round " << round << ", handle " << std::hex << handleOf(j);
    }
    std::map<drawing::Handle, drawing::Object*> walked;
    for (const auto& [handle, object] : table) EXPECT_TRUE(walked.emplace(handle, object).second) << handle;
    EXPECT_EQ(walked, expected) << "round " << round;
  }
  EXPECT_EQ(table.find(0), nullptr);
}

// The tag reader finds line ends a word at a time: values of every length
// across the word's edges, line ends of either kind, and a last line
// without its end read as the bytes say.
TEST(DrawingLayer, TheTagReaderSplitsLinesOfEveryLength) {
  for (std::size_t length = 0; length <= 20; ++length) {
    for (const std::string newline : {"\n", "\r\n"}) {
      std::string value(length, 'x');
      for (std::size_t i = 0; i < length; ++i) value[i] = static_cast<char>('a' + i);
      std::string text = "  5" + newline + value + newline + "999" + newline + value + "z";
      drawing::TagReader reader(text, 0, text.size());
      drawing::Tag tag;
      SCOPED_TRACE("a value of " + std::to_string(length) + (newline == "\n" ? " bytes, LF" : " bytes, CRLF"));
      ASSERT_TRUE(reader.next(tag)) << reader.error();
      EXPECT_EQ(tag.code, 5);
      EXPECT_EQ(tag.value, value);
      EXPECT_EQ(tag.end, 3 + 2 * newline.size() + length);
      ASSERT_TRUE(reader.next(tag)) << reader.error();
      EXPECT_EQ(tag.code, 999);
      EXPECT_EQ(tag.value, value + "z") << "the last line, with no line end";
      EXPECT_EQ(tag.end, text.size());
      EXPECT_FALSE(reader.next(tag));
      EXPECT_EQ(reader.error(), "");
    }
  }
}

}  // namespace
