/*
 * Drives the PDF document object through IDispatch by member name, as a script would, and checks
 * its results, its errors and the file it saves. Registration makes the ProgID known first, then
 * the fixture creates the object, and the tests pass their arguments through Call to CallByName. A
 * failing member answers DISP_E_EXCEPTION and leaves its text in the exception record shared by
 * the calls of one test. Pages and points come back as further dispatch objects, which are called
 * the same way.
 */
#include "platform/pdf/PdDocAutomation.h"

#include <gtest/gtest.h>

#include "platform/com/Apartment.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComTestSupport.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

using namespace platform::com;
using comtest::CallByName;
using testsupport::ShellQuote;
using testsupport::TempFolder;
using testsupport::ToolLine;

namespace {

const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/pdf/";

// The document object as a late-binding caller gets it: by ProgID, on an initialised thread.
class PdDocAutomation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID("AcroExch.PDDoc", &clsid), S_OK);
        ASSERT_EQ(
            CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, IID_IDispatch, doc_.PutVoid()),
            S_OK);
    }
    void TearDown() override
    {
        // The order matters: the document must be released while COM is still initialised on this
        // thread, so CoUninitialize comes last.
        ClearExcepInfo(&exception_); // the caller owns the texts of the exception record
        doc_.Reset();
        CoUninitialize();
    }

    HRESULT Call(IDispatch* object, const char16_t* name, std::vector<Variant> args = {}, Variant* result = nullptr)
    {
        return CallByName(object, name, DISPATCH_METHOD, std::move(args), result, nullptr, &exception_);
    }
    HRESULT Call(const char16_t* name, std::vector<Variant> args = {}, Variant* result = nullptr)
    {
        return Call(doc_.Get(), name, std::move(args), result);
    }

    // As a member it is built before SetUp runs, so CLSIDFromProgID finds the class; being
    // declared before doc_, it is also destroyed after it.
    BuiltInClassRegistration registration_ = platform::pdf::RegisterPdDocClass();
    ComPtr<IDispatch> doc_;
    EXCEPINFO exception_{};
};

} // namespace

TEST_F(PdDocAutomation, ReadsTheInformationAndTheFirstPageSize)
{
    Variant result;
    ASSERT_EQ(Call(u"Open", {Variant(Fixtures + "letter.pdf")}, &result), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_TRUE);
    EXPECT_EQ(Call(u"GetFlags", {}, &result), S_OK);
    ASSERT_EQ(Call(u"GetInfo", {Variant("Title")}, &result), S_OK);
    ASSERT_EQ(result.vt, VT_BSTR);
    EXPECT_EQ(BstrToUtf8(result.bstrVal), "Quarterly Report");
    ASSERT_EQ(Call(u"GetInfo", {Variant("NoSuchKey")}, &result), S_OK);
    // An unknown key is no error: the call succeeds with an empty variant, so callers must look at
    // the type before reading bstrVal.
    EXPECT_EQ(result.vt, VT_EMPTY);
    ASSERT_EQ(Call(u"GetNumPages", {}, &result), S_OK);
    EXPECT_EQ(result.lVal, 1);

    Variant page;
    ASSERT_EQ(Call(u"AcquirePage", {Variant(int16_t{0})}, &page), S_OK);
    ASSERT_EQ(page.vt, VT_DISPATCH);
    Variant point;
    ASSERT_EQ(Call(page.pdispVal, u"GetSize", {}, &point), S_OK);
    ASSERT_EQ(point.vt, VT_DISPATCH);
    Variant x, y;
    ASSERT_EQ(CallByName(point.pdispVal, u"x", DISPATCH_PROPERTYGET, {}, &x), S_OK);
    ASSERT_EQ(CallByName(point.pdispVal, u"y", DISPATCH_PROPERTYGET, {}, &y), S_OK);
    EXPECT_EQ(x.vt, VT_I2);
    // Sizes are in points of 1/72 inch: 8.5 x 72 = 612 and 11 x 72 = 792.
    EXPECT_EQ(x.iVal, 612);
    EXPECT_EQ(y.iVal, 792);
    // Page numbers count from 0 and the file has one page, so 3 is out of range.
    EXPECT_EQ(Call(u"AcquirePage", {Variant(int16_t{3})}, &page), DISP_E_EXCEPTION);
    EXPECT_EQ(Call(u"Close", {}, &result), S_OK);
}

TEST_F(PdDocAutomation, AnInvalidFileLeavesTheDocumentClosed)
{
    Variant result;
    // Open reports a bad file through its boolean result, while the HRESULT stays S_OK. Later
    // reads do raise an exception, but Close on the closed document succeeds.
    ASSERT_EQ(Call(u"Open", {Variant(Fixtures + "not-a-pdf.pdf")}, &result), S_OK);
    EXPECT_EQ(result.boolVal, VARIANT_FALSE);
    EXPECT_EQ(Call(u"GetFlags", {}, &result), DISP_E_EXCEPTION);
    EXPECT_NE(BstrToUtf8(exception_.bstrDescription).find("No PDF document is open"), std::string::npos);
    EXPECT_EQ(Call(u"GetInfo", {Variant("Title")}, &result), DISP_E_EXCEPTION);
    EXPECT_EQ(Call(u"Close", {}, &result), S_OK);
}

TEST_F(PdDocAutomation, SetInfoAndSaveWriteTheFile)
{
    TempFolder temp;
    // A copy is needed because Save writes back to the path it was opened from.
    const std::string path = temp.Copy(Fixtures + "a4-noinfo.pdf", "doc.pdf");
    Variant result;
    ASSERT_EQ(Call(u"Open", {Variant(path)}, &result), S_OK);
    ASSERT_EQ(Call(u"SetInfo", {Variant("Title"), Variant("Titre \u00e9t\u00e9")}, &result), S_OK);
    ASSERT_EQ(Call(u"Save", {Variant(int32_t{0}), Variant(path)}, &result), S_OK);
    // The folder "no" was not made, so this save fails; the document can still be closed
    // afterwards.
    EXPECT_EQ(Call(u"Save", {Variant(int32_t{0}), Variant(temp.File("no/folder.pdf"))}, &result), DISP_E_EXCEPTION);
    EXPECT_EQ(Call(u"Close", {}, &result), S_OK);
    // Other programs read the result, so an error shared by the document's own reader and writer
    // would not go unnoticed.
    EXPECT_EQ(ToolLine("exiftool -s3 -Title " + ShellQuote(path)), "Titre \u00e9t\u00e9");
    EXPECT_EQ(testsupport::RunTool("qpdf --check " + ShellQuote(path) + " >/dev/null 2>&1").exitCode, 0);
}
