/*
 * Asks whether an active filter is to be kept, worded for the pre- or post-inspection case by the
 * Anchor's current mode. The answer is only returned: nothing in the Anchor is changed, so
 * dropping the filter is left to the caller.
 */
#include "app/dialogs/inspection/ApplyFilterDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/ButtonOnlyDialog.h"
#include "settings/Anchor.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QHBoxLayout>
#include <QVBoxLayout>

int ApplyFilterDlgProc(QWidget* owner)
{
    // Read once, so that the title and the sentence below name the same filter.
    const bool pre = TheAnchor->PreFilter.PreInspectionMode;
    ButtonOnlyDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_APPLY_FILTER));
    dialog.setWindowTitle(pre ? "Apply Pre-Inspection Filter" : "Apply Post-Inspection Filter");
    auto* which = new QLabel(pre ? "You have an active 'Pre Inspection Filter' set previously."
                                 : "You have an active 'Post Inspection Filter' set previously.",
                             &dialog);
    which->setObjectName(QString::number(IDC_APPLY_FILTER_TEXT));
    auto* apply = new QCheckBox(&dialog);
    apply->setObjectName(QString::number(IDC_CHECK_FOR_YES));
    // Starts ticked, so pressing Continue at once gives 1 and applies the filter.
    apply->setChecked(true);
    // The text beside the box is its label: a reader and a screen reader take it for the box's.
    auto* text = new QLabel("If you want to apply the filter on your Inspected Data then check the box, "
                            "otherwise the filter will be removed.",
                            &dialog);
    text->setWordWrap(true);
    text->setBuddy(apply);
    apply->setAccessibleName(text->text());
    apply->setToolTip(text->text());
    auto* go = new QPushButton("&Continue", &dialog);
    go->setObjectName(QString::number(IDC_CONTINUE));
    go->setDefault(true);
    // The tick is read at the click. The result 0 is a real answer, "remove the filter", and must
    // not be taken for a cancelled dialog, although it equals QDialog::Rejected.
    QObject::connect(go, &QPushButton::clicked, &dialog, [&] { dialog.done(apply->isChecked() ? 1 : 0); });

    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(which);
    auto* row = new QHBoxLayout;
    // The label wraps over several lines: top alignment keeps the box beside the first one, and
    // the label's stretch gives it the spare width.
    row->addWidget(apply, 0, Qt::AlignTop);
    row->addWidget(text, 1);
    layout->addLayout(row);
    layout->addWidget(go, 0, Qt::AlignHCenter);
    return dialog.exec();
}
