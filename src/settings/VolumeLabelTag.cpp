#include "settings/VolumeLabelTag.h"

#include "model/kinds/FATFile.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyValue.h"
#include "model/tree/TreeNode.h"

namespace {

constexpr std::size_t MaxNameText = 1023;

// The root's FILE_NAME as the exports see it; nothing when the object holds no FILE_NAME value.
std::optional<std::string> RootNameText(const FATFile& attributes)
{
    const PropertyValue* value = attributes.GetValue(FILE_NAME);
    if (!value)
        return std::nullopt;
    std::string text = value->GetText().substr(0, MaxNameText);
    for (char& c : text) {
        if (c == '\t')
            c = ' ';
    }
    return text;
}

// The name is stored as it is: blanks at its ends belong to the folder's name ("Tree "), so the
// name that comes off again is the one that went in.
void SetRootName(FATFile& attributes, const std::string& name)
{
    attributes.SetAttribute(FILE_NAME, name.c_str(), true);
}

} // namespace

std::optional<std::string> AddVolumeLabelTag(TreeNode* root, const std::optional<std::string>& label)
{
    if (!label || !root || !root->GetAttributes())
        return std::nullopt;
    FATFile& attributes = *root->GetAttributes();
    auto name = RootNameText(attributes);
    if (name)
        SetRootName(attributes, "[" + *label + "]" + *name);
    return name;
}

void RemoveVolumeLabelTag(TreeNode* root, const std::optional<std::string>& untagged)
{
    if (!untagged || !root || !root->GetAttributes())
        return;
    SetRootName(*root->GetAttributes(), *untagged);
}
