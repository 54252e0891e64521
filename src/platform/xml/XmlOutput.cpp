/*
 * Delivers a document's text to the current writer, whole through SaveText or in pieces through an
 * XmlOutput. With the default writer the pieces go straight to a replacement file; with another
 * one they are collected and handed over in a single call at Commit. The current writer is one
 * process-wide object without a lock, so it must not be swapped while a save is running.
 */
#include "platform/xml/XmlOutput.h"

#include "platform/fs/ReplacementWriter.h"
#include "platform/xml/XmlError.h"

#include <optional>
#include <system_error>

namespace platform::xml {

namespace {

XmlError WriteFailure(const std::string& path, const std::system_error& error)
{
    return XmlError("The file '" + path + "' could not be written: " + error.what());
}

// The replacing file, opened at once; an open that failed is reported at Commit.
class FileOutput : public XmlOutput {
public:
    explicit FileOutput(std::string_view path) : path_(path)
    {
        try {
            file_.emplace(path_);
        } catch (const std::system_error& error) {
            failure_ = WriteFailure(path_, error);
        }
    }
    void Write(std::string_view bytes) override
    {
        // After a failed open there is no file, and the bytes are dropped until Commit throws the
        // kept failure.
        if (file_)
            file_->Write(bytes);
    }
    void Commit() override
    {
        // This test comes first because `file_` is empty when the open failed.
        if (failure_)
            throw *failure_;
        try {
            file_->Commit();
        } catch (const std::system_error& error) {
            throw WriteFailure(path_, error);
        }
    }

private:
    std::string path_;
    std::optional<fs::ReplacementWriter> file_;
    std::optional<XmlError> failure_;
};

void WriteReplacing(const std::string& path, std::string_view text)
{
    FileOutput output(path);
    output.Write(text);
    output.Commit();
}

SaveWriter& CurrentWriter()
{
    static SaveWriter writer = WriteReplacing;
    return writer;
}

bool TestWriterInstalled()
{
    // target() gives null when the writer holds another type of callable; a plain function of the
    // same signature is told apart by its address.
    return CurrentWriter().target<decltype(&WriteReplacing)>() == nullptr
        || *CurrentWriter().target<decltype(&WriteReplacing)>() != &WriteReplacing;
}

// The whole text collected for a writer a test put in.
class WriterOutput : public XmlOutput {
public:
    explicit WriterOutput(std::string_view path) : path_(path) {}
    void Write(std::string_view bytes) override { text_.append(bytes); }
    // The writer is looked up here, not at opening, so the one installed at Commit gets the text.
    void Commit() override { CurrentWriter()(path_, text_); }

private:
    std::string path_;
    std::string text_;
};

} // namespace

SaveWriter ReplaceSaveWriter(SaveWriter writer)
{
    SaveWriter old = std::move(CurrentWriter());
    // Passing the returned writer back in restores the earlier state, the default included.
    CurrentWriter() = writer ? std::move(writer) : SaveWriter(WriteReplacing);
    return old;
}

void SaveText(const std::string& path, std::string_view text)
{
    CurrentWriter()(path, text);
}

std::unique_ptr<XmlOutput> OpenXmlOutput(std::string_view path)
{
    if (TestWriterInstalled())
        return std::make_unique<WriterOutput>(path);
    return std::make_unique<FileOutput>(path);
}

} // namespace platform::xml
