// libFuzzer entry: any bytes read as a .docx body either give content that inserts into a
// document and writes out again, or a WordError; nothing else.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/office/word/DocxFile.h"
#include "platform/office/word/DocxParts.h"
#include "platform/office/word/WordError.h"

using namespace platform::office::word;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        const BodyContent content = ReadDocxBody(std::as_bytes(std::span(data, size)));
        Document document;
        document.InsertContent(StoryKind::Main, 0, content);
        document.InsertContent(StoryKind::Main, document.GetStory(StoryKind::Main).Size() / 2, content);
        (void)DocumentPart(document);
    } catch (const WordError&) {
    }
    return 0;
}
