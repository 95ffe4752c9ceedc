// The Layers collection and its layers: the drawing's LAYER table.
#include <cstdlib>

#include "classes.h"
#include "console/text.h"
#include "fields.h"

namespace lisp::objects {
namespace {

Value layerOf(AcDbObjectId record) { return record.isNull() ? nullptr : makeObject(kLayerClass, record); }

std::size_t layerCount(const VlaObject&) { return zqsim::tableRecords(L"LAYER").size(); }
Value layerItem(const VlaObject&, std::size_t index) { return layerOf(zqsim::tableRecords(L"LAYER")[index]); }

Value layerNamed(const VlaObject&, const std::string& name) {
  return layerOf(zqsim::tableRecord(L"LAYER", toWide(name)));
}

const Collection kLayerItems = {layerCount, layerItem, layerNamed};

// A layer of the name, made as the LAYER command makes one when the
// drawing has none.
Value addLayer(const VlaObject& layers, const std::vector<Value>& a) {
  const std::string& name = textOf(a[0]);
  if (Value found = layerNamed(layers, name)) return found;
  AcDbObjectId made = zqsim::newLayer(toWide(name));
  if (made.isNull()) serverError("The parameter is incorrect");
  return layerOf(made);
}

const Property kLayersProperties[] = {
    {"Count", Kind::Integer, collectionCount, nullptr},
    {"Application", Kind::Object, applicationOf, nullptr},
    {"Document", Kind::Object, documentOf, nullptr},
    {nullptr, Kind::None, nullptr, nullptr},
};
const Method kLayersMethods[] = {
    {"Item", Kind::Object, {Kind::Any}, 1, collectionItem},
    {"Add", Kind::Object, {Kind::String}, 1, addLayer},
    {nullptr, Kind::None, {}, 0, nullptr},
};

// A layer's colour is the size of its 62; a layer turned off has it negative.
std::int32_t signedColor(const VlaObject& layer) { return integerOf(field(layer, 62, makeInt(7))); }
std::int32_t flags(const VlaObject& layer) { return integerOf(field(layer, 70, makeInt(0))); }

Value color(const VlaObject& layer) { return makeInt(std::abs(signedColor(layer))); }
void setColor(const VlaObject& layer, const Value& color) {
  std::int32_t value = integerOf(color);
  if (value < 1 || value > 255) serverError("The parameter is incorrect");
  setField(layer, 62, makeInt(signedColor(layer) < 0 ? -value : value));
}
Value layerOn(const VlaObject& layer) { return boolean(signedColor(layer) >= 0); }
void setLayerOn(const VlaObject& layer, const Value& on) {
  std::int32_t value = std::abs(signedColor(layer));
  setField(layer, 62, makeInt(on ? value : -value));
}

template <int Bit>
Value flag(const VlaObject& layer) {
  return boolean((flags(layer) & Bit) != 0);
}
template <int Bit>
void setFlag(const VlaObject& layer, const Value& on) {
  setField(layer, 70, makeInt(on ? (flags(layer) | Bit) : (flags(layer) & ~Bit)));
}

void setLinetype(const VlaObject& layer, const Value& name) {
  recordNamed(L"LTYPE", textOf(name));
  setField(layer, 6, name);
}

const Property kLayerProperties[] = {
    {"Name", Kind::String, fieldOf<2>, nullptr},     {"Color", Kind::Integer, color, setColor},
    {"LayerOn", Kind::Boolean, layerOn, setLayerOn}, {"Freeze", Kind::Boolean, flag<1>, setFlag<1>},
    {"Lock", Kind::Boolean, flag<4>, setFlag<4>},    {"Linetype", Kind::String, fieldOf<6>, setLinetype},
    {nullptr, Kind::None, nullptr, nullptr},
};

}  // namespace

const ObjectClass kLayersClass = {"IAcadLayers", "AutoCAD Layers Interface",     "AcDbLayerTable", nullptr,
                                  kLayersProperties, kLayersMethods,   &kLayerItems};
const ObjectClass kLayerClass = {"IAcadLayer", "AutoCAD Layer Interface", "AcDbLayerTableRecord", &kObjectClass, kLayerProperties, nullptr,
                                 nullptr};

}  // namespace lisp::objects
