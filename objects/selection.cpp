// The document's active selection set: the entities the last selection
// picked (ssget's previous set), as scripts walk it after an ssget.
#include "classes.h"
#include "fields.h"

namespace lisp::objects {
namespace {

std::vector<AcDbObjectId> previouslySelected() {
  ads_name set;
  std::vector<AcDbObjectId> members;
  if (zqsim::selectEntities(L"P", nullptr, nullptr, nullptr, set) != RTNORM) return members;
  zqsim::selectionMembers(set, members);
  zqsim::releaseSelectionSet(set);
  return members;
}

std::size_t selectedCount(const VlaObject&) { return previouslySelected().size(); }
Value selectedItem(const VlaObject&, std::size_t index) { return objectOf(previouslySelected()[index]); }

const Collection kSelected = {selectedCount, selectedItem, nullptr};

Value eraseSelected(const VlaObject&, const std::vector<Value>&) {
  for (AcDbObjectId id : previouslySelected()) zqsim::eraseEntity(id);
  return nullptr;
}

// The console draws nothing, and the active set is the host's to keep.
Value accepted(const VlaObject&, const std::vector<Value>&) { return nullptr; }

const Property kSelectionSetProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kSelectionSetMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {"Erase", Kind::None, {}, 0, eraseSelected},
    {"Delete", Kind::None, {}, 0, accepted},
    {"Highlight", Kind::None, {Kind::Boolean}, 1, accepted},
    {nullptr, Kind::None, {}, 0, nullptr},
};

}  // namespace

const ObjectClass kSelectionSetClass = {"IAcadSelectionSet", "AutoCAD Selection Set Interface",  "",        nullptr, kSelectionSetProperties,
                                        kSelectionSetMethods, &kSelected};

}  // namespace lisp::objects
