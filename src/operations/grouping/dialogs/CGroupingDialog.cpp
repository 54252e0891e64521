/*
 * Runs the grouping dialog and turns its five rows into the levels and trims that the grouping
 * works with. Each row keeps an optional bucket refinement beside its widgets, filled by the "..."
 * button and tied to an attribute by PropertyId, so a refinement left from an earlier selection is
 * not applied to another attribute. OK gathers the rows, has them checked, and stores the result
 * before closing; EditGrouping then takes it out of the dialog.
 */
#include "operations/grouping/dialogs/CGroupingDialog.h"

#include "ResourceIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/dialogs/BucketDialogs.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "shared/boxes/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

CGroupingDialog::CGroupingDialog(QWidget* parent, AttributeTemplate& catalogue)
    : QDialog(parent), catalogue_(catalogue), name_(Named(new QLineEdit(this), IDC_GROUP_NAME)),
      leftTrim_(Named(new QCheckBox(QStringLiteral("LeftTrim"), this), IDC_GROUP_LEFT_TRIM)),
      middleTrim_(Named(new QCheckBox(QStringLiteral("Middle Trim"), this), IDC_GROUP_MIDDLE_TRIM)),
      rightTrim_(Named(new QCheckBox(QStringLiteral("Right Trim"), this), IDC_GROUP_RIGHT_TRIM))
{
    setObjectName(QString::number(IDD_GROUPING));
    setWindowTitle(QStringLiteral("Group Specification"));
    auto* grid = new QGridLayout(this);
    const auto choices = GroupAttributeChoices(catalogue_);
    // The row index ties together the widget arrays, the id tables and specs_, and gives the order
    // of the grouping levels.
    for (std::size_t box = 0; box < 5; ++box) {
        const int row = static_cast<int>(box);
        auto* combo = Named(new QComboBox(this), IDC_GROUP_BY_FIRST + row);
        combo->addItem(QStringLiteral("(none)"), -1);
        for (const auto& [id, name] : choices)
            combo->addItem(ToQString(name), id);
        // Index 0 is "(none)", so the first row starts on the first attribute when there is one,
        // and the other rows start unused.
        combo->setCurrentIndex(box == 0 && !choices.empty() ? 1 : 0);
        auto* bucket = Named(new QPushButton(QStringLiteral("..."), this), IDC_GROUP_BUCKET_BUTTONS[box]);
        // Push buttons in a QDialog are auto-default, so Enter could open a bucket dialog while
        // one has the focus; turning this off leaves Enter to OK.
        bucket->setAutoDefault(false);
        bucket->setEnabled(false);
        auto* ascending = Named(new QRadioButton(QStringLiteral("Ascending"), this), IDC_GROUP_ASCENDING[box]);
        auto* descending = Named(new QRadioButton(QStringLiteral("Descending"), this), IDC_GROUP_DESCENDING[box]);
        // The ten radio buttons share one parent and would otherwise exclude one another across
        // rows; a group per row keeps the directions independent.
        auto* order = new QButtonGroup(this);
        order->addButton(ascending);
        order->addButton(descending);
        ascending->setChecked(true);
        grid->addWidget(new QLabel(box == 0 ? QStringLiteral("Group By") : QStringLiteral("Then By"), this), row, 0);
        grid->addWidget(combo, row, 1);
        grid->addWidget(bucket, row, 2);
        grid->addWidget(ascending, row, 3);
        grid->addWidget(descending, row, 4);
        attributes_[box] = combo;
        buckets_[box] = bucket;
        descending_[box] = descending;
        // Connected only after the combo is filled and the arrays are set, since the handler reads
        // attributes_[box] and buckets_[box]. The index is captured by value because the loop
        // variable is gone when the signal arrives.
        connect(combo, &QComboBox::currentIndexChanged, this, [this, box] { UpdateBucketButton(box); });
        connect(bucket, &QPushButton::clicked, this, [this, box] { EditBucket(box); });
    }
    // The preselection above happened before the connection, so the first row's button is brought
    // up to date here.
    UpdateBucketButton(0);
    grid->addWidget(new QLabel(QStringLiteral("Enter Group Name :"), this), 5, 0);
    grid->addWidget(name_, 5, 1, 1, 4);
    auto* trims = new QHBoxLayout;
    for (QCheckBox* trim : {leftTrim_, middleTrim_, rightTrim_}) {
        trim->setChecked(true);
        trims->addWidget(trim);
    }
    grid->addLayout(trims, 6, 0, 1, 5);
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), IDC_GROUP_OK);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), IDC_GROUP_CANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 7, 0, 1, 5);
    connect(ok, &QPushButton::clicked, this, &CGroupingDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Enables the button only for an attribute that has a definition and a type with a bucket dialog.
void CGroupingDialog::UpdateBucketButton(std::size_t box)
{
    const int32_t id = attributes_[box]->currentData().toInt();
    if (id < 0)
        return; // "(none)" leaves the button as it is
    const AttributeDefinition* definition = catalogue_.FindDefinition(id);
    buckets_[box]->setEnabled(definition != nullptr && HasBucketRefinement(definition->GetValueType()));
}

// Edits the row's refinement in place. An id without a definition leaves it untouched.
void CGroupingDialog::EditBucket(std::size_t box)
{
    const int32_t id = attributes_[box]->currentData().toInt();
    const AttributeDefinition* definition = catalogue_.FindDefinition(id);
    if (definition == nullptr)
        return;
    std::optional<BucketSpec>& spec = specs_[box];
    // Starts afresh when the kept refinement belongs to another attribute. Changing the selection
    // alone does not clear it, so going from A to B and back to A without pressing the button
    // still finds A's settings.
    if (!spec || spec->PropertyId != id) {
        spec = BucketSpec{};
        spec->Type = definition->GetValueType();
        spec->PropertyId = id;
    }
    int result = 0;
    if (spec->Type == PropertyType::Text)
        result = EditStringBucket(*spec, this);
    else if (spec->Type == PropertyType::Date)
        result = EditDateBucket(*spec, this);
    else
        result = EditIntervalBucket(*spec, this);
    // Cancelling drops the refinement altogether, including one confirmed on an earlier visit, and
    // the row is then grouped without a Spec.
    if (result == 0)
        spec.reset();
}

// Overrides QDialog::accept, so the dialog closes with a result only when the checks pass; a
// refusal returns early and keeps the entries on screen.
void CGroupingDialog::accept()
{
    GroupBoxes boxes;
    for (std::size_t box = 0; box < boxes.size(); ++box) {
        boxes[box].PropertyId = attributes_[box]->currentData().toInt();
        boxes[box].Descending = descending_[box]->isChecked();
        // A refinement made for a previously selected attribute is left out here, though it stays
        // in specs_.
        if (specs_[box] && specs_[box]->PropertyId == boxes[box].PropertyId)
            boxes[box].Spec = specs_[box];
    }
    if (const std::optional<std::string_view> refusal = CheckGroupBoxes(boxes)) {
        ShowMessageBox(GroupsDialogTitle, *refusal, this);
        return;
    }
    GroupingChoices choices;
    choices.Grouping = BuildGroupLevels(&catalogue_, boxes, ToUtf8(name_->text()));
    // The values follow the member order of GroupTrims, Left, Right, Middle, which differs from
    // the order of the check boxes on screen.
    choices.Trims = {leftTrim_->isChecked(), rightTrim_->isChecked(), middleTrim_->isChecked()};
    // Moved because the levels are held by a unique_ptr, and stored before the base call ends
    // exec().
    choices_ = std::move(choices);
    QDialog::accept();
}

// The owner handle must point to a QWidget or be null, as it is cast without a check.
std::optional<GroupingChoices> EditGrouping(AttributeTemplate& catalogue, WindowHandle owner)
{
    CGroupingDialog dialog(static_cast<QWidget*>(owner), catalogue);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The choices are moved out before the local dialog is destroyed, so they can be taken just
    // once.
    return dialog.TakeChoices();
}
