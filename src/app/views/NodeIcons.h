// The icons of result nodes: the tree's folder, mail and virtual-folder pictures, and the row
// icons of the list taken from the desktop's icon theme by file type; a symbolic link shows the
// theme's link icon.
#pragma once

#include <QIcon>

class TreeNode;

// The FILE_TYPE text of a node, tabs and line ends made blanks.
QString NodeFileType(const TreeNode& node);
bool IsVirtualFolder(const TreeNode& node);

// Outside a desktop session no icon theme is named and every row would show the plain file icon:
// then the first installed of Adwaita and hicolor is used. Once per run; later calls do nothing.
void UseInstalledIconTheme();

QIcon TreeItemIcon(const TreeNode& node);
QIcon ListRowIcon(const TreeNode& node);
