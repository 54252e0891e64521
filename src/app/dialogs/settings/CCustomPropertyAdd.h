// Dialog 166 "Add Custom Attributes": new custom attributes, a name and a value type each,
// collected in a list and added to the catalogue together at OK, shown as its last columns.
#pragma once

#include <QDialog>

class AttributeTemplate;
class QComboBox;
class QLineEdit;
class QTreeWidget;

class CCustomPropertyAdd : public QDialog {
    Q_OBJECT
public:
    CCustomPropertyAdd(QWidget* parent, AttributeTemplate& catalogue);

    // IDOK once the attributes were added, IDCANCEL otherwise.
    int DoModal();

    void OnAdd();
    void OnRemove();
    void OnOK();

private:
    void OnRowSelected();
    bool IsTaken(const std::string& name) const;
    void Refuse(const std::string& text);
    void AddDefinition(const std::string& name, const std::string& typeText);

    AttributeTemplate& Template;
    QLineEdit* m_name;
    QComboBox* m_type;
    QTreeWidget* m_rows;
    bool EntryChanged = false;
};

// The value type a type text gives ("Text" 128, "Date" 512, "Number" 64, "Boolean" 256); any other
// text gives the mode that takes the type from the VARTYPE.
uint32_t CustomTypeModeOf(std::string_view typeText);
