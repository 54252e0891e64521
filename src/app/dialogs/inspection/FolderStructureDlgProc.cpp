/*
 * Edits the XmlExport options of the Anchor: which details, header and buttons are shown. The
 * controls are filled from the Anchor, the user works on the controls alone, and the values are
 * copied back only after OK. The header text is tied to its check box, both on screen and when it
 * is stored.
 */
#include "app/dialogs/inspection/FolderStructureDlgProc.h"

#include "ResourceIds.h"
#include "app/documents/AppServices.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The edit gives at most this many characters of the header.
constexpr int MaxHeaderLength = 127;

// Makes a check box that carries its control id and starts in the given state.
QCheckBox* Box(QWidget* parent, const char* text, int id, bool checked)
{
    auto* box = Named(new QCheckBox(QString::fromUtf8(text), parent), id);
    box->setChecked(checked);
    return box;
}

} // namespace

int FolderStructureDlgProc(QWidget* owner)
{
    // The Anchor must exist; FolderStructureOptionsCommand tests this before calling.
    Anchor& a = *TheAnchor;
    QDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_FOLDER_STRUCTURE_OPTIONS));
    dialog.setWindowTitle(QStringLiteral("Folder Structure "));
    dialog.setWindowIcon(GetAppIcon());
    QCheckBox* folderName = Box(&dialog, "&Folder Name", IDC_FSO_FOLDER_NAME, a.XmlExport.ShowFolderName);
    QCheckBox* inspectionType =
        Box(&dialog, "Inspection T&ype", IDC_FSO_INSPECTION_TYPE, a.XmlExport.ShowInspectionType);
    QCheckBox* inspectionDate =
        Box(&dialog, "Inspection &Date - Time", IDC_FSO_INSPECTION_DATE, a.XmlExport.ShowInspectionDate);
    QCheckBox* folderCount = Box(&dialog, "Folder &Count", IDC_FSO_FOLDER_COUNT, a.XmlExport.ShowFolderCount);
    QCheckBox* customHeader = Box(&dialog, "Custom &Header", IDC_FSO_CUSTOM_HEADER, a.XmlExport.ShowCustomHeader);
    auto* header = Named(new QLineEdit(&dialog), IDC_FSO_HEADER_TEXT);
    QCheckBox* save = Box(&dialog, "&Save", IDC_FSO_SAVE_BUTTON, a.XmlExport.ShowSaveButton);
    QCheckBox* print = Box(&dialog, "&Print", IDC_FSO_PRINT_BUTTON, a.XmlExport.ShowPrintButton);
    // Shows the header field only while its box is ticked and refills it from the Anchor each time
    // it is turned on. Unsaved typing is therefore lost by unticking: with "A" stored and "B"
    // typed, unticking and ticking again shows "A". A header that was never set appears as empty
    // text.
    const auto showHeader = [&a, header](bool on) {
        if (on)
            header->setText(ToQString(a.XmlExport.CustomHeader.value_or("")));
        header->setVisible(on);
    };
    // Called once by hand, because the box got its state before the signal was connected and
    // toggled will not report it.
    showHeader(a.XmlExport.ShowCustomHeader);
    QObject::connect(customHeader, &QCheckBox::toggled, &dialog, showHeader);

    auto* ok = Named(new QPushButton(QStringLiteral("OK"), &dialog), IDOK);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), &dialog), IDCANCEL);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDOK); });
    QObject::connect(cancel, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(IDCANCEL); });

    auto* layout = new QVBoxLayout(&dialog);
    // The header keeps its place in the layout while hidden but takes up no room, so the dialog
    // needs no second arrangement.
    for (QWidget* widget : {static_cast<QWidget*>(folderName), static_cast<QWidget*>(inspectionType),
                            static_cast<QWidget*>(inspectionDate), static_cast<QWidget*>(folderCount),
                            static_cast<QWidget*>(customHeader), static_cast<QWidget*>(header)})
        layout->addWidget(widget);
    layout->addWidget(new QLabel(QStringLiteral("Button Options :"), &dialog));
    auto* buttonOptions = new QHBoxLayout;
    buttonOptions->addWidget(save);
    buttonOptions->addWidget(print);
    layout->addLayout(buttonOptions);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    const int result = dialog.exec();
    // Cancel, Escape and the close box all end here, before anything has been written to the
    // Anchor.
    if (result != IDOK)
        return IDCANCEL;
    a.XmlExport.ShowFolderName = folderName->isChecked();
    a.XmlExport.ShowInspectionType = inspectionType->isChecked();
    a.XmlExport.ShowInspectionDate = inspectionDate->isChecked();
    a.XmlExport.ShowFolderCount = folderCount->isChecked();
    a.XmlExport.ShowSaveButton = save->isChecked();
    a.XmlExport.ShowPrintButton = print->isChecked();
    // The cut is made on the text before it becomes UTF-8, so the limit counts characters and not
    // bytes: of 130 typed letters the first 127 remain, and 127 letters "é" take 254 bytes.
    const std::string text = ToUtf8(header->text().left(MaxHeaderLength));
    // A ticked box with an empty field is stored as no header, so ShowCustomHeader is never set
    // here without a text.
    if (customHeader->isChecked() && !text.empty()) {
        a.XmlExport.ShowCustomHeader = true;
        a.XmlExport.CustomHeader = text;
    } else {
        // CustomHeader itself is kept, so the earlier text comes back when the box is ticked
        // again.
        a.XmlExport.ShowCustomHeader = false;
    }
    return IDOK;
}
