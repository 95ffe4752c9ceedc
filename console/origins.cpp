#include "origins.h"

#include <unordered_map>
#include <vector>

namespace lisp {
namespace {

struct Origin {
  std::uint32_t file;
  std::uint32_t line;
  std::uint32_t column;
};

struct OriginTable {
  std::vector<std::string> files;
  std::unordered_map<std::string, std::uint32_t> fileNumbers;
  std::vector<Origin> origins{Origin{0, 0, 0}};  // number 0 is no origin
  std::unordered_map<std::uint64_t, std::uint32_t> numbers;
};

OriginTable& table() {
  static OriginTable origins;
  return origins;
}

std::uint32_t fileNumber(OriginTable& origins, const std::string& file) {
  auto found = origins.fileNumbers.find(file);
  if (found != origins.fileNumbers.end()) return found->second;
  std::uint32_t number = static_cast<std::uint32_t>(origins.files.size());
  origins.files.push_back(file);
  origins.fileNumbers.emplace(file, number);
  return number;
}

}  // namespace

std::uint32_t recordOrigin(const std::string& file, std::uint32_t line, std::uint32_t column) {
  OriginTable& origins = table();
  std::uint32_t number = fileNumber(origins, file);
  // 20 bits of file, 24 of line and 20 of column name a place; past them
  // (a line of a million characters) the place is not recorded.
  if (number >= (1u << 20) || line >= (1u << 24) || column >= (1u << 20)) return 0;
  std::uint64_t key = (std::uint64_t(number) << 44) | (std::uint64_t(line) << 20) | column;
  auto found = origins.numbers.find(key);
  if (found != origins.numbers.end()) return found->second;
  std::uint32_t origin = static_cast<std::uint32_t>(origins.origins.size());
  origins.origins.push_back(Origin{number, line, column});
  origins.numbers.emplace(key, origin);
  return origin;
}

std::string describeOrigin(std::uint32_t origin) {
  const OriginTable& origins = table();
  if (origin == 0 || origin >= origins.origins.size()) return "";
  const Origin& place = origins.origins[origin];
  return origins.files[place.file] + ":" + std::to_string(place.line) + ":" + std::to_string(place.column);
}

}  // namespace lisp
