// The document of one result window: it owns the result with its node tree, shares the attribute
// catalogue with the documents derived from the same inspection and records the inspection kind.
// It is never loaded from or saved to a file: it takes over what the command that made the result
// left pending in the Anchor and in PendingAttributeTemplate.
#pragma once

#include "model/attributes/AttributeTemplate.h"
#include "shared/base/Base.h"
#include "shared/base/RefCounted.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Filter;
class InspectionResult;

class CQuiddexDoc : public Base {
public:
    CQuiddexDoc();
    ~CQuiddexDoc() override;
    CQuiddexDoc(const CQuiddexDoc&) = delete;
    CQuiddexDoc& operator=(const CQuiddexDoc&) = delete;

    InspectionResult* GetResult() const { return Result.get(); }
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified) { modified_ = modified; }
    // "name [location]", with " *" before the bracket while modified.
    const std::string& GetTitle() const { return title_; }
    void SetTitle();
    // Asked whenever the window closes and at exit: a modified document asks whether to impose
    // the view and, on Yes, runs the impose it is handed; closing always goes on.
    bool SaveModified(const std::function<void(CQuiddexDoc&)>& impose);

    std::unique_ptr<InspectionResult> Result;
    std::unique_ptr<Filter, void (*)(Filter*)> DocumentFilter{nullptr, [](Filter*) {}};
    int32_t InspectionKind = 0;
    CountedRef<AttributeTemplate> Template;
    // Told each time the title was rebuilt (the window shows it).
    std::function<void()> TitleChanged;

private:
    bool modified_ = false;
    std::string title_;
};
