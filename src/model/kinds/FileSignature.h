// What an attribute kind looks at before it hands a file to a heavier reader: the file's first
// bytes, read through the file layer. Most files with a document or PDF extension that are not
// such files are refused here at the cost of one short read.
#pragma once

#include "platform/fs/FindRecord.h"

#include <string_view>

enum class SignatureMatch {
    Matches,
    Differs,    // the bytes were read and are not the signature (also a file shorter than it)
    Unreadable, // the file could not be opened or read: the heavier reader reports that itself
};

// The compound-file signature D0 CF 11 E0 A1 B1 1A E1 as the first 8 bytes.
SignatureMatch CompoundFileSignature(std::string_view path);
// "%PDF-" within the first 1,024 bytes.
SignatureMatch PdfSignature(std::string_view path);

// Whether a file named as a document needs no look for the signature: the listing found it regular
// (not a link) and shorter than a compound file's header, so it can be no document. Where refusals
// of the storage layer are reported it is looked at all the same, as one that begins with the
// signature reaches that layer and is refused.
bool PassedOverAsNoDocument(const platform::fs::FindRecord& record, bool refusalsReported);
