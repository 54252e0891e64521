// Which attribute class the folder walk gives a file, chosen from the file's path alone.
#pragma once

#include "model/kinds/FileKind.h"

#include <cstdint>
#include <string_view>

// The model's kinds: FileKind::PDFFile for ".pdf", FileKind::WMFFile for the media extensions,
// FileKind::CompoundFile for the compound-document extensions or for every other file while the
// execution mode is non-zero, else FileKind::SimpleFile. The extension is what follows the last
// '.' of the whole path, compared without regard to ASCII case; the file's name alone gives the
// same kind, since no extension holds a separator.
int32_t ChooseFileAttributeKind(std::string_view path, int32_t executionMode);

// The kind the walk really creates: a kind whose attribute class is not part of this build yet is
// inspected as a plain file.
int32_t CreatableFileAttributeKind(int32_t kind);
