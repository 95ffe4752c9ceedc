#include "fields.h"

#include "classes.h"
#include "console/host_values.h"
#include "console/text.h"

namespace lisp::objects {

std::vector<zqsim::DataGroup> liveData(const VlaObject& object) {
  std::vector<zqsim::DataGroup> data = zqsim::objectData(object.id);
  if (data.empty()) automationError("Object was erased");
  return data;
}

Value field(const VlaObject& object, int code, Value fallback) {
  for (const zqsim::DataGroup& group : liveData(object))
    if (group.code == code) return fromHostValue(group.value);
  return fallback;
}

void setFields(const VlaObject& object, const std::vector<zqsim::DataGroup>& groups) {
  liveData(object);
  ads_name name;
  zqsim::entityName(object.id, name);
  std::vector<zqsim::DataGroup> data = {zqsim::DataGroup{-1, zqsim::Value::ename(name)}};
  data.insert(data.end(), groups.begin(), groups.end());
  if (!zqsim::modifyEntity(data)) serverError("The parameter is incorrect");
}

void setField(const VlaObject& object, int code, const Value& value) {
  setFields(object, {zqsim::DataGroup{code, toHostValue(value)}});
}

Value makeEntityObject(std::vector<zqsim::DataGroup> data) {
  AcDbObjectId made = makeEntityOnLayer(std::move(data));
  if (made.isNull()) serverError("The parameter is incorrect");
  return objectOf(made);
}

AcDbObjectId recordNamed(const wchar_t* table, const std::string& name) {
  AcDbObjectId record = zqsim::tableRecord(table, toWide(name));
  if (record.isNull()) automationError("Key not found");
  return record;
}

}  // namespace lisp::objects
