// A dialog that only its own buttons end: Escape and the close box do nothing, as with the
// program's plain dialog procedures, which handle no cancel.
#pragma once

#include <QDialog>

class ButtonOnlyDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};
