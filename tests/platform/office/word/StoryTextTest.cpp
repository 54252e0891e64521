// The compact story text gives back exactly the items it was given, with their formats, through
// inserts, erases and reformatting anywhere in a long text of mixed one- and many-byte
// characters: checked against a plain list of the same items.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/office/word/StoryText.h"

namespace {

using platform::office::word::Item;
using platform::office::word::ItemKind;
using platform::office::word::StoryText;

bool Same(const Item& a, const Item& b)
{
    return a.kind == b.kind && a.ch == b.ch && a.format == b.format;
}

// Every position read both ways: at random and in order.
void ExpectEqual(const StoryText& text, const std::vector<Item>& expected)
{
    ASSERT_EQ(text.size(), expected.size());
    StoryText::Cursor cursor(text);
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_TRUE(Same(text[i], expected[i])) << "at " << i;
        ASSERT_FALSE(cursor.AtEnd());
        ASSERT_TRUE(Same(cursor.Next(), expected[i])) << "reading on at " << i;
    }
    EXPECT_TRUE(cursor.AtEnd());
}

// Items of every kind and characters of one to four bytes, in runs of a few formats.
std::vector<Item> Items(size_t count, uint32_t seed)
{
    static constexpr char32_t Characters[] = {U'a', U'\u00E9', U'\u20AC', U'\U0001F600', U'&', U'z'};
    std::vector<Item> items;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t n = static_cast<uint32_t>(i) * 2654435761u + seed;
        const uint32_t format = (n >> 20) % 3 == 0 ? seed % 4 : (static_cast<uint32_t>(i) / 50) % 3;
        switch (n % 23) {
        case 0: items.push_back({ItemKind::ParagraphEnd, 0, format}); break;
        case 1: items.push_back({ItemKind::Tab, 0, format}); break;
        case 2: items.push_back({ItemKind::PageBreak, 0, format}); break;
        case 3: items.push_back({ItemKind::PageField, 0, format}); break;
        case 4: items.push_back({ItemKind::NumPagesField, 0, format}); break;
        default: items.push_back({ItemKind::Char, Characters[(n >> 8) % 6], format});
        }
    }
    return items;
}

StoryText Text(const std::vector<Item>& items)
{
    StoryText text;
    for (const Item& item : items)
        text.push_back(item);
    return text;
}

TEST(StoryText, KeepsEveryItemThroughEditsAnywhere)
{
    std::vector<Item> expected = Items(20000, 7);
    StoryText text = Text(expected);
    ExpectEqual(text, expected);

    struct Edit {
        size_t at;
        size_t count; // inserted items, or erased ones when `erase`
        bool erase;
    };
    // Across the start, the end, the blocks the text keeps its offsets in, and a read in between.
    const Edit edits[] = {{0, 5, false},        {4095, 3, false}, {4096, 10, true}, {12000, 4000, false},
                          {SIZE_MAX, 7, false}, {1, 8190, true},  {0, 1, true},     {5000, 1, false}};
    uint32_t seed = 11;
    for (const Edit& edit : edits) {
        const size_t at = std::min(edit.at, text.size()); // SIZE_MAX: the end
        SCOPED_TRACE(at);
        (void)text[std::min(at + 3000, text.size() - 1)]; // offsets past the edit are known before it
        if (edit.erase) {
            text.Erase(at, at + edit.count);
            expected.erase(expected.begin() + static_cast<std::ptrdiff_t>(at),
                           expected.begin() + static_cast<std::ptrdiff_t>(at + edit.count));
        } else {
            const std::vector<Item> inserted = Items(edit.count, seed++);
            text.Insert(at, Text(inserted));
            expected.insert(expected.begin() + static_cast<std::ptrdiff_t>(at), inserted.begin(), inserted.end());
        }
        ExpectEqual(text, expected);
    }

    text.Reformat(100, 9000, [](uint32_t format) { return format + 10; });
    for (size_t i = 100; i < 9000; ++i)
        expected[i].format += 10;
    ExpectEqual(text, expected);
    text.Reformat(0, text.size(), [](uint32_t) { return 3u; });
    for (Item& item : expected)
        item.format = 3;
    ExpectEqual(text, expected);
    text.pop_back();
    expected.pop_back();
    ExpectEqual(text, expected);
}

} // namespace
