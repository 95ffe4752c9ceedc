// SETVAR, and a system variable given as a command of its own name.
//   Enter variable name or [?]:  Enter new value for NAME <current>:
// The value is read as the variable's kind: a number, a point, or text.
#include "../answers.h"
#include "../printer.h"
#include "../sysvars.h"
#include "../text.h"
#include "../value.h"
#include "drawing.h"

namespace lisp::commands {
namespace {

class Setvar : public Command {
 public:
  explicit Setvar(std::string name = "") : m_name(std::move(name)) {}

  Ask ask() const override {
    if (m_name.empty()) return Ask{"Enter variable name or [?]", kText, {}};
    Value current = systemVariable(m_name);
    unsigned accepts = kEnter | (is(current, Type::Str) ? kText : is(current, Type::List) ? kPoint : kNumber);
    return Ask{"Enter new value for " + m_name + " <" + shownValue(current) + ">", accepts, {}};
  }

  Outcome take(const Input& input) override {
    if (m_name.empty()) {
      std::string name = upperAscii(trimmed(input.text));
      if (!systemVariable(name)) return refuse("Unknown variable name.  Type SETVAR ? for a list of variables.");
      m_name = name;
      return Outcome::More;
    }
    if (input.kind == Input::Enter) return Outcome::Done;
    Value current = systemVariable(m_name);
    Value value = input.kind == Input::Text ? makeString(input.text)
                  : input.kind == Input::Point
                      ? makeList({makeReal(input.point.x), makeReal(input.point.y), makeReal(input.point.z)})
                  : is(current, Type::Int) && input.number == static_cast<std::int32_t>(input.number)
                      ? makeInt(static_cast<std::int32_t>(input.number))
                      : makeReal(input.number);
    try {
      setSystemVariable(m_name, value);
    } catch (const LispError&) {
      return refuse("Invalid value for " + m_name + ".");
    }
    return Outcome::Done;
  }

 private:
  std::string m_name;
};

}  // namespace

std::unique_ptr<Command> makeSetvar() { return std::make_unique<Setvar>(); }
std::unique_ptr<Command> makeVariable(const std::string& name) { return std::make_unique<Setvar>(name); }

}  // namespace lisp::commands
