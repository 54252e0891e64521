/*
 * Lets the user pick an XML file and a destination folder, and records both in TheAnchor. The
 * dialog's own result says just accepted or rejected, so the paths have to be read from TheAnchor
 * afterwards. The two browse handlers write there as soon as something is chosen, before OK is
 * pressed. OK stays disabled until a file has got past FolderStructureXmlRefusal. Because picking
 * the XML file also resets the destination, a destination of one's own has to be picked after it.
 */
#include "export/folderview/dialogs/CCreateFolderStructureDialog.h"

#include "ResourceIds.h"
#include "export/folderview/CreateFolderStructure.h"
#include "platform/widgets/BrowseForFolder.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/boxes/MessageBoxes.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

std::string ChooseFolderStructureXml(QWidget* owner)
{
    QString preset;
    // Runs until the user cancels or picks a file that is not refused. The chooser is built anew
    // in each round, so preset is what carries the refused file into the next one.
    for (;;) {
        QFileDialog chooser(owner, QStringLiteral("Select XML File"), ToQString(TheAnchor->Folders.WorkFolder),
                            QStringLiteral("XML Files (*.xml)"));
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        if (!preset.isEmpty())
            chooser.selectFile(preset);
        // The empty-list test protects the front() calls below. An empty string is the cancel
        // signal that OnXmlBrowse tests for.
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return {};
        const std::string path = ToUtf8(chooser.selectedFiles().front());
        const std::optional<std::string> refusal = FolderStructureXmlRefusal(path);
        if (!refusal)
            return path;
        ShowMessageBox(FolderStructureXmlRefusalCaption, *refusal, static_cast<WindowHandle>(owner));
        preset = chooser.selectedFiles().front();
    }
}

CCreateFolderStructureDialog::CCreateFolderStructureDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_CREATE_FOLDER_STRUCTURE));
    setWindowTitle(QStringLiteral("Create Folder Structure"));
    setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(this);
    auto* grid = new QGridLayout(group);
    auto* help = new QLabel(
        QStringLiteral(
            "To create a folder structure please select a XML File that has been created by export to XML earlier.\n"
            "Also select the destination folder within which your folder structure will be created and then click OK."),
        group);
    help->setWordWrap(true);
    // The help text spans both columns; the rows below it put a label in column 0 and its button
    // in column 1.
    grid->addWidget(help, 0, 0, 1, 2);
    // This label and the destination label double as displays: the browse handlers replace the
    // prompt with the chosen path.
    m_xmlLabel = Named(new QLabel(QStringLiteral("Select a XML File:"), group), IDC_CFS_XML_LABEL);
    auto* xmlBrowse = Named(new QPushButton(QStringLiteral("&Browse"), group), IDC_CFS_XML_BROWSE);
    m_destinationLabel = Named(
        new QLabel(QStringLiteral("Select the destination folder(Default will be the Quiddex Work folder):"), group),
        IDC_CFS_DESTINATION_LABEL);
    auto* destinationBrowse = Named(new QPushButton(QStringLiteral("&Browse"), group), IDC_CFS_DESTINATION_BROWSE);
    for (QLabel* label : {m_xmlLabel, m_destinationLabel})
        label->setWordWrap(true);
    grid->addWidget(m_xmlLabel, 1, 0);
    grid->addWidget(xmlBrowse, 1, 1);
    grid->addWidget(m_destinationLabel, 2, 0);
    grid->addWidget(destinationBrowse, 2, 1);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    m_ok = Named(new QPushButton(QStringLiteral("OK"), this), IDC_CFS_OK);
    m_ok->setDefault(true);
    // OnXmlBrowse is what enables OK, so the dialog cannot be accepted before an XML file is
    // chosen.
    m_ok->setEnabled(false);
    auto* cancel = Named(new QPushButton(QStringLiteral("Cancel"), this), IDC_CFS_CANCEL);
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Push buttons in a QDialog are auto-default, and a focused one would take over the Enter key.
    // Switching that off leaves Enter with OK.
    for (QPushButton* button : {xmlBrowse, destinationBrowse, cancel})
        button->setAutoDefault(false);
    connect(xmlBrowse, &QPushButton::clicked, this, &CCreateFolderStructureDialog::OnXmlBrowse);
    connect(destinationBrowse, &QPushButton::clicked, this, &CCreateFolderStructureDialog::OnDestinationBrowse);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_ok->setEnabled(false);
        reject();
    });
}

void CCreateFolderStructureDialog::OnXmlBrowse()
{
    const std::string path = ChooseFolderStructureXml(this);
    // A cancelled chooser changes nothing: an earlier file, its label and an enabled OK all stay
    // as they were.
    if (path.empty())
        return;
    m_ok->setEnabled(true);
    m_xmlLabel->setText(ToQString(path));
    // The stored destination and its label are set together. After a destination of D:/Out,
    // choosing another XML file puts both back to the Work folder.
    TheAnchor->Folders.StructureFolderName = TheAnchor->Folders.WorkFolder;
    m_destinationLabel->setText(ToQString(TheAnchor->Folders.WorkFolder));
    TheAnchor->XmlExport.XmlFile = path;
}

void CCreateFolderStructureDialog::OnDestinationBrowse()
{
    TheAnchor->Folders.StructureFolderName = TheAnchor->Folders.WorkFolder;
    if (const std::optional<std::string> chosen = BrowseForFolder(this, TheAnchor->Folders.WorkFolder)) {
        // A chosen folder goes to the label and to TheAnchor alike, so the folder shown is the one
        // stored.
        m_destinationLabel->setText(ToQString(*chosen));
        TheAnchor->Folders.StructureFolderName = *chosen;
    }
}
