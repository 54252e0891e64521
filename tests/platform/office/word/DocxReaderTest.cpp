// The reader takes the main part of a package and nothing else: a package without it is refused
// by the part's name, and one whose other parts are damaged still gives its body.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/office/package/ZipPackage.h"
#include "platform/office/word/DocxFile.h"
#include "platform/office/word/WordError.h"
#include "support/StandaloneTempFolder.h"

namespace {

using platform::office::word::ReadDocxBody;
using platform::office::word::WordError;
using testsupport::TempFolder;

constexpr const char* Body = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
                             "<w:body><w:p><w:r><w:t>read</w:t></w:r></w:p></w:body></w:document>";

std::string PackageBytes(const TempFolder& folder, const std::vector<std::pair<std::string, std::string>>& parts)
{
    const std::string path = folder.File("package.docx");
    platform::office::package::WritePackageFile(path, parts);
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string ReadFailure(const std::string& bytes)
{
    try {
        ReadDocxBody(std::as_bytes(std::span(bytes.data(), bytes.size())));
    } catch (const WordError& error) {
        return error.what();
    }
    return "read";
}

TEST(DocxReader, TakesOnlyTheMainPart)
{
    const TempFolder folder;
    EXPECT_EQ(ReadFailure(PackageBytes(folder, {{"word/styles.xml", "<w:styles/>"}})),
              "The file is not a readable Word document (no word/document.xml).");
    // A part the reader has no use for is never parsed.
    const std::string bytes = PackageBytes(folder, {{"word/document.xml", Body}, {"word/styles.xml", "<unclosed"}});
    const auto body = ReadDocxBody(std::as_bytes(std::span(bytes.data(), bytes.size())));
    ASSERT_EQ(body.items.size(), 4u);
    EXPECT_EQ(body.items[0].ch, U'r');
}

} // namespace
