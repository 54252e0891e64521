// Reading and writing .docx files. Saving replaces the target only once the new file is
// complete; reading takes the body (paragraphs, runs, tabs, page breaks, PAGE and NUMPAGES
// fields, bookmarks) from any document and refuses what it cannot read with a WordError.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "platform/office/word/Document.h"

namespace platform::office::word {

// Limits that keep a hostile file from taking the process's memory.
inline constexpr size_t MaxPackageBytes = 256u << 20;
inline constexpr size_t MaxPartBytes = 64u << 20;

void SaveDocx(const Document& document, const std::string& path);

BodyContent ReadDocxBody(std::span<const std::byte> bytes);
BodyContent ReadDocxBodyFile(const std::string& path);

} // namespace platform::office::word
