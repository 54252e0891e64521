// The order of the program's lists "sorted by text": ASCII letters without regard to case (other
// bytes as they are), equal texts by their ids.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QListWidget;
class QString;

bool SortsBefore(std::string_view text, int32_t id, std::string_view otherText, int32_t otherId);

// Adds an item with the text and the id as its data (Qt::UserRole) at its sorted place.
void InsertSorted(QListWidget& list, const QString& text, int32_t id);

// The id an item of such a list carries.
int32_t ItemId(const QListWidget& list, int row);

// Texts in that order (equal texts keep their order).
std::vector<std::string> SortedTexts(std::vector<std::string> texts);
