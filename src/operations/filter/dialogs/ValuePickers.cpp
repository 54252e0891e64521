/*
 * Runs three modal pickers that keep their last answer as text in the Anchor's PreFilter. Each one
 * builds a PickerDialog, adds its input widgets through Content, presets them from the stored text
 * if there is one, and hands Run a handler that writes the text back on OK. The stored forms are
 * fixed, such as 2024/03/09, 08:05:00 and 512 KB, because the presets read them by character
 * position or split the number from its unit. A cancelled picker leaves its setting untouched.
 */
#include "operations/filter/dialogs/ValuePickers.h"

#include "ResourceIds.h"
#include "platform/text/NumberFormat.h"
#include "platform/text/Parse32.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"
#include "shared/base/NumberUtilities.h"
#include "shared/base/TextUtilities.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTimeEdit>

#include <array>

namespace {

namespace ptext = platform::text;

// The digits of a picker text at the given 1-based characters, read as atoi does.
int NumberAt(const std::string& text, std::size_t first, std::size_t count)
{
    // The length is tested first because substr throws when its start lies past the end. In
    // "2024/03/09", first 6 and count 2 pick "03", so 3; a position beyond the text gives 0.
    return first <= text.size() ? ptext::Atoi32(std::string_view(text).substr(first - 1, count)) : 0;
}

QPushButton* AddButton(QDialog& dialog, const char* text, int id, bool isDefault)
{
    auto* button = new QPushButton(QString::fromLatin1(text), &dialog);
    button->setObjectName(QString::number(id));
    button->setDefault(isDefault);
    // Push buttons in a dialog are auto-default unless told otherwise. With that off, Enter on a
    // focused Cancel goes to the default button.
    button->setAutoDefault(isDefault);
    return button;
}

// A picker dialog with its content above an OK and a Cancel button; answers 1 or 0.
class PickerDialog : public QDialog {
public:
    PickerDialog(QWidget* owner, int id, const char* title, int okId, int cancelId) : QDialog(owner)
    {
        setObjectName(QString::number(id));
        setWindowTitle(QString::fromLatin1(title));
        ok_ = AddButton(*this, "&OK", okId, true);
        auto* cancel = AddButton(*this, "&Cancel", cancelId, false);
        connect(ok_, &QPushButton::clicked, this, [this] {
            // A handler that returns false keeps the dialog open, so the user can correct the
            // input.
            if (!onOk_ || onOk_())
                done(1);
        });
        connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
        layout_ = new QGridLayout(this);
        buttons_ = new QHBoxLayout;
        buttons_->addStretch();
        buttons_->addWidget(ok_);
        buttons_->addWidget(cancel);
    }

    QGridLayout* Content() { return layout_; }
    // The OK handler: true ends the dialog with 1.
    int Run(std::function<bool()> onOk)
    {
        onOk_ = std::move(onOk);
        // The row count is read now, so the content must be in the grid before Run. With rows 0
        // and 1 filled, the buttons go to row 2, and the -1 stretches them to the last column.
        // exec blocks until the dialog closes, which lets handlers capture the caller's locals by
        // reference.
        layout_->addLayout(buttons_, layout_->rowCount(), 0, 1, -1);
        return exec();
    }

protected:
    void reject() override { done(0); }

private:
    QPushButton* ok_;
    QGridLayout* layout_;
    // Belongs to no layout until Run places it below the content.
    QHBoxLayout* buttons_;
    std::function<bool()> onOk_;
};

// Runs parallel to SizeWords: one index stands for the id, the word, the radio button and the unit
// number from SplitSizeText.
constexpr std::array<int, 4> SizeRadioIds = {IDC_SIZE_BYTE, IDC_SIZE_KB, IDC_SIZE_MB, IDC_SIZE_GB};
constexpr std::array<const char*, 4> SizeWords = {"Byte", "KB", "MB", "GB"};

// The number at the start of a size text and the unit word after it (-1: none given).
std::pair<std::string, int> SplitSizeText(const std::string& text)
{
    // "512 KB" splits into "512" and 1. The unit is matched without regard to case, and a text
    // with no leading digit gives an empty number.
    std::size_t digits = 0;
    while (digits < text.size() && ptext::IsDigit(text[digits]))
        ++digits;
    const std::string word = Trimmed(std::string_view(text).substr(digits));
    for (std::size_t i = 0; i < SizeWords.size(); ++i) {
        if (EqualsIgnoreCase(word, SizeWords[i]))
            return {text.substr(0, digits), static_cast<int>(i)};
    }
    // An absent or unknown word counts as Byte, which keeps the result usable as an index into the
    // radio buttons.
    return {text.substr(0, digits), 0};
}

} // namespace

int CalenderDlgProc(QWidget* owner)
{
    PickerDialog dialog(owner, IDD_CALENDER, "Calender", IDC_CALENDER_OK, IDC_CALENDER_CANCEL);
    auto* calendar = new QCalendarWidget(&dialog);
    calendar->setStyleSheet(QStringLiteral("QCalendarWidget QAbstractItemView { background-color: #F8F5E1; }"));
    dialog.Content()->addWidget(calendar, 0, 0);
    if (TheAnchor->PreFilter.PickerDate) {
        const std::string& text = *TheAnchor->PreFilter.PickerDate;
        // A text cut short yields 0 for the lost parts, and month or day 0 makes the date invalid,
        // so the calendar then keeps its own starting date.
        const QDate date(NumberAt(text, 1, 4), NumberAt(text, 6, 2), NumberAt(text, 9, 2));
        if (date.isValid())
            calendar->setSelectedDate(date);
    }
    return dialog.Run([calendar] {
        const QDate date = calendar->selectedDate();
        // Padding keeps month and day at characters 6 and 9, where the preset reads them.
        TheAnchor->PreFilter.PickerDate = ptext::FormatInt(date.year()) + "/" + ptext::FormatZeroPadded(date.month(), 2)
            + "/" + ptext::FormatZeroPadded(date.day(), 2);
        return true;
    });
}

int TimeDlgProc(QWidget* owner)
{
    PickerDialog dialog(owner, IDD_CLOCK, "Clock", IDC_CLOCK_OK, IDC_CLOCK_CANCEL);
    auto* clock = new QTimeEdit(&dialog);
    clock->setObjectName(QStringLiteral("DateTime"));
    clock->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    clock->setMinimumWidth(220);
    dialog.Content()->addWidget(clock, 0, 0);
    if (TheAnchor->PreFilter.PickerTime) {
        const std::string& text = *TheAnchor->PreFilter.PickerTime;
        // Lost parts read as 0, which is valid in a time: "08:30" opens as 08:30:00, and a text
        // without digits as midnight.
        const QTime time(NumberAt(text, 1, 2), NumberAt(text, 4, 2), NumberAt(text, 7, 2));
        if (time.isValid())
            clock->setTime(time);
    }
    return dialog.Run([clock] {
        const QTime time = clock->time();
        // The hour is padded too, since a single digit would shift the minutes and seconds away
        // from characters 4 and 7.
        TheAnchor->PreFilter.PickerTime = ptext::FormatZeroPadded(time.hour(), 2) + ":"
            + ptext::FormatZeroPadded(time.minute(), 2) + ":" + ptext::FormatZeroPadded(time.second(), 2);
        return true;
    });
}

int InputSizeDlgProc(QWidget* owner)
{
    PickerDialog dialog(owner, IDD_INPUT_SIZE, "Input Size", IDC_SIZE_OK, IDC_SIZE_CANCEL);
    QFont font(QStringLiteral("Verdana"), 8);
    dialog.setFont(font);
    std::array<QRadioButton*, 4> radios{};
    auto* units = new QHBoxLayout;
    for (std::size_t i = 0; i < radios.size(); ++i) {
        // Radio buttons with the same parent exclude one another, so they need no button group.
        radios[i] = new QRadioButton(QString::fromLatin1(SizeWords[i]), &dialog);
        radios[i]->setObjectName(QString::number(SizeRadioIds[i]));
        units->addWidget(radios[i]);
    }
    auto* edit = new QLineEdit(&dialog);
    edit->setObjectName(QString::number(IDC_SIZE_EDIT));
    edit->setMaxLength(99);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    dialog.Content()->addLayout(units, 0, 0, 1, 2);
    dialog.Content()->addWidget(new QLabel(QStringLiteral("Size :"), &dialog), 1, 0);
    dialog.Content()->addWidget(edit, 1, 1);
    if (TheAnchor->PreFilter.PickerSize) {
        const auto [number, unit] = SplitSizeText(*TheAnchor->PreFilter.PickerSize);
        edit->setText(ToQString(number));
        radios[static_cast<std::size_t>(unit)]->setChecked(true);
    } else {
        radios[1]->setChecked(true);
    }
    return dialog.Run([&dialog, edit, &radios] {
        const std::string number = ToUtf8(edit->text());
        // The validator lets through an empty field and up to 99 digits, so the text is still
        // checked as an Int64 number. A refusal returns before the setting is written.
        if (!IsValidNumberText(number, NumberKindInt64)) {
            ShowMessageBox("Filter Error !", "Value not a numeric type.Please enter a proper numeric value", &dialog);
            return false;
        }
        std::string unit = "Byte";
        for (std::size_t i = 0; i < radios.size(); ++i) {
            if (radios[i]->isChecked())
                unit = SizeWords[i];
        }
        TheAnchor->PreFilter.PickerSize = number + " " + unit;
        return true;
    });
}
