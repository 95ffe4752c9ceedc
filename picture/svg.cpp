// The picture: model space fitted to its extents with y up, one element
// for each entity (a path per colour it is drawn in, a text per label),
// each group's outline around its members, and a legend beside it. The
// plan's y is written negated, so that the picture needs no flip and its
// text reads upright.
#include <cmath>
#include <cstdio>
#include <map>

#include "markup.h"
#include "picture.h"
#include "survey.h"

namespace picture {
namespace {

const double kLongestSide = 960;  // pixels the drawing's longer side takes
const double kShortestSide = 160;
const double kMargin = 28;    // pixels round the drawing, room for the outlines
const double kNameRise = 17;  // pixels from a group's members up to its name, above its outline
const double kLegendWidth = 340;
const double kLegendRow = 20;
const std::size_t kMostListedGroups = 200;  // the legend of a drawing of thousands names the first
const double kEmPerHeight = 1.4;            // a font's size over the height of its capitals
const char* const kHighlight = "#ffa000";
const char* const kGroupColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e",
                                     "#17becf", "#8c564b", "#e377c2", "#7f7f7f", "#bcbd22"};

// How the plan maps to the picture: its units per pixel and the decimals
// that keep a tenth of a pixel.
struct Scale {
  double pixels = 1;  // per unit of the drawing
  int decimals = 0;
  std::string x(double v) const { return decimalText(v, decimals); }
  std::string y(double v) const { return decimalText(-v, decimals); }
  std::string length(double v) const { return decimalText(v, decimals); }
  std::string px(double count) const { return decimalText(count / pixels, decimals + 1); }
  // A transform to a point of the plan, turned by `angle`, in pixels from there.
  std::string placed(Plan at, double angle) const {
    char shrink[32];
    std::snprintf(shrink, sizeof shrink, "%.6g", 1 / pixels);
    std::string turn = std::fabs(angle) > 1e-6 ? " rotate(" + decimalText(-angle * 180 / kPi, 2) + ")" : "";
    return "translate(" + x(at.x) + " " + y(at.y) + ")" + turn + " scale(" + shrink + ")";
  }
};

struct Element {
  std::string name, attributes, content;
};

// Writes each entity's strokes as path data, one path for each colour.
class SvgPen : public Pen {
 public:
  explicit SvgPen(const Scale& scale) : m_scale(scale) {}

  std::vector<Element> take() {
    std::vector<Element> elements;
    for (auto& [colour, data] : m_paths)
      if (!data.empty()) elements.push_back({"path", "stroke=\"" + colour + "\" d=\"" + data + "\"", ""});
    for (Element& text : m_texts) elements.push_back(std::move(text));
    m_paths.clear();
    m_texts.clear();
    m_data = nullptr;
    m_at.clear();
    return elements;
  }

  void colour(const std::string& rgb) override {
    m_colour = rgb, m_data = nullptr;
    m_at.clear();
  }
  void moveTo(Plan p) override { command('M', p); }
  void lineTo(Plan p) override { command('L', p); }
  void close() override {
    data() += 'Z';
    m_at.clear();
  }
  void dot(Plan p) override {
    std::string size = m_scale.px(3), across = m_scale.px(6);
    command('M', {p.x - 3 / m_scale.pixels, p.y});
    data() += "h" + across + "m-" + size + " -" + size + "v" + across;
    m_at.clear();
  }

  // Joined to the path by a line when it starts elsewhere; in pieces of
  // at most a third of a turn, so that each is the smaller
  // arc between its ends; the ellipse's axes are the map's singular ones.
  // With y negated, the plan's anticlockwise is SVG's negative sweep.
  void arcTo(const EllipseArc& arc) override {
    double p = arc.u.x, r = arc.u.y, q = arc.v.x, s = arc.v.y;
    double e = (p + s) / 2, f = (p - s) / 2, g = (r + q) / 2, h = (r - q) / 2;
    double major = std::hypot(e, h) + std::hypot(f, g), minor = std::fabs(std::hypot(e, h) - std::hypot(f, g));
    double turn = (std::atan2(h, e) + std::atan2(g, f)) / 2;
    bool anticlockwise = (arc.t1 > arc.t0) == (p * s - q * r > 0);
    std::string shape = m_scale.length(major) + " " + m_scale.length(minor) + " " + decimalText(-turn * 180 / kPi, 2) +
                        " 0 " + (anticlockwise ? "0 " : "1 ");
    Plan start = arc.at(arc.t0);
    if (m_at != m_scale.x(start.x) + " " + m_scale.y(start.y)) command(m_at.empty() ? 'M' : 'L', start);
    int pieces = std::max(1, static_cast<int>(std::ceil(std::fabs(arc.t1 - arc.t0) / (2 * kPi / 3))));
    for (int i = 1; i <= pieces; ++i) {
      Plan end = arc.at(arc.t0 + (arc.t1 - arc.t0) * i / pieces);
      m_at = m_scale.x(end.x) + " " + m_scale.y(end.y);
      data() += "A" + shape + m_at;
    }
  }

  // Laid out in pixels and scaled down to the drawing's units: a renderer
  // that fits glyphs to whole pixels at the size given would spoil text
  // a fraction of a unit high.
  void label(const Label& label) override {
    double size = label.height * m_scale.pixels;
    std::string attributes = "transform=\"" + m_scale.placed(label.at, label.angle) + "\" font-size=\"" +
                             decimalText(size * kEmPerHeight, 1) + "\" fill=\"" + m_colour + "\"";
    if (label.anchor != Label::Start)
      attributes += std::string(" text-anchor=\"") + (label.anchor == Label::Middle ? "middle" : "end") + "\"";
    std::string content;
    for (std::size_t i = 0; i < label.lines.size(); ++i) {
      double dy = (i == 0 ? label.drop : kLineSpacing) * size;
      content += "<tspan x=\"0\" dy=\"" + decimalText(dy, 1) + "\">" + xmlText(label.lines[i]) + "</tspan>";
    }
    if (label.lines.size() == 1 && label.drop == 0) content = xmlText(label.lines[0]);
    m_texts.push_back({"text", attributes, content});
  }

 private:
  std::string& data() {
    if (m_data == nullptr) m_data = &m_paths[m_colour];
    return *m_data;
  }
  void command(char letter, Plan p) {
    m_at = m_scale.x(p.x) + " " + m_scale.y(p.y);
    data() += letter + m_at;
  }

  const Scale& m_scale;
  std::string m_colour = "#000000";
  std::map<std::string, std::string> m_paths;  // by colour
  std::string* m_data = nullptr;               // the current colour's
  std::string m_at;                            // where its path stands, as written
  std::vector<Element> m_texts;
};

std::string attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + xmlText(value) + "\"";
}

// An entity's element: its one piece carrying its handle, layer and
// title, or a group of its pieces; a highlighted entity is a group with a
// wide halo under its paths.
void writeEntity(std::string& out, std::vector<Element> pieces, const EntityFacts& facts, const std::string& title,
                 bool highlighted, const Scale& scale) {
  std::string own = attribute("data-handle", facts.handle) + attribute("data-layer", facts.layer);
  std::string titled = "<title>" + xmlText(title) + "</title>";
  if (pieces.size() == 1 && !highlighted) {
    const Element& piece = pieces[0];
    out += "<" + piece.name + " " + piece.attributes + own + ">" + titled + piece.content + "</" + piece.name + ">\n";
    return;
  }
  out += "<g" + own + (highlighted ? " class=\"highlighted\"" : "") + ">" + titled;
  if (highlighted)
    for (const Element& piece : pieces)
      if (piece.name == "path")
        out += "<path stroke=\"" + std::string(kHighlight) + "\" stroke-width=\"" + scale.px(7) +
               "\" stroke-opacity=\"0.6\"" + piece.attributes.substr(piece.attributes.find(" d=")) + "/>";
  for (const Element& piece : pieces)
    out += "<" + piece.name + " " + piece.attributes + ">" + piece.content + "</" + piece.name + ">";
  out += "</g>\n";
}

std::string entityCount(std::size_t count) { return std::to_string(count) + (count == 1 ? " entity" : " entities"); }

std::string groupSummary(const Group& group, std::size_t drawn) {
  std::string text = group.name + ": " + entityCount(group.members.size());
  if (drawn < group.members.size()) text += " (" + std::to_string(drawn) + " drawn)";
  if (group.anonymous) text += ", anonymous";
  if (!group.selectable) text += ", not selectable";
  return text;
}

// Where the groups' names go on their outlines: at the top left corner,
// moved right past the names already there (the last few: a drawing of
// thousands of groups is not made to cost the square of them).
class NamePlaces {
 public:
  Plan place(Plan at, const std::string& name, double pixels) {
    const double kWidth = 7, kHeight = 12;  // pixels of a character, of a line
    const std::size_t kNearest = 64;
    double width = (name.size() + 1) * kWidth / pixels, height = kHeight / pixels;
    for (bool moved = true; moved;) {
      moved = false;
      for (std::size_t i = m_taken.size() > kNearest ? m_taken.size() - kNearest : 0; i < m_taken.size(); ++i)
        if (const Extents& taken = m_taken[i]; at.y > taken.minY - height && at.y < taken.maxY + height &&
                                               at.x < taken.maxX && at.x + width > taken.minX) {
          at.x = taken.maxX;
          moved = true;
        }
    }
    Extents box;
    box.add(at);
    box.add(Plan{at.x + width, at.y});
    m_taken.push_back(box);
    return at;
  }

 private:
  std::vector<Extents> m_taken;
};

// The types nothing draws, with how many of each, in rows the legend holds.
std::vector<std::string> notDrawnRows(const std::map<std::string, int>& skipped) {
  const std::size_t kRowLength = 40;
  std::vector<std::string> rows;
  std::string row = "not drawn:";
  for (const auto& [type, count] : skipped) {
    std::string item = " " + type + " (" + std::to_string(count) + ")";
    if (row.size() + item.size() > kRowLength && row.size() > 12) {
      rows.push_back(row);
      row = "   ";
    }
    row += item;
  }
  if (!skipped.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

std::string svgPicture(const std::set<std::string>& highlighted) {
  Survey survey = surveyDrawing();
  std::vector<Group> groups = picture::groups();
  std::map<std::string, const EntityFacts*> byHandle;
  for (const EntityFacts& facts : survey.entities) byHandle[facts.handle] = &facts;
  std::map<std::string, std::vector<std::string>> groupsOf;
  for (const Group& group : groups)
    for (const std::string& member : group.members) groupsOf[member].push_back(group.name);

  // The drawing's extents, at least kShortestSide pixels each way.
  Extents all = survey.all;
  if (all.empty()) all.add(Plan{0, 0}), all.add(Plan{1, 1});
  if (!std::isfinite(all.maxX - all.minX) || !std::isfinite(all.maxY - all.minY)) {  // wider than a double holds
    all = Extents();
    all.add(Plan{0, 0}), all.add(Plan{1, 1});
  }
  double width = all.maxX - all.minX, height = all.maxY - all.minY, longest = std::max(width, height);
  if (!(longest > 0) || !std::isfinite(longest)) longest = 1;
  Scale scale;
  scale.pixels = kLongestSide / longest;
  scale.decimals = static_cast<int>(std::max(0.0, std::min(10.0, std::ceil(std::log10(10 * scale.pixels)))));
  double least = kShortestSide / scale.pixels;
  if (width < least) all.minX -= (least - width) / 2, all.maxX += (least - width) / 2, width = least;
  if (height < least) all.minY -= (least - height) / 2, all.maxY += (least - height) / 2, height = least;
  double margin = kMargin / scale.pixels;
  double drawingWidth = width * scale.pixels + 2 * kMargin, drawingHeight = height * scale.pixels + 2 * kMargin;
  std::size_t listedGroups = std::min(groups.size(), kMostListedGroups);
  std::size_t legendRows = listedGroups + 3 + (highlighted.empty() ? 0 : 1) + notDrawnRows(survey.skipped).size();
  double pictureHeight = std::max(drawingHeight, kMargin + legendRows * kLegendRow + kMargin);
  double pictureWidth = drawingWidth + kLegendWidth;

  std::string out;
  out.reserve(survey.entities.size() * 160 + 4096);
  out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + decimalText(pictureWidth, 0) + "\" height=\"" +
         decimalText(pictureHeight, 0) + "\" viewBox=\"0 0 " + decimalText(pictureWidth, 0) + " " +
         decimalText(pictureHeight, 0) + "\">\n";
  out += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  out += "<svg id=\"drawing\" x=\"0\" y=\"0\" width=\"" + decimalText(drawingWidth, 0) + "\" height=\"" +
         decimalText(drawingHeight, 0) + "\" viewBox=\"" + scale.x(all.minX - margin) + " " +
         scale.y(all.maxY + margin) + " " + scale.length(width + 2 * margin) + " " + scale.length(height + 2 * margin) +
         "\">\n";
  out += "<g id=\"entities\" fill=\"none\" stroke-width=\"" + scale.px(1.2) +
         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" font-family=\"sans-serif\">\n";

  SvgPen pen(scale);
  Sketch sketch(pen);
  std::size_t index = 0, highlightedCount = 0;
  forEachModelEntity([&](const Entity& entity) {
    const EntityFacts& facts = survey.entities[index++];
    sketch.draw(entity);
    std::vector<Element> pieces = pen.take();
    if (pieces.empty()) return;
    std::string title = facts.type + " " + facts.handle + " on layer " + facts.layer;
    if (auto in = groupsOf.find(facts.handle); in != groupsOf.end()) {
      title += "; in ";
      for (std::size_t i = 0; i < in->second.size(); ++i) title += (i == 0 ? "" : ", ") + in->second[i];
    }
    bool lit = highlighted.count(facts.handle) != 0;
    highlightedCount += lit ? 1 : 0;
    writeEntity(out, std::move(pieces), facts, title, lit, scale);
  });
  out += "</g>\n";

  // Each group's outline round its members, a little wider for each group
  // in turn, so that outlines of the same entities stay apart.
  out += "<g id=\"groups\" fill=\"none\" stroke-width=\"" + scale.px(2) + "\" stroke-dasharray=\"" + scale.px(7) + " " +
         scale.px(4) + "\" font-family=\"sans-serif\" font-size=\"11\">\n";
  std::vector<std::size_t> drawnMembers(groups.size(), 0);
  NamePlaces names;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    Extents members;
    for (const std::string& member : groups[i].members)
      if (auto found = byHandle.find(member); found != byHandle.end() && !found->second->extents.empty()) {
        members.add(found->second->extents);
        ++drawnMembers[i];
      }
    if (members.empty()) continue;
    double pad = (4 + 3 * (i % 4)) / scale.pixels;
    std::string colour = kGroupColours[i % (sizeof kGroupColours / sizeof *kGroupColours)];
    out += "<g" + attribute("data-group", groups[i].name) + " stroke=\"" + colour + "\"><title>" +
           xmlText("group " + groupSummary(groups[i], drawnMembers[i])) + "</title>";
    out += "<rect x=\"" + scale.x(members.minX - pad) + "\" y=\"" + scale.y(members.maxY + pad) + "\" width=\"" +
           scale.length(members.maxX - members.minX + 2 * pad) + "\" height=\"" +
           scale.length(members.maxY - members.minY + 2 * pad) + "\"/>";
    Plan at = names.place({members.minX - pad, members.maxY + kNameRise / scale.pixels}, groups[i].name, scale.pixels);
    out += "<text transform=\"" + scale.placed(at, 0) + "\" fill=\"" + colour + "\" stroke=\"none\">" +
           xmlText(groups[i].name) + "</text></g>\n";
  }
  out += "</g>\n</svg>\n";

  // The legend: every group, its colour and what it holds.
  double x = drawingWidth + 8, y = kMargin;
  auto row = [&](const std::string& swatch, const std::string& text) {
    out += swatch + "<text x=\"" + decimalText(x + 40, 0) + "\" y=\"" + decimalText(y + 4, 0) + "\">" + xmlText(text) +
           "</text>\n";
    y += kLegendRow;
  };
  std::string line = "<line x1=\"" + decimalText(x, 0) + "\" x2=\"" + decimalText(x + 32, 0);
  out += "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"13\" fill=\"#000000\">\n";
  row("", "Groups: " + std::to_string(groups.size()) + ", entities: " + std::to_string(survey.entities.size()));
  for (std::size_t i = 0; i < listedGroups; ++i) {
    std::string colour = kGroupColours[i % (sizeof kGroupColours / sizeof *kGroupColours)];
    std::string at = "\" y1=\"" + decimalText(y, 0) + "\" y2=\"" + decimalText(y, 0) + "\"";
    row(line + at + " stroke=\"" + colour + "\" stroke-width=\"2\" stroke-dasharray=\"7 4\"/>",
        groupSummary(groups[i], drawnMembers[i]));
  }
  if (listedGroups < groups.size()) row("", "and " + std::to_string(groups.size() - listedGroups) + " groups more");
  if (!highlighted.empty()) {
    std::string at = "\" y1=\"" + decimalText(y, 0) + "\" y2=\"" + decimalText(y, 0) + "\"";
    row(line + at + " stroke=\"" + kHighlight + "\" stroke-width=\"7\" stroke-opacity=\"0.6\"/>",
        "selected: " + entityCount(highlightedCount));
  }
  for (const std::string& text : notDrawnRows(survey.skipped)) row("", text);
  out += "</g>\n</svg>\n";
  return out;
}

}  // namespace picture
