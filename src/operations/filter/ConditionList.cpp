/*
 * Keeps the conditions of one filter level in six fixed slots and combines their answers by the
 * match mode. Add fills the slot at count_ and Remove closes the gap, so the conditions they
 * manage stay together at the front. The list owns its conditions, and copying it rebuilds each
 * one through the factory.
 */
#include "operations/filter/ConditionList.h"

ConditionList::ConditionList(MatchMode mode) : mode_(mode) {}

ConditionList::ConditionList(const ConditionList& source)
    : Base(source), mode_(source.mode_), count_(source.count_), applyTo_(source.applyTo_)
{
    for (std::size_t i = 0; i < conditions_.size(); ++i) {
        if (source.conditions_[i])
            conditions_[i] = CopyCondition(*source.conditions_[i]);
    }
}

ConditionList::~ConditionList() = default;

// The copy passes through the same lookup and parsing as a new condition, so it can throw
// ConditionError as well.
OwnedPtr<ConditionExpr> CopyCondition(const ConditionExpr& source)
{
    const std::string high = source.HasHighValue() ? source.GetHighValueText() : std::string();
    const std::string low = source.HasLowValue() ? source.GetLowValueText() : std::string();
    return CreateConditionExpr(source.GetFieldName(), *source.GetTemplate(), source.GetOperator(), high, low,
                               source.GetOperatorRowIndex());
}

bool ConditionList::Add(OwnedPtr<ConditionExpr>& condition)
{
    // The test comes before the move, so a refused condition is still in the caller's pointer.
    if (count_ >= MaxConditionsPerLevel)
        return false;
    conditions_[static_cast<std::size_t>(count_++)] = std::move(condition);
    return true;
}

bool ConditionList::Evaluate(const FATFile& object) const
{
    // All stops at the first false and Any at the first true. If neither happens, the last answer
    // is right for both: true, true under All gives true, and false, false under Any gives false.
    bool result = false;
    for (const OwnedPtr<ConditionExpr>& condition : conditions_) {
        if (!condition)
            continue;
        result = condition->Evaluate(object);
        if (!result && mode_ == MatchMode::All)
            return false;
        if (result && mode_ == MatchMode::Any)
            return true;
    }
    return result;
}

void ConditionList::Remove(int32_t index)
{
    if (index < 0 || index >= count_)
        return;
    for (auto i = static_cast<std::size_t>(index); i + 1 < conditions_.size(); ++i)
        conditions_[i] = std::move(conditions_[i + 1]);
    // When the index is 5 the loop has nothing to shift, and this reset alone releases the
    // condition.
    conditions_.back().Reset();
    --count_;
}

ConditionExpr* ConditionList::GetCondition(int32_t index) const
{
    if (index < 0 || index >= MaxConditionsPerLevel)
        return nullptr;
    return conditions_[static_cast<std::size_t>(index)].Get();
}

void ConditionList::Clear()
{
    for (OwnedPtr<ConditionExpr>& condition : conditions_)
        condition.Reset();
    count_ = 0;
}

void ConditionList::Replace(int32_t index, OwnedPtr<ConditionExpr> condition)
{
    // The count is left alone, so this exchanges a condition in place and does not add one. The
    // list is unchanged for an index outside 0 to 5.
    if (index >= 0 && index < MaxConditionsPerLevel)
        conditions_[static_cast<std::size_t>(index)] = std::move(condition);
}
