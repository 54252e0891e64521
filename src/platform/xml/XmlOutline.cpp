#include "platform/xml/XmlDocument.h"

#include <fstream>
#include <iterator>

namespace platform::xml {

namespace {

// The split of well-formed UTF-8 text whose document element ends at `rootEnd`.
DocumentSplit SplitAt(std::string text, size_t rootEnd, std::string_view rootName)
{
    DocumentSplit split;
    split.tail = text.substr(rootEnd);
    const bool empty = rootEnd >= 2 && text.compare(rootEnd - 2, 2, "/>") == 0;
    const size_t endStart = empty ? rootEnd - 2 : text.rfind("</", rootEnd);
    split.endTag = empty ? "</" + std::string(rootName) + ">" : text.substr(endStart, rootEnd - endStart);
    text.resize(endStart);
    if (empty)
        text += '>';
    split.head = std::move(text);
    return split;
}

// The stream's bytes to its end: the size it has now in one read, and whatever it grew by since.
std::string ReadWhole(std::ifstream& in)
{
    std::string bytes;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);
    if (size > 0) {
        bytes.resize(static_cast<size_t>(size));
        in.read(bytes.data(), size);
        bytes.resize(static_cast<size_t>(in.gcount()));
        in.clear();
    }
    bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return bytes;
}

} // namespace

bool XmlDocument::LoadOutline(std::string_view path, DocumentSplit& split, const OutlineShape& shape)
{
    std::ifstream in(std::string(path), std::ios::binary);
    if (!in)
        return Load(path);
    std::string bytes = ReadWhole(in);
    in.close();
    long rootEnd = -1;
    if (!Parse(bytes, &rootEnd, &shape))
        return false;
    if (rootEnd < 0) {
        // Not UTF-8: the document's own text is what the DOM saves of it.
        if (!Parse(bytes, nullptr, nullptr))
            return false;
        bytes = Xml();
        if (!Parse(bytes, &rootEnd, &shape) || rootEnd < 0)
            return false;
    }
    split = SplitAt(std::move(bytes), static_cast<size_t>(rootEnd), DocumentElement().NodeName());
    return true;
}

} // namespace platform::xml
