// Dialog 184 "Impose Settings": which imposeable attributes are written, and whether the files
// keep their modification times. The choice is kept in the catalogue for the next opening.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "shared/boxes/UserInterface.h"

#include <QDialog>

class QCheckBox;
class QListWidget;

class CImposeSettingsDialog : public QDialog {
    Q_OBJECT
public:
    CImposeSettingsDialog(QWidget* parent, AttributeTemplate& catalogue);

    // IDOK once Impose recorded the choice, IDCANCEL otherwise.
    int DoModal();

    QListWidget* AvailableList() const { return available_; }
    QListWidget* ChosenList() const { return chosen_; }

private:
    void Fill();
    void OnImpose();

    AttributeTemplate& catalogue_;
    QListWidget* available_;
    QListWidget* chosen_;
    QCheckBox* keepTime_;
};

// The Impose command's settings editor.
int EditImposeSettings(AttributeTemplate& catalogue, WindowHandle owner);
