/*
 * Takes the Excel sheets dialog through one refusal and one accepted choice in a single modal run.
 * The parameter sheet alone is not enough for OK: a box appears and the dialog stays open. Each
 * handler is registered before the click or call that needs it, because these block until the
 * window they open is closed. The accepted choice ends up both in the options passed in and in the
 * anchor.
 */
#include "app/AppAnchorFixture.h"

#include "ResourceIds.h"
#include "export/frame/ExportOptionsState.h"
#include "export/excel/dialogs/CExcelSheetsDialog.h"

#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>

TEST_F(AppAnchorTest, ExcelSheetsDialogNeedsADataSheetAndStoresTheChoice)
{
    ExcelExportOptionsState options;
    anchor->ExcelExport.ShowRawSheet = true; // the setup file's value does not open the dialog
    CExcelSheetsDialog dialog(options, nullptr);
    QString refusal;
    WhenModal<CExcelSheetsDialog>([&](CExcelSheetsDialog* d) {
        EXPECT_EQ(d->windowTitle(), "Export To Excel");
        EXPECT_TRUE(Control<QCheckBox>(d, IDC_EXCEL_PARAMETER_SHEET)->isChecked());
        EXPECT_TRUE(Control<QCheckBox>(d, IDC_EXCEL_NESTED_SHEET)->isChecked());
        EXPECT_FALSE(Control<QCheckBox>(d, IDC_EXCEL_RAW_SHEET)->isChecked());
        Control<QCheckBox>(d, IDC_EXCEL_NESTED_SHEET)->setChecked(false);
        WhenModal<QMessageBox>([&](QMessageBox* box) {
            refusal = box->text();
            box->button(QMessageBox::Ok)->click();
            // Still open after the refusal: tick Raw alone and confirm.
            WhenModal<CExcelSheetsDialog>([](CExcelSheetsDialog* again) {
                // Nested was cleared before the refusal and is still clear, so Raw is the only
                // sheet left when OK is clicked again.
                Control<QCheckBox>(again, IDC_EXCEL_PARAMETER_SHEET)->setChecked(false);
                Control<QCheckBox>(again, IDC_EXCEL_RAW_SHEET)->setChecked(true);
                Control<QPushButton>(again, IDC_EXCEL_SHEETS_OK)->click();
            });
        });
        Control<QPushButton>(d, IDC_EXCEL_SHEETS_OK)->click();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(refusal.contains("Please select a Worksheet"));
    EXPECT_FALSE(anchor->ExcelExport.ShowParameterSheet);
    EXPECT_FALSE(anchor->ExcelExport.ShowNestedSheet);
    EXPECT_TRUE(anchor->ExcelExport.ShowRawSheet);
    EXPECT_TRUE(options.RawSheet);
    EXPECT_FALSE(options.NestedSheet);
}
