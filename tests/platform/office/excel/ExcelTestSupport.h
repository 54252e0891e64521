// Helpers of the workbook tests: "Excel.Application" driven by name as its callers drive it, and
// openpyxl and LibreOffice as the judges of the files it writes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/Apartment.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComTestSupport.h"
#include "platform/office/excel/ExcelAutomation.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace exceltest {

using namespace platform::com;

inline const std::string Eval = std::string(QDX_FIXTURES_DIR) + "/../platform/office/excel/xlsx_eval.py";

// Each expression's value as openpyxl prints it, one line each.
inline std::vector<std::string> Openpyxl(const std::string& path, const std::vector<std::string>& expressions)
{
    // Each expression is quoted as one shell argument, so its spaces and quotes reach the script
    // unchanged.
    std::string command = "/usr/bin/python3 " + testsupport::ShellQuote(Eval) + " " + testsupport::ShellQuote(path);
    for (const auto& e : expressions)
        command += " " + testsupport::ShellQuote(e);
    // Error output is merged in, so a Python traceback appears in the failure message below.
    const auto result = testsupport::RunTool(command + " 2>&1");
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < result.output.size()) {
        const size_t end = result.output.find('\n', start);
        // Without a final newline, end is npos and the rest of the text is taken. "a\nb" and
        // "a\nb\n" both give two lines, with no empty one at the end.
        lines.push_back(result.output.substr(start, end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // A failure here does not stop the caller, so tests assert the number of lines before they
    // index them.
    EXPECT_EQ(result.exitCode, 0) << result.output;
    return lines;
}

// A test that owns an Excel application made by ProgID, as the exporter and the import make it.
class ExcelFixture : public ::testing::Test {
protected:
    // COM must be initialised before the ProgID is looked up and the object made. The class is
    // already registered by then, as registration_ is built together with the fixture.
    void SetUp() override
    {
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID("Excel.Application", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, app_.PutVoid()), S_OK);
    }
    void TearDown() override
    {
        ClearExcepInfo(&exception_);
        // The application is released while COM is still initialised, so this must stay before
        // CoUninitialize.
        app_.Reset();
        CoUninitialize();
    }

    HRESULT Call(IDispatch* object, const char16_t* name, WORD flags, std::vector<Variant> args = {},
                 Variant* result = nullptr)
    {
        // Frees the strings of the previous call, so Description() does not report an old failure.
        ClearExcepInfo(&exception_);
        return comtest::CallByName(object, name, flags, std::move(args), result, nullptr, &exception_);
    }
    // A failed call is recorded but does not end the test, and the result is still returned.
    // Callers use its pdispVal or bstrVal unchecked.
    Variant Get(IDispatch* object, const char16_t* name, std::vector<Variant> args = {})
    {
        Variant result;
        EXPECT_EQ(Call(object, name, DISPATCH_PROPERTYGET, std::move(args), &result), S_OK) << Description();
        return result;
    }
    void Put(IDispatch* object, const char16_t* name, Variant value)
    {
        EXPECT_EQ(Call(object, name, DISPATCH_PROPERTYPUT, {std::move(value)}), S_OK) << Description();
    }
    Variant Invoke(IDispatch* object, const char16_t* name, std::vector<Variant> args = {})
    {
        Variant result;
        EXPECT_EQ(Call(object, name, DISPATCH_METHOD, std::move(args), &result), S_OK) << Description();
        return result;
    }
    std::string Description() const { return exception_.bstrDescription ? BstrToUtf8(exception_.bstrDescription) : ""; }

    // A new workbook and its sheet n, as the exporter takes them.
    Variant NewWorkbook()
    {
        Variant books = Get(app_.Get(), u"Workbooks");
        // Add is called with the property-get flag, so the workbook collection has to accept it in
        // that form.
        return Get(books.pdispVal, u"Add");
    }
    // Sheets are counted from 1.
    Variant Sheet(IDispatch* workbook, int16_t n)
    {
        Variant sheets = Get(workbook, u"Worksheets");
        return Get(sheets.pdispVal, u"Item", {Variant(n)});
    }
    Variant Range(IDispatch* sheet, const char* address) { return Get(sheet, u"Range", {Variant(address)}); }
    void SetValue(IDispatch* sheet, const char* address, Variant value)
    {
        Variant range = Range(sheet, address);
        Put(range.pdispVal, u"Value", std::move(value));
    }
    Variant Value(IDispatch* sheet, const char* address)
    {
        Variant range = Range(sheet, address);
        return Get(range.pdispVal, u"Value");
    }

    // Declared before app_, so it is constructed earlier and destroyed later: the class stays
    // registered for as long as the application can exist.
    BuiltInClassRegistration registration_ = platform::excel::RegisterExcelApplicationClass();
    ComPtr<IDispatch> app_;
    // Starts zeroed because the first Call clears it before anything has filled it.
    EXCEPINFO exception_{};
    testsupport::TempFolder folder_;
};

} // namespace exceltest
