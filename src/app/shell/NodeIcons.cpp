/*
 * Chooses the picture of a result node, once for the tree and once for the list. Both entry points
 * branch on the node's kind and share the mail and virtual-folder helpers, which ask the icon
 * theme by name and fall back to a standard pixmap of the current style. The tree has one picture
 * for all its other nodes, while the list looks other rows up by file type. The tree's folder icon
 * and the file-type icons are built at first use and kept in function-local statics.
 */
#include "app/shell/NodeIcons.h"

#include "model/PropertyIds.h"
#include "model/TreeNode.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QStyle>
#include <array>

namespace {

// A null text becomes an empty string, so callers can compare it or call toInt() on it without a
// check; toInt() then gives 0.
QString NodeText(const TreeNode& node, int32_t id)
{
    std::array<char, 1024> buffer{};
    const char* text = node.GetPropertyText(id, buffer, true);
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

const QFileIconProvider& Provider()
{
    static const QFileIconProvider provider;
    return provider;
}

QIcon Themed(const char* name, QStyle::StandardPixmap fallback)
{
    return QIcon::fromTheme(QString::fromLatin1(name), QApplication::style()->standardIcon(fallback));
}

QIcon FolderIcon()
{
    return Provider().icon(QFileIconProvider::Folder);
}

// The tree shows a selected folder open.
QIcon TreeFolderIcon()
{
    static const QIcon icon = [] {
        QIcon pair = FolderIcon();
        const QIcon open = Themed("folder-open", QStyle::SP_DirOpenIcon);
        // Pixmaps added under Selected are what the view paints for a selected item. An icon that
        // reports no sizes adds none, and the closed folder then serves both states.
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

QIcon MailIcon(bool withAttachments)
{
    return withAttachments ? Themed("mail-attachment", QStyle::SP_FileLinkIcon)
                           : Themed("mail-message", QStyle::SP_FileIcon);
}

// Asked by name only, so nothing on the disk is touched; one look-up per file type.
QIcon FileTypeIcon(const QString& fileName)
{
    static QHash<QString, QIcon> cache;
    // The key is the lower-cased part after the last dot, so "a.PDF" and "b.pdf" share one entry
    // and names without a suffix share the empty key.
    const QString key = QFileInfo(fileName).suffix().toLower();
    auto found = cache.find(key);
    if (found == cache.end()) {
        // A desktop without an icon for the type still shows a plain file.
        QIcon icon = Provider().icon(QFileInfo(fileName));
        found = cache.insert(key, icon.isNull() ? Provider().icon(QFileIconProvider::File) : icon);
    }
    return *found;
}

} // namespace

QString NodeFileType(const TreeNode& node)
{
    return NodeText(node, FILE_TYPE);
}

bool IsVirtualFolder(const TreeNode& node)
{
    return NodeFileType(node).compare(QLatin1String("VFLD"), Qt::CaseInsensitive) == 0;
}

QIcon TreeItemIcon(const TreeNode& node)
{
    if (node.GetKind() == NodeKind::Folder && IsVirtualFolder(node))
        return VirtualFolderIcon();
    // Different first and last children mean at least two: more than the mail's message alone.
    if (node.GetKind() == NodeKind::Mail)
        return MailIcon(node.GetFirstChild() != node.GetLastChild());
    return TreeFolderIcon();
}

QIcon ListRowIcon(const TreeNode& node)
{
    switch (node.GetKind()) {
    case NodeKind::Folder:
        return IsVirtualFolder(node) ? VirtualFolderIcon() : FolderIcon();
    case NodeKind::Mail:
        // The list goes by stored properties, not by children as the tree does. Missing or
        // non-numeric text counts as 0, so such a mail gets the plain picture.
        return MailIcon(NodeText(node, MAIL_NO_ATTACHMENTS).toInt() > 0 || NodeText(node, MAIL_COUNT).toInt() > 1);
    default:
        break;
    }
    const QString type = NodeFileType(node);
    // A link is looked up by the suffix of its stored location, not as type "lnk".
    if (type.compare(QLatin1String("lnk"), Qt::CaseInsensitive) == 0)
        return FileTypeIcon(NodeText(node, FILE_LOCATION));
    // The made-up name only carries the suffix: type "PDF" gives "x.PDF" and the cache key "pdf".
    return FileTypeIcon(QLatin1String("x.") + type);
}
