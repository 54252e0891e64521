// A node's counted reference to its attribute object; the last release deletes the object.
#pragma once

#include "model/kinds/FATFile.h"
#include "shared/base/RefCounted.h"

class AttributesRef : public Base {
public:
    AttributesRef() = default;
    explicit AttributesRef(FATFile* attributes) : held_(attributes) {}

    FATFile* Get() const { return held_.Get(); }
    void Reset(FATFile* attributes = nullptr) { held_.Reset(attributes); }

private:
    CountedRef<FATFile> held_;
};
