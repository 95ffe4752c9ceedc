// The module object, the version exports and the library's attach and
// detach, through the loaded module's exports.

#include <filesystem>
#include <new>

#include "module_fixture.h"
#include "sim/module_support.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

typedef OdRxModule* (*CreateModuleObject)(HMODULE*);

HMODULE fakeHandle(std::uintptr_t value) { return reinterpret_cast<HMODULE>(value); }

std::wstring reportedPath(HMODULE module) {
  wchar_t path[260] = {};
  GetModuleFileNameW(module, path, 260);
  return path;
}

int newHandlerCalls = 0;
void countingNewHandler() { ++newHandlerCalls; }

class ModuleObjectTest : public ModuleTest {
 protected:
  void SetUp() override {
    ModuleTest::SetUp();
    create = reinterpret_cast<CreateModuleObject>(module->symbol("odrxCreateModuleObject"));
    ASSERT_NE(create, nullptr);
  }
  void TearDown() override {
    std::set_new_handler(nullptr);
    if (object != nullptr) object->deleteModuleObject();
    EXPECT_EQ(zqsim::liveOdrxBlocks(), 0);
    ModuleTest::TearDown();
  }

  // The module object, made from `handle` as the host makes it.
  OdRxModule* make(HMODULE handle) {
    object = create(&handle);
    EXPECT_EQ(handle, nullptr) << "the module object takes the handle over";
    return object;
  }

  CreateModuleObject create = nullptr;
  OdRxModule* object = nullptr;
};

TEST_F(ModuleObjectTest, VersionAnswers) {
  typedef void (*GetApiVersion)(int*, int*, int*, int*);
  auto getApiVersion = reinterpret_cast<GetApiVersion>(module->symbol("acrxGetApiVersion"));
  ASSERT_NE(getApiVersion, nullptr);
  int version[4] = {-1, -1, -1, -1};
  getApiVersion(&version[0], &version[1], &version[2], &version[3]);
  EXPECT_THAT(version, ElementsAre(25, 1, 5, 0));

  typedef int (*GetOdApiVersion)(int*, int*, int*);
  auto getOdApiVersion = reinterpret_cast<GetOdApiVersion>(module->symbol("odrxGetAPIVersion"));
  ASSERT_NE(getOdApiVersion, nullptr);
  int od[3] = {};
  zqsim::resetModuleSupport();
  EXPECT_EQ(getOdApiVersion(&od[0], &od[1], &od[2]),
            zqsim::kOdApiMajor * 10000 + zqsim::kOdApiMinor * 100 + zqsim::kOdApiBuild);
  EXPECT_THAT(od, ElementsAre(zqsim::kOdApiMajor, zqsim::kOdApiMinor, zqsim::kOdApiBuild));
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("brxOdApiVersion"));
}

TEST_F(ModuleObjectTest, OneObjectTakesTheFirstHandle) {
  zqsim::resetModuleSupport();
  OdRxModule* first = make(module->handle());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->sysData(), module->handle());

  HMODULE other = fakeHandle(0x5150);
  EXPECT_EQ(create(&other), first);
  EXPECT_EQ(other, fakeHandle(0x5150)) << "a later caller keeps its handle";
  EXPECT_EQ(first->sysData(), module->handle());
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("odrxAlloc"));
  EXPECT_EQ(zqsim::liveOdrxBlocks(), 1);
}

TEST_F(ModuleObjectTest, ReferenceCountNeverEndsTheObject) {
  OdRxModule* made = make(module->handle());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->numRefs(), 0);
  made->addRef();
  made->addRef();
  made->release();
  EXPECT_EQ(made->numRefs(), 1);
  made->release();
  made->release();
  EXPECT_EQ(made->numRefs(), -1);
  EXPECT_EQ(zqsim::liveOdrxBlocks(), 1);
  HMODULE unused = fakeHandle(0x77);
  EXPECT_EQ(create(&unused), made) << "still the module object";
}

TEST_F(ModuleObjectTest, DeleteThenCreateAgain) {
  OdRxModule* first = make(module->handle());
  ASSERT_NE(first, nullptr);
  first->addRef();
  zqsim::resetModuleSupport();
  first->deleteModuleObject();
  object = nullptr;
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("odrxFree"));
  EXPECT_EQ(zqsim::liveOdrxBlocks(), 0);

  OdRxModule* second = make(fakeHandle(0x600d));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->sysData(), fakeHandle(0x600d));
  EXPECT_EQ(second->numRefs(), 0);
}

TEST_F(ModuleObjectTest, StartAndStopHandTheModulePathToTheHost) {
  OdRxModule* made = make(module->handle());
  ASSERT_NE(made, nullptr);
  const std::wstring path = reportedPath(module->handle());
  ASSERT_FALSE(path.empty());
  const std::string built = ZQ_MODULE_PATH;
  EXPECT_EQ(path, std::wstring(built.begin(), built.end()));
  EXPECT_EQ(made->moduleName().c_str(), path);

  zqsim::resetModuleSupport();
  made->initApp();
  made->uninitApp();
  made->initApp();
  const std::vector<zqsim::LibraryEvent> events = zqsim::libraryEvents();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].name, "onLoadArxApp");
  EXPECT_EQ(events[1].name, "onUnloadArxApp");
  EXPECT_EQ(events[2].name, "onLoadArxApp");
  for (const zqsim::LibraryEvent& event : events) EXPECT_EQ(event.arg, path);
}

TEST_F(ModuleObjectTest, PathUnknownToTheSystemIsEmpty) {
  OdRxModule* made = make(fakeHandle(0xbad));
  ASSERT_NE(made, nullptr);
  EXPECT_TRUE(made->moduleName().isEmpty());
  zqsim::resetModuleSupport();
  made->initApp();
  made->uninitApp();
  const std::vector<zqsim::LibraryEvent> events = zqsim::libraryEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].arg, L"");
  EXPECT_EQ(events[1].arg, L"");
}

// Loaded from a path longer than the name buffer: the name is its start.
TEST(ModuleNameTest, LongPathComesCut) {
  namespace fs = std::filesystem;
  const fs::path directory = fs::path(::testing::TempDir()) / std::string(250, 'd');
  const fs::path link = directory / "ZQ_Group.so";
  fs::create_directories(directory);
  fs::remove(link);
  fs::create_symlink(ZQ_MODULE_PATH, link);
  zqsim::reset();
  zqsim::setRecording(true);
  std::string error;
  std::unique_ptr<zqsim::Module> loaded = zqsim::Module::load(link.string(), error);
  ASSERT_TRUE(loaded) << error;
  auto create = reinterpret_cast<CreateModuleObject>(loaded->symbol("odrxCreateModuleObject"));
  HMODULE handle = loaded->handle();
  OdRxModule* made = create(&handle);
  ASSERT_NE(made, nullptr);

  const std::wstring path = link.wstring();
  ASSERT_GT(path.size(), 259u);
  EXPECT_EQ(made->moduleName().c_str(), path.substr(0, 259));
  made->deleteModuleObject();
  loaded.reset();
  fs::remove_all(directory);
}

TEST_F(ModuleObjectTest, FailedAllocationWithoutNewHandlerThrows) {
  zqsim::failNext("odrxAlloc");
  HMODULE handle = module->handle();
  EXPECT_THROW(create(&handle), std::bad_alloc);
  EXPECT_EQ(handle, module->handle());
  EXPECT_NE(make(handle), nullptr) << "nothing was kept of the failed attempt";
}

// The caller keeps its handle: nothing took it over.
TEST_F(ModuleObjectTest, FailedAllocationWithNewHandlerAnswersNull) {
  newHandlerCalls = 0;
  std::set_new_handler(countingNewHandler);
  zqsim::resetModuleSupport();
  zqsim::failNext("odrxAlloc");
  HMODULE handle = module->handle();
  EXPECT_EQ(create(&handle), nullptr);
  EXPECT_EQ(newHandlerCalls, 1);
  EXPECT_EQ(handle, module->handle());
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("odrxAlloc")) << "not tried again";
  EXPECT_NE(make(handle), nullptr);
}

class LibraryEntryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zqsim::reset();
    zqsim::setRecording(true);
  }
  void TearDown() override { EXPECT_THAT(zqsim::breaches(), IsEmpty()); }

  std::unique_ptr<zqsim::Module> load() {
    std::string error;
    std::unique_ptr<zqsim::Module> loaded = zqsim::Module::load(ZQ_MODULE_PATH, error);
    EXPECT_TRUE(loaded) << error;
    return loaded;
  }

  static std::size_t hostCallIndex(const std::string& name) {
    const std::vector<zqsim::HostCall> calls = zqsim::hostCalls();
    std::size_t i = 0;
    while (i < calls.size() && calls[i].name != name) ++i;
    return i;
  }
};

TEST_F(LibraryEntryTest, AttachAndDetachInOrder) {
  CRuntimeClass* const earlier = reinterpret_cast<CRuntimeClass*>(&newHandlerCalls);
  zqsim::classLibraryState().m_classList = earlier;
  std::unique_ptr<zqsim::Module> loaded = load();
  ASSERT_TRUE(loaded);

  EXPECT_THAT(zqsim::libraryEventNames(),
              ElementsAre("AfxGetModuleState", "AfxInitExtensionModule", "CDynLinkLibrary", "InitAcUiDLL"));
  const std::vector<zqsim::LibraryEvent> events = zqsim::libraryEvents();
  const std::size_t addReactor = hostCallIndex("addReactor");
  ASSERT_LT(addReactor, zqsim::hostCalls().size()) << "static initialisation adds the data manager";
  EXPECT_LE(events[0].hostCallsBefore, addReactor) << "the raw step comes before static initialisation";
  EXPECT_GT(events[1].hostCallsBefore, addReactor) << "the library entry comes after it";
  EXPECT_EQ(events[1].handle, loaded->handle()) << "attached with the module's own instance";
  EXPECT_EQ(zqsim::classLibraryState().m_pClassInit, earlier);
  EXPECT_EQ(zqsim::classLibraryState().m_classList, earlier);
  EXPECT_EQ(zqsim::liveDynLinkLibraries(), 1);

  zqsim::resetModuleSupport();
  zqsim::clearHostCalls();
  loaded.reset();
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("AfxTermExtensionModule"));
  EXPECT_LE(zqsim::libraryEvents()[0].hostCallsBefore, hostCallIndex("removeReactor"));
  EXPECT_LT(hostCallIndex("removeReactor"), zqsim::hostCalls().size());
  EXPECT_EQ(zqsim::liveDynLinkLibraries(), 0);
}

TEST_F(LibraryEntryTest, FailedExtensionModuleStillLoads) {
  zqsim::failNext("AfxInitExtensionModule");
  std::unique_ptr<zqsim::Module> loaded = load();
  ASSERT_TRUE(loaded);
  EXPECT_THAT(zqsim::libraryEventNames(), ElementsAre("AfxGetModuleState", "AfxInitExtensionModule", "InitAcUiDLL"));
  EXPECT_EQ(zqsim::liveDynLinkLibraries(), 0);
  EXPECT_EQ(loaded->send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
  EXPECT_EQ(zqsim::definedFunctions().size(), 9u);

  zqsim::resetModuleSupport();
  loaded.reset();
  EXPECT_THAT(zqsim::libraryEventNames(), IsEmpty()) << "nothing to terminate";
}

}  // namespace
