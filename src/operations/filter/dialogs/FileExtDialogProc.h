// Dialog 111 "Set File Filter": the extension filter of the Anchor, chosen from its known
// extensions. With "All Files" checked the chosen extensions are left out, else they are taken.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;

class FileExtDialog : public QDialog {
    Q_OBJECT
public:
    explicit FileExtDialog(QWidget* owner);

protected:
    void reject() override { done(0); }

private:
    void Fill();
    void FollowAllFiles();
    static void Move(QListWidget& from, QListWidget& to, bool selectedOnly);
    // OK and Apply; false when nothing could be stored.
    bool Store();

    QListWidget* known_;
    QListWidget* chosen_;
    QLabel* chosenLabel_;
    QPushButton* include_;
    QCheckBox* allFiles_;
};

// IDOK (1) after OK, 0 after Cancel.
int FileExtDialogProc(QWidget* owner);
