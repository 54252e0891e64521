// An export of a tree that takes a while, run from the menu offscreen: the event loop keeps turning
// and the progress window counts on while it runs, and closing every window afterwards gives the
// memory of the result and the export back.
#include "app/ApplicationFixture.h"

#include "app/boxes/CProgressStrip.h"
#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "model/values/ValuePool.h"
#include "platform/registry/RegistryFile.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "support/RunTool.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QMdiArea>
#include <QProgressBar>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
// The ASan runtime's count of the bytes the program holds (GCC ships no header for it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using Clock = std::chrono::steady_clock;

// Bytes the program's allocations hold now. Under ASan its own allocator counts them (what the
// program holds, without the quarantine of freed blocks); else glibc's arenas and mapped blocks,
// and the cells of the value pool that values occupy.
std::size_t HeapInUse()
{
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = ::mallinfo2();
    return info.uordblks + info.hblkhd + HeldValueMemory() - SpareValueMemory();
#endif
}

// Resident bytes of the process.
std::size_t Resident()
{
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    unsigned long size = 0, resident = 0;
    const bool read = statm != nullptr && std::fscanf(statm, "%lu %lu", &size, &resident) == 2;
    if (statm != nullptr)
        std::fclose(statm);
    return read ? resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) : 0;
}

// The GUI thread's processor time: the work it did between two turns of its loop, whatever else
// the machine runs beside the test.
std::chrono::nanoseconds ThreadTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// One tick of the GUI thread's timer while the export runs.
struct Tick {
    Clock::time_point at;
    std::chrono::nanoseconds worked;
    bool stripShown = false;
    QString text;
};

// The turns of the loop an export's window must be seen for before its pace says anything, and
// how often a long command's beats give the loop a turn.
constexpr std::size_t MinimumTurns = 10;
constexpr std::chrono::milliseconds TurnInterval(50);

// One export run from the menu and the ticks its timer saw.
struct WatchedExport {
    const char* item;
    std::string file;
    std::vector<Tick> ticks = {};
    std::vector<std::string> boxes = {};
    std::chrono::nanoseconds took = {};

    // The tick after the last one that saw the window closes the export's last gap.
    std::vector<Tick>::const_iterator End() const
    {
        const auto last = std::find_if(ticks.rbegin(), ticks.rend(), [](const Tick& t) { return t.stripShown; });
        return last.base() == ticks.end() ? ticks.end() : last.base() + 1;
    }
    std::size_t TurnsSeen() const
    {
        return static_cast<std::size_t>(
            std::count_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.stripShown; }));
    }
};

CProgressStrip* OpenStrip()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* strip = qobject_cast<CProgressStrip*>(window); strip != nullptr && strip->isVisible())
            return strip;
    return nullptr;
}

class LongExportTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        MakeLargeTree(temp.File("Large"));
        // The XML export's library, and an opener that only records what View After Export opens.
        platform::registry::SetRegistryFilePath(temp.File("Registry.txt"));
        const std::string registered = testsupport::ShellQuote(QDX_REGSVR) + " --registry "
            + testsupport::ShellQuote(temp.File("Registry.txt")) + " " + testsupport::ShellQuote(QDX_MERROWBIND);
        ASSERT_EQ(testsupport::RunTool(registered).exitCode, 0);
        std::filesystem::copy_file(std::string(QDX_HOME_SOURCE) + "/Export/ExportFieldMaster_XML.txt",
                                   temp.File("Home/Export/ExportFieldMaster_XML.txt"));
        previousOpener = platform::shell::InstallOpener(std::make_unique<platform::shell::RecordingOpener>());
        ASSERT_TRUE(app->InitInstance(0));
    }
    void TearDown() override
    {
        platform::shell::InstallOpener(std::move(previousOpener));
        ApplicationTest::TearDown();
        platform::registry::SetRegistryFilePath("");
    }

    // 100 folders, each a level below the one before it but every fifth, holding 100 files each.
    static void MakeLargeTree(const std::string& top)
    {
        std::string folder = top;
        for (int f = 0; f < 100; ++f) {
            folder = (f % 5 == 0 ? top : folder) + "/folder " + std::to_string(f);
            std::filesystem::create_directories(folder);
            for (int n = 0; n < 100; ++n)
                testsupport::WriteFileOfSize(folder + "/file " + std::to_string(n) + (n % 3 == 0 ? ".doc" : ".txt"),
                                             static_cast<std::size_t>(n));
        }
    }

    // The export's menu item into `file`, every box answered with its first button.
    void ExportThrough(const char* item, const std::string& file)
    {
        WhenModal<CExportOptionsDialog>([file](CExportOptionsDialog* dialog) {
            WhenModal<QFileDialog>([file](QFileDialog* files) {
                files->selectFile(ToQString(file));
                static_cast<QDialog*>(files)->accept();
            });
            Control<QPushButton>(dialog, IDC_EXPORT_BROWSE)->click();
            Control<QPushButton>(dialog, IDC_EXPORT_EXPORT)->click();
        });
        const auto armed = std::make_shared<bool>(true);
        AnswerBoxes(armed);
        Frame().FindAction(item)->trigger();
        *armed = false;
    }

    void AnswerBoxes(const std::shared_ptr<bool>& armed)
    {
        WhenModal<QMessageBox>([this, armed](QMessageBox* box) {
            if (!*armed)
                return;
            boxes.push_back(box->text().toStdString());
            box->buttons().front()->click();
            AnswerBoxes(armed);
        });
    }

    void CloseEveryWindow()
    {
        Frame().MdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // The Excel, Word and XML exports from the menu, each watched by a timer of the GUI thread.
    std::vector<WatchedExport> RunEveryExport()
    {
        std::vector<WatchedExport> watched = {{"File/Export/Excel...", temp.File("Large.xlsx")},
                                              {"File/Export/Word...", temp.File("Large.docx")},
                                              {"File/Export/XML...", temp.File("Work/Large.xml")}};
        for (WatchedExport& run : watched) {
            QTimer timer;
            timer.setInterval(10);
            QObject::connect(&timer, &QTimer::timeout, [&run] {
                CProgressStrip* strip = OpenStrip();
                run.ticks.push_back({Clock::now(), ThreadTime(), strip != nullptr,
                                     strip != nullptr ? strip->Bar()->text() : QString()});
            });
            boxes.clear();
            const Clock::time_point start = Clock::now();
            timer.start();
            ExportThrough(run.item, run.file);
            timer.stop();
            run.took = Clock::now() - start;
            run.boxes = boxes;
        }
        return watched;
    }

    std::vector<std::string> boxes;
    std::unique_ptr<platform::shell::Opener> previousOpener;
};

} // namespace

TEST_F(LongExportTest, TheEventLoopTurnsAndTheProgressWindowCountsWhileAnExportRuns)
{
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, temp.File("Large"));
    std::vector<WatchedExport> watched = RunEveryExport();
    // An optimised build exports the tree before the loop turned often enough to judge it: this
    // first run tells how long the quickest export takes, the tree grows by what that falls short
    // of thrice the turns asked for, and every export runs again. A build that turns often enough
    // (the sanitizers') runs them once.
    const std::chrono::nanoseconds quickest =
        std::min_element(watched.begin(), watched.end(), [](const WatchedExport& a, const WatchedExport& b) {
            return a.took < b.took;
        })->took;
    const bool turnedEnough = std::all_of(watched.begin(), watched.end(),
                                          [](const WatchedExport& run) { return run.TurnsSeen() >= MinimumTurns; });
    if (!turnedEnough) {
        CloseEveryWindow();
        const std::chrono::nanoseconds wanted = 3 * MinimumTurns * TurnInterval;
        const auto copies =
            std::clamp<std::int64_t>(wanted / std::max(quickest, std::chrono::nanoseconds(1)) + 1, 2, 30);
        for (std::int64_t copy = 1; copy < copies; ++copy)
            MakeLargeTree(temp.File("Large/copy " + std::to_string(copy)));
        InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, temp.File("Large"));
        watched = RunEveryExport();
    }
    for (const WatchedExport& run : watched) {
        SCOPED_TRACE(run.item);
        ASSERT_FALSE(run.boxes.empty());
        EXPECT_NE(run.boxes.back().find("has been successfully completed."), std::string::npos) << run.boxes.back();
        const std::vector<Tick>& ticks = run.ticks;
        const auto first = std::find_if(ticks.begin(), ticks.end(), [](const Tick& t) { return t.stripShown; });
        ASSERT_NE(first, ticks.end()) << "the progress window was never seen";
        const auto end = run.End();
        // Counted in turns of the loop rather than in seconds, so a faster export or machine keeps
        // the check meaningful without making it a timed test.
        EXPECT_GE(run.TurnsSeen(), MinimumTurns) << "the tree should keep the export's window up for many turns";
        std::chrono::nanoseconds longestGap{};
        auto longestAfter = first;
        std::set<QString> texts;
        for (auto tick = first; tick != end; ++tick) {
            if (tick != first && tick->worked - (tick - 1)->worked > longestGap) {
                longestGap = tick->worked - (tick - 1)->worked;
                longestAfter = tick;
            }
            if (tick->stripShown)
                texts.insert(tick->text);
        }
        // Counted in the GUI thread's own time, so a loaded machine does not pass for a frozen loop.
        // The window's texts on either side of the longest gap name the step that did not beat.
        EXPECT_LE(std::chrono::duration_cast<std::chrono::milliseconds>(longestGap).count(), 250)
            << "between \"" << (longestAfter == first ? QString() : (longestAfter - 1)->text).toStdString()
            << "\" and \"" << longestAfter->text.toStdString() << "\", turn " << (longestAfter - first) << " of "
            << (end - first);
        EXPECT_GE(texts.size(), 3u) << "the window's text moves on while the export runs";
    }
}

// The first inspection fills caches the program keeps on purpose, each bounded and reused by every
// later one: a read buffer of each digest per thread, Qt's glyph and icon caches, the catalogue the
// next document takes. A small inspection fills them before "before" is taken.
TEST_F(LongExportTest, ClosingEveryWindowAfterAnExportGivesTheMemoryBack)
{
    InspectTree();
    CloseEveryWindow();
    const std::size_t heapBefore = HeapInUse();
    const std::size_t residentBefore = Resident();
    const std::size_t poolBefore = HeldValueMemory();
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, temp.File("Large"));
    const std::size_t heapWithResult = HeapInUse();
    ExportThrough("File/Export/Excel...", temp.File("Large.xlsx"));
    ExportThrough("File/Export/XML...", temp.File("Work/Large.xml"));
    ASSERT_EQ(boxes.size(), 2u) << testing::PrintToString(boxes);
    for (const std::string& box : boxes)
        EXPECT_NE(box.find("has been successfully completed."), std::string::npos) << box;
    CloseEveryWindow();
    const std::size_t heapAfter = HeapInUse();
    // The result must be large beside what the program held, or the goal below says nothing.
    ASSERT_GT(heapWithResult, heapBefore + heapBefore / 4) << heapBefore << " before, " << heapWithResult;
    EXPECT_LE(heapAfter, heapBefore + heapBefore / 4)
        << "held " << heapBefore << " before the inspection, " << heapWithResult << " with its result";
#if defined(__SANITIZE_ADDRESS__)
    // ASan keeps freed blocks in its quarantine and never hands them back: the resident size says
    // nothing about the program there, the heap count above does.
    (void)residentBefore;
    (void)poolBefore;
#else
    // The value pool hands back every block no value occupies (outside the heap): at most one
    // that a value the program keeps still holds may stay.
    constexpr std::size_t OneBlock = 1024 * 1024;
    EXPECT_LE(HeldValueMemory(), poolBefore + OneBlock) << "pool before: " << poolBefore;
    EXPECT_LE(Resident(), residentBefore + residentBefore / 4) << "resident before: " << residentBefore;
#endif
}
