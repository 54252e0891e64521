/*
 * Reads and changes a libxml2 tree through handles that hold just a node pointer. Reads on an
 * empty handle, or on a node of the wrong kind, give an empty result, while the two changing
 * methods throw XmlError. Text is copied out into std::string, so results outlive the node. Names
 * and values are checked or repaired before libxml2 sees them, because it takes NUL-terminated
 * UTF-8.
 */
#include "platform/xml/XmlNode.h"

#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"

#include <libxml/tree.h>

#include <cstring>

namespace platform::xml {

namespace {

// The pointer is into `text` and lasts only as long as that string is alive and unchanged.
const xmlChar* Chars(const std::string& text)
{
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

std::string Text(const xmlChar* text)
{
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

// No name holds a NUL; the compare stops at the first byte that differs rather than measuring
// every attribute's name first.
bool IsNamed(const xmlAttr* attribute, std::string_view name)
{
    const char* own = reinterpret_cast<const char*>(attribute->name);
    // strncmp is bounded because `name` need not end in a NUL. The last test refuses a longer
    // name: for "id" against "idx" the first two bytes match, but the third is 'x'.
    return own && name.find('\0') == std::string_view::npos && std::strncmp(own, name.data(), name.size()) == 0
        && own[name.size()] == '\0';
}

// The text of an attribute: the concatenated content of its text children.
std::string AttributeValue(const xmlAttr* attribute)
{
    std::string value;
    for (const xmlNode* child = attribute->children; child; child = child->next)
        if (child->content)
            value += reinterpret_cast<const char*>(child->content);
    return value;
}

} // namespace

bool XmlNode::IsElement() const
{
    return node_ && node_->type == XML_ELEMENT_NODE;
}

std::string XmlNode::NodeName() const
{
    if (!node_)
        return {};
    switch (node_->type) {
    case XML_ELEMENT_NODE:
    case XML_PI_NODE: return Text(node_->name);
    case XML_TEXT_NODE: return "#text";
    case XML_CDATA_SECTION_NODE: return "#cdata-section";
    case XML_COMMENT_NODE: return "#comment";
    default: return std::string(1, '#').append(Text(node_->name));
    }
}

// An element has no content of its own in libxml2, so it gives an empty string; its text is in its
// child nodes.
std::string XmlNode::NodeValue() const
{
    return node_ ? Text(node_->content) : std::string();
}

bool XmlNode::HasChildNodes() const
{
    return node_ && node_->children;
}

XmlNode XmlNode::FirstChild() const
{
    return XmlNode(node_ ? node_->children : nullptr);
}

XmlNode XmlNode::NextSibling() const
{
    return XmlNode(node_ ? node_->next : nullptr);
}

// A snapshot of the direct children: nodes appended later do not show up in it.
std::vector<XmlNode> XmlNode::ChildNodes() const
{
    std::vector<XmlNode> children;
    for (XmlNode child = FirstChild(); child; child = child.NextSibling())
        children.push_back(child);
    return children;
}

std::vector<Attribute> XmlNode::Attributes() const
{
    std::vector<Attribute> attributes;
    if (!IsElement())
        return attributes;
    for (const xmlAttr* a = node_->properties; a; a = a->next)
        attributes.push_back({Text(a->name), AttributeValue(a)});
    return attributes;
}

std::optional<std::string> XmlNode::GetAttribute(std::string_view name) const
{
    if (!IsElement())
        return std::nullopt;
    // An attribute in a namespace is skipped, since libxml2 keeps its name without the prefix and
    // "x:id" would otherwise answer to "id".
    for (const xmlAttr* a = node_->properties; a; a = a->next)
        if (a->ns == nullptr && IsNamed(a, name))
            return AttributeValue(a);
    return std::nullopt;
}

std::vector<std::optional<std::string>> XmlNode::GetAttributes(std::span<const std::string> names) const
{
    std::vector<std::optional<std::string>> values(names.size());
    if (!IsElement())
        return values;
    std::size_t next = 0;
    for (const xmlAttr* a = node_->properties; a; a = a->next) {
        if (a->ns != nullptr)
            continue;
        // `names.size()` stands for "not found". The name after the last match is tried first, so
        // names in document order cost one compare each; otherwise the loop below searches from
        // the start.
        std::size_t found = next < names.size() && IsNamed(a, names[next]) ? next : names.size();
        for (std::size_t i = 0; found == names.size() && i < names.size(); ++i)
            if (IsNamed(a, names[i]))
                found = i;
        // A slot already filled is left alone, and `next` moves only on a new match. Asked for
        // {"id", "id"}, this pass fills slot 0 and the loop at the end fills slot 1.
        if (found < names.size() && !values[found]) {
            values[found] = AttributeValue(a);
            next = found + 1;
        }
    }
    // A name asked twice, or one the pass missed, is looked up on its own.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!values[i])
            values[i] = GetAttribute(names[i]);
    return values;
}

void XmlNode::SetAttribute(std::string_view name, std::string_view value) const
{
    if (!IsElement())
        throw XmlError("Attributes can only be set on elements.");
    // The views need not end in a NUL, so both are copied into strings before their pointers go to
    // libxml2.
    const std::string checkedName(name);
    if (!IsValidXmlName(checkedName))
        throw XmlError("The name '" + XmlSafeText(checkedName) + "' is not a valid XML name.");
    // xmlSetProp keeps the text literally (no entity parsing) and an existing attribute in place.
    const std::string text = IsXmlSafeText(value) ? std::string(value) : XmlSafeText(value);
    if (!xmlSetProp(node_, Chars(checkedName), Chars(text)))
        throw XmlError("The attribute '" + checkedName + "' could not be set.");
}

void XmlNode::AppendChild(const XmlNode& child) const
{
    // The child must be detached and of the same document, as a node belongs to one parent and is
    // freed with its tree. A document element is refused too: its parent is the document.
    if (!node_ || !child.node_ || child.node_->parent || child.node_->doc != node_->doc || child.node_ == node_)
        throw XmlError("The node can't be inserted here.");
    if (node_->type != XML_ELEMENT_NODE)
        throw XmlError("Only elements have child nodes here.");
    if (!xmlAddChild(node_, child.node_))
        throw XmlError("The node can't be inserted here.");
}

} // namespace platform::xml
