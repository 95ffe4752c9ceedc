#include "group_drawing.h"

namespace {

long stepOf(long members) { return (members + 1) / 2; }

}  // namespace

long GroupDrawing::firstLineOf(long group) const {
  return group * stepOf(size.members) % static_cast<long>(lines.size());
}

long lineOf(const GroupDrawing& drawing, long group, long member) {
  return (drawing.firstLineOf(group) + member) % static_cast<long>(drawing.lines.size());
}

void buildGroupDrawing(const DrawingSize& size, GroupDrawing& drawing) {
  zqsim::reset();
  drawing = GroupDrawing();
  drawing.size = size;
  const long lineCount = size.groups * stepOf(size.members);
  for (long i = 0; i < lineCount; ++i) drawing.lines.push_back(zqsim::addEntity(L"LINE"));
  std::vector<AcDbObjectId> members;
  for (long g = 0; g < size.groups; ++g) {
    members.clear();
    for (long j = 0; j < size.members; ++j) members.push_back(drawing.lines[lineOf(drawing, g, j)]);
    drawing.groupNames.push_back(L"G" + std::to_wstring(g));
    drawing.groupIds.push_back(zqsim::addGroup(drawing.groupNames.back(), members));
  }
  // Every group opened once, as in a drawing in use: the host makes a
  // group's object at its first open, and no probe is to pay for that.
  for (AcDbObjectId id : drawing.groupIds) {
    AcDbObject* group = nullptr;
    if (acdbOpenAcDbObject(group, id, AcDb::kForRead, nullptr, false) == Acad::eOk) group->close();
  }
  selectLines(drawing, size.selected);
}

void selectLines(GroupDrawing& drawing, long selected) {
  const long lineCount = static_cast<long>(drawing.lines.size());
  const long members = drawing.size.members;
  drawing.size.selected = selected;
  if (selected == 0 || selected > lineCount) selected = lineCount;
  DrawingFigures& figures = drawing.figures;
  figures = DrawingFigures{drawing.size.groups, members, lineCount, selected};
  for (long g = 0; g < drawing.size.groups; ++g) {
    long chosen = 0;
    long firstChosen = -1;
    for (long j = 0; j < members; ++j) {
      if (lineOf(drawing, g, j) >= selected) continue;
      ++chosen;
      if (firstChosen < 0) firstChosen = j;
    }
    figures.tested += firstChosen < 0 ? members : firstChosen + 1;
    figures.hits += chosen > 0 ? 1 : 0;
    figures.removals += chosen;
    figures.emptied += chosen == members ? 1 : 0;
  }
  ads_name set;
  zqsim::newSelectionSet(std::vector<AcDbObjectId>(drawing.lines.begin(), drawing.lines.begin() + selected), set);
  drawing.selection = zqsim::Value::pickset(set);
}

zqsim::Value enameOf(AcDbObjectId id) {
  ads_name name;
  zqsim::entityName(id, name);
  return zqsim::Value::ename(name);
}
