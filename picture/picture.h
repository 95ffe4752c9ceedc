// The working drawing seen: an SVG picture of model space with its groups,
// and a JSON report of its groups and entities.
#pragma once

#include <set>
#include <string>

namespace picture {

// The picture; the entities whose handles are in `highlighted` stand out.
std::string svgPicture(const std::set<std::string>& highlighted = {});
// {"groups": [...], "entities": [...]}.
std::string jsonReport();
// Writes the text to the file (a UTF-8 path), replacing it; false, with
// the reason, when it cannot.
bool writeText(const std::string& path, const std::string& text, std::string& error);

}  // namespace picture
