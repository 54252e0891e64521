// A page of the sheet "Attribute Selection": it shows the attributes of its categories and, at
// the sheet's OK, appends the chosen ones to the catalogue's selected list.
#pragma once

#include <QWidget>

class AttributeTemplate;

class CAttributePropertyPage : public QWidget {
    Q_OBJECT
public:
    CAttributePropertyPage(AttributeTemplate& catalogue, int dialogId, QWidget* parent);

    // Shows the catalogue's current choice; may run again.
    virtual void OnInitDialog() = 0;
    virtual void OnOK() = 0;

protected:
    AttributeTemplate& Template;
};
