#include "app/shell/CQuiddexDoc.h"

#include "app/shell/PendingAttributeTemplate.h"
#include "settings/Anchor.h"
#include "model/InspectionResult.h"
#include "model/PropertyIds.h"
#include "model/TreeNode.h"

#include <array>

namespace {

constexpr std::size_t MaxTitleLength = 4999;

std::string RootLocation(const TreeNode& root)
{
    std::array<char, 1024> buffer{};
    for (const int32_t id : {int32_t{FILE_LOCATION}, int32_t{TREE_PATH}}) {
        if (!root.HasProperty(id))
            continue;
        if (const char* text = root.GetPropertyText(id, buffer, false))
            return text;
    }
    return {};
}

} // namespace

CQuiddexDoc::CQuiddexDoc()
    : Result(TheAnchor != nullptr ? TheAnchor->PendingResult.Release() : nullptr),
      InspectionKind(TheAnchor != nullptr ? TheAnchor->InspectionKind : 0),
      Template(PendingAttributeTemplate)
{
    SetTitle();
}

CQuiddexDoc::~CQuiddexDoc()
{
    // The tree goes before the filter and the catalogue its attribute objects refer to.
    Result.reset();
    DocumentFilter.reset();
}

void CQuiddexDoc::SetTitle()
{
    const TreeNode* root = Result ? Result->GetRoot() : nullptr;
    if (root == nullptr) {
        title_.clear();
        return;
    }
    title_ = std::string(root->GetName()) + " [" + RootLocation(*root) + (modified_ ? " *]" : "]");
    if (title_.size() > MaxTitleLength)
        title_.resize(MaxTitleLength);
}

bool CQuiddexDoc::SaveModified()
{
    // The question whether to impose the view comes with the impose command; until then a
    // modified document simply closes.
    SetModifiedFlag(false);
    return true;
}
