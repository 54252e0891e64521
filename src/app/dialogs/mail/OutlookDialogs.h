// The dialogs of the Outlook inspection: start-up information (173), the browse dialog (174),
// the security information (175) with its "More Info" page (251), and the mail folder picker
// that the namespace's PickFolder shows.
#pragma once

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/mail/objects/OutlookAutomation.h"

class OutlookInspection;
class QLineEdit;
class QPushButton;

class COutlookStartupDialog : public QDialog {
    Q_OBJECT
public:
    explicit COutlookStartupDialog(QWidget* parent);
    // IDOK for "Next", IDCANCEL otherwise; OK stores whether it shows next time.
    int DoModal();
};

class COutlookBrowseDialog : public QDialog {
    Q_OBJECT
public:
    COutlookBrowseDialog(QWidget* parent, OutlookInspection& inspection);
    int DoModal();

private:
    void ChooseFile();
    void ChooseFolder();
    void ResetFolder();
    void ShowFolder();
    void ShowSettings();
    // The file chooser of button 1069; empty when nothing usable was chosen.
    std::string BrowsePstFile();

    OutlookInspection& inspection_;
    QLineEdit* file_;
    QLineEdit* folder_;
    QPushButton* inspect_;
};

class COutlookSecurityDialog : public QDialog {
    Q_OBJECT
public:
    explicit COutlookSecurityDialog(QWidget* parent);
    int DoModal();
};

class CMoreInfoDialog : public QDialog {
    Q_OBJECT
public:
    explicit CMoreInfoDialog(QWidget* parent);
    int DoModal();
};

// The stores and their folders as a tree; OK gives the chosen folder.
std::optional<platform::mail::PickedFolder>
PickMailFolder(const std::vector<std::shared_ptr<platform::mail::MailStore>>& stores);
