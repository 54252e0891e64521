// Reading 20,000 mails (headers and bodies) from a Maildir and from one mbox through the mail
// layer, beside Python's mailbox and email packages reading the same mails, run in turn as many
// times; "ratio_to_python" is ours over theirs (below 1 is faster), as every bench counts.
#include "InterleavedRuns.h"
#include "platform/mail/store/FolderStores.h"
#include "platform/mail/store/MailStore.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int MailCount = 20000;

std::string Mail(int i)
{
    return "From: Sender " + std::to_string(i) + " <sender" + std::to_string(i)
        + "@example.org>\n"
          "To: Reader <reader@example.org>, other@example.net\n"
          "Subject: =?UTF-8?Q?Mail_n=C2=B0_"
        + std::to_string(i)
        + "?=\n"
          "Date: Tue, 03 Mar 2026 14:05:09 +0100\n"
          "Message-ID: <"
        + std::to_string(i)
        + "@example.org>\n"
          "MIME-Version: 1.0\nContent-Type: text/plain; charset=utf-8\n\n"
          "Hello,\n\nthis is mail number "
        + std::to_string(i) + ".\nRegards\n";
}

class BenchStores {
public:
    BenchStores() : root_(fs::temp_directory_path() / ("qdx-mail-bench-" + std::to_string(::getpid())))
    {
        fs::create_directories(root_ / "Maildir" / "cur");
        fs::create_directories(root_ / "Maildir" / "new");
        fs::create_directories(root_ / "Maildir" / "tmp");
        fs::create_directories(root_ / "Mbox");
        std::ofstream mbox(root_ / "Mbox" / "Inbox", std::ios::binary);
        for (int i = 0; i < MailCount; ++i) {
            std::ofstream(root_ / "Maildir" / "cur" / (std::to_string(i) + ".bench:2,S"), std::ios::binary) << Mail(i);
            mbox << "From MAILER-DAEMON Tue Mar  3 13:05:09 2026\n" << Mail(i) << "\n";
        }
    }
    ~BenchStores() { fs::remove_all(root_); }
    std::string Maildir() const { return (root_ / "Maildir").string(); }
    std::string MboxFolder() const { return (root_ / "Mbox").string(); }
    std::string MboxFile() const { return (root_ / "Mbox" / "Inbox").string(); }

private:
    fs::path root_;
};

const BenchStores& Stores()
{
    static const BenchStores stores;
    return stores;
}

size_t ReadAll(const platform::mail::MailFolder& folder)
{
    size_t bytes = 0;
    for (const auto& entry : folder.messages) {
        const platform::mail::MailMessage message = entry->Load();
        bytes += message.subject.size() + message.textBody.size() + message.from.address.size();
    }
    for (const auto& child : folder.children)
        bytes += ReadAll(*child);
    return bytes;
}

// Python's side reads what ours reads of each mail through the compat32 API, the one of its
// email package that parses as lazily as ours: the decoded subject, the sender's address, the date
// and the decoded plain-text body.
std::string PythonCommand(const std::string& kind, const std::string& path)
{
    static const bool scriptSet = [] {
        const char* script =
            "import email, email.header, email.utils, mailbox, sys\n"
            "box = mailbox.Maildir(sys.argv[2], create=False) if sys.argv[1] == 'maildir' else "
            "mailbox.mbox(sys.argv[2])\n"
            "n = 0\n"
            "for key in box.keys():\n"
            "    m = email.message_from_bytes(box.get_bytes(key))\n"
            "    n += len(str(email.header.make_header(email.header.decode_header(m['subject'] or ''))))\n"
            "    n += len(email.utils.parseaddr(m['from'] or '')[1]) + len(m['date'] or '')\n"
            "    for part in m.walk():\n"
            "        if part.get_content_type() == 'text/plain':\n"
            "            payload = part.get_payload(decode=True)\n"
            "            n += len(payload.decode(part.get_content_charset() or 'ascii', 'replace'))\n"
            "            break\n";
        return ::setenv("QDX_SCRIPT", script, 1) == 0;
    }();
    (void)scriptSet;
    return "/usr/bin/python3 -c \"$QDX_SCRIPT\" " + kind + " '" + path + "'";
}

// Ours and Python's in turn, as many times each, the order swapped every other time.
void ReadStore(benchmark::State& state, bool mbox)
{
    const BenchStores& stores = Stores();
    benchtools::InterleavedRuns runs(
        {{"python", PythonCommand(mbox ? "mbox" : "maildir", mbox ? stores.MboxFile() : stores.Maildir())}});
    runs.Run(state, [&] {
        const auto store = platform::mail::ReadProfileFolder(mbox ? stores.MboxFolder() : stores.Maildir());
        benchmark::DoNotOptimize(ReadAll(store->Root()));
    });
    state.SetItemsProcessed(state.iterations() * MailCount);
}

void MaildirHeadersAndBodies(benchmark::State& state)
{
    ReadStore(state, false);
}
void MboxHeadersAndBodies(benchmark::State& state)
{
    ReadStore(state, true);
}

} // namespace

BENCHMARK(MaildirHeadersAndBodies)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
BENCHMARK(MboxHeadersAndBodies)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);
