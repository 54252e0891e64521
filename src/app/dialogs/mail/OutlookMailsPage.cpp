/*
 * Edits the sheet's mail record in place while the user clicks and types, without an OK of its
 * own. Each option box writes its entry through a reference, and the format buttons and the
 * subject length write through record_. The Anchor is only read here: ShowDownloadControls fills
 * the download controls from it whenever they become enabled.
 */
#include "app/dialogs/mail/OutlookMailsPage.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <cstdlib>

#include "ResourceIds.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"

namespace {

// Sets the control id as object name and returns the widget in its own type, so creation and
// naming fit in one expression.
template <class Widget>
Widget* Named(Widget* widget, int id)
{
    widget->setObjectName(QString::number(id));
    return widget;
}

// A check box that stores its id, or 0, in its record entry when clicked.
QCheckBox* EntryCheck(QWidget* parent, const char* text, int id, int32_t& entry)
{
    auto* box = Named(new QCheckBox(QString::fromUtf8(text), parent), id);
    box->setChecked(entry != 0);
    // The lambda keeps a reference to the entry, so the record must live as long as the box. The
    // clicked signal comes from user action and not from setChecked, so setting a box in code
    // leaves the entry as it is.
    QObject::connect(box, &QCheckBox::clicked, parent, [&entry, id](bool on) { entry = on ? id : 0; });
    return box;
}

} // namespace

OutlookMailsPage::OutlookMailsPage(QWidget* parent, OutlookMailsRecord& record) : QWidget(parent), record_(record)
{
    setObjectName(QString::number(IDD_OUTLOOK_MAILS_PAGE));
    setWindowTitle("Quiddex - Outlook Folder Scan Settings");
    subfolders_ = EntryCheck(this, "Include &Subfolders", IDC_MAILS_SUBFOLDERS, record.subfolders);
    attachments_ = EntryCheck(this, "&Look Recursively into Attachments", IDC_MAILS_ATTACHMENTS, record.attachments);
    download_ =
        EntryCheck(this, "&Extract Mails and Attachments for Outlook Inspection", IDC_MAILS_DOWNLOAD, record.download);
    subjectLabel_ = Named(new QLabel("Maximum Subject Length in Download", this), IDC_SCAN_SUBJECT_LENGTH_LABEL);
    subjectLength_ = Named(new QLineEdit(this), IDC_MAILS_SUBJECT_LENGTH);
    formatLabel_ = Named(new QLabel("Message Download Format", this), IDC_SCAN_FORMAT_LABEL);
    text_ = Named(new QRadioButton("Text", this), IDC_MAILS_FORMAT_TEXT);
    eml_ = Named(new QRadioButton("EML", this), IDC_MAILS_FORMAT_EML); // the saved form of a mail is an .eml here
    // the page opens on the format the record holds, Text when it holds none
    (record.format == IDC_MAILS_FORMAT_EML ? eml_ : text_)->setChecked(true);
    maxPath_ = EntryCheck(this, "Suppress MAX_PATH Warning", IDC_MAILS_MAX_PATH, record.maxPathWarning);
    multipleMails_ =
        EntryCheck(this, "Suppress Multiple Mails Warning", IDC_MAILS_MULTIPLE_MAILS, record.multipleMailWarning);

    connect(download_, &QCheckBox::clicked, this, [this] { ShowDownloadControls(); });
    // Nine characters are read at most, because 999999999 still fits in an int while longer
    // numbers could overflow: "12345678901" gives 123456789. Empty text or text without leading
    // digits gives 0. This signal also fires for setText, so a length set in code reaches the
    // record too.
    connect(subjectLength_, &QLineEdit::textChanged, this,
            [this](const QString& text) { record_.subjectLength = std::atoi(ToUtf8(text).substr(0, 9).c_str()); });
    // Both buttons share one parent, so Qt keeps them exclusive, and each handler can work out the
    // format from its own button.
    connect(text_, &QRadioButton::clicked, this,
            [this] { record_.format = text_->isChecked() ? IDC_MAILS_FORMAT_TEXT : IDC_MAILS_FORMAT_EML; });
    connect(eml_, &QRadioButton::clicked, this,
            [this] { record_.format = eml_->isChecked() ? IDC_MAILS_FORMAT_EML : IDC_MAILS_FORMAT_TEXT; });

    auto* layout = new QGridLayout(this);
    layout->addWidget(subfolders_, 0, 0, 1, 3);
    layout->addWidget(attachments_, 1, 0, 1, 3);
    layout->addWidget(download_, 2, 0, 1, 3);
    layout->addWidget(subjectLabel_, 3, 0);
    layout->addWidget(subjectLength_, 3, 1, 1, 2);
    layout->addWidget(formatLabel_, 4, 0);
    layout->addWidget(text_, 4, 1);
    layout->addWidget(eml_, 4, 2);
    layout->addWidget(maxPath_, 5, 0, 1, 3);
    layout->addWidget(multipleMails_, 6, 0, 1, 3);
    // Sets the first state of the controls. It runs after the connections, so the length it puts
    // in the field also passes through the textChanged handler into the record.
    ShowDownloadControls();
}

// The seven download controls follow the download check; enabled, they show the Anchor's values.
void OutlookMailsPage::ShowDownloadControls()
{
    const bool on = download_->isChecked();
    for (QWidget* widget : std::initializer_list<QWidget*>{subjectLabel_, subjectLength_, formatLabel_, text_, eml_,
                                                           maxPath_, multipleMails_})
        widget->setEnabled(on);
    if (!on)
        return;
    // Switching the download off and on again replaces a length typed before with the one in the
    // Anchor, in the field and through its handler in the record.
    subjectLength_->setText(QString::number(TheAnchor->Mail.MailDisplayLength));
    maxPath_->setChecked(TheAnchor->Mail.MaxPathWarning);
    multipleMails_->setChecked(TheAnchor->Mail.MultipleMailWarning);
}
