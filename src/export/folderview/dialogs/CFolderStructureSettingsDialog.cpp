/*
 * Edits the header and button options of the folder views. The constructor copies the current
 * values from TheAnchor into the widgets, and OnOk copies them back, so Cancel leaves the settings
 * as they were. The custom header is the one option with conditions: it counts as switched on only
 * if some text is left after CutUtf8 has limited its length.
 */
#include "export/folderview/dialogs/CFolderStructureSettingsDialog.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

std::string CutUtf8(std::string text, size_t bytes)
{
    // Besides skipping needless work, this return guarantees that text[bytes] exists for the loop
    // below.
    if (text.size() <= bytes)
        return text;
    size_t cut = bytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back until it stands on
    // the first byte of one. For "aé" (3 bytes) and a limit of 2, text[2] is a continuation byte,
    // the cut moves to 1 and "a" remains.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

CFolderStructureSettingsDialog::CFolderStructureSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_FOLDER_STRUCTURE_SETTINGS));
    setWindowTitle(QStringLiteral("Folder Structure Settings"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    const Anchor& a = *TheAnchor;
    auto* layout = new QVBoxLayout(this);
    auto* header = new QGroupBox(QStringLiteral("Header Options :"), this);
    auto* headerLayout = new QVBoxLayout(header);
    // Builds one check box, adds it to the given layout and returns it, so that OnOk can read its
    // state through the member.
    const auto box = [](QWidget* owner, QLayout* into, const char* text, int id, bool checked) {
        auto* check = Named(new QCheckBox(QString::fromLatin1(text), owner), id);
        check->setChecked(checked);
        into->addWidget(check);
        return check;
    };
    m_folderName = box(header, headerLayout, "&Folder Name", IDC_FS_FOLDER_NAME, a.XmlExport.ShowFolderName);
    m_inspectionType =
        box(header, headerLayout, "Inspection T&ype", IDC_FS_INSPECTION_TYPE, a.XmlExport.ShowInspectionType);
    m_inspectionDate =
        box(header, headerLayout, "Inspection &Date - Time", IDC_FS_INSPECTION_DATE, a.XmlExport.ShowInspectionDate);
    m_folderCount = box(header, headerLayout, "Folder &Count", IDC_FS_FOLDER_COUNT, a.XmlExport.ShowFolderCount);
    m_customHeader = box(header, headerLayout, "Custom &Header ", IDC_FS_CUSTOM_HEADER, a.XmlExport.ShowCustomHeader);
    headerLayout->addWidget(new QLabel(QStringLiteral("Header Text:"), header));
    m_headerText = Named(new QLineEdit(header), IDC_FS_HEADER_TEXT);
    m_headerText->setEnabled(a.XmlExport.ShowCustomHeader);
    // A stored header is shown only while the option is on; otherwise the field starts empty and
    // disabled. value_or covers the case that no header was ever stored.
    if (a.XmlExport.ShowCustomHeader)
        m_headerText->setText(ToQString(a.XmlExport.CustomHeader.value_or("")));
    headerLayout->addWidget(m_headerText);
    // Unticking the box merely disables the field. The typed text stays and is usable again when
    // the box is ticked.
    connect(m_customHeader, &QCheckBox::toggled, m_headerText, &QLineEdit::setEnabled);
    layout->addWidget(header);
    auto* buttons = new QGroupBox(QStringLiteral("Button Options :"), this);
    auto* buttonLayout = new QVBoxLayout(buttons);
    m_save = box(buttons, buttonLayout, "&Save", IDC_FS_SAVE, a.XmlExport.ShowSaveButton);
    m_print = box(buttons, buttonLayout, "&Print", IDC_FS_PRINT, a.XmlExport.ShowPrintButton);
    layout->addWidget(buttons);
    auto* row = new QDialogButtonBox(this);
    auto* ok = Named(row->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole), IDC_FS_OK);
    ok->setDefault(true);
    Named(row->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole), IDC_FS_CANCEL);
    connect(row, &QDialogButtonBox::accepted, this, &CFolderStructureSettingsDialog::OnOk);
    connect(row, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(row);
}

void CFolderStructureSettingsDialog::OnOk()
{
    Anchor& a = *TheAnchor;
    a.XmlExport.ShowFolderName = m_folderName->isChecked();
    a.XmlExport.ShowInspectionType = m_inspectionType->isChecked();
    a.XmlExport.ShowInspectionDate = m_inspectionDate->isChecked();
    a.XmlExport.ShowFolderCount = m_folderCount->isChecked();
    // Switched off first and back on only when there is text to show, so a ticked box with an
    // empty field ends as off. In that case, and when the box is unticked, the CustomHeader stored
    // earlier is left alone.
    a.XmlExport.ShowCustomHeader = false;
    if (m_customHeader->isChecked()) {
        // The limit applies to UTF-8 bytes, not letters, so the text is converted before it is
        // cut. A hundred "é" make 200 bytes; byte 127 is a continuation byte, so 126 bytes or 63
        // letters are kept.
        const std::string text = CutUtf8(ToUtf8(m_headerText->text()), MaxHeaderBytes);
        if (!text.empty()) {
            a.XmlExport.CustomHeader = text;
            a.XmlExport.ShowCustomHeader = true;
        }
    }
    a.XmlExport.ShowSaveButton = m_save->isChecked();
    a.XmlExport.ShowPrintButton = m_print->isChecked();
    accept();
}
