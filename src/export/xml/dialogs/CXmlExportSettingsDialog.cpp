/*
 * Builds the XML view-settings dialog and carries its choices to two places: the remembered
 * options passed in by the caller and the XML settings of the Anchor. Location, file type and the
 * two check boxes live in members while the dialog is open; their click handlers change only those
 * members, and OnOk copies them out, so Cancel drops them. Font and colours take another path:
 * OnFont and OnColour write both places as soon as a picker returns a choice, before OK is
 * pressed.
 */
#include "export/xml/dialogs/CXmlExportSettingsDialog.h"
#include "platform/widgets/NamedWidget.h"

#include "ResourceIds.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Qt makes push buttons in a dialog auto-default, so Enter would press whichever has the focus.
// Switching that off leaves Enter to OK, the dialog's default button.
QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(QString::fromLatin1(text), parent), id);
    button->setAutoDefault(false);
    return button;
}

QLabel* Help(QWidget* parent, const char* text, int id)
{
    auto* label = Named(new QLabel(QString::fromLatin1(text), parent), id);
    label->setWordWrap(true);
    return label;
}

// A 0x00BBGGRR colour number of a chosen colour.
uint32_t ColourNumber(const QColor& colour)
{
    // Red goes into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x00563412. Alpha is
    // dropped.
    return static_cast<uint32_t>(colour.red()) | static_cast<uint32_t>(colour.green()) << 8
        | static_cast<uint32_t>(colour.blue()) << 16;
}

} // namespace

// A remembered Location outside 0 to 2, such as 3, becomes -1: no radio button is checked, and
// unless the user picks one, OnOk leaves the stored location alone. The options are held by
// reference, so they must outlive the dialog.
CXmlExportSettingsDialog::CXmlExportSettingsDialog(XmlExportOptionsState& options, QWidget* parent)
    : QDialog(parent), m_options(options),
      m_locationIndex(options.Location >= 0 && options.Location <= 2 ? options.Location : -1),
      m_fileTypeIndex(options.ShowFileType ? 0 : 1), m_tableView(options.TableView), m_showFiles(options.ShowFiles)
{
    setObjectName(QString::number(IDD_XML_EXPORT_SETTINGS));
    setWindowTitle(QStringLiteral("Export To XML"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Help(
        this,
        "Select appropriate radio button under 'Location' to omit / show path information. Select Yes / No to show or "
        "omit file type. Modify Font, Background and Header Color settings using the appropriate buttons.",
        IDC_XML_HELP_LOCATION));

    auto* locationBox = new QGroupBox(QStringLiteral("Location"), this);
    auto* locationLayout = new QHBoxLayout(locationBox);
    auto* locationGroup = new QButtonGroup(this);
    const std::array<std::pair<const char*, int>, 3> locations{{{"Omit", IDC_XML_LOCATION_OMIT},
                                                                {"Path From Root", IDC_XML_LOCATION_FROM_ROOT},
                                                                {"Full Path", IDC_XML_LOCATION_FULL}}};
    for (std::size_t i = 0; i < locations.size(); ++i) {
        const int index = static_cast<int>(i);
        m_location[i] =
            Named(new QRadioButton(QString::fromLatin1(locations[i].first), locationBox), locations[i].second);
        locationGroup->addButton(m_location[i], index);
        locationLayout->addWidget(m_location[i]);
        // The index is captured by value, as the loop variable is gone when the click comes. Qt
        // emits clicked for a user's click but not for setChecked, so setting the initial state
        // below runs no handler.
        connect(m_location[i], &QRadioButton::clicked, this, [this, index] { m_locationIndex = index; });
    }
    if (m_locationIndex >= 0)
        m_location[static_cast<std::size_t>(m_locationIndex)]->setChecked(true);
    layout->addWidget(locationBox);

    auto* typeBox = Named(new QGroupBox(QStringLiteral("Show File Type"), this), IDC_XML_FILE_TYPE_GROUP);
    auto* typeLayout = new QHBoxLayout(typeBox);
    auto* typeGroup = new QButtonGroup(this);
    m_fileType[0] = Named(new QRadioButton(QStringLiteral("&Yes"), typeBox), IDC_XML_FILE_TYPE_YES);
    m_fileType[1] = Named(new QRadioButton(QStringLiteral("&No"), typeBox), IDC_XML_FILE_TYPE_NO);
    for (std::size_t i = 0; i < m_fileType.size(); ++i) {
        const int index = static_cast<int>(i);
        typeGroup->addButton(m_fileType[i], index);
        typeLayout->addWidget(m_fileType[i]);
        connect(m_fileType[i], &QRadioButton::clicked, this, [this, index] { m_fileTypeIndex = index; });
    }
    // No range check is needed here, unlike for the location: the index was made from a bool and
    // is 0 or 1.
    m_fileType[static_cast<std::size_t>(m_fileTypeIndex)]->setChecked(true);
    layout->addWidget(typeBox);

    auto* settingsBox = new QGroupBox(QStringLiteral("Settings"), this);
    auto* settingsLayout = new QHBoxLayout(settingsBox);
    auto* font = Button(settingsBox, "&Font Settings...", IDC_XML_FONT);
    auto* background = Button(settingsBox, "&Background Color...", IDC_XML_BACKGROUND_COLOUR);
    auto* header = Button(settingsBox, "&Header Color...", IDC_XML_HEADER_COLOUR);
    for (QPushButton* button : {font, background, header})
        settingsLayout->addWidget(button);
    connect(font, &QPushButton::clicked, this, [this] { OnFont(); });
    // Both colour buttons share OnColour; the member pointers name the remembered field and the
    // Anchor field that belong together for this button.
    connect(background, &QPushButton::clicked, this,
            [this] { OnColour(&XmlExportOptionsState::BodyColour, &XmlExportSettings::XmlHeaderColourB); });
    connect(header, &QPushButton::clicked, this,
            [this] { OnColour(&XmlExportOptionsState::HeaderColour, &XmlExportSettings::XmlHeaderColourA); });
    layout->addWidget(settingsBox);

    layout->addWidget(
        Help(this,
             "Check 'Table View' to create a tabular report. Uncheck box to create a flat view. Check 'Show Files' to "
             "include files in report. Uncheck box to show folders only.",
             IDC_XML_HELP_VIEW));
    m_tableViewBox = Named(new QCheckBox(QStringLiteral("Table View"), this), IDC_XML_TABLE_VIEW);
    m_tableViewBox->setChecked(m_tableView);
    // The handler flips the member instead of reading the box. The two stay in step because the
    // box was just set from the member and each click flips both; code that changes the box by
    // itself would break this.
    connect(m_tableViewBox, &QCheckBox::clicked, this, [this] { m_tableView = !m_tableView; });
    m_showFilesBox = Named(new QCheckBox(QStringLiteral("Show Files in the Export"), this), IDC_XML_SHOW_FILES);
    m_showFilesBox->setChecked(m_showFiles);
    connect(m_showFilesBox, &QCheckBox::clicked, this, [this] { m_showFiles = !m_showFiles; });
    layout->addWidget(m_tableViewBox);
    layout->addWidget(m_showFilesBox);

    auto* buttons = new QHBoxLayout();
    auto* ok = Named(new QPushButton(QStringLiteral("&OK"), this), IDC_XML_OK);
    ok->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_XML_CANCEL);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
}

// Sizes are kept in tenths of a point: a stored 105 opens the picker at 10.5 points. Without a
// start value the picker opens on Qt's default font.
std::optional<FontChoice> CXmlExportSettingsDialog::PickFont(const std::optional<FontChoice>& start)
{
    bool chosen = false;
    QFont initial;
    if (start) {
        initial.setFamily(ToQString(start->Font.FaceName));
        initial.setPointSizeF(start->PointSize / 10.0);
    }
    const QFont font = QFontDialog::getFont(&chosen, initial, nullptr, QStringLiteral("Font"));
    if (!chosen)
        return std::nullopt;
    // Starting from the old choice keeps the fields that are not set here; only the face name and
    // the size come from the picker.
    FontChoice choice = start.value_or(FontChoice{});
    choice.Font.FaceName = ToUtf8(font.family());
    // Rounds rather than truncates, so a product that lands just below a whole number does not
    // lose a tenth.
    choice.PointSize = static_cast<int32_t>(std::lround(font.pointSizeF() * 10));
    return choice;
}

// The picker opens on white each time, not on the colour chosen before. Qt reports a cancelled
// picker as an invalid colour, which becomes an empty result.
std::optional<ColourChoice> CXmlExportSettingsDialog::PickColour()
{
    // Qt keeps one table of custom colours for the whole run of the program.
    const QColor colour = QColorDialog::getColor(Qt::white, nullptr);
    if (!colour.isValid())
        return std::nullopt;
    ColourChoice choice;
    choice.Colour = ColourNumber(colour);
    return choice;
}

// A cancelled picker changes neither copy. A chosen font is also the start value the next time the
// picker opens.
void CXmlExportSettingsDialog::OnFont()
{
    if (const std::optional<FontChoice> font = PickFont(m_options.Font)) {
        m_options.Font = font;
        TheAnchor->XmlExport.XmlFont = *font;
    }
}

// The remembered field is optional and becomes filled with the first choice; the Anchor's field
// holds a plain value. Both get the same colour, or neither changes when the picker is cancelled.
void CXmlExportSettingsDialog::OnColour(std::optional<ColourChoice> XmlExportOptionsState::*remembered,
                                        ColourChoice XmlExportSettings::*setting)
{
    if (const std::optional<ColourChoice> colour = PickColour()) {
        m_options.*remembered = colour;
        TheAnchor->XmlExport.*setting = *colour;
    }
}

void CXmlExportSettingsDialog::OnOk()
{
    m_options.TableView = m_tableView;
    TheAnchor->XmlExport.ShowTableView = m_tableView;
    m_options.ShowFiles = m_showFiles;
    TheAnchor->XmlExport.ShowFilesInXml = m_showFiles;
    // With no location chosen, -1 must not reach the settings, so both copies keep their old
    // value.
    if (m_locationIndex >= 0) {
        m_options.Location = m_locationIndex;
        TheAnchor->XmlExport.LocationOption = m_locationIndex;
    }
    // Index 0 is the Yes button, the reverse of reading the index as a bool.
    m_options.ShowFileType = m_fileTypeIndex == 0;
    TheAnchor->XmlExport.ShowFileTypeInXml = m_options.ShowFileType;
    accept();
}
