/*
 * Asks for the output file of the static or the dynamic folder view and stores the path in
 * TheAnchor. Both dialogs are put together from the same helpers and work alike: the browse button
 * fills m_chosen and shows it, and OnOk stores either that path or a default name in the Work
 * folder. Nothing reaches TheAnchor before OK, so Cancel keeps the earlier paths.
 */
#include "export/folderview/dialogs/FolderViewFileDialogs.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "platform/widgets/ReadOnlyField.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The two widgets a dialog still needs after the row is built: the field to show the path and the
// button to connect. Both belong to their Qt parent, so the struct owns nothing.
struct FileRow {
    QLineEdit* file;
    QPushButton* browse;
};

// The field is read-only, so a path can enter only through the browse button and the text shown
// matches m_chosen.
FileRow AddFileRow(QWidget* parent, QLayout* into, int fileId, int browseId)
{
    auto* row = new QHBoxLayout;
    QLineEdit* file = ReadOnlyField(Named(new QLineEdit(parent), fileId));
    auto* browse = Named(new QPushButton(QStringLiteral("..."), parent), browseId);
    browse->setAutoDefault(false);
    row->addWidget(file);
    row->addWidget(browse);
    // addLayout belongs to QBoxLayout, not QLayout. The cast is unchecked, so callers must pass a
    // box layout, as both dialogs do with their QVBoxLayout.
    static_cast<QBoxLayout*>(into)->addLayout(row);
    return {file, browse};
}

// Cancel is connected here because it is the same for both dialogs. The row is returned so that
// each can connect accepted to its own OnOk.
QDialogButtonBox* AddOkCancel(QDialog* dialog, QLayout* into, int okId, int cancelId)
{
    auto* row = new QDialogButtonBox(dialog);
    auto* ok = Named(row->addButton(QStringLiteral("&OK"), QDialogButtonBox::AcceptRole), okId);
    ok->setDefault(true);
    Named(row->addButton(QStringLiteral("&Cancel"), QDialogButtonBox::RejectRole), cancelId);
    QObject::connect(row, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    into->addWidget(row);
    return row;
}

QLabel* Note(QWidget* parent, const char* text)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

std::string ChooseFolderViewFile(QWidget* owner, const char* title, const char* filter, const char* suffix)
{
    QFileDialog chooser(owner, QString::fromLatin1(title), ToQString(TheAnchor->Folders.WorkFolder),
                        QString::fromLatin1(filter));
    chooser.setAcceptMode(QFileDialog::AcceptOpen);
    // AnyFile lets the user type the name of a file that does not exist yet, which is needed
    // because the file is to be created.
    chooser.setFileMode(QFileDialog::AnyFile);
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    // A name typed without an extension gets this one: "view" becomes "view.htm" when the suffix
    // is "htm".
    chooser.setDefaultSuffix(QString::fromLatin1(suffix));
    if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
        return {};
    return ToUtf8(chooser.selectedFiles().front());
}

CStaticFolderViewDialog::CStaticFolderViewDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_STATIC_FOLDER_VIEW));
    setWindowTitle(QStringLiteral("Static Folder Structure"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("General Info"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(Note(
        group,
        "NOTE: You Can Select Your Own HTML File By Clicking On The Browse Button. If No File Is Selected The HTML "
        "File Will Be Generated Within Your 'Work'  Folder Provided"));
    const FileRow row = AddFileRow(group, groupLayout, IDC_STATIC_VIEW_FILE, IDC_STATIC_VIEW_BROWSE);
    m_file = row.file;
    layout->addWidget(group);
    connect(row.browse, &QPushButton::clicked, this, [this] {
        // A cancelled chooser returns an empty string, which clears an earlier choice as well as
        // the field, so OK then falls back to the default file.
        m_chosen = ChooseFolderViewFile(this, "Select HTML File", "HTML Files (*.htm)", "htm");
        m_file->setText(ToQString(m_chosen));
    });
    connect(AddOkCancel(this, layout, IDC_STATIC_VIEW_OK, IDC_STATIC_VIEW_CANCEL), &QDialogButtonBox::accepted, this,
            &CStaticFolderViewDialog::OnOk);
}

void CStaticFolderViewDialog::OnOk()
{
    // The name is appended with no separator between, so WorkFolder has to end in one: "C:/Work/"
    // gives "C:/Work/Quiddex Folder View.htm".
    TheAnchor->Folders.FolderViewPagePath =
        m_chosen.empty() ? TheAnchor->Folders.WorkFolder + "Quiddex Folder View.htm" : m_chosen;
    accept();
}

CDynamicFolderViewDialog::CDynamicFolderViewDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QString::number(IDD_DYNAMIC_FOLDER_VIEW));
    setWindowTitle(QStringLiteral("Dynamic Folder Structure"));
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral("General Info"), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(Note(
        group,
        "To select an XML file, click the Browse button. If no file is selected, a default XML file will be created "
        "in the 'Work' folder. "));
    groupLayout->addWidget(
        Note(group, "A HTML page is made beside it and opened in your web browser: nothing needs to be installed."));
    const FileRow row = AddFileRow(group, groupLayout, IDC_DYNAMIC_VIEW_FILE, IDC_DYNAMIC_VIEW_BROWSE);
    m_file = row.file;
    m_showFiles =
        Named(new QCheckBox(QStringLiteral("Show Files In The  Dynamic View"), group), IDC_DYNAMIC_VIEW_SHOW_FILES);
    // The box starts from the stored setting, and OnOk writes it back, so the choice carries over
    // to the next time the dialog opens.
    m_showFiles->setChecked(TheAnchor->XmlExport.ShowFilesInXml);
    groupLayout->addWidget(m_showFiles);
    layout->addWidget(group);
    connect(row.browse, &QPushButton::clicked, this, [this] {
        m_chosen = ChooseFolderViewFile(this, "Select XML File", "XML Files (*.xml)", "xml");
        m_file->setText(ToQString(m_chosen));
    });
    connect(AddOkCancel(this, layout, IDC_DYNAMIC_VIEW_OK, IDC_DYNAMIC_VIEW_CANCEL), &QDialogButtonBox::accepted, this,
            &CDynamicFolderViewDialog::OnOk);
}

void CDynamicFolderViewDialog::OnOk()
{
    TheAnchor->XmlExport.ShowFilesInXml = m_showFiles->isChecked();
    // XmlFile is shared with CCreateFolderStructureDialog, which stores its input file in the same
    // field; whichever dialog wrote last determines its value. The default name again relies on
    // WorkFolder ending in a separator.
    TheAnchor->XmlExport.XmlFile = m_chosen.empty() ? TheAnchor->Folders.WorkFolder + "QdxDynamicView.xml" : m_chosen;
    accept();
}
