/*
 * Builds, fills and reads sorted lists and moves entries between them, with a private item class
 * setting the order. Callers know an entry by the number stored under its user role, not by its
 * row, which changes as entries come and go.
 */
#include "operations/impose/dialogs/ImposeAttributeLists.h"

#include "model/values/NameCompare.h"
#include "platform/widgets/NamedWidget.h"
#include "platform/widgets/QtText.h"

#include <QListWidget>

namespace {

class SortedEntry : public QListWidgetItem {
public:
    SortedEntry(const QString& text, int data) : QListWidgetItem(text), key_(ToUtf8(text))
    {
        setData(Qt::UserRole, data);
    }

    bool operator<(const QListWidgetItem& other) const override
    {
        const auto* entry = dynamic_cast<const SortedEntry*>(&other);
        if (entry == nullptr)
            return QListWidgetItem::operator<(other);
        const int order = CompareIgnoringCase(key_, entry->key_);
        // Names equal but for case are ordered by number: "Title" with 3 comes before "title" with
        // 7.
        return order != 0 ? order < 0 : data(Qt::UserRole).toInt() < other.data(Qt::UserRole).toInt();
    }

private:
    std::string key_;
};

} // namespace

QListWidget* MakeImposeList(QWidget* parent, int id)
{
    auto* list = Named(new QListWidget(parent), id);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(true);
    return list;
}

void AddImposeEntry(QListWidget& list, const QString& text, int data)
{
    list.addItem(new SortedEntry(text, data));
}

std::vector<int> ImposeEntryData(const QListWidget& list)
{
    std::vector<int> data;
    for (int row = 0; row < list.count(); ++row)
        data.push_back(list.item(row)->data(Qt::UserRole).toInt());
    return data;
}

void MoveImposeEntries(QListWidget& from, QListWidget& to, bool all)
{
    // Rows are taken from the bottom up, since takeItem shifts those below: taking row 2 leaves
    // rows 0 and 1 in place.
    for (int row = from.count() - 1; row >= 0; --row) {
        if (!all && !from.item(row)->isSelected())
            continue;
        QListWidgetItem* entry = from.takeItem(row);
        entry->setSelected(false);
        to.addItem(entry);
    }
}
