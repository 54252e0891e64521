#include "platform/shell/Trash.h"

#include <QFile>
#include <QString>

namespace platform::shell {

bool MoveToTrash(std::string_view path)
{
    // File names are bytes: decoded as the file system encodes them, never as UTF-8 text.
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    return QFile::moveToTrash(QFile::decodeName(bytes));
}

} // namespace platform::shell
