// The icons of result nodes: the tree's folder, mail and virtual-folder pictures, and the row
// icons of the list taken from the desktop's icon theme by file type.
#pragma once

#include <QIcon>

class TreeNode;

// The FILE_TYPE text of a node, tabs and line ends made blanks.
QString NodeFileType(const TreeNode& node);
bool IsVirtualFolder(const TreeNode& node);

QIcon TreeItemIcon(const TreeNode& node);
QIcon ListRowIcon(const TreeNode& node);
