#include "dcl_file.h"

#include <cctype>

#include "interpreter.h"
#include "search_path.h"

namespace lisp {
namespace {

Tile button(const std::string& key, const std::string& label) {
  Tile tile;
  tile.type = "button";
  tile.attributes = {{"key", key}, {"label", label}};
  if (key == "accept") tile.attributes["is_default"] = "true";
  if (key == "cancel") tile.attributes["is_cancel"] = "true";
  return tile;
}

Tile row(std::vector<Tile> children) {
  Tile tile;
  tile.type = "row";
  tile.children = std::move(children);
  return tile;
}

const std::map<std::string, Tile>& prototypes() {
  static const std::map<std::string, Tile> builtIn = [] {
    Tile errtile;
    errtile.type = "text";
    errtile.attributes = {{"key", "error"}};
    Tile spacer;
    spacer.type = "spacer";
    std::map<std::string, Tile> tiles = {
        {"ok_only", row({button("accept", "OK")})},
        {"ok_cancel", row({button("accept", "OK"), button("cancel", "Cancel")})},
        {"ok_cancel_help", row({button("accept", "OK"), button("cancel", "Cancel"), button("help", "Help...")})},
        {"ok_cancel_help_info", row({button("accept", "OK"), button("cancel", "Cancel"), button("help", "Help..."),
                                     button("info", "Info...")})},
        {"ok_cancel_help_errtile",
         row({button("accept", "OK"), button("cancel", "Cancel"), button("help", "Help..."), errtile})},
        {"errtile", errtile},
        {"spacer", spacer},
        {"spacer_0", spacer},
        {"spacer_1", spacer},
    };
    for (const char* type : {"dialog",        "button",       "edit_box",        "list_box",
                             "popup_list",    "radio_button", "toggle",          "text",
                             "text_part",     "image",        "image_button",    "slider",
                             "row",           "column",       "boxed_row",       "boxed_column",
                             "radio_row",     "radio_column", "boxed_radio_row", "boxed_radio_column",
                             "concatenation", "paragraph",    "default_button",  "cancel_button"}) {
      Tile tile;
      tile.type = type;
      tiles.emplace(type, tile);
    }
    return tiles;
  }();
  return builtIn;
}

struct ParseError {
  std::string reason;
};

// Tokens: names, strings, numbers, and the punctuation : { } = ; @.
class Parser {
 public:
  Parser(std::string text, std::map<std::string, Tile>& definitions, std::string folder)
      : m_text(std::move(text)), m_definitions(definitions), m_folder(std::move(folder)) {}

  bool file(std::string& error) {
    try {
      while (skipBlanks(), m_at < m_text.size()) {
        if (peek() == '@') {
          ++m_at;
          if (name() != "include") fail("@include expected");
          include(string());
          continue;
        }
        std::string defined = name();
        expect(':');
        m_definitions[defined] = tile(name());
      }
      return true;
    } catch (const ParseError& failed) {
      error = "line " + std::to_string(line()) + ": " + failed.reason;
      return false;
    }
  }

 private:
  [[noreturn]] void fail(const std::string& reason) { throw ParseError{reason}; }

  std::size_t line() const {
    std::size_t n = 1;
    for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) n += m_text[i] == '\n';
    return n;
  }

  void skipBlanks() {
    while (m_at < m_text.size()) {
      if (std::isspace(static_cast<unsigned char>(m_text[m_at]))) {
        ++m_at;
      } else if (m_text.compare(m_at, 2, "//") == 0) {
        while (m_at < m_text.size() && m_text[m_at] != '\n') ++m_at;
      } else if (m_text.compare(m_at, 2, "/*") == 0) {
        std::size_t end = m_text.find("*/", m_at + 2);
        m_at = end == std::string::npos ? m_text.size() : end + 2;
      } else {
        return;
      }
    }
  }

  int peek() {
    skipBlanks();
    return m_at < m_text.size() ? static_cast<unsigned char>(m_text[m_at]) : -1;
  }

  void expect(char c) {
    if (peek() != c) fail(std::string("'") + c + "' expected");
    ++m_at;
  }

  std::string name() {
    skipBlanks();
    std::size_t start = m_at;
    while (m_at < m_text.size() && (std::isalnum(static_cast<unsigned char>(m_text[m_at])) || m_text[m_at] == '_' ||
                                    m_text[m_at] == '-' || m_text[m_at] == '.'))
      ++m_at;
    if (m_at == start) fail("a name expected");
    return m_text.substr(start, m_at - start);
  }

  std::string string() {
    expect('"');
    std::string value;
    while (m_at < m_text.size() && m_text[m_at] != '"') {
      if (m_text[m_at] == '\\' && m_at + 1 < m_text.size()) {
        char next = m_text[++m_at];
        value += next == 'n' ? '\n' : next == 't' ? '\t' : next;
      } else {
        value += m_text[m_at];
      }
      ++m_at;
    }
    if (m_at >= m_text.size()) fail("a string not closed");
    ++m_at;
    return value;
  }

  std::string value() { return peek() == '"' ? string() : name(); }

  // A tile of a type (a prototype, or a definition made before), and the
  // body that follows in braces.
  Tile tile(const std::string& type) {
    Tile made = typeNamed(type);
    expect('{');
    while (peek() != '}') {
      if (peek() == -1) fail("'}' expected");
      if (peek() == ':') {
        ++m_at;
        made.children.push_back(tile(name()));
        continue;
      }
      std::string word = name();
      if (peek() == '=') {
        ++m_at;
        made.attributes[word] = value();
        expect(';');
      } else if (peek() == ':') {
        ++m_at;
        made.children.push_back(tile(name()));
      } else {
        expect(';');
        made.children.push_back(typeNamed(word));
      }
    }
    ++m_at;
    return made;
  }

  Tile typeNamed(const std::string& type) {
    auto defined = m_definitions.find(type);
    if (defined != m_definitions.end()) return defined->second;
    auto builtIn = prototypes().find(type);
    if (builtIn == prototypes().end()) fail("no tile type " + type);
    return builtIn->second;
  }

  void include(const std::string& file) {
    std::string path = findOnSearchPath(file);
    if (path.empty() && !m_folder.empty()) path = findOnSearchPath(m_folder + "/" + file);
    std::string text, error;
    if (path.empty() || !readFile(path, text)) fail("cannot include " + file);
    Parser included(text, m_definitions, m_folder);
    if (!included.file(error)) fail(file + ", " + error);
  }

  std::string m_text;
  std::size_t m_at = 0;
  std::map<std::string, Tile>& m_definitions;
  std::string m_folder;
};

}  // namespace

bool readDclFile(const std::string& path, std::map<std::string, Tile>& definitions, std::string& error) {
  std::string text;
  if (!readFile(path, text)) {
    error = "cannot read " + path;
    return false;
  }
  std::size_t slash = path.find_last_of("/\\");
  Parser parser(text, definitions, slash == std::string::npos ? std::string() : path.substr(0, slash));
  return parser.file(error);
}

}  // namespace lisp
