#include <gtest/gtest.h>

#include "model/kinds/FATFile.h"
#include "model/attributes/ModelSettings.h"
#include "model/values/SharedText.h"
#include "model/values/TextPropertyValue.h"
#include "model/ModelTestSupport.h"

#include <string>
#include <utility>

namespace {

using namespace std::string_literals;

const TextPropertyValue& AsText(const PropertyValue* value)
{
    return dynamic_cast<const TextPropertyValue&>(*value);
}

TEST(SharedText, HoldsEveryTextWholeAndTellsNullFromEmpty)
{
    const SharedText null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.Data(), nullptr);
    EXPECT_EQ(null.View(), "");
    for (const std::string& text : {""s, "a"s, "fifteen chars.."s, std::string(5000, 'x'), "a\0b\0"s}) {
        const SharedText held(text);
        EXPECT_FALSE(held.IsNull());
        EXPECT_EQ(held.View(), text);
        ASSERT_NE(held.Data(), nullptr);
        EXPECT_EQ(held.Data()[text.size()], '\0');
    }
}

TEST(SharedText, CopiesShareAndOutliveTheOriginal)
{
    SharedText copy;
    {
        SharedText original(std::string(300, 'p'));
        copy = original;
        EXPECT_TRUE(copy.SharesWith(original));
        SharedText moved(std::move(original));
        EXPECT_TRUE(original.IsNull()); // NOLINT(bugprone-use-after-move): a moved text is null
        EXPECT_TRUE(moved.SharesWith(copy));
    }
    EXPECT_EQ(copy.View(), std::string(300, 'p'));
    copy = copy;
    EXPECT_EQ(copy.View().size(), 300u);
    copy = SharedText("other");
    EXPECT_EQ(copy.View(), "other");
    EXPECT_FALSE(copy.SharesWith(SharedText("other")));
    EXPECT_FALSE(SharedText().SharesWith(SharedText()));
}

TEST(SharedText, TailsShareTheBlockAndEndWithIt)
{
    SharedText tail;
    {
        const SharedText whole("/data/sub/file.txt");
        tail = whole.Tail(8);
        EXPECT_TRUE(tail.SharesWith(whole));
        EXPECT_EQ(whole.Tail(99).View(), "/data/sub/file.txt");
        EXPECT_EQ(whole.Tail(0).View(), "");
        EXPECT_FALSE(whole.Tail(0).IsNull());
    }
    EXPECT_EQ(tail.View(), "file.txt");
    EXPECT_STREQ(tail.Data(), "file.txt");
    EXPECT_EQ(tail.Tail(3).View(), "txt");
    const SharedText copy(tail);
    EXPECT_EQ(copy.View(), "file.txt");
    EXPECT_TRUE(SharedText().Tail(2).IsNull());

    const SharedText huge(std::string(70000, 'h') + "end"); // a start too far in: a copy of its own
    const SharedText far = huge.Tail(3);
    EXPECT_EQ(far.View(), "end");
    EXPECT_FALSE(far.SharesWith(huge));
    EXPECT_EQ(huge.Tail(60000).View(), std::string(59997, 'h') + "end");
    EXPECT_TRUE(huge.Tail(60000).SharesWith(huge));
}

TEST(SharedText, TextValueCopiesAnswerTheSameAndChangeApart)
{
    for (const std::string& text : {""s, "abc"s, std::string(90, 'l')}) {
        TextPropertyValue value;
        value.SetRawValue(text.c_str());
        const OwnedPtr<PropertyValue> copy = PropertyValue::Copy(&value);
        EXPECT_TRUE(AsText(copy.Get()).Value().SharesWith(value.Value()));
        EXPECT_EQ(copy->GetText(), value.GetText());
        EXPECT_EQ(copy->GetTextLength(), value.GetTextLength());
        EXPECT_EQ(copy->GetSize(), value.GetSize());
        EXPECT_TRUE(copy->IsEqual(value));
        value.SetRawValue(value.GetRawValue()); // its own text, replaced by itself
        EXPECT_EQ(value.GetText(), text);
        value.SetRawValue("changed");
        EXPECT_EQ(copy->GetText(), text);
        value.SetRawValue(nullptr);
        EXPECT_EQ(value.GetRawValue(), nullptr);
        EXPECT_EQ(copy->GetText(), text);
    }
    const TextPropertyValue null;
    EXPECT_EQ(PropertyValue::Copy(&null)->GetRawValue(), nullptr);
}

TEST(SharedText, EqualStoredTextsShareTheirCharacters)
{
    TheModelSettings() = ModelSettings();
    const CountedRef<AttributeTemplate> catalogue = NewTemplate();
    FATFile file(catalogue.Get(), 0, 0);
    ASSERT_TRUE(StoreText(file, INDEX_TAG, "/home/a/long enough to leave the string's own buffer"));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "/home/a/long enough to leave the string's own buffer", INDEX_TAG));
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    EXPECT_TRUE(StoreText(file, INDEX_TAG, "0.1")); // the other value goes its own way
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "/home/a/long enough to leave the string's own buffer");

    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.2", INDEX_TAG));
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "0.2");
    EXPECT_FALSE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.1\0tail"s, INDEX_TAG)); // up to the first null character
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "1", INDEX_TAG)); // a tail
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "1");
    EXPECT_EQ(file.GetValue(TREE_PATH)->GetTextLength(), 2u);
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.", INDEX_TAG)); // the head is no tail
    EXPECT_FALSE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    EXPECT_TRUE(file.StoreTextLike(TREE_PATH, "", FILE_NAME)); // an id without a slot shares nothing
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "");
    EXPECT_FALSE(file.StoreTextLike(FILE_NAME, "x", INDEX_TAG));
}

} // namespace
