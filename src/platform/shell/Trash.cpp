#include "platform/shell/Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QString>

#include <cstdio>

namespace platform::shell {

bool MoveToTrash(std::string_view path)
{
    // File names are bytes: decoded as the file system encodes them, never as UTF-8 text.
    const QByteArray bytes(path.data(), static_cast<qsizetype>(path.size()));
    const QString name = QFile::decodeName(bytes);
    // The home trash lives in the data folder, which Qt does not make itself; without it Qt falls
    // back to the working folder.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!data.isEmpty())
        QDir().mkpath(data);
    QString inTrash;
    if (!QFile::moveToTrash(name, &inTrash))
        return false;
    if (QFileInfo(inTrash).isAbsolute())
        return true;
    // Not a trash at all: the entry goes back to its place and the trash is reported as failed.
    const QByteArray moved = QFile::encodeName(inTrash);
    if (std::rename(moved.constData(), bytes.constData()) == 0) {
        const QString info = QFileInfo(inTrash).path() + QStringLiteral("/../info/") + QFileInfo(inTrash).fileName()
            + QStringLiteral(".trashinfo");
        QFile::remove(info);
        // The two folders Qt made there go too, when they hold nothing else.
        QDir().rmdir(QFileInfo(info).path());
        QDir().rmdir(QFileInfo(inTrash).path());
    }
    return false;
}

} // namespace platform::shell
