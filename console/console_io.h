// The console's one output stream and one input stream. Everything written
// (command line, prompts, princ) goes through Output in order; the LISP reader
// and the answers to selection prompts share LineInput line by line.
#pragma once

#include <cstdio>
#include <string>

namespace lisp {

// Output to a terminal goes out line by line, to a file or pipe in blocks;
// it is flushed before every prompt and after every error message.
class Output {
 public:
  explicit Output(std::FILE* file);
  // From here on everything goes to `file` instead.
  void sendTo(std::FILE* file);
  void write(const std::string& utf8);
  // Starts a new line unless the last thing written ended one.
  void freshLine();
  void flush();
  // The user ended a line by typing Enter at a terminal.
  void markLineStart() { m_atLineStart = true; }
  // The system's reason when some of the output could not be written (a
  // full disk, a closed pipe); empty while all of it was.
  const std::string& failure() const { return m_failure; }

 private:
  void check(bool written);

  std::FILE* m_file = nullptr;
  bool m_atLineStart = true;
  bool m_terminal = false;
  std::string m_failure;
};

class LineInput {
 public:
  explicit LineInput(std::FILE* file);
  // The next line without its line end; false at end of input.
  bool readLine(std::string& line);
  bool isTerminal() const { return m_terminal; }

 private:
  std::FILE* m_file;
  bool m_terminal;
};

Output& out();
LineInput& in();

// The user's answer to a prompt: the prompt is written, the next input
// line (or answer of the answers file) taken and, when no terminal shows
// the typing, echoed as one would. False at the end of input and for
// "<Esc>", as for a cancelled prompt; "<Enter>" is an empty answer.
bool promptLine(const std::string& prompt, std::string& line);

}  // namespace lisp
