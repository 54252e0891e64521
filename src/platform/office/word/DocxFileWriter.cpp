/*
 * Saves a document as a .docx package by way of a temporary file. SaveDocx has WritePackage build
 * the archive there, reads the result back with CheckDocxFile and then lets it take the target's
 * place. The small parts are complete strings, while the main part is pulled from a
 * DocumentPartWriter as libzip asks for it. Since libzip reads its sources during zip_close, the
 * strings and the body must outlive that call.
 */
#include "platform/office/word/DocxFile.h"

#include <zip.h>

#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "platform/fs/ReplacementFile.h"
#include "platform/office/package/PulledPart.h"
#include "platform/office/package/ZipBeat.h"
#include "platform/office/word/DocxParts.h"
#include "platform/office/word/WordError.h"

namespace platform::office::word {

namespace {

// Throws away an archive that was not closed, so an exception on the way leaves no open handle.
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

// The last argument 0 tells libzip not to free the buffer. It keeps a pointer to the content
// without copying it, so a temporary string must not be passed.
void AddPart(zip_t* archive, const char* name, const std::string& content)
{
    AddSource(archive, name, zip_source_buffer(archive, content.data(), content.size(), 0));
}

void WritePackage(const Document& document, const std::string& path)
{
    // The archive reads the body until it is closed or discarded.
    package::PulledPart body([&document] {
        // A new writer for each call of the factory, so the part starts from its beginning. The
        // shared pointer keeps the inner function copyable.
        auto writer = std::make_shared<DocumentPartWriter>(document);
        return [writer](std::string& out, size_t piece) { return writer->WriteSome(out, piece); };
    });
    int error = 0;
    // Declared after body and so destroyed before it, because the archive may hold a source that
    // refers to body.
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
    AddSource(archive.get(), "word/document.xml", body.Source(archive.get()));
    for (const auto& [name, content] : after)
        AddPart(archive.get(), name, content);
    package::BeatWhileWriting(archive.get());
    // The parts are compressed and written here. If the body's writer threw meanwhile, its own
    // exception is passed on, as it says more than libzip's error text.
    if (zip_close(archive.get()) != 0) {
        if (body.Failure())
            std::rethrow_exception(body.Failure());
        throw WordError("Cannot write the document file " + path + ": " + zip_strerror(archive.get()));
    }
    // A successful zip_close has freed the archive, and discarding it again would free it twice.
    // After a failed close it still exists, and the deleter discards it.
    archive.release(); // closed
}

} // namespace

void SaveDocx(const Document& document, const std::string& path)
{
    try {
        platform::fs::ReplacementFile file(path);
        WritePackage(document, file.TempPath());
        // The next append reads this file: it must read back before it replaces the user's.
        file.Commit(std::nullopt, [&path](const std::string& temporary) {
            try {
                CheckDocxFile(temporary);
            } catch (const WordError& e) {
                throw WordError("The document " + path + " was left as it was: what was written does not read back. "
                                + e.what());
            }
        });
    } catch (const std::system_error& e) {
        throw WordError("Cannot save the document " + path + ": " + e.what());
    }
}

} // namespace platform::office::word
