/*
 * Runs a modal Qt folder picker and gives its result as UTF-8 text. Cancelling and accepting
 * without a selection both give nothing, so a caller has a single case of "no folder" to handle.
 */
#include "platform/widgets/BrowseForFolder.h"

#include "platform/widgets/QtText.h"

#include <QFileDialog>

std::optional<std::string> BrowseForFolder(QWidget* owner, std::string_view startFolder)
{
    QFileDialog dialog(owner, "Select a new Folder ");
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDirectory(ToQString(startFolder));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) {
        return std::nullopt;
    }
    return ToUtf8(chosen.front());
}
