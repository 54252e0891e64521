// The walk with helpers reading ahead builds, logs and prints exactly what the walk without them
// does, also where files and folders fail; a stop leaves no helper running.
#include "inspection/FolderInspection.h"
#include "inspection/InspectionTree.h"
#include "inspection/WalkReadAhead.h"
#include "model/digests/FileReadAhead.h"
#include "model/kinds/FileKind.h"
#include "model/kinds/KindSettings.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/AttributeTemplate.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/fs/SequentialRead.h"
#include "settings/Anchor.h"
#include "shared/log/TraceOutput.h"
#include "support/ProgramLayout.h"
#include "support/ScriptedUserInterface.h"
#include "support/TestEnvironment.h"
#include "support/WholeFileSource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace stdfs = std::filesystem;

namespace {

// The number of threads the helper count is set to for a scope, and back at its end.
class HelperThreads {
public:
    explicit HelperThreads(unsigned count) : previous_(std::exchange(WalkReadAheadThreads(), count)) {}
    ~HelperThreads() { WalkReadAheadThreads() = previous_; }
    HelperThreads(const HelperThreads&) = delete;
    HelperThreads& operator=(const HelperThreads&) = delete;

private:
    unsigned previous_;
};

// Every file opened through the file layer is counted, and so are those opened on another thread
// than the one that installed the opener (the walk's); the ones named "locked*" fail to open.
class CountingOpener {
public:
    CountingOpener()
        : previous_(platform::fs::ReplaceReadOpener([this, walk = std::this_thread::get_id()](const std::string& path) {
              ++opens[path];
              if (std::this_thread::get_id() != walk)
                  ++opensOffTheWalk[path];
              // A folder is no file to read, as for the real opener.
              if (stdfs::path(path).filename().string().starts_with("locked") || stdfs::is_directory(path))
                  return std::unique_ptr<platform::fs::ByteSource>();
              return std::unique_ptr<platform::fs::ByteSource>(std::make_unique<testsupport::WholeFileSource>(path));
          }))
    {}
    ~CountingOpener() { platform::fs::ReplaceReadOpener(std::move(previous_)); }
    CountingOpener(const CountingOpener&) = delete;
    CountingOpener& operator=(const CountingOpener&) = delete;

    std::map<std::string, int> opens;
    std::map<std::string, int> opensOffTheWalk;

private:
    platform::fs::ReadOpener previous_;
};

void Write(const stdfs::path& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

// A chain of folders whose full path is longer than a path may be: the deepest ones can't be
// listed by their path, not even by root.
void MakeUnlistableChain(const stdfs::path& top)
{
    const std::string name(200, 'n');
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; level < 24 && fd >= 0; ++level) {
        ::mkdirat(fd, name.c_str(), 0755);
        if (level == 23) {
            const int file = ::openat(fd, "x.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            if (file >= 0)
                ::close(file);
        }
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = next;
    }
    if (fd >= 0)
        ::close(fd);
}

// Fakes and real documents, a media file to search, a link, a dangling link, an empty file, a file that fails to open, a
// folder that can't be listed, dot entries and nested folders with a few hundred files.
void MakeTree(const stdfs::path& root)
{
    const stdfs::path fixtures(QDX_FIXTURES_DIR);
    stdfs::create_directories(root / "docs" / "deep" / "deeper");
    stdfs::create_directories(root / ".hidden");
    stdfs::create_directories(root / "docs" / ".cache" / "sub");
    stdfs::create_directories(root / "empty");
    Write(root / "fake.pdf", "not a pdf at all");
    Write(root / "late.pdf", std::string(1019, ' ') + "%PDF-1.4 but too late");
    Write(root / "fake.doc", std::string(700, 'd'));
    Write(root / "fake.mp3", "ID2 almost a tag");
    // No mark in its first kilobyte: it is searched for MPEG audio in all of it.
    Write(root / "noise.mp3", std::string(3000, 's'));
    Write(root / "fake.dat", std::string(2000, 'x'));
    Write(root / "empty.doc", "");
    Write(root / "locked.doc", "can't be read");
    Write(root / "locked.txt", "can't be read either");
    Write(root / ".profile", "dot file");
    Write(root / ".hidden" / "inside.txt", "never walked");
    stdfs::copy_file(fixtures / "storage" / "report.doc", root / "docs" / ".cache" / "sub" / "cached.doc");
    stdfs::copy_file(fixtures / "storage" / "report.doc", root / "docs" / "real.dat");
    stdfs::copy_file(fixtures / "storage" / "report.doc", root / "docs" / "deep" / "real.doc");
    stdfs::create_symlink(root / "fake.doc", root / "link.doc");
    stdfs::create_symlink(root / "nowhere.doc", root / "dangling.doc");
    stdfs::create_directory_symlink(root / "docs", root / "docs-link");
    for (int i = 0; i < 300; ++i)
        Write(root / "docs" / "deep" / "deeper" / ("f" + std::to_string(i) + (i % 3 ? ".txt" : ".doc")),
              std::string(static_cast<std::size_t>(i * 11), static_cast<char>('a' + i % 26)));
    MakeUnlistableChain(root / "docs");
    // Plain files of every name length, a read-only one among them, in many folders: their nodes
    // are made by the helpers that list them.
    for (int folder = 0; folder < 40; ++folder) {
        const stdfs::path plain = root / "plain" / ("folder" + std::to_string(folder));
        stdfs::create_directories(plain);
        for (int i = 0; i < 30; ++i)
            Write(plain
                      / (std::string(static_cast<std::size_t>(1 + (folder * 7 + i) % 90), 'p') + std::to_string(i)
                         + (i % 4 ? ".txt" : "")),
                  std::string(static_cast<std::size_t>(folder * 13 + i), 'c'));
    }
    stdfs::permissions(root / "plain" / "folder0" / "pp1.txt", stdfs::perms::owner_write, stdfs::perm_options::remove);
}

// The widest value text of every attribute of the result's catalogue.
std::string Widths(const TreeNode& root)
{
    std::ostringstream out;
    for (AttributeTemplateIterator walk(*root.GetAttributes()->GetTemplate()); walk.GetNode(); walk.Next())
        out << walk.GetNode()->GetDefinition().GetId() << ' ' << walk.GetNode()->GetDefinition().GetDisplayName() << ':'
            << walk.GetNode()->GetDefinition().GetMaxValueWidth() << '\n';
    return out.str();
}

// PDFs of several makers, sound, repaired, damaged and refused ones, each under a few names in a
// few folders; with the documents of other makers this machine holds and qpdf's rewrites of them.
void MakePdfTree(const stdfs::path& root)
{
    const stdfs::path fixtures = stdfs::path(QDX_FIXTURES_DIR) / "pdf";
    std::vector<stdfs::path> sources;
    for (const auto& entry : stdfs::directory_iterator(fixtures))
        if (entry.path().extension() == ".pdf")
            sources.push_back(entry.path());
    // Hand-written ones without a cross-reference table, rebuilt on opening.
    for (const auto& entry : stdfs::directory_iterator(fixtures / "src"))
        sources.push_back(entry.path());
    for (const char* shared :
         {"/usr/share/doc/libtasn1-doc/libtasn1.pdf", "/usr/share/doc/libimage-exiftool-perl/html/MIE1.1-20070121.pdf",
          "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
          "/usr/lib/libreoffice/share/xpdfimport/xpdfimport_err.pdf"})
        if (stdfs::exists(shared))
            sources.emplace_back(shared);
    stdfs::create_directories(root / "made");
    int made = 0;
    for (const stdfs::path& source : std::vector<stdfs::path>(sources)) {
        const stdfs::path packed = root / "made" / ("packed" + std::to_string(made++) + ".pdf");
        std::system(("qpdf --object-streams=generate --linearize '" + source.string() + "' '" + packed.string()
                     + "' >/dev/null 2>&1")
                        .c_str());
        // Cut at half: the table is gone and the objects are searched for.
        std::ifstream in(source, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        Write(root / "made" / ("cut" + std::to_string(made++) + ".pdf"), bytes.substr(0, bytes.size() / 2));
    }
    int copies = 0;
    for (const stdfs::path& source : sources)
        for (const char* folder : {"", "a", "a/b"}) {
            stdfs::create_directories(root / folder);
            stdfs::copy_file(source, root / folder / (source.stem().string() + std::to_string(copies++) + ".pdf"));
        }
}

// Documents of every kind, each under a few names in several folders, so that the names of their
// custom attributes come to the catalogue in the walk's order: office files with user-defined
// properties (names other attributes have among them), PDFs and media files with names the
// catalogue does not know; damaged ones (cut at half), links to each kind, to a folder, to the
// root of the file system and to nothing.
void MakeDocumentTree(const stdfs::path& root)
{
    const stdfs::path fixtures(QDX_FIXTURES_DIR);
    std::vector<stdfs::path> sources;
    for (const char* kind : {"storage", "media", "pdf"})
        for (const auto& entry : stdfs::directory_iterator(fixtures / kind))
            if (entry.is_regular_file() && entry.path().extension() != ".md")
                sources.push_back(entry.path());
    std::sort(sources.begin(), sources.end());
    int copies = 0;
    for (const char* folder : {"b", "a", "a/c", "d"}) {
        stdfs::create_directories(root / folder);
        // Each folder takes the documents in another order.
        std::rotate(sources.begin(), sources.begin() + 3, sources.end());
        for (const stdfs::path& source : sources) {
            const stdfs::path copy = root / folder / (std::to_string(copies++) + source.filename().string());
            stdfs::copy_file(source, copy);
            if (copies % 3 == 0) {
                std::ifstream in(source, std::ios::binary);
                const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
                Write(root / folder / ("cut" + std::to_string(copies) + source.filename().string()),
                      bytes.substr(0, bytes.size() / 2));
            }
            if (copies % 4 == 0)
                stdfs::create_symlink(copy,
                                      root / folder / ("link" + std::to_string(copies) + source.extension().string()));
        }
    }
    stdfs::create_directories(root / "links");
    for (const char* name : {"nowhere.pdf", "nowhere.doc", "nowhere.mp3", "nowhere.txt"})
        stdfs::create_symlink(root / name, root / "links" / name);
    stdfs::create_directory_symlink(root / "a", root / "links" / "folder.doc");
    stdfs::create_directory_symlink("/", root / "links" / "root");
    Write(root / "links" / "plain.txt", "plain");
    stdfs::create_symlink(root / "links" / "plain.txt", root / "links" / "to-plain.txt");
}

std::string Text(const TreeNode& node, int32_t id)
{
    std::array<char, 4096> buffer{};
    const char* text = node.GetPropertyText(id, buffer, false);
    return text ? text : "<none>";
}

// Every node with every attribute it answers, the custom ones of the catalogue among them, depth
// first; the run's own number left out.
void Dump(const TreeNode& node, std::ostringstream& out)
{
    out << "node kind=" << static_cast<int>(node.GetKind()) << " class=" << node.GetAttributes()->GetKind() << "\n";
    const int32_t ids = std::max(FixedAttributeCount, node.GetAttributes()->GetTemplate()->GetCount());
    for (int32_t id = 0; id < ids; ++id)
        if (id != INSPECTION_ID && (id < FixedAttributeCount || node.HasProperty(id)))
            out << id << '=' << Text(node, id) << '\n';
    for (const TreeNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNext())
        Dump(*child, out);
}

std::string WithoutTimeLines(const std::string& log)
{
    std::istringstream in(log);
    std::string kept;
    for (std::string line; std::getline(in, line);)
        if (!line.starts_with("Inspection Time : ") && !line.starts_with("Time: "))
            kept += line + "\n";
    return kept;
}

struct Outcome {
    bool succeeded = false;
    std::string tree;
    std::string widths;
    std::string log;
    std::string printed;
    std::string trace;
    std::map<std::string, int> opens;
    std::map<std::string, int> opensOffTheWalk;
    std::vector<std::string> shown; // the texts of the boxes and reports, in order
};

// What a walk helped by other threads must give as the walk alone: the same attributes, widths,
// logs, prints and boxes.
void ExpectTheSameOutcome(const Outcome& helped, const Outcome& alone)
{
    ASSERT_TRUE(alone.succeeded);
    ASSERT_TRUE(helped.succeeded);
    EXPECT_EQ(helped.tree, alone.tree);
    EXPECT_EQ(helped.widths, alone.widths);
    EXPECT_EQ(helped.log, alone.log);
    EXPECT_EQ(helped.printed, alone.printed);
    EXPECT_EQ(helped.shown, alone.shown);
}

class WalkReadAheadTest : public testing::Test {
protected:
    void SetUp() override
    {
        testsupport::MakeProgramFolders(temp);
        tree = temp.File("Tree");
        stdfs::create_directories(tree);
        MakeTree(tree);
        anchor = testsupport::MakeTemporaryAnchor(temp, "Setup.isf",
                                                  "ExceptionLog-readahead-" + std::to_string(::getpid()) + ".txt");
        anchor->Inspection.InspectHomeFolder = false;
        anchor->Inspection.TraversalMode = 2;
        anchor->Inspection.IncludeBlankFolders = true;
    }
    void TearDown() override { testsupport::DropTemporaryAnchor(anchor); }

    Outcome Inspect(unsigned helpers, bool digests)
    {
        const HelperThreads threads(helpers);
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.ComputeMd5 = anchor->Inspection.ComputeCrc = digests;
        stdfs::remove(anchor->Folders.ExceptionLogPath);
        const std::size_t shownBefore = ui.Shown().size();
        std::FILE* trace = std::tmpfile();
        std::FILE* previousTrace = SetTraceStream(trace);
        Outcome outcome;
        {
            CountingOpener opener;
            testing::internal::CaptureStdout();
            try {
                FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
            } catch (...) {
                outcome.printed = testing::internal::GetCapturedStdout();
                throw;
            }
            outcome.printed = testing::internal::GetCapturedStdout();
            outcome.opens = opener.opens;
            outcome.opensOffTheWalk = opener.opensOffTheWalk;
        }
        for (std::size_t at = shownBefore; at < ui.Shown().size(); ++at)
            outcome.shown.push_back(ui.Shown()[at].kind + ": " + ui.Shown()[at].caption + ": " + ui.Shown()[at].text);
        SetTraceStream(previousTrace);
        std::fflush(trace);
        std::rewind(trace);
        for (int c; (c = std::fgetc(trace)) != EOF;)
            outcome.trace += static_cast<char>(c);
        std::fclose(trace);
        outcome.succeeded = LastInspectionSucceeded;
        if (anchor->PendingResult) {
            std::ostringstream out;
            Dump(*anchor->PendingResult->GetRoot(), out);
            outcome.tree = out.str();
            outcome.widths = Widths(*anchor->PendingResult->GetRoot());
        }
        anchor->PendingResult.Reset();
        outcome.log = WithoutTimeLines(testsupport::ReadFile(anchor->Folders.ExceptionLogPath));
        return outcome;
    }

    testsupport::TempFolder temp;
    testsupport::ScriptedUserInterface ui;
    std::string tree;
    std::unique_ptr<Anchor> anchor;
};

} // namespace

TEST_F(WalkReadAheadTest, HelpersChangeNothingThatTheWalkBuildsLogsOrPrints)
{
    for (const bool digests : {false, true}) {
        SCOPED_TRACE(digests ? "with digests" : "without digests");
        const Outcome alone = Inspect(0, digests);
        const Outcome helped = Inspect(4, digests);
        ExpectTheSameOutcome(helped, alone);
        EXPECT_EQ(helped.trace, alone.trace);
        // One read stands in for every read of the walk's; a file that failed to open is tried
        // once more by the walk, which reports the failure; a link that leads to no regular file
        // is left to the walk.
        ASSERT_FALSE(alone.opens.empty());
        for (const auto& [path, opens] : alone.opens) {
            const int helpedOpens = helped.opens.count(path) ? helped.opens.at(path) : 0;
            const std::string name = stdfs::path(path).filename().string();
            if (name.starts_with("locked"))
                EXPECT_EQ(helpedOpens, opens + 1) << path;
            else if (stdfs::is_symlink(path) && !stdfs::is_regular_file(path))
                EXPECT_EQ(helpedOpens, opens) << path;
            else
                EXPECT_EQ(helpedOpens, 1) << path;
        }
        EXPECT_EQ(helped.opens.size(), alone.opens.size());
        // The failures are really there to be reproduced.
        EXPECT_NE(alone.log.find("cannot be read and stays without content"), std::string::npos);
        EXPECT_NE(alone.tree.find("class=5"), std::string::npos);
        if (digests) {
            EXPECT_NE(alone.printed.find(tree + "/locked.txt can't be opened\n"), std::string::npos);
        }
        EXPECT_NE(alone.tree.find("Quarterly Report"), std::string::npos);
    }
}

// Neither the walk nor a helper reads below a dot folder, however deep it lies; a dot file is
// walked as any file.
TEST_F(WalkReadAheadTest, NoThreadReadsBelowADotFolder)
{
    for (const bool digests : {false, true}) {
        SCOPED_TRACE(digests ? "with digests" : "without digests");
        for (const unsigned helpers : {0u, 4u}) {
            const Outcome outcome = Inspect(helpers, digests);
            ASSERT_TRUE(outcome.succeeded);
            for (const auto& [path, opens] : outcome.opens) {
                EXPECT_EQ(path.find("/.hidden/"), std::string::npos) << helpers << " helpers: " << path;
                EXPECT_EQ(path.find("/.cache/"), std::string::npos) << helpers << " helpers: " << path;
            }
            EXPECT_EQ(outcome.tree.find("inside.txt"), std::string::npos);
            EXPECT_EQ(outcome.tree.find("cached.doc"), std::string::npos);
            EXPECT_NE(outcome.tree.find("real.doc"), std::string::npos);
            EXPECT_NE(outcome.tree.find(".profile"), std::string::npos);
        }
    }
}

// A ".dat" file without the compound signature is read once, by whichever thread reads it, and
// never reaches the storage layer; a real one still is a document.
TEST_F(WalkReadAheadTest, AFakeDocumentIsReadOnceAndARealOneStillOpensAsADocument)
{
    const Outcome helped = Inspect(4, false);
    ASSERT_TRUE(helped.succeeded);
    EXPECT_EQ(helped.opens.at(tree + "/fake.dat"), 1);
    EXPECT_EQ(helped.opens.at(tree + "/docs/real.dat"), 1);
    EXPECT_EQ(helped.opens.count(tree + "/docs/deep/deeper/f1.txt"), 0u);
    const std::size_t real = helped.tree.find("Quarterly Report");
    ASSERT_NE(real, std::string::npos);
    const std::size_t node = helped.tree.rfind("node kind=", real);
    EXPECT_TRUE(helped.tree.substr(node, helped.tree.find('\n', node) - node).ends_with(" class=5"));
}

// A file shorter than a document's header is opened by no thread, also where it begins with the
// signature; where refusals of the storage layer are reported, that one is read and reported.
TEST_F(WalkReadAheadTest, AFileTooShortForADocumentIsOpenedOnlyWhereItsRefusalIsReported)
{
    const std::string shortDocument = tree + "/short.doc";
    Write(shortDocument, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(100, 'x'));
    const auto refusals = [&] {
        std::size_t count = 0;
        for (const testsupport::ShownText& shown : ui.Shown())
            count += shown.text.find("File: " + shortDocument) != std::string::npos ? 1u : 0u;
        return count;
    };
    for (const unsigned helpers : {0u, 4u}) {
        SCOPED_TRACE(helpers);
        const Outcome quiet = Inspect(helpers, false);
        ASSERT_TRUE(quiet.succeeded);
        EXPECT_EQ(quiet.opens.count(shortDocument), 0u);
        EXPECT_EQ(quiet.opens.at(tree + "/fake.doc"), 1);
        EXPECT_EQ(refusals(), 0u);
        anchor->VerboseCom = true;
        const Outcome reported = Inspect(helpers, false);
        anchor->VerboseCom = false;
        ASSERT_TRUE(reported.succeeded);
        EXPECT_GE(reported.opens.count(shortDocument), 1u);
        EXPECT_EQ(refusals(), 1u);
        EXPECT_EQ(reported.tree, quiet.tree);
        ui.Clear();
    }
}

TEST_F(WalkReadAheadTest, AStopMidWalkLeavesNoHelperRunning)
{
    const auto threadsNow = [] {
        return std::distance(stdfs::directory_iterator("/proc/self/task"), stdfs::directory_iterator{});
    };
    const auto before = threadsNow();
    for (const int poll : {2, 4}) {
        ui.StopAtPoll(poll);
        const HelperThreads threads(4);
        anchor->Inspection.CurrentFolder = tree;
        anchor->Inspection.ComputeMd5 = anchor->Inspection.ComputeCrc = true;
        testing::internal::CaptureStdout();
        {
            FolderInspection inspection(FolderInspectionInputsOf(*TheAnchor));
        }
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(LastInspectionSucceeded) << poll;
        EXPECT_EQ(anchor->PendingResult.Get(), nullptr);
        EXPECT_EQ(threadsNow(), before) << poll;
    }
    ui.StopAtPoll(0);
    EXPECT_TRUE(Inspect(4, false).succeeded);
}

// One tree of PDFs, read on the walk's thread and then on the helpers: the same attributes, logs,
// prints and boxes; and the helpers did read them.
TEST_F(WalkReadAheadTest, PdfsReadOnTheHelpersGiveWhatTheWalksOwnThreadReads)
{
    tree = temp.File("Pdfs");
    MakePdfTree(tree);
    for (const bool digests : {false, true}) {
        SCOPED_TRACE(digests ? "with digests" : "without digests");
        const Outcome alone = Inspect(0, digests);
        const Outcome helped = Inspect(4, digests);
        ExpectTheSameOutcome(helped, alone);
        // Read, repaired and refused ones are all there.
        EXPECT_NE(alone.tree.find("Quarterly Report"), std::string::npos);
        EXPECT_NE(alone.tree.find("Zürich – 東京"), std::string::npos);
        EXPECT_NE(alone.log.find("is an invalid PDF file"), std::string::npos);
        EXPECT_TRUE(alone.opensOffTheWalk.empty());
        std::size_t offTheWalk = 0;
        for (const auto& [path, opens] : helped.opensOffTheWalk)
            offTheWalk += path.ends_with(".pdf") ? 1u : 0u;
        EXPECT_GT(offTheWalk, 10u);
    }
}

// One tree of documents of every kind, made on the walk's thread and then on the helpers, with and
// without digests and with the storage layer's refusals reported or not: the same attributes (the
// custom ones with the same ids), widths, logs, prints and boxes.
TEST_F(WalkReadAheadTest, DocumentsMadeOnTheHelpersGiveWhatTheWalksOwnThreadMakes)
{
    tree = temp.File("Documents");
    MakeDocumentTree(tree);
    for (const bool verbose : {false, true})
        for (const bool digests : {false, true}) {
            SCOPED_TRACE(std::string(digests ? "with digests" : "without digests") + (verbose ? ", verbose" : ""));
            anchor->VerboseCom = verbose;
            const Outcome alone = Inspect(0, digests);
            const Outcome helped = Inspect(4, digests);
            anchor->VerboseCom = false;
            ExpectTheSameOutcome(helped, alone);
            // Custom attributes of documents and media files, and failures, are really there.
            EXPECT_NE(alone.widths.find("Mixer"), std::string::npos);
            EXPECT_NE(alone.widths.find("Project"), std::string::npos);
            EXPECT_NE(alone.tree.find("Someone"), std::string::npos);
            EXPECT_NE(alone.log.find("is an invalid PDF file"), std::string::npos);
            if (verbose) {
                EXPECT_FALSE(alone.shown.empty());
            }
        }
}

// A document's node made on another thread leaves the catalogue to the walk's thread until the
// walk finishes it, and then holds what the walk's own node holds; a node that would report, or
// needs the walk's PDF object, is not made there and reports nothing.
TEST_F(WalkReadAheadTest, ANodeMadeAheadLeavesTheCatalogueAndEveryReportToTheWalk)
{
    const stdfs::path fixtures(QDX_FIXTURES_DIR);
    AttributeTemplate* ownCatalogue = NewInspectionTemplate();
    AttributeTemplate* aheadCatalogue = NewInspectionTemplate();
    const KindSettings settings;
    const EntriesAheadPlan plan{aheadCatalogue, &settings, 0, false};
    const auto readAhead = [](const std::string& path) {
        FileReadAhead file;
        file.path = path;
        const std::unique_ptr<platform::fs::ByteSource> source = platform::fs::OpenSequentialRead(path);
        EXPECT_TRUE(source
                    && ReadFileAhead(
                        *source, false, [] { return false; }, file, MediaReadAheadLeadingBytes));
        return file;
    };
    const auto madeAhead = [&](int32_t kind, const std::string& path) {
        const FileReadAhead file = readAhead(path);
        const platform::fs::FindRecord entry = *platform::fs::FindEntry(path);
        std::unique_ptr<FileMadeAhead> made;
        std::thread([&] {
            made = MakeFileAhead(plan, kind, path, entry, SharedText(stdfs::path(path).parent_path().string()), file);
        }).join();
        return made;
    };
    OwnedTree ownRoot = NewInspectedFolder(ownCatalogue, settings, tree, nullptr);
    OwnedTree aheadRoot = NewInspectedFolder(aheadCatalogue, settings, tree, nullptr);
    const int32_t before = aheadCatalogue->GetCount();
    for (const auto& [kind, file] : {std::pair{FileKind::CompoundFile, "storage/report.doc"},
                                     {FileKind::CompoundFile, "storage/fixed-names.doc"},
                                     {FileKind::WMFFile, "media/tone.mp3"}}) {
        SCOPED_TRACE(file);
        const std::string path = (fixtures / file).string();
        const int32_t count = aheadCatalogue->GetCount();
        std::unique_ptr<FileMadeAhead> made = madeAhead(kind, path);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(aheadCatalogue->GetCount(), count);
        TreeNode* ahead = AddMadeNode(*aheadRoot.Get(), made->Finished());
        TreeNode* own = AddFileNode(*ownRoot.Get(), ownCatalogue, settings, kind, path, *platform::fs::FindEntry(path));
        ASSERT_NE(ahead, nullptr);
        ASSERT_NE(own, nullptr);
        std::ostringstream aheadDump;
        std::ostringstream ownDump;
        Dump(*ahead, aheadDump);
        Dump(*own, ownDump);
        EXPECT_EQ(aheadDump.str(), ownDump.str());
        EXPECT_EQ(Widths(*ahead), Widths(*own));
    }
    EXPECT_GT(aheadCatalogue->GetCount(), before);
    // A damaged PDF is reported by the walk alone; no PDF is made ahead before the walk has its
    // document object.
    const std::size_t shown = ui.Shown().size();
    EXPECT_EQ(madeAhead(FileKind::PDFFile, (fixtures / "pdf" / "not-a-pdf.pdf").string()), nullptr);
    EXPECT_EQ(madeAhead(FileKind::PDFFile, (fixtures / "pdf" / "letter.pdf").string()), nullptr);
    EXPECT_EQ(ui.Shown().size(), shown);
    EXPECT_EQ(testsupport::ReadFile(anchor->Folders.ExceptionLogPath), "");
    // The trees go before their catalogues.
    {
        const OwnedTree gone = std::move(ownRoot);
    }
    {
        const OwnedTree gone = std::move(aheadRoot);
    }
    DropInspectionTemplate(ownCatalogue);
    DropInspectionTemplate(aheadCatalogue);
}

// Links to files are digested as their targets are, by the helpers; a link to a folder and a
// dangling one are left to the walk, which reports them as it does without helpers.
TEST_F(WalkReadAheadTest, LinksToFilesAreDigestedByTheHelpers)
{
    tree = temp.File("Links");
    stdfs::create_directories(tree + "/files");
    stdfs::create_directories(tree + "/links");
    for (int i = 0; i < 40; ++i) {
        const std::string target = tree + "/files/f" + std::to_string(i) + ".bin";
        Write(target,
              std::string(static_cast<std::size_t>(i) * 7'919 + (i % 5 == 0 ? 1'000'000 : 0),
                          static_cast<char>('a' + i % 26)));
        stdfs::create_symlink(target, tree + "/links/l" + std::to_string(i) + ".bin");
    }
    stdfs::create_symlink(tree + "/files", tree + "/links/folder-link");
    stdfs::create_symlink(tree + "/nowhere", tree + "/links/dangling.txt");
    const Outcome alone = Inspect(0, true);
    const Outcome helped = Inspect(4, true);
    ExpectTheSameOutcome(helped, alone);
    std::size_t linksOffTheWalk = 0;
    for (const auto& [path, opens] : helped.opensOffTheWalk)
        linksOffTheWalk += path.find("/links/l") != std::string::npos ? 1u : 0u;
    EXPECT_GT(linksOffTheWalk, 0u);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(helped.opens.at(tree + "/links/l" + std::to_string(i) + ".bin"), 1) << i;
    EXPECT_EQ(helped.opensOffTheWalk.count(tree + "/links/dangling.txt"), 0u);
}

// Documents in more folders than the helpers hold open, which the walk reaches after many plain
// folders: the helpers read them before the plan reaches them, some through their paths, each
// once, and the walk builds, logs and prints what it does alone.
TEST_F(WalkReadAheadTest, DocumentsReadBeforeThePlanReachesThemGiveWhatTheWalkAloneGives)
{
    tree = temp.File("Late");
    const stdfs::path fixtures(QDX_FIXTURES_DIR);
    stdfs::path pdf;
    for (const auto& entry : stdfs::directory_iterator(fixtures / "pdf"))
        if (entry.path().extension() == ".pdf" && (pdf.empty() || entry.path() < pdf))
            pdf = entry.path();
    ASSERT_FALSE(pdf.empty());
    // The walk takes names descending: the plain folders first, the documents last.
    for (int folder = 0; folder < 80; ++folder) {
        const stdfs::path set = stdfs::path(tree) / "a-documents" / ("set" + std::to_string(folder));
        stdfs::create_directories(set);
        stdfs::copy_file(fixtures / "storage" / "report.doc", set / "report.doc");
        stdfs::copy_file(pdf, set / "real.pdf");
        Write(set / "fake.pdf", "%PDF-1.4 and nothing after it");
        Write(set / "noise.mp3", std::string(3000, 's'));
    }
    for (int folder = 0; folder < 200; ++folder) {
        const stdfs::path plain = stdfs::path(tree) / "z-plain" / ("folder" + std::to_string(folder));
        stdfs::create_directories(plain);
        for (int i = 0; i < 20; ++i)
            Write(plain / ("p" + std::to_string(i) + ".txt"), std::string(static_cast<std::size_t>(i), 'c'));
    }
    const Outcome alone = Inspect(0, false);
    const Outcome helped = Inspect(4, false);
    ExpectTheSameOutcome(helped, alone);
    EXPECT_EQ(helped.trace, alone.trace);
    EXPECT_NE(alone.log.find("is an invalid PDF file"), std::string::npos);
    std::size_t offTheWalk = 0;
    for (const auto& [path, opens] : alone.opens) {
        EXPECT_EQ(helped.opens.count(path) ? helped.opens.at(path) : 0, 1) << path;
        offTheWalk += helped.opensOffTheWalk.count(path);
    }
    EXPECT_EQ(alone.opens.size(), 4u * 80u);
    EXPECT_GT(offTheWalk, 80u);
}

// A folder of a few thousand entries, whose nodes the helpers and the walk make a range at a time:
// plain files, documents too short to be one, links, a real document and subfolders among them.
TEST_F(WalkReadAheadTest, ALargeFolderMadeInRangesGivesWhatTheWalkAloneGives)
{
    tree = temp.File("Large");
    const stdfs::path large = stdfs::path(tree) / "large";
    stdfs::create_directories(large / "sub0");
    stdfs::create_directories(large / "sub1");
    Write(large / "sub1" / "inside.txt", "below the large folder");
    stdfs::copy_file(stdfs::path(QDX_FIXTURES_DIR) / "storage" / "report.doc", large / "report.doc");
    for (int i = 0; i < 2'600; ++i) {
        const std::string name = "e" + std::to_string(i * 7'919 % 2'600);
        if (i % 97 == 0)
            stdfs::create_symlink(large / "report.doc", large / (name + "-link.doc"));
        else
            Write(large / (name + (i % 5 == 0 ? ".doc" : ".txt")), std::string(static_cast<std::size_t>(i % 40), 'l'));
    }
    const Outcome alone = Inspect(0, false);
    const Outcome helped = Inspect(4, false);
    ExpectTheSameOutcome(helped, alone);
    EXPECT_EQ(helped.trace, alone.trace);
    EXPECT_NE(alone.tree.find("inside.txt"), std::string::npos);
}

// A helper takes files by their bytes: a large one alone, small ones many at a time.
TEST(ReadBatchLengthTest, TakesFilesByTheirBytes)
{
    constexpr std::uint64_t MiB = std::uint64_t{1} << 20;
    const struct {
        std::vector<std::uint64_t> costs;
        std::size_t taken;
    } cases[] = {
        {{}, 0},
        {{200 * MiB, 1, 1}, 1},                       // a large file alone
        {{1, 1, 200 * MiB}, 2},                       // small ones, up to the large one
        {{3 * MiB, 3 * MiB}, 1},                      // two that would go past a batch's bytes
        {{MiB, MiB, MiB, MiB, MiB}, 4},               // as many as fill a batch
        {std::vector<std::uint64_t>(100, 1'024), 16}, // many small ones, a few dozen at most
    };
    for (const auto& [costs, taken] : cases)
        EXPECT_EQ(ReadBatchLength(costs.size(), [&](std::size_t at) { return costs[at]; }), taken) << costs.size();
}
