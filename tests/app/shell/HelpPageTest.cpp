// The help page the program opens: every command of the real menus, with and without a result
// window, is named in it at its menu path, and it reads in a browser (its screenshot is kept).
#include "app/ApplicationFixture.h"

#include "support/RunTool.h"

#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace {

// "File > Export > Access..." for every command under the menu, as a user reads the menus.
void CollectPaths(const QList<QAction*>& actions, const QString& prefix, std::set<QString>& paths)
{
    for (const QAction* action : actions) {
        if (action->isSeparator())
            continue;
        const QString path = prefix + QString(action->text()).remove(QLatin1Char('&'));
        if (action->menu() != nullptr)
            CollectPaths(action->menu()->actions(), path + QStringLiteral(" > "), paths);
        else
            paths.insert(path);
    }
}

// The page's text as the browser shows it: tags dropped, entities read, blanks run together.
QString ShownText(const std::string& html)
{
    QString text = QString::fromStdString(html);
    text.remove(
        QRegularExpression(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption));
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"))
        .replace(QStringLiteral("&lt;"), QStringLiteral("<"))
        .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

std::string InstalledHelpPage()
{
    return std::string(QDX_APP_DIR) + "/Home/Help/Quiddex.html";
}

TEST_F(ApplicationTest, TheHelpPageNamesEveryMenuCommandAtItsPath)
{
    ASSERT_TRUE(app->InitInstance(0));
    std::set<QString> paths;
    CollectPaths(Frame().menuBar()->actions(), {}, paths);
    InspectTree();
    CollectPaths(Frame().menuBar()->actions(), {}, paths);
    ASSERT_GT(paths.size(), 30u);
    EXPECT_EQ(std::filesystem::path(TheAnchor->Folders.HelpPath).filename(), "Quiddex.html");
    std::ifstream in(InstalledHelpPage());
    const QString page = ShownText(std::string(std::istreambuf_iterator<char>(in), {}));
    for (const QString& path : paths)
        EXPECT_TRUE(page.contains(path)) << path.toStdString();
    // What the program does not do, as the README says.
    EXPECT_TRUE(page.contains(QStringLiteral("It takes no command-line arguments")));
}

TEST_F(ApplicationTest, ScreenshotOfTheHelpPageInTheBrowser)
{
    const std::string screenshot = std::string(QDX_SCREENSHOT_DIR) + "/help-page.png";
    const auto result = testsupport::RunTool("/usr/bin/python3 " + testsupport::ShellQuote(QDX_HELP_BROWSER) + " "
                                             + testsupport::ShellQuote(InstalledHelpPage()) + " "
                                             + testsupport::ShellQuote(screenshot) + " 2>&1");
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_TRUE(std::filesystem::exists(screenshot));
}

} // namespace
