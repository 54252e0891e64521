// One level of a filter: up to six conditions combined with Any or All.
#pragma once

#include "operations/filter/ConditionExpr.h"
#include "shared/base/Base.h"
#include "shared/base/OwnedPtr.h"

#include <array>
#include <cstdint>

enum class MatchMode : int32_t { All = 0, Any = 1 };
// A level's "Apply To" choice; only the inspections' test reads it (Filter::PassesAs).
enum class ApplyTo : int32_t { Files = 0, Folders = 1, Both = 2 };

inline constexpr int32_t MaxConditionsPerLevel = 6;

class ConditionList : public Base {
public:
    explicit ConditionList(MatchMode mode);
    // Each condition is made again from its texts.
    ConditionList(const ConditionList& source);
    ConditionList& operator=(const ConditionList&) = delete;
    ~ConditionList() override;

    // Takes the condition over; false (the caller keeps it) when six are held.
    bool Add(OwnedPtr<ConditionExpr>& condition);
    void SetMode(MatchMode mode) { mode_ = mode; }
    MatchMode GetMode() const { return mode_; }
    void SetApplyTo(ApplyTo applyTo) { applyTo_ = applyTo; }
    ApplyTo GetApplyTo() const { return applyTo_; }
    int32_t GetCount() const { return count_; }

    // False for a list without conditions.
    bool Evaluate(const FATFile& object) const;
    void Remove(int32_t index);
    ConditionExpr* GetCondition(int32_t index) const;
    void Clear();
    void Replace(int32_t index, OwnedPtr<ConditionExpr> condition);

private:
    std::array<OwnedPtr<ConditionExpr>, MaxConditionsPerLevel> conditions_;
    MatchMode mode_;
    int32_t count_ = 0;
    ApplyTo applyTo_ = ApplyTo::Files;
};

// A copy of a condition made from its field name, catalogue, operator, value texts and row.
OwnedPtr<ConditionExpr> CopyCondition(const ConditionExpr& source);
