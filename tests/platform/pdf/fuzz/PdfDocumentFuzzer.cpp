// libFuzzer entry: any bytes opened as a PDF document and read through the document object (its
// information, flags, pages) are read or refused with PdfError; nothing else may happen.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <unistd.h>

#include "platform/pdf/Document.h"
#include "platform/pdf/PdfError.h"

namespace {

// One file for the whole run: the reader takes a path.
const std::string& InputPath()
{
    static const std::string path = "/tmp/qdx-pdf-fuzz-" + std::to_string(::getpid()) + ".pdf";
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (std::FILE* file = std::fopen(InputPath().c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    platform::pdf::Document doc;
    try {
        doc.Open(InputPath());
        (void)doc.GetFlags();
        for (const char* key : {"Title", "Author", "Subject", "Keywords", "Creator", "Producer", "CreationDate"})
            (void)doc.GetInfo(key);
        const int32_t pages = doc.GetNumPages();
        if (pages > 0)
            (void)doc.AcquirePage(0);
    } catch (const platform::pdf::PdfError&) {
    }
    return 0;
}
