/*
 * Runs COM class creation end to end: initialisation counted per thread, a class built into the
 * program, and server libraries found through a registry file. The fixture points the registry at
 * a file in a fresh temporary folder and initialises COM; tests then fill that file through
 * RegistryStore or by running the registration tool as a separate process. CLSIDFromProgID and
 * CoCreateInstance are called afterwards, so a registration has to be on disk before the lookup
 * that depends on it. Reference counts and DllCanUnloadNow show when the library has let go of its
 * last object.
 */
#include "ComTestSupport.h"
#include "server/TestServer.h"

#include "platform/box/MessageBox.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchObject.h"
#include "platform/com/ServerEntryPoints.h"
#include "platform/registry/RegistryFile.h"
#include "platform/registry/RegistryStore.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fstream>
#include <thread>

using namespace platform::com;
using comtest::CallByName;
using comtest::TempFolder;
namespace registry = platform::registry;

namespace {

constexpr CLSID UnknownClsid = MakeGuid("{11111111-2222-3333-4444-555555555555}");
constexpr CLSID BuiltInClsid = MakeGuid("{0A0B0C0D-0000-4000-8000-00000000B117}");

class Probe final : public DispatchObject<Probe> {
public:
    static const DispatchTable<Probe>& Members()
    {
        // Built on the first call and kept until the program ends, since the method returns a
        // reference to it.
        static const auto table = DispatchTable<Probe>().Property<&Probe::value_>(u"Value", 1);
        return table;
    }
    // Not zero, so reading 41 shows that the value came from the object and not from an empty
    // Variant.
    int32_t value_ = 41;
};

// Returns the status of std::system, so 0 means the tool ran and succeeded, and the tests compare
// failures only with "not 0". The arguments pass through the shell: callers put paths in single
// quotes, and a path must not hold a single quote itself.
int RunRegSvr(const std::string& arguments)
{
    const std::string command = std::string("'") + QDX_REGSVR + "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

// Each test gets its own registry file and an initialised thread.
class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registryFile_ = folder_.File("Registry.txt");
        registry::SetRegistryFilePath(registryFile_);
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
    }
    void TearDown() override
    {
        // Balances the CoInitialize of SetUp. Without it the count would stay on the thread and
        // disturb tests in the same process that expect it to be uninitialised.
        CoUninitialize();
        registry::SetRegistryFilePath("");
    }

    // Its destructor removes the folder with all its files, after TearDown has run.
    TempFolder folder_;
    std::string registryFile_;
};

} // namespace

TEST(Apartment, InitialisationCountsPerThread)
{
    EXPECT_FALSE(IsComInitialized());
    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // S_FALSE is still a success and raises the count to 2, while the two refused calls below add
    // nothing. The first CoUninitialize therefore leaves 1, still initialised, and the second
    // leaves 0.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), RPC_E_CHANGED_MODE);
    int marker = 0;
    EXPECT_EQ(CoInitialize(&marker), E_INVALIDARG);
    std::thread([] {
        EXPECT_FALSE(IsComInitialized());
        EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK) << "another thread has its own state";
        CoUninitialize();
    }).join();
    CoUninitialize();
    EXPECT_TRUE(IsComInitialized());
    CoUninitialize();
    EXPECT_FALSE(IsComInitialized());
    EXPECT_EQ(OleInitialize(nullptr), S_OK);
    OleUninitialize();
}

// A plain TEST without the fixture, so nothing has initialised this thread. The class is unknown
// too, and getting CO_E_NOTINITIALIZED rather than REGDB_E_CLASSNOTREG shows that the thread's
// state is what gets reported first.
TEST(ClassRegistryUninitialised, CreationNeedsCoInitialize)
{
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(UnknownClsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()), CO_E_NOTINITIALIZED);
}

TEST_F(ClassRegistryTest, AnUnregisteredClassIsNotRegistered)
{
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(UnknownClsid, nullptr,
                               CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER, IID_IUnknown,
                               object.PutVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_FALSE(object);
    CLSID clsid;
    EXPECT_EQ(CLSIDFromProgID("QdxTest.Nothing", &clsid), CO_E_CLASSSTRING);
    // The backslash separates registry keys, so such text must end as an invalid class string and
    // not as a lookup in some subkey.
    EXPECT_EQ(CLSIDFromProgID(u"Not a ProgID\\", &clsid), CO_E_CLASSSTRING);
    EXPECT_EQ(OleRun(nullptr), E_INVALIDARG);
}

TEST_F(ClassRegistryTest, BuiltInServersAreFoundWhileRegistered)
{
    {
        // The returned object keeps the class registered until the inner block ends. It is
        // declared first and so destroyed last, after the pointers to the created objects; the
        // creation after the block then finds no class.
        const auto registration =
            RegisterBuiltInClass({BuiltInClsid, "QdxTest.Probe", "Probe", &CreateInstanceOf<Probe>});
        CLSID clsid;
        // Spelled in another case than the registered QdxTest.Probe, as ProgIDs are compared
        // without regard to case.
        ASSERT_EQ(CLSIDFromProgID("qdxtest.PROBE", &clsid), S_OK);
        EXPECT_EQ(clsid, BuiltInClsid);
        ComPtr<IDispatch> probe;
        // Only a local server is asked for, yet the built-in class in this process answers.
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, probe.PutVoid()), S_OK);
        Variant value;
        EXPECT_EQ(CallByName(probe.Get(), u"Value", DISPATCH_PROPERTYGET, {}, &value), S_OK);
        EXPECT_EQ(value.lVal, 41);
        ComPtr<IUnknown> aggregated;
        // A non-null outer object asks for aggregation, which the class factory refuses.
        EXPECT_EQ(CoCreateInstance(clsid, probe.Get(), CLSCTX_ALL, IID_IUnknown, aggregated.PutVoid()),
                  CLASS_E_NOAGGREGATION);
    }
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(BuiltInClsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistryTest, OnlyAbsoluteRegisteredPathsAreLoaded)
{
    struct Case {
        const char* path;
        HRESULT hr;
    };
    // The first two paths fail before anything is loaded. The last names a real shared library
    // that is no COM server, so the failure comes from the library itself and has another code.
    const Case cases[] = {
        {"libtest_com_server.so", CO_E_DLLNOTFOUND}, // relative: never looked up in the current directory
        {"/nonexistent/libserver.so", CO_E_DLLNOTFOUND},
        {"/lib/x86_64-linux-gnu/libz.so.1", CO_E_ERRORINDLL},
    };
    for (const Case& c : cases) {
        // Each round saves a new store under the same CLSID, so the lookup must see the file as it
        // is now and not as an earlier round left it.
        registry::RegistryStore store;
        store.SetValue("CLSID\\" + FormatGuid(UnknownClsid) + "\\InprocServer32", "", c.path);
        store.Save(registryFile_);
        ComPtr<IUnknown> object;
        // Both codes are compared as formatted text, which makes a mismatch readable in the test
        // output.
        EXPECT_EQ(FormatHResult(CoCreateInstance(UnknownClsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid())),
                  FormatHResult(c.hr))
            << c.path;
    }
}

TEST_F(ClassRegistryTest, ARegisteredServerLibraryIsCreatedAndDrivenByName)
{
    ASSERT_EQ(RunRegSvr("--registry '" + registryFile_ + "' '" + QDX_TEST_SERVER + "'"), 0);
    const registry::RegistryStore store = registry::RegistryStore::Load(registryFile_);
    const std::string key = "CLSID\\" + FormatGuid(testserver::CounterClsid);
    const auto path = store.GetValue(key + "\\InprocServer32");
    ASSERT_TRUE(path);
    // The server library lies outside the registry file's folder, so its full path is stored.
    EXPECT_EQ(path->front(), '/');
    EXPECT_EQ(store.GetValue(key + "\\ProgID"), testserver::CounterProgId);

    // By ProgID, as the automation clients find their servers.
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(testserver::CounterProgId, &clsid), S_OK);
    EXPECT_EQ(clsid, testserver::CounterClsid);

    // By CLSID for IUnknown, then run and asked for IDispatch, as the export drivers do.
    IUnknown* unknown = nullptr;
    ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                               IID_IUnknown, reinterpret_cast<void**>(&unknown)),
              S_OK);
    ASSERT_EQ(OleRun(unknown), S_OK);
    IDispatch* counter = nullptr;
    ASSERT_EQ(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&counter)), S_OK);
    // Creation gave one reference and QueryInterface a second, so one is left, held through
    // counter. Raw pointers are used here so that the count returned by each Release can be
    // checked.
    EXPECT_EQ(unknown->Release(), 1u);

    // RTLD_NOLOAD gives a handle only if the library is already in the process, so this proves
    // that CoCreateInstance loaded it. The handle is closed again right after the symbol lookup;
    // the later canUnload calls rely on the library staying loaded without it.
    void* library = ::dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD);
    ASSERT_NE(library, nullptr) << "the server library is loaded";
    const auto canUnload = reinterpret_cast<DllCanUnloadNowFunction>(::dlsym(library, DllCanUnloadNowName));
    ::dlclose(library);
    ASSERT_NE(canUnload, nullptr);
    EXPECT_EQ(canUnload(), S_FALSE);

    Variant result;
    EXPECT_EQ(CallByName(counter, u"Name", DISPATCH_PROPERTYPUT, {Variant("hits")}), S_OK);
    // Put as a double but read back below as VT_I4, so the value is converted on its way in.
    EXPECT_EQ(CallByName(counter, u"Count", DISPATCH_PROPERTYPUT, {Variant(2.0)}), S_OK);
    EXPECT_EQ(CallByName(counter, u"Add", DISPATCH_METHOD, {Variant(int32_t{5}), Variant(int16_t{3})}, &result), S_OK);
    // Count was 2 and the arguments are 5 and 3: 2 + 5 * 3 = 17. The read that follows shows that
    // the sum was also stored.
    EXPECT_EQ(result.lVal, 17);
    EXPECT_EQ(CallByName(counter, u"count", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    EXPECT_EQ(result.vt, VT_I4);
    EXPECT_EQ(result.lVal, 17);
    EXPECT_EQ(CallByName(counter, u"Describe", DISPATCH_METHOD, {Variant("n:")}, &result), S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "n:hits=17");
    // The last argument is the new value, which CallByName marks with DISPID_PROPERTYPUT; the 2
    // and 3 before it are the indexes, and the get below passes the same two.
    EXPECT_EQ(
        CallByName(counter, u"Cell", DISPATCH_PROPERTYPUT, {Variant(int32_t{2}), Variant(int32_t{3}), Variant("B3")}),
        S_OK);
    EXPECT_EQ(CallByName(counter, u"Cell", DISPATCH_PROPERTYGET, {Variant(int32_t{2}), Variant(int32_t{3})}, &result),
              S_OK);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "B3");
    EXCEPINFO info;
    EXPECT_EQ(CallByName(counter, u"Fail", DISPATCH_METHOD, {}, nullptr, nullptr, &info), DISP_E_EXCEPTION);
    EXPECT_EQ(BstrToUtf8(info.bstrDescription), "Counter refused");
    // The strings in the record belong to the caller, which has to free them.
    ClearExcepInfo(&info);

    // The library's boxes reach the box handler of the program that loaded it.
    static std::string announced;
    // The string is static, so the lambda reaches it without a capture. The old handler is put
    // back straight after the call, before the result is checked.
    const auto oldHandler =
        platform::box::InstallHandler([](std::string_view text, std::string_view title, platform::box::Icon) {
            announced = std::string(title) + ": " + std::string(text);
        });
    EXPECT_EQ(CallByName(counter, u"Announce", DISPATCH_METHOD, {Variant("saved")}), S_OK);
    platform::box::InstallHandler(oldHandler);
    EXPECT_EQ(announced, "Counter: saved");

    // An object handed out by the server counts as the server's until it is released.
    EXPECT_EQ(CallByName(counter, u"Child", DISPATCH_PROPERTYGET, {}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_DISPATCH);
    IDispatch* child = result.pdispVal;
    // Taken before Clear, which gives back the Variant's own reference. The child then lives on
    // this one alone, and its Release below returns 0.
    child->AddRef();
    result.Clear();
    EXPECT_EQ(counter->Release(), 0u);
    EXPECT_EQ(canUnload(), S_FALSE);
    EXPECT_EQ(child->Release(), 0u);
    EXPECT_EQ(canUnload(), S_OK) << "every object of the library is gone";

    // Unregistering takes the classes out again.
    ASSERT_EQ(RunRegSvr("-u --registry '" + registryFile_ + "' '" + QDX_TEST_SERVER + "'"), 0);
    ComPtr<IUnknown> again;
    // The library was loaded earlier in this process, but the registry file decides: with the
    // entry gone, creation fails.
    EXPECT_EQ(CoCreateInstance(testserver::CounterClsid, nullptr, CLSCTX_ALL, IID_IUnknown, again.PutVoid()),
              REGDB_E_CLASSNOTREG);
    EXPECT_EQ(CLSIDFromProgID(testserver::CounterProgId, &clsid), CO_E_CLASSSTRING);
}

TEST_F(ClassRegistryTest, RegSvrRefusesWhatIsNoServerLibrary)
{
    // The unnamed stream is destroyed at the end of the statement, so the text is on disk before
    // the tool runs.
    std::ofstream(folder_.File("fake.so")) << "not a library";
    EXPECT_NE(RunRegSvr("--registry '" + registryFile_ + "' '" + folder_.File("fake.so") + "'"), 0);
    EXPECT_NE(RunRegSvr("--registry '" + registryFile_ + "' /lib/x86_64-linux-gnu/libz.so.1"), 0);
    EXPECT_NE(RunRegSvr("--registry '" + registryFile_ + "'"), 0);
    // An ifstream that cannot open its file tests false, so none of the three refused runs may
    // have created the registry file.
    EXPECT_FALSE(std::ifstream(registryFile_)) << "nothing was written";
}

// The registry names a library of the program folder from the registry file's folder, so a copied
// or moved program folder creates its classes from the library that lies in it.
TEST_F(ClassRegistryTest, AMovedProgramFolderLoadsTheLibraryThatLiesInIt)
{
    namespace fs = std::filesystem;
    const fs::path program = folder_.File("program");
    fs::create_directories(program);
    fs::copy_file(QDX_TEST_SERVER, program / "libserver.so");
    const std::string programRegistry = (program / "Registry.txt").string();
    ASSERT_EQ(RunRegSvr("--registry '" + programRegistry + "' '" + (program / "libserver.so").string() + "'"), 0);
    const std::string key = "CLSID\\" + FormatGuid(testserver::CounterClsid) + "\\InprocServer32";
    EXPECT_EQ(registry::RegistryStore::Load(programRegistry).GetValue(key), "libserver.so");

    const fs::path moved = folder_.File("moved");
    // After the rename nothing is left at the old path, so a stored absolute path would now fail
    // to load.
    fs::rename(program, moved);
    // The fixture had chosen another file; the lookup must read the moved one, since the bare name
    // libserver.so is resolved from its folder.
    registry::SetRegistryFilePath((moved / "Registry.txt").string());
    ComPtr<IUnknown> object;
    ASSERT_EQ(CoCreateInstance(testserver::CounterClsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.PutVoid()), S_OK);
    void* library = ::dlopen((moved / "libserver.so").c_str(), RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(library, nullptr) << "the library of the moved folder is the one loaded";
    if (library != nullptr)
        ::dlclose(library);

    // A library outside the registry file's folder keeps its absolute path.
    ASSERT_EQ(RunRegSvr("--registry '" + registryFile_ + "' '" + QDX_TEST_SERVER + "'"), 0);
    const auto outside = registry::RegistryStore::Load(registryFile_).GetValue(key);
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->front(), '/');
}
