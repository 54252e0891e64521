// Reading 20,000 mails (headers and bodies) from a Maildir and from one mbox through the mail
// layer, beside Python's mailbox and email packages reading the same mails; "ratio_to_python" is
// ours over theirs (below 1 is faster), as every bench counts.
#include "platform/mail/store/FolderStores.h"
#include "platform/mail/store/MailStore.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

double PythonSeconds(const std::string& kind, const std::string& path)
{
    const std::string script =
        "import email, email.policy, mailbox, sys\n"
        "box = mailbox.Maildir(sys.argv[2], create=False) if sys.argv[1] == 'maildir' else mailbox.mbox(sys.argv[2])\n"
        "n = 0\n"
        "for key in box.keys():\n"
        "    m = email.message_from_bytes(box.get_bytes(key), policy=email.policy.default)\n"
        "    n += len(str(m['subject'])) + len(str(m['from'])) + len(str(m['date']))\n"
        "    n += len(m.get_body(preferencelist=('plain',)).get_content())\n";
    const std::string command = "/usr/bin/python3 -c \"$QDX_SCRIPT\" " + kind + " '" + path + "'";
    setenv("QDX_SCRIPT", script.c_str(), 1);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - start;
    return status == 0 ? taken.count() : 0.0;
}

void ReadStore(benchmark::State& state, bool mbox)
{
    const BenchStores& stores = Stores();
    static const double python[2] = {PythonSeconds("maildir", stores.Maildir()),
                                     PythonSeconds("mbox", stores.MboxFile())};
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const auto store = platform::mail::ReadProfileFolder(mbox ? stores.MboxFolder() : stores.Maildir());
        benchmark::DoNotOptimize(ReadAll(store->Root()));
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["ratio_to_python"] = seconds / static_cast<double>(state.iterations()) / python[mbox ? 1 : 0];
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

BENCHMARK(MaildirHeadersAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(MboxHeadersAndBodies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
