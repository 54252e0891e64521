// The XML parts of a .docx file written from the document model.
#pragma once

#include <string>

#include "platform/office/word/Document.h"

namespace platform::office::word {

std::string ContentTypesPart();
std::string PackageRelationshipsPart();
std::string DocumentRelationshipsPart();
std::string StylesPart();
std::string DocumentPart(const Document& document);
std::string HeaderPart(const Document& document);
std::string FooterPart(const Document& document);

} // namespace platform::office::word
