/*
 * Shows the remembered choices as a modal dialog and writes them back only when the user accepts.
 * The constructor builds the widgets, loads them from the choices and the kept target, and then
 * connects the signals. Accepting stores the options in the caller's ReFolderChoices, but the
 * target and root name in the folder settings of TheAnchor. Cancelling leaves both as they were,
 * apart from a starting target filled in on opening.
 */
#include "operations/refolder/dialogs/CReFolderDialog.h"

#include "ResourceIds.h"
#include "platform/widgets/BrowseForFolder.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"
#include "settings/Anchor.h"
#include "shared/base/TextUtilities.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// `choices` is held by reference and must outlive the dialog. The root name field is not loaded
// from the settings, so it opens blank each time.
CReFolderDialog::CReFolderDialog(QWidget* parent, ReFolderChoices& choices)
    : QDialog(parent), choices_(choices), target_(Named(new QLineEdit(this), IDC_REFOLDER_TARGET)),
      rootName_(Named(new QLineEdit(this), IDC_REFOLDER_ROOT_NAME)),
      overwrite_(Named(new QRadioButton(QStringLiteral("&Overwrite"), this), IDC_REFOLDER_OVERWRITE)),
      append_(Named(new QRadioButton(QStringLiteral("&Append"), this), IDC_REFOLDER_APPEND)),
      move_(Named(new QRadioButton(QStringLiteral("&Move"), this), IDC_REFOLDER_MOVE)),
      copy_(Named(new QRadioButton(QStringLiteral("Co&py"), this), IDC_REFOLDER_COPY)),
      link_(Named(new QRadioButton(QStringLiteral("&Link"), this), IDC_REFOLDER_LINK)),
      reverseLink_(Named(new QCheckBox(QStringLiteral("Create Reverse Link"), this), IDC_REFOLDER_REVERSE_LINK)),
      clean_(Named(new QCheckBox(QStringLiteral("Clean Blank Folders"), this), IDC_REFOLDER_CLEAN)),
      desktop_(
          Named(new QCheckBox(QStringLiteral("Create &Desktop Shortcut for Root Folder"), this), IDC_REFOLDER_DESKTOP)),
      viewAfter_(Named(new QCheckBox(QStringLiteral("&View after Re-Folder"), this), IDC_REFOLDER_VIEW_AFTER))
{
    setObjectName(QString::number(IDD_REFOLDER));
    setWindowTitle(QStringLiteral("Re-Folder"));
    if (parent != nullptr)
        setWindowIcon(parent->window()->windowIcon());
    target_->setMaxLength(256);
    rootName_->setMaxLength(256);
    target_->setText(ToQString(TheAnchor != nullptr ? InitialReFolderTarget(TheAnchor->Folders) : std::string()));
    auto* browse = Named(new QPushButton(QStringLiteral("..."), this), IDC_REFOLDER_BROWSE);
    // Without this, Enter could press the browse button while it has the focus; it should go to
    // the default button, "&Re-Folder".
    browse->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Select Destination Folder :"), this), 0, 0);
    grid->addWidget(target_, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Set Root Folder Name :"), this), 1, 0);
    grid->addWidget(rootName_, 1, 1, 1, 2);
    auto* writeBox = new QGroupBox(this);
    auto* writeLayout = new QHBoxLayout(writeBox);
    // Each set of radio buttons has its own group, so that picking "&Append" doesn't clear the
    // choice among Move, Copy and Link.
    auto* writeGroup = new QButtonGroup(this);
    for (QRadioButton* button : {overwrite_, append_}) {
        writeGroup->addButton(button);
        writeLayout->addWidget(button);
    }
    auto* modeBox = new QGroupBox(this);
    auto* modeLayout = new QHBoxLayout(modeBox);
    auto* modeGroup = new QButtonGroup(this);
    for (QRadioButton* button : {move_, copy_, link_}) {
        modeGroup->addButton(button);
        modeLayout->addWidget(button);
    }
    grid->addWidget(writeBox, 2, 0, 1, 3);
    grid->addWidget(modeBox, 3, 0, 1, 3);
    auto* checks = new QVBoxLayout;
    for (QCheckBox* box : {reverseLink_, clean_, desktop_, viewAfter_})
        checks->addWidget(box);
    grid->addLayout(checks, 4, 0, 1, 3);
    auto* ok = Named(new QPushButton(QStringLiteral("&Re-Folder"), this), IDC_REFOLDER_OK);
    auto* cancel = Named(new QPushButton(QStringLiteral("&Cancel"), this), IDC_REFOLDER_CANCEL);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 5, 0, 1, 3);

    (choices_.WriteMode == ReFolderWriteMode::Append ? append_ : overwrite_)->setChecked(true);
    (choices_.Mode == ReFolderMode::Move       ? move_
         : choices_.Mode == ReFolderMode::Copy ? copy_
                                               : link_)
        ->setChecked(true);
    desktop_->setChecked(choices_.DesktopShortcut);
    viewAfter_->setChecked(choices_.ViewAfter);
    // In the other modes both boxes open unticked, even if the choices still hold values from an
    // earlier Move.
    if (choices_.Mode == ReFolderMode::Move) {
        reverseLink_->setChecked(choices_.ReverseLink);
        clean_->setChecked(choices_.CleanBlankFolders);
    }
    // The mode was checked before the signals are connected, so the first enabling has to be done
    // by hand. Later a change of mode fires `toggled` twice, for the button left and the one
    // picked; the repeat changes nothing.
    UpdateMoveOnlyBoxes();
    for (QRadioButton* button : {move_, copy_, link_})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateMoveOnlyBoxes(); });
    connect(browse, &QPushButton::clicked, this, [this] {
        // No value means no folder was chosen, and the typed target stays.
        if (const std::optional<std::string> chosen = BrowseForFolder(this, ToUtf8(target_->text())))
            target_->setText(ToQString(*chosen));
    });
    connect(ok, &QPushButton::clicked, this, &CReFolderDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Only enables or disables; the ticks stay, so going from Move to Copy and back brings them back
// as they were.
void CReFolderDialog::UpdateMoveOnlyBoxes()
{
    reverseLink_->setEnabled(move_->isChecked());
    clean_->setEnabled(move_->isChecked());
}

// Overrides the QDialog slot, so the values are stored before the dialog closes with Accepted.
void CReFolderDialog::accept()
{
    // RunReFolder reads the target from the FolderSettings it was given, so this text reaches the
    // run only if that is the same object. The field holds at most 256 UTF-16 units, at most 768
    // bytes in UTF-8, so typed text stays under the cut at 1024.
    if (TheAnchor != nullptr)
        TheAnchor->Folders.ReFolderTarget = ToUtf8(target_->text()).substr(0, 1024);
    choices_.DesktopShortcut = desktop_->isChecked();
    choices_.ViewAfter = viewAfter_->isChecked();
    choices_.Mode = move_->isChecked() ? ReFolderMode::Move
        : copy_->isChecked()           ? ReFolderMode::Copy
                                       : ReFolderMode::Link;
    // Outside Move the two stored values are left alone for a later Move; RunReFolder switches
    // them off in its copy for the run.
    if (choices_.Mode == ReFolderMode::Move) {
        choices_.ReverseLink = reverseLink_->isChecked();
        choices_.CleanBlankFolders = clean_->isChecked();
    }
    choices_.WriteMode = append_->isChecked() ? ReFolderWriteMode::Append : ReFolderWriteMode::Overwrite;
    std::string rootName = ToUtf8(rootName_->text());
    TrimLeft(rootName);
    TrimRight(rootName);
    // A name of blanks only is empty after trimming and clears the kept name, while "  Docs " is
    // kept as "Docs".
    if (TheAnchor != nullptr) {
        if (rootName.empty())
            TheAnchor->Folders.ReFolderRootName.reset();
        else
            TheAnchor->Folders.ReFolderRootName = rootName;
    }
    QDialog::accept();
}

// `owner` must be null or point to a QWidget, as the cast checks nothing. The call blocks until
// the dialog closes, and by then accept() has filled `choices`.
bool EditReFolder(ReFolderChoices& choices, WindowHandle owner)
{
    CReFolderDialog dialog(static_cast<QWidget*>(owner), choices);
    return dialog.exec() == QDialog::Accepted;
}
