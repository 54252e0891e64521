// The order worked out from the names and kinds a folder lists is the one the records of those
// entries are sorted into, ties and case included.
#include "inspection/WalkOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::fs::AttributeDirectory;
using platform::fs::FindRecord;

TEST(WalkOrder, TheOrderFromListedNamesIsTheOrderOfTheirRecords)
{
    struct Entry {
        const char* name;
        bool folder;
    };
    const std::vector<std::vector<Entry>> listings = {
        {},
        {{"only", false}},
        {{"b", true}, {"a", false}, {"c", false}, {"A", true}, {"B", false}},
        // Names equal without case keep the listing's order; a shorter name with the same start,
        // bytes beyond ASCII and signs compare as bytes.
        {{"Same", false}, {"same", false}, {"SAME", false}, {"sam", false}, {"same1", false}},
        {{"\xc3\xa9t\xc3\xa9", false}, {"zeta", false}, {"_x", true}, {"Zeta", true}, {"[1]", false}},
        // Names alike in their first 16 bytes and more, of 15 to 18 bytes.
        {{"sixteen-bytes-ab", false},
         {"sixteen-bytes-aB", false},
         {"sixteen-bytes-abc", false},
         {"sixteen-bytes-a", false},
         {"Sixteen-bytes-abD", false},
         {"sixteen-bytes-abcd", false},
         {"sixteen-bytes-abC", false}},
    };
    for (const std::vector<Entry>& listing : listings) {
        std::vector<ListedEntry> entries;
        std::vector<FindRecord> records;
        for (const Entry& entry : listing) {
            entries.push_back({entry.name, entry.folder});
            FindRecord record;
            record.name = entry.name;
            record.attributes = entry.folder ? AttributeDirectory : 0u;
            records.push_back(record);
        }
        // The index of each record rides in its size to tell ties apart.
        for (std::size_t at = 0; at < records.size(); ++at)
            records[at].size = at;
        OrderForInsertion(records);
        std::vector<std::uint32_t> expected;
        for (const FindRecord& record : records)
            expected.push_back(static_cast<std::uint32_t>(record.size));
        EXPECT_EQ(InsertionOrder(entries), expected) << listing.size() << " entries";
    }
}
