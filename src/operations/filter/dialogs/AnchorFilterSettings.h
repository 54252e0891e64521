// The filter file settings the filter dialogs and commands take from the Anchor when they start.
#pragma once

#include "operations/filter/Filter.h"
#include "settings/Anchor.h"

inline FilterFileSettings AnchorFilterFileSettings()
{
    return FilterFileSettings{TheAnchor->Folders, TheAnchor->PreFilter};
}
