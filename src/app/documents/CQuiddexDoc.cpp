#include "app/documents/CQuiddexDoc.h"

#include "app/documents/AppServices.h"
#include "app/documents/PendingAttributeTemplate.h"
#include "settings/Anchor.h"
#include "model/results/InspectionResult.h"
#include "model/attributes/PropertyIds.h"
#include "model/tree/PropertyTextOf.h"
#include "model/tree/TreeNode.h"
#include "shared/boxes/UserInterface.h"

namespace {

constexpr std::size_t MaxTitleLength = 4999;

std::string RootLocation(const TreeNode& root)
{
    for (const int32_t id : {int32_t{FILE_LOCATION}, int32_t{TREE_PATH}}) {
        if (root.HasProperty(id))
            return PropertyTextOf(root, id, false);
    }
    return {};
}

} // namespace

CQuiddexDoc::CQuiddexDoc()
    : Result(TheAnchor != nullptr ? TheAnchor->PendingResult.Release() : nullptr),
      InspectionKind(TheAnchor != nullptr ? TheAnchor->InspectionKind : 0), Template(PendingAttributeTemplate)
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
    // A result made in memory (a search, a grouping) has no location: its title is its name alone,
    // never a pair of empty brackets.
    const std::string location = RootLocation(*root);
    title_ = std::string(root->GetName());
    if (!location.empty())
        title_ += " [" + location + (modified_ ? " *]" : "]");
    else if (modified_)
        title_ += " *";
    if (title_.size() > MaxTitleLength)
        title_.resize(MaxTitleLength);
    if (TitleChanged)
        TitleChanged();
}

bool CQuiddexDoc::SaveModified(const std::function<void(CQuiddexDoc&)>& impose)
{
    if (IsModified()
        && TheUserInterface().ShowBox("Quiddex", "Your view has been changed. Do you want to impose the view ?",
                                      GetMessageBoxOwner(), BoxButtons::YesNo, BoxIcon::Question)
            == BoxAnswer::Yes)
        impose(*this);
    // Closing goes on whatever the impose did: it has shown its own problems.
    SetModifiedFlag(false);
    return true;
}
