// The drawing's symbol tables and dictionaries as scripts see them without
// the module (its own view of its groups among them), and the host's fault
// switch.
//
//   (tblsearch table name [setnext]) (tblnext table [rewind]) (tblobjname table name) (regapp name)
//   (namedobjdict) (dictsearch dict key) (dictnext dict [rewind])
//   (dictadd dict key ename) (dictremove dict key) (dictrename dict old new)
//   (zqhost-fault ["OPERATION" [N [SKIP [STATUS]]]])
//   (zqhost-svg "FILE" [selection])  (zqhost-report "FILE")
#include <map>
#include <set>

#include "../picture/picture.h"

#include "builtins.h"
#include "eval.h"
#include "host_values.h"
#include "printer.h"
#include "sysvars.h"
#include "text.h"

namespace lisp {
namespace {

// Where dictnext stands in each dictionary: the key it answered last.
std::map<std::pair<std::int64_t, std::int64_t>, std::wstring> g_dictionaryCursor;

// ---- Symbol tables: a record as tblsearch shows it, or its entity name ----

std::wstring tableName(Args& a) {
  std::wstring table = toWide(a.string(0));
  if (!zqsim::isSymbolTable(table)) throw LispError("bad argument value: no symbol table " + printed(a[0]));
  return table;
}

Value recordList(AcDbObjectId record) {
  if (record.isNull()) return nullptr;
  std::vector<Value> items;
  for (const zqsim::DataGroup& group : zqsim::tableRecordData(record))
    items.push_back(pair(group.code, fromHostValue(group.value)));
  return makeList(items);
}

Value tblsearch(Args& a) {
  std::wstring table = tableName(a);
  std::wstring name = toWide(a.string(1));
  return recordList(zqsim::tableRecord(table, name, a.has(2) && a[2]));
}

Value tblnext(Args& a) {
  std::wstring table = tableName(a);
  return recordList(zqsim::nextTableRecord(table, a.has(1) && a[1]));
}

Value tblobjname(Args& a) {
  std::wstring table = tableName(a);
  AcDbObjectId record = zqsim::tableRecord(table, toWide(a.string(1)));
  return record.isNull() ? nullptr : enameOf(record);
}

// An application's name in the APPID table, as its extended data needs;
// nil when the table has it already or the name is not a valid one.
Value regapp(Args& a) {
  std::wstring name = toWide(a.string(0));
  if (!zqsim::tableRecord(L"APPID", name).isNull()) return nullptr;
  std::vector<zqsim::DataGroup> data = {
      {0, zqsim::Value::of(L"APPID")},
      {100, zqsim::Value::of(L"AcDbSymbolTableRecord")},
      {100, zqsim::Value::of(L"AcDbRegAppTableRecord")},
      {2, zqsim::Value::of(name)},
      {70, zqsim::Value::of(0LL)},
  };
  return zqsim::makeEntity(data).isNull() ? nullptr : a[0];
}

const BuiltinReg kSymbolTables[] = {
    {"tblsearch", tblsearch, 2, 3}, {"tblnext", tblnext, 1, 2}, {"tblobjname", tblobjname, 2, 2},
    {"regapp", regapp, 1, 1},       {nullptr, nullptr, 0, 0},
};

// ---- Dictionaries: the named object dictionary holds only ACAD_GROUP ----

Value namedobjdict(Args&) {
  ads_name name;
  namedObjectsName(name);
  return makeHostName(Type::Ename, name);
}

Value dictsearch(Args& a) {
  const HostName& dictionary = a.ename(0);
  std::wstring key = toWide(a.string(1));
  if (isNamedObjects(dictionary))
    return upperAscii(a.string(1)) == "ACAD_GROUP" ? dataList(zqsim::groupDictionaryId()) : nullptr;
  zqsim::DictionaryEntry entry;
  if (!zqsim::dictionaryEntry(zqsim::objectByName(dictionary.words), key, entry)) return nullptr;
  return dataList(entry.id);
}

// Entries whose object is gone are passed over.
Value dictnext(Args& a) {
  const HostName& dictionary = a.ename(0);
  std::wstring& cursor = g_dictionaryCursor[{dictionary.words[0], dictionary.words[1]}];
  if (a.has(1) && a[1]) cursor.clear();
  if (isNamedObjects(dictionary)) {
    if (!cursor.empty()) return nullptr;
    cursor = L"ACAD_GROUP";
    return dataList(zqsim::groupDictionaryId());
  }
  AcDbObjectId id = zqsim::objectByName(dictionary.words);
  zqsim::DictionaryEntry entry;
  while (zqsim::nextDictionaryEntry(id, cursor, entry)) {
    cursor = entry.key;
    if (Value found = dataList(entry.id)) return found;
  }
  return nullptr;
}

// The group dictionary takes groups made by entmakex; the root and the
// file's other dictionaries take nothing, and answer nil.
AcDbObjectId dictionaryArg(Args& a) {
  const HostName& dictionary = a.ename(0);
  return isNamedObjects(dictionary) ? AcDbObjectId() : zqsim::objectByName(dictionary.words);
}

Value dictadd(Args& a) {
  AcDbObjectId dictionary = dictionaryArg(a);
  std::wstring key = toWide(a.string(1));
  AcDbObjectId object = zqsim::objectByName(a.ename(2).words);
  return zqsim::addDictionaryEntry(dictionary, key, object) ? a[2] : nullptr;
}

Value dictremove(Args& a) {
  AcDbObjectId dictionary = dictionaryArg(a);
  AcDbObjectId removed = zqsim::removeDictionaryEntry(dictionary, toWide(a.string(1)));
  return removed.isNull() ? nullptr : enameOf(removed);
}

Value dictrename(Args& a) {
  AcDbObjectId dictionary = dictionaryArg(a);
  const std::string& from = a.string(1);
  const std::string& to = a.string(2);
  return zqsim::renameDictionaryEntry(dictionary, toWide(from), toWide(to)) ? a[2] : nullptr;
}

const BuiltinReg kDictionaries[] = {
    {"namedobjdict", namedobjdict, 0, 0},
    {"dictsearch", dictsearch, 2, 3},
    {"dictnext", dictnext, 1, 2},
    {"dictadd", dictadd, 3, 3},
    {"dictremove", dictremove, 2, 2},
    {"dictrename", dictrename, 3, 3},
    {nullptr, nullptr, 0, 0},
};

// ---- The host's fault injection ----

Value zqhostFault(Args& a) {
  if (a.size() == 0) {
    zqsim::clearFaults();
    return t();
  }
  const std::string& operation = a.string(0);
  const int count = a.has(1) ? a.integer(1) : 1;
  const int skip = a.has(2) ? a.integer(2) : 0;
  const int status = a.has(3) ? a.integer(3) : zqsim::kOwnStatus;
  if (!zqsim::failNext(operation, count, skip, status))
    throw LispError("bad argument value: no host operation " + printed(a[0]));
  return t();
}

// ---- System variables that name what the drawing must have ----

bool namesRecordOfDrawing(const std::string& name, const Value& value) {
  const wchar_t* table = name == "CLAYER" ? L"LAYER" : name == "TEXTSTYLE" ? L"STYLE" : nullptr;
  return table == nullptr || !zqsim::tableRecord(table, toWide(as<String>(value).text)).isNull();
}

// ---- The drawing seen: T when the file is written, nil when it cannot be ----

Value zqhostSvg(Args& a) {
  const std::string& path = a.string(0);
  std::set<std::string> highlighted;
  if (a.has(1) && a[1]) {
    std::vector<AcDbObjectId> members;
    zqsim::selectionMembers(a.pickset(1).words, members);
    zqsim::EntityInfo info;
    for (AcDbObjectId id : members)
      if (zqsim::entityInfo(id, info)) highlighted.insert(toUtf8(info.handle));
  }
  std::string error;
  return picture::writeText(path, picture::svgPicture(highlighted), error) ? t() : nullptr;
}

Value zqhostReport(Args& a) {
  std::string error;
  return picture::writeText(a.string(0), picture::jsonReport(), error) ? t() : nullptr;
}

const BuiltinReg kHost[] = {
    {"zqhost-fault", zqhostFault, 0, 4},
    {"zqhost-svg", zqhostSvg, 1, 2},
    {"zqhost-report", zqhostReport, 1, 1},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerDrawingBuiltins() {
  registerBuiltins(kSymbolTables);
  registerBuiltins(kDictionaries);
  registerBuiltins(kHost);
  registerGeometryBuiltins();
  setValueCheck(namesRecordOfDrawing);
}

}  // namespace lisp
