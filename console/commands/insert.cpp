// INSERT (-INSERT): a reference to a block the drawing defines, with the
// block's attributes.
//   Enter block name or [?]:  Specify insertion point or [Scale/X/Y/Rotate]:
//   Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>:
//   Enter Y scale factor <use X scale factor>:  Specify rotation angle <0>:
//   Enter attribute values  <prompt> <default>:  ...
//   Verify attribute values  <prompt> <value>:  ...  (those that ask it)
// Scale, X, Y and Rotate at the insertion point ask their value first.
// Each attribute definition of the block but a constant one gives the
// reference an ATTRIB, placed as the reference places its block; the
// values are asked (preset ones excepted) while ATTREQ is 1, and are the
// defaults otherwise. With ATTDIA 1 the console asks on the command line
// too: it has no dialog for them.
#include <cmath>

#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "selecting.h"

namespace lisp::commands {
namespace {

// Attribute definition flags (70).
const long long kConstant = 2, kVerify = 4, kPreset = 8;

struct Attribute {
  Data definition;  // the ATTDEF's data
  std::string value;
  bool asked = false;
};

std::string textOf(const Data& data, int code) { return toUtf8(groupValue(data, code).text); }
long long flagsOf(const Data& data) { return groupValue(data, 70).integer; }

std::vector<Attribute> attributesOfBlock(const std::string& block) {
  std::vector<Attribute> attributes;
  bool asking = integerVariable("ATTREQ") != 0;
  for (AcDbObjectId id : zqsim::blockEntities(toWide(block))) {
    if (entityType(id) != "ATTDEF") continue;
    Data definition = copyData(id);
    long long flags = flagsOf(definition);
    if (flags & kConstant) continue;
    attributes.push_back(Attribute{definition, textOf(definition, 1), asking && !(flags & kPreset)});
  }
  return attributes;
}

// The ATTRIB of a definition, placed as the reference places its block: a
// definition on layer 0 takes the reference's layer, as its block's
// entities on layer 0 do.
Data attributeData(const Attribute& attribute, const Transform& placed, double x, double y, double rotation) {
  Data data = {{0, text("ATTRIB")}};
  for (const zqsim::DataGroup& group : attribute.definition) {
    switch (group.code) {
      case 0:
      case 3: break;
      case 8:
        if (toUtf8(group.value.text) != "0") data.push_back(group);
        break;
      case 10:
      case 11: data.push_back({group.code, pointValue(placed(pointOf(group.value)))}); break;
      case 40: data.push_back({40, real(cleaned(numberOf(group.value) * std::fabs(y)))}); break;
      case 41: data.push_back({41, real(cleaned(numberOf(group.value) * std::fabs(x / y)))}); break;
      case 50: data.push_back({50, real(normalAngle(numberOf(group.value) + rotation))}); break;
      case 1: data.push_back({1, text(attribute.value)}); break;
      default: data.push_back(group);
    }
  }
  return data;
}

class Insert : public Command {
 public:
  Ask ask() const override {
    switch (m_stage) {
      case Stage::Name: return Ask{"Enter block name or [?]", kText, {}};
      case Stage::Point:
        return Ask{"Specify insertion point or [Scale/X/Y/Rotate]", kPoint, {"Scale", "X", "Y", "Rotate"}};
      case Stage::Preset: return Ask{"Specify " + m_preset + " <1>", kNumber | kEnter, {}};
      case Stage::XScale:
        return Ask{"Enter X scale factor, specify opposite corner, or [Corner/XYZ] <1>", kNumber | kEnter, {}};
      case Stage::YScale: return Ask{"Enter Y scale factor <use X scale factor>", kNumber | kEnter, {}};
      case Stage::Rotation: return Ask{"Specify rotation angle <0>", kPoint | kNumber | kEnter, {}};
      case Stage::Value: return valueAsk();
    }
    return Ask{};
  }

  Outcome take(const Input& input) override {
    switch (m_stage) {
      case Stage::Name: {
        std::string name = input.text;
        if (name.find('=') != std::string::npos) return refuse("Blocks from files are not available here.");
        m_name = recordNamed(L"BLOCK", trimmed(name));
        if (m_name.empty()) return refuse("Block \"" + name + "\" not found.");
        m_stage = Stage::Point;
        return Outcome::More;
      }
      case Stage::Point:
        if (input.kind == Input::Option) {
          m_preset = input.text == "Rotate"  ? "rotation angle"
                     : input.text == "Scale" ? "scale factor"
                                             : input.text + " scale factor";
          m_presetOption = input.text;
          m_stage = Stage::Preset;
          return Outcome::More;
        }
        m_point = input.point;
        m_stage = m_rotationSet ? Stage::Rotation : m_scaled ? Stage::Rotation : Stage::XScale;
        if (m_rotationSet && m_scaled) return placed();
        return Outcome::More;
      case Stage::Preset: {
        double value = input.kind == Input::Number ? input.number : m_presetOption == "Rotate" ? 0 : 1;
        if (m_presetOption == "Rotate") m_rotation = radians(value), m_rotationSet = true;
        else if (m_presetOption == "X") m_x = value, m_scaled = true;
        else if (m_presetOption == "Y") m_y = value, m_scaled = true;
        else m_x = m_y = m_z = value, m_scaled = true;
        m_stage = Stage::Point;
        return Outcome::More;
      }
      case Stage::XScale:
        if (input.kind == Input::Number) m_x = m_y = m_z = input.number;
        m_stage = Stage::YScale;
        return Outcome::More;
      case Stage::YScale:
        if (input.kind == Input::Number) m_y = input.number;
        if (m_rotationSet) return placed();
        m_stage = Stage::Rotation;
        return Outcome::More;
      case Stage::Rotation:
        if (input.kind == Input::Number) m_rotation = radians(input.number);
        if (input.kind == Input::Point) m_rotation = angleTo(m_point, input.point);
        return placed();
      case Stage::Value:
        if (input.kind == Input::Text) m_attributes[m_steps[m_step]].value = input.text;
        return nextValue();
    }
    return Outcome::Done;
  }

 private:
  enum class Stage { Name, Point, Preset, XScale, YScale, Rotation, Value };

  Ask valueAsk() const {
    const Attribute& attribute = m_attributes[m_steps[m_step]];
    std::string prompt = textOf(attribute.definition, 3);
    if (prompt.empty()) prompt = textOf(attribute.definition, 2);
    const std::string& shown = m_verifying ? attribute.value : textOf(attribute.definition, 1);
    return Ask{shown.empty() ? prompt : prompt + " <" + shown + ">", kText | kEnter, {}};
  }

  // Where the reference stands is known: each attribute asked is asked in
  // turn, then those that ask to be verified once more.
  Outcome placed() {
    if (m_x == 0 || m_y == 0) return refuse("Value must be nonzero.");
    m_attributes = attributesOfBlock(m_name);
    for (std::size_t i = 0; i < m_attributes.size(); ++i)
      if (m_attributes[i].asked) m_steps.push_back(i);
    std::size_t asked = m_steps.size();
    for (std::size_t i = 0; i < asked; ++i)
      if (flagsOf(m_attributes[m_steps[i]].definition) & kVerify) m_steps.push_back(m_steps[i]);
    m_verifyFrom = asked;
    if (m_steps.empty()) return make();
    say("Enter attribute values");
    m_stage = Stage::Value;
    return Outcome::More;
  }

  // The last answer makes the reference; refused, its prompt stands and a
  // new answer tries again.
  Outcome nextValue() {
    if (m_step + 1 == m_steps.size()) return make();
    if (++m_step == m_verifyFrom) {
      m_verifying = true;
      say("Verify attribute values");
    }
    return Outcome::More;
  }

  Outcome make() {
    Data reference = {{0, text("INSERT")}, {2, text(m_name)}, {10, pointValue(m_point)}, {41, real(m_x)},
                      {42, real(m_y)},     {43, real(m_z)},   {50, real(m_rotation)}};
    if (!m_attributes.empty()) reference.push_back({66, integer(1)});
    if (drawEntity(reference).isNull()) return refuse("The block could not be inserted.");
    if (m_attributes.empty()) return Outcome::Done;
    Point base = pointOf(groupValue(zqsim::tableRecordData(zqsim::tableRecord(L"BLOCK", toWide(m_name))), 10));
    Transform placement = Transform::placed(base, m_point, m_x, m_y, m_rotation);
    for (const Attribute& attribute : m_attributes)
      if (drawEntity(attributeData(attribute, placement, m_x, m_y, m_rotation)).isNull())
        return refuse("The block's attributes could not be made.");
    drawEntity({{0, text("SEQEND")}});
    return Outcome::Done;
  }

  Stage m_stage = Stage::Name;
  std::string m_name, m_preset, m_presetOption;
  Point m_point;
  double m_x = 1, m_y = 1, m_z = 1, m_rotation = 0;
  bool m_scaled = false, m_rotationSet = false;
  std::vector<Attribute> m_attributes;
  std::vector<std::size_t> m_steps;  // the attributes asked, by index, in the order asked
  std::size_t m_step = 0, m_verifyFrom = 0;
  bool m_verifying = false;
};

}  // namespace

std::unique_ptr<Command> makeInsert() { return std::make_unique<Insert>(); }

}  // namespace lisp::commands
