/*
 * Replays a writer's calls onto an XmlDocument, keeping what the shape allows. The stack of open
 * elements gives the parent and the depth of whatever comes next, so starts and ends must be
 * paired.
 */
#include "platform/xml/OutlineMirror.h"

#include <utility>

namespace platform::xml {

OutlineMirror::OutlineMirror(XmlDocument& document, XmlNode parent, int depth, OutlineShape shape)
    : document_(document), parent_(parent), depth_(depth), shape_(std::move(shape))
{}

void OutlineMirror::StartElement(std::string_view name)
{
    const XmlNode parent = open_.empty() ? parent_ : open_.back();
    // With nothing open, an empty parent_ means the document's top and counts as kept; on the
    // stack, an empty node is an element left out.
    const bool parentKept = !open_.empty() ? static_cast<bool>(parent) : true;
    const bool kept =
        parentKept && (Depth() + 1 <= shape_.fullLevels || (shape_.keepElement && shape_.keepElement(name)));
    if (!kept) {
        // The empty entry keeps EndElement in step and leaves out all elements below, even those
        // keepElement would accept.
        open_.emplace_back();
        return;
    }
    const XmlNode element = document_.CreateElement(name);
    if (parent)
        parent.AppendChild(element);
    else
        document_.AppendChild(element);
    open_.push_back(element);
}

void OutlineMirror::Attribute(std::string_view name, std::string_view value)
{
    // A read takes "xmlns" for a namespace declaration, which is no attribute.
    if (open_.empty() || !open_.back() || name == "xmlns")
        return;
    if (Depth() <= shape_.fullLevels || (shape_.keepAttribute && shape_.keepAttribute(name)))
        open_.back().SetAttribute(name, value);
}

void OutlineMirror::EndElement()
{
    if (!open_.empty())
        open_.pop_back();
}

void OutlineMirror::ProcessingInstruction(std::string_view target, std::string_view data)
{
    if (open_.empty() && !parent_)
        document_.AppendChild(document_.CreateProcessingInstruction(target, data));
}

} // namespace platform::xml
