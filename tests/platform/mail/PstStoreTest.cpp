// A personal-folders file attached as a store: its mails show what readpst reads from the same
// file, its embedded mails what pffexport writes out, and damaged or locked files are refused
// with a clear error.
#include "MailTestSupport.h"

#include <fstream>

#include "platform/mail/objects/MailError.h"
#include "platform/mail/store/StoreFiles.h"

using namespace mailtest;

namespace {

// Compares an attached .pst with two independent readers: readpst exports the mails as .eml files
// for the Python script, and pffexport writes out the innermost attachment of a nested mail. The
// fixture attaches the file beside the Maildir profile, so its folders are looked up in store 2.
// Attachments and ExpectedAttachments flatten both sides into the same list form, which lets one
// comparison cover names, digests and order. The damage test goes past the object model and calls
// ReadStoreFile directly, where errors arrive as MailError exceptions.
const std::string StorePst = Fixtures + "pst/store.pst";
const std::string LockedPst = Fixtures + "pst/locked.pst";

// A file that cannot be opened gives an empty string, so a caller has to check the size.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Opening truncates, so a shorter content leaves nothing of a longer one written to the same path
// before.
void WriteAll(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// readpst's exit code after it wrote each mail of the store as an .eml below `folder`. By default
// readpst forks a worker per folder and per mail, and under load one of them now and then loses
// its mail and still exits 0: "-j 0" keeps it to one process.
int ReadpstExport(const std::string& store, const std::string& folder)
{
    return testsupport::RunTool("readpst -j 0 -q -e -o " + testsupport::ShellQuote(folder) + " "
                                + testsupport::ShellQuote(store))
        .exitCode;
}

class PstStore : public MailAutomation {
protected:
    // The namespace over the Maildir fixture with the .pst attached as the second store.
    void AttachStore()
    {
        // The ASSERTs leave only this function; a test calling it goes on and meets the missing
        // store at its next lookup.
        ASSERT_NE(OpenProfile(Fixtures + "maildir"), nullptr);
        ASSERT_EQ(TryCall(namespace_.Get(), u"AddStore", {Variant(StorePst)}).first, S_OK);
    }

    // Each attachment as the facts list them: by value sorted by name with its md5, then "5"
    // for each attached mail.
    std::vector<std::string> Attachments(IDispatch* item, const std::string& folder)
    {
        std::vector<std::pair<std::string, std::string>> listed;
        Variant attachments = Get(item, u"Attachments");
        const int32_t count = Number(Get(attachments.pdispVal, u"Count"));
        for (int32_t i = 1; i <= count; ++i) {
            Variant attachment = Get(attachments.pdispVal, u"Item", {Variant(i)});
            // An attached mail is listed by its type alone: it is not saved, and its empty digest
            // is left out of the result below.
            if (Number(Get(attachment.pdispVal, u"Type")) == 5) {
                listed.emplace_back("5", "");
                continue;
            }
            // Saved under its number, so two attachments of the same name do not overwrite each
            // other.
            const std::string saved = folder + "/" + std::to_string(i);
            Call(attachment.pdispVal, u"SaveAsFile", {Variant(saved)});
            listed.emplace_back("1 " + Text(Get(attachment.pdispVal, u"FileName")), Md5Of(saved));
        }
        // Attached mails go last and the others sort by name: "5", "1 b.txt", "1 a.txt" becomes "1
        // a.txt", "1 b.txt", "5". Two attached mails compare as equal, as std::sort requires.
        std::sort(listed.begin(), listed.end(), [](const auto& a, const auto& b) {
            return (a.first == "5") != (b.first == "5") ? b.first == "5" : a.first < b.first;
        });
        std::vector<std::string> out;
        for (const auto& [what, md5] : listed) {
            out.push_back(what);
            if (!md5.empty())
                out.push_back(md5);
        }
        return out;
    }
};

// Reads attachment-1, attachment-2 and so on until a number is missing, putting a digest right
// after its entry where there is one. This is the form Attachments returns.
std::vector<std::string> ExpectedAttachments(const std::map<std::string, std::string>& f)
{
    std::vector<std::string> out;
    for (int i = 1; f.contains("attachment-" + std::to_string(i)); ++i) {
        const std::string field = "attachment-" + std::to_string(i);
        out.push_back(f.at(field));
        if (f.contains(field + "-md5"))
            out.push_back(f.at(field + "-md5"));
    }
    return out;
}

} // namespace

TEST_F(PstStore, EachMailShowsWhatReadpstReads)
{
    // Covers the readpst run, the Python script and SentOn alike, so the times compared belong to
    // one zone.
    const TimeZone zone("America/New_York");
    testsupport::TempFolder exported;
    ASSERT_EQ(ReadpstExport(StorePst, exported.Path()), 0);
    AttachStore();
    Variant store = Get(Get(namespace_.Get(), u"Folders").pdispVal, u"Item", {Variant(int32_t{2})});
    EXPECT_EQ(Text(Get(store.pdispVal, u"Name")), "Personal Folders");

    for (const std::string path : {"Inbox", "Inbox/Projects", "Sent Items"}) {
        SCOPED_TRACE(path);
        // readpst names the top directory after the store, the same name the check above expects
        // from the object model.
        const Facts facts = ReadFacts("readpst", exported.Path() + "/Personal Folders/" + path);
        ASSERT_FALSE(facts.empty());
        Variant folder = Folder(path, 2);
        ASSERT_EQ(folder.vt, VT_DISPATCH);
        EXPECT_EQ(Number(Get(folder.pdispVal, u"DefaultItemType")), 0);
        Variant items = Get(folder.pdispVal, u"Items");
        const int32_t count = Number(Get(items.pdispVal, u"Count"));
        // The facts are keyed by subject here, so subjects within a folder must differ: two mails
        // with the same one would merge into a single entry and fail this count.
        ASSERT_EQ(static_cast<size_t>(count), facts.size());
        for (int32_t i = 1; i <= count; ++i) {
            Variant item = Get(items.pdispVal, u"Item", {Variant(i)});
            const std::string subject = Text(Get(item.pdispVal, u"Subject"));
            ASSERT_TRUE(facts.contains(subject)) << subject;
            const auto& f = facts.at(subject);
            SCOPED_TRACE(subject);
            EXPECT_EQ(DateText(Get(item.pdispVal, u"SentOn")), f.at("sent"));
            EXPECT_EQ(Text(Get(item.pdispVal, u"TO")), f.at("to"));
            EXPECT_EQ(Text(Get(item.pdispVal, u"CC")), f.at("cc"));
            EXPECT_EQ(Text(Get(item.pdispVal, u"BCC")), f.at("bcc"));
            EXPECT_EQ(Text(Get(item.pdispVal, u"SenderName")), f.at("sender-name"));
            EXPECT_EQ(Text(Get(item.pdispVal, u"HTMLBody")), f.at("html"));
            // Where the facts hold no text, Body is left unchecked.
            if (!f.at("text").empty()) {
                EXPECT_EQ(Text(Get(item.pdispVal, u"Body")), f.at("text"));
            }
            testsupport::TempFolder saved;
            EXPECT_EQ(Attachments(item.pdispVal, saved.Path()), ExpectedAttachments(f));
        }
    }
}

TEST_F(PstStore, SavedMailCarriesTheEmbeddedMailsPffexportWritesOut)
{
    testsupport::TempFolder work;
    const std::string target = work.Path() + "/export";
    ASSERT_EQ(testsupport::RunTool("pffexport -q -m all -t " + testsupport::ShellQuote(target) + " "
                                   + testsupport::ShellQuote(StorePst))
                  .exitCode,
              0);
    // The tool adds ".export" to the target. The path goes down through two attached mails below
    // Message00004 to the file in the innermost one.
    const std::string inner = target
        + ".export/Top of Personal Folders/Inbox/Message00004/Attachments/Attachment00001/"
          "Message00001/Attachments/Attachment00001/Message00001/Attachments/1_inner.txt";
    const std::string expectedMd5 = Md5Of(inner);
    // A wrong path would give an empty digest, so it is caught here rather than in the long
    // comparison at the end.
    ASSERT_FALSE(expectedMd5.empty());

    AttachStore();
    Variant items = Get(Folder("Inbox", 2).pdispVal, u"Items");
    Variant carrier;
    // Found by subject, because the number in the exported path need not be the index in Items.
    for (int32_t i = 1; i <= Number(Get(items.pdispVal, u"Count")); ++i) {
        Variant item = Get(items.pdispVal, u"Item", {Variant(i)});
        if (Text(Get(item.pdispVal, u"Subject")) == "Carrier")
            carrier = item;
    }
    ASSERT_EQ(carrier.vt, VT_DISPATCH);
    const std::string eml = work.Path() + "/carrier.eml";
    Call(carrier.pdispVal, u"SaveAs", {Variant(eml), Variant(int32_t{3})});
    // Python's email package walks the saved mail down to the innermost attachment.
    const std::string chain = testsupport::ToolLine(
        "/usr/bin/python3 -c 'import email,email.policy,hashlib,sys\n"
        "m=email.message_from_binary_file(open(sys.argv[1],\"rb\"),policy=email.policy.default)\n"
        "out=[str(m[\"subject\"])]\n"
        "while True:\n"
        " parts=[p for p in m.iter_attachments()]\n"
        " inner=[p for p in parts if p.get_content_type()==\"message/rfc822\"]\n"
        " if not inner:\n"
        "  out+=[p.get_filename()+\" \"+hashlib.md5(p.get_payload(decode=True)).hexdigest() for p in parts]\n"
        "  break\n"
        " m=inner[0].get_payload(0)\n"
        " out.append(str(m[\"subject\"]))\n"
        "print(\"|\".join(out))' "
        + testsupport::ShellQuote(eml));
    // The three subjects from the outside in, then the file name and digest of the innermost
    // attachment. It matches only if the saved .eml kept both levels of nesting and the file's
    // exact bytes.
    EXPECT_EQ(chain, "Carrier|Forwarded note|Innermost note|inner.txt " + expectedMd5);
}

TEST_F(PstStore, LockedStoreIsRefused)
{
    // readpst reads the locked copy: the password is the store's own setting, not a damage
    testsupport::TempFolder exported;
    ASSERT_EQ(ReadpstExport(LockedPst, exported.Path()), 0);
    try {
        platform::mail::ReadStoreFile(LockedPst);
        // Reached only when no exception came. An exception of another type is not caught below
        // and fails the test as well.
        FAIL() << "a locked store opened";
    } catch (const platform::mail::MailError& e) {
        EXPECT_NE(std::string(e.what()).find("password protected"), std::string::npos) << e.what();
    }
    ASSERT_NE(OpenProfile(Fixtures + "maildir"), nullptr);
    // The same refusal through the object model, where it arrives as a failed result instead of an
    // exception.
    EXPECT_NE(TryCall(namespace_.Get(), u"AddStore", {Variant(LockedPst)}).first, S_OK);
}

// Damage anywhere gives a MailError when the store opens or when a mail is read, never more.
TEST(PstDamage, DamagedStoresFailCleanly)
{
    const std::string good = ReadAll(StorePst);
    // Keeps the fixed lengths below real truncations, the subtraction of 512 from wrapping round,
    // and the loop of flips from being empty.
    ASSERT_GT(good.size(), 0x4800u);
    std::vector<std::pair<std::string, std::string>> cases;
    for (const size_t length :
         {size_t{0}, size_t{100}, size_t{600}, size_t{0x4400}, good.size() / 2, good.size() - 512})
        cases.emplace_back("truncated at " + std::to_string(length), good.substr(0, length));
    // Flips one byte per case, at 18432, 19429, 20426 and so on. The odd step makes the damage
    // fall at changing places within blocks of even size.
    for (size_t at = 0x4800; at < good.size(); at += 997) {
        std::string flipped = good;
        // XOR with a value other than zero always changes the byte, so no case equals the good
        // file.
        flipped[at] = static_cast<char>(flipped[at] ^ 0x5A);
        cases.emplace_back("flipped at " + std::to_string(at), flipped);
    }
    testsupport::TempFolder work;
    int opened = 0;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const std::string path = work.Path() + "/damaged.pst";
        WriteAll(path, bytes);
        // Declared inside the loop, so the store is gone before the next case overwrites the same
        // file.
        std::unique_ptr<platform::mail::MailStore> store;
        try {
            store = platform::mail::ReadStoreFile(path);
        } catch (const platform::mail::MailError& e) {
            // The error must carry a real text, not just a word or nothing. Any exception other
            // than MailError escapes and fails the test.
            EXPECT_GT(std::string(e.what()).size(), 10u);
            continue;
        }
        ++opened;
        // Walks the tree with its own stack. The pointers are borrowed from the store, which
        // outlives the walk.
        std::vector<const platform::mail::MailFolder*> folders{&store->Root()};
        while (!folders.empty()) {
            const platform::mail::MailFolder* folder = folders.back();
            folders.pop_back();
            for (const auto& child : folder->children)
                folders.push_back(child.get());
            for (const auto& message : folder->messages) {
                // Caught mail by mail, so one damaged mail does not keep the remaining ones from
                // being loaded.
                try {
                    (void)message->Load();
                } catch (const platform::mail::MailError&) {
                }
            }
        }
    }
    // If no damaged file opened, the loading of mails above would never have been tried.
    EXPECT_GT(opened, 0) << "flips in one mail's blocks leave the store readable";
}
