// The display commands: the console shows no drawing, so each takes its
// inputs as the host would and changes nothing.
//   ZOOM  Specify corner of window, enter a scale factor (nX or nXP), or
//         [All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>:
//   PAN   Specify base point or displacement:  Specify second point:
//   REGEN, REGENALL, REDRAW, REDRAWALL: no prompt.
#include "drawing.h"

namespace lisp::commands {
namespace {

const char* const kZoomOptions[] = {"All", "Center", "Dynamic", "Extents", "Previous", "Scale", "Window", "Object"};

class Zoom : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::First:
        return Ask{"Specify corner of window, enter a scale factor (nX or nXP), or\n"
                   "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>",
                   kPoint | kNumber | kText | kEnter,
                   {std::begin(kZoomOptions), std::end(kZoomOptions)}};
      case Stage::Corner: return Ask{"Specify first corner", kPoint, {}};
      case Stage::Opposite: return Ask{"Specify opposite corner", kPoint, {}};
      case Stage::Center: return Ask{"Specify center point", kPoint, {}};
      case Stage::Magnification: return Ask{"Enter magnification or height", kNumber | kText | kEnter, {}};
      case Stage::Factor: return Ask{"Enter a scale factor (nX or nXP)", kNumber | kText, {}};
      case Stage::Objects: return Ask{"Select objects", kObjects, {}};
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    if (m_stage == Stage::First && input.kind == Input::Option) {
      const std::string& o = input.text;
      m_stage = o == "Window"   ? Stage::Corner
                : o == "Center" ? Stage::Center
                : o == "Scale"  ? Stage::Factor
                : o == "Object" ? Stage::Objects
                                : m_stage;
      return m_stage == Stage::First ? Outcome::Done : Outcome::More;
    }
    if (input.kind == Input::Point && (m_stage == Stage::First || m_stage == Stage::Corner)) {
      m_stage = Stage::Opposite;
      return Outcome::More;
    }
    if (m_stage == Stage::Center) {
      m_stage = Stage::Magnification;
      return Outcome::More;
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { First, Corner, Opposite, Center, Magnification, Factor, Objects };
  Stage m_stage = Stage::First;
};

class Pan : public Command {
 public:
  Ask ask() const override {
    return m_based ? Ask{"Specify second point", kPoint | kEnter, {}}
                   : Ask{"Specify base point or displacement", kPoint, {}};
  }
  Outcome take(const Input&) override {
    if (m_based) return Outcome::Done;
    m_based = true;
    return Outcome::More;
  }

 private:
  bool m_based = false;
};

class Regen : public ImmediateCommand {};

}  // namespace

std::unique_ptr<Command> makeZoom() { return std::make_unique<Zoom>(); }
std::unique_ptr<Command> makePan() { return std::make_unique<Pan>(); }
std::unique_ptr<Command> makeRegen() { return std::make_unique<Regen>(); }

}  // namespace lisp::commands
