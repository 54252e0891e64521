// find's listing of a bench tree saved once to a file, one entry a line as name, size in bytes and
// kind (d or f) split by tabs: the searches and the grouping work on a tree in memory, so the
// tools they are measured against work on these rows, not on the disk.
#pragma once

#include "ToolTiming.h"
#include "WalkBenchTree.h"

#include <string>

namespace walkbench {

// The listing's path; empty when find failed.
inline std::string SaveListing(const GeneratedTree& generated)
{
    const std::string listing = (generated.app / "listing.tsv").string();
    const std::string command =
        "find '" + generated.tree.string() + "' -mindepth 1 -printf '%f\\t%s\\t%y\\n' > '" + listing + "'";
    return benchtools::RunCommand(command) ? listing : std::string();
}

inline const std::string& Listing()
{
    static const std::string listing = SaveListing(Tree());
    return listing;
}

// awk running the program over the saved listing, its output left for the caller to pipe on.
inline std::string AwkOverListing(const std::string& program)
{
    return "awk -F '\\t' '" + program + "' '" + Listing() + "'";
}

} // namespace walkbench
