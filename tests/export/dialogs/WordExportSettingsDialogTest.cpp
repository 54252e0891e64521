// Export to Word settings (dialog 206), offscreen.
#include "export/word/dialogs/CWordExportSettingsDialog.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QPageSetupDialog>
#include <QPushButton>
#include <QRadioButton>

#include "ResourceIds.h"
#include "app/QtTestApp.h"
#include "inspection/InspectionAnchor.h"
#include "platform/print/PageSetupConversion.h"

class WordSettingsDialogTest : public InspectionAnchorTest {
protected:
    WordExportOptionsState state;
};

TEST_F(WordSettingsDialogTest, OpensOnOmitAndYesAndStoresTheChoicesOnOK)
{
    anchor->LocationOption = 2;
    anchor->ShowWordFileType = false;
    {
        CWordExportSettingsDialog dialog(state);
        EXPECT_TRUE(Control<QRadioButton>(&dialog, IDC_WORD_LOCATION_OMIT)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(&dialog, IDC_WORD_TYPE_YES)->isChecked());
        WhenModal<CWordExportSettingsDialog>(
            [](CWordExportSettingsDialog* modal) { Control<QPushButton>(modal, IDC_WORD_OK)->click(); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(anchor->LocationOption, 0);
    EXPECT_TRUE(anchor->ShowWordFileType);

    {
        CWordExportSettingsDialog dialog(state);
        Control<QRadioButton>(&dialog, IDC_WORD_LOCATION_FULL)->click();
        Control<QRadioButton>(&dialog, IDC_WORD_TYPE_NO)->click();
        WhenModal<CWordExportSettingsDialog>(
            [](CWordExportSettingsDialog* modal) { Control<QPushButton>(modal, IDC_WORD_OK)->click(); });
        dialog.DoModal();
    }
    EXPECT_EQ(anchor->LocationOption, 2);
    EXPECT_FALSE(anchor->ShowWordFileType);
    CWordExportSettingsDialog again(state);
    EXPECT_TRUE(Control<QRadioButton>(&again, IDC_WORD_LOCATION_FULL)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&again, IDC_WORD_TYPE_NO)->isChecked());
}

TEST_F(WordSettingsDialogTest, CancelAfterFontSettingsKeepsTheNewFontAndTheColourCancelKeepsTheColour)
{
    const uint32_t colour = anchor->WordFont.Colour;
    CWordExportSettingsDialog dialog(state);
    WhenModal<CWordExportSettingsDialog>([](CWordExportSettingsDialog* modal) {
        WhenModal<QFontDialog>([](QFontDialog* fonts) {
            QFont font("DejaVu Serif");
            font.setPointSizeF(14);
            font.setBold(true);
            fonts->setCurrentFont(font);
            WhenModal<QColorDialog>([](QColorDialog* colours) { colours->reject(); });
            fonts->accept();
        });
        Control<QPushButton>(modal, IDC_WORD_FONT_SETTINGS)->click();
        modal->reject();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(anchor->WordFont.PointSize, 140);
    EXPECT_EQ(anchor->WordFont.Font.Weight, 700);
    EXPECT_EQ(anchor->WordFont.Colour, colour);
    ASSERT_TRUE(state.Font.has_value());
    EXPECT_EQ(state.Font->Font.FaceName, anchor->WordFont.Font.FaceName);
    EXPECT_FALSE(anchor->WordFont.Font.FaceName.empty());
}

TEST_F(WordSettingsDialogTest, PageSettingsStoreThePageWithItsDeviceOrientation)
{
    CWordExportSettingsDialog dialog(state);
    WhenModal<CWordExportSettingsDialog>([](CWordExportSettingsDialog* modal) {
        WhenModal<QPageSetupDialog>([](QPageSetupDialog* page) { page->accept(); });
        Control<QPushButton>(modal, IDC_WORD_PAGE_SETTINGS)->click();
        modal->reject();
    });
    dialog.DoModal();
    ASSERT_TRUE(state.PageSetup.has_value());
    EXPECT_EQ(platform::print::ReadDeviceModeOrientation(anchor->PageSetup.DeviceMode), 1);
    EXPECT_GT(anchor->PageSetup.PaperHeight, anchor->PageSetup.PaperWidth);
    EXPECT_EQ(state.PageSetup->PaperWidth, anchor->PageSetup.PaperWidth);
}
