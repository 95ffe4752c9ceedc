#include "answer_file.h"

#include <cstdio>
#include <vector>

#include "../common/utf8.h"
#include "code_page.h"
#include "console_io.h"
#include "interpreter.h"
#include "text.h"

namespace lisp {
namespace {

struct AnswersFile {
  bool used = false;
  std::string path;
  std::vector<std::string> lines;
  std::size_t next = 0;
  std::vector<std::string> unanswered;  // the prompts met when none was left
};

AnswersFile& answers() {
  static AnswersFile file;
  return file;
}

std::string promptShown(const std::string& prompt) {
  std::size_t first = prompt.find_first_not_of("\n");
  return utf8::shown(first == std::string::npos ? std::string() : prompt.substr(first), 80);
}

}  // namespace

bool useAnswersFile(const std::string& path, std::string& error) {
  AnswersFile& file = answers();
  std::string text;
  if (!readFile(path, text)) {
    error = utf8::shown(path, 200) + ": cannot be read";
    return false;
  }
  std::string notText;
  if (!scriptTextToUtf8(text, notText)) {
    error = utf8::shown(path, 200) + ": " + notText;
    return false;
  }
  file.used = true;
  file.path = path;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    file.lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return true;
}

bool answersFromFile() { return answers().used; }

bool nextAnswer(const std::string& prompt, std::string& line) {
  AnswersFile& file = answers();
  if (file.next < file.lines.size()) {
    line = file.lines[file.next++];
    return true;
  }
  file.unanswered.push_back(promptShown(prompt));
  return false;
}

bool answersAllUsed() {
  const AnswersFile& file = answers();
  if (!file.used) return true;
  std::string name = utf8::shown(file.path, 200);
  out().flush();
  for (const std::string& prompt : file.unanswered)
    std::fprintf(stderr, "zqhost: %s: no answer was left for the prompt \"%s\"\n", name.c_str(), prompt.c_str());
  std::size_t left = file.lines.size() - file.next;
  if (left > 0)
    std::fprintf(stderr, "zqhost: %s: %zu answer%s not used, from line %zu: %s\n", name.c_str(), left,
                 left == 1 ? "" : "s", file.next + 1, utf8::shown(file.lines[file.next], 80).c_str());
  return left == 0 && file.unanswered.empty();
}

bool isEscape(const std::string& line) { return upperAscii(line) == "<ESC>"; }

std::string enterAsEmpty(const std::string& line) { return upperAscii(line) == "<ENTER>" ? std::string() : line; }

}  // namespace lisp
