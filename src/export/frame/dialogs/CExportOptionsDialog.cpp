/*
 * Builds the options dialog that the exports share, follows the user's choices in members and
 * stores them when Export is pressed. The constructor creates the controls; clicks then update the
 * mode, hyperlink and view members, and a browse replaces the file path and re-evaluates which
 * controls are enabled. OnExport settles the hyperlink type first, which can keep the dialog open,
 * then completes the options record and copies from that record into the Anchor. The derived
 * dialogs differ in the member row they pass and in the settings dialog that More opens.
 */
#include "export/frame/dialogs/CExportOptionsDialog.h"
#include "platform/widgets/NamedWidget.h"
#include "export/excel/dialogs/CExcelSheetsDialog.h"
#include "export/xml/dialogs/CXmlExportSettingsDialog.h"

#include "ResourceIds.h"
#include "export/word/dialogs/CWordExportSettingsDialog.h"
#include "platform/widgets/QtText.h"
#include "platform/widgets/ReadOnlyField.h"
#include "shared/base/FileUtilities.h"
#include "shared/boxes/MessageBoxes.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <climits>
#include <filesystem>

namespace {

constexpr int MaxVolumeLength = 128;
// The host's path limit, terminating null included.
constexpr std::size_t MaxPathLength = PATH_MAX;

constexpr std::string_view RelativeNeedsRootText =
    "To create relative hyperlinks, the file you create/select must be in the ROOT folder. \r\n Please choose a file "
    "in ROOT folder.";

WindowHandle HandleOf(QWidget* widget)
{
    return static_cast<WindowHandle>(widget);
}

QPushButton* Button(QWidget* parent, const char* text, int id)
{
    auto* button = Named(new QPushButton(text, parent), id);
    // Push buttons in a QDialog are auto-default, so Enter would press the one that has the focus.
    // With that off, Enter stays with the default button, Export.
    button->setAutoDefault(false);
    return button;
}

// The path's components with the empty one a trailing separator leaves.
std::vector<std::filesystem::path> Components(std::string_view text)
{
    // The work is on the text alone: nothing is looked up on disk, so symbolic links are not
    // resolved. "/data/root/" and "/data/root" both give "/", "data", "root".
    std::vector<std::filesystem::path> parts;
    for (const auto& part : std::filesystem::path(text).lexically_normal())
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

} // namespace

int32_t HyperlinkTypeOfIndex(int index)
{
    switch (index) {
    case 0: return HyperlinkType::None;
    case 1: return HyperlinkType::Absolute;
    case 2: return HyperlinkType::Relative;
    default: return -1;
    }
}

int HyperlinkIndexOfType(int32_t type)
{
    switch (type) {
    case HyperlinkType::None: return 0;
    case HyperlinkType::Relative: return 2;
    case HyperlinkType::Absolute: return 1;
    default: return -1;
    }
}

bool IsPathInFolder(std::string_view file, std::string_view folder)
{
    // An empty folder has no components, so without this test the comparison below would accept
    // every file.
    if (folder.empty() || file.empty())
        return false;
    const auto fileParts = Components(file);
    const auto folderParts = Components(folder);
    // std::equal reads as many file components as the folder has, so a shorter file path must be
    // turned away first.
    if (folderParts.size() > fileParts.size())
        return false;
    // For the folder "/data/root" the file "/data/root2/a.xlsx" differs in the third component,
    // "root2" against "root", and is refused, though its text starts with the folder's.
    return std::equal(folderParts.begin(), folderParts.end(), fileParts.begin());
}

// Construction: the record gives the starting choices.
CExportOptionsDialog::CExportOptionsDialog(const ExportOptionsMember& member, const ExportDocument& document,
                                           ExportOptionsState& options, QWidget* parent)
    : QDialog(parent), m_member(member), m_document(document), m_options(options), m_modeIndex(options.Append ? 1 : 0),
      m_hyperlinkIndex(HyperlinkIndexOfType(options.Hyperlink)), m_viewFlag(options.View)
{
    setObjectName(QString::number(IDD_EXPORT_OPTIONS));
    // This runs before the members of a derived dialog exist, so the build may connect OnMore to
    // its button but must not call it.
    BuildControls();
}

void CExportOptionsDialog::BuildControls()
{
    setWindowTitle(ToQString(m_member.Title));
    QFont font("Verdana", 8);
    setFont(font);

    auto* description = Named(new QLabel(ToQString(m_member.Description), this), IDC_EXPORT_DESCRIPTION);
    description->setWordWrap(true);
    auto* label = Named(new QLabel(ToQString(m_member.Label), this), IDC_EXPORT_FILE_LABEL);
    m_file = ReadOnlyField(Named(new QLineEdit(this), IDC_EXPORT_FILE));
    m_file->setMinimumWidth(320);
    auto* browse = Button(this, "...", IDC_EXPORT_BROWSE);

    auto* modeBox = Named(new QGroupBox("Mode", this), IDC_EXPORT_MODE_GROUP);
    m_overwrite = Named(new QRadioButton("&Overwrite", modeBox), IDC_EXPORT_OVERWRITE);
    m_append = Named(new QRadioButton("Ap&pend", modeBox), IDC_EXPORT_APPEND);
    auto* modeLayout = new QVBoxLayout(modeBox);
    modeLayout->addWidget(m_overwrite);
    modeLayout->addWidget(m_append);
    // The ids given here are what idClicked hands over, and m_modeIndex holds them: 0 overwrites,
    // 1 appends.
    auto* modeGroup = new QButtonGroup(this);
    modeGroup->addButton(m_overwrite, 0);
    modeGroup->addButton(m_append, 1);

    auto* linkBox = new QGroupBox("Hyperlink", this);
    m_links[0] = Named(new QRadioButton("&None", linkBox), IDC_EXPORT_LINK_NONE);
    m_links[1] = Named(new QRadioButton("&Absolute", linkBox), IDC_EXPORT_LINK_ABSOLUTE);
    m_links[2] = Named(new QRadioButton("&Relative", linkBox), IDC_EXPORT_LINK_RELATIVE);
    auto* linkLayout = new QVBoxLayout(linkBox);
    auto* linkGroup = new QButtonGroup(this);
    // A radio's place in m_links is also its id, so the order None, Absolute, Relative has to
    // match HyperlinkTypeOfIndex and HyperlinkIndexOfType.
    for (int index = 0; index < 3; ++index) {
        linkLayout->addWidget(m_links[index]);
        linkGroup->addButton(m_links[index], index);
    }

    m_view = Named(new QCheckBox("&View  After Export", this), IDC_EXPORT_VIEW);
    auto* volumeLabel = Named(new QLabel("Edit Volume Name :", this), IDC_EXPORT_VOLUME_LABEL);
    m_volume = Named(new QLineEdit(this), IDC_EXPORT_VOLUME);
    m_volume->setMaxLength(MaxVolumeLength);
    auto* more = Button(this, "&More...", IDC_EXPORT_MORE);
    m_export = Named(new QPushButton("&Export", this), IDC_EXPORT_EXPORT);
    m_export->setDefault(true);
    auto* cancel = Button(this, "&Cancel", IDC_EXPORT_CANCEL);

    // The radios and the check box keep the members up to date as the user clicks them.
    connect(modeGroup, &QButtonGroup::idClicked, this, [this](int index) { m_modeIndex = index; });
    connect(linkGroup, &QButtonGroup::idClicked, this, [this](int index) { m_hyperlinkIndex = index; });
    connect(m_view, &QCheckBox::toggled, this, [this](bool checked) { m_viewFlag = checked; });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    connect(more, &QPushButton::clicked, this, [this] { OnMore(); });
    connect(m_export, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* layout = new QGridLayout(this);
    layout->addWidget(description, 0, 0, 1, 3);
    layout->addWidget(label, 1, 0, 1, 3);
    layout->addWidget(m_file, 2, 0, 1, 2);
    layout->addWidget(browse, 2, 2);
    layout->addWidget(modeBox, 3, 0);
    layout->addWidget(linkBox, 3, 1, 1, 2);
    layout->addWidget(m_view, 4, 0, 1, 3);
    layout->addWidget(volumeLabel, 5, 0);
    layout->addWidget(m_volume, 5, 1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(more);
    buttons->addStretch();
    buttons->addWidget(m_export);
    buttons->addWidget(cancel);
    layout->addLayout(buttons, 6, 0, 1, 3);

    // OnInitDialog: everything that needs a file stays off until one is chosen.
    m_overwrite->setChecked(m_modeIndex == 0);
    m_append->setChecked(m_modeIndex == 1);
    // A record whose type is none of the three gives index -1: no radio is checked, and the array
    // must not be read with it.
    if (m_hyperlinkIndex >= 0)
        m_links[m_hyperlinkIndex]->setChecked(true);
    m_view->setChecked(m_viewFlag);
    m_volume->setText(ToQString(TheAnchor->Inspection.VolumeLabel.value_or("")));
    m_export->setEnabled(false);
    m_overwrite->setEnabled(false);
    m_append->setEnabled(false);
    EnableHyperlinkRadios(false);
    more->setEnabled(m_member.MoreEnabled);
}

int CExportOptionsDialog::DoModal()
{
    return exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

void CExportOptionsDialog::SetModeIndex(int index)
{
    // idClicked reports the user's clicks but not setChecked, so the member has to be set here
    // along with the radios.
    m_modeIndex = index;
    m_overwrite->setChecked(index == 0);
    m_append->setChecked(index == 1);
}

void CExportOptionsDialog::EnableHyperlinkRadios(bool enable)
{
    // HyperlinksAlwaysOff wins over a request to enable, so callers need not ask about the member
    // themselves.
    for (QRadioButton* radio : m_links)
        radio->setEnabled(enable && !m_member.HyperlinksAlwaysOff);
}

// The length test leaves room for the terminating null: with a limit of 4096 the longest path that
// enables Export has 4095 bytes.
void CExportOptionsDialog::RefreshFileState()
{
    // Export needs a file name; overwrite and append need a file that is there.
    if (m_filePath.empty() || m_filePath.size() >= MaxPathLength) {
        m_export->setEnabled(false);
    } else {
        m_export->setEnabled(true);
        const bool exists = PathExists(m_filePath);
        m_overwrite->setEnabled(exists);
        m_append->setEnabled(exists);
        // There is nothing to append to in a new file, so an Append left from the record or from
        // an earlier file falls back to Overwrite.
        if (!exists)
            SetModeIndex(0);
    }
    // A mail folder has no files to link to.
    EnableHyperlinkRadios(m_document.InspectionKind != InspectionKinds::Outlook);
}

bool CExportOptionsDialog::IsFileInRootFolder() const
{
    return IsPathInFolder(m_filePath, TheAnchor->Folders.RootFolder);
}

// The file dialog takes a new name as well as an existing one; the mode radios, not a question,
// decide what happens to an existing file.
void CExportOptionsDialog::OnBrowse()
{
    // Browsing again starts beside the file chosen before; without one, or when it has no parent
    // folder, it starts in the Work folder.
    const auto folder = m_filePath.empty() ? std::nullopt : GetParentFolder(m_filePath);
    QFileDialog chooser(nullptr, ToQString(m_member.FileDialogTitle),
                        ToQString(folder.value_or(TheAnchor->Folders.WorkFolder)), ToQString(m_member.FileFilter));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontConfirmOverwrite);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without a suffix gets the member's own: in the Excel dialog "report" comes back
    // as "report.xlsx".
    chooser.setDefaultSuffix(ToQString(m_member.DefaultSuffix));
    // This stays empty when the chooser is cancelled, which also clears an earlier choice and
    // turns Export off in RefreshFileState.
    std::string chosen;
    if (chooser.exec() == QDialog::Accepted && !chooser.selectedFiles().isEmpty())
        chosen = ToUtf8(chooser.selectedFiles().front());
    m_filePath = chosen;
    m_file->setText(ToQString(m_filePath));
    RefreshFileState();
}

// Keeps the chosen hyperlink type when Export is pressed; false when the dialog is to stay open.
bool CExportOptionsDialog::StoreHyperlinkType()
{
    // This comes before the Root folder test, so a checked Relative radio can't hold the dialog
    // open for an inspection whose links are not stored anyway.
    if (m_member.HyperlinksOnlyForFileSystem && m_document.InspectionKind != InspectionKinds::FileSystem) {
        m_options.Hyperlink = HyperlinkType::None;
        return true;
    }
    if (m_hyperlinkIndex == 2 && m_member.RelativeNeedsRoot && !IsFileInRootFolder()) {
        ShowMessageBox(m_member.Title, RelativeNeedsRootText, HandleOf(this));
        return false;
    }
    // When the record's type was unknown and no radio was clicked, the index is -1 and so is the
    // type; the record then keeps the type it came with.
    if (const int32_t type = HyperlinkTypeOfIndex(m_hyperlinkIndex); type >= 0)
        m_options.Hyperlink = type;
    return true;
}

void CExportOptionsDialog::StoreAnchorSettings()
{
    // The row's functions return references into the Anchor, so assigning to their result changes
    // the setting itself.
    m_member.AppendSetting(*TheAnchor) = m_options.Append ? 1 : 0;
    // Whatever the member, this flag lies in the Access record, so the exports share one View
    // After Export setting.
    TheAnchor->AccessExport.ViewAfterExport = m_options.View;
    if (m_member.HyperlinkSetting)
        m_member.HyperlinkSetting(*TheAnchor) = m_options.Hyperlink;
    if (!m_options.FilePath.empty())
        m_member.FileSetting(*TheAnchor) = m_options.FilePath;
}

void CExportOptionsDialog::OnExport()
{
    m_options.Append = m_modeIndex == 1;
    // A refused relative link ends the press here, before the Anchor is written, and the user can
    // pick another file or link kind.
    if (!StoreHyperlinkType())
        return;
    m_options.View = m_viewFlag;
    m_options.FilePath = m_filePath;
    // The Anchor is filled from the record, not from the controls, so the record's fields must be
    // set before this call.
    StoreAnchorSettings();
    // An emptied box does not erase the volume label; the Anchor keeps the one it has.
    if (const std::string volume = ToUtf8(m_volume->text()); !volume.empty())
        TheAnchor->Inspection.SetVolumeLabel(volume);
    accept();
}

// The Access row turns the More button off, so its dialog gets by with this empty version.
void CExportOptionsDialog::OnMore() {}

void CExcelExportDialog::OnMore()
{
    CExcelSheetsDialog(m_excelOptions, this).DoModal();
}

void CWordExportDialog::OnMore()
{
    // The fallback record is a member rather than a local, so it is the same one at each press of
    // More and ends with this dialog.
    CWordExportSettingsDialog settings(m_wordOptions ? *m_wordOptions : m_ownWordOptions);
    settings.DoModal();
}

void CXmlExportDialog::OnMore()
{
    // The pointer is null when the constructor's dynamic_cast found that the options are not an
    // XML record.
    CXmlExportSettingsDialog settings(m_xmlOptions ? *m_xmlOptions : m_ownSettings);
    settings.DoModal();
}
