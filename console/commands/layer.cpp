// LAYER (-LAYER): the drawing's layers.
//   Enter an option
//   [?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/TRansparency/Plot/Freeze/Thaw/LOck/Unlock/Description]:
//   ("" ends the command; each option asks its own and comes back here)
//   Make and Set turn the layer on; Set refuses a frozen one.
//   OFF of the current layer asks: Really want layer NAME (the CURRENT layer) off? <N>:
//   Freeze passes it by: Cannot freeze layer "NAME".  It is the CURRENT layer.
//   Rename: Enter old layer name:  Enter new layer name:  (the entities on it, and CLAYER, follow)
//   LWeight: Enter lineweight (0.0mm-2.11mm):  (the nearest of the host's weights)
//     Enter name list of layer(s) for lineweight 0.30mm <current>:
//   TRansparency: Enter transparency value (0-90):  Enter name list of layer(s) for transparency 50% <current>:
//   Description: Enter layer description:  Enter name list of layer(s) for description <current>:
//   (both kept in the layer's extended data, as the host keeps them)
//   Color: Enter color name or number (1-255) or [Truecolor/COlorbook]:
//     Truecolor: Red, Green, Blue:  (kept in 420 beside the nearest index)
//     COlorbook: Enter Color Book name:  (there are none)
//     Enter name list of layer(s) for color 0,191,255 <current>:
//   Plot: Enter a plotting preference [Plot/No plot] <Plot>:
//     Enter layer name(s) for this plot preference <current>:
//   MATerial: Enter material name <Global>:  Enter name list of layer(s) for material "Global" <current>:
//     (a drawing here holds no material but Global, which every layer has)
//   PStyle: only in a drawing of named plot styles, and these use color-dependent ones.
// Name lists are comma-separated wild-card patterns, case ignored.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "../../common/wildcard.h"
#include "../answers.h"
#include "../sysvars.h"
#include "../text.h"
#include "../value.h"
#include "colors.h"
#include "drawing.h"

namespace lisp::commands {
namespace {

// What each option does to the layers its name list matches.
enum class Edit {
  None,
  On,
  Off,
  Freeze,
  Thaw,
  Lock,
  Unlock,
  Color,
  Linetype,
  Lineweight,
  Transparency,
  Plot,
  Description,
  Material
};

struct LayerOption {
  const char* name;
  Edit edit;
  const char* namesPrompt;  // the name list prompt, or null for an option of its own
};

const LayerOption kOptions[] = {
    {"?", Edit::None, nullptr},
    {"Make", Edit::None, nullptr},
    {"Set", Edit::None, nullptr},
    {"New", Edit::None, nullptr},
    {"Rename", Edit::None, nullptr},
    {"ON", Edit::On, "Enter name list of layer(s) to turn On"},
    {"OFF", Edit::Off, "Enter name list of layer(s) to turn Off"},
    {"Color", Edit::Color, nullptr},
    {"Ltype", Edit::Linetype, nullptr},
    {"LWeight", Edit::Lineweight, nullptr},
    {"TRansparency", Edit::Transparency, nullptr},
    {"Plot", Edit::Plot, nullptr},
    {"Freeze", Edit::Freeze, "Enter name list of layer(s) to freeze"},
    {"Thaw", Edit::Thaw, "Enter name list of layer(s) to thaw"},
    {"LOck", Edit::Lock, "Enter name list of layer(s) to lock"},
    {"Unlock", Edit::Unlock, "Enter name list of layer(s) to unlock"},
    {"Description", Edit::Description, nullptr},
    {"MATerial", Edit::Material, nullptr},
    {"PStyle", Edit::None, nullptr},
};

const LayerOption* optionNamed(const std::string& name) {
  for (const LayerOption& option : kOptions)
    if (name == option.name) return &option;
  return nullptr;
}

const char* const kColorNames[] = {"red", "yellow", "green", "cyan", "blue", "magenta", "white"};

// A color by number (1-255) or by one of the seven names; 0 for none.
int colorNumber(const std::string& given) {
  std::string word = lowerAscii(trimmed(given));
  for (int i = 0; i < 7; ++i)
    if (word == kColorNames[i]) return i + 1;
  char* end = nullptr;
  long n = std::strtol(word.c_str(), &end, 10);
  return !word.empty() && *end == '\0' && n >= 1 && n <= 255 ? static_cast<int>(n) : 0;
}

std::string currentLayer() { return as<String>(systemVariable("CLAYER")).text; }

AcDbObjectId layerNamed(const std::string& name) { return zqsim::tableRecord(L"LAYER", toWide(trimmed(name))); }

long long recordInteger(AcDbObjectId layer, int code) {
  zqsim::Value v = groupValue(zqsim::tableRecordData(layer), code);
  return v.kind == zqsim::Value::Int ? v.integer : 0;
}

std::string recordText(AcDbObjectId layer, int code) {
  return toUtf8(groupValue(zqsim::tableRecordData(layer), code).text);
}

class Layer : public Command {
 public:
  Ask ask() const override {
    if (m_option == nullptr)
      return Ask{
          "Enter an option\n[?/Make/Set/New/Rename/ON/OFF/Color/Ltype/LWeight/TRansparency/Plot/Freeze/Thaw/LOck/Unlock/"
          "Description]",
          kEnter, optionNames()};
    if (m_confirming)
      return Ask{"Really want layer " + currentLayer() + " (the CURRENT layer) off? <N>", kEnter, {"Yes", "No"}};
    const std::string name = m_option->name;
    if (name == "?") return Ask{"Enter layer name(s) to list <*>", kText | kEnter, {}};
    if (name == "Make")
      return Ask{"Enter name for new layer (becomes the current layer) <" + currentLayer() + ">", kText | kEnter, {}};
    if (name == "Set") return Ask{"Enter layer name to make current <" + currentLayer() + ">", kText | kEnter, {}};
    if (name == "New") return Ask{"Enter name list for new layer(s)", kText | kEnter, {}};
    if (name == "Rename") return Ask{m_renamed.empty() ? "Enter old layer name" : "Enter new layer name", kText, {}};
    if (name == "MATerial" && m_material.empty()) return Ask{"Enter material name <Global>", kText | kEnter, {}};
    if (name == "MATerial")
      return Ask{"Enter name list of layer(s) for material \"" + m_material + "\" <" + currentLayer() + ">",
                 kText | kEnter,
                 {}};
    if (m_option->edit == Edit::Color && m_color == 0 && m_colorAsk == ColorAsk::Index)
      return Ask{"Enter color name or number (1-255) or [Truecolor/COlorbook]", kText, {"Truecolor", "COlorbook"}};
    if (m_option->edit == Edit::Color && m_color == 0)
      return Ask{m_colorAsk == ColorAsk::Rgb ? "Red, Green, Blue" : "Enter Color Book name", kText, {}};
    if (m_option->edit == Edit::Color)
      return Ask{"Enter name list of layer(s) for color " +
                     (m_trueColor < 0 ? std::to_string(m_color) : trueColorText(m_trueColor)) + " <" + currentLayer() +
                     ">",
                 kText | kEnter,
                 {}};
    if (m_option->edit == Edit::Linetype && m_linetype.empty())
      return Ask{"Enter a loaded linetype name <Continuous>", kText | kEnter, {}};
    if (m_option->edit == Edit::Linetype)
      return Ask{"Enter name list of layer(s) for linetype \"" + m_linetype + "\" <" + currentLayer() + ">",
                 kText | kEnter,
                 {}};
    if (m_option->edit == Edit::Lineweight && m_lineweight < 0)
      return Ask{"Enter lineweight (0.0mm-2.11mm)", kNumber | kText, {}};
    if (m_option->edit == Edit::Lineweight)
      return Ask{
          "Enter name list of layer(s) for lineweight " + lineweightText(m_lineweight) + " <" + currentLayer() + ">",
          kText | kEnter,
          {}};
    if (m_option->edit == Edit::Plot && m_plot < 0)
      return Ask{"Enter a plotting preference [Plot/No plot] <Plot>", kEnter, {"Plot", "No plot"}};
    if (m_option->edit == Edit::Plot)
      return Ask{"Enter layer name(s) for this plot preference <" + currentLayer() + ">", kText | kEnter, {}};
    if (m_option->edit == Edit::Transparency && m_transparency < 0)
      return Ask{"Enter transparency value (0-90)", kNumber, {}};
    if (m_option->edit == Edit::Transparency)
      return Ask{"Enter name list of layer(s) for transparency " + std::to_string(m_transparency) + "% <" +
                     currentLayer() + ">",
                 kText | kEnter,
                 {}};
    if (m_option->edit == Edit::Description && !m_described) return Ask{"Enter layer description", kText | kEnter, {}};
    if (m_option->edit == Edit::Description)
      return Ask{"Enter name list of layer(s) for description <" + currentLayer() + ">", kText | kEnter, {}};
    return Ask{m_option->namesPrompt, kText, {}};
  }

  Outcome take(const Input& input) override {
    if (m_option == nullptr) {
      if (input.kind == Input::Enter) return Outcome::Done;
      m_option = optionNamed(input.text);
      if (m_option->name != std::string("PStyle")) return Outcome::More;
      m_option = nullptr;
      return refuse("Plot style names are used only in drawings of named plot styles.");
    }
    if (m_confirming) {
      if (input.kind == Input::Option && input.text == "Yes") changeEntity(layerNamed(currentLayer()), turnedOff());
      endOption();
      return Outcome::More;
    }
    if (m_option->edit == Edit::Lineweight && m_lineweight < 0) return lineweight(input);
    if (m_option->edit == Edit::Transparency && m_transparency < 0) {
      if (input.number < 0 || input.number > 90 || input.number != std::floor(input.number))
        return refuse("Requires an integer between 0 and 90.");
      m_transparency = static_cast<int>(input.number);
      return Outcome::More;
    }
    if (m_option->edit == Edit::Description && !m_described) {
      m_description = input.kind == Input::Enter ? std::string() : input.text;
      m_described = true;
      return Outcome::More;
    }
    if (m_option->edit == Edit::Plot && m_plot < 0) {
      m_plot = input.kind == Input::Option && input.text == "No plot" ? 0 : 1;
      return Outcome::More;
    }
    Outcome outcome = answer(input.kind == Input::Enter ? std::string() : trimmed(input.text));
    if (!m_staying) endOption();
    m_staying = false;
    return outcome;
  }

 private:
  static std::vector<std::string> optionNames() {
    std::vector<std::string> names;
    for (const LayerOption& option : kOptions) names.push_back(option.name);
    return names;
  }

  // Back at the options prompt, with nothing of the option kept.
  void endOption() {
    m_option = nullptr, m_color = 0, m_trueColor = -1, m_colorAsk = ColorAsk::Index, m_linetype.clear(), m_lineweight = -1, m_plot = -1, m_renamed.clear(), m_material.clear();
    m_transparency = -1, m_described = false, m_confirming = false;
  }

  // An answer to the option's prompt; m_staying when the option asks more.
  Outcome answer(const std::string& typed) {
    const std::string name = m_option->name;
    if (name == "?") return list(typed.empty() ? "*" : typed);
    if (name == "Make") {
      std::string layer = typed.empty() ? currentLayer() : typed;
      if (layerNamed(layer).isNull() && zqsim::newLayer(toWide(layer)).isNull()) return refuse("Invalid layer name.");
      return makeCurrent(layer);
    }
    if (name == "Set") {
      if (typed.empty()) return Outcome::More;
      if (layerNamed(typed).isNull()) return refuse("Cannot find layer \"" + typed + "\".");
      if (recordInteger(layerNamed(typed), 70) & 1)
        return refuse("Cannot set layer \"" + recordNamed(L"LAYER", typed) + "\" current: it is frozen.");
      return makeCurrent(typed);
    }
    if (name == "New") {
      std::size_t start = 0;
      while (start <= typed.size() && !typed.empty()) {
        std::size_t comma = typed.find(',', start);
        std::string layer =
            trimmed(typed.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (!layer.empty() && layerNamed(layer).isNull() && zqsim::newLayer(toWide(layer)).isNull())
          return refuse("Invalid layer name.");
        if (comma == std::string::npos) break;
        start = comma + 1;
      }
      return Outcome::More;
    }
    if (name == "Rename") return rename(typed);
    if (name == "MATerial" && m_material.empty()) {
      std::string wanted = typed.empty() ? "Global" : typed;
      if (lowerAscii(wanted) != "global") return refuse("Material \"" + wanted + "\" not found.");
      m_material = "Global";
      m_staying = true;
      return Outcome::More;
    }
    if (m_option->edit == Edit::Color && m_color == 0) return color(typed);
    if (m_option->edit == Edit::Linetype && m_linetype.empty()) {
      std::string wanted = typed.empty() ? "Continuous" : typed;
      m_linetype = recordNamed(L"LTYPE", wanted);
      if (m_linetype.empty()) return refuse("Linetype \"" + wanted + "\" not found.");
      m_staying = true;
      return Outcome::More;
    }
    return editLayers(typed.empty() ? currentLayer() : typed);
  }

  // An index or name; Truecolor's R,G,B; COlorbook's book, which is never found.
  Outcome color(const std::string& typed) {
    m_staying = true;
    if (m_colorAsk == ColorAsk::Index && (typed == "Truecolor" || typed == "COlorbook")) {
      m_colorAsk = typed == "Truecolor" ? ColorAsk::Rgb : ColorAsk::Book;
      return Outcome::More;
    }
    m_staying = false;
    if (m_colorAsk == ColorAsk::Book) return refuse(colorBookRefusal(typed));
    if (m_colorAsk == ColorAsk::Rgb) {
      m_trueColor = trueColorOf(typed);
      if (m_trueColor < 0) return refuse("Invalid color.");
      m_color = nearestColorIndex(m_trueColor);
    } else {
      m_color = colorNumber(typed);
    }
    if (m_color == 0) return refuse("Invalid color.");
    m_staying = true;
    return Outcome::More;
  }

  // The old name, then the new one; a refusal goes back to the options.
  Outcome rename(const std::string& typed) {
    if (m_renamed.empty()) {
      m_renamed = recordNamed(L"LAYER", typed);
      if (m_renamed.empty()) return refuse("Cannot find layer \"" + typed + "\".");
      if (m_renamed == "0") return refuse("Cannot rename layer \"0\".");
      m_staying = true;
      return Outcome::More;
    }
    std::string taken = recordNamed(L"LAYER", typed);
    if (!taken.empty() && lowerAscii(taken) != lowerAscii(m_renamed))
      return refuse("Layer \"" + taken + "\" already exists.");
    bool current = lowerAscii(currentLayer()) == lowerAscii(m_renamed);
    if (!zqsim::renameLayer(toWide(m_renamed), toWide(typed))) return refuse("Invalid layer name.");
    if (current) setSystemVariable("CLAYER", makeString(typed));
    return Outcome::More;
  }

  // A lineweight in millimetres; one the host lacks is taken as the
  // nearest it has, as the host takes it.
  Outcome lineweight(const Input& input) {
    double mm = 0;
    std::string typed = input.kind == Input::Text ? lowerAscii(trimmed(input.text)) : std::string();
    if (typed.size() > 2 && typed.compare(typed.size() - 2, 2, "mm") == 0) typed.resize(typed.size() - 2);
    char* end = nullptr;
    if (input.kind == Input::Number) mm = input.number;
    else mm = std::strtod(typed.c_str(), &end);
    if ((input.kind != Input::Number && (typed.empty() || *end != '\0')) || !(mm >= 0))
      return refuse("Invalid lineweight.");
    int nearest = 0;
    for (int hundredths = 0; hundredths <= 211; ++hundredths)
      if (zqsim::isLineweight(hundredths) && std::fabs(hundredths - mm * 100) < std::fabs(nearest - mm * 100))
        nearest = hundredths;
    m_lineweight = nearest;
    return Outcome::More;
  }

  static std::string lineweightText(int hundredths) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2fmm", hundredths / 100.0);
    return text;
  }

  // A layer that is off is turned on as it becomes current.
  Outcome makeCurrent(const std::string& layer) {
    AcDbObjectId record = layerNamed(layer);
    long long color = recordInteger(record, 62);
    if (color < 0) changeEntity(record, withTrueColor(record, -color));
    setSystemVariable("CLAYER", makeString(recordNamed(L"LAYER", layer)));
    return Outcome::More;
  }

  Outcome editLayers(const std::string& patterns) {
    bool any = false;
    for (AcDbObjectId layer : zqsim::tableRecords(L"LAYER")) {
      std::wstring name = toWide(recordText(layer, 2));
      if (!wildcard::matches(name, toWide(patterns), true)) continue;
      any = true;
      bool current = lowerAscii(toUtf8(name)) == lowerAscii(currentLayer());
      if (current && m_option->edit == Edit::Off) {
        m_confirming = m_staying = true;  // asked once the others are off
        continue;
      }
      if (current && m_option->edit == Edit::Freeze) {
        say("Cannot freeze layer \"" + toUtf8(name) + "\".  It is the CURRENT layer.");
        continue;
      }
      if (m_option->edit == Edit::Transparency)
        zqsim::setLayerExtendedData(name, L"AcCmTransparency", transparencyData());
      else if (m_option->edit == Edit::Description)
        zqsim::setLayerExtendedData(name, L"AcAecLayerStandard", descriptionData());
      else if (m_option->edit == Edit::Material)
        continue;  // Global, which the layer has
      else changeEntity(layer, edited(layer));
    }
    if (!any) say("No matching layer names found.");
    return Outcome::More;
  }

  // The host's alpha word: opaque is 255; none at all for 0%.
  Data transparencyData() const {
    if (m_transparency == 0) return {};
    return {{1071, integer(0x02000000LL | ((100 - m_transparency) * 255 / 100))}};
  }

  // An empty string, then the description; none for no description.
  Data descriptionData() const {
    if (m_description.empty()) return {};
    return {{1000, text("")}, {1000, text(m_description)}};
  }

  static Data turnedOff() {
    AcDbObjectId layer = layerNamed(currentLayer());
    long long color = recordInteger(layer, 62);
    return withTrueColor(layer, color < 0 ? color : -color);
  }

  // The color index, with the true color the layer has: an index alone
  // would replace it, and turning a layer on or off keeps its color.
  static Data withTrueColor(AcDbObjectId layer, long long index) {
    Data color = {{62, integer(index)}};
    zqsim::Value rgb = groupValue(zqsim::objectData(layer), 420);
    if (rgb.kind == zqsim::Value::Int) color.push_back({420, rgb});
    return color;
  }

  Data edited(AcDbObjectId layer) const {
    long long color = recordInteger(layer, 62), flags = recordInteger(layer, 70);
    long long shown = color < 0 ? -color : color;
    switch (m_option->edit) {
      case Edit::On: return withTrueColor(layer, shown);
      case Edit::Off: return withTrueColor(layer, -shown);
      case Edit::Color: {
        Data changed = {{62, integer(color < 0 ? -m_color : m_color)}};
        if (m_trueColor >= 0) changed.push_back({420, integer(m_trueColor)});
        return changed;
      }
      case Edit::Freeze: return {{70, integer(flags | 1)}};
      case Edit::Thaw: return {{70, integer(flags & ~1LL)}};
      case Edit::Lock: return {{70, integer(flags | 4)}};
      case Edit::Unlock: return {{70, integer(flags & ~4LL)}};
      case Edit::Linetype: return {{6, text(m_linetype)}};
      case Edit::Lineweight: return {{370, integer(m_lineweight)}};
      case Edit::Plot: return {{290, integer(m_plot)}};
      case Edit::Transparency:
      case Edit::Description:
      case Edit::Material:
      case Edit::None: break;
    }
    return {{70, integer(flags)}};
  }

  Outcome list(const std::string& patterns) {
    say("Layer name             State   Color   Linetype");
    for (AcDbObjectId layer : zqsim::tableRecords(L"LAYER")) {
      std::string name = recordText(layer, 2);
      if (!wildcard::matches(toWide(name), toWide(patterns), true)) continue;
      long long color = recordInteger(layer, 62), flags = recordInteger(layer, 70);
      std::string state = std::string(color < 0 ? "Off" : "On") + ((flags & 1) ? " F" : "") + ((flags & 4) ? " L" : "");
      name.resize(std::max<std::size_t>(name.size(), 22), ' ');
      state.resize(7, ' ');
      say(name + " " + state + " " + std::to_string(color < 0 ? -color : color) + "       " + recordText(layer, 6));
    }
    return Outcome::More;
  }

  enum class ColorAsk { Index, Rgb, Book };

  const LayerOption* m_option = nullptr;
  int m_color = 0;
  long long m_trueColor = -1;  // 0x00RRGGBB, once Truecolor gave one
  ColorAsk m_colorAsk = ColorAsk::Index;
  std::string m_linetype;
  int m_lineweight = -1;    // hundredths of a millimetre, once given
  int m_plot = -1;          // 1 to plot, 0 not, once given
  std::string m_renamed;    // Rename: the layer being renamed, once named
  std::string m_material;   // MATerial: the material, once named
  int m_transparency = -1;  // percent, once given
  std::string m_description;
  bool m_described = false;   // Description: given
  bool m_confirming = false;  // OFF: asking whether the current layer goes off too
  bool m_staying = false;
};

}  // namespace

std::unique_ptr<Command> makeLayer() { return std::make_unique<Layer>(); }

}  // namespace lisp::commands
