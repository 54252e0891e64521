/*
 * Builds XML text in a memory buffer and hands it to output_ in large pieces. A start tag is held
 * back: StartElement records the name, Attribute collects into attributes_, and the next child,
 * raw text or EndElement makes FlushStartTag write it. open_ is the stack of unclosed names, from
 * which start and end tags are written. Elements, attributes and processing instructions also go
 * to the mirror when one is set; raw text does not. Commit comes last, as it closes what is open
 * and drains the buffer.
 */
#include "platform/xml/XmlStreamWriter.h"

#include "platform/xml/XmlError.h"
#include "platform/xml/XmlNames.h"
#include "platform/xml/OutlineMirror.h"
#include "platform/xml/XmlOutput.h"
#include "platform/text/MarkupEscape.h"

#include <algorithm>

namespace platform::xml {

namespace {

constexpr size_t DrainSize = size_t{1} << 20;

void CheckName(std::string_view name)
{
    if (!IsValidXmlName(name))
        throw XmlError("The name '" + XmlSafeText(name) + "' is not a valid XML name.");
}

} // namespace

XmlStreamWriter::XmlStreamWriter(std::string_view path) : output_(OpenXmlOutput(path))
{
    // Put tests the size only after appending, so the buffer passes 1,048,576 bytes before it
    // drains; the extra 262,144 spare a reallocation for ordinary overshoots.
    buffer_.reserve(DrainSize + DrainSize / 4);
}

XmlStreamWriter::~XmlStreamWriter() = default;

void XmlStreamWriter::Put(std::string_view bytes)
{
    buffer_.append(bytes);
    if (buffer_.size() >= DrainSize)
        Drain();
}

void XmlStreamWriter::Drain()
{
    output_->Write(buffer_);
    buffer_.clear();
}

void XmlStreamWriter::Raw(std::string_view xml)
{
    // The held-back tag and then the buffer must go out first, or this text, which bypasses the
    // buffer, would land ahead of them.
    FlushStartTag();
    Drain();
    output_->Write(xml);
}

void XmlStreamWriter::ResumeInside(std::string_view head)
{
    Raw(head);
    insideHead_ = true;
}

void XmlStreamWriter::MirrorInto(XmlDocument& document, const OutlineShape& shape)
{
    // insideHead_ is read once, here, so ResumeInside has to be called before this for the mirror
    // to start inside the document element.
    mirror_ = insideHead_ ? std::make_unique<OutlineMirror>(document, document.DocumentElement(), 1, shape)
                          : std::make_unique<OutlineMirror>(document, XmlNode(), 0, shape);
}

void XmlStreamWriter::ProcessingInstruction(std::string_view target, std::string_view data)
{
    if (!open_.empty() || insideHead_)
        throw XmlError("The node can't be inserted here.");
    CheckName(target);
    // Setting bit 0x20 folds ASCII case, so "XML" and "xMl" are refused too, while
    // "xml-stylesheet" passes on its length.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        throw XmlError("The name '" + std::string(target) + "' is not a valid processing instruction target.");
    const std::string text = XmlSafeText(data);
    if (text.find("?>") != std::string::npos)
        throw XmlError("A processing instruction can't hold '?>'.");
    Put("<?");
    Put(target);
    if (!text.empty()) {
        Put(" ");
        Put(text);
    }
    Put("?>\n");
    if (mirror_)
        mirror_->ProcessingInstruction(target, text);
}

void XmlStreamWriter::StartElement(std::string_view name)
{
    CheckName(name);
    // The parent's tag must be written before the push, because FlushStartTag takes its name from
    // open_.back().
    FlushStartTag();
    open_.emplace_back(name);
    startTagPending_ = true;
    attributeCount_ = 0;
    if (mirror_)
        mirror_->StartElement(name);
}

void XmlStreamWriter::Attribute(std::string_view name, std::string_view value)
{
    if (!startTagPending_)
        throw XmlError("Attributes can only be set on elements.");
    // Elements mostly repeat the attributes of the one before: a name already in this place was
    // checked when it was first written.
    if (attributeCount_ >= attributes_.size() || attributes_[attributeCount_].name != name)
        CheckName(name);
    // Only the first attributeCount_ entries belong to this element. If the last one had "id" and
    // "name" and this one has set only "id", the old "name" at index 1 is not a match but a slot
    // to reuse.
    const auto first = attributes_.begin();
    const auto last = first + static_cast<std::ptrdiff_t>(attributeCount_);
    auto same = std::find_if(first, last, [name](const platform::xml::Attribute& a) { return a.name == name; });
    if (same == last) {
        if (attributeCount_ == attributes_.size())
            attributes_.emplace_back();
        same = attributes_.begin() + static_cast<std::ptrdiff_t>(attributeCount_++);
        same->name.assign(name);
    }
    if (IsXmlSafeText(value))
        same->value.assign(value);
    else
        same->value = XmlSafeText(value);
    if (mirror_)
        mirror_->Attribute(name, same->value);
}

void XmlStreamWriter::FlushStartTag(std::string_view close)
{
    if (!startTagPending_)
        return;
    startTagPending_ = false;
    buffer_ += '<';
    buffer_.append(open_.back());
    for (size_t i = 0; i < attributeCount_; ++i) {
        buffer_ += ' ';
        buffer_.append(attributes_[i].name);
        buffer_.append("=\"");
        platform::text::AppendMarkupEscaped(buffer_, attributes_[i].value, platform::text::MarkupPlace::AttributeValue);
        buffer_ += '"';
    }
    attributeCount_ = 0;
    Put(close);
}

void XmlStreamWriter::EndElement()
{
    if (open_.empty())
        throw XmlError("No element is open.");
    if (startTagPending_) {
        FlushStartTag("/>"); // no child came
    } else {
        Put("</");
        Put(open_.back());
        Put(">");
    }
    open_.pop_back();
    if (mirror_)
        mirror_->EndElement();
    if (open_.empty() && !insideHead_)
        Put("\n"); // after a top-level element, as the DOM's save
}

void XmlStreamWriter::Commit()
{
    while (!open_.empty())
        EndElement();
    Drain();
    output_->Commit();
}

} // namespace platform::xml
