// The drawing's objects by handle, and the builder its readers use.
#include "drawing.h"

#include <algorithm>
#include <utility>

namespace drawing {

namespace {

// The n of a "*A<n>" key, 0 for any other key.
long long anonymousNumber(const std::wstring& key) {
  if (key.size() < 3 || key[0] != L'*' || KeyLess::fold(key[1]) != L'A') return 0;
  long long n = 0;
  for (std::size_t i = 2; i < key.size(); ++i) {
    if (key[i] < L'0' || key[i] > L'9' || n > 100000000000LL) return 0;
    n = n * 10 + (key[i] - L'0');
  }
  return n;
}

}  // namespace

Object* Drawing::add(Kind kind, Handle handle) {
  if (handle == 0) handle = nextHandle++;
  Object** place = objects.claim(handle);
  if (place == nullptr) return nullptr;
  Object* made = nullptr;
  try {
    made = newObject();
    if (kind == Kind::Group) made->group = std::make_unique<GroupState>();
  } catch (...) {  // out of memory: no handle is left without its object
    objects.erase(handle);
    throw;
  }
  made->kind = kind;
  made->handle = handle;
  return *place = made;
}

Object* Drawing::addRun(Kind kind, Handle handle, std::size_t run) {
  Object* made = add(kind, handle);
  if (made != nullptr) made->run = run;
  return made;
}

void Drawing::appendEntity(Object* entity, bool subentity) {
  entity->subentity = subentity;
  entity->position = entityOrder.size();
  entityOrder.push_back(entity->handle);
}

TagText Drawing::tagsOf(const Object& object) const {
  return object.run != kNone ? runText(*file, object.run) : madeText(object.text);
}

const std::wstring& Drawing::keyOf(const Object& object) const {
  static const std::wstring none;
  const std::wstring* key = entryKeys.find(object.handle);
  return key == nullptr ? none : *key;
}

Handle Drawing::spaceRecord(bool paper) const {
  auto table = tables.find("BLOCK_RECORD");
  if (table == tables.end()) return 0;
  auto found = table->second.byName.find(paper ? L"*Paper_Space" : L"*Model_Space");
  return found != table->second.byName.end() && find(found->second) != nullptr ? found->second : 0;
}

void Drawing::noteAnonymousKey(const std::wstring& key) {
  long long n = anonymousNumber(key);
  if (n > highestAnonymous) highestAnonymous = n;
}

void Drawing::addRecord(const std::string& table, const std::wstring& name, Handle record) {
  SymbolTable& t = tables[table];
  t.records.push_back(record);
  t.byName.emplace(name, record);
}

bool Drawing::addGroupKey(std::wstring key, Handle handle) {
  bool keyed = find(handle) != nullptr && entryKeys.find(handle) != nullptr;
  if (key.empty() || keyed) return false;
  auto [entry, added] = groupKeys.emplace(std::move(key), handle);
  if (!added) return false;
  noteAnonymousKey(entry->first);
  if (find(handle) != nullptr) entryKeys.inDictionary(handle, entry->first);
  return true;
}

bool Drawing::addMember(Object& group, Handle member) { return group.group->add(member); }

GroupState::GroupState(const GroupState& other)
    : members(other.members),
      index(other.index ? std::make_unique<std::unordered_set<Handle>>(*other.index) : nullptr),
      anonymous(other.anonymous),
      selectable(other.selectable),
      description(other.description) {}

GroupState& GroupState::operator=(const GroupState& other) {
  if (this != &other) *this = GroupState(other);
  return *this;
}

bool GroupState::holds(Handle member) const {
  if (index) return index->count(member) != 0;
  return std::find(members.begin(), members.end(), member) != members.end();
}

bool GroupState::add(Handle member) {
  if (holds(member)) return false;
  // Half as much room again when full, not twice as much: most groups stay
  // small, and the room a doubling leaves is their members' largest waste.
  if (members.size() == members.capacity()) members.reserve(members.size() + members.size() / 2 + 1);
  members.push_back(member);
  if (index) index->insert(member);
  else if (members.size() >= kIndexedFrom)
    index = std::make_unique<std::unordered_set<Handle>>(members.begin(), members.end());
  return true;
}

bool GroupState::remove(Handle member) {
  auto found = std::find(members.begin(), members.end(), member);
  if (found == members.end()) return false;
  members.erase(found);
  if (index) index->erase(member);
  return true;
}

}  // namespace drawing
