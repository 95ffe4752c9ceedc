// DCL dialogs without a screen: a .dcl file's dialogs are read, and
// start_dialog takes the user's part from the input, one line for each
// thing done: "key=value" sets a tile (as typing or choosing would), "key"
// presses one (a button, a toggle flipped, a radio button chosen), an
// empty line presses the default button, and the end of input cancels.
// The actions the script attached run as they would, with $key, $value,
// $reason and $data bound; an OK or Cancel without one ends the dialog
// (status 1, 0).
//
//   (load_dialog file) (unload_dialog id) (new_dialog name id [action [pt]]) (start_dialog)
//   (done_dialog [status]) (term_dialog) (set_tile key value) (get_tile key) (get_attr key attr)
//   (mode_tile key mode) (action_tile key expr) (client_data_tile key data)
//   (start_list key [operation [index]]) (add_list s) (end_list) (dimx_tile key) (dimy_tile key)
//   (start_image key) (fill_image x y w h color) (vector_image x1 y1 x2 y2 color)
//   (slide_image x y w h slide) (end_image)
#include <cstdlib>
#include <memory>

#include "answers.h"
#include "builtins.h"
#include "console_io.h"
#include "dcl_file.h"
#include "eval.h"
#include "interpreter.h"
#include "printer.h"
#include "search_path.h"
#include "text.h"

namespace lisp {
namespace {

std::map<int, std::map<std::string, Tile>> g_files;  // by load_dialog's id
int g_lastFile = 0;

struct TileState {
  const Tile* tile = nullptr;
  std::string value, action, data;
  int mode = 0;                    // 1: disabled
  std::string cluster;             // a radio button's cluster's key, if it has one
  std::vector<std::string> items;  // a list's
};

struct Dialog {
  std::string name;
  Tile root;  // its own copy: the file may be unloaded while it is open
  std::map<std::string, TileState> tiles;
  std::string defaultAction;
  int status = 0;
  bool done = false;
  // The list start_list began: its key, operation and index.
  std::string listKey;
  int listOperation = 3, listIndex = 0;
};

// The dialogs new_dialog opened and start_dialog has not ended, the last
// the current one (an action may open another over it).
std::vector<std::unique_ptr<Dialog>> g_dialogs;

Dialog& current() {
  if (g_dialogs.empty()) throw LispError("no dialog box is open");
  return *g_dialogs.back();
}

bool isRadioCluster(const std::string& type) {
  return type.find("radio_row") != std::string::npos || type.find("radio_column") != std::string::npos;
}

// Every keyed tile, with its value as the file gives it.
void collectTiles(const Tile& tile, const std::string& cluster, Dialog& dialog) {
  std::string key = tile.attribute("key");
  if (!key.empty()) {
    TileState& state = dialog.tiles[key];
    state.tile = &tile;
    state.value = tile.attribute("value");
    if (state.value.empty() && (tile.type == "toggle" || tile.type == "radio_button")) state.value = "0";
    state.action = tile.attribute("action");
    state.cluster = cluster;
    if (tile.attribute("is_enabled") == "false") state.mode = 1;
  }
  std::string inner = isRadioCluster(tile.type) ? key : cluster;
  for (const Tile& child : tile.children) collectTiles(child, inner, dialog);
  if (isRadioCluster(tile.type) && !key.empty())
    for (const auto& [name, state] : dialog.tiles)
      if (state.cluster == key && state.value == "1") dialog.tiles[key].value = name;
}

TileState* findTile(Dialog& dialog, const std::string& key) {
  auto found = dialog.tiles.find(key);
  return found == dialog.tiles.end() ? nullptr : &found->second;
}

// A value set: a radio button's choice is its cluster's value, and the
// cluster's value chooses one of its buttons.
void setValue(Dialog& dialog, const std::string& key, const std::string& value) {
  TileState* state = findTile(dialog, key);
  if (state == nullptr) return;
  state->value = value;
  if (!state->cluster.empty() && value == "1") {
    for (auto& [name, other] : dialog.tiles)
      if (other.cluster == state->cluster && name != key) other.value = "0";
    setValue(dialog, state->cluster, key);
  }
  if (state->tile != nullptr && isRadioCluster(state->tile->type))
    for (auto& [name, other] : dialog.tiles)
      if (other.cluster == key) other.value = name == value ? "1" : "0";
}

Value loadDialog(Args& a) {
  std::string name = a.string(0);
  std::string path = findOnSearchPath(name);
  if (path.empty()) path = findOnSearchPath(name + ".dcl");
  std::map<std::string, Tile> definitions;
  std::string error = "cannot find " + name;
  if (path.empty() || !readDclFile(path, definitions, error)) {
    out().freshLine();
    out().write("Error in dialog file \"" + name + "\": " + error + "\n");
    return makeInt(-1);
  }
  g_files[++g_lastFile] = std::move(definitions);
  return makeInt(g_lastFile);
}

Value unloadDialog(Args& a) {
  g_files.erase(a.integer(0));
  return nullptr;
}

Value newDialog(Args& a) {
  const std::string& name = a.string(0);
  auto file = g_files.find(a.integer(1));
  if (file == g_files.end()) return nullptr;
  auto definition = file->second.find(name);
  if (definition == file->second.end() || definition->second.type != "dialog") return nullptr;
  auto dialog = std::make_unique<Dialog>();
  dialog->name = name;
  dialog->root = definition->second;
  if (a.has(2) && a[2]) dialog->defaultAction = a.string(2);
  collectTiles(dialog->root, "", *dialog);
  g_dialogs.push_back(std::move(dialog));
  return t();
}

// Runs the tile's action, or the dialog's default one, with the values
// an action sees bound.
void runAction(Dialog& dialog, const std::string& key, int reason) {
  TileState* state = findTile(dialog, key);
  std::string action = state != nullptr && !state->action.empty() ? state->action : dialog.defaultAction;
  bool isCancel = key == "cancel" || (state && state->tile && state->tile->attribute("is_cancel") == "true");
  if (action.empty()) {
    if (key == "accept" || isCancel) {
      dialog.status = isCancel ? 0 : 1;
      dialog.done = true;
    }
    return;
  }
  DynamicBindings bound;
  bound.bind(intern("$KEY"), makeString(key));
  bound.bind(intern("$VALUE"), makeString(state != nullptr ? state->value : ""));
  bound.bind(intern("$REASON"), makeInt(reason));
  bound.bind(intern("$DATA"), state != nullptr && !state->data.empty() ? makeString(state->data) : nullptr);
  bound.bind(intern("$X"), makeInt(0));
  bound.bind(intern("$Y"), makeInt(0));
  evalText(action);
}

std::string defaultButton(const Dialog& dialog) {
  for (const auto& [key, state] : dialog.tiles)
    if (state.tile != nullptr && state.tile->attribute("is_default") == "true") return key;
  return "accept";
}

// One line of the user's part; false at the end of input.
bool userStep(Dialog& dialog) {
  std::string line;
  if (!promptLine("\nDialog " + dialog.name + ": ", line)) return false;
  std::string answer = trimmed(line);
  std::size_t equals = answer.find('=');
  std::string key = answer.empty() ? defaultButton(dialog) : answer.substr(0, equals);
  TileState* state = findTile(dialog, key);
  bool builtInButton = key == "accept" || key == "cancel";
  if (state == nullptr && !builtInButton) {
    out().write("No tile has the key " + key + ".\n");
    return true;
  }
  if (state != nullptr && state->mode == 1) {
    out().write("The tile " + key + " is disabled.\n");
    return true;
  }
  if (equals != std::string::npos) {
    setValue(dialog, key, answer.substr(equals + 1));
  } else if (state != nullptr && state->tile != nullptr && state->tile->type == "toggle") {
    setValue(dialog, key, state->value == "1" ? "0" : "1");
  } else if (state != nullptr && state->tile != nullptr && state->tile->type == "radio_button") {
    setValue(dialog, key, "1");
  }
  runAction(dialog, key, 1);
  return true;
}

// The dialog ends however its actions end; the end of input cancels it.
Value startDialog(Args&) {
  Dialog& dialog = current();
  struct Close {
    ~Close() {
      if (!g_dialogs.empty()) g_dialogs.pop_back();
    }
  } close;
  while (!dialog.done)
    if (!userStep(dialog)) {
      out().write("\n");
      dialog.status = 0;
      break;
    }
  return makeInt(dialog.status);
}

Value doneDialog(Args& a) {
  Dialog& dialog = current();
  dialog.status = a.has(0) && a[0] ? a.integer(0) : 0;
  dialog.done = true;
  return makeList({makeInt(100), makeInt(100)});
}

Value termDialog(Args&) {
  for (std::unique_ptr<Dialog>& dialog : g_dialogs) dialog->done = true, dialog->status = 0;
  return nullptr;
}

Value setTile(Args& a) {
  setValue(current(), a.string(0), a.string(1));
  return a[1];
}

Value getTile(Args& a) {
  TileState* state = findTile(current(), a.string(0));
  return state != nullptr ? makeString(state->value) : nullptr;
}

Value getAttr(Args& a) {
  TileState* state = findTile(current(), a.string(0));
  if (state == nullptr || state->tile == nullptr) return nullptr;
  auto found = state->tile->attributes.find(a.string(1));
  return found == state->tile->attributes.end() ? nullptr : makeString(found->second);
}

Value modeTile(Args& a) {
  TileState* state = findTile(current(), a.string(0));
  std::int32_t mode = a.integer(1);
  if (state != nullptr && (mode == 0 || mode == 1)) state->mode = mode;
  return nullptr;
}

Value actionTile(Args& a) {
  const std::string& action = a.string(1);
  if (TileState* state = findTile(current(), a.string(0))) state->action = action;
  return t();
}

Value clientDataTile(Args& a) {
  const std::string& data = a.string(1);
  if (TileState* state = findTile(current(), a.string(0))) state->data = data;
  return nullptr;
}

// operation 1 changes the item at index, 2 appends, 3 (the default) begins anew.
Value startList(Args& a) {
  Dialog& dialog = current();
  dialog.listKey = a.string(0);
  dialog.listOperation = a.has(1) && a[1] ? a.integer(1) : 3;
  dialog.listIndex = a.has(2) && a[2] ? a.integer(2) : 0;
  if (TileState* state = findTile(dialog, dialog.listKey); state != nullptr && dialog.listOperation == 3)
    state->items.clear();
  return a[0];
}

Value addList(Args& a) {
  Dialog& dialog = current();
  const std::string& item = a.string(0);
  TileState* state = findTile(dialog, dialog.listKey);
  if (state == nullptr) return nullptr;
  if (dialog.listOperation == 1 && dialog.listIndex >= 0 &&
      static_cast<std::size_t>(dialog.listIndex) < state->items.size())
    state->items[dialog.listIndex] = item;
  else state->items.push_back(item);
  return a[0];
}

Value endList(Args&) {
  current().listKey.clear();
  return nullptr;
}

std::int32_t dimension(Args& a, const char* attribute, std::int32_t otherwise) {
  TileState* state = findTile(current(), a.string(0));
  std::string text = state != nullptr && state->tile != nullptr ? state->tile->attribute(attribute) : "";
  return text.empty() ? otherwise : static_cast<std::int32_t>(std::atof(text.c_str()) * 8);
}

Value dimxTile(Args& a) { return makeInt(dimension(a, "width", 80)); }
Value dimyTile(Args& a) { return makeInt(dimension(a, "height", 24)); }

// An image is drawn nowhere: its calls answer as the host's do.
Value startImage(Args& a) {
  current();
  return a[0];
}
Value drawnImage(Args& a) { return a[a.size() - 1]; }
Value endImage(Args&) { return nullptr; }

const BuiltinReg kDialogs[] = {
    {"load_dialog", loadDialog, 1, 1}, {"unload_dialog", unloadDialog, 1, 1},
    {"new_dialog", newDialog, 2, 4},   {"start_dialog", startDialog, 0, 0},
    {"done_dialog", doneDialog, 0, 1}, {"term_dialog", termDialog, 0, 0},
    {"set_tile", setTile, 2, 2},       {"get_tile", getTile, 1, 1},
    {"get_attr", getAttr, 2, 2},       {"mode_tile", modeTile, 2, 2},
    {"action_tile", actionTile, 2, 2}, {"client_data_tile", clientDataTile, 2, 2},
    {"start_list", startList, 1, 3},   {"add_list", addList, 1, 1},
    {"end_list", endList, 0, 0},       {"dimx_tile", dimxTile, 1, 1},
    {"dimy_tile", dimyTile, 1, 1},     {"start_image", startImage, 1, 1},
    {"fill_image", drawnImage, 5, 5},  {"vector_image", drawnImage, 5, 5},
    {"slide_image", drawnImage, 5, 5}, {"end_image", endImage, 0, 0},
    {nullptr, nullptr, 0, 0},
};

}  // namespace

void registerDialogBuiltins() { registerBuiltins(kDialogs); }

}  // namespace lisp
