/*
 * Looks one item back for the format to continue; a paragraph's start or an out-of-range position
 * gives format 0.
 */
#include "platform/office/word/Story.h"

namespace platform::office::word {

uint32_t Story::FormatBefore(size_t position) const
{
    if (position == 0 || position > items.size())
        return 0;
    const Item before = items[position - 1];
    return before.kind == ItemKind::ParagraphEnd ? 0 : before.format;
}

} // namespace platform::office::word
