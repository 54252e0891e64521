// The post-inspection filter is set in the Inspection Preview window and belongs to it: while a
// main-window inspection runs, it is put aside, so that the inspection neither asks about a filter
// the user set for another window nor drops it when the user declines.
#pragma once

#include "operations/filter/InspectionFilters.h"
#include "settings/Anchor.h"

#include <optional>
#include <string>
#include <utility>

class FrontEndFilterAside {
public:
    FrontEndFilterAside() { Swap(); }
    ~FrontEndFilterAside() { Swap(); }
    FrontEndFilterAside(const FrontEndFilterAside&) = delete;
    FrontEndFilterAside& operator=(const FrontEndFilterAside&) = delete;

private:
    void Swap()
    {
        if (TheAnchor == nullptr)
            return;
        if (filters_ != nullptr)
            std::swap(filter_, filters_->Post);
        std::swap(path_, TheAnchor->Folders.FilterFilePath);
    }

    InspectionFilters* filters_ = TheInspectionFilters();
    HeldObject<Filter> filter_;
    std::optional<std::string> path_;
};
