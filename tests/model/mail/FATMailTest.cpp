// The mail kinds read through the mail layer's automation objects over the fixture mails.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "model/ModelTestSupport.h"
#include "model/mail/FATMail.h"
#include "model/mail/FATMailFolder.h"
#include "model/objects/FileAttributesFactory.h"
#include "model/kinds/FileKind.h"
#include "model/mail/MailAutomation.h"
#include "platform/com/Apartment.h"
#include "platform/com/ClassRegistry.h"
#include "platform/com/ComPtr.h"
#include "platform/com/ComTestSupport.h"
#include "platform/mail/store/MailProfile.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "platform/time/LocalTime.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

using namespace platform::com;
namespace fs = std::filesystem;

namespace {

const std::string MailFixtures = std::string(QDX_FIXTURES_DIR) + "/mail/";

// Reads a property by its name, as an automation client would. A failing call is recorded as a
// test failure and the test goes on.
Variant Get(IDispatch* object, const char16_t* name, std::vector<Variant> args = {})
{
    Variant result;
    EXPECT_EQ(comtest::CallByName(object, name, DISPATCH_PROPERTYGET, std::move(args), &result), S_OK);
    return result;
}

class FATMailTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Fixes the zone so that the sent date and time do not depend on the host.
        setenv("TZ", "Europe/Berlin", 1);
        platform::time::ReloadTimeZone();
        ASSERT_TRUE(Succeeded(CoInitialize(nullptr)));
        CreateMailAutomation();
        settings_.WorkFolder = work_.Path();
        UseProfile(MailFixtures + "maildir");
    }
    // The interface pointers are released here, mails first and the application last, before the
    // automation is deleted and COM is shut down. Left to the members' destructors, they would be
    // released after CoUninitialize. The profile folder and TZ outlive the fixture, so both are
    // put back for the tests that follow.
    void TearDown() override
    {
        items_.clear();
        session_.Reset();
        namespace_.Reset();
        app_.Reset();
        DeleteMailAutomation();
        platform::mail::SetProfileFolder({});
        CoUninitialize();
        unsetenv("TZ");
        platform::time::ReloadTimeZone();
    }

    // The folder is set before the application object is created. The namespace is used to find
    // mails, and the session is logged on here so that Read can pass it on ready for use. To
    // change profiles within a test, reset the old pointers first.
    void UseProfile(const std::string& folder)
    {
        platform::mail::SetProfileFolder(folder);
        CLSID clsid;
        ASSERT_EQ(CLSIDFromProgID("Outlook.Application", &clsid), S_OK);
        ASSERT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, app_.PutVoid()), S_OK);
        Variant ns;
        ASSERT_EQ(comtest::CallByName(app_.Get(), u"GetNamespace", DISPATCH_METHOD, {Variant("MAPI")}, &ns), S_OK);
        namespace_ = ComPtr<IDispatch>(ns.pdispVal);
        Variant session;
        ASSERT_EQ(
            comtest::CallByName(app_.Get(), u"CreateObject", DISPATCH_METHOD, {Variant("MAPI.Session")}, &session),
            S_OK);
        session_ = ComPtr<IDispatch>(session.pdispVal);
        ASSERT_EQ(comtest::CallByName(session_.Get(), u"Logon", DISPATCH_METHOD, {}, nullptr), S_OK);
    }

    // The inbox mail with this subject.
    IDispatch* Mail(const std::string& subject)
    {
        // Folder 6 is the inbox in Outlook's object model.
        Variant inbox;
        EXPECT_EQ(
            comtest::CallByName(namespace_.Get(), u"GetDefaultFolder", DISPATCH_METHOD, {Variant(int32_t{6})}, &inbox),
            S_OK);
        Variant items = Get(inbox.pdispVal, u"Items");
        // Automation collections count from 1, so the loop includes Count itself.
        for (int32_t i = 1; i <= Get(items.pdispVal, u"Count").lVal; ++i) {
            Variant item = Get(items.pdispVal, u"Item", {Variant(i)});
            if (BstrToUtf8(Get(item.pdispVal, u"Subject").bstrVal) == subject) {
                // items_ holds the reference and the caller gets a borrowed pointer, which is good
                // until items_ is cleared. The first mail with the subject wins.
                items_.emplace_back(item.pdispVal);
                return items_.back().Get();
            }
        }
        ADD_FAILURE() << "no mail " << subject;
        return nullptr;
    }

    // Builds the mail through the factory. Without a session the facts come from a text copy, so
    // settings_ names the test's own work folder, where a copy left behind would be noticed.
    OwnedPtr<FATFile> Read(IDispatch* item, const std::string& name, bool withSession)
    {
        FileAttributesParams params;
        params.Template = catalogue_.Get();
        params.Settings = &settings_;
        params.Kind = FileKind::Mail;
        params.MailItem = item;
        params.MailSession = withSession ? session_.Get() : nullptr;
        params.ItemName = name;
        params.ItemLocation = "Inbox";
        return CreateFileAttributes(params);
    }

    testsupport::TempFolder work_;
    KindSettings settings_;
    CountedRef<AttributeTemplate> catalogue_ = NewTemplate();
    // Registered while the fixture is constructed, which is before SetUp looks up
    // Outlook.Application.
    platform::mail::MailRegistrations registrations_ = platform::mail::RegisterMailClasses();
    ComPtr<IDispatch> app_, namespace_, session_;
    std::vector<ComPtr<IDispatch>> items_;
};

} // namespace

// Both ways of reading must yield the same facts, so one set of expectations serves the two
// passes.
TEST_F(FATMailTest, ReadsTheMailsFactsWithAndWithoutCdo)
{
    IDispatch* item = Mail("Quarterly figures");
    for (const bool withSession : {true, false}) {
        SCOPED_TRACE(withSession ? "with CDO" : "from the text copy");
        const OwnedPtr<FATFile> mail = Read(item, "Quarterly figures", withSession);
        ASSERT_TRUE(mail);
        EXPECT_EQ(mail->GetClassName(), "FATMail");
        EXPECT_EQ(mail->GetKind(), 8);
        EXPECT_EQ(mail->GetTextValue(FILE_NAME), "Quarterly figures.eml");
        EXPECT_EQ(mail->GetTextValue(FILE_TYPE), "eml");
        EXPECT_EQ(mail->GetTextValue(FILE_LOCATION), "Inbox");
        EXPECT_EQ(mail->GetTextValue(MAIL_SUBJECT), "Quarterly figures");
        // The list mixes display names with a bare address. MAIL_RECEPIENT and MAIL_SENDER_NAME
        // below hold addresses, the latter despite its name.
        EXPECT_EQ(mail->GetTextValue(MAIL_TO), "Bob Builder; carol@example.net; Dörte Müller");
        EXPECT_EQ(mail->GetTextValue(MAIL_CC), "Eve Observer");
        EXPECT_EQ(mail->GetTextValue(MAIL_BCC), "frank@example.com");
        EXPECT_EQ(mail->GetTextValue(MAIL_FROM), "Alice Example");
        EXPECT_EQ(mail->GetTextValue(MAIL_RECEPIENT), "bob@example.org");
        EXPECT_EQ(mail->GetTextValue(MAIL_SENDER_NAME), "alice@example.org");
        EXPECT_TRUE(mail->GetTextValue(MAIL_BODY).starts_with("Hello Bob,"));
        EXPECT_FALSE(mail->GetTextValue(MAIL_ENTRY_ID).empty());
        // Tue, 03 Mar 2026 14:05:09 +0100, shown in Berlin's time
        ASSERT_TRUE(mail->GetValue(MAIL_DATE_SENT));
        // The header's time is 13:05:09 UTC, and Berlin is one hour ahead on 3 March, so the clock
        // time equals the one in the header.
        EXPECT_EQ(mail->GetValue(MAIL_DATE_SENT)->GetText(), "2026/03/03");
        EXPECT_EQ(mail->GetValue(MAIL_TIME_SENT)->GetText(), "14:05:09");
        EXPECT_GT(RawOf<int64_t>(*mail, FILE_SIZE), 0);
        EXPECT_FALSE(mail->Has(MAIL_COUNT) && mail->GetValue(MAIL_COUNT)) << "counts are the statistics' own";
        EXPECT_TRUE(fs::is_empty(work_.Path())) << "the text copy is gone";

        const OwnedPtr<FATFile> copy = mail->Clone();
        EXPECT_EQ(copy->GetTextValue(MAIL_TO), mail->GetTextValue(MAIL_TO));
        // Equal text at a different address: the clone has value objects of its own and does not
        // share the mail's.
        EXPECT_NE(copy->GetValue(MAIL_TO), mail->GetValue(MAIL_TO));
        EXPECT_TRUE(copy->Impose({.DateTimeChosen = true}));
    }
}

TEST_F(FATMailTest, MissingFactsStayEmptyAndLongBodiesAreCut)
{
    const OwnedPtr<FATFile> bare = Read(Mail(""), "No Subject", true);
    // A fact the mail lacks is a null value and not an empty text, so callers must check GetValue
    // before they use it.
    EXPECT_EQ(bare->GetValue(MAIL_DATE_SENT), nullptr);
    EXPECT_EQ(bare->GetValue(MAIL_CC), nullptr);
    EXPECT_EQ(bare->GetTextValue(MAIL_SENDER_NAME), "nobody@example.org");

    testsupport::TempFolder profile;
    // The new and cur folders make Inbox a maildir folder; the mail itself goes into new.
    fs::create_directories(profile.Path() + "/Inbox/new");
    fs::create_directories(profile.Path() + "/Inbox/cur");
    std::string body;
    for (int i = 0; i < 12000; ++i)
        body += "é";
    std::ofstream(profile.Path() + "/Inbox/new/1.long")
        << "Subject: long\nContent-Type: text/plain; charset=utf-8\nContent-Transfer-Encoding: 8bit\n\n"
        << body;
    // The pointers into the first profile go before the second is opened, in the same order as in
    // TearDown.
    items_.clear();
    session_.Reset();
    namespace_.Reset();
    app_.Reset();
    UseProfile(profile.Path());
    const OwnedPtr<FATFile> mail = Read(Mail("long"), "long", true);
    const std::string_view stored = mail->GetTextValue(MAIL_BODY);
    // The limit counts characters, not bytes: the body is 12,000 characters or 24,000 bytes long,
    // and 5,000 characters or 10,000 bytes of it are stored.
    EXPECT_EQ(stored.size(), 2 * FATMail::BodyLength) << "5,000 characters of two bytes each";
    EXPECT_EQ(mail->GetValue(MAIL_RECEPIENT), nullptr) << "no recipients";
}

TEST_F(FATMailTest, WithoutAnItemOnlyTheInternalIdsExist)
{
    // Has tells what is there now and CanHold what the kind could take. Without an item the
    // subject is absent, yet an entry id could still be stored; a folder's count could not.
    const OwnedPtr<FATFile> mail = Read(nullptr, "x", true);
    EXPECT_FALSE(mail->Has(FILE_NAME));
    EXPECT_FALSE(mail->Has(MAIL_SUBJECT));
    EXPECT_TRUE(mail->Has(INSPECTION_ID));
    EXPECT_TRUE(mail->CanHold(MAIL_ENTRY_ID));
    EXPECT_FALSE(mail->CanHold(MAIL_FOLDER_COUNT));

    // An object created empty differs from one read without an item: it has the mail's attributes,
    // but with null values.
    const OwnedPtr<FATFile> empty = CreateEmptyFileAttributes(FileKind::Mail, catalogue_.Get(), KindSettings{});
    EXPECT_TRUE(empty->Has(MAIL_BODY));
    EXPECT_EQ(empty->GetValue(MAIL_BODY), nullptr);
}

TEST_F(FATMailTest, MailFolderCarriesNameTypeAndLocation)
{
    // No settings, item or session are given: the name and location are those passed in, and the
    // type FLD comes from the kind.
    FileAttributesParams params;
    params.Template = catalogue_.Get();
    params.Kind = FileKind::MailFolder;
    params.ItemName = "Inbox";
    params.ItemLocation = "Personal.Inbox";
    const OwnedPtr<FATFile> folder = CreateFileAttributes(params);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->GetClassName(), "FATMailFolder");
    EXPECT_EQ(folder->GetKind(), 9);
    EXPECT_EQ(folder->GetTextValue(FILE_NAME), "Inbox");
    EXPECT_EQ(folder->GetTextValue(FILE_TYPE), "FLD");
    EXPECT_EQ(folder->GetTextValue(FILE_LOCATION), "Personal.Inbox");
    EXPECT_TRUE(folder->Has(MAIL_FOLDER_COUNT));
    EXPECT_EQ(folder->GetValue(MAIL_COUNT), nullptr);
    EXPECT_FALSE(folder->CanHold(MAIL_SUBJECT));
    // Allocate refuses an id that CanHold refuses, so a folder cannot be given a subject.
    EXPECT_FALSE(folder->Allocate(MAIL_SUBJECT));
    EXPECT_EQ(folder->Clone()->GetTextValue(FILE_TYPE), "FLD");
}

// A bracketed address wins even when it stands on a later line than From, as in the Cc case. A
// From line whose brackets hold no address gives an empty result, although another From line with
// an address follows. An address needs a dot after the @, and the field names match in either
// case.
TEST(ScanSenderAddress, TakesTheBracketedAddressElseTheFromLineBeforeTo)
{
    // A sender's line runs as long as its names make it: the address lies past the first kilobyte.
    const std::string longLine = "From: " + std::string(1005, 'n') + "[alice@example.org]\nTo: x\n";
    // In longLine the 6 characters of "From: " and 1,005 of name put the bracket at offset 1,011.
    // The 17 characters of the address fill offsets 1,012 to 1,028 and so cross 1,024, where a
    // reader working in blocks of a kilobyte would cut them.
    const struct {
        std::string text;
        const char* address;
    } cases[] = {
        {"From: Alice Example [alice@example.org]\nTo: bob\n", "alice@example.org"},
        {"Subject: x\nFrom: carol@example.net\nSent: now\nTo: dave\n", "carol@example.net"},
        {"FROM: eve@example.org\nTO: x\n", "eve@example.org"},
        {"From: eve@example.org\nCc: x [y@z.org]\n", "y@z.org"},
        {"From: Name [no address]\nFrom: late@example.org\nTo: x\n", ""},
        {"From: nodot@localhost\nTo: x\n", ""},
        {"nothing here\n", ""},
        {longLine, "alice@example.org"},
    };
    for (const auto& c : cases) {
        // tmpfile deletes the file when it is closed, and the deleter closes it even if the scan
        // throws.
        std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
        std::fputs(c.text.c_str(), file.get());
        // After the write the position is at the end, and C demands a repositioning between
        // writing and reading the same stream.
        std::rewind(file.get());
        EXPECT_EQ(ScanSenderAddress(file.get()), c.address) << c.text;
    }
}
