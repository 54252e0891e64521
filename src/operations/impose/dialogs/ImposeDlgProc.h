// Dialog 180 "Impose Attribute Selector" of the older front end: which of the shown imposeable
// attributes are written. Its entries carry their position among those attributes.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "shared/boxes/UserInterface.h"

#include <QDialog>

class QListWidget;

class CImposeAttributeSelector : public QDialog {
    Q_OBJECT
public:
    CImposeAttributeSelector(QWidget* parent, AttributeTemplate& catalogue);

    // False when the shown attributes hold none that is imposeable (the dialog is not to open).
    bool HasEntries() const;
    QListWidget* AvailableList() const { return available_; }
    QListWidget* ChosenList() const { return chosen_; }

private:
    void OnApply();

    AttributeTemplate& catalogue_;
    QListWidget* available_;
    QListWidget* chosen_;
};

// Runs the dialog over the catalogue: IDOK (1) after Apply, 0 otherwise. Throws Exception
// "Template Not Found" without a catalogue.
int ImposeDlgProc(AttributeTemplate* catalogue, WindowHandle owner);
