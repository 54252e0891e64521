// The two-list pages of the sheet "Attribute Selection" (Media and Custom): the attributes of the
// page's category that are not shown in one list, the shown ones in the other, both sorted by
// text, each item carrying its attribute id.
#pragma once

#include "app/dialogs/settings/CAttributePropertyPage.h"

#include <cstdint>

class QListWidget;
class QVBoxLayout;

class CTwoListPropertyPage : public CAttributePropertyPage {
    Q_OBJECT
public:
    // The dialog, the two lists and the four buttons of one page, with the lists' labels.
    struct Controls {
        int Dialog;
        int Available;
        int Selected;
        int Select;
        int SelectAll;
        int Remove;
        int RemoveAll;
        const char* AvailableLabel;
        const char* SelectedLabel;
    };

    CTwoListPropertyPage(AttributeTemplate& catalogue, uint32_t category, const Controls& controls, QWidget* parent);

    void OnInitDialog() override;
    void OnOK() override;

    QListWidget* AvailableList() const { return available_; }
    QListWidget* SelectedList() const { return selected_; }

protected:
    // The column of buttons between the lists, for a page's own buttons.
    QVBoxLayout* Buttons() const { return buttons_; }

private:
    void AddButton(int id, const char* text, QListWidget* from, bool all);
    static void Move(QListWidget& from, QListWidget& to, bool all);

    uint32_t category_;
    QListWidget* available_;
    QListWidget* selected_;
    QVBoxLayout* buttons_;
};

class CWMFAllPropertyPage : public CTwoListPropertyPage {
public:
    CWMFAllPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
};

// Also defines new custom attributes ("Add Attribute"); they come back in the selected list.
class CCustomPropertyPage : public CTwoListPropertyPage {
public:
    CCustomPropertyPage(AttributeTemplate& catalogue, QWidget* parent);
    void OnAddAttribute();
};
