// A drawing that scripts built, written as a new file of release 2010: the
// least a DXF reader needs (model and paper space, a layout for each, the
// named object dictionary) around the drawing's tables, entities and
// groups. The file's own objects take handles after the drawing's.
#include "../drawing/codes.h"
#include "new_objects.h"
#include "save.h"

namespace dxf {
namespace {

class NewDrawingWriter {
 public:
  explicit NewDrawingWriter(Saving& saving) : m_saving(saving), m_out(saving.out), m_next(saving.db.nextHandle) {}
  void write();

 private:
  drawing::Handle take() { return m_next++; }
  void tables();
  void block(const char* name, drawing::Handle record, bool paper);
  void layout(drawing::Handle handle, drawing::Handle dictionary, const char* name, int order, drawing::Handle record);

  Saving& m_saving;
  drawing::Output& m_out;
  drawing::Handle m_next;
  drawing::Handle m_model = 0, m_paper = 0, m_modelLayout = 0, m_paperLayout = 0;
};

// The objects of the file that the drawing does not hold: model and paper
// space's BLOCK and ENDBLK, their layouts, the named object dictionary and
// the dictionary of layouts.
const drawing::Handle kFileObjects = 8;

// The drawing's tables, each record as the drawing holds it; the blocks of
// model and paper space point to their layouts.
void NewDrawingWriter::tables() {
  m_out.tag(0, "SECTION");
  m_out.tag(2, "TABLES");
  for (const char* name : drawing::kTableNames) {
    const drawing::SymbolTable& table = m_saving.db.tables.at(name);
    m_out.tag(0, "TABLE");
    m_out.tag(2, name);
    m_out.handle(5, table.head);
    m_out.handle(330, 0);
    m_out.tag(100, "AcDbSymbolTable");
    m_out.integer(70, static_cast<long long>(table.records.size()));
    if (std::string(name) == "DIMSTYLE") m_out.tag(100, "AcDbDimStyleTable");
    for (drawing::Handle handle : table.records) {
      const drawing::Object* record = m_saving.find(handle);
      writeOwnedObject(m_saving, *record, table.head);
      if (handle == m_model || handle == m_paper) m_out.handle(340, handle == m_model ? m_modelLayout : m_paperLayout);
    }
    m_out.tag(0, "ENDTAB");
  }
  m_out.tag(0, "ENDSEC");
}

// A block's BLOCK and ENDBLK, with nothing between.
void NewDrawingWriter::block(const char* name, drawing::Handle record, bool paper) {
  for (const char* type : {"BLOCK", "ENDBLK"}) {
    bool begin = std::string(type) == "BLOCK";
    m_out.tag(0, type);
    m_out.handle(5, take());
    m_out.handle(330, record);
    m_out.tag(100, "AcDbEntity");
    if (paper) m_out.integer(67, 1);
    m_out.tag(8, "0");
    m_out.tag(100, begin ? "AcDbBlockBegin" : "AcDbBlockEnd");
    if (!begin) continue;
    m_out.tag(2, name);
    m_out.integer(70, 0);
    m_out.real(10, 0);
    m_out.real(20, 0);
    m_out.real(30, 0);
    m_out.tag(3, name);
    m_out.tag(1, "");
  }
}

void NewDrawingWriter::layout(drawing::Handle handle, drawing::Handle dictionary, const char* name, int order,
                              drawing::Handle record) {
  m_out.tag(0, "LAYOUT");
  m_out.handle(5, handle);
  writeReactors(m_saving, {dictionary});
  m_out.handle(330, dictionary);
  m_out.tag(100, "AcDbPlotSettings");
  m_out.tag(1, "");
  m_out.tag(4, "");
  m_out.tag(6, "");
  m_out.real(40, 0);
  m_out.real(41, 0);
  m_out.real(42, 0);
  m_out.real(43, 0);
  m_out.real(44, 0);
  m_out.real(45, 0);
  m_out.real(46, 0);
  m_out.real(47, 0);
  m_out.real(48, 0);
  m_out.real(49, 0);
  m_out.real(140, 0);
  m_out.real(141, 0);
  m_out.real(142, 1);
  m_out.real(143, 1);
  m_out.integer(70, 688);
  m_out.integer(72, 0);
  m_out.integer(73, 0);
  m_out.integer(74, 5);
  m_out.tag(7, "");
  m_out.integer(75, 16);
  m_out.real(147, 1);
  m_out.real(148, 0);
  m_out.real(149, 0);
  m_out.tag(100, "AcDbLayout");
  m_out.tag(1, name);
  m_out.integer(70, 1);
  m_out.integer(71, order);
  m_out.real(10, 0);
  m_out.real(20, 0);
  m_out.real(11, 420);
  m_out.real(21, 297);
  m_out.real(12, 0);
  m_out.real(22, 0);
  m_out.real(32, 0);
  m_out.real(14, 0);
  m_out.real(24, 0);
  m_out.real(34, 0);
  m_out.real(15, 0);
  m_out.real(25, 0);
  m_out.real(35, 0);
  m_out.real(146, 0);
  m_out.real(13, 0);
  m_out.real(23, 0);
  m_out.real(33, 0);
  m_out.real(16, 1);
  m_out.real(26, 0);
  m_out.real(36, 0);
  m_out.real(17, 0);
  m_out.real(27, 1);
  m_out.real(37, 0);
  m_out.integer(76, 0);
  m_out.handle(330, record);
}

void NewDrawingWriter::write() {
  const drawing::Drawing& d = m_saving.db;
  m_model = d.spaceRecord(false);
  m_paper = d.spaceRecord(true);
  m_modelLayout = take();
  m_paperLayout = take();
  drawing::Handle root = take(), layouts = take();
  drawing::Handle groups = d.groupDictionary->handle;
  std::vector<Entry> entries = groupEntries(m_saving, {});
  m_saving.owner = m_model;
  m_saving.paperOwner = m_paper;

  m_out.tag(0, "SECTION");
  m_out.tag(2, "HEADER");
  m_out.tag(9, "$ACADVER");
  m_out.tag(1, "AC1024");
  m_out.tag(9, "$DWGCODEPAGE");
  m_out.tag(3, "ANSI_1252");
  m_out.tag(9, "$HANDSEED");
  m_out.handle(5, m_saving.db.nextHandle + kFileObjects);
  for (const auto& [variable, value] : d.currentSettings) {
    m_out.tag(9, "$" + variable);
    writeCurrentSetting(m_saving, variable, value);
  }
  m_out.tag(0, "ENDSEC");
  m_out.tag(0, "SECTION");
  m_out.tag(2, "CLASSES");
  m_out.tag(0, "ENDSEC");
  tables();
  m_out.tag(0, "SECTION");
  m_out.tag(2, "BLOCKS");
  block("*Model_Space", m_model, false);
  block("*Paper_Space", m_paper, true);
  for (const drawing::BlockDefinition& made : d.madeBlocks) writeBlockDefinition(m_saving, made);
  m_out.tag(0, "ENDSEC");

  m_out.tag(0, "SECTION");
  m_out.tag(2, "ENTITIES");
  for (drawing::Handle raw : d.entityOrder) {
    drawing::Object* entity = m_saving.find(raw);
    if (!entity->erased) writeMadeEntity(m_saving, *entity);
  }
  m_out.tag(0, "ENDSEC");

  m_out.tag(0, "SECTION");
  m_out.tag(2, "OBJECTS");
  m_out.tag(0, "DICTIONARY");
  m_out.handle(5, root);
  m_out.handle(330, 0);
  m_out.tag(100, "AcDbDictionary");
  m_out.integer(281, 1);
  m_out.tag(3, "ACAD_GROUP");
  m_out.handle(350, groups);
  m_out.tag(3, "ACAD_LAYOUT");
  m_out.handle(350, layouts);
  writeNewDictionary(m_saving, groups, root, entries);
  for (const Entry& entry : entries)
    if (drawing::Object* group = m_saving.find(entry.handle); group != nullptr && group->kind == drawing::Kind::Group)
      writeNewGroup(m_saving, *group, groups);
  writeNewDictionary(m_saving, layouts, root,
                     {Entry{L"Layout1", m_paperLayout, 350}, Entry{L"Model", m_modelLayout, 350}});
  layout(m_modelLayout, layouts, "Model", 0, m_model);
  layout(m_paperLayout, layouts, "Layout1", 1, m_paper);
  m_out.tag(0, "ENDSEC");
  m_out.tag(0, "EOF");
}

}  // namespace

bool writeNewDrawing(const drawing::Drawing& d, drawing::Output& out, std::string&) {
  drawing::TextCodec codec;
  codec.choose("AC1024", "ANSI_1252");
  Saving saving(d, codec, out);
  findHolders(saving);
  NewDrawingWriter writer(saving);
  writer.write();
  return !out.failed();
}

}  // namespace dxf
