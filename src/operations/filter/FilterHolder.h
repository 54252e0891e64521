// Where the pre- and post-inspection filter dialog takes its filter and catalogue from, and where
// its Ok leaves the result outside pre-inspection mode.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "operations/filter/Filter.h"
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

// The older front end's holder: the Anchor's PostInspectionFilter (created when absent) with a
// fresh "Default Template", the catalogue a filter file resolves its names in too.
class AnchorFilterHolder : public FilterHolder {
public:
    AnchorFilterHolder();
    Filter* GetFilter() override;
    void SetFilter(OwnedPtr<Filter> filter) override;
    AttributeTemplate& GetCatalogue() override { return *catalogue_; }

private:
    CountedRef<AttributeTemplate> catalogue_;
};
