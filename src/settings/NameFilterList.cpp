/*
 * Keeps the non-empty texts of a name filter in order, duplicates included, and returns copies by
 * position.
 */
#include "settings/NameFilterList.h"

void NameFilterList::Append(std::string_view text)
{
    if (!text.empty())
        strings_.emplace_back(text);
}

std::optional<std::string> NameFilterList::GetAt(uint16_t n) const
{
    if (n > strings_.size() || strings_.empty())
        return std::nullopt;
    return strings_[n == 0 ? 0 : n - 1u];
}
