// The text of one story (main text, header or footer) as a sequence of items: characters, tabs,
// page breaks, paragraph marks and page-number fields, each with the index of its run format.
// The story's last paragraph has no stored mark; it is always there, also in an empty story.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/office/word/StoryText.h"

namespace platform::office::word {

// The insertion point or extended selection of a story, and the format of what is typed next.
struct StorySelection {
    size_t start = 0;
    size_t end = 0;
    uint32_t typingFormat = 0;

    bool Collapsed() const { return start == end; }
};

enum class StoryKind : uint8_t { Main, Header, Footer };

struct Story {
    StoryText items;
    StorySelection selection;

    size_t Size() const { return items.size(); }
    // The format of the item before a position, which is what typing there continues with.
    uint32_t FormatBefore(size_t position) const;
};

} // namespace platform::office::word
