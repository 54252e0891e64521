#include "inspection/WalkOrder.h"

#include "model/tree/NameCompare.h"

#include <algorithm>

using platform::fs::AttributeDirectory;
using platform::fs::AttributeSymbolicLink;
using platform::fs::FindRecord;

bool IsWalkedFolder(const FindRecord& entry)
{
    return (entry.attributes & AttributeDirectory) != 0 && (entry.attributes & AttributeSymbolicLink) == 0;
}

void OrderForInsertion(std::vector<FindRecord>& listing)
{
    std::stable_sort(listing.begin(), listing.end(), [](const FindRecord& a, const FindRecord& b) {
        const bool aFolder = IsWalkedFolder(a);
        if (aFolder != IsWalkedFolder(b))
            return !aFolder;
        return CompareIgnoringCase(a.name, b.name) > 0;
    });
}
