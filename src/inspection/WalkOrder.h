// The order in which the folder walk takes a folder's entries, and which entries it walks into.
#pragma once

#include "platform/fs/FindRecord.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// A folder entry that is a folder itself and not a link to one.
bool IsWalkedFolder(const platform::fs::FindRecord& entry);

// A folder the walk leaves out by its name alone: a dot folder. The walk and its read-ahead both
// ask here, so no helper reads what the walk skips.
bool IsSkippedFolderName(std::string_view name);

// The children of a folder keep folders before files and names ascending without case, a name
// equal to earlier ones after them. The entries are taken in the reverse of that order (entries
// of one name in listing order), so that each new child goes in front of the first one instead
// of being carried along the list: a folder of many entries is built in linear time.
void OrderForInsertion(std::vector<platform::fs::FindRecord>& listing);

// An entry as a folder lists it, before it is looked at.
struct ListedEntry {
    std::string_view name;
    bool folder; // a folder and not a link to one
};

// The order OrderForInsertion gives the records of such entries: for each place, the entry's
// index among `entries`.
std::vector<std::uint32_t> InsertionOrder(std::span<const ListedEntry> entries);
