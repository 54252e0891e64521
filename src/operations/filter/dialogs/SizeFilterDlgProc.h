// Dialog 165 "Size Filter": the at-least and at-most limits of the Anchor, in KB.
#pragma once

#include <QDialog>

#include <cstdint>

class QCheckBox;
class QLabel;
class QLineEdit;

class SizeFilterDialog : public QDialog {
    Q_OBJECT
public:
    explicit SizeFilterDialog(QWidget* owner);

protected:
    void reject() override { done(0); }

private:
    struct Limit {
        QCheckBox* On;
        QLineEdit* Edit;
        QLabel* Unit;
        bool* FilterOn;
        int32_t* Kb;
        const char* Missing;
    };

    void Build(Limit& limit, const char* title, int checkId, int editId, int unitId);
    static void Follow(Limit& limit);
    // False (after its box) when a checked limit has no value.
    bool Store(Limit& limit);

    Limit low_{};
    Limit high_{};
};

// IDOK (1) after OK, 0 after Cancel.
int SizeFilterDlgProc(QWidget* owner);
