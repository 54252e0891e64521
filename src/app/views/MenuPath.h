// Finding a menu item by the path of its visible texts, such as "File/Inspect/Folder..."
// (mnemonic marks ignored).
#pragma once

#include <QString>

class QAction;
class QMenuBar;

QAction* FindMenuAction(const QMenuBar& bar, const QString& path);
