// Dialog 145 "Export To Excel": which sheets the Excel export writes. It opens from the Excel
// options record of the program's run; OK needs the nested or the raw data sheet and stores the
// choice in the record and in the Anchor.
#pragma once

#include <QDialog>

class QCheckBox;
struct ExcelExportOptionsState;

class CExcelSheetsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CExcelSheetsDialog(ExcelExportOptionsState& options, QWidget* parent = nullptr);

    // IDOK when closed with OK.
    int DoModal();

private:
    QCheckBox* AddBox(int id, const char* text, bool ticked);
    void OnOk();

    ExcelExportOptionsState& choice_;
    QCheckBox* nested_;
    QCheckBox* summary_;
    QCheckBox* raw_;
};
