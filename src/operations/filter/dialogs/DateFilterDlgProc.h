// Dialog 164 "Set Date Filter": the creation-date and the modification-date filters of the
// Anchor, each before or after a date, between two dates or before a number of days.
#pragma once

#include <QDialog>

#include <array>
#include <cstdint>
#include <optional>
#include <string>

class QCheckBox;
class QDateEdit;
class QLineEdit;
class QRadioButton;

class DateFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit DateFilterDialog(QWidget* owner);

protected:
    void reject() override { done(0); }

private:
    // The radios in the order of the stored types: before, after, between, days.
    struct Group {
        QCheckBox* On;
        std::array<QRadioButton*, 4> Radios;
        QLineEdit* Days;
        QDateEdit* Low;
        QDateEdit* High;
        bool* FilterOn;
        int32_t* Type;
        std::optional<std::string>* From;
        std::optional<std::string>* To;
    };

    void BuildGroup(Group& group, const char* title, std::array<int, 8> ids);
    void Clear(Group& group);
    void Show(Group& group, int32_t type);
    // Takes one group's choice when OK is pressed; false when its Between is refused.
    bool Store(Group& group);

    std::array<Group, 2> groups_{};
};

// IDOK (1) after OK, 0 after Cancel.
int DateFilterDlgProc(QWidget* owner);
