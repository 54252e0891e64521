// A node's counted reference to its attribute object; the last release deletes the object.
#pragma once

#include "model/kinds/FATFile.h"
#include "shared/base/RefCounted.h"

// No virtual operation: a node holds it inline, and a vtable would cost every node a word.
class AttributesRef {
public:
    AttributesRef() = default;
    explicit AttributesRef(FATFile* attributes) : held_(attributes) {}

    FATFile* Get() const { return held_.Get(); }
    void Reset(FATFile* attributes = nullptr) { held_.Reset(attributes); }

private:
    CountedRef<FATFile> held_;
};
