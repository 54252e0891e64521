/*
 * Walks down the menus one path part at a time, taking the first action whose text without its &
 * marks equals the part, case included.
 */
#include "app/views/MenuPath.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

QAction* FindMenuAction(const QMenuBar& bar, const QString& path)
{
    QList<QAction*> actions = bar.actions();
    QAction* found = nullptr;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        found = nullptr;
        for (QAction* action : actions) {
            if (QString(action->text()).remove(QLatin1Char('&')) == part) {
                found = action;
                break;
            }
        }
        if (found == nullptr)
            return nullptr;
        // An item without a submenu leaves an empty list, so a further path part ends in null.
        actions = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>();
    }
    return found;
}
