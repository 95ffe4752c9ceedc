// The drawing and its files without the host: a real drawing read into a
// plain drawing::Drawing, one entity handle followed to its tags and its
// group, the drawing saved back byte for byte; and the builder's refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ios>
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

}  // namespace
