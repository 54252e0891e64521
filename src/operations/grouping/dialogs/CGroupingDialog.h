// Dialog 226 "Group Specification": up to five attributes, each ascending or descending and
// optionally refined by a bucket dialog, a group name and the trims of the missing-value test.
#pragma once

#include "operations/grouping/Grouping.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CGroupingDialog : public QDialog {
public:
    CGroupingDialog(QWidget* parent, AttributeTemplate& catalogue);

    // The choices once OK was pressed and the boxes passed their checks.
    std::optional<GroupingChoices> TakeChoices() { return std::move(choices_); }

    void accept() override;

private:
    void UpdateBucketButton(std::size_t box);
    void EditBucket(std::size_t box);

    AttributeTemplate& catalogue_;
    std::array<QComboBox*, 5> attributes_{};
    std::array<QPushButton*, 5> buckets_{};
    std::array<QRadioButton*, 5> descending_{};
    std::array<std::optional<BucketSpec>, 5> specs_;
    QLineEdit* name_;
    QCheckBox* leftTrim_;
    QCheckBox* middleTrim_;
    QCheckBox* rightTrim_;
    std::optional<GroupingChoices> choices_;
};

// The Group command's editor.
std::optional<GroupingChoices> EditGrouping(AttributeTemplate& catalogue, WindowHandle owner);
