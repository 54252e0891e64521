/*
 * Registers the owner made last in one unowned pointer, through which the free functions find it.
 */
#include "operations/filter/InspectionFilters.h"

namespace {

InspectionFilters* current = nullptr;

} // namespace

InspectionFilters::InspectionFilters()
{
    current = this;
}

InspectionFilters::~InspectionFilters()
{
    // An older owner that dies must not unregister a newer one.
    if (current == this)
        current = nullptr;
}

InspectionFilters* TheInspectionFilters()
{
    return current;
}

Filter* KeptPostInspectionFilter()
{
    return current != nullptr ? current->Post.Get() : nullptr;
}
