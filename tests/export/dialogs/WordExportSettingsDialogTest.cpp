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

// The state belongs to the fixture and outlives the dialogs, so choices stored by one dialog can
// be seen by the next one built on it.
class WordSettingsDialogTest : public InspectionAnchorTest {
protected:
    WordExportOptionsState state;
};

TEST_F(WordSettingsDialogTest, OpensOnOmitAndYesAndStoresTheChoicesOnOK)
{
    // The Anchor is given the opposite of what the dialog should show. Omit and Yes can therefore
    // come just from the fresh state, and OK must overwrite both Anchor values, 2 with 0 and false
    // with true.
    anchor->XmlExport.LocationOption = 2;
    anchor->WordExport.ShowWordFileType = false;
    {
        CWordExportSettingsDialog dialog(state);
        EXPECT_TRUE(Control<QRadioButton>(&dialog, IDC_WORD_LOCATION_OMIT)->isChecked());
        EXPECT_TRUE(Control<QRadioButton>(&dialog, IDC_WORD_TYPE_YES)->isChecked());
        // Registered before DoModal, which does not return until the dialog is closed.
        WhenModal<CWordExportSettingsDialog>(
            [](CWordExportSettingsDialog* modal) { Control<QPushButton>(modal, IDC_WORD_OK)->click(); });
        EXPECT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(anchor->XmlExport.LocationOption, 0);
    EXPECT_TRUE(anchor->WordExport.ShowWordFileType);

    {
        CWordExportSettingsDialog dialog(state);
        Control<QRadioButton>(&dialog, IDC_WORD_LOCATION_FULL)->click();
        Control<QRadioButton>(&dialog, IDC_WORD_TYPE_NO)->click();
        WhenModal<CWordExportSettingsDialog>(
            [](CWordExportSettingsDialog* modal) { Control<QPushButton>(modal, IDC_WORD_OK)->click(); });
        dialog.DoModal();
    }
    EXPECT_EQ(anchor->XmlExport.LocationOption, 2);
    EXPECT_FALSE(anchor->WordExport.ShowWordFileType);
    // This dialog is not run: building it on the same state is enough to show the stored choices,
    // full location and no file type.
    CWordExportSettingsDialog again(state);
    EXPECT_TRUE(Control<QRadioButton>(&again, IDC_WORD_LOCATION_FULL)->isChecked());
    EXPECT_TRUE(Control<QRadioButton>(&again, IDC_WORD_TYPE_NO)->isChecked());
}

TEST_F(WordSettingsDialogTest, CancelAfterFontSettingsKeepsTheNewFontAndTheColourCancelKeepsTheColour)
{
    const uint32_t colour = anchor->WordExport.WordFont.Colour;
    CWordExportSettingsDialog dialog(state);
    WhenModal<CWordExportSettingsDialog>([](CWordExportSettingsDialog* modal) {
        // Each answer is registered before the step that opens its dialog: the font answer before
        // the Font Settings click, the colour answer before the font is accepted, because the
        // colour dialog follows it.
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
    // The size is stored in tenths of a point, so 14 points become 140, and bold becomes weight
    // 700. Both are kept although the settings dialog itself was cancelled.
    EXPECT_EQ(anchor->WordExport.WordFont.PointSize, 140);
    EXPECT_EQ(anchor->WordExport.WordFont.Font.Weight, 700);
    EXPECT_EQ(anchor->WordExport.WordFont.Colour, colour);
    ASSERT_TRUE(state.Font.has_value());
    // The remembered font and the Anchor's must agree. The two names are compared with each other,
    // and the last check rules out that both are merely empty.
    EXPECT_EQ(state.Font->Font.FaceName, anchor->WordExport.WordFont.Font.FaceName);
    EXPECT_FALSE(anchor->WordExport.WordFont.Font.FaceName.empty());
}

TEST_F(WordSettingsDialogTest, PageSettingsStoreThePageWithItsDeviceOrientation)
{
    CWordExportSettingsDialog dialog(state);
    WhenModal<CWordExportSettingsDialog>([](CWordExportSettingsDialog* modal) {
        // The page dialog is accepted unchanged, so its starting values are what gets stored.
        WhenModal<QPageSetupDialog>([](QPageSetupDialog* page) { page->accept(); });
        Control<QPushButton>(modal, IDC_WORD_PAGE_SETTINGS)->click();
        modal->reject();
    });
    dialog.DoModal();
    ASSERT_TRUE(state.PageSetup.has_value());
    // Orientation 1 is portrait in a Windows device mode, which is why the height must exceed the
    // width just below.
    EXPECT_EQ(platform::print::ReadDeviceModeOrientation(anchor->Print.PageSetup.DeviceMode), 1);
    EXPECT_GT(anchor->Print.PageSetup.PaperHeight, anchor->Print.PageSetup.PaperWidth);
    EXPECT_EQ(state.PageSetup->PaperWidth, anchor->Print.PageSetup.PaperWidth);
}
