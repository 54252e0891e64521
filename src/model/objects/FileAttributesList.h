// A list of attribute objects, newest at the head; it holds one reference on each.
#pragma once

#include <cstddef>
#include <list>
#include <optional>

#include "model/kinds/FATFile.h"
#include "shared/base/RefCounted.h"

class FileAttributesList : public Base {
public:
    // Ignores null.
    void AddHead(FATFile* attributes);
    // The newest object (remembered), or null.
    FATFile* Head();
    // Starts an iteration at the oldest object.
    FATFile* First();
    // The next newer object, null after the newest; throws when no iteration is under way.
    FATFile* Next();
    void Clear();
    std::size_t Count() const { return entries_.size(); }

private:
    using Entries = std::list<CountedRef<FATFile>>;

    Entries entries_; // front: newest
    std::optional<Entries::iterator> head_;
    std::optional<Entries::reverse_iterator> position_;
};
