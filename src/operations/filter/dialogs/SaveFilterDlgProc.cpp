/*
 * Asks whether changed filter settings should be saved and returns the answer as a number.
 */
#include "operations/filter/dialogs/SaveFilterDlgProc.h"

#include "ResourceIds.h"
#include "platform/widgets/ButtonOnlyDialog.h"
#include "platform/widgets/NamedWidget.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Blocks until the user answers: 1 means Save, 0 means Ignore. The dialog lives on the stack and
// owns its widgets and layouts, so they go away with it on return.
int SaveFilterDlgProc(QWidget* owner)
{
    ButtonOnlyDialog dialog(owner);
    dialog.setObjectName(QString::number(IDD_SAVE_FILTER));
    dialog.setWindowTitle(QStringLiteral("Save Filter"));
    dialog.setFont(QFont(QStringLiteral("Verdana"), 8));
    auto* text = new QLabel(QStringLiteral("         You have made changes to your filter settings. \n"
                                           "                Do you want to save the changes ?"),
                            &dialog);
    auto* save = Named(new QPushButton(QStringLiteral("&Save"), &dialog), IDC_SAVE_FILTER_SAVE);
    // Enter saves. Ignore is not auto-default, so it does not become the default button even when
    // it has the focus, and changes are not dropped by a stray Enter.
    save->setDefault(true);
    auto* ignore = Named(new QPushButton(QStringLiteral("&Ignore"), &dialog), IDC_SAVE_FILTER_IGNORE);
    ignore->setAutoDefault(false);
    QObject::connect(save, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(1); });
    QObject::connect(ignore, &QPushButton::clicked, &dialog, [&dialog] { dialog.done(0); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(ignore);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addLayout(buttons);
    return dialog.exec();
}
