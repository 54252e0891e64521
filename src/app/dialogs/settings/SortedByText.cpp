/*
 * Keeps list widgets and text vectors in case-blind order, with each item's id in its Qt::UserRole
 * data.
 */
#include "app/dialogs/settings/SortedByText.h"

#include "model/values/NameCompare.h"
#include "platform/widgets/QtText.h"

#include <QListWidget>
#include <algorithm>

bool SortsBefore(std::string_view text, int32_t id, std::string_view otherText, int32_t otherId)
{
    const int order = CompareIgnoringCase(text, otherText);
    // The id decides only between equal texts: ("ab", 3) goes before ("AB", 7).
    return order != 0 ? order < 0 : id < otherId;
}

int32_t ItemId(const QListWidget& list, int row)
{
    const QListWidgetItem* item = list.item(row);
    // A row outside the list gives -1.
    return item != nullptr ? item->data(Qt::UserRole).toInt() : -1;
}

void InsertSorted(QListWidget& list, const QString& text, int32_t id)
{
    const std::string key = ToUtf8(text);
    int row = 0;
    // Stops at the first row the new item sorts before, so the list must already be in this order.
    while (row < list.count() && !SortsBefore(key, id, ToUtf8(list.item(row)->text()), ItemId(list, row)))
        ++row;
    auto* item = new QListWidgetItem(text);
    item->setData(Qt::UserRole, id);
    list.insertItem(row, item);
}

std::vector<std::string> SortedTexts(std::vector<std::string> texts)
{
    std::stable_sort(texts.begin(), texts.end(),
                     [](const std::string& a, const std::string& b) { return CompareIgnoringCase(a, b) < 0; });
    return texts;
}
