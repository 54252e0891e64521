// What the exports ask of a post-inspection filter: its two levels and whether a level holds a
// condition. The conditions themselves belong to the filter's own code.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "shared/Base.h"
#include "shared/OwnedPtr.h"

class Condition : public Base {
public:
    ~Condition() override = default;
};

class ConditionList : public Base {
public:
    // The condition at that index, null when absent.
    Condition* GetCondition(size_t index) const { return index < conditions_.size() ? conditions_[index].Get() : nullptr; }
    void Add(OwnedPtr<Condition> condition) { conditions_.push_back(std::move(condition)); }
    size_t GetCount() const { return conditions_.size(); }

private:
    std::vector<OwnedPtr<Condition>> conditions_;
};

class Filter : public Base {
public:
    // Level 0 or 1; null when absent.
    ConditionList* GetLevel(int level) const { return level == 0 || level == 1 ? levels_[static_cast<size_t>(level)].Get() : nullptr; }
    void SetLevel(int level, OwnedPtr<ConditionList> conditions) { levels_.at(static_cast<size_t>(level)) = std::move(conditions); }

private:
    std::array<OwnedPtr<ConditionList>, 2> levels_;
};
