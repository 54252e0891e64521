// The About box of Help > About Quiddex.
#pragma once

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    // IDOK when closed with OK.
    int DoModal();

private:
    void ViewCopyrightNotice();
};
