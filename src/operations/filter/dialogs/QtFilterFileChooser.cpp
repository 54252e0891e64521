/*
 * Asks for the path of a filter file with Qt's own save and open dialogs and returns it as UTF-8,
 * or nothing when the user cancels.
 */
#include "operations/filter/dialogs/QtFilterFileChooser.h"

#include "platform/widgets/QtText.h"

#include <QFileDialog>

namespace {

const QString TextFiles = QStringLiteral("txt (*.txt)");

// Qt reports a cancelled dialog as an empty path, which becomes nullopt here.
std::optional<std::string> Chosen(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    return ToUtf8(path);
}

} // namespace

// The start path ends in a suggested file name: folder "C:/Data" opens there with "Filter" filled
// in. The owner must hold a QWidget pointer, as the cast checks nothing at run time.
std::optional<std::string> QtFilterFileChooser::ChooseSaveFile(std::string_view initialFolder, WindowHandle owner)
{
    const QString start = ToQString(initialFolder) + QStringLiteral("/Filter");
    return Chosen(QFileDialog::getSaveFileName(static_cast<QWidget*>(owner),
                                               QStringLiteral("Select File To Save Filter"), start, TextFiles));
}

std::optional<std::string> QtFilterFileChooser::ChooseLoadFile(std::string_view initialFolder, WindowHandle owner)
{
    return Chosen(QFileDialog::getOpenFileName(static_cast<QWidget*>(owner),
                                               QStringLiteral("Select File To Load Filter"), ToQString(initialFolder),
                                               TextFiles));
}
