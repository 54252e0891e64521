// Where the pre- and post-inspection filter dialog takes its filter and catalogue from, and where
// its Ok leaves the result outside pre-inspection mode.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "operations/filter/Filter.h"
#include "operations/filter/InspectionFilters.h"
#include "shared/base/OwnedPtr.h"
#include "shared/base/RefCounted.h"

class FilterHolder {
public:
    virtual ~FilterHolder() = default;
    // The filter to edit, or null.
    virtual Filter* GetFilter() = 0;
    // Takes the new filter (null: none) and only then deletes the one held before.
    virtual void SetFilter(OwnedPtr<Filter> filter) = 0;
    // The catalogue whose attributes the dialog offers and resolves names in.
    virtual AttributeTemplate& GetCatalogue() = 0;
};

// The older front end's holder: the kept post-inspection filter (created when absent) with a
// fresh "Default Template", the catalogue a filter file resolves its names in too.
class PostInspectionFilterHolder : public FilterHolder {
public:
    explicit PostInspectionFilterHolder(InspectionFilters& filters);
    Filter* GetFilter() override;
    void SetFilter(OwnedPtr<Filter> filter) override;
    AttributeTemplate& GetCatalogue() override { return *catalogue_; }

private:
    InspectionFilters& filters_;
    CountedRef<AttributeTemplate> catalogue_;
};
