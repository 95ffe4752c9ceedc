#include "console_io.h"

#include <cerrno>
#include <cstring>

#include "answer_file.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#define ZQ_ISATTY _isatty
#define ZQ_FILENO _fileno
#else
#include <unistd.h>
#define ZQ_ISATTY isatty
#define ZQ_FILENO fileno
#endif

namespace lisp {

Output::Output(std::FILE* file) { sendTo(file); }

void Output::sendTo(std::FILE* file) {
  if (m_file != nullptr) flush();
  m_file = file;
  m_terminal = ZQ_ISATTY(ZQ_FILENO(file)) != 0;
#if defined(_WIN32)
  // Bytes as they are: the same transcript as on Linux, no CR added.
  _setmode(_fileno(file), _O_BINARY);
#endif
}

void Output::write(const std::string& utf8) {
  if (utf8.empty()) return;
  check(std::fwrite(utf8.data(), 1, utf8.size(), m_file) == utf8.size());
  m_atLineStart = utf8.back() == '\n';
  if (m_terminal) flush();  // seen as it is written, as the host's command line shows it
}

void Output::freshLine() {
  if (!m_atLineStart) write("\n");
}

void Output::flush() { check(std::fflush(m_file) == 0); }

void Output::check(bool written) {
  if (written || !m_failure.empty()) return;
  m_failure = std::strerror(errno);
}

LineInput::LineInput(std::FILE* file) : m_file(file), m_terminal(ZQ_ISATTY(ZQ_FILENO(file)) != 0) {
#if defined(_WIN32)
  _setmode(_fileno(file), _O_BINARY);
#endif
}

bool LineInput::readLine(std::string& line) {
  line.clear();
  out().flush();  // a prompt must be seen before the program waits
  int c;
  bool any = false;
  while ((c = std::fgetc(m_file)) != EOF) {
    any = true;
    if (c == '\n') break;
    line += static_cast<char>(c);
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (m_terminal) out().markLineStart();
  return any;
}

LineEditor::Result LineInput::readTyped(const std::string& prompt, std::string& line, bool remember) {
  if (m_editor == nullptr || !m_terminal) {
    if (m_terminal && !prompt.empty()) out().write(prompt);
    return readLine(line) ? LineEditor::Typed : LineEditor::Ended;
  }
  // The editor redraws the prompt's last line; what comes before it is
  // written here.
  std::size_t lastLine = prompt.rfind('\n');
  if (lastLine != std::string::npos) out().write(prompt.substr(0, lastLine + 1));
  out().freshLine();
  out().flush();
  LineEditor::Result result =
      m_editor->edit(lastLine == std::string::npos ? prompt : prompt.substr(lastLine + 1), line, remember);
  out().markLineStart();
  return result;
}

Output& out() {
  static Output output(stdout);
  return output;
}

LineInput& in() {
  static LineInput input(stdin);
  return input;
}

namespace {

// What an answer says: false for Esc; <Enter> is made an empty line.
bool meant(std::string& line) {
  if (isEscape(line)) return false;
  line = enterAsEmpty(line);
  return true;
}

}  // namespace

bool answerWrittenPrompt(const std::string& prompt, std::string& line) {
  if (answersFromFile()) {
    if (!nextAnswer(prompt, line)) return false;
    out().write(line + "\n");
  } else {
    if (!in().readLine(line)) return false;
    if (!in().isTerminal()) out().write(line + "\n");
  }
  return meant(line);
}

bool promptLine(const std::string& prompt, std::string& line) {
  if (answersFromFile() || !in().isTerminal()) {
    out().write(prompt);
    return answerWrittenPrompt(prompt, line);
  }
  return in().readTyped(prompt, line, false) == LineEditor::Typed && meant(line);
}

}  // namespace lisp
