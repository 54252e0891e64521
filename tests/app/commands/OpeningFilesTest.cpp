// Opening what the user points at: a row's file goes to the opener with the exact bytes of its
// path (a TAB, bytes that are not UTF-8, a path far over 259 bytes), and every open that no
// program can make (a row, the help page, the copyright notice) ends in a box that names the file.
#include "app/ApplicationFixture.h"

#include "app/dialogs/about/CAboutDlg.h"
#include "app/views/CQuiddexView.h"
#include "app/shell/OpenFailureBoxes.h"
#include "app/views/ResultListModel.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/TreeNode.h"
#include "platform/shell/Opener.h"
#include "platform/widgets/QtText.h"
#include "support/ScratchFolder.h"

#include <QTableView>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <sstream>

namespace {

using platform::shell::RecordingOpener;

std::string Hex(std::string_view bytes)
{
    std::string out;
    for (const char c : bytes) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02x", static_cast<unsigned char>(c));
        out += pair;
    }
    return out;
}

// Makes the fixture with Python and gives os.fsencode of each file's path, in hexadecimal:
//   Odd/ tab<TAB>name.txt  bytes<FF><FE>.txt  ddd.../eee.../fff....txt (a path of over 300 bytes)
std::vector<std::string> MakeOddFolder(const std::string& root)
{
    const std::string script = R"(
import os, sys
root = os.fsencode(sys.argv[1])
deep = os.path.join(root, b'd' * 100, b'e' * 100)
os.makedirs(deep)
for f in [os.path.join(root, b'tab\tname.txt'), os.path.join(root, b'bytes\xff\xfe.txt'),
          os.path.join(deep, b'f' * 100 + b'.txt')]:
    with open(f, 'wb') as out:
        out.write(b'x')
    print(os.fsencode(f).hex())
)";
    std::vector<std::string> paths;
    std::string line;
    std::istringstream lines(CommandOutput("/usr/bin/python3 -c " + ShellQuoted(script) + " " + ShellQuoted(root)));
    while (std::getline(lines, line))
        paths.push_back(line);
    return paths;
}

// Puts the opener in place for the test's lifetime and gives the one it replaced back at the end.
class ScopedOpener {
public:
    explicit ScopedOpener(std::unique_ptr<platform::shell::Opener> opener)
        : previous_(platform::shell::InstallOpener(std::move(opener)))
    {}
    ~ScopedOpener() { platform::shell::InstallOpener(std::move(previous_)); }
    ScopedOpener(const ScopedOpener&) = delete;
    ScopedOpener& operator=(const ScopedOpener&) = delete;

private:
    std::unique_ptr<platform::shell::Opener> previous_;
};

// The box text as the user sees it.
QString ShownFailure(std::string_view path)
{
    return ToQString(OpenFailureText(path)).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

class OpeningFilesTest : public ApplicationTest {
protected:
    void SetUp() override
    {
        ApplicationTest::SetUp();
        odd = temp.File("Odd");
        expected = MakeOddFolder(odd);
        ASSERT_EQ(expected.size(), 3u);
        ASSERT_GT(expected[2].size(), 2u * 300) << "the deep path has over 300 bytes";
    }

    // Inspects Odd and lists all its files.
    CQuiddexView& ListOddFiles()
    {
        InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, odd);
        Frame().FindAction("View/All Files")->trigger();
        CQuiddexView& list = *Frame().ActiveChild()->GetListView();
        QApplication::processEvents();
        return list;
    }

    // Double-clicks the row's name, as the user activates it.
    static void Activate(CQuiddexView& list, int row)
    {
        const ResultListModel& model = *list.Model();
        int column = 0;
        while (model.ColumnId(column) != FILE_NAME)
            ++column;
        QTableView* table = list.Table();
        const QModelIndex cell = model.index(row, column);
        table->scrollTo(cell);
        // A double click is a click and then the second press, which the double-click event follows.
        const QPoint at = table->visualRect(cell).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }

    static std::string StoredPath(const CQuiddexView& list, int row)
    {
        return std::string(
            list.GetShownNodes()[static_cast<std::size_t>(row)]->GetAttributes()->GetTextValue(FILE_LOCATION));
    }

    std::string odd;
    std::vector<std::string> expected;
};

TEST_F(OpeningFilesTest, EachRowOpensTheExactBytesOfItsPath)
{
    ASSERT_TRUE(app->InitInstance(0));
    auto recorder = std::make_unique<RecordingOpener>();
    const RecordingOpener& opened = *recorder;
    const ScopedOpener scoped(std::move(recorder));
    CQuiddexView& list = ListOddFiles();
    ASSERT_EQ(list.RowCount, 3);
    for (int row = 0; row < list.RowCount; ++row)
        Activate(list, row);

    std::vector<std::string> seen;
    for (const std::string& path : opened.Opened())
        seen.push_back(Hex(path));
    std::sort(seen.begin(), seen.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seen, expected);
}

TEST_F(OpeningFilesTest, ARowThatNoProgramOpensShowsABoxNamingTheFile)
{
    ASSERT_TRUE(app->InitInstance(0));
    const ScopedOpener scoped(std::make_unique<RecordingOpener>(false));
    CQuiddexView& list = ListOddFiles();
    int row = 0;
    while (row < list.RowCount && StoredPath(list, row).find("\xff\xfe") == std::string::npos)
        ++row;
    ASSERT_LT(row, list.RowCount);
    QString text;
    WhenModal<QMessageBox>([&](QMessageBox* box) {
        text = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    Activate(list, row);
    // Shown decoded: each byte that is not UTF-8 as U+FFFD.
    EXPECT_EQ(text, ShownFailure(StoredPath(list, row)));
    EXPECT_TRUE(text.endsWith(QStringLiteral("/bytes\uFFFD\uFFFD.txt"))) << text.toStdString();
}

TEST_F(OpeningFilesTest, HelpAndTheCopyrightNoticeTellWhenNoProgramOpensThem)
{
    ASSERT_TRUE(app->InitInstance(0));
    // The desktop's opener is run as it is in the program; this one fails as xdg-open does when no
    // program is set for the type.
    const ScopedOpener scoped(std::make_unique<platform::shell::DesktopOpener>("false"));
    const auto boxAfter = [](const std::function<void()>& trigger) {
        QString text;
        bool shown = false;
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            text = box->text();
            shown = true;
            box->button(QMessageBox::Ok)->click();
        });
        trigger();
        // The failure is known only once the opener has ended.
        while (!shown)
            QTest::qWait(10);
        return text;
    };
    EXPECT_EQ(boxAfter([this] { Frame().FindAction("Help/Quiddex Help")->trigger(); }),
              ShownFailure(temp.File("Home") + "/Help/Quiddex.html"));
    EXPECT_EQ(boxAfter([this] {
                  WhenModal<CAboutDlg>([](CAboutDlg* about) {
                      for (QPushButton* button : about->findChildren<QPushButton*>())
                          if (button->text() == QStringLiteral("&View Copyright Notice"))
                              button->click();
                      about->accept();
                  });
                  Frame().FindAction("Help/About Quiddex")->trigger();
              }),
              ShownFailure(temp.File("Home") + "/Help/CopyRight.html"));
}
