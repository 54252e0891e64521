// Dialog 207 driven offscreen: it starts from the remembered XML options and OK writes them and
// the Anchor; More... of the XML options dialog opens it on the application's XML record.
#include "QtTestApp.h"

#include "ResourceIds.h"
#include "export/ExportAnchor.h"
#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "export/xml/dialogs/CXmlExportSettingsDialog.h"
#include "export/frame/dialogs/QtExportOptionsAsker.h"

#include <QAbstractButton>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// The helpers go through QAbstractButton, the common base of radio buttons, check boxes and push
// buttons, so one function serves every control used here.
class XmlSettingsDialogTest : public ExportAnchorTest {
protected:
    static bool Checked(QWidget* dialog, int id) { return Control<QAbstractButton>(dialog, id)->isChecked(); }
    static void Click(QWidget* dialog, int id) { Control<QAbstractButton>(dialog, id)->click(); }
};

// A settings dialog whose colour and font pickers answer at once.
class PickingDialog : public CXmlExportSettingsDialog {
public:
    using CXmlExportSettingsDialog::CXmlExportSettingsDialog;

protected:
    // The current font is ignored and a fixed one returned without opening a dialog, so a test can
    // look for exactly these values in the Anchor.
    std::optional<FontChoice> PickFont(const std::optional<FontChoice>&) override
    {
        FontChoice font;
        font.Font.FaceName = "Verdana";
        font.PointSize = 105;
        return font;
    }
    std::optional<ColourChoice> PickColour() override
    {
        ColourChoice colour;
        colour.Colour = 0x0000FF;
        return colour;
    }
};

} // namespace

TEST_F(XmlSettingsDialogTest, StartsFromTheRememberedOptionsAndOkWritesThem)
{
    // These three values contradict the defaults of a fresh options state. The dialog must open
    // with Omit, table view on and files off, which shows that it reads the remembered options and
    // not the Anchor.
    anchor->XmlExport.ShowTableView = false;
    anchor->XmlExport.ShowFilesInXml = true;
    anchor->XmlExport.LocationOption = 2;
    XmlExportOptionsState remembered; // as the application object builds it
    // The wait names the base class and also catches PickingDialog, which derives from it.
    WhenModal<CXmlExportSettingsDialog>([](CXmlExportSettingsDialog* d) {
        EXPECT_TRUE(Checked(d, IDC_XML_LOCATION_OMIT));
        EXPECT_TRUE(Checked(d, IDC_XML_FILE_TYPE_YES));
        EXPECT_TRUE(Checked(d, IDC_XML_TABLE_VIEW));
        EXPECT_FALSE(Checked(d, IDC_XML_SHOW_FILES));
        Click(d, IDC_XML_LOCATION_FROM_ROOT);
        Click(d, IDC_XML_FILE_TYPE_NO);
        Click(d, IDC_XML_SHOW_FILES);
        Click(d, IDC_XML_BACKGROUND_COLOUR);
        Click(d, IDC_XML_FONT);
        Click(d, IDC_XML_OK);
    });
    PickingDialog dialog(remembered);
    EXPECT_EQ(dialog.DoModal(), QDialog::Accepted);
    EXPECT_EQ(remembered.Location, 1);
    EXPECT_FALSE(remembered.ShowFileType);
    EXPECT_TRUE(remembered.ShowFiles);
    EXPECT_TRUE(remembered.TableView);
    EXPECT_EQ(anchor->XmlExport.LocationOption, 1);
    EXPECT_FALSE(anchor->XmlExport.ShowFileTypeInXml);
    EXPECT_TRUE(anchor->XmlExport.ShowFilesInXml);
    EXPECT_TRUE(anchor->XmlExport.ShowTableView);
    // The background button fills XmlHeaderColourB in the Anchor but BodyColour in the remembered
    // options. HeaderColour stays empty because its button was not pressed; the second half of the
    // test presses it and finds the value in XmlHeaderColourA.
    EXPECT_EQ(anchor->XmlExport.XmlHeaderColourB.Colour, 0x0000FFu);
    EXPECT_EQ(anchor->XmlExport.XmlFont.PointSize, 105);
    ASSERT_TRUE(remembered.BodyColour);
    EXPECT_FALSE(remembered.HeaderColour);

    // Cancel keeps the choices of the pickers and nothing else.
    anchor->XmlExport.ShowTableView = false;
    WhenModal<CXmlExportSettingsDialog>([](CXmlExportSettingsDialog* d) {
        EXPECT_TRUE(Checked(d, IDC_XML_LOCATION_FROM_ROOT));
        Click(d, IDC_XML_HEADER_COLOUR);
        Click(d, IDC_XML_CANCEL);
    });
    // The remembered options still have table view on while the Anchor now has it off. If Cancel
    // wrote the options as OK does, the Anchor would turn to true.
    PickingDialog again(remembered);
    EXPECT_EQ(again.DoModal(), QDialog::Rejected);
    EXPECT_FALSE(anchor->XmlExport.ShowTableView);
    EXPECT_EQ(anchor->XmlExport.XmlHeaderColourA.Colour, 0x0000FFu);
}

TEST_F(XmlSettingsDialogTest, MoreOpensTheSettingsOfTheXmlRecord)
{
    XmlExportOptionsState record;
    // A location of 2 is not the default, so finding Full checked shows that the dialog was opened
    // on this record.
    record.Location = 2;
    bool opened = false;
    WhenModal<CExportOptionsDialog>([&](CExportOptionsDialog* options) {
        // Registered inside the outer steps, before More is clicked, because the settings dialog
        // runs while that click is still in progress.
        WhenModal<CXmlExportSettingsDialog>([&](CXmlExportSettingsDialog* d) {
            opened = true;
            EXPECT_TRUE(Checked(d, IDC_XML_LOCATION_FULL));
            Click(d, IDC_XML_CANCEL);
        });
        Control<QPushButton>(options, IDC_EXPORT_MORE)->click();
        Control<QPushButton>(options, IDC_EXPORT_CANCEL)->click();
    });
    QtExportOptionsAsker asker;
    EXPECT_FALSE(asker.AskExportOptions(ExportKind::Xml, document, record));
    // Checks inside a callback that never runs cannot fail, so the flag proves that the inner
    // dialog appeared.
    EXPECT_TRUE(opened);
}
