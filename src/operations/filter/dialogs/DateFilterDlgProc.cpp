/*
 * Edits two date filters, one for creation and one for modification, that live in the Anchor's
 * settings. Each group holds its controls together with pointers to its settings, so the same
 * methods serve both. Clear hides and unchecks, Show then reveals what one filter type needs, and
 * Store writes the choice back on OK. The position of a radio button doubles as the stored type,
 * so both must keep the same order.
 */
#include "operations/filter/dialogs/DateFilterDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/base/DateUtilities.h"
#include "shared/boxes/MessageBoxes.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

constexpr std::array<const char*, 4> RadioTexts = {"Before a Date", "After a Date", "Between two Dates", "Before Days"};

// A stored "month/day/year" text as a date; today when it holds none.
QDate DateOf(const std::optional<std::string>& text)
{
    int32_t month = 0;
    int32_t day = 0;
    int32_t year = 0;
    if (text && SplitDateText(*text, day, month, year) == 1) {
        // Three numbers can be read and still name no date, as in 2/30/2024; the result is then
        // today.
        const QDate date(year, month, day);
        if (date.isValid())
            return date;
    }
    return QDate::currentDate();
}

std::string DateText(const QDate& date)
{
    // Written without leading zeros: 7 March 2024 becomes 3/7/2024.
    return std::to_string(date.month()) + "/" + std::to_string(date.day()) + "/" + std::to_string(date.year());
}

int32_t DateNumber(const QDate& date)
{
    // The year weighs most, then the month, so comparing numbers compares dates: 31 December 2023
    // gives 20231231, which is below 20240101 for the next day.
    return date.year() * 10000 + date.month() * 100 + date.day();
}

QDateEdit* Picker(QWidget* parent, int id)
{
    auto* picker = Named(new QDateEdit(parent), id);
    picker->setDisplayFormat(QLocale().dateFormat(QLocale::LongFormat));
    picker->setCalendarPopup(true);
    picker->setMinimumWidth(220);
    return picker;
}

} // namespace

DateFilterDialog::DateFilterDialog(QWidget* owner) : QDialog(owner)
{
    setObjectName(QString::number(IDD_DATE_FILTER));
    setWindowTitle(QStringLiteral("Set Date Filter"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* layout = new QVBoxLayout(this);
    // The lambdas in BuildGroup keep references to the groups, which hold because groups_ is a
    // member array and lives as long as the dialog.
    Group& created = groups_[0];
    created.FilterOn = &TheAnchor->PreFilter.CreationDateFilterOn;
    created.Type = &TheAnchor->PreFilter.CreationDateFilterType;
    created.From = &TheAnchor->PreFilter.CreationDateFrom;
    created.To = &TheAnchor->PreFilter.CreationDateTo;
    BuildGroup(created, "File Create Date",
               {IDC_DATE_CREATED, IDC_DATE_CREATED_BEFORE, IDC_DATE_CREATED_AFTER, IDC_DATE_CREATED_BETWEEN,
                IDC_DATE_CREATED_DAYS, IDC_DATE_CREATED_DAY_EDIT, IDC_DATE_CREATED_LOW, IDC_DATE_CREATED_HIGH});
    Group& modified = groups_[1];
    modified.FilterOn = &TheAnchor->PreFilter.ModifyDateFilterOn;
    modified.Type = &TheAnchor->PreFilter.ModifyDateFilterType;
    modified.From = &TheAnchor->PreFilter.ModifyDateFrom;
    modified.To = &TheAnchor->PreFilter.ModifyDateTo;
    BuildGroup(modified, "File Last Modify Date",
               {IDC_DATE_MODIFIED, IDC_DATE_MODIFIED_BEFORE, IDC_DATE_MODIFIED_AFTER, IDC_DATE_MODIFIED_BETWEEN,
                IDC_DATE_MODIFIED_DAYS, IDC_DATE_MODIFIED_DAY_EDIT, IDC_DATE_MODIFIED_LOW, IDC_DATE_MODIFIED_HIGH});
    for (Group& group : groups_) {
        layout->addWidget(group.On->parentWidget());
        // Also needed for a filter that is off, so that its group opens with the value controls
        // hidden.
        Clear(group);
        if (*group.FilterOn) {
            group.On->setChecked(true);
            Show(group, *group.Type);
        }
    }
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), this), 1);
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), 2);
    cancel->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    layout->addLayout(bottom);
    connect(ok, &QPushButton::clicked, this, [this] {
        // Each group is written as it is handled: a refused second group keeps the first's values.
        for (Group& group : groups_) {
            if (!Store(group))
                return;
        }
        done(1);
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
}

// Expects the ids in a fixed order: the check box, the four radios, the days edit, the low date,
// the high date. Radio i therefore takes ids[i + 1], and the last radio ids[4].
void DateFilterDialog::BuildGroup(Group& group, const char* title, std::array<int, 8> ids)
{
    auto* box = new QGroupBox(this);
    auto* grid = new QGridLayout(box);
    group.On = Named(new QCheckBox(QString::fromLatin1(title), box), ids[0]);
    grid->addWidget(group.On, 0, 0);
    for (std::size_t i = 0; i < group.Radios.size(); ++i) {
        group.Radios[i] = Named(new QRadioButton(QString::fromLatin1(RadioTexts[i]), box), ids[i + 1]);
        // Radios with a common parent are exclusive by default, and then the checked one cannot be
        // unchecked. Clear has to uncheck them all, so exclusion is switched off here and kept by
        // calling Clear before Show.
        group.Radios[i]->setAutoExclusive(false);
        grid->addWidget(group.Radios[i], static_cast<int>(i) + 1, 0);
    }
    group.Days = Named(new QLineEdit(box), ids[5]);
    // Typing is limited to digits, but an empty text passes too.
    group.Days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), group.Days));
    group.Low = Picker(box, ids[6]);
    group.High = Picker(box, ids[7]);
    grid->addWidget(group.Low, 1, 1);
    grid->addWidget(group.High, 3, 1);
    grid->addWidget(group.Days, 4, 1);
    // The clicked signal comes from the user and not from setChecked, so opening the dialog does
    // not run this. Switching on a group that has no stored type starts with Before.
    connect(group.On, &QCheckBox::clicked, this, [this, &group] {
        Clear(group);
        if (group.On->isChecked())
            Show(group, *group.Type == DateFilterNone ? DateFilterBefore : *group.Type);
    });
    for (std::size_t i = 0; i < group.Radios.size(); ++i) {
        connect(group.Radios[i], &QRadioButton::clicked, this, [this, &group, i] {
            // The click has already checked the radio, so while the group is off it must be
            // unchecked again.
            if (!group.On->isChecked()) {
                group.Radios[i]->setChecked(false);
                return;
            }
            Clear(group);
            Show(group, static_cast<int32_t>(i));
        });
    }
}

// The hidden controls keep their contents; Show gives them new ones before it reveals them.
void DateFilterDialog::Clear(Group& group)
{
    for (QWidget* control : std::initializer_list<QWidget*>{group.Low, group.High, group.Days})
        control->hide();
    for (QRadioButton* radio : group.Radios)
        radio->setChecked(false);
}

// What the type needs, filled from the stored values when they are of that type, else today.
void DateFilterDialog::Show(Group& group, int32_t type)
{
    // A type outside the four leaves the group as Clear left it and never becomes an index into
    // Radios.
    if (type < DateFilterBefore || type > DateFilterDays)
        return;
    group.Radios[static_cast<std::size_t>(type)]->setChecked(true);
    // Compares with the setting, not with what is on screen. With Between stored, a click on
    // Before shows today, and a click back on Between brings the stored dates again, not dates
    // changed in the meantime.
    const bool stored = *group.Type == type;
    switch (type) {
    case DateFilterBefore:
    case DateFilterAfter:
        group.Low->setDate(stored ? DateOf(*group.From) : QDate::currentDate());
        group.Low->show();
        break;
    case DateFilterBetween:
        group.Low->setDate(stored ? DateOf(*group.From) : QDate::currentDate());
        group.High->setDate(stored ? DateOf(*group.To) : QDate::currentDate());
        group.Low->show();
        group.High->show();
        break;
    default:
        group.Days->setText(stored && *group.From ? ToQString(**group.From) : QString());
        group.Days->show();
        break;
    }
}

bool DateFilterDialog::Store(Group& group)
{
    // Switching a group off also forgets its type and dates, so the next opening has nothing to
    // restore.
    if (!group.On->isChecked()) {
        *group.FilterOn = false;
        *group.Type = DateFilterNone;
        group.From->reset();
        group.To->reset();
        return true;
    }
    *group.FilterOn = true;
    if (group.Radios[DateFilterBefore]->isChecked() || group.Radios[DateFilterAfter]->isChecked()) {
        *group.Type = group.Radios[DateFilterBefore]->isChecked() ? DateFilterBefore : DateFilterAfter;
        *group.From = DateText(group.Low->date());
    } else if (group.Radios[DateFilterBetween]->isChecked()) {
        // Equal dates are refused as well: 20240307 against 20240307 fails, while 20240307 against
        // 20240308 passes.
        if (DateNumber(group.Low->date()) >= DateNumber(group.High->date())) {
            ShowMessageBox("Date Filter Error !", "High date should be greater than Low date", this);
            return false;
        }
        *group.Type = DateFilterBetween;
        *group.From = DateText(group.Low->date());
        *group.To = DateText(group.High->date());
    } else if (group.Radios[DateFilterDays]->isChecked()) {
        *group.Type = DateFilterDays;
        *group.From = ToUtf8(group.Days->text().left(10));
    }
    return true;
}

// The settings are already written when this returns 1, so the caller has nothing to copy.
int DateFilterDlgProc(QWidget* owner)
{
    DateFilterDialog dialog(owner);
    return dialog.exec();
}
