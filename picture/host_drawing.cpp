// The drawing as the simulated host holds it, read through the host's own
// API: the one place the picture and the report meet the host.
#include "../common/utf8.h"
#include "../sim/sim.h"
#include "drawing.h"

namespace picture {
namespace {

Tag tagOf(const zqsim::DataGroup& group) {
  Tag tag;
  tag.code = group.code;
  const zqsim::Value& value = group.value;
  switch (value.kind) {
    case zqsim::Value::Int:
      tag.kind = Tag::Integer;
      tag.integer = value.integer;
      break;
    case zqsim::Value::Real:
      tag.kind = Tag::Real;
      tag.real = value.real;
      break;
    case zqsim::Value::List: {
      tag.kind = Tag::Coordinates;
      double* axes[] = {&tag.point.x, &tag.point.y, &tag.point.z};
      for (std::size_t i = 0; i < value.items.size() && i < 3; ++i) *axes[i] = value.items[i].real;
      break;
    }
    default: tag.text = utf8::fromWide(value.text); break;
  }
  return tag;
}

Entity entityOf(const std::vector<zqsim::DataGroup>& data) {
  Entity entity;
  entity.tags.reserve(data.size());
  for (const zqsim::DataGroup& group : data) entity.tags.push_back(tagOf(group));
  return entity;
}

bool isPart(const std::string& type) { return type == "VERTEX" || type == "ATTRIB" || type == "SEQEND"; }

// Entities in order, each record that belongs to the one before it (a
// vertex, an attribute) kept with it. `emit` takes each entity once its
// parts are in.
class Collector {
 public:
  explicit Collector(const std::function<void(const Entity&)>& emit) : m_emit(emit) {}
  void add(Entity entity) {
    std::string type = entity.type();
    if (isPart(type)) {
      if (m_held && type != "SEQEND") m_pending.parts.push_back(std::move(entity));
      return;
    }
    flush();
    m_pending = std::move(entity);
    m_held = true;
  }
  void flush() {
    if (m_held) m_emit(m_pending);
    m_held = false;
  }

 private:
  const std::function<void(const Entity&)>& m_emit;
  Entity m_pending;
  bool m_held = false;
};

}  // namespace

void forEachModelEntity(const std::function<void(const Entity&)>& visit) {
  bool inPaperSpace = false;
  std::function<void(const Entity&)> model = [&](const Entity& entity) {
    if (!inPaperSpace) visit(entity);
  };
  Collector collector(model);
  for (AcDbObjectId id = zqsim::nextEntity(); !id.isNull(); id = zqsim::nextEntity(id)) {
    Entity entity = entityOf(zqsim::entityData(id));
    if (!isPart(entity.type())) {
      collector.flush();
      inPaperSpace = entity.integer(67) == 1;
    }
    collector.add(std::move(entity));
  }
  collector.flush();
}

std::vector<Entity> blockEntities(const std::string& block) {
  std::vector<Entity> entities;
  std::function<void(const Entity&)> keep = [&](const Entity& entity) { entities.push_back(entity); };
  Collector collector(keep);
  for (const std::vector<zqsim::DataGroup>& data : zqsim::blockEntityData(utf8::toWide(block)))
    collector.add(entityOf(data));
  collector.flush();
  return entities;
}

Entity entityWithHandle(const std::string& handle) {
  AcDbObjectId id = zqsim::entityByHandle(utf8::toWide(handle));
  return id.isNull() ? Entity() : entityOf(zqsim::entityData(id));
}

Point blockBase(const std::string& block) {
  AcDbObjectId record = zqsim::tableRecord(L"BLOCK", utf8::toWide(block));
  return record.isNull() ? Point() : entityOf(zqsim::tableRecordData(record)).point(10);
}

Layer layer(const std::string& name) {
  Layer found;
  AcDbObjectId record = zqsim::tableRecord(L"LAYER", utf8::toWide(name));
  if (record.isNull()) return found;
  Entity data = entityOf(zqsim::objectData(record));
  found.colour = static_cast<int>(data.integer(62, 7));
  found.trueColour = static_cast<long>(data.integer(420, -1));
  return found;
}

std::vector<Group> groups() {
  std::vector<Group> found;
  for (const zqsim::GroupInfo& info : zqsim::groups()) {
    Entity data = entityOf(zqsim::objectData(info.id));
    Group group;
    group.name = utf8::fromWide(info.name);
    group.handle = data.handle();
    group.description = data.text(300);
    group.anonymous = data.integer(70) == 1;
    group.selectable = data.integer(71, 1) == 1;
    for (const Tag& tag : data.tags)
      if (tag.code == 340) group.members.push_back(tag.text);
    found.push_back(group);
  }
  return found;
}

}  // namespace picture
