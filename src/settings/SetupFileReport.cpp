/*
 * Turns what was gathered about the setup file into one message for the user. The states are
 * tested in a fixed order and the first that holds gives the whole text: an unreadable file, a
 * kept copy, a failed copy, then single unused entries.
 */
#include "settings/SetupFileReport.h"

#include <algorithm>

namespace {

// A damaged file may give many pieces: the box names the first of them and counts the rest.
constexpr std::size_t MaxNamedEntries = 20;

std::string UnusedEntriesText(const SetupFileReport& report)
{
    std::string text = "These entries of the setup file " + report.Path
        + " could not be used and were left out; their settings keep their defaults:";
    // With 23 unused entries, 20 are listed and the text ends in "... and 3 more."; with 20 or
    // fewer that last line is missing.
    const std::size_t named = std::min(report.UnusedEntries.size(), MaxNamedEntries);
    for (std::size_t i = 0; i < named; ++i)
        text += "\n" + report.UnusedEntries[i];
    if (report.UnusedEntries.size() > named)
        text += "\n... and " + std::to_string(report.UnusedEntries.size() - named) + " more.";
    return text;
}

} // namespace

std::string SetupFileReport::Text() const
{
    if (Unreadable)
        return "The setup file " + Path + " could not be read: " + *Unreadable
            + ".\nIt is kept as it is and is not written over: the settings of this run start from their defaults"
              " and are not saved.";
    if (KeptCopy)
        return "The setup file " + Path + " holds no setting that could be read. It was kept as " + *KeptCopy
            + ", and the settings start from their defaults.";
    if (CopyFailure)
        return "The setup file " + Path + " holds no setting that could be read, and it could not be kept: "
            + *CopyFailure + ". The settings start from their defaults.";
    if (!UnusedEntries.empty())
        return UnusedEntriesText(*this);
    // Empty text means that there is nothing to show.
    return {};
}
