/*
 * Reads a node's property into a string of its own and blanks the separators there in place.
 */
#include "model/tree/PropertyTextOf.h"

#include "model/kinds/FATFile.h"
#include "model/tree/TreeNode.h"
#include "model/values/PropertyValue.h"

#include <algorithm>

void BlankTabsAndLineBreaks(std::span<char> text, bool cleanLineBreaks)
{
    // Each character is replaced on its own, so the length stays and a CR LF pair becomes two
    // blanks.
    std::replace_if(
        text.begin(), text.end(),
        [cleanLineBreaks](char c) { return c == '\t' || (cleanLineBreaks && (c == '\r' || c == '\n')); }, ' ');
}

std::string PropertyTextOf(const TreeNode& node, int32_t id, bool cleanLineBreaks)
{
    const FATFile* attributes = node.GetAttributes();
    const PropertyValue* value = attributes != nullptr ? attributes->GetValue(id) : nullptr;
    if (value == nullptr)
        return {};
    std::string text = value->GetText(false);
    BlankTabsAndLineBreaks(text, cleanLineBreaks);
    return text;
}
