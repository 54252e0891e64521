// A "Word.Application" as late-binding callers get it, with short calls by name, and what
// python-docx reads in a saved file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Apartment.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComTestSupport.h"
#include "platform/office/word/WordAutomation.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace wordtest {

using namespace platform::com;

// Both paths are shell-quoted, so a folder name with spaces is passed whole. Only the output comes
// back, not the exit code: a failed script shows up as a report without the expected lines.
inline std::string DocxReport(const std::string& path)
{
    const std::string script = std::string(QDX_FIXTURES_DIR) + "/../platform/office/word/docx_report.py";
    return testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(script) + " "
                                + testsupport::ShellQuote(path))
        .output;
}

// The body lines of a report, without the runs.
inline std::string Paragraphs(const std::string& report)
{
    std::string out;
    size_t start = 0;
    while (start < report.size()) {
        const size_t end = report.find('\n', start);
        // The count takes in the newline: in "body a\nrun b\n" the first line has start 0 and end
        // 6, so 7 characters are copied and the next line starts at 7. A last line without a
        // newline is taken to the end of the report.
        const std::string line = report.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
        // Searching backwards from position 0 can match only at the start of the line, so "body "
        // further along does not count.
        if (line.rfind("body ", 0) == 0)
            out += line;
        start = end == std::string::npos ? report.size() : end + 1;
    }
    return out;
}

// Each test gets a fresh fixture, with its own COM initialization, application object and folder.
// The helpers reach everything by name through IDispatch, starting at app_, and share exception_,
// from which Description() takes its text.
class WordTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID("Word.Application", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, app_.PutVoid()), S_OK);
    }
    void TearDown() override
    {
        // The error strings and the application are given up while COM is still initialized;
        // CoUninitialize has to come last.
        ClearExcepInfo(&exception_);
        app_.Reset();
        CoUninitialize();
    }

    // Hands back the HRESULT unchecked, so a test can expect a failure as well as a success.
    // Clearing first keeps an earlier error's text out of Description().
    HRESULT Call(IDispatch* object, const char16_t* name, std::vector<Variant> args = {}, Variant* result = nullptr)
    {
        ClearExcepInfo(&exception_);
        return comtest::CallByName(object, name, DISPATCH_METHOD, std::move(args), result, nullptr, &exception_);
    }
    // A failed assertion here leaves only this helper; the calling test runs on, marked as failed.
    void Put(IDispatch* object, const char16_t* name, Variant value)
    {
        ClearExcepInfo(&exception_);
        ASSERT_EQ(
            comtest::CallByName(object, name, DISPATCH_PROPERTYPUT, {std::move(value)}, nullptr, nullptr, &exception_),
            S_OK)
            << Description();
    }
    ComPtr<IDispatch> Get(IDispatch* object, const char16_t* name)
    {
        Variant result;
        EXPECT_EQ(comtest::CallByName(object, name, DISPATCH_PROPERTYGET, {}, &result, nullptr, &exception_), S_OK)
            << Description();
        // A property that holds no object gives a null pointer without failing the test.
        return ComPtr<IDispatch>(result.vt == VT_DISPATCH ? result.pdispVal : nullptr);
    }
    std::string Description() const { return BstrToUtf8(exception_.bstrDescription); }

    // A new document, made active, and the application's selection in it.
    ComPtr<IDispatch> NewDocument()
    {
        Variant document;
        EXPECT_EQ(Call(Get(app_.Get(), u"Documents").Get(), u"Add", {}, &document), S_OK);
        return Get(app_.Get(), u"Selection");
    }
    // The selection is fetched anew for each call, so the text goes to wherever the application
    // has it now.
    void Type(const std::string& text) { ASSERT_EQ(Call(Selection().Get(), u"TypeText", {Variant(text)}), S_OK); }
    ComPtr<IDispatch> Selection() { return Get(app_.Get(), u"Selection"); }
    ComPtr<IDispatch> ActiveDocument() { return Get(app_.Get(), u"ActiveDocument"); }
    void Seek(int view)
    {
        auto pane = Get(Get(app_.Get(), u"ActiveWindow").Get(), u"ActivePane");
        Put(Get(pane.Get(), u"View").Get(), u"SeekView", Variant(int32_t(view)));
    }
    HRESULT Save(const std::string& path)
    {
        return Call(ActiveDocument().Get(), u"SaveAs", {Variant(path), Variant(int32_t(0))});
    }
    HRESULT GoToBookmark(const std::string& name)
    {
        // The two empty variants hold the places between, so that the name arrives as the fourth
        // argument.
        return Call(Selection().Get(), u"GoTo", {Variant(int32_t(-1)), Variant(), Variant(), Variant(name)});
    }
    void AddBookmark(const std::string& name)
    {
        // The bookmark covers what is selected at the time of the call.
        auto range = Get(Selection().Get(), u"Range");
        ASSERT_EQ(Call(Get(ActiveDocument().Get(), u"Bookmarks").Get(), u"Add", {Variant(name), Variant(range.Get())}),
                  S_OK)
            << Description();
    }

    // Initialized with the fixture, before SetUp() looks up the ProgID, and held until after
    // TearDown().
    platform::com::BuiltInClassRegistration registration_ = platform::office::word::RegisterWordApplicationClass();
    ComPtr<IDispatch> app_;
    // Zeroed, so the first ClearExcepInfo finds no strings to free.
    EXCEPINFO exception_{};
    testsupport::TempFolder folder_;
};

} // namespace wordtest
