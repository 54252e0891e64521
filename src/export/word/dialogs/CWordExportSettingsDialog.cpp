/*
 * Builds the Word export's settings dialog in code and carries its choices into two places: the
 * state object of the program run and the global settings behind TheAnchor. The radio choices wait
 * in their button groups until OnOK reads them. The font and page handlers write both places as
 * soon as their own dialogs are accepted, so a later Cancel here does not undo them. The helpers
 * above the class convert between Qt's fonts and colours and the records the settings keep.
 */
#include "export/word/dialogs/CWordExportSettingsDialog.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "ResourceIds.h"
#include "platform/print/PageSetupConversion.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

namespace {

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Qt makes push buttons in a dialog auto-default, so a focused one would take the Enter key;
    // with this off, Enter stays with the button set as default.
    button->setAutoDefault(false);
    return button;
}

// A radio's id in the group is its position in the list, starting at 0, while the resource id only
// becomes its object name. The stored choices are these positions, so reordering a caller's list
// changes what a saved value means.
QGroupBox* RadioGroup(QWidget* parent, const char* title, QButtonGroup* group,
                      std::initializer_list<std::pair<const char*, int>> radios)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    int index = 0;
    for (const auto& [text, id] : radios) {
        auto* radio = new QRadioButton(text, box);
        radio->setObjectName(QString::number(id));
        group->addButton(radio, index++);
        layout->addWidget(radio);
    }
    return box;
}

QFont ToQFont(const FontChoice& choice)
{
    QFont font(ToQString(choice.Font.FaceName));
    // Sizes are kept in tenths of a point: 105 gives 10.5 points. With zero or less, the font
    // keeps Qt's default size.
    if (choice.PointSize > 0)
        font.setPointSizeF(choice.PointSize / 10.0);
    // A weight of 0 means none was given and becomes 400, the normal weight; the clamp keeps
    // others within the 1 to 1000 that Qt accepts.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(choice.Font.Weight == 0 ? 400 : choice.Font.Weight, 1, 1000)));
    font.setItalic(choice.Font.Italic != 0);
    font.setUnderline(choice.Font.Underline != 0);
    font.setStrikeOut(choice.Font.StrikeOut != 0);
    return font;
}

// The font dialog's record of a chosen font; the colour stays as it was.
FontChoice ToFontChoice(const QFont& font, const FontChoice& before)
{
    FontChoice choice = before;
    choice.Font.FaceName = ToUtf8(font.family()).substr(0, FontDescription::MaxFaceLength);
    choice.PointSize = static_cast<int32_t>(std::lround(font.pointSizeF() * 10));
    // The height is in pixels at 96 per inch, negative as Windows does for a character height
    // without the leading: 10.5 points give 10.5 * 96 / 72 = 14, stored as -14.
    choice.Font.Height = -static_cast<int32_t>(std::lround(font.pointSizeF() * 96 / 72));
    choice.Font.Weight = font.weight();
    choice.Font.Italic = font.italic() ? 1 : 0;
    choice.Font.Underline = font.underline() ? 1 : 0;
    choice.Font.StrikeOut = font.strikeOut() ? 1 : 0;
    return choice;
}

uint32_t ToColourValue(const QColor& colour)
{
    return RgbColour(static_cast<uint32_t>(colour.red()), static_cast<uint32_t>(colour.green()),
                     static_cast<uint32_t>(colour.blue()));
}

// Red is the lowest byte: 0x00FF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(uint32_t value)
{
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

} // namespace

CWordExportSettingsDialog::CWordExportSettingsDialog(WordExportOptionsState& state, QWidget* parent)
    : QDialog(parent), location_(new QButtonGroup(this)), showFileType_(new QButtonGroup(this)), state_(state)
{
    setObjectName(QString::number(IDD_WORD_EXPORT_SETTINGS));
    setWindowTitle("Export to Word");
    auto* locationBox = RadioGroup(this, "Location", location_,
                                   {{"Omit", IDC_WORD_LOCATION_OMIT},
                                    {"Path from root", IDC_WORD_LOCATION_RELATIVE},
                                    {"Full Path", IDC_WORD_LOCATION_FULL}});
    auto* typeBox =
        RadioGroup(this, "Show File Type", showFileType_, {{"&Yes", IDC_WORD_TYPE_YES}, {"&No", IDC_WORD_TYPE_NO}});
    typeBox->setObjectName(QString::number(IDC_WORD_TYPE_GROUP));
    // A location outside 0 to 2 has no radio, and button() would return null for it. No radio is
    // then ticked, and LocationChoice gives -1 until the user picks one.
    if (state_.Location >= 0 && state_.Location <= 2)
        location_->button(state_.Location)->setChecked(true);
    // Yes is the first radio, so true selects id 0 and false id 1; OnOK turns this round again.
    showFileType_->button(state_.ShowFileType ? 0 : 1)->setChecked(true);

    auto* text = new QLabel("Select appropriate radio button under 'Location' to omit / show path information. Select "
                            "Yes / No to show or omit file type. Modify Font and Page settings using the appropriate "
                            "buttons.",
                            this);
    text->setObjectName(QString::number(IDC_WORD_SETTINGS_TEXT));
    text->setWordWrap(true);
    auto* font = Button(this, "Font Settings...", IDC_WORD_FONT_SETTINGS);
    auto* page = Button(this, "Page Settings...", IDC_WORD_PAGE_SETTINGS);
    auto* ok = Button(this, "&OK", IDC_WORD_OK);
    ok->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_WORD_CANCEL);
    connect(font, &QPushButton::clicked, this, [this] { OnFontSettings(); });
    connect(page, &QPushButton::clicked, this, [this] { OnPageSettings(); });
    connect(ok, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* groups = new QHBoxLayout;
    groups->addWidget(locationBox);
    groups->addWidget(typeBox);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {font, page, ok, cancel})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(text);
    layout->addLayout(buttons);
}

// Blocks until the dialog closes and turns Qt's result into the Windows button ids; closing it by
// any way other than accept counts as IDCANCEL.
int CWordExportSettingsDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int CWordExportSettingsDialog::LocationChoice() const
{
    return location_->checkedId();
}

int CWordExportSettingsDialog::ShowFileTypeChoice() const
{
    return showFileType_->checkedId();
}

// The font dialog has no colour: the colour dialog follows it, and its Cancel keeps the colour.
void CWordExportSettingsDialog::OnFontSettings()
{
    // The settings' font supplies the starting colour and the fields Qt's dialog does not give
    // when this run has chosen no font. The font dialog itself then opens on Qt's default font.
    const FontChoice before = state_.Font.value_or(TheAnchor->WordExport.WordFont);
    bool chosen = false;
    const QFont font = QFontDialog::getFont(&chosen, state_.Font ? ToQFont(*state_.Font) : QFont(), nullptr, "Font",
                                            QFontDialog::DontUseNativeDialog);
    if (!chosen)
        return;
    FontChoice choice = ToFontChoice(font, before);
    const QColor colour =
        QColorDialog::getColor(ToQColor(before.Colour), nullptr, "Colour", QColorDialog::DontUseNativeDialog);
    if (colour.isValid())
        choice.Colour = ToColourValue(colour);
    // Reached after the colour dialog was cancelled too, so the new font is kept with the old
    // colour.
    state_.Font = choice;
    TheAnchor->WordExport.WordFont = choice;
}

// A PDF printer stands in where no printer is installed, so the page dialog always opens.
void CWordExportSettingsDialog::OnPageSettings()
{
    QPrinter printer;
    if (QPrinterInfo::availablePrinters().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPageSetupDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const platform::print::PageSetupValues values = platform::print::PageSetupFromLayout(printer.pageLayout());
    // Starts from a copy of the saved record, because the page dialog supplies only orientation,
    // paper size and margins; the record's other fields are carried over unchanged.
    PageSetupRecord record = TheAnchor->Print.PageSetup;
    platform::print::WriteDeviceModeOrientation(record.DeviceMode, values.orientation);
    record.PaperWidth = values.paperWidth;
    record.PaperHeight = values.paperHeight;
    record.Margins = values.margins;
    state_.PageSetup = record;
    TheAnchor->Print.PageSetup = record;
}

void CWordExportSettingsDialog::OnOK()
{
    const int location = LocationChoice();
    // With no radio ticked the choice is -1, and both the run's state and the settings keep their
    // earlier value.
    if (location >= 0 && location <= 2) {
        state_.Location = location;
        // The Word export reads its location choice from the XML export's settings: 0 here makes
        // WordExporter::WriteRow leave out the FILE_LOCATION line.
        TheAnchor->XmlExport.LocationOption = location;
    }
    const int showFileType = ShowFileTypeChoice();
    if (showFileType == 0 || showFileType == 1) {
        state_.ShowFileType = showFileType == 0;
        TheAnchor->WordExport.ShowWordFileType = showFileType == 0;
    }
    accept();
}
