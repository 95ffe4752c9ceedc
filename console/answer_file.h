// The user's answers to prompts, from a file (--answers FILE) instead of
// standard input: one answer a line, taken in order by every prompt. The
// tokens every prompt reads: "<Enter>" (or an empty line) and "<Esc>",
// which cancels the prompt as Esc does. A run that leaves answers unused,
// or meets a prompt when none is left, is told so at its end.
#pragma once

#include <string>

namespace lisp {

// False with the reason when the file cannot be read.
bool useAnswersFile(const std::string& path, std::string& error);
bool answersFromFile();
// The next answer for `prompt`; false when none is left (noted, for the
// end of the run).
bool nextAnswer(const std::string& prompt, std::string& line);
// At the end of the run: answers left over and prompts left unanswered,
// on standard error; false when there were any.
bool answersAllUsed();

// What an answer line says: Esc (a cancel), or the line, "<Enter>" made empty.
bool isEscape(const std::string& line);
std::string enterAsEmpty(const std::string& line);

}  // namespace lisp
