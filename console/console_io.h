// The console's one output stream and one input stream. Everything written
// (command line, prompts, princ) goes through Output in order; the LISP reader
// and the answers to selection prompts share LineInput line by line.
#pragma once

#include <cstdio>
#include <string>

namespace lisp {

// Output to a terminal goes out as it is written (a loop's progress shows
// while it runs), to a file or pipe in blocks; it is flushed before every
// prompt and after every error message.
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
  // The terminal wrote on the line (its echo of ^C).
  void markMidLine() { m_atLineStart = false; }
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

// What edits a line typed at a terminal (zqhost's is on libedit): it
// shows the prompt and answers the line, the end of input (Ctrl-D on an
// empty line) or a cancel (Ctrl-C). `remember`: the line goes into the
// history.
class LineEditor {
 public:
  enum Result { Typed, Ended, Cancelled };
  virtual ~LineEditor() = default;
  virtual Result edit(const std::string& prompt, std::string& line, bool remember) = 0;
};

class LineInput {
 public:
  explicit LineInput(std::FILE* file);
  // The next line without its line end; false at end of input.
  bool readLine(std::string& line);
  // The same, `prompt` shown first at a terminal, on a line of its own:
  // by the editor when there is one, which can also answer a cancel.
  LineEditor::Result readTyped(const std::string& prompt, std::string& line, bool remember);
  bool isTerminal() const { return m_terminal; }
  // Null for none; the editor outlives its use here.
  void setEditor(LineEditor* editor) { m_editor = editor; }

 private:
  std::FILE* m_file;
  bool m_terminal;
  LineEditor* m_editor = nullptr;
};

Output& out();
LineInput& in();

// The user's answer to a prompt: the prompt is written, the next input
// line (or answer of the answers file) taken and, when no terminal shows
// the typing, echoed as one would. False at the end of input and for
// "<Esc>", as for a cancelled prompt; "<Enter>" is an empty answer.
bool promptLine(const std::string& prompt, std::string& line);
// The same for a prompt the caller has written already (a command's).
bool answerWrittenPrompt(const std::string& prompt, std::string& line);

}  // namespace lisp
