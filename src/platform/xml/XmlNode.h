// A node of a DOM document: element, text, comment or processing instruction. A handle, valid as
// long as its document; a default-made one is "nothing" (false).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct _xmlNode;

namespace platform::xml {

struct Attribute {
    std::string name;
    std::string value;
};

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(_xmlNode* node) : node_(node) {}
    explicit operator bool() const { return node_ != nullptr; }
    _xmlNode* Raw() const { return node_; }

    bool IsElement() const;
    // The element's name or PI target; "#text", "#comment", "#cdata-section" otherwise.
    std::string NodeName() const;
    // A processing instruction's data, or a text node's text.
    std::string NodeValue() const;

    bool HasChildNodes() const;
    XmlNode FirstChild() const;
    XmlNode NextSibling() const;
    std::vector<XmlNode> ChildNodes() const;

    // The attributes in document order.
    std::vector<Attribute> Attributes() const;
    XmlNode FirstAttributeNode() const;
    // The value of the attribute of exactly that name; nothing when it is absent.
    std::optional<std::string> GetAttribute(std::string_view name) const;
    // The attributes of each of the names, as GetAttribute gives them, in one pass over the
    // element's attributes: quickest when the names come in the order the element holds them.
    std::vector<std::optional<std::string>> GetAttributes(std::span<const std::string> names) const;
    // Sets or replaces the value (an existing attribute keeps its place). The name must be a valid
    // XML name; the value is stored literally, only characters XML can't hold become U+FFFD.
    // Throws XmlError.
    void SetAttribute(std::string_view name, std::string_view value) const;

    // Appends a node of the same document that has no parent yet. Throws XmlError.
    void AppendChild(const XmlNode& child) const;

    bool operator==(const XmlNode& other) const = default;

private:
    _xmlNode* node_ = nullptr;
};

} // namespace platform::xml
