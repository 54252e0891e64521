// Dialog 145 "Export To Excel": which sheets the Excel export writes. OK needs the nested or the
// raw data sheet; it stores the choice for the program's run and in the Anchor.
#pragma once

#include <QDialog>

class QCheckBox;
struct ExcelSheetChoice;

class CExcelSheetsDialog : public QDialog {
    Q_OBJECT
public:
    explicit CExcelSheetsDialog(QWidget* parent = nullptr);

    // IDOK when closed with OK.
    int DoModal();

private:
    QCheckBox* AddBox(int id, const char* text, bool ticked);
    void OnOk();

    ExcelSheetChoice& choice_;
    QCheckBox* nested_;
    QCheckBox* summary_;
    QCheckBox* raw_;
};
