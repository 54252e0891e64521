/*
 * Builds the three bucket dialogs in code and runs each modally over a caller's BucketSpec. An
 * Edit function fills its widgets from the spec, hands AddButtons a check that reads them back
 * through the matching Accept function, and lets Finish run the dialog and delete it. The checks
 * capture locals of the Edit function by reference, which holds because Finish returns only after
 * the dialog has closed. Combo boxes carry the stored value as item data, so reading a choice
 * needs no mapping from positions.
 */
#include "operations/grouping/dialogs/BucketDialogs.h"

#include "ResourceIds.h"
#include "model/values/PropertyType.h"
#include "operations/grouping/BucketDialogLogic.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "shared/log/Exception.h"
#include "shared/boxes/MessageBoxes.h"

#include <QComboBox>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <functional>
#include <optional>

namespace {

// OK runs the check; a refusal shows its box over the dialog, which stays open.
using OkCheck = std::function<std::optional<std::string_view>()>;

// Call it once the grid holds its other widgets: the button row spans the columns that exist at
// that moment, two in the interval dialog and four in the string dialog.
void AddButtons(QDialog& dialog, QGridLayout& grid, int row, int okId, int cancelId, std::string_view title,
                const OkCheck& check)
{
    auto* ok = Named(new QPushButton(QStringLiteral("OK"), &dialog), okId);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), &dialog), cancelId);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid.addLayout(buttons, row, 0, 1, grid.columnCount());
    // The click handler outlives this call, so it keeps its own copy of the title, which arrives
    // as a view, and of the check.
    const std::string caption(title);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog, caption, check] {
        if (const std::optional<std::string_view> refusal = check()) {
            ShowMessageBox(caption, *refusal, &dialog);
            return;
        }
        dialog.accept();
    });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
}

QDialog* MakeDialog(QWidget* owner, int id, const char* title)
{
    auto* dialog = Named(new QDialog(owner), id);
    dialog->setWindowTitle(QString::fromLatin1(title));
    return dialog;
}

// Cancel, Escape and the close button all end in 0. Deleting the dialog also deletes its child
// widgets, so the pointers an Edit function holds are dead once this returns.
int Finish(QDialog* dialog)
{
    const int result = dialog->exec() == QDialog::Accepted ? IDOK : 0;
    delete dialog;
    return result;
}

// With no current item currentData() is an invalid QVariant that converts to 0, so that case is
// answered as NoChoice before the data is read.
int32_t Chosen(const QComboBox& combo)
{
    return combo.currentIndex() < 0 ? NoChoice : combo.currentData().toInt();
}

// A value the list lacks selects the first entry, which is "(none)" in the date dialog and "-" in
// the string dialog.
void Select(QComboBox& combo, int32_t data)
{
    const int index = combo.findData(data);
    combo.setCurrentIndex(index >= 0 ? index : 0);
}

} // namespace

int EditIntervalBucket(BucketSpec& spec, QWidget* owner)
{
    QDialog* dialog = MakeDialog(owner, IDD_BUCKET_CHOICE, "Bucket Specification");
    auto* grid = new QGridLayout(dialog);
    auto* interval = Named(new QLineEdit(dialog), IDC_BUCKET_INTERVAL);
    auto* unit = Named(new QComboBox(dialog), IDC_BUCKET_ON);
    // A time is split by the hour only: the unit list has one entry and the interval field is
    // disabled, though its text still goes to the check.
    if (spec.Type == PropertyType::Time) {
        interval->setEnabled(false);
        unit->addItem(QStringLiteral("Hour"), BucketSubType::Hour);
    } else {
        for (const auto& [name, data] : {std::pair{"Byte", BucketSubType::Byte}, std::pair{"KB", BucketSubType::KB},
                                         std::pair{"MB", BucketSubType::MB}, std::pair{"GB", BucketSubType::GB}})
            unit->addItem(QString::fromLatin1(name), data);
        // A sub type that is none of the four units, as in a spec not edited before, shows as KB.
        // Without this mapping Select would fall back to the first entry, Byte.
        const int32_t shown = spec.SubType == BucketSubType::Byte || spec.SubType == BucketSubType::MB
                || spec.SubType == BucketSubType::GB
            ? spec.SubType
            : BucketSubType::KB;
        Select(*unit, shown);
    }
    // Size 0 counts as not yet set and is shown as 1; other sizes get two decimals, so 2.5 appears
    // as 2.50.
    interval->setText(spec.Size == 0 ? QStringLiteral("1") : QString::asprintf("%.02f", spec.Size));
    grid->addWidget(new QLabel(QStringLiteral("Interval"), dialog), 0, 0);
    grid->addWidget(interval, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("On"), dialog), 1, 0);
    grid->addWidget(unit, 1, 1);
    AddButtons(*dialog, *grid, 2, IDC_BUCKET_OK, IDC_BUCKET_CANCEL, IntervalBucketErrorTitle,
               [&] { return AcceptIntervalBucket(spec, Chosen(*unit), ToUtf8(interval->text())); });
    return Finish(dialog);
}

int EditDateBucket(BucketSpec& spec, QWidget* owner)
{
    QDialog* dialog = MakeDialog(owner, IDD_DATE_BUCKET, "Date Bucket Specification");
    auto* grid = new QGridLayout(dialog);
    static constexpr const char* Ordinals[] = {"1st", "2nd", "3rd", "4th", "5th", "6th", "7th"};
    static constexpr const char* Levels[] = {"Year", "Half-Year", "Quarter", "Month", "Week", "Date", "Day"};
    std::array<QComboBox*, 7> combos{};
    for (int level = 0; level < 7; ++level) {
        // The seven combo ids must be consecutive from IDC_DATE_BUCKET_FIRST, as they are computed
        // and not listed.
        auto* combo = Named(new QComboBox(dialog), IDC_DATE_BUCKET_FIRST + level);
        combo->addItem(QStringLiteral("(none)"), NoChoice);
        // The names in Levels must keep the order of the constants that start at
        // BucketSubType::Year: index 3, "Month", is stored as Year + 3.
        for (int kind = 0; kind < 7; ++kind)
            combo->addItem(QString::fromLatin1(Levels[kind]), BucketSubType::Year + kind);
        // A stored 0 means the level is unused, while the list marks that with NoChoice, hence the
        // translation.
        const int32_t stored = spec.DateLevels[static_cast<std::size_t>(level)];
        Select(*combo, stored == 0 ? NoChoice : stored);
        grid->addWidget(new QLabel(QString::fromLatin1(Ordinals[level]) + QStringLiteral(" Level"), dialog), level, 0);
        grid->addWidget(combo, level, 1);
        combos[static_cast<std::size_t>(level)] = combo;
    }
    // Levels are passed on by position with gaps kept: Year, "(none)", Month arrives as {Year,
    // NoChoice, Month, ...}, and AcceptDateBucket decides whether that is acceptable.
    AddButtons(*dialog, *grid, 7, IDC_DATE_BUCKET_OK, IDC_DATE_BUCKET_CANCEL, BucketDialogTitle, [&] {
        std::array<int32_t, 7> chosen{};
        for (std::size_t level = 0; level < combos.size(); ++level)
            chosen[level] = Chosen(*combos[level]);
        return AcceptDateBucket(spec, chosen);
    });
    return Finish(dialog);
}

int EditStringBucket(BucketSpec& spec, QWidget* owner)
{
    QDialog* dialog = MakeDialog(owner, IDD_STRING_BUCKET, "String Bucket Specification");
    auto* grid = new QGridLayout(dialog);
    auto* alphabet = Named(new QRadioButton(QStringLiteral("&Alphabet Wise"), dialog), IDC_STRING_ALPHABET);
    auto* ranges = Named(new QRadioButton(QStringLiteral("&Range Wise"), dialog), IDC_STRING_RANGE);
    grid->addWidget(alphabet, 0, 0);
    grid->addWidget(ranges, 0, 1);
    const LetterRanges shown = RangesOfSpec(spec);
    // Ten From/To pairs laid flat: row r has From at 2r and To at 2r + 1, so row 3 uses 6 and 7.
    // The check below relies on the same layout.
    std::array<QComboBox*, 20> combos{};
    // A letter's item data is its character code, 65 for A, and "-" stands for an open end as
    // NoChoice.
    const auto letters = [&](int id, int32_t selected) {
        auto* combo = Named(new QComboBox(dialog), id);
        combo->addItem(QStringLiteral("-"), NoChoice);
        for (char letter = 'A'; letter <= 'Z'; ++letter)
            combo->addItem(QString(QChar(letter)), static_cast<int>(letter));
        Select(*combo, selected);
        return combo;
    };
    // The radio buttons occupy grid row 0, so the pairs go to rows 1 to 10 and the buttons to row
    // 11.
    for (int row = 0; row < 10; ++row) {
        combos[static_cast<std::size_t>(2 * row)] =
            letters(IDC_STRING_FROM[row], shown[static_cast<std::size_t>(row)].From);
        combos[static_cast<std::size_t>(2 * row + 1)] =
            letters(IDC_STRING_TO[row], shown[static_cast<std::size_t>(row)].To);
        grid->addWidget(new QLabel(QStringLiteral("From"), dialog), row + 1, 0);
        grid->addWidget(combos[static_cast<std::size_t>(2 * row)], row + 1, 1);
        grid->addWidget(new QLabel(QStringLiteral("To"), dialog), row + 1, 2);
        grid->addWidget(combos[static_cast<std::size_t>(2 * row + 1)], row + 1, 3);
    }
    // Captures the pointers by value since both connections keep a copy. The two radio buttons
    // share the dialog as parent, which makes them exclusive without a group, and the checked
    // state is already updated when clicked is emitted.
    const auto enableRows = [combos, ranges] {
        for (QComboBox* combo : combos)
            combo->setEnabled(ranges->isChecked());
    };
    (spec.SubType == BucketSubType::RangeWise ? ranges : alphabet)->setChecked(true);
    // setChecked() does not emit clicked, so the initial state of the rows has to be set by hand.
    enableRows();
    QObject::connect(alphabet, &QRadioButton::clicked, dialog, enableRows);
    QObject::connect(ranges, &QRadioButton::clicked, dialog, enableRows);
    // The rows are read even while disabled; the flag tells AcceptStringBucket which of the two
    // modes was chosen.
    AddButtons(*dialog, *grid, 11, IDC_STRING_OK, IDC_STRING_CANCEL, BucketDialogTitle, [&] {
        LetterRanges rows{};
        for (std::size_t row = 0; row < rows.size(); ++row)
            rows[row] = {Chosen(*combos[2 * row]), Chosen(*combos[2 * row + 1])};
        return AcceptStringBucket(spec, ranges->isChecked(), rows);
    });
    return Finish(dialog);
}
