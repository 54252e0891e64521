// Every mail of both fixture stores read through the object model must show what Python's
// email package reads from the same bytes.
#include "MailTestSupport.h"

#include "platform/mail/store/EntryId.h"

using namespace mailtest;

namespace {

// Opens a fixture profile through late-bound calls, runs the Python script over the same source,
// and compares the two item by item. A mail is paired with its facts by the message key parsed
// from its EntryID, so neither side depends on the other's listing order. Attachments and the
// whole mail are saved to a temporary folder and compared by MD5. A row's folder and source must
// name the same mails; if their numbers differ, the count check ends the test before a mail is
// compared.
struct FolderCase {
    const char* profile; // below the fixtures
    const char* folder;  // names below the profile's top folder
    const char* kind;    // how Python reads the source
    const char* source;  // below the fixtures
};

// The two layouts nest differently on disk: Inbox/Archive/2024 is the single directory
// .Archive.2024 in the Maildir, but the file Inbox.sbd/Archive.sbd/2024 in the mbox tree.
const FolderCase Cases[] = {
    {"maildir", "Inbox", "maildir", "maildir"},
    {"maildir", "Inbox/Archive", "maildir", "maildir/.Archive"},
    {"maildir", "Inbox/Archive/2024", "maildir", "maildir/.Archive.2024"},
    {"local-folders", "Inbox", "mbox", "local-folders/Inbox"},
    {"local-folders", "Inbox/Archive", "mbox", "local-folders/Inbox.sbd/Archive"},
    {"local-folders", "Inbox/Archive/2024", "mbox", "local-folders/Inbox.sbd/Archive.sbd/2024"},
};

class MailFacts : public MailAutomation, public ::testing::WithParamInterface<FolderCase> {};

// An ASSERT in here leaves only this helper; the calling test goes on with its remaining checks.
void ExpectAttachments(IDispatch* item, const std::map<std::string, std::string>& expected, const std::string& folder)
{
    Variant attachments = Get(item, u"Attachments");
    const int32_t count = Number(Get(attachments.pdispVal, u"Count"));
    ASSERT_EQ(std::to_string(count), expected.at("attachments"));
    for (int32_t i = 1; i <= count; ++i) {
        Variant attachment = Get(attachments.pdispVal, u"Item", {Variant(i)});
        const std::string field = "attachment-" + std::to_string(i);
        // The fact is the type number, a blank and the file name, so type 1 with a.bin must read
        // "1 a.bin".
        EXPECT_EQ(std::to_string(Number(Call(attachment.pdispVal, u"Type"))) + " "
                      + Text(Get(attachment.pdispVal, u"FileName")),
                  expected.at(field));
        // Without a digest in the facts there is nothing to compare the content with, so the
        // attachment is not saved.
        if (!expected.contains(field + "-md5"))
            continue;
        const std::string saved = folder + "/" + std::to_string(i);
        Call(attachment.pdispVal, u"SaveAsFile", {Variant(saved)});
        EXPECT_EQ(Md5Of(saved), expected.at(field + "-md5")) << field;
    }
}

} // namespace

TEST_P(MailFacts, EachMailShowsWhatPythonReads)
{
    // Must be set before the script runs and before SentOn is read, so that both sides give local
    // times of one zone.
    const TimeZone zone("America/New_York");
    const FolderCase& c = GetParam();
    const Facts facts = ReadFacts(c.kind, Fixtures + c.source);
    // Without this, an empty listing on both sides would pass with nothing compared.
    ASSERT_FALSE(facts.empty());
    ASSERT_NE(OpenProfile(Fixtures + c.profile), nullptr);
    Variant folder = Folder(c.folder);
    ASSERT_EQ(folder.vt, VT_DISPATCH);
    EXPECT_EQ(Number(Get(folder.pdispVal, u"DefaultItemType")), 0);
    Variant items = Get(folder.pdispVal, u"Items");
    const int32_t count = Number(Get(items.pdispVal, u"Count"));
    ASSERT_EQ(static_cast<size_t>(count), facts.size());
    for (int32_t i = 1; i <= count; ++i) {
        Variant item = Get(items.pdispVal, u"Item", {Variant(i)});
        ASSERT_EQ(item.vt, VT_DISPATCH);
        const auto id = platform::mail::ParseEntryId(Text(Get(item.pdispVal, u"EntryID")));
        ASSERT_TRUE(id && facts.contains(id->messageKey));
        const auto& f = facts.at(id->messageKey);
        SCOPED_TRACE(std::string(c.source) + " mail " + id->messageKey + " " + f.at("subject"));
        EXPECT_EQ(Number(Get(item.pdispVal, u"Class")), 43);
        EXPECT_EQ(Text(Get(item.pdispVal, u"Subject")), f.at("subject"));
        EXPECT_EQ(DateText(Get(item.pdispVal, u"SentOn")), f.at("sent"));
        EXPECT_EQ(Text(Get(item.pdispVal, u"TO")), f.at("to"));
        EXPECT_EQ(Text(Get(item.pdispVal, u"CC")), f.at("cc"));
        EXPECT_EQ(Text(Get(item.pdispVal, u"BCC")), f.at("bcc"));
        EXPECT_EQ(Text(Get(item.pdispVal, u"SenderName")), f.at("sender-name"));
        EXPECT_EQ(std::to_string(Number(Get(item.pdispVal, u"Size"))), f.at("size"));
        EXPECT_EQ(Text(Get(item.pdispVal, u"HTMLBody")), f.at("html"));
        // Where the facts hold no text, Body is left unchecked.
        if (!f.at("text").empty()) {
            EXPECT_EQ(Text(Get(item.pdispVal, u"Body")), f.at("text"));
        }
        Variant recipients = Get(item.pdispVal, u"Recipients");
        EXPECT_EQ(std::to_string(Number(Get(recipients.pdispVal, u"Count"))), f.at("recipients"));
        if (f.at("recipients") != "0") {
            EXPECT_EQ(Text(Get(Get(recipients.pdispVal, u"Item", {Variant(int32_t{1})}).pdispVal, u"Address")),
                      f.at("first-recipient"));
        }
        // A fresh folder for each mail, because attachments are saved under their numbers and
        // would otherwise meet the files of the mail before.
        testsupport::TempFolder saved;
        ExpectAttachments(item.pdispVal, f, saved.Path());
        const std::string eml = saved.Path() + "/mail.eml";
        Call(item.pdispVal, u"SaveAs", {Variant(eml), Variant(int32_t{3})});
        EXPECT_EQ(Md5Of(eml), f.at("md5")) << "the .eml holds the mail's own bytes";
    }
}

// GoogleTest takes only letters, digits and underscores here, so "maildir_Inbox/Archive" becomes
// "maildir_Inbox_Archive". The kind in front keeps the two Inbox rows apart, as names must be
// unique.
INSTANTIATE_TEST_SUITE_P(FixtureStores, MailFacts, ::testing::ValuesIn(Cases), [](const auto& test) {
    std::string name = std::string(test.param.kind) + "_" + test.param.folder;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
});
