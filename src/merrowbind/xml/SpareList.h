// The one list shape of the component's tables: a list that never received an entry is absent;
// one that stored n entries holds n + 1, the last being the spare entry, and its upper bound is n.
// Reading an absent list or an index outside it is "Subscript out of range", as in the run-time.
#pragma once

#include "merrowbind/xml/RunTimeError.h"

#include <cstdint>
#include <string>
#include <vector>

namespace merrowbind::xml {

class SpareList {
public:
    bool Absent() const { return !allocated_; }
    int32_t UpperBound() const
    {
        if (!allocated_)
            throw RunTimeError(ErrSubscriptOutOfRange);
        return static_cast<int32_t>(entries_.size()) - 1;
    }
    // Resizes to upper bound `upper`, keeping what fits (ReDim Preserve).
    void ResizeTo(int32_t upper)
    {
        if (upper < 0)
            throw RunTimeError(ErrSubscriptOutOfRange);
        entries_.resize(static_cast<size_t>(upper) + 1);
        allocated_ = true;
    }
    // A fresh list holding only its spare entry.
    void ResetToSpare()
    {
        entries_.assign(1, std::string());
        allocated_ = true;
    }
    void Clear()
    {
        entries_.clear();
        allocated_ = false;
    }
    std::string& operator[](int32_t index)
    {
        Check(index);
        return entries_[static_cast<size_t>(index)];
    }
    const std::string& operator[](int32_t index) const
    {
        Check(index);
        return entries_[static_cast<size_t>(index)];
    }
    // Stores at index `at` and sizes the list to upper bound at + 1, so the spare entry follows
    // (a reading stores from index 0 upwards, so the list ends with what this reading stored).
    void StoreWithSpare(int32_t at, std::string value)
    {
        ResizeTo(at + 1);
        entries_[static_cast<size_t>(at)] = std::move(value);
    }

private:
    void Check(int32_t index) const
    {
        if (!allocated_ || index < 0 || static_cast<size_t>(index) >= entries_.size())
            throw RunTimeError(ErrSubscriptOutOfRange);
    }

    std::vector<std::string> entries_;
    bool allocated_ = false;
};

} // namespace merrowbind::xml
