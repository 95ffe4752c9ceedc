#include "line_editor.h"

#include <cstdlib>

#if defined(ZQ_HAVE_LIBEDIT)
#include <histedit.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <clocale>
#include <cwchar>

#include "signals.h"
#endif

namespace lisp {

std::string historyPath() {
  if (const char* path = std::getenv("ZQHOST_HISTORY")) return path;
  const char* home = std::getenv("HOME");
  return home != nullptr ? std::string(home) + "/.zqhost_history" : "";
}

#if !defined(ZQ_HAVE_LIBEDIT)
std::unique_ptr<LineEditor> makeLineEditor(const char*, EvaluatorState&) { return nullptr; }
#else
namespace {

const int kHistorySize = 1000;

// Ctrl-C reaches the thread that waits for signals: while a line is being
// typed it wakes the editor through a pipe, which gives up the line;
// otherwise it asks the evaluation to stop at its next step.
class Libedit : public LineEditor {
 public:
  Libedit(const char* program, EvaluatorState& evaluation) : m_evaluation(evaluation) {
    std::setlocale(LC_CTYPE, "");
    if (pipe(m_wake) != 0) m_wake[0] = m_wake[1] = -1;
    m_editLine = el_init(program, stdin, stdout, stderr);
    m_history = history_init();
    HistEvent event;
    history(m_history, &event, H_SETSIZE, kHistorySize);
    history(m_history, &event, H_SETUNIQUE, 1);
    m_historyPath = historyPath();
    if (!m_historyPath.empty()) history(m_history, &event, H_LOAD, m_historyPath.c_str());
    el_set(m_editLine, EL_CLIENTDATA, this);
    el_set(m_editLine, EL_EDITOR, "emacs");
    el_set(m_editLine, EL_HIST, history, m_history);
    el_set(m_editLine, EL_PROMPT, &Libedit::promptOf);
    el_set(m_editLine, EL_GETCFN, &Libedit::nextCharacter);
    // The wide form: the narrow one copies the name and help, and never frees them.
    el_wset(m_editLine, EL_ADDFN, L"zq-cancel", L"give up the line", &Libedit::cancelLine);
    el_set(m_editLine, EL_BIND, "^C", "zq-cancel", nullptr);
    el_source(m_editLine, nullptr);  // the user's ~/.editrc
    s_running.store(this);
    interruptWith(&Libedit::interrupt);
  }

  ~Libedit() override {
    interruptWith(nullptr);
    s_running.store(nullptr);
    HistEvent event;
    if (!m_historyPath.empty()) history(m_history, &event, H_SAVE, m_historyPath.c_str());
    el_end(m_editLine);
    history_end(m_history);
    if (m_wake[0] >= 0) close(m_wake[0]), close(m_wake[1]);
  }

  Result edit(const std::string& prompt, std::string& line, bool remember) override {
    m_prompt = prompt;
    m_cancelled = false;
    m_editing.store(true);
    int count = 0;
    const char* typed = el_gets(m_editLine, &count);
    m_editing.store(false);
    if (m_cancelled) {
      std::fputs("\n", stdout);
      return Cancelled;
    }
    if (typed == nullptr || count <= 0) {
      std::fputs("\n", stdout);
      return Ended;
    }
    line.assign(typed, count);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    HistEvent event;
    if (remember && line.find_first_not_of(" \t") != std::string::npos)
      history(m_history, &event, H_ENTER, line.c_str());
    return Typed;
  }

 private:
  static Libedit* of(EditLine* editLine) {
    void* data = nullptr;
    el_get(editLine, EL_CLIENTDATA, &data);
    return static_cast<Libedit*>(data);
  }

  static char* promptOf(EditLine* editLine) { return const_cast<char*>(of(editLine)->m_prompt.c_str()); }

  // Standard input, a character at a time, or a Ctrl-C from the pipe.
  static int nextCharacter(EditLine* editLine, wchar_t* character) {
    Libedit& editor = *of(editLine);
    std::mbstate_t state{};
    for (;;) {
      pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {editor.m_wake[0], POLLIN, 0}};
      if (poll(watched, editor.m_wake[0] >= 0 ? 2 : 1, -1) < 0) continue;
      if (watched[1].revents & POLLIN) {
        char drained;
        if (read(editor.m_wake[0], &drained, 1) == 1) {
          *character = L'\x03';
          return 1;
        }
      }
      if (!(watched[0].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char byte;
      ssize_t got = read(STDIN_FILENO, &byte, 1);
      if (got <= 0) return got == 0 ? 0 : -1;
      std::size_t made = std::mbrtowc(character, &byte, 1, &state);
      if (made == static_cast<std::size_t>(-2)) continue;  // more bytes of the character to come
      if (made == static_cast<std::size_t>(-1)) {
        *character = static_cast<unsigned char>(byte);  // not of the locale's encoding: as it is
        state = std::mbstate_t{};
      }
      return 1;
    }
  }

  static unsigned char cancelLine(EditLine* editLine, int) {
    of(editLine)->m_cancelled = true;
    return CC_NEWLINE;
  }

  // On the thread that waits for signals.
  static void interrupt() {
    Libedit* editor = s_running.load();
    if (editor == nullptr) return;
    if (editor->m_editing.load()) {
      char wake = 1;
      if (write(editor->m_wake[1], &wake, 1) != 1) return;
      return;
    }
    editor->m_evaluation.interruption.store(Interruption::Cancel);
  }

  EvaluatorState& m_evaluation;
  EditLine* m_editLine = nullptr;
  History* m_history = nullptr;
  std::string m_historyPath;
  std::string m_prompt;
  bool m_cancelled = false;
  std::atomic<bool> m_editing{false};
  int m_wake[2] = {-1, -1};
  static std::atomic<Libedit*> s_running;
};

std::atomic<Libedit*> Libedit::s_running{nullptr};

}  // namespace

std::unique_ptr<LineEditor> makeLineEditor(const char* program, EvaluatorState& evaluation) {
  return std::unique_ptr<LineEditor>(new Libedit(program, evaluation));
}
#endif

}  // namespace lisp
