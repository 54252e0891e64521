#include "operations/filter/InspectionFilters.h"

namespace {

InspectionFilters* current = nullptr;

} // namespace

InspectionFilters::InspectionFilters() : previous_(current)
{
    current = this;
}

InspectionFilters::~InspectionFilters()
{
    if (current == this)
        current = previous_;
}

InspectionFilters* TheInspectionFilters()
{
    return current;
}

Filter* KeptPostInspectionFilter()
{
    return current != nullptr ? current->Post.Get() : nullptr;
}
