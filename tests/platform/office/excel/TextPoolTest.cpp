#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/office/excel/workbook/TextPool.h"

using platform::excel::TextPool;

// Many texts, short and one longer than a block's share, through several growths of the index:
// each is held once, under one number, with its own bytes.
TEST(TextPool, EachTextIsHeldOnceUnderOneNumber)
{
    TextPool pool;
    EXPECT_EQ(pool.Intern(""), TextPool::EmptyText);
    std::vector<std::string> texts;
    for (int i = 0; i < 20000; ++i)
        texts.push_back("/tree/folder " + std::to_string(i % 700) + "/file " + std::to_string(i));
    texts.push_back(std::string(100000, 'x'));
    texts.push_back(std::string("a\0b", 3));
    std::vector<uint32_t> ids;
    for (const std::string& text : texts)
        ids.push_back(pool.Intern(text));
    EXPECT_EQ(pool.Count(), texts.size() + 1);
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(pool.Intern(texts[i]), ids[i]) << i;
        ASSERT_EQ(pool.Text(ids[i]), texts[i]) << i;
        ASSERT_EQ(pool.Find(texts[i]), ids[i]) << i;
    }
    EXPECT_EQ(pool.Find("a"), std::nullopt);
    EXPECT_EQ(pool.Find(std::string(99999, 'x')), std::nullopt);
}
