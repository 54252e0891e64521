#include "inspection/FileAttributeKind.h"

#include <gtest/gtest.h>

TEST(FileAttributeKind, ChosenByTheLastDotOfThePath)
{
    struct Case {
        const char* path;
        int32_t mode;
        int32_t kind;
    };
    const Case cases[] = {
        {"/d/report.PDF", 0, PdfFileKind},    {"/d/song.MP3", 0, MediaFileKind},
        {"/d/clip.wmv", 1, MediaFileKind},    {"/d/letter.doc", 0, CompoundFileKind},
        {"/d/book.Xls", 0, CompoundFileKind}, {"/d/data.txt", 0, SimpleFileKind},
        {"/d/README", 0, SimpleFileKind},     {"/d/a.b/README", 0, SimpleFileKind},
        {"/d/data.txt", 1, CompoundFileKind}, {"/d/report.pdf", 1, PdfFileKind},
        {"/d/.profile", 0, SimpleFileKind},   {"/d/archive.doc.txt", 0, SimpleFileKind},
        {"/d/x.pdfx", 0, SimpleFileKind},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseFileAttributeKind(c.path, c.mode), c.kind) << c.path << " mode " << c.mode;
}
