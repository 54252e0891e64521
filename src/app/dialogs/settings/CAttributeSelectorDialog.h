// Dialog 213 "Column Settings" of the list's header: which attributes of one catalogue are shown,
// in which order and how many pixels wide. Its only output is the catalogue: its selected list and
// each definition's pixel width. Row 0 is always File Name, shown, first and at least 100 wide.
// Each row keeps its width as data (the list's hidden "Width" column).
#pragma once

#include <QDialog>
#include <cstdint>
#include <string>
#include <string_view>

class AttributeDefinition;
class AttributeTemplate;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class CAttributeSelectorDialog : public QDialog {
    Q_OBJECT
public:
    // Add Attribute is offered unless the catalogue's document is an Outlook result.
    CAttributeSelectorDialog(QWidget* parent, AttributeTemplate& catalogue, bool outlookResult);

    // IDOK once the catalogue was rewritten, IDCANCEL otherwise.
    int DoModal();

    void FillList();
    void UpdateButtons();
    void MoveRow(bool up);
    void ApplyWidth();
    void ApplySelection();
    void CheckByCategory(bool checked);
    void OnAddAttribute();
    // Refuses a width outside 5..999 in the edit before anything is written.
    void OnOK();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddRow(const AttributeDefinition* definition, bool checked);
    void OnItemChanged(QTreeWidgetItem* item);
    void ToggleCheck();
    // The prompt for a width the edit must not hand over; empty when it is acceptable.
    std::string WidthRefusal() const;
    void FocusRow(int row);
    int SelectionMark() const;
    QPushButton* AddButton(int id, const char* text);

    AttributeTemplate& Template;
    QTreeWidget* m_list;
    QLineEdit* m_width;
    QComboBox* m_category;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
    QPushButton* m_show;
    QPushButton* m_hide;
    QPushButton* m_addAttribute;
    bool WidthTouched = false;
    bool filling_ = false;
};

// The word the Category column shows for a category code ("Default" for any unknown code).
std::string_view ColumnCategoryName(uint32_t category);
