// The XML parts of a .docx file written from the document model.
#pragma once

#include <string>

#include "platform/office/word/Document.h"
#include "platform/office/word/StoryXml.h"

namespace platform::office::word {

std::string ContentTypesPart();
std::string PackageRelationshipsPart();
std::string DocumentRelationshipsPart();
std::string StylesPart();
std::string DocumentPart(const Document& document);

// The main part piece by piece, for a writer that streams it.
class DocumentPartWriter {
public:
    explicit DocumentPartWriter(const Document& document);

    // Appends the next piece, at least `bytes` long unless the part ends; false once the whole
    // part was written before the call.
    bool WriteSome(std::string& out, size_t bytes);

private:
    enum class Stage { Start, Body, Done };

    const Document& document_;
    StoryXmlWriter body_;
    Stage stage_ = Stage::Start;
};
std::string HeaderPart(const Document& document);
std::string FooterPart(const Document& document);

} // namespace platform::office::word
