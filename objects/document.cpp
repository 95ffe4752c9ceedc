// The application and its one document, the drawing the console has open.
#include "classes.h"
#include "console/commands/history.h"
#include "console/sysvars.h"
#include "console/text.h"
#include "fields.h"

namespace lisp::objects {
namespace {

Value activeDocument(const VlaObject&) { return makeObject(kDocumentClass); }
Value applicationName(const VlaObject&) { return makeString("AutoCAD"); }
// The console draws nothing: what would change the screen only is accepted.
Value accepted(const VlaObject&, const std::vector<Value>&) { return nullptr; }

const Property kApplicationProperties[] = {
    {"ActiveDocument", Kind::Object, activeDocument, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Name", Kind::String, applicationName, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kApplicationMethods[] = {
    {"ZoomExtents", Kind::None, {}, 0, accepted},
    {"Update", Kind::None, {}, 0, accepted},
    {nullptr, Kind::None, {}, 0, nullptr},
};

Value modelSpace(const VlaObject&) { return makeObject(kModelSpaceClass); }
Value paperSpace(const VlaObject&) { return makeObject(kPaperSpaceClass); }
Value layers(const VlaObject&) { return makeObject(kLayersClass); }
Value blocks(const VlaObject&) { return makeObject(kBlocksClass); }
Value groups(const VlaObject&) { return makeObject(kGroupsClass); }
Value activeSelectionSet(const VlaObject&) { return makeObject(kSelectionSetClass); }
Value documentName(const VlaObject&) { return systemVariable("DWGNAME"); }
// Model space is active: the console has no layouts to switch to.
Value activeSpace(const VlaObject&) { return makeInt(1); }

Value activeLayer(const VlaObject&) { return objectOf(recordNamed(L"LAYER", textOf(systemVariable("CLAYER")))); }

void setActiveLayer(const VlaObject&, const Value& layer) {
  const VlaObject& record = as<VlaObject>(layer);
  if (&record.objectClass != &kLayerClass) serverError("Type mismatch");
  setSystemVariable("CLAYER", field(record, 2));
}

Value handleToObject(const VlaObject&, const std::vector<Value>& args) {
  Value object = objectOf(zqsim::objectByHandle(toWide(upperAscii(textOf(args[0])))));
  if (!object) automationError("Invalid input");
  return object;
}

Value objectIdToObject(const VlaObject&, const std::vector<Value>& args) {
  Value object = objectOf(AcDbObjectId().setFromOldId(integerOf(args[0])));
  if (!object) automationError("Invalid input");
  return object;
}

// An undo mark groups what comes until its end into one operation, as
// UNDO BEgin ... End does: each call is a step of its own on the record.
Value startUndoMark(const VlaObject&, const std::vector<Value>&) {
  commands::beginOperation();
  commands::beginGroup();
  commands::endOperation("UNDO");
  return nullptr;
}

Value endUndoMark(const VlaObject&, const std::vector<Value>&) {
  commands::beginOperation();
  commands::endGroup();
  commands::endOperation("UNDO");
  return nullptr;
}

const Property kDocumentProperties[] = {
    {"Application", Kind::Object, applicationOf, nullptr},
    {"ModelSpace", Kind::Object, modelSpace, nullptr},
    {"PaperSpace", Kind::Object, paperSpace, nullptr},
    {"Layers", Kind::Object, layers, nullptr},
    {"Blocks", Kind::Object, blocks, nullptr},
    {"Groups", Kind::Object, groups, nullptr},
    {"ActiveLayer", Kind::Object, activeLayer, setActiveLayer},
    {"ActiveSelectionSet", Kind::Object, activeSelectionSet, nullptr},
    {"ActiveSpace", Kind::Integer, activeSpace, nullptr},
    {"Name", Kind::String, documentName, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kDocumentMethods[] = {
    {"HandleToObject", Kind::Object, {Kind::String}, 1, handleToObject},
    {"ObjectIdToObject", Kind::Object, {Kind::Integer}, 1, objectIdToObject},
    {"Regen", Kind::None, {Kind::Integer}, 1, accepted},
    {"StartUndoMark", Kind::None, {}, 0, startUndoMark},
    {"EndUndoMark", Kind::None, {}, 0, endUndoMark},
    {nullptr, Kind::None, {}, 0, nullptr},
};

}  // namespace

const ObjectClass kApplicationClass = {"IAcadApplication", "AutoCAD Application Interface",  "",     nullptr, kApplicationProperties,
                                       kApplicationMethods, nullptr};
const ObjectClass kDocumentClass = {"IAcadDocument", "AutoCAD Document Interface", "", nullptr, kDocumentProperties, kDocumentMethods, nullptr};

}  // namespace lisp::objects
