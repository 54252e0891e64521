// The older front end's settings sheet and About box as the Anchor opens them.
#include "app/AppAnchorFixture.h"

#include "ResourceIds.h"
#include "app/dialogs/settings/QtSettingsDialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

// Runs the anchor with the Qt dialogs installed and puts the former ones back afterwards.
class SettingsSheetTest : public AppAnchorTest {
protected:
    void SetUp() override
    {
        AppAnchorTest::SetUp();
        previous = SetSettingsDialogs(&dialogs);
    }
    void TearDown() override
    {
        // Has to happen while the dialogs member still exists, because the installed pointer leads
        // to it. The order mirrors SetUp: last installed, first removed.
        SetSettingsDialogs(previous);
        AppAnchorTest::TearDown();
    }
    QtSettingsDialogs dialogs;
    SettingsDialogs* previous = nullptr;
};

TEST_F(SettingsSheetTest, PdfBoxesFollowTheirOptionAndOkStoresBothPages)
{
    anchor->Inspection.ExtractPdf = true;
    anchor->Inspection.SuppressPdfErrors = true;
    anchor->Mail.MailDownload = true;
    anchor->Mail.MailDisplayLength = 60;
    QString caption;
    WhenModalShows([&](QWidget* sheet) {
        caption = sheet->windowTitle();
        // The box for PDF extraction, ticked by the setting above. The click unticks it, and its
        // two dependent boxes go grey at once, before any OK.
        auto* pdf = Control<QCheckBox>(sheet, 1417);
        EXPECT_TRUE(Control<QCheckBox>(sheet, 1421)->isEnabled());
        pdf->click();
        EXPECT_FALSE(Control<QCheckBox>(sheet, 1421)->isEnabled());
        EXPECT_FALSE(Control<QCheckBox>(sheet, 1432)->isEnabled());
        Control<QCheckBox>(sheet, 1474)->click();
        // Too large to be stored as typed: OK leaves 48, neither the 500 entered here nor the 60
        // set before.
        Control<QLineEdit>(sheet, IDC_MAILS_SUBJECT_LENGTH)->setText("500");
        Control<QPushButton>(sheet, IDOK)->click();
    });
    EXPECT_EQ(anchor->ShowSettingsSheet(&frame), 1);
    EXPECT_EQ(caption, "Settings");
    EXPECT_FALSE(anchor->Inspection.ExtractPdf);
    EXPECT_TRUE(anchor->Inspection.SuppressPdfErrors) << "kept while PDF extraction is off";
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
    EXPECT_EQ(anchor->Mail.MailDisplayLength, 48);

    // The second run checks the greying without a click, from the setting alone.
    anchor->Inspection.ExtractPdf = false;
    WhenModalShows([&](QWidget* sheet) {
        EXPECT_FALSE(Control<QCheckBox>(sheet, 1421)->isEnabled()) << "disabled from the start";
        // Unticks the CRC box that the first run stored as ticked. Cancel drops the change, so
        // ComputeCrc must still be true afterwards.
        Control<QCheckBox>(sheet, 1474)->click();
        Control<QPushButton>(sheet, IDCANCEL)->click();
    });
    EXPECT_EQ(anchor->ShowSettingsSheet(&frame), 0);
    EXPECT_TRUE(anchor->Inspection.ComputeCrc);
}

TEST_F(SettingsSheetTest, AboutBoxShowsItsNotice)
{
    // Copied out while the box is open, as the label belongs to a window that closes before the
    // check.
    QString notice;
    WhenModalShows([&](QWidget* about) {
        EXPECT_EQ(about->objectName(), QString::number(IDD_FRONT_END_ABOUT));
        notice = Control<QLabel>(about, IDC_FRONT_END_ABOUT_NOTICE)->text();
        Control<QPushButton>(about, IDOK)->click();
    });
    anchor->ShowAboutDialog();
    EXPECT_TRUE(notice.contains("copyright")) << notice.toStdString();
}
