// Helpers of the mail tests: the object model reached by late binding, as the program reaches it,
// and the facts Python's email package reads from the same mails.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/Apartment.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComTestSupport.h"
#include "platform/com/VariantDate.h"
#include "platform/mail/store/MailProfile.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "platform/time/LocalTime.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace mailtest {

using namespace platform::com;

// Reaches the mail objects by member name and turns the returned Variants into plain strings and
// numbers that compare directly with the script's facts. MailAutomation creates the application
// object, OpenProfile sets the profile folder and keeps the namespace, and Folder walks down from
// there, so OpenProfile has to come first. ReadFacts runs the Python script and decodes its lines,
// and the MD5 helpers compare contents through the md5sum tool. The profile folder and TZ are
// shared by the whole process, so TearDown and the TimeZone destructor reset them.
inline const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/mail/";
inline const std::string FactsScript = std::string(QDX_MAIL_TEST_DIR) + "/mail_facts.py";

// Late-bound calls that fail the test when the member fails.
inline Variant Get(IDispatch* object, const char16_t* name, std::vector<Variant> args = {})
{
    // A failed get is recorded but does not stop the test: the Variant comes back as it is, and a
    // caller that needs an object asserts its type first.
    Variant result;
    EXPECT_EQ(comtest::CallByName(object, name, DISPATCH_PROPERTYGET, std::move(args), &result), S_OK)
        << "get of a member";
    return result;
}

inline Variant Call(IDispatch* object, const char16_t* name, std::vector<Variant> args = {})
{
    Variant result;
    EXPECT_EQ(comtest::CallByName(object, name, DISPATCH_METHOD, std::move(args), &result), S_OK) << "call of a member";
    return result;
}

// The call's outcome and, on failure, the exception's text.
inline std::pair<HRESULT, std::string> TryCall(IDispatch* object, const char16_t* name, std::vector<Variant> args = {},
                                               Variant* result = nullptr, WORD flags = DISPATCH_METHOD)
{
    EXCEPINFO exception{};
    const HRESULT hr = comtest::CallByName(object, name, flags, std::move(args), result, nullptr, &exception);
    // Copied out first, because ClearExcepInfo frees the strings of the exception.
    std::string text = exception.bstrDescription ? BstrToUtf8(exception.bstrDescription) : "";
    ClearExcepInfo(&exception);
    return {hr, text};
}

// A value of another type gives the empty text, so comparing with "" does not prove that a string
// came back.
inline std::string Text(const Variant& value)
{
    return value.vt == VT_BSTR ? BstrToUtf8(value.bstrVal) : std::string();
}

// Only VT_I4 is accepted. The -1 for other types matches no real count, and a loop from 1 up to it
// does not run.
inline int32_t Number(const Variant& value)
{
    return value.vt == VT_I4 ? value.lVal : -1;
}

// Gives the form the facts use, such as 2026-03-02 08:00:00. A value that is not a date, cannot be
// converted or lies in year 4501 or later gives the empty text, which stands for no date.
inline std::string DateText(const Variant& value)
{
    DateParts p;
    if (value.vt != VT_DATE || !VariantTimeToDateParts(value.date, p) || p.year >= 4501)
        return {};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", p.year, p.month, p.day, p.hour, p.minute,
                  p.second);
    return text;
}

// The application object on an initialised thread, over the given profile folder.
class MailAutomation : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID("Outlook.Application", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, app_.PutVoid()), S_OK);
    }
    void TearDown() override
    {
        // The interface pointers must be released before CoUninitialize ends COM on this thread.
        namespace_.Reset();
        app_.Reset();
        platform::mail::SetProfileFolder({});
        CoUninitialize();
    }

    // The namespace over a profile folder.
    IDispatch* OpenProfile(const std::string& folder)
    {
        platform::mail::SetProfileFolder(folder);
        Variant ns = Call(app_.Get(), u"GetNamespace", {Variant("MAPI")});
        // The namespace lives until the next OpenProfile or TearDown; the pointer handed out is
        // only borrowed from it.
        namespace_ = ComPtr<IDispatch>(ns.vt == VT_DISPATCH ? ns.pdispVal : nullptr);
        return namespace_.Get();
    }

    // A folder by its names below the profile's top folder, "Inbox/Archive".
    Variant Folder(const std::string& path, int store = 1)
    {
        Variant folder = Get(Get(namespace_.Get(), u"Folders").pdispVal, u"Item", {Variant(int32_t(store))});
        size_t from = 0;
        // For "Inbox/Archive", 13 characters long, the slash at 5 moves the start to 6; the second
        // name ends at 13 and the start becomes 14, which ends the loop. The <= makes an empty
        // path look for a folder with an empty name.
        while (from <= path.size() && folder.vt == VT_DISPATCH) {
            const size_t slash = std::min(path.find('/', from), path.size());
            const std::string name = path.substr(from, slash - from);
            Variant folders = Get(folder.pdispVal, u"Folders");
            Variant found;
            const int32_t count = Number(Get(folders.pdispVal, u"Count"));
            for (int32_t i = 1; i <= count; ++i) {
                Variant child = Get(folders.pdispVal, u"Item", {Variant(i)});
                // The search does not stop at a match, so among equal names the last one is taken.
                if (Text(Get(child.pdispVal, u"Name")) == name)
                    found = child;
            }
            // A missing name is reported here; the empty Variant then ends the walk and is
            // returned.
            EXPECT_EQ(found.vt, VT_DISPATCH) << "no folder " << name << " in " << path;
            folder = found;
            from = slash + 1;
        }
        return folder;
    }

    // Initialised with the fixture, before SetUp looks up the ProgID. Being declared first, it is
    // also destroyed after the two pointers below.
    platform::mail::MailRegistrations registrations_ = platform::mail::RegisterMailClasses();
    ComPtr<IDispatch> app_;
    ComPtr<IDispatch> namespace_;
};

// key -> field -> value, as mail_facts.py prints them.
using Facts = std::map<std::string, std::map<std::string, std::string>>;

// Two digits make one byte, so "C3A4" gives the two UTF-8 bytes of "ä"; an odd last digit is
// dropped.
inline std::string FromHex(const std::string& hex)
{
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return out;
}

inline Facts ReadFacts(const std::string& kind, const std::string& path)
{
    const auto result = testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(FactsScript) + " " + kind
                                             + " " + testsupport::ShellQuote(path));
    EXPECT_EQ(result.exitCode, 0);
    Facts facts;
    size_t from = 0;
    while (from < result.output.size()) {
        const size_t end = result.output.find('\n', from);
        const std::string line = result.output.substr(from, end - from);
        // A last line without a newline is still read, and then ends the loop.
        from = end == std::string::npos ? result.output.size() : end + 1;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = line.find('\t', tab1 + 1);
        // A line with fewer than two tabs is not a fact and is skipped.
        if (tab1 == std::string::npos || tab2 == std::string::npos)
            continue;
        // The line holds key, field and value in hex, which lets a value contain tabs and
        // newlines. "parts", "subject" and "7061727473" set the subject of parts to "parts".
        facts[line.substr(0, tab1)][line.substr(tab1 + 1, tab2 - tab1 - 1)] = FromHex(line.substr(tab2 + 1));
    }
    return facts;
}

inline std::string Md5Of(const std::string& path)
{
    const std::string out = testsupport::ToolLine("md5sum " + testsupport::ShellQuote(path));
    // md5sum prints the digest, blanks and the path; only the part before the first blank is kept.
    return out.substr(0, out.find(' '));
}

// md5sum's digest of some bytes.
inline std::string Md5Hex(const std::string& bytes)
{
    const testsupport::TempFolder folder;
    std::ofstream(folder.File("bytes"), std::ios::binary) << bytes;
    return Md5Of(folder.File("bytes"));
}

// Sets TZ for the test and the tools it runs; the previous zone comes back at the end.
class TimeZone {
public:
    explicit TimeZone(const char* zone)
    {
        // Remembers whether TZ was set at all, since an empty TZ and a missing one are not the
        // same.
        if (const char* old = std::getenv("TZ"))
            previous_ = old, had_ = true;
        setenv("TZ", zone, 1);
        // Has to follow setenv, so that the reload sees the new zone.
        platform::time::ReloadTimeZone();
    }
    ~TimeZone()
    {
        if (had_)
            setenv("TZ", previous_.c_str(), 1);
        else
            unsetenv("TZ");
        platform::time::ReloadTimeZone();
    }
    // A copy would put the old zone back a second time, possibly while the test still needs the
    // new one.
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::string previous_;
    bool had_ = false;
};

} // namespace mailtest
