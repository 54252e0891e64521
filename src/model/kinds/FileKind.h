// The kinds of attribute objects; the factories build the class of a kind.
#pragma once

#include <cstdint>

namespace FileKind {
inline constexpr int32_t Plain = 1;          // FATFile
inline constexpr int32_t AbstractFolder = 2; // FATAbstractFolder, never built on its own
inline constexpr int32_t VirtualFolder = 3;  // FATVirtualFolder
inline constexpr int32_t SimpleFile = 4;     // FATSimpleFile
inline constexpr int32_t CompoundFile = 5;   // FATCompoundFile
inline constexpr int32_t PDFFile = 6;        // FATPDFFile
inline constexpr int32_t WMFFile = 7;        // FATWMFFile
inline constexpr int32_t Mail = 8;           // FATMail
inline constexpr int32_t MailFolder = 9;     // FATMailFolder
inline constexpr int32_t ImportFile = 10;    // FATImportFile
} // namespace FileKind
