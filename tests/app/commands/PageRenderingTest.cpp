// The page of a large styled document, written as the XML export writes it after its summary box,
// offscreen: the render runs beside the event loop, which a timer of the GUI thread sees turn,
// while a progress box without Stop says how far it is and the main frame's status bar says what
// runs; both are gone when the page is there.
#include "support/WindowTurn.h"
#include "app/ApplicationFixture.h"

#include "app/boxes/CProgressDialog.h"
#include "platform/xml/PageRenderer.h"
#include "shared/base/FileUtilities.h"
#include "support/RunTool.h"

#include <QElapsedTimer>
#include <QStatusBar>
#include <QTimer>

#include <set>

namespace {

using testsupport::QuarterSecondTurn;

// A data view document of `nodes` folders and files in the shape the export writes, styled by
// the table layout's stylesheet.
std::string MakeDataView(const std::string& folder, int nodes)
{
    std::filesystem::create_directories(folder);
    std::filesystem::copy_file(std::string(QDX_FIXTURES_DIR) + "/views/data-view-table.xsl", folder + "/view.xsl");
    std::ofstream xml(folder + "/Data.xml", std::ios::binary);
    xml << "<?xml version=\"1.0\" encoding=\"UTF-8\"?><?xml-stylesheet type=\"text/xsl\" href=\"view.xsl\"?>"
           "<Root><Inspection Folder=\"/data/proj\">";
    for (int n = 0; n < nodes; ++n) {
        const bool folderNode = n % 20 == 0;
        const std::string name = (folderNode ? "folder " : "file ") + std::to_string(n);
        xml << "<" << (folderNode ? "Folder" : "File") << " FT=\"" << (folderNode ? 0 : 1) << "\" level=\"" << (n % 7)
            << "\" F_Nm=\"" << name << "\" F_TP=\"" << (folderNode ? "FLD" : "TXT") << "\" F_L=\"/data/proj/" << name
            << "\" F_L_ORG=\"/data/proj/" << name << "\" TTL=\"Title " << n << "\" C_P_1=\"Ann\" F_Sz=\"" << 1000 + n
            << "\"/>";
    }
    xml << "</Inspection></Root>";
    return folder + "/Data.xml";
}

struct Seen {
    QString first, second, status;
};

// One render of the page through the call the XML export makes, watched by a timer of the GUI
// thread: each look while the box was open, and the longest time between two of them.
struct WatchedRender {
    std::vector<Seen> seen;
    qint64 longestGap = 0;
    int status = -1;
};

class PageRenderingTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        ASSERT_TRUE(app->InitInstance(0));
    }

    WatchedRender Render(const std::string& xml) const
    {
        WatchedRender run;
        QElapsedTimer clock;
        qint64 lastTurn = -1;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            const Seen now = Look();
            if (now.first.isEmpty())
                return; // the box is not open
            const qint64 at = clock.elapsed();
            if (lastTurn >= 0)
                run.longestGap = std::max(run.longestGap, at - lastTurn);
            lastTurn = at;
            run.seen.push_back(now);
        });
        clock.start();
        watch.start(10);
        run.status = WriteRenderedPage(xml);
        return run;
    }

    // What the progress box and the status bar show now; empty lines when no box is open.
    Seen Look() const
    {
        Seen now;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<CProgressDialog*>(window); box != nullptr && box->isVisible()) {
                now.first = box->LineText(IDC_PROGRESS_FIRST_LINE);
                now.second = box->LineText(IDC_PROGRESS_SECOND_LINE);
            }
        now.status = Frame().statusBar()->currentMessage();
        return now;
    }
};

} // namespace

TEST_F(PageRenderingTest, ALargePageIsRenderedWhileTheWindowKeepsTurning)
{
    // A built program renders the first document before the box has been seen often enough to
    // judge: the document grows until it has, so the check stays one of turns, not of seconds.
    std::string xml;
    WatchedRender run;
    for (int nodes = 8'000; run.seen.size() < 8 && nodes <= 8'000 * 64; nodes *= 4) {
        xml = MakeDataView(temp.File("View" + std::to_string(nodes)), nodes);
        run = Render(xml);
    }
    ASSERT_GE(run.seen.size(), 8u) << "the page should take many turns to render";
    EXPECT_EQ(run.status, 0);
    EXPECT_LE(run.longestGap, QuarterSecondTurn);
    std::set<QString> firstLines, secondLines;
    for (const Seen& look : run.seen) {
        firstLines.insert(look.first);
        secondLines.insert(look.second);
        EXPECT_EQ(look.status.toStdString(), "Making the page " + platform::xml::RenderedPagePath(xml) + " ...");
    }
    EXPECT_GE(firstLines.size(), run.seen.size() / 3) << "the box's text moves on while the page renders";
    EXPECT_GE(secondLines.size(), 3u) << run.seen.back().second.toStdString();
    EXPECT_TRUE(Look().first.isEmpty()) << "the box closes with the render";
    EXPECT_TRUE(Look().status.isEmpty());

    // The page is the one xsltproc makes with the document's copy put in.
    const std::string folder = std::filesystem::path(xml).parent_path().string();
    const auto reference =
        testsupport::RunTool("cd " + testsupport::ShellQuote(folder) + " && xsltproc --nonet view.xsl Data.xml");
    ASSERT_EQ(reference.exitCode, 0);
    std::ifstream in(xml, std::ios::binary);
    const std::string document{std::istreambuf_iterator<char>(in), {}};
    std::ifstream page(platform::xml::RenderedPagePath(xml), std::ios::binary);
    EXPECT_TRUE(std::string(std::istreambuf_iterator<char>(page), {})
                == platform::xml::WithDocumentCopy(reference.output, document));
}
