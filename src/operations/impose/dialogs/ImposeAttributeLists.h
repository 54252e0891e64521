// The two attribute lists of the impose dialogs: sorted without regard to ASCII case, with
// multiple selection, each entry carrying a number (an attribute id or a position).
#pragma once

#include <QString>
#include <vector>

class QListWidget;
class QWidget;

QListWidget* MakeImposeList(QWidget* parent, int id);
void AddImposeEntry(QListWidget& list, const QString& text, int data);
// The number each entry carries, from the top.
std::vector<int> ImposeEntryData(const QListWidget& list);
// Moves the selected entries (or all) to the other list.
void MoveImposeEntries(QListWidget& from, QListWidget& to, bool all);
