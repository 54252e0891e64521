// The row icons of a result window come from the installed icon theme also outside a desktop
// session: a folder, a PDF, a text file and a symbolic link each show their own picture.
#include "app/ApplicationFixture.h"

#include "app/views/CQuiddexView.h"
#include "app/views/ResultListModel.h"
#include "model/attributes/PropertyIds.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStyle>
#include <QTableView>

TEST_F(ApplicationTest, ScreenshotOfRowsWithTheIconsOfTheirTypes)
{
    namespace stdfs = std::filesystem;
    const std::string folder = temp.File("Icons");
    stdfs::create_directories(folder + "/sub");
    testsupport::WriteFileOfSize(folder + "/sub/inner.txt", 3);
    testsupport::WriteFileOfSize(folder + "/a.pdf", 10);
    testsupport::WriteFileOfSize(folder + "/b.txt", 10);
    stdfs::create_symlink(folder + "/b.txt", folder + "/link");

    ASSERT_TRUE(app->InitInstance(0));
    InspectThrough([this] { Frame().FindAction("File/Inspect/Folder...")->trigger(); }, folder);
    Frame().MdiArea()->activeSubWindow()->showMaximized();
    CQuiddexView& list = *Frame().ActiveChild()->GetListView();
    QTableView& table = *list.Table();
    // A selected row is painted with a highlight, which would make its picture differ for a reason
    // other than its icon.
    table.clearSelection();
    QApplication::processEvents();

    const ResultListModel& model = *list.Model();
    int column = 0;
    // The loop has no end of its own: it relies on the name being one of the model's columns.
    while (model.ColumnId(column) != FILE_NAME)
        ++column;
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names << model.index(row, column).data().toString();
    // The later steps use names by row number, so a wrong count or order has to end the test here.
    ASSERT_EQ(names, QStringList({"sub", "a.pdf", "b.txt", "link"}));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_FALSE(model.index(row, column).data(Qt::DecorationRole).value<QIcon>().name().isEmpty())
            << names[row].toStdString() << " has a theme icon";

    const QString shots = QStringLiteral(QDX_SCREENSHOT_DIR);
    ASSERT_TRUE(QDir().mkpath(shots));
    const QString file = shots + QStringLiteral("/row-icons.png");
    // With the picture of an earlier run removed, the one loaded below can only be what this run
    // saved.
    QFile::remove(file);
    ASSERT_TRUE(Frame().grab().toImage().save(file));
    const QImage shot(file);
    ASSERT_FALSE(shot.isNull());

    // The icon stands at the left of the name cell, before the text.
    const int side =
        table.iconSize().isValid() ? table.iconSize().width() : table.style()->pixelMetric(QStyle::PM_SmallIconSize);
    std::vector<QImage> icons;
    for (int row = 0; row < model.rowCount(); ++row) {
        const QRect cell = table.visualRect(model.index(row, column));
        // The cell's rectangle is in the viewport's coordinates while the screenshot covers the
        // whole frame, so its corner is mapped to the frame first.
        const QPoint corner = table.viewport()->mapTo(&Frame(), cell.topLeft());
        // The strip is a little wider than the icon, to allow for the margin before it: a 16 pixel
        // icon gives a strip of 22.
        icons.push_back(shot.copy(QRect(corner, QSize(side + 6, cell.height()))));
    }
    // Compares each pair once: the four rows give six comparisons.
    for (std::size_t a = 0; a < icons.size(); ++a)
        for (std::size_t b = a + 1; b < icons.size(); ++b)
            EXPECT_NE(icons[a], icons[b]) << names[static_cast<int>(a)].toStdString() << " and "
                                          << names[static_cast<int>(b)].toStdString() << " look alike";
}
