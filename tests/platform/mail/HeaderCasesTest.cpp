// Header cases that mail readers disagree on, each read by the parser and by Python's email
// package from the same bytes. Where Python reads the case as the RFC says, both must give the
// RFC's value; where it does not (marked), ours must still give the RFC's.
#include "MailTestSupport.h"

#include <filesystem>
#include <fstream>

#include "platform/mail/message/MessageParser.h"
#include "platform/mail/message/SentDate.h"
#include "platform/mail/store/FolderStores.h"
#include "platform/mail/store/MboxIndex.h"

using namespace mailtest;
using platform::mail::MailMessage;

namespace {

struct HeaderCase {
    const char* key;      // the Maildir file name Python reports it under
    const char* headers;  // before the blank line and a one-line body
    const char* field;    // subject, sent, sender-name, sender-address
    const char* expected; // as RFC 2047 / RFC 5322 read it; times in Asia/Tokyo
    bool pythonAgrees;
};

const HeaderCase Cases[] = {
    {"utf8-run", "Subject: =?utf-8?B?w6Q=?= =?utf-8?B?w7Y=?= =?utf-8?B?w7w=?=", "subject", "äöü", true},
    {"latin1-run", "Subject: =?ISO-8859-1?B?R3L8?= =?ISO-8859-1?B?3w==?=  =?iso-8859-1?Q?e_da?=", "subject", "Grüße da",
     true},
    {"split-char", "Subject: =?utf-8?B?ww==?= =?utf-8?B?pA==?= =?utf-8?Q?x?=", "subject", "äx", true},
    {"folded", "Subject: =?utf-8?B?SGVsbG8g?=\n =?utf-8?B?V29ybGQ=?=\n\t=?utf-8?B?IQ==?= and more", "subject",
     "Hello World! and more", true},
    {"mixed-charsets", "Subject: =?utf-8?B?w6Q=?= =?iso-8859-1?Q?=F6?= plain =?utf-8?Q?=C3=BC?=", "subject",
     "äö plain ü", true},
    {"last-subject", "Subject: first\nSubject: second", "subject", "second", false}, // kept: the last one
    {"zone-lower", "Date: Mon, 02 Mar 2026 08:00:00 cst", "sent", "2026-03-02 23:00:00", true},
    {"zone-pdt", "Date: Mon, 02 Mar 2026 08:00:00 Pdt", "sent", "2026-03-03 00:00:00", true},
    {"zone-ut", "Date: Mon, 02 Mar 2026 08:00:00 ut", "sent", "2026-03-02 17:00:00", true},
    {"zone-gmt-comment", "Date: Mon, 02 Mar 2026 08:00:00 +0100 (CET)", "sent", "2026-03-02 16:00:00", true},
    // RFC 5322 section 4.3: military letters and unknown names are -0000, the time is UTC.
    {"zone-military", "Date: Mon, 02 Mar 2026 08:00:00 A", "sent", "2026-03-02 17:00:00", false},
    {"zone-unknown", "Date: Mon, 02 Mar 2026 08:00:00 xyz", "sent", "2026-03-02 17:00:00", false},
    // Read as a person reads it; Python makes '"Big Bug bb"@bug.com' of it.
    {"bare-name", "From: Big Bug bb@bug.com", "sender-name", "Big Bug", false},
    {"bare-address", "From: Big Bug bb@bug.com", "sender-address", "bb@bug.com", false},
    {"comment-name", "From: bb@bug.com (Big Bug)", "sender-name", "Big Bug", false}, // kept: the comment names
    {"bracketed", "From: \"Big Bug\" <bb@bug.com>", "sender-address", "bb@bug.com", true},
};

std::string Field(const MailMessage& message, const std::string& field)
{
    if (field == "subject")
        return message.subject;
    if (field == "sent")
        return platform::mail::LocalTimeText(message.sentUtc);
    if (field == "sender-name")
        return message.from.Shown();
    return message.from.address;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string Message(const HeaderCase& c)
{
    return std::string(c.headers) + "\nMessage-ID: <" + c.key + "@test>\n\nbody\n";
}

} // namespace

TEST(HeaderCases, ReadAsTheRfcAndPythonReadThem)
{
    const TimeZone zone("Asia/Tokyo");
    testsupport::TempFolder maildir;
    for (const char* sub : {"/new", "/cur", "/tmp"})
        std::filesystem::create_directory(maildir.Path() + sub);
    for (const HeaderCase& c : Cases)
        WriteFile(maildir.Path() + "/new/" + c.key, Message(c));
    const Facts python = ReadFacts("maildir", maildir.Path());
    for (const HeaderCase& c : Cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Field(platform::mail::ParseMessage(Message(c)), c.field), c.expected);
        if (c.pythonAgrees)
            EXPECT_EQ(python.at(c.key).at(c.field), c.expected) << "Python reads the case as the RFC does";
        else
            EXPECT_NE(python.at(c.key).at(c.field), c.expected) << "Python was thought to read this otherwise";
    }
}

// A part whose headers run straight into its content keeps its content, as Python reads it.
TEST(HeaderCases, APartWithoutTheBlankLineKeepsItsAttachment)
{
    const std::string mail =
        "From: a@example.org\nSubject: parts\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=\"XX\"\n\n"
        "--XX\nContent-Type: text/plain\n\nhello\n"
        "--XX\nContent-Type: application/octet-stream\nContent-Disposition: attachment; filename=\"a.bin\"\n"
        "Content-Transfer-Encoding: base64\nQUJDRA==\n"
        "--XX\nContent-Type: text/plain; name=\"b.txt\"\nContent-Disposition: attachment; filename=\"b.txt\"\n"
        "first line: of text\nsecond\n"
        "--XX--\n";
    testsupport::TempFolder maildir;
    for (const char* sub : {"/new", "/cur", "/tmp"})
        std::filesystem::create_directory(maildir.Path() + sub);
    WriteFile(maildir.Path() + "/new/parts", mail);
    const auto python = ReadFacts("maildir", maildir.Path()).at("parts");
    const MailMessage message = platform::mail::ParseMessage(mail);
    EXPECT_EQ(message.textBody, "hello");
    ASSERT_EQ(std::to_string(message.attachments.size()), python.at("attachments"));
    ASSERT_EQ(message.attachments.size(), 2u);
    EXPECT_EQ(message.attachments[0].fileName, "a.bin");
    EXPECT_EQ(message.attachments[0].content, "ABCD");
    EXPECT_EQ(message.attachments[1].content, "first line: of text\nsecond");
    EXPECT_EQ(Md5Hex(message.attachments[0].content), python.at("attachment-1-md5"));
    EXPECT_EQ(Md5Hex(message.attachments[1].content), python.at("attachment-2-md5"));
    EXPECT_EQ(message.bytes, mail) << "the mail's own bytes stay as they are";
}

// Python's mailbox module does not skip the mark; the messages must be the ones it reads
// from the same file without it.
TEST(HeaderCases, AnMboxAfterAByteOrderMarkIsRead)
{
    const std::string mbox = "From a@example.org Mon Mar  2 08:00:00 2026\nSubject: one\n\nfirst\n\n"
                             "From b@example.org Mon Mar  2 09:00:00 2026\nSubject: two\n\nsecond\n";
    testsupport::TempFolder folder;
    WriteFile(folder.File("marked"), "\xEF\xBB\xBF" + mbox);
    WriteFile(folder.File("plain"), mbox);
    ASSERT_TRUE(platform::mail::LooksLikeMbox(folder.File("marked")));
    const auto spans = platform::mail::IndexMbox(folder.File("marked"));
    const Facts python = ReadFacts("mbox", folder.File("plain"));
    ASSERT_EQ(spans.size(), python.size());
    for (size_t i = 0; i < spans.size(); ++i) {
        const std::string bytes = platform::mail::ReadMboxMessage(folder.File("marked"), spans[i]);
        EXPECT_EQ(Md5Hex(bytes), python.at(std::to_string(i)).at("md5"));
    }
}

// Mails of old and odd producers, read as Python's email package reads the same files of a
// Maildir: a type without a subtype is text/plain, a mail without headers is all body, the null
// address keeps its name, and a subject keeps the blanks at its end.
TEST(HeaderCases, OddMailsReadAsPythonReadsThem)
{
    struct OddMail {
        const char* key;
        const char* bytes;
    };
    const OddMail mails[] = {
        {"type-only", "From: a@example.org\nSubject: x\nContent-Type: text\n\nhello\n"},
        {"type-only-charset",
         "From: a@example.org\nSubject: x\nContent-Type: text; charset=iso-8859-1\n"
         "Content-Transfer-Encoding: quoted-printable\n\nGr=FC=DFe\n"},
        {"no-headers", "hello there\nsecond line\n\nthird\n"},
        {"no-headers-crlf", "hello there\r\n\r\nthird\r\n"},
        {"null-sender", "From: MAILER DAEMON <>\nSubject: Undelivered Mail\n\nx\n"},
        {"trailing-blank", "From: a@example.org\nSubject: Trailing \n\nx\n"},
        {"folded-blanks", "From: a@example.org\nSubject: a \n b \n\nx\n"},
        {"encoded-blank", "From: a@example.org\nSubject: =?utf-8?Q?caf=C3=A9?= \n\nx\n"},
    };
    testsupport::TempFolder maildir;
    for (const char* sub : {"/new", "/cur", "/tmp"})
        std::filesystem::create_directory(maildir.Path() + sub);
    for (const OddMail& mail : mails)
        WriteFile(maildir.Path() + "/new/" + mail.key, mail.bytes);
    const Facts python = ReadFacts("maildir", maildir.Path());
    for (const OddMail& mail : mails) {
        SCOPED_TRACE(mail.key);
        const MailMessage message = platform::mail::ParseMessage(mail.bytes);
        const auto& theirs = python.at(mail.key);
        EXPECT_EQ(message.subject, theirs.at("subject"));
        EXPECT_EQ(message.from.Shown(), theirs.at("sender-name"));
        EXPECT_EQ(std::to_string(message.attachments.size()), theirs.at("attachments"));
        EXPECT_EQ(message.textBody, theirs.at("text"));
        EXPECT_EQ(std::to_string(message.size), theirs.at("size"));
    }
    EXPECT_EQ(python.at("trailing-blank").at("subject"), "Trailing ");
    EXPECT_EQ(python.at("null-sender").at("sender-name"), "MAILER DAEMON");
    EXPECT_EQ(python.at("type-only-charset").at("text"), "Grüße\n");
}

// A Maildir file without headers is listed with its messages, as Python's mailbox lists it.
TEST(HeaderCases, AMaildirMailWithoutHeadersIsListed)
{
    testsupport::TempFolder maildir;
    for (const char* sub : {"/new", "/cur", "/tmp"})
        std::filesystem::create_directory(maildir.Path() + sub);
    WriteFile(maildir.Path() + "/new/1.headerless", "just a line of text\n");
    WriteFile(maildir.Path() + "/new/2.plain", "Subject: plain\n\nbody\n");
    const Facts python = ReadFacts("maildir", maildir.Path());
    const auto store = platform::mail::ReadProfileFolder(maildir.Path());
    const platform::mail::MailFolder* inbox = store->FindFolder("Inbox");
    ASSERT_NE(inbox, nullptr);
    ASSERT_EQ(inbox->messages.size(), python.size());
    const MailMessage headerless = inbox->messages.front()->Load();
    EXPECT_EQ(headerless.subject, "");
    EXPECT_EQ(std::to_string(headerless.size), python.at("1.headerless").at("size"));
    EXPECT_EQ(headerless.textBody, python.at("1.headerless").at("text"));
}
