/*
 * Asks which of three sheets to export and keeps the answer only when OK is accepted. The boxes
 * start from the options record that the caller passes by reference. OnOk checks them and writes
 * the ticks both to that record and to TheAnchor, while Cancel leaves both as they were. DoModal
 * turns Qt's result into IDOK or IDCANCEL.
 */
#include "export/excel/dialogs/CExcelSheetsDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "ResourceIds.h"
#include "export/frame/ExportOptionsState.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"

// choice_ is a reference, so the record must outlive the dialog. It is declared ahead of the boxes
// and so is bound before the AddBox arguments read it; that order in the class must stay.
CExcelSheetsDialog::CExcelSheetsDialog(ExcelExportOptionsState& options, QWidget* parent)
    : QDialog(parent), choice_(options),
      nested_(AddBox(IDC_EXCEL_NESTED_SHEET, "Nested Data Sheet  (Sheet  #2)", choice_.NestedSheet)),
      summary_(AddBox(IDC_EXCEL_PARAMETER_SHEET, "Parameter Sheet (Sheet  #1)", choice_.SummarySheet)),
      raw_(AddBox(IDC_EXCEL_RAW_SHEET, "Raw Data Sheet  (Sheet  #3)", choice_.RawSheet))
{
    setObjectName(QString::number(IDD_EXCEL_SHEETS));
    setWindowTitle("Export To Excel");
    setWindowIcon(QApplication::windowIcon());
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(QString::number(IDC_EXCEL_SHEETS_OK));
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(QString::number(IDC_EXCEL_SHEETS_CANCEL));
    connect(ok, &QPushButton::clicked, this, &CExcelSheetsDialog::OnOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* widget : {static_cast<QWidget*>(summary_), static_cast<QWidget*>(nested_),
                            static_cast<QWidget*>(raw_), static_cast<QWidget*>(ok), static_cast<QWidget*>(cancel)})
        layout->addWidget(widget);
}

QCheckBox* CExcelSheetsDialog::AddBox(int id, const char* text, bool ticked)
{
    auto* box = new QCheckBox(text, this);
    box->setObjectName(QString::number(id));
    box->setChecked(ticked);
    return box;
}

void CExcelSheetsDialog::OnOk()
{
    // The parameter sheet alone is not enough: with only summary_ ticked the message appears,
    // nothing is stored and the dialog stays open for another try.
    if (!nested_->isChecked() && !raw_->isChecked()) {
        ShowMessageBox("Export To Excel", "\r\n Please select a Worksheet", static_cast<QWidget*>(this));
        return;
    }
    choice_.SummarySheet = summary_->isChecked();
    choice_.NestedSheet = nested_->isChecked();
    choice_.RawSheet = raw_->isChecked();
    TheAnchor->ExcelExport.ShowParameterSheet = choice_.SummarySheet;
    TheAnchor->ExcelExport.ShowNestedSheet = choice_.NestedSheet;
    TheAnchor->ExcelExport.ShowRawSheet = choice_.RawSheet;
    accept();
}

int CExcelSheetsDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
