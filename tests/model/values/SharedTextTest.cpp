/*
 * Exercises a text value that shares its characters between copies, tails and joins, and the
 * property values built on it. The first tests take the text alone: what a null is, who keeps the
 * characters alive once the original has gone, and where a tail starts. The joined-text tests
 * compare every accessor with a plain std::string, then try a very long chain and several reading
 * threads. The last tests store texts in a FATFile and use SharesWith to see whether two
 * attributes hold the same characters or separate ones, since the text read back is the same
 * either way.
 */
#include <gtest/gtest.h>

#include "model/kinds/FATFile.h"
#include "model/values/SharedText.h"
#include "model/values/TextPropertyValue.h"
#include "model/ModelTestSupport.h"

#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::string_literals;

// The reference form of dynamic_cast throws std::bad_cast on a value of another type, so a wrong
// type fails the test instead of giving a null to read through. The pointer itself must not be
// null.
const TextPropertyValue& AsText(const PropertyValue* value)
{
    return dynamic_cast<const TextPropertyValue&>(*value);
}

TEST(SharedText, HoldsEveryTextWholeAndTellsNullFromEmpty)
{
    const SharedText null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.Data(), nullptr);
    // A null text views as empty, so a caller that must tell the two apart has to ask IsNull or
    // Data.
    EXPECT_EQ(null.View(), "");
    // The s suffix keeps embedded null characters: the last text is four characters long, where a
    // plain C string would end after "a".
    for (const std::string& text : {""s, "a"s, "fifteen chars.."s, std::string(5000, 'x'), "a\0b\0"s}) {
        const SharedText held(text);
        EXPECT_FALSE(held.IsNull());
        EXPECT_EQ(held.View(), text);
        ASSERT_NE(held.Data(), nullptr);
        // The terminator sits one past the characters View counts, at index 4 for "a\0b\0", so
        // Data can be passed on as a C string.
        EXPECT_EQ(held.Data()[text.size()], '\0');
    }
}

TEST(SharedText, CopiesShareAndOutliveTheOriginal)
{
    SharedText copy;
    {
        SharedText original(std::string(300, 'p'));
        // Both original and moved are destroyed at the closing brace, which leaves copy as the
        // only holder when it is read afterwards.
        copy = original;
        EXPECT_TRUE(copy.SharesWith(original));
        SharedText moved(std::move(original));
        EXPECT_TRUE(original.IsNull()); // NOLINT(bugprone-use-after-move): a moved text is null
        EXPECT_TRUE(moved.SharesWith(copy));
    }
    EXPECT_EQ(copy.View(), std::string(300, 'p'));
    // Self-assignment must not release the characters before taking them again; with copy as the
    // last holder they would be gone.
    copy = copy;
    EXPECT_EQ(copy.View().size(), 300u);
    copy = SharedText("other");
    EXPECT_EQ(copy.View(), "other");
    // SharesWith compares storage and not content: equal characters built twice are two blocks,
    // and two nulls have no block to share.
    EXPECT_FALSE(copy.SharesWith(SharedText("other")));
    EXPECT_FALSE(SharedText().SharesWith(SharedText()));
}

TEST(SharedText, TailsShareTheBlockAndEndWithIt)
{
    SharedText tail;
    {
        const SharedText whole("/data/sub/file.txt");
        // Tail counts from the end: 8 of these 18 characters start at offset 10, giving
        // "file.txt". A count beyond the length, such as 99, gives the whole text, and 0 gives an
        // empty text that is not null.
        tail = whole.Tail(8);
        EXPECT_TRUE(tail.SharesWith(whole));
        EXPECT_EQ(whole.Tail(99).View(), "/data/sub/file.txt");
        EXPECT_EQ(whole.Tail(0).View(), "");
        EXPECT_FALSE(whole.Tail(0).IsNull());
    }
    EXPECT_EQ(tail.View(), "file.txt");
    // A tail runs to the end of the whole text, so the terminator of the whole also ends the tail
    // and no copy is needed for a C string.
    EXPECT_STREQ(tail.Data(), "file.txt");
    EXPECT_EQ(tail.Tail(3).View(), "txt");
    const SharedText copy(tail);
    EXPECT_EQ(copy.View(), "file.txt");
    // The tail of a null stays null, unlike the zero-length tail of a real text above.
    EXPECT_TRUE(SharedText().Tail(2).IsNull());

    const SharedText huge(std::string(70000, 'h') + "end"); // a start too far in: a copy of its own
    // The text has 70003 characters, so this tail would start at offset 70000 and gets its own
    // copy. Tail(60000) below starts at 10003 and still shares. Both must read correctly; only the
    // sharing differs.
    const SharedText far = huge.Tail(3);
    EXPECT_EQ(far.View(), "end");
    EXPECT_FALSE(far.SharesWith(huge));
    EXPECT_EQ(huge.Tail(60000).View(), std::string(59997, 'h') + "end");
    EXPECT_TRUE(huge.Tail(60000).SharesWith(huge));
}

// A joined text reads as its whole text through every accessor, whatever its start is made of.
TEST(SharedText, JoinedTextsReadAsTheirWholeText)
{
    const std::string base = "/data/a folder named long enough/sub"; // long enough to be held, not copied
    const SharedText folder(base);
    const SharedText deeper = SharedText::Joined(folder, "/deeper");
    const SharedText longStart(std::string(70000, 's'));
    // The expected whole is put together with std::string alone, so it does not depend on the
    // joining under test.
    struct Case {
        const char* what;
        SharedText start;
        std::string end;
        std::string whole;
    };
    // The offsets follow from the lengths: base has 36 characters and "/deeper" 7. The last 30 of
    // base start at 6, and the last 30 of the joined 43 start at 13, which is 36 + 7 - 30, so that
    // tail begins inside base and runs across the join.
    const std::vector<Case> cases = {
        {"plain start", folder, "/file.txt", base + "/file.txt"},
        {"a tail as start", folder.Tail(30), "/x", base.substr(base.size() - 30) + "/x"},
        {"a joined start", deeper, "/f", base + "/deeper/f"},
        {"a joined tail as start", deeper.Tail(30), "/g", (base + "/deeper").substr(base.size() + 7 - 30) + "/g"},
        {"a start too short to hold", deeper.Tail(9), "/g", "ub/deeper/g"},
        {"an empty end", folder, "", base},
        {"an empty start", SharedText(""), "alone", "alone"},
        {"a null start", SharedText(), "alone", "alone"},
        {"a start past the tail limit", longStart, "/end", std::string(70000, 's') + "/end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SharedText joined = SharedText::Joined(c.start, c.end);
        // Size, Copy and Equals are asked before View or Data is first called on this object, so
        // they meet the text before anything here has requested it in one piece.
        EXPECT_EQ(joined.Size(), c.whole.size());
        EXPECT_EQ(joined.Copy(), c.whole);
        EXPECT_TRUE(joined.Equals(c.whole));
        EXPECT_FALSE(joined.Equals(c.whole + "x"));
        // Same length, different first character: a comparison that stopped at the length or at
        // the joined end would wrongly accept it. None of the whole texts begins with x.
        EXPECT_FALSE(joined.Equals("x" + c.whole.substr(1)));
        // The counts fall on both sides of the join: c.end.size() cuts exactly at it and two more
        // reaches into the start. For the end "/x" after base's tail, 2 gives "/x" and 4 gives
        // "ub/x". Counts beyond a short whole are skipped, as 7 is for "alone".
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, c.end.size(), c.end.size() + 2, c.whole.size()})
            if (n <= c.whole.size()) {
                const std::string tail = c.whole.substr(c.whole.size() - n);
                EXPECT_TRUE(joined.EndsWith(tail)) << n;
                EXPECT_EQ(joined.Tail(n).Copy(), tail) << n;
                EXPECT_EQ(joined.Tail(n).View(), tail) << n;
                EXPECT_STREQ(joined.Tail(n).Data(), tail.c_str()) << n;
            }
        // A suffix one character longer than the text must be refused without reading before its
        // beginning.
        EXPECT_FALSE(joined.EndsWith("#" + c.whole));
        EXPECT_EQ(joined.View(), c.whole);
        EXPECT_STREQ(joined.Data(), c.whole.c_str());
        EXPECT_EQ(joined.View().data(), joined.Data()); // laid out once, then kept
    }
}

TEST(SharedText, AJoinedTextOutlivesItsStartAndSharesWithItsCopiesAndTails)
{
    SharedText joined;
    SharedText name;
    {
        const SharedText folder(std::string(300, 'f'));
        joined = SharedText::Joined(folder, "/name.txt");
        // These 8 characters lie wholly within the joined end, yet the tail still counts as
        // sharing with the joined text.
        name = joined.Tail(8);
    }
    EXPECT_TRUE(name.SharesWith(joined));
    EXPECT_EQ(name.View(), "name.txt");
    // The folder object is gone by now, so the 300 characters can be read only because the join
    // keeps its start alive.
    EXPECT_EQ(joined.View(), std::string(300, 'f') + "/name.txt");
    const SharedText copy(joined);
    EXPECT_TRUE(copy.SharesWith(joined));
    // The copy returns the same pointer, so the laid-out characters are shared and not made once
    // per copy.
    EXPECT_EQ(copy.Data(), joined.Data());
}

// Each link lets go of the one before it: a chain far longer than any stack's depth goes in a loop.
TEST(SharedText, ALongChainOfJoinsIsReadAndReleased)
{
    SharedText chain("r");
    // Each pass overwrites chain with a text built from its old value, so afterwards only the
    // newest text can keep the earlier pieces alive.
    for (int i = 0; i < 200000; ++i)
        chain = SharedText::Joined(chain, "/");
    EXPECT_EQ(chain.Size(), 200001u);
    EXPECT_TRUE(chain.Equals("r" + std::string(200000, '/')));
    // The only r stands at the very front, 200000 characters before the end, so the last three
    // characters are all slashes.
    EXPECT_FALSE(chain.EndsWith("r//"));
    EXPECT_EQ(chain.Copy().front(), 'r');
    chain = SharedText();
    EXPECT_TRUE(chain.IsNull());
}

// Searches read one tree from several threads: they all see one laid-out text.
TEST(SharedText, ThreadsLayingOutOneJoinedTextAllReadTheSameCharacters)
{
    // Nothing reads the text before the threads start, so the first Data call, and any laying out
    // it causes, happens among the eight readers.
    const SharedText joined = SharedText::Joined(SharedText(std::string(1000, 'a')), "/b");
    std::vector<const char*> seen(8);
    std::vector<std::thread> readers;
    // The vector has its full size beforehand and each thread writes only its own element, so the
    // results need no lock. The index is captured by value because the loop changes it while
    // threads run.
    for (std::size_t i = 0; i < seen.size(); ++i)
        readers.emplace_back([&, i] { seen[i] = joined.Data(); });
    for (std::thread& reader : readers)
        reader.join();
    // The elements are read only after every join, which orders the writes of the threads before
    // these reads.
    for (const char* data : seen) {
        EXPECT_EQ(data, seen.front());
        EXPECT_EQ(std::string(data), std::string(1000, 'a') + "/b");
    }
}

TEST(SharedText, JoinedTextValuesAnswerAsPlainOnes)
{
    const std::string whole = "/home/user/folder/file.txt";
    TextPropertyValue plain;
    // One value takes a plain C string and the other a joined text; every answer below must be the
    // same for both.
    plain.SetRawValue(whole.c_str());
    TextPropertyValue joined;
    joined.SetValue(SharedText::Joined(SharedText("/home/user/folder"), "/file.txt"));
    EXPECT_EQ(joined.GetText(), whole);
    EXPECT_EQ(joined.GetText(true), whole);
    EXPECT_EQ(joined.GetTextLength(), plain.GetTextLength());
    EXPECT_EQ(joined.GetSize(), plain.GetSize());
    EXPECT_TRUE(joined.IsEqual(plain));
    EXPECT_STREQ(static_cast<const char*>(joined.GetRawValue()), whole.c_str());
    TextPropertyValue later;
    later.SetValue(SharedText::Joined(SharedText("/home/user/folder"), "/g"));
    // The texts agree up to "/home/user/folder/", then f comes before g.
    EXPECT_TRUE(joined.IsLess(later));
    EXPECT_TRUE(later.IsGreater(plain));
    std::array<char, 8> small{};
    // The length goes in as the buffer size and comes back as the size needed, terminator
    // included: 26 + 1 = 27. The call returns null, but the buffer still holds the first 7
    // characters and a terminator.
    std::size_t length = small.size();
    EXPECT_EQ(joined.GetText(small, length), nullptr);
    EXPECT_EQ(length, whole.size() + 1);
    EXPECT_STREQ(small.data(), "/home/u");
}

TEST(SharedText, StoredTextsJoinOnlyOntoTheirOwnBeginning)
{
    const CountedRef<AttributeTemplate> catalogue = NewTemplate();
    const std::string home = "/home/a user with a long name";
    const SharedText folder(home);
    // In turn: the folder with a name after it, the folder itself, the folder followed by a letter
    // without a separator, the folder in the middle only, a text shorter than the folder, and one
    // with an embedded null. Joined or not, each must read back the same.
    for (const std::string& text :
         {home + "/b.txt", home, home + "b", "/other" + home + "/b.txt", "/ho"s, home + "/\0x"s}) {
        SCOPED_TRACE(text);
        FATFile file(catalogue.Get(), KindSettings{}, 0, 0);
        ASSERT_TRUE(StoreText(file, INDEX_TAG, "an earlier tag")); // the value takes the new text in place
        ASSERT_TRUE(file.StoreTextAfter(INDEX_TAG, text, folder));
        // Without a null character find returns npos and substr keeps the whole text; the last
        // case is cut to home and a slash.
        const std::string raw = text.substr(0, text.find('\0'));
        EXPECT_EQ(file.GetTextValue(INDEX_TAG), raw);
        EXPECT_EQ(file.GetValue(INDEX_TAG)->GetText(), raw);
        ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "b.txt", INDEX_TAG));
        EXPECT_EQ(file.GetTextValue(TREE_PATH), "b.txt");
        // Only the first and fourth texts end in "b.txt" and can lend their tail. For the others
        // TREE_PATH reads the same but holds characters of its own.
        EXPECT_EQ(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()),
                  raw.ends_with("b.txt"));
    }
    FATFile file(catalogue.Get(), KindSettings{}, 0, 0);
    // FILE_NAME has no slot in this file, so the store reports failure even though the text does
    // begin with the folder.
    EXPECT_FALSE(file.StoreTextAfter(FILE_NAME, home + "/x", folder));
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
        // The argument points into the characters being replaced, so the setter must not release
        // them before it has taken the new text.
        value.SetRawValue(value.GetRawValue()); // its own text, replaced by itself
        EXPECT_EQ(value.GetText(), text);
        value.SetRawValue("changed");
        EXPECT_EQ(copy->GetText(), text);
        // Null can be stored and read back as null, and the copy made earlier keeps its text.
        value.SetRawValue(nullptr);
        EXPECT_EQ(value.GetRawValue(), nullptr);
        EXPECT_EQ(copy->GetText(), text);
    }
    const TextPropertyValue null;
    EXPECT_EQ(PropertyValue::Copy(&null)->GetRawValue(), nullptr);
}

TEST(SharedText, EqualStoredTextsShareTheirCharacters)
{
    const CountedRef<AttributeTemplate> catalogue = NewTemplate();
    FATFile file(catalogue.Get(), KindSettings{}, 0, 0);
    ASSERT_TRUE(StoreText(file, INDEX_TAG, "/home/a/long enough to leave the string's own buffer"));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "/home/a/long enough to leave the string's own buffer", INDEX_TAG));
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    // A store gives INDEX_TAG other characters and does not write into the shared ones, so
    // TREE_PATH keeps the old text.
    EXPECT_TRUE(StoreText(file, INDEX_TAG, "0.1")); // the other value goes its own way
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "/home/a/long enough to leave the string's own buffer");

    // INDEX_TAG holds "0.1" from here on. "0.2" is no tail of it, so TREE_PATH gets its own
    // characters, while "0.1" and "1" below can share.
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.2", INDEX_TAG));
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "0.2");
    EXPECT_FALSE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.1\0tail"s, INDEX_TAG)); // up to the first null character
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "1", INDEX_TAG)); // a tail
    EXPECT_TRUE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "1");
    // The length counts the terminator: one character gives 2.
    EXPECT_EQ(file.GetValue(TREE_PATH)->GetTextLength(), 2u);
    ASSERT_TRUE(file.StoreTextLike(TREE_PATH, "0.", INDEX_TAG)); // the head is no tail
    EXPECT_FALSE(AsText(file.GetValue(TREE_PATH)).Value().SharesWith(AsText(file.GetValue(INDEX_TAG)).Value()));
    EXPECT_TRUE(file.StoreTextLike(TREE_PATH, "", FILE_NAME)); // an id without a slot shares nothing
    EXPECT_EQ(file.GetTextValue(TREE_PATH), "");
    // A missing slot matters differently on each side: as the source it only rules out sharing, as
    // the target it makes the store fail.
    EXPECT_FALSE(file.StoreTextLike(FILE_NAME, "x", INDEX_TAG));
}

} // namespace
