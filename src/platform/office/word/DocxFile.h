// Reading and writing .docx files. Saving replaces the target only once the new file is
// complete and reads back; reading takes the body (paragraphs, runs, tabs, page breaks, PAGE and NUMPAGES
// fields, bookmarks) from any document and refuses what it cannot read with a WordError.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "platform/office/word/Document.h"

namespace platform::office::word {

// Limits that keep a hostile file from taking the process's memory. The body is read as it
// inflates, a paragraph at a time, so a document the program wrote takes no size limit of its
// own: the package layer's zip-bomb ratio over the main part's stored size bounds what it may
// inflate to. Bytes handed over in memory are bounded as well.
inline constexpr size_t MaxPackageBytes = 256u << 20;
inline constexpr uint64_t MaxPartBytes = UINT64_MAX;

void SaveDocx(const Document& document, const std::string& path);

BodyContent ReadDocxBody(std::span<const std::byte> bytes);
BodyContent ReadDocxBodyFile(const std::string& path);
// Reads the file's body through as ReadDocxBodyFile does, keeping nothing: a WordError when it
// could not be read back.
void CheckDocxFile(const std::string& path);

} // namespace platform::office::word
