#include "session.h"

#include <filesystem>
#include <set>
#include <sstream>

#include "answers.h"
#include "console_io.h"
#include "eval.h"
#include "host_values.h"
#include "picks.h"
#include "printer.h"
#include "text.h"

namespace lisp {
namespace {

void writeCommandLine(const std::wstring& text) { out().write(toUtf8(text)); }

}  // namespace

void checkBreaches() {
  std::vector<std::string> found = zqsim::breaches();
  if (!found.empty()) throw HostBreach(found);
}

namespace {

// "x,y" or "x,y,z", as every prompt reads a point; false for anything else.
bool readCorner(const std::string& token, ads_point point) {
  Value parsed = parsePoint(token);
  if (!parsed) return false;
  const Value* item = &parsed;
  for (int i = 0; i < 3; ++i, item = &as<Cons>(*item).cdr) point[i] = numberValue(as<Cons>(*item).car);
  return true;
}

// What the host's own selection of `mode` picks (the last entity, the
// previous selection, a window or a crossing), added to the picks.
void addSelected(const wchar_t* mode, const ads_point first, const ads_point second, std::vector<AcDbObjectId>& picks) {
  ads_name set;
  if (zqsim::selectEntities(mode, first, second, nullptr, set) != RTNORM) return;
  std::vector<AcDbObjectId> members;
  zqsim::selectionMembers(set, members);
  zqsim::releaseSelectionSet(set);
  picks.insert(picks.end(), members.begin(), members.end());
}

// One word of a selection answer, and the corners W and C take after it.
void pickByToken(const std::string& token, std::istringstream& tokens, std::vector<AcDbObjectId>& picks) {
  std::string word = upperAscii(token);
  if (word == "*" || word == "ALL") {
    std::vector<AcDbObjectId> all = liveEntityIds();
    picks.insert(picks.end(), all.begin(), all.end());
    return;
  }
  if (word == "L" || word == "P") {
    addSelected(word == "L" ? L"L" : L"P", nullptr, nullptr, picks);
    return;
  }
  if (word == "W" || word == "C") {
    std::string first, second;
    ads_point corners[2];
    if (!(tokens >> first >> second) || !readCorner(first, corners[0]) || !readCorner(second, corners[1])) {
      out().write(word + " needs two corners, as " + word + " 0,0 10,10.\n");
      return;
    }
    addSelected(word == "W" ? L"W" : L"C", corners[0], corners[1], picks);
    return;
  }
  ads_point point;
  if (readCorner(token, point)) {
    AcDbObjectId found = entityAt(point);
    if (found.isNull()) out().write("No entity at " + token + ".\n");
    else picks.push_back(found);
    return;
  }
  AcDbObjectId id = liveEntityByHandle(token);
  if (id.isNull()) {
    out().write("No entity has handle " + token + ".\n");
    return;
  }
  picks.push_back(id);
}

}  // namespace

std::vector<AcDbObjectId> picksOfAnswer(const std::string& line) {
  std::vector<AcDbObjectId> picks;
  std::istringstream tokens(line);
  std::string token;
  while (tokens >> token) pickByToken(token, tokens, picks);
  // An entity picked twice is in the selection once, where it was first picked.
  std::vector<AcDbObjectId> unique;
  std::set<AcDbObjectId> seen;
  for (AcDbObjectId id : picks)
    if (seen.insert(id).second) unique.push_back(id);
  return unique;
}

zqsim::UserAnswer askUser(const std::wstring& prompt) {
  std::string line;
  zqsim::UserAnswer answer;
  if (!promptLine(toUtf8(prompt), line)) {
    answer.status = RTCAN;
    out().write("\n");
    return answer;
  }
  answer.picks = picksOfAnswer(line);
  // Nothing picked, whether the line was empty or named no entity: the
  // selection fails, as when the user ends it without picking.
  if (answer.picks.empty()) answer.status = RTERROR;
  return answer;
}

std::unique_ptr<HostSession> HostSession::start(const std::string& modulePath, std::string& error) {
  zqsim::setCommandLineSink(writeCommandLine);
  zqsim::setUserPrompter(askUser);
  std::unique_ptr<zqsim::Module> module = zqsim::Module::load(modulePath, error);
  if (!module) return nullptr;
  std::unique_ptr<HostSession> session(new HostSession(std::move(module)));
  session->startModuleObject();
  // The application's id travels as the packet of the start message.
  session->m_module->send(AcRx::kInitAppMsg, session->m_module->handle());
  session->m_module->send(AcRx::kLoadDwgMsg, zqsim::currentDocument());
  checkBreaches();
  session->defineModuleFunctions();
  return session;
}

// The host takes the module object before the first message; the object
// takes the module's handle over from the host's variable.
void HostSession::startModuleObject() {
  typedef OdRxModule* (*CreateModuleObject)(HMODULE * handle);
  auto create = reinterpret_cast<CreateModuleObject>(m_module->symbol("odrxCreateModuleObject"));
  if (create == nullptr) return;
  HMODULE handle = static_cast<HMODULE>(m_module->handle());
  m_moduleObject = create(&handle);
  if (m_moduleObject != nullptr) m_moduleObject->initApp();
}

void HostSession::defineModuleFunctions() {
  for (const auto& [wideName, code] : zqsim::definedFunctions()) {
    std::string name = toUtf8(wideName);
    zqsim::Module* module = m_module.get();
    int functionCode = code;
    auto call = [module, functionCode](const Value* args, std::size_t count) {
      std::vector<zqsim::Value> hostArgs;
      hostArgs.reserve(count);
      for (std::size_t i = 0; i < count; ++i) hostArgs.push_back(toHostValue(args[i]));
      zqsim::CallResult result = zqsim::invokeReadingChain(*module, functionCode, hostArgs);
      checkBreaches();
      return ExternalResult{result.chain != nullptr ? fromHostChain(result.chain) : fromHostValue(result.value),
                            result.isVoid};
    };
    as<Symbol>(intern(name)).value = makeObject<ExternalFunction>(name, call);
  }
}

void HostSession::newDrawing() {
  zqsim::reset();
  m_module->send(AcRx::kLoadDwgMsg, zqsim::currentDocument());
  checkBreaches();
  defineModuleFunctions();
}

void HostSession::stop() {
  if (m_stopped) return;
  m_stopped = true;
  m_module->send(AcRx::kUnloadDwgMsg, zqsim::currentDocument());
  m_module->send(AcRx::kUnloadAppMsg);
  if (m_moduleObject != nullptr) {
    m_moduleObject->uninitApp();
    m_moduleObject->deleteModuleObject();
    m_moduleObject = nullptr;
  }
  checkBreaches();
}

HostSession::~HostSession() {
  m_module.reset();  // detaches and unmaps the library
  zqsim::setUserPrompter(nullptr);
  zqsim::setCommandLineSink(nullptr);
}

std::string defaultModulePath(const char* argv0) {
#if defined(_WIN32)
  const char* moduleFile = "ZQ_Group.brx";
  wchar_t buffer[32768];
  DWORD length = GetModuleFileNameW(nullptr, buffer, 32768);
  std::filesystem::path self =
      length > 0 ? std::filesystem::path(std::wstring(buffer, length)) : std::filesystem::path(argv0);
#else
  const char* moduleFile = "ZQ_Group.so";
  std::error_code failed;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", failed);
  if (failed) self = argv0;
#endif
  return (self.parent_path() / moduleFile).string();
}

}  // namespace lisp
