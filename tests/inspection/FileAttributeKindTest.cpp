/*
 * Checks by table which attribute kind a path and a mode give: the text after the last dot
 * decides, in either letter case, and mode 1 turns the otherwise simple data.txt into a compound
 * file.
 */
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
        {"/d/report.PDF", 0, FileKind::PDFFile},    {"/d/song.MP3", 0, FileKind::WMFFile},
        {"/d/clip.wmv", 1, FileKind::WMFFile},      {"/d/letter.doc", 0, FileKind::CompoundFile},
        {"/d/book.Xls", 0, FileKind::CompoundFile}, {"/d/data.txt", 0, FileKind::SimpleFile},
        {"/d/README", 0, FileKind::SimpleFile},     {"/d/a.b/README", 0, FileKind::SimpleFile},
        {"/d/data.txt", 1, FileKind::CompoundFile}, {"/d/report.pdf", 1, FileKind::PDFFile},
        {"/d/.profile", 0, FileKind::SimpleFile},   {"/d/archive.doc.txt", 0, FileKind::SimpleFile},
        {"/d/x.pdfx", 0, FileKind::SimpleFile},
    };
    // The cases share this line, so path and mode in the message tell which failed.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseFileAttributeKind(c.path, c.mode), c.kind) << c.path << " mode " << c.mode;
}
