// Writes a copy of a source file with one line of it changed, as a mutant
// file says: its "- " line is a piece of text that the source must hold
// exactly once, its "+ " line what takes its place. Fails, with the
// reason, when the piece is absent or not alone: a mutant whose line the
// module no longer has would otherwise test nothing.
//
// Usage: mutate MUTANT SOURCE TARGET
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

bool readAll(const char* path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  text = all.str();
  return static_cast<bool>(in);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: mutate MUTANT SOURCE TARGET\n";
    return 2;
  }
  std::ifstream mutant(argv[1]);
  std::string line, original, replacement;
  while (std::getline(mutant, line)) {
    if (line.compare(0, 2, "- ") == 0) original = line.substr(2);
    if (line.compare(0, 2, "+ ") == 0) replacement = line.substr(2);
  }
  std::string source;
  if (original.empty() || !readAll(argv[2], source)) {
    std::cerr << argv[1] << ": no \"- \" line, or " << argv[2] << " cannot be read\n";
    return 1;
  }
  const std::size_t at = source.find(original);
  if (at == std::string::npos || source.find(original, at + 1) != std::string::npos) {
    std::cerr << argv[1] << ": " << argv[2] << " does not hold its line exactly once: " << original << "\n";
    return 1;
  }
  source.replace(at, original.size(), replacement);
  std::ofstream out(argv[3], std::ios::binary);
  out << source;
  if (out.flush()) return 0;
  std::cerr << argv[3] << " cannot be written\n";
  return 1;
}
