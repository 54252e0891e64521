/*
 * Drives the automation wrapper against two in-process servers and checks its return value, its
 * call counter, the boxes it shows and what it logs. The first server records each name lookup and
 * Invoke and answers with preset results; the second is a small object built from a member table,
 * so that real argument binding is covered. A call goes from AutoWrap to GetIDsOfNames and from
 * there, with the id found, to Invoke. A report title has to be set before AutoWrap reaches the
 * server at all. The last tests cover the verbose setting and the COM start-up of a thread.
 */
#include "shared/automation/AutomationWrapper.h"

#include "settings/Anchor.h"
#include "platform/com/ComPtr.h"
#include "platform/com/DispatchObject.h"
#include "shared/log/Exception.h"
#include "shared/automation/InitializeCom.h"
#include "platform/com/Apartment.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace platform::com;
using testsupport::ScriptedUserInterface;

namespace {

// Records what the wrapper hands to the server and answers as told.
class RecordingDispatch final : public IDispatch {
public:
    // One Invoke, copied out in full: the parameter block belongs to the caller and cannot be
    // relied on once Invoke has returned.
    struct Call {
        DISPID member;
        IID iid;
        LCID lcid;
        WORD flags;
        // Kept apart from the arguments, because an empty list alone would not tell a null array
        // from an array with a count of 0.
        bool argumentArray;
        std::vector<int32_t> arguments; // rgvarg[0], rgvarg[1], ... as I4
        std::vector<DISPID> named;
    };

    // The out pointer is cleared before the refusal, as COM asks of a failing QueryInterface.
    HRESULT QueryInterface(const IID&, void** object) override
    {
        *object = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are fixed because the recorder is a member of the fixture: a Release must never
    // delete it.
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 1; }

    // Each name resolves to id 7, which is written even when nameResult is a failure, so a caller
    // has to go by the result and not by the id. Only the first name is kept, beside the count
    // that was asked for.
    HRESULT GetIDsOfNames(const IID& iid, const OLECHAR* const* names, uint32_t count, LCID lcid, DISPID* ids) override
    {
        lookups.push_back({std::u16string(names[0]), iid, lcid, count});
        *ids = 7;
        return nameResult;
    }
    // Arguments are read as lVal whatever their type, so tests using this server pass int32_t
    // Variants only. The result is filled in on failure too; the returned code alone tells
    // success.
    HRESULT Invoke(DISPID member, const IID& iid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                   EXCEPINFO* exception, uint32_t* argumentError) override
    {
        Call call{member, iid, lcid, flags, params->rgvarg != nullptr, {}, {}};
        for (uint32_t i = 0; i < params->cArgs; ++i)
            call.arguments.push_back(params->rgvarg[i].lVal);
        for (uint32_t i = 0; i < params->cNamedArgs; ++i)
            call.named.push_back(params->rgdispidNamedArgs[i]);
        calls.push_back(call);
        EXPECT_NE(exception, nullptr);
        EXPECT_NE(argumentError, nullptr);
        // The description is set so that the tests can show it stays out of the box: the failed
        // row of EdgeCases expects the wrapper's own text alone. The null check is still needed,
        // since the expectation above does not stop the function.
        if (Failed(invokeResult) && exception)
            exception->bstrDescription = Utf8ToBstr("server's own text, not shown");
        if (result) {
            result->vt = VT_I4;
            result->lVal = 99;
        }
        return invokeResult;
    }

    struct Lookup {
        std::u16string name;
        IID iid;
        LCID lcid;
        uint32_t count;
    };
    std::vector<Lookup> lookups;
    std::vector<Call> calls;
    // Both results are read at call time, so a test sets them before AutoWrap; a new recorder lets
    // everything succeed.
    HRESULT nameResult = S_OK;
    HRESULT invokeResult = S_OK;
};

// Opening of the boxes for a null dispatch, an unknown name and a failed invoke; the box about a
// missing title comes without it.
const std::string Problem = "Quiddex has faced some problems. Please close the application and re-start again. \n\n";

class AutomationWrapperTest : public ::testing::Test {
protected:
    // A wrapper that is ready to call: kind 2, a title set, no throw flag, and a counter still at
    // 0.
    AutomationWrapper Titled()
    {
        AutomationWrapper wrapper(2);
        wrapper.SetReportTitle("Excel to Export Automation Exception");
        return wrapper;
    }
    // Flattens each box to "kind|caption|text", so one comparison covers number, order and
    // wording. Buttons and icon are not compared.
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> out;
        for (const auto& shown : ui.Shown())
            out.push_back(shown.kind + "|" + shown.caption + "|" + shown.text);
        return out;
    }

    testsupport::ScopedExceptionLog log;
    ScriptedUserInterface ui;
    RecordingDispatch server;
};

} // namespace

TEST_F(AutomationWrapperTest, StartsClearWithoutTitleOrCalls)
{
    AutomationWrapper wrapper(1);
    EXPECT_FALSE(wrapper.ThrowsOnError());
    EXPECT_FALSE(wrapper.ReportTitle());
    EXPECT_EQ(wrapper.ApplicationKind(), 1);
    EXPECT_EQ(wrapper.CallCount(), 0);
    wrapper.SetReportTitle("Outlook Automation Exception");
    wrapper.SetReportTitle(std::nullopt);
    EXPECT_EQ(wrapper.ReportTitle(), "Outlook Automation Exception") << "none keeps the current title";
    wrapper.FreeReportTitle();
    EXPECT_FALSE(wrapper.ReportTitle());
}

// Each row runs on a new wrapper and a reset recorder. The counter moves once the name is
// resolved, whatever Invoke then answers: an unknown name leaves it at 0, a failed invoke leaves
// it at 1.
TEST_F(AutomationWrapperTest, EdgeCases)
{
    const Variant first(int32_t{1}), second(int32_t{2}), third(int32_t{3});
    struct Case {
        const char* what;
        bool titled;
        bool nullDispatch;
        HRESULT nameResult;
        HRESULT invokeResult;
        bool throwOnError;
        WORD flags;
        int n;
        // Compared only in rows that expect no throw, as a throwing AutoWrap returns nothing.
        int returned;
        int counter;
        std::vector<std::string> boxes;
        bool thrown;
    };
    const std::string title = "Excel to Export Automation Exception";
    // The throw flag matters for Invoke alone: the unknown name has it set and still gives just a
    // box under the report title. A failed Invoke shows its box under "Autowrap" and throws with
    // the flag, and does neither without it.
    const Case cases[] = {
        {"no report title invokes nothing", false, false, S_OK, S_OK, false, DISPATCH_METHOD, 1, 0, 0, {}, false},
        {"null dispatch",
         true,
         true,
         S_OK,
         S_OK,
         false,
         DISPATCH_METHOD,
         1,
         0,
         0,
         {"box|" + title + "|" + Problem + "NULL IDispatch passed to AutoWrap method "},
         false},
        {"unknown name does not count",
         true,
         false,
         DISP_E_UNKNOWNNAME,
         S_OK,
         true,
         DISPATCH_METHOD,
         1,
         0,
         0,
         {"box|" + title + "|" + Problem + "Unknown property name "},
         false},
        {"failed invoke without the throw flag is silent",
         true,
         false,
         S_OK,
         DISP_E_EXCEPTION,
         false,
         DISPATCH_PROPERTYGET,
         1,
         0,
         1,
         {},
         false},
        {"failed invoke with the throw flag",
         true,
         false,
         S_OK,
         DISP_E_MEMBERNOTFOUND,
         true,
         DISPATCH_METHOD,
         1,
         0,
         1,
         {"box|Autowrap|" + Problem + "Invoke method failed "},
         true},
        {"success", true, false, S_OK, S_OK, true, DISPATCH_METHOD, 1, 1, 1, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.Clear();
        // Drops the lookups and calls of the row before. It has to come ahead of the two results,
        // which it would otherwise set back to S_OK.
        server = RecordingDispatch();
        server.nameResult = c.nameResult;
        server.invokeResult = c.invokeResult;
        AutomationWrapper wrapper(2);
        if (c.titled)
            wrapper.SetReportTitle(title);
        if (c.throwOnError)
            wrapper.SetThrowOnError();
        // Starts at a value that AutoWrap is not expected to return in any row, so an assignment
        // that never happened cannot pass for a 0 or a 1.
        int returned = -1;
        bool thrown = false;
        try {
            returned = wrapper.AutoWrap(c.flags, nullptr, c.nullDispatch ? nullptr : &server, u"Open", c.n, first);
        } catch (const Exception& e) {
            thrown = true;
            EXPECT_EQ(e.Severity(), ExceptionSeverity::Fatal);
            EXPECT_STREQ(e.SourceFile(), "AutomationWrapper");
        }
        EXPECT_EQ(thrown, c.thrown);
        if (!c.thrown) {
            EXPECT_EQ(returned, c.returned);
        }
        EXPECT_EQ(wrapper.CallCount(), c.counter);
        EXPECT_EQ(Boxes(), c.boxes);
        // Without a title not even the name lookup may take place.
        if (!c.titled) {
            EXPECT_TRUE(server.lookups.empty() && server.calls.empty());
        }
    }
    // The log covers the whole table, so this finds the entry left by the one row that throws.
    EXPECT_NE(log.Contents().find("Invoke method failed"), std::string::npos) << "the throw is logged";
}

// Four calls in a row on one server. The name lookup and the Invoke carry different locale ids,
// 0x400 and 0x800, and both pass IID_NULL.
TEST_F(AutomationWrapperTest, NamesAndArgumentsReachTheServerAsGiven)
{
    AutomationWrapper wrapper = Titled();
    const Variant first(int32_t{1}), second(int32_t{2}), third(int32_t{3});
    Variant result;
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_METHOD, &result, &server, u"SaveAs", 3, first, second, third), 1);
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_PROPERTYGET, nullptr, &server, u"Workbooks", 0), 1);
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_PROPERTYPUT, nullptr, &server, u"Value", 2, first, second), 1);
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_PROPERTYPUT, nullptr, &server, u"Saved", 0), 1);
    EXPECT_EQ(wrapper.CallCount(), 4);
    EXPECT_EQ(result.lVal, 99);

    ASSERT_EQ(server.lookups.size(), 4u);
    EXPECT_EQ(server.lookups[0].name, u"SaveAs");
    EXPECT_EQ(server.lookups[0].iid, IID_NULL);
    EXPECT_EQ(server.lookups[0].lcid, 0x400u);
    EXPECT_EQ(server.lookups[0].count, 1u);
    ASSERT_EQ(server.calls.size(), 4u);
    const RecordingDispatch::Call& method = server.calls[0];
    // The id the recorder handed out in its lookup, so the wrapper calls what it has looked up.
    EXPECT_EQ(method.member, 7);
    EXPECT_EQ(method.iid, IID_NULL);
    EXPECT_EQ(method.lcid, 0x800u);
    EXPECT_EQ(method.flags, DISPATCH_METHOD);
    EXPECT_EQ(method.arguments, (std::vector<int32_t>{1, 2, 3})) << "in the order received";
    EXPECT_TRUE(method.named.empty());
    EXPECT_FALSE(server.calls[1].argumentArray) << "n = 0 passes no argument array";
    // COM wants the new value of a property put named DISPID_PROPERTYPUT; the wrapper adds that
    // name because of the flag, and a method call gets none.
    EXPECT_EQ(server.calls[2].named, (std::vector<DISPID>{DISPID_PROPERTYPUT}));
    EXPECT_EQ(server.calls[3].named, (std::vector<DISPID>{DISPID_PROPERTYPUT})) << "whatever the argument count";
    EXPECT_TRUE(ui.Shown().empty());
}

namespace {

// A server object described by its member table, as the automation layers build theirs.
class Range final : public DispatchObject<Range> {
public:
    // The table is built on the first call and shared by all Range objects, so the entries take
    // the object as a parameter and hold no state of one. Value is bound straight to text_, while
    // Offset runs the lambda.
    static const DispatchTable<Range>& Members()
    {
        static const auto table = DispatchTable<Range>()
                                      .Property<&Range::text_>(u"Value", 1)
                                      .Method(u"Offset", 2, {{u"rows", VT_I4}, {u"columns", VT_I4}}, VT_BSTR,
                                              [](Range& self, DispatchCall& call) {
                                                  // Arguments are numbered in declared order, rows as
                                                  // 0 and columns as 1, although the caller passes
                                                  // them last first: 5 then 2 on "A1" gives "A1+2,5".
                                                  call.SetResult(Variant(self.text_ + "+" + std::to_string(call.I4(0))
                                                                         + "," + std::to_string(call.I4(1))));
                                                  return S_OK;
                                              });
        return table;
    }
    std::string text_;
};

} // namespace

TEST_F(AutomationWrapperTest, DrivesATableServerWithArgumentsLastFirst)
{
    ComPtr<IDispatch> range;
    ASSERT_EQ(CreateObject<Range>(IID_IDispatch, range.PutVoid()), S_OK);
    AutomationWrapper wrapper = Titled();
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_PROPERTYPUT, nullptr, range.Get(), u"Value", 1, Variant("A1")), 1);
    Variant result;
    // The name is written in lower case on purpose: the table finds Value all the same.
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_PROPERTYGET, &result, range.Get(), u"value", 0), 1);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "A1");
    // Emptied before it serves as output again, so the next check cannot read the earlier string.
    result.Clear();
    // Offset(rows 2, columns 5): the last argument is given first.
    EXPECT_EQ(
        wrapper.AutoWrap(DISPATCH_METHOD, &result, range.Get(), u"Offset", 2, Variant(int32_t{5}), Variant(int32_t{2})),
        1);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "A1+2,5");
    result.Clear();
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_METHOD, &result, range.Get(), u"Offset", 1, Variant(int32_t{5})), 0)
        << "a missing argument fails inside Invoke";
    // Put, get and both Offset calls count, the failed one included, because its name was found.
    EXPECT_EQ(wrapper.CallCount(), 4);
}

// The wrapper is never handed the Anchor, yet the flag set on it changes what AutoWrap reports.
// The return value is 0 and the server stays untouched in both modes.
TEST_F(AutomationWrapperTest, MissingTitleIsNoticedOnlyInVerboseMode)
{
    testsupport::TempFolder folder;
    std::filesystem::create_directories(folder.File("Home"));
    std::filesystem::create_directories(folder.File("Work"));
    // The process id keeps test runs going on at the same time from sharing a log.
    const std::string logName = "ExceptionLog-wrapper-" + std::to_string(::getpid()) + ".txt";
    auto anchor = std::make_unique<Anchor>(folder.File("Setup.isf"), "DefaultSetup.txt", folder.Path(),
                                           folder.File("Home"), folder.File("Work"), "Export.txt", "Import.txt",
                                           "Quiddex Folder View.htm", "DebugReport.txt", logName, "Quiddex.hlp");
    AutomationWrapper wrapper(0);
    // Forgets whatever building the Anchor may have shown, so the next check sees the wrapper
    // alone.
    ui.Clear();
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_METHOD, nullptr, &server, u"Close", 0), 0);
    EXPECT_TRUE(ui.Shown().empty());
    anchor->VerboseCom = true;
    EXPECT_EQ(wrapper.AutoWrap(DISPATCH_METHOD, nullptr, &server, u"Close", 0), 0);
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"box|Autowrap|Automation Exception Report Title not set"}));
    EXPECT_TRUE(server.lookups.empty());
    // The Anchor goes first, so nothing it does on destruction can follow the removal of the log.
    // A log that was never written is no failure.
    anchor.reset();
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(QDX_APP_DIR).parent_path() / "tests" / logName, ignored);
}

// The first call on a thread gives 0 and a repeated one 1. Both count, so two uninitialize calls
// are needed before the thread is clear again.
TEST(InitializeCom, InitialisesTheThreadForTheComLayer)
{
    EXPECT_EQ(InitializeComForThread(), 0);
    EXPECT_EQ(InitializeComForThread(), 1);
    EXPECT_TRUE(platform::com::IsComInitialized());
    UninitializeComForThread();
    UninitializeComForThread();
    EXPECT_FALSE(platform::com::IsComInitialized());
}
