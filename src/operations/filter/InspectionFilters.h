// The two filters kept between commands: the pre-inspection filter, which the walks of a folder or
// a mail folder apply, and the post-inspection filter of the older front end's result list. The
// program keeps one owner for its run beside the settings, made at start-up and gone before them;
// while it lives, TheInspectionFilters() gives it.
#pragma once

#include "operations/filter/Filter.h"
#include "settings/HeldObject.h"

class InspectionFilters {
public:
    InspectionFilters();
    ~InspectionFilters();
    InspectionFilters(const InspectionFilters&) = delete;
    InspectionFilters& operator=(const InspectionFilters&) = delete;

    HeldObject<Filter> Pre;
    HeldObject<Filter> Post;
};

// The owner made last while it lives, else null.
InspectionFilters* TheInspectionFilters();
// The kept post-inspection filter; null when none is kept or no owner lives.
Filter* KeptPostInspectionFilter();
