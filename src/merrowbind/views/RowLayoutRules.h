// The style rules that lay out the rows and the level buttons of a data view once for the whole
// page, so a large tree costs nothing per row: the rows are indented by their "level" attribute,
// their hidden cells are hidden by the class "qdxHidden", and the level buttons wrap in a bar of
// bounded width, so a deep tree keeps its names on screen.
#pragma once

#include "merrowbind/views/PageWriter.h"

#include <cstdint>
#include <string_view>

namespace merrowbind::views {

// The classes of the level buttons' header cell and of the table that holds the buttons.
inline constexpr std::string_view LevelHeadClass = "qdxLevelHead";
inline constexpr std::string_view LevelBarClass = "qdxLevelBar";

// The indentation of one level in pixels: 20, less in a tree deeper than 12 levels, so that the
// deepest row is indented by about 240 pixels at most (and a level by 2 pixels at least).
int32_t LevelIndent(int32_t deepestLevel);

// The rules for rows down to one level below the deepest folder of the module state's document.
void WriteRowLayoutRules(PageWriter& page);

} // namespace merrowbind::views
