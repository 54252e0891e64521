// Saving mails and attachments: the forms written, the refusal to replace anything, and items
// made from saved embedded mails.
#include "MailTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/mail/objects/MailError.h"
#include "platform/mail/message/MessageParser.h"

using namespace mailtest;
namespace fs = std::filesystem;

namespace {

// Drives mail objects by method and property name over a maildir fixture and checks what their
// save calls leave in a temporary folder. Each fixture test finds a mail by subject, saves it or
// an attachment, then compares the file or the refusal with what is expected. ReadFile gives an
// empty string when a file cannot be opened, so a missing file shows up as a mismatch. The last
// test needs no profile: it hands built text straight to ParseMessage to check its nesting limits.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SavedMail : public MailAutomation {
protected:
    void SetUp() override
    {
        MailAutomation::SetUp();
        OpenProfile(Fixtures + "maildir");
    }
    // The inbox mail with this subject.
    Variant Mail(const std::string& subject, const std::string& folder = "Inbox")
    {
        Variant items = Get(Folder(folder).pdispVal, u"Items");
        const int32_t count = Number(Get(items.pdispVal, u"Count"));
        // Item counts from 1, so the last index is Count itself. The first match wins when
        // subjects repeat.
        for (int32_t i = 1; i <= count; ++i) {
            Variant item = Get(items.pdispVal, u"Item", {Variant(i)});
            if (Text(Get(item.pdispVal, u"Subject")) == subject)
                return item;
        }
        // The ASSERT_ macros cannot be used in a function that returns a value; ADD_FAILURE can.
        ADD_FAILURE() << "no mail " << subject;
        return {};
    }
    testsupport::TempFolder out_;
};

} // namespace

TEST_F(SavedMail, TextFormCarriesTheSenderInBracketsAndHtmlNeedsAnHtmlBody)
{
    Variant plain = Mail("Quarterly figures");
    // The form number is passed as a 16-bit integer here and as a 32-bit one below, so SaveAs has
    // to take both widths.
    Call(plain.pdispVal, u"SaveAs", {Variant(out_.File("mail.txt")), Variant(int16_t{0})});
    const std::string text = ReadFile(out_.File("mail.txt"));
    EXPECT_TRUE(text.starts_with("From: Alice Example [alice@example.org]\n")) << text;
    // The leading line break pins the match to the start of a header line.
    EXPECT_NE(text.find("\nTo: Bob Builder; carol@example.net; Dörte Müller\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n\nHello Bob,\n"), std::string::npos) << text;

    const auto [hr, why] = TryCall(plain.pdispVal, u"SaveAs", {Variant(out_.File("mail.html")), Variant(int32_t{5})});
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    // A refused save must not leave an empty or partial file behind.
    EXPECT_FALSE(fs::exists(out_.File("mail.html")));

    Variant html = Mail("Newsletter <March>");
    Call(html.pdispVal, u"SaveAs", {Variant(out_.File("news.html")), Variant(int32_t{5})});
    EXPECT_NE(ReadFile(out_.File("news.html")).find("<h1>March &amp; more</h1>"), std::string::npos);
    EXPECT_EQ(Text(Get(html.pdispVal, u"Body")), "March & more\n\nRead this.");
}

TEST_F(SavedMail, NothingIsReplacedNorWrittenThroughALink)
{
    Variant mail = Mail("Hostile attachment names");
    const std::string planted = out_.File("planted");
    // The stream is a temporary, so the text is flushed and the file closed before any save is
    // tried.
    std::ofstream(planted) << "keep me";
    const std::string target = out_.File("target");
    std::ofstream(target) << "target";
    fs::create_symlink(target, out_.File("link"));
    Variant attachment = Get(Get(mail.pdispVal, u"Attachments").pdispVal, u"Item", {Variant(int32_t{1})});
    // Both names go through the attachment's save and the mail's save, since each could open the
    // path in its own way.
    for (const char* name : {"planted", "link"}) {
        EXPECT_EQ(TryCall(attachment.pdispVal, u"SaveAsFile", {Variant(out_.File(name))}).first, DISP_E_EXCEPTION)
            << name;
        EXPECT_EQ(TryCall(mail.pdispVal, u"SaveAs", {Variant(out_.File(name)), Variant(int32_t{3})}).first,
                  DISP_E_EXCEPTION)
            << name;
    }
    // The error codes alone would not show that nothing was written first, so the contents and the
    // link itself are checked too.
    EXPECT_EQ(ReadFile(planted), "keep me");
    EXPECT_EQ(ReadFile(target), "target");
    EXPECT_TRUE(fs::is_symlink(out_.File("link")));
}

TEST_F(SavedMail, EmbeddedMailsOpenFromTheirSavedFilesThreeDeep)
{
    Variant item = Mail("Level 0", "Inbox/Archive");
    EXPECT_EQ(TryCall(item.pdispVal, u"Delete").first, DISP_E_EXCEPTION) << "stores are read only";
    // Each round starts with the mail one level up: round 1 takes "Level 1.eml" out of "Level 0",
    // saves it as level1.eml, and the item made from that file is the start of round 2.
    for (int level = 1; level <= 3; ++level) {
        Variant attachments = Get(item.pdispVal, u"Attachments");
        ASSERT_EQ(Number(Get(attachments.pdispVal, u"Count")), 1);
        Variant attachment = Get(attachments.pdispVal, u"Item", {Variant(int32_t{1})});
        ASSERT_EQ(Number(Call(attachment.pdispVal, u"Type")), 5);
        EXPECT_EQ(Text(Get(attachment.pdispVal, u"FileName")), "Level " + std::to_string(level) + ".eml");
        const std::string saved = out_.File("level" + std::to_string(level) + ".eml");
        Call(attachment.pdispVal, u"SaveAsFile", {Variant(saved)});
        item = Call(app_.Get(), u"CreateItemFromTemplate", {Variant(saved)});
        ASSERT_EQ(item.vt, VT_DISPATCH);
        EXPECT_EQ(Text(Get(item.pdispVal, u"Subject")), "Level " + std::to_string(level));
        // An item made from a file lies in no folder, so asking for its Parent raises an error.
        EXPECT_EQ(TryCall(item.pdispVal, u"Parent", {}, nullptr, DISPATCH_PROPERTYGET).first, DISP_E_EXCEPTION);
        // Unlike the stored mail above, this item takes Save and Delete. The next round still
        // reads its attachments, so Delete must leave the object usable.
        Call(item.pdispVal, u"Save");
        Call(item.pdispVal, u"Delete");
    }
    Variant last = Get(Get(item.pdispVal, u"Attachments").pdispVal, u"Item", {Variant(int32_t{1})});
    EXPECT_EQ(Text(Get(last.pdispVal, u"FileName")), "deepest.txt");
}

TEST(MessageParser, PartsAndEmbeddedMailsStopAtAFixedDepth)
{
    std::string deep = "Subject: deep\nContent-Type: multipart/mixed; boundary=\"b0\"\n\n";
    const int levels = 3 * platform::mail::MaxPartDepth;
    // Round i opens a part of the boundary before it and declares the next: round 1 writes "--b0"
    // and names "b1". No boundary is closed.
    for (int i = 1; i <= levels; ++i)
        deep += "--b" + std::to_string(i - 1) + "\nContent-Type: multipart/mixed; boundary=\"b" + std::to_string(i)
            + "\"\n\n";
    deep += "--b" + std::to_string(levels) + "\nContent-Type: text/plain\n\ninnermost\n";
    const auto parsed = platform::mail::ParseMessage(deep);
    EXPECT_EQ(parsed.subject, "deep");
    EXPECT_TRUE(parsed.textBody.empty()) << "the text lies below the depth that is read";

    std::string nested = "Subject: in\n\nbody\n";
    // Built from the inside out: each round wraps all the text so far, so the last subject written
    // is the outermost.
    for (int i = 0; i < 3 * platform::mail::MaxEmbeddedDepth; ++i)
        nested = "Subject: m" + std::to_string(i) + "\nContent-Type: message/rfc822\n\n" + nested;
    auto outer = platform::mail::ParseMessage(nested);
    int depth = 0;
    // The pointer walks into mails owned by outer, which must stay alive during the loop.
    const platform::mail::MailMessage* at = &outer;
    while (!at->attachments.empty() && at->attachments.front().embedded) {
        at = at->attachments.front().embedded.get();
        ++depth;
    }
    // An exact match shows both that mails down to the limit are read and that deeper ones are
    // left out without an error.
    EXPECT_EQ(depth, platform::mail::MaxEmbeddedDepth);
    EXPECT_THROW(platform::mail::ParseMessage(""), platform::mail::MailError);
}
