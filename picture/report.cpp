// The report: the drawing's groups and its model entities, one JSON
// document, a line for each group and each entity.
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "markup.h"
#include "picture.h"
#include "survey.h"

namespace picture {
namespace {

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

std::string extentsJson(const Extents& extents) {
  if (extents.empty()) return "null";
  return "[[" + number(extents.minX) + ", " + number(extents.minY) + "], [" + number(extents.maxX) + ", " +
         number(extents.maxY) + "]]";
}

}  // namespace

std::string jsonReport() {
  std::string out = "{\n\"groups\": [";
  const char* separator = "\n";
  for (const Group& group : groups()) {
    out += separator;
    out += "  {\"name\": " + jsonText(group.name) + ", \"handle\": " + jsonText(group.handle) +
           ", \"anonymous\": " + (group.anonymous ? "true" : "false") +
           ", \"selectable\": " + (group.selectable ? "true" : "false") +
           ", \"description\": " + jsonText(group.description) + ", \"members\": [";
    for (std::size_t i = 0; i < group.members.size(); ++i) out += (i == 0 ? "" : ", ") + jsonText(group.members[i]);
    out += "]}";
    separator = ",\n";
  }
  out += "\n],\n\"entities\": [";
  separator = "\n";
  for (const EntityFacts& facts : surveyDrawing().entities) {
    out += separator;
    out += "  {\"handle\": " + jsonText(facts.handle) + ", \"type\": " + jsonText(facts.type) +
           ", \"layer\": " + jsonText(facts.layer) + ", \"extents\": " + extentsJson(facts.extents) + "}";
    separator = ",\n";
  }
  out += "\n]\n}\n";
  return out;
}

bool writeText(const std::string& path, const std::string& text, std::string& error) {
  std::ofstream file(std::filesystem::u8path(path), std::ios::binary | std::ios::trunc);
  if (file) file.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (file.flush()) return true;
  error = path + ": cannot be written";
  return false;
}

}  // namespace picture
