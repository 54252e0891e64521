// The document window over an inspected folder: title, status panes, tree, grouped list, sorting
// and the impose check boxes; the main frame's menus.
#include "QtTestApp.h"

#include <gtest/gtest.h>

#include "app/CChildFrame.h"
#include "app/CLeftView.h"
#include "app/CMainFrame.h"
#include "app/CQuiddexDoc.h"
#include "app/CQuiddexView.h"
#include "app/PendingAttributeTemplate.h"
#include "app/ResultListModel.h"
#include "model/InspectionResult.h"
#include "model/TreeNode.h"

#include <QDir>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

TEST(MainFrameTest, EmptyFrameOffersOnlyItsOwnMenu)
{
    CMainFrame main(FrameCommands{});
    main.show();
    EXPECT_NE(main.FindAction("File/Exit"), nullptr);
    EXPECT_NE(main.FindAction("Help/About Quiddex"), nullptr);
    EXPECT_EQ(main.FindAction("File/Close"), nullptr);
    EXPECT_EQ(main.FindAction("Window/Tile"), nullptr);
}

TEST(OpenLocalFileTest, OpensOnlyExistingPlainFiles)
{
    EXPECT_FALSE(OpenLocalFile(QString()));
    EXPECT_FALSE(OpenLocalFile(QStringLiteral("relative.txt")));
    EXPECT_FALSE(OpenLocalFile(QStringLiteral("/nonexistent/file.txt")));
    EXPECT_FALSE(OpenLocalFile(QStringLiteral("/bin/sh")));
    EXPECT_FALSE(OpenLocalFile(QDir::tempPath()));
}

} // namespace
