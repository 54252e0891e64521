/*
 * Picks the picture of a result node from its kind, its type text and, for list rows, whether its
 * file is a symbolic link. The theme is settled once, by the first icon helper that needs it, and
 * the look-ups after that go to the theme by name, with Qt's own style or file icons as the
 * fallback. The tree's folder icon and the icons per file type are kept for the rest of the run,
 * so a theme changed later does not reach them.
 */
#include "app/views/NodeIcons.h"

#include "model/kinds/FATFile.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/PropertyTextOf.h"
#include "model/tree/TreeNode.h"

#include <QApplication>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QStyle>
#include <array>
#include <filesystem>
#include <initializer_list>

namespace {

// The themes every Debian desktop installs, the fuller first.
constexpr std::array<const char*, 2> InstalledThemes = {"Adwaita", "hicolor"};

// Qt's own search paths keep their place at the front, followed by .icons in the home folder and
// the icon folders of the data locations. A folder is added only when it exists and is not yet
// listed.
QStringList IconFolders()
{
    QStringList folders = QIcon::themeSearchPaths();
    QStringList candidates = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                       QStandardPaths::LocateDirectory);
    candidates.prepend(QDir::homePath() + QStringLiteral("/.icons"));
    for (const QString& folder : candidates)
        if (!folders.contains(folder) && QDir(folder).exists())
            folders << folder;
    return folders;
}

bool ThemeIsInstalled(const QStringList& folders, const QString& theme)
{
    for (const QString& folder : folders)
        if (QFileInfo::exists(folder + QLatin1Char('/') + theme + QStringLiteral("/index.theme")))
            return true;
    return false;
}

QString NodeText(const TreeNode& node, int32_t id)
{
    return QString::fromStdString(PropertyTextOf(node, id, true));
}

const QFileIconProvider& Provider()
{
    // One provider serves all look-ups; it is built on the first call, not at program start, when
    // there is no QApplication yet.
    static const QFileIconProvider provider;
    return provider;
}

QIcon Themed(const char* name, QStyle::StandardPixmap fallback)
{
    UseInstalledIconTheme();
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon FolderIcon()
{
    UseInstalledIconTheme();
    return QIcon::fromTheme(QStringLiteral("folder"), Provider().icon(QFileIconProvider::Folder));
}

QIcon SymbolicLinkIcon()
{
    // The fallback is an argument and so is made first, which means Themed has already settled the
    // theme when "inode-symlink" is looked up.
    return QIcon::fromTheme(QStringLiteral("inode-symlink"), Themed("emblem-symbolic-link", QStyle::SP_FileLinkIcon));
}

bool IsSymbolicLink(const TreeNode& node)
{
    const FATFile* attributes = node.GetAttributes();
    if (attributes == nullptr || attributes->GetTextValue(FILE_LOCATION).empty())
        return false;
    // With the error code, a path that is missing or can't be read gives false instead of an
    // exception.
    std::error_code error;
    return std::filesystem::is_symlink(std::filesystem::path(std::string(attributes->GetTextValue(FILE_LOCATION))),
                                       error);
}

// The tree shows a selected folder open.
QIcon TreeFolderIcon()
{
    // The pixmaps of the open folder are added for the Selected mode only, so an unselected item
    // keeps the closed one. The pair is put together once and shared by all tree items.
    static const QIcon icon = [] {
        QIcon pair = FolderIcon();
        const QIcon open = Themed("folder-open", QStyle::SP_DirOpenIcon);
        for (const QSize& size : open.availableSizes())
            pair.addPixmap(open.pixmap(size), QIcon::Selected);
        return pair;
    }();
    return icon;
}

QIcon VirtualFolderIcon()
{
    return Themed("folder-saved-search", QStyle::SP_DirLinkIcon);
}

// The first of the names the theme has; themes name a mail's picture differently (Adwaita has no
// "mail-message", only its read and unread marks).
QIcon FirstThemed(std::initializer_list<const char*> names, QStyle::StandardPixmap fallback)
{
    UseInstalledIconTheme();
    for (const char* name : names)
        if (QIcon::hasThemeIcon(QString::fromLatin1(name)))
            return QIcon::fromTheme(QString::fromLatin1(name));
    return QApplication::style()->standardIcon(fallback);
}

// A mail with attachments shows the paper clip, one without them a mail.
QIcon MailIcon(bool withAttachments)
{
    if (withAttachments)
        return FirstThemed({"mail-attachment"}, QStyle::SP_FileLinkIcon);
    return FirstThemed({"mail-message", "mail-read", "mail-unread", "emblem-mail"}, QStyle::SP_FileIcon);
}

// The theme's icon of the file's type, by its name only, or its generic one; null without either.
QIcon MimeTypeIcon(const QString& fileName)
{
    static const QMimeDatabase types;
    const QMimeType type = types.mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    // The exact type's icon goes before the generic one, which stands for a whole family of types.
    for (const QString& name : {type.iconName(), type.genericIconName()})
        if (QIcon::hasThemeIcon(name))
            return QIcon::fromTheme(name);
    return {};
}

// Asked by name only, so nothing on the disk is touched; one look-up per file type.
QIcon FileTypeIcon(const QString& fileName)
{
    UseInstalledIconTheme();
    static QHash<QString, QIcon> cache;
    // The lower-case suffix is the key, so "a.PDF" and "b.pdf" share one entry. Names without a
    // suffix share the empty key, and the first of them decides the icon for all.
    const QString key = QFileInfo(fileName).suffix().toLower();
    auto found = cache.find(key);
    if (found == cache.end()) {
        QIcon icon = MimeTypeIcon(fileName);
        if (icon.isNull())
            icon = Provider().icon(QFileInfo(fileName));
        // A desktop without an icon for the type still shows a plain file.
        found = cache.insert(key, icon.isNull() ? Provider().icon(QFileIconProvider::File) : icon);
    }
    return *found;
}

} // namespace

void UseInstalledIconTheme()
{
    // The static's initialiser does the work, so it runs on the first call only. A named theme
    // that has a "folder" icon is left as it is; the result only says whether a theme was found
    // and is not used further.
    static const bool chosen = [] {
        if (!QIcon::themeName().isEmpty() && QIcon::hasThemeIcon(QStringLiteral("folder")))
            return true;
        const QStringList folders = IconFolders();
        // The wider search paths are set before the theme is named, so a theme found in one of the
        // added folders can also be loaded from there. They stay set even when neither theme is
        // installed.
        QIcon::setThemeSearchPaths(folders);
        for (const char* theme : InstalledThemes) {
            if (ThemeIsInstalled(folders, QString::fromLatin1(theme))) {
                QIcon::setThemeName(QString::fromLatin1(theme));
                return true;
            }
        }
        return false;
    }();
    static_cast<void>(chosen);
}

QString NodeFileType(const TreeNode& node)
{
    return NodeText(node, FILE_TYPE);
}

bool IsVirtualFolder(const TreeNode& node)
{
    // Only the type text is compared, in either case; the node's kind is left to the callers,
    // which ask this for folders only.
    return NodeFileType(node).compare(QLatin1String("VFLD"), Qt::CaseInsensitive) == 0;
}

QIcon TreeItemIcon(const TreeNode& node)
{
    if (node.GetKind() == NodeKind::Folder && IsVirtualFolder(node))
        return VirtualFolderIcon();
    // In the tree a mail counts as having attachments when it has at least two children: with one
    // child the first is also the last, and with none both are the same null.
    if (node.GetKind() == NodeKind::Mail)
        return MailIcon(node.GetFirstChild() != node.GetLastChild());
    return TreeFolderIcon();
}

QIcon ListRowIcon(const TreeNode& node)
{
    switch (node.GetKind()) {
    case NodeKind::Folder: return IsVirtualFolder(node) ? VirtualFolderIcon() : FolderIcon();
    case NodeKind::Mail:
        // An empty or non-numeric text converts to 0, so a mail without these values gets the
        // plain mail icon.
        return MailIcon(NodeText(node, MAIL_NO_ATTACHMENTS).toInt() > 0 || NodeText(node, MAIL_COUNT).toInt() > 1);
    default: break;
    }
    // Only nodes that are neither folder nor mail get this far, so the disk is asked about links
    // for file rows alone.
    if (IsSymbolicLink(node))
        return SymbolicLinkIcon();
    const QString type = NodeFileType(node);
    // For the type "lnk" the suffix of the location text chooses the icon, not the type itself.
    if (type.compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0)
        return FileTypeIcon(NodeText(node, FILE_LOCATION));
    // The look-up wants a file name, so one is made up around the type: "pdf" becomes "x.pdf".
    return FileTypeIcon(QLatin1String("x.") + type);
}
