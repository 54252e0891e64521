#include "platform/office/word/DocxFile.h"

#include <zip.h>

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/fs/ReplacementFile.h"
#include "platform/office/package/ZipBeat.h"
#include "platform/office/word/DocxParts.h"
#include "platform/office/word/WordError.h"

namespace platform::office::word {

namespace {

struct ZipDiscard {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};

// The archive owns the source once it is added; a source it could not take is freed here.
void AddSource(zip_t* archive, const char* name, zip_source_t* source)
{
    if (!source || zip_file_add(archive, name, source, ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8) < 0) {
        if (source)
            zip_source_free(source);
        throw WordError(std::string("Cannot write the document part ") + name + ": " + zip_strerror(archive));
    }
}

// The main part handed to the archive as zip_close reads it: the body's XML is written a piece at
// a time, so a long document never stands whole as XML.
class StreamedDocumentPart {
public:
    explicit StreamedDocumentPart(const Document& document) : document_(document) {}

    // What ended a read, if anything did.
    std::exception_ptr Failure() const { return failure_; }

    static zip_int64_t Callback(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        return static_cast<StreamedDocumentPart*>(state)->Answer(data, length, command);
    }

private:
    static constexpr size_t PieceBytes = 256 * 1024;

    zip_int64_t Answer(void* data, zip_uint64_t length, zip_source_cmd_t command)
    {
        switch (command) {
        case ZIP_SOURCE_OPEN:
            writer_.emplace(document_);
            buffer_.clear();
            offset_ = 0;
            return 0;
        case ZIP_SOURCE_READ: return Read(static_cast<char*>(data), static_cast<size_t>(length));
        case ZIP_SOURCE_CLOSE:
            writer_.reset();
            buffer_ = std::string();
            return 0;
        case ZIP_SOURCE_STAT: zip_stat_init(static_cast<zip_stat_t*>(data)); return sizeof(zip_stat_t);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, data, length);
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS: return ZIP_SOURCE_SUPPORTS_READABLE;
        default: zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0); return -1;
        }
    }

    zip_int64_t Read(char* data, size_t length)
    {
        try {
            size_t copied = 0;
            while (copied < length) {
                if (offset_ == buffer_.size()) {
                    buffer_.clear();
                    offset_ = 0;
                    if (!writer_ || !writer_->WriteSome(buffer_, PieceBytes))
                        break;
                }
                const size_t piece = std::min(length - copied, buffer_.size() - offset_);
                std::memcpy(data + copied, buffer_.data() + offset_, piece);
                copied += piece;
                offset_ += piece;
            }
            return static_cast<zip_int64_t>(copied);
        } catch (...) {
            // Nothing may unwind through the archive's C frames: the writer rethrows it.
            failure_ = std::current_exception();
            zip_error_set(&error_, ZIP_ER_INTERNAL, 0);
            return -1;
        }
    }

    const Document& document_;
    std::optional<DocumentPartWriter> writer_;
    std::string buffer_;
    size_t offset_ = 0;
    zip_error_t error_{};
    std::exception_ptr failure_;
};

void AddPart(zip_t* archive, const char* name, const std::string& content)
{
    AddSource(archive, name, zip_source_buffer(archive, content.data(), content.size(), 0));
}

void WritePackage(const Document& document, const std::string& path)
{
    // The archive reads the body until it is closed or discarded.
    StreamedDocumentPart body(document);
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> archive(zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!archive)
        throw WordError("Cannot create the document file " + path);
    // The buffers must live until the archive is closed.
    const std::vector<std::pair<const char*, std::string>> before = {
        {"[Content_Types].xml", ContentTypesPart()},
        {"_rels/.rels", PackageRelationshipsPart()},
        {"word/_rels/document.xml.rels", DocumentRelationshipsPart()},
    };
    const std::vector<std::pair<const char*, std::string>> after = {
        {"word/styles.xml", StylesPart()},
        {"word/header1.xml", HeaderPart(document)},
        {"word/footer1.xml", FooterPart(document)},
    };
    for (const auto& [name, content] : before)
        AddPart(archive.get(), name, content);
    AddSource(archive.get(), "word/document.xml",
              zip_source_function(archive.get(), &StreamedDocumentPart::Callback, &body));
    for (const auto& [name, content] : after)
        AddPart(archive.get(), name, content);
    platform::excel::BeatWhileWriting(archive.get());
    if (zip_close(archive.get()) != 0) {
        if (body.Failure())
            std::rethrow_exception(body.Failure());
        throw WordError("Cannot write the document file " + path + ": " + zip_strerror(archive.get()));
    }
    archive.release(); // closed
}

} // namespace

void SaveDocx(const Document& document, const std::string& path)
{
    try {
        platform::fs::ReplacementFile file(path);
        WritePackage(document, file.TempPath());
        file.Commit();
    } catch (const std::system_error& e) {
        throw WordError("Cannot save the document " + path + ": " + e.what());
    }
}

} // namespace platform::office::word
