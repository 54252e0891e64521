/*
 * Builds a column of check boxes, each tied directly to one entry of the caller's record, so there
 * is no separate save step. SlotBox makes the tie, and the constructor adds the rule that the two
 * boxes about PDF errors can be used only while the PDF box is ticked.
 */
#include "app/dialogs/settings/FilesFoldersPage.h"

#include "ResourceIds.h"
#include "platform/widgets/NamedWidget.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace {

QCheckBox* SlotBox(QWidget* page, const char* text, int32_t id, int32_t& slot)
{
    auto* box = Named(new QCheckBox(QString::fromUtf8(text), page), id);
    box->setChecked(slot != 0);
    // The handler keeps a reference to the entry itself, not a copy. It is connected after
    // setChecked, so showing the stored state writes nothing; ticking then stores the id and
    // clearing stores 0.
    QObject::connect(box, &QCheckBox::toggled, page, [&slot, id](bool on) { slot = on ? id : 0; });
    return box;
}

} // namespace

FilesFoldersPage::FilesFoldersPage(QWidget* parent, FilesFoldersRecord& record) : QWidget(parent)
{
    using R = FilesFoldersRecord;
    setObjectName(QString::number(IDD_FILES_FOLDERS_PAGE));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SlotBox(this, "Include &Subfolders", R::SubfoldersId, record.subfolders));
    layout->addWidget(SlotBox(this, "Smart &Execution", R::SmartExecutionId, record.smartExecution));
    layout->addWidget(SlotBox(this, "Include &Blank Folders", R::BlankFoldersId, record.blankFolders));
    layout->addWidget(
        SlotBox(this, "Compute &Folder Size for Selected Types Only", R::FolderSizeId, record.folderSize));
    layout->addWidget(SlotBox(this, "Extract &MD5 # Value for Files", R::Md5Id, record.md5));
    layout->addWidget(SlotBox(this, "Compute CRC-32 Value for Files", R::CrcId, record.crc));
    QCheckBox* pdf = SlotBox(this, "Extract &PDF properties Using Acrobat", R::PdfId, record.pdf);
    layout->addWidget(pdf);
    suppressPdfErrors_ =
        SlotBox(this, "Suppress PDF &Inspection Error Alert", R::SuppressPdfErrorsId, record.suppressPdfErrors);
    viewExceptionLog_ =
        SlotBox(this, "View Exception Log after Inspection", R::ViewExceptionLogId, record.viewExceptionLog);
    layout->addWidget(suppressPdfErrors_);
    layout->addWidget(viewExceptionLog_);
    layout->addStretch();
    const auto followPdf = [this](bool on) {
        suppressPdfErrors_->setEnabled(on);
        viewExceptionLog_->setEnabled(on);
    };
    // The signal reports only later changes, so the starting state is applied by hand: a PDF entry
    // of 0 opens with both boxes greyed. Greying them leaves their ticks and record entries
    // unchanged.
    followPdf(record.pdf != 0);
    connect(pdf, &QCheckBox::toggled, this, followPdf);
}
