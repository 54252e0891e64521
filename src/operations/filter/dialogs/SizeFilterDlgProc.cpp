/*
 * Lets the user switch the two size limits in the Anchor's PreFilter on or off and edit their KB
 * values. Each limit is a Limit record that pairs its widgets with pointers straight to its
 * settings, so Build, Follow and Store serve both alike. Build loads the settings and must run
 * before the grid takes the widgets it creates; Store writes the settings when OK is clicked. OK
 * closes the dialog with 1 once both limits are stored and their order holds; otherwise a box
 * explains and the dialog stays open.
 */
#include "operations/filter/dialogs/SizeFilterDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/boxes/MemoBox.h"

#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include <limits>

namespace {

// The digits as an unsigned number, held to what the setting can store.
int32_t LimitValue(const QString& text)
{
    // Testing inside the loop stops the 64-bit value from wrapping, even for 49 digits:
    // "2147483648" comes back as 2147483647. The text must hold digits alone, since digitValue
    // gives -1 for other characters; the field's validator sees to that.
    uint64_t value = 0;
    for (const QChar c : text) {
        value = value * 10 + static_cast<uint64_t>(c.digitValue());
        if (value > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
            return std::numeric_limits<int32_t>::max();
    }
    return static_cast<int32_t>(value);
}

} // namespace

SizeFilterDialog::SizeFilterDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QString::number(IDD_SIZE_FILTER));
    setWindowTitle(QStringLiteral("Size Filter"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* grid = new QGridLayout(this);
    // The widget pointers stay null until Build fills them.
    low_ = {nullptr,
            nullptr,
            nullptr,
            &TheAnchor->PreFilter.MinSizeFilterOn,
            &TheAnchor->PreFilter.MinSizeKb,
            "Invalid Input. Please specify a Low Value"};
    high_ = {nullptr,
             nullptr,
             nullptr,
             &TheAnchor->PreFilter.MaxSizeFilterOn,
             &TheAnchor->PreFilter.MaxSizeKb,
             "Invalid Input. Please specify a High Value"};
    Build(low_, "At &Least", IDC_SIZE_AT_LEAST, IDC_SIZE_LOW, IDC_SIZE_LOW_KB);
    Build(high_, "At &Most", IDC_SIZE_AT_MOST, IDC_SIZE_HIGH, IDC_SIZE_HIGH_KB);
    int row = 0;
    for (Limit* limit : {&low_, &high_}) {
        grid->addWidget(limit->On, row, 0);
        grid->addWidget(limit->Edit, row, 1);
        grid->addWidget(limit->Unit, row, 2);
        ++row;
    }
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), 1);
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
    cancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    grid->addLayout(bottom, row, 0, 1, 3);
    connect(ok, &QPushButton::clicked, this, [this] {
        if (!Store(low_) || !Store(high_))
            return;
        // Compares the values just stored, and only with both limits on, since a limit that is off
        // holds 0. Equal limits pass: 100 with 100 is accepted, 100 with 99 is refused.
        if (low_.On->isChecked() && high_.On->isChecked() && *high_.Kb < *low_.Kb) {
            MemoBox("Size Filter", "Invalid Input.Low value greater than high value.", this);
            return;
        }
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
}

void SizeFilterDialog::Build(Limit& limit, const char* title, int checkId, int editId, int unitId)
{
    limit.On = Named(new QCheckBox(QString::fromLatin1(title), this), checkId);
    limit.Edit = Named(new QLineEdit(this), editId);
    limit.Edit->setMaxLength(49);
    limit.Edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), limit.Edit));
    limit.Unit = Named(new QLabel(QStringLiteral("KB"), this), unitId);
    limit.On->setChecked(*limit.FilterOn);
    // A limit that is off leaves the field empty, so ticking it and pressing OK without typing
    // brings up its Missing message.
    if (*limit.FilterOn)
        limit.Edit->setText(QString::number(static_cast<uint32_t>(*limit.Kb)));
    // setChecked does not emit clicked, so the starting enabled state has to be set here. The
    // handler may keep a reference to the limit because Build is given the dialog's own members.
    Follow(limit);
    connect(limit.On, &QCheckBox::clicked, this, [&limit] { Follow(limit); });
}

void SizeFilterDialog::Follow(Limit& limit)
{
    limit.Edit->setEnabled(limit.On->isChecked());
    limit.Unit->setEnabled(limit.On->isChecked());
}

bool SizeFilterDialog::Store(Limit& limit)
{
    if (!limit.On->isChecked()) {
        *limit.FilterOn = false;
        *limit.Kb = 0;
        return true;
    }
    if (limit.Edit->text().isEmpty()) {
        MemoBox("Size Filter", limit.Missing, this);
        return false;
    }
    *limit.Kb = LimitValue(limit.Edit->text());
    *limit.FilterOn = true;
    return true;
}

int SizeFilterDlgProc(QWidget* owner)
{
    SizeFilterDialog dialog(owner);
    return dialog.exec();
}
