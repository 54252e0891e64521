// The post-inspection filter is set in the Inspection Preview window and belongs to it: while a
// main-window inspection runs, it is put aside, so that the inspection neither asks about a filter
// the user set for another window nor drops it when the user declines.
#pragma once

#include "settings/Anchor.h"

#include <optional>
#include <string>
#include <utility>

class FrontEndFilterAside {
public:
    FrontEndFilterAside()
    {
        if (TheAnchor == nullptr)
            return;
        std::swap(filter_, TheAnchor->PostInspectionFilter);
        std::swap(path_, TheAnchor->Folders.FilterFilePath);
    }
    ~FrontEndFilterAside()
    {
        if (TheAnchor == nullptr)
            return;
        std::swap(filter_, TheAnchor->PostInspectionFilter);
        std::swap(path_, TheAnchor->Folders.FilterFilePath);
    }
    FrontEndFilterAside(const FrontEndFilterAside&) = delete;
    FrontEndFilterAside& operator=(const FrontEndFilterAside&) = delete;

private:
    HeldObject<Filter> filter_;
    std::optional<std::string> path_;
};
