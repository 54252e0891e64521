// The light reading of a PDF's structure gives what qpdf's reading gives, on every PDF at hand and
// qpdf's rewrites of them (object streams, linearized, QDF, uncompressed, encrypted), and answers
// for the sound ones itself; on files qpdf would repair or warn about it leaves the reading to qpdf.
#include "platform/pdf/SoundDocumentReading.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "platform/pdf/BlockInputSource.h"
#include "platform/pdf/DocumentReading.h"
#include "support/RunTool.h"
#include "support/StandaloneTempFolder.h"

namespace stdfs = std::filesystem;
using platform::pdf::DocumentReading;
using testsupport::RunTool;
using testsupport::ShellQuote;

namespace {

// The same names in the same order go to the light reading and to qpdf's, so their info lists can
// be compared text by text.
constexpr std::string_view Keys[] = {"Title",    "Subject",      "Author",  "Keywords", "Creator",
                                     "Producer", "CreationDate", "ModDate", ""};

// These depend on the packages installed; the test skips those that are absent.
constexpr const char* MachinePdfs[] = {
    "/usr/share/doc/libtasn1-doc/libtasn1.pdf",
    "/usr/share/doc/shared-mime-info/shared-mime-info-spec.pdf",
    "/usr/share/doc/libimage-exiftool-perl/html/MIE1.1-20070121.pdf",
    "/usr/lib/libreoffice/share/xpdfimport/xpdfimport_err.pdf",
};

// Flattens a reading into one line, so that a single string comparison covers every field and a
// failure shows both sides. A one-page letter might give "opened [Report] - pages=1
// first=612x792". A missing text is " -" while an empty one is " []", so the two are not confused.
std::string Describe(const std::optional<DocumentReading>& reading)
{
    if (!reading)
        return "(stopped)";
    std::string out = reading->opened ? "opened" : "refused";
    for (const auto& text : reading->info)
        out += text ? " [" + *text + "]" : " -";
    out += reading->pages ? " pages=" + std::to_string(*reading->pages) : " pages=-";
    out += reading->firstPage
        ? " first=" + std::to_string(reading->firstPage->x) + "x" + std::to_string(reading->firstPage->y)
        : " first=-";
    return out;
}

// Runs the light reading alone, without the fallback to qpdf. A file that cannot be opened gives
// the same nullopt as one the light reading declines, so a test that expects nullopt must be sure
// its file exists.
std::optional<DocumentReading> Light(const std::string& file)
{
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    const std::shared_ptr<InputSource> source = std::make_shared<platform::pdf::BlockInputSource>(fd, file);
    return platform::pdf::ReadSoundDocument(source, Keys);
}

const auto NeverStopped = [] { return false; };

// Both ways agree on `file`; whether the light reading answered for it.
bool ReadsTheSameBothWays(const std::string& file)
{
    SCOPED_TRACE(file);
    const auto qpdf = platform::pdf::ReadDocumentThroughQpdfAt(AT_FDCWD, file, file, Keys, NeverStopped);
    // This is the reading callers use, which may answer by either way; the call to Light below
    // tells which one it was.
    const auto read = platform::pdf::ReadDocumentAt(AT_FDCWD, file, file, Keys, NeverStopped);
    EXPECT_EQ(Describe(read), Describe(qpdf));
    const std::optional<DocumentReading> light = Light(file);
    // Declining is not a disagreement, so nullopt is not compared here. It goes back to the
    // caller, who knows whether this file should have been answered.
    if (light) {
        EXPECT_EQ(Describe(light), Describe(qpdf));
    }
    return light.has_value();
}

// Table entries have a fixed width, so the offset is padded to ten digits: 112 becomes 0000000112.
// The fixed width also lets a test overwrite one entry without moving the bytes after it.
std::string Offset(std::size_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "%010zu", offset);
    return text;
}

// A PDF of `objects` (numbered from 1) with a table of standard entries and the trailer entries
// given (the /Size is added).
std::string MakePdf(const std::vector<std::string>& objects, const std::string& trailer)
{
    std::string out = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t at = 0; at < objects.size(); ++at) {
        // Taken before the object is appended, so it points at the first digit of "N 0 obj". The
        // header above is 9 + 6 bytes long, so object 1 starts at 15.
        offsets.push_back(out.size());
        out += std::to_string(at + 1) + " 0 obj\n" + objects[at] + "\nendobj\n";
    }
    const std::size_t xref = out.size();
    // The count is one more than the objects because entry 0, the head of the free list, comes
    // first. With the trailing space and newline each entry is exactly 20 bytes, as the format
    // requires.
    out += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const std::size_t offset : offsets)
        out += Offset(offset) + " 00000 n \n";
    out += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailer + " >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return out;
}

// `base` with an update appended: the objects given by number, and a trailer after /Prev.
std::string Updated(std::string base, const std::vector<std::pair<int, std::string>>& objects,
                    const std::string& trailer)
{
    // The last startxref is the one in force, so updates can be stacked. The 10 skips the word and
    // its newline, leaving the digits of the old table's offset for /Prev.
    const std::size_t start = base.rfind("startxref\n") + 10;
    const std::string previous = base.substr(start, base.find('\n', start) - start);
    std::string table;
    for (const auto& [number, body] : objects) {
        // The entry must be made before the body is appended, while base.size() is still where the
        // object will start. Each object gets a subsection of its own, such as "4 1", so the
        // numbers need be neither adjacent nor sorted.
        table += std::to_string(number) + " 1\n" + Offset(base.size()) + " 00000 n \n";
        base += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }
    const std::size_t xref = base.size();
    // Unlike MakePdf, this adds no /Size: the caller's trailer must hold it.
    base += "xref\n" + table + "trailer\n<< " + trailer + " /Prev " + previous + " >>\nstartxref\n"
        + std::to_string(xref) + "\n%%EOF\n";
    return base;
}

// It names object 2 as the page tree, so a list that starts with this catalog must put the tree
// second.
const std::string Catalog = "<< /Type /Catalog /Pages 2 0 R >>";

// Sound files of the forms the documents at hand may lack: escapes of every kind, inherited boxes,
// real numbers, an update appended.
std::vector<std::pair<std::string, std::string>> SoundCrafted()
{
    // The boxes and the rotation stand on the tree node, so pages without their own must inherit
    // them. The kids are 3 and 5 because object 4 is the information dictionary.
    const std::string tree = "<< /Type /Pages /Kids [3 0 R 5 0 R] /Count 2 /MediaBox [0 0 1000 800] /Rotate 90 >>";
    // Numbers with a sign, a fraction or no digit before the point are all valid here, so ".4"
    // must be read as 0.4 and "+20" as 20.
    const std::string page = "<< /Type /Page /Parent 2 0 R /CropBox [ -10.5 +20 500.25 .4 ] >>";
    // The information dictionary packs in the string forms. "/Ti#74le" is Title, as 74 is the hex
    // code of t. In the octal escapes \101 is A, and \0777 takes three digits at most, giving "?"
    // and then "7". The hex string of Author has an odd digit left over, which counts as 40.
    // Author and Keywords open with the UTF-16 mark and Subject with the UTF-8 one, while Creator
    // has high bytes without a mark. Producer, CreationDate and ModDate are not strings at all.
    const std::vector<std::string> escapes = {
        Catalog, tree, "<< /Type /Page /Parent 2 0 R /CropBox [100 100 612.75 -792.] >>",
        "<< /Ti#74le (a\\(b\\)\\\\ \\n\\r\\t\\b\\f\\101\\7\\0777\\q\\\r\nline\r\nend\rcr (nested)) "
        "/Author <FEFF00DC00E4 d83dde00 4> /Subject <EFBBBF4869> /Keywords (\\376\\377\\000A\\330\\000) "
        "/Creator (\x80\x8d\x9f\xa0\xad\xff) /Producer 42 /CreationDate [(D:2020)] /ModDate null >>",
        "<< /Type /Page /Parent 2 0 R % a note\n/Rotate -270 >>"};
    std::vector<std::pair<std::string, std::string>> files = {
        {"escapes.pdf", MakePdf(escapes, "/Root 1 0 R /Info 4 0 R")},
        {"inherited.pdf", MakePdf({Catalog, tree, page, "<< /Title (t) >>", page}, "/Root 1 0 R /Info 4 0 R")},
    };
    const std::string base = MakePdf({Catalog, "<< /Type /Pages /Kids [3 0 R] >>",
                                      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>", "<< /Title (old) >>"},
                                     "/Root 1 0 R /Info 4 0 R");
    // The newer table must win over the one behind /Prev: a reader that stopped at the first would
    // report the title "old" and a page of 612 by 792 instead of "new" and 300 by 400. The size
    // stays 5 because the update replaces objects 3 and 4 and adds no number.
    files.emplace_back("updated.pdf",
                       Updated(base,
                               {{4, "<< /Title (new) /Author (me) >>"},
                                {3,
                                 "<< /Type /Page /Parent 2 0 R "
                                 "/MediaBox [0 0 300 400] >>"}},
                               "/Size 5 /Root 1 0 R /Info 4 0 R"));
    return files;
}

void Write(const std::string& path, const std::string& bytes)
{
    // Binary mode keeps the bytes at the offsets the tables give. The stream is a temporary,
    // closed at the end of the statement, so the file is complete when a reader opens it.
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(SoundDocumentReading, ReadsWhatQpdfReadsOfEveryPdfAtHand)
{
    const testsupport::TempFolder temp;
    std::vector<std::string> sources;
    for (const auto& entry : stdfs::directory_iterator(std::string(QDX_FIXTURES_DIR) + "/pdf"))
        if (entry.path().extension() == ".pdf")
            sources.push_back(entry.path().string());
    if (stdfs::is_directory("/work/shared/world-files"))
        for (const auto& entry : stdfs::directory_iterator("/work/shared/world-files"))
            if (entry.path().extension() == ".pdf")
                sources.push_back(entry.path().string());
    for (const char* machine : MachinePdfs)
        if (stdfs::exists(machine))
            sources.emplace_back(machine);
    for (const auto& [name, bytes] : SoundCrafted()) {
        Write(temp.File(name), bytes);
        sources.push_back(temp.File(name));
    }
    // The hand-written sources lack their tables: qpdf rebuilds them, the light reading leaves them.
    for (const auto& entry : stdfs::directory_iterator(std::string(QDX_FIXTURES_DIR) + "/pdf/src"))
        sources.push_back(temp.Copy(entry.path().string(), entry.path().stem().string() + "-raw.pdf"));

    // The first part becomes the suffix of the file made and is also tested below to single out
    // the encrypted form.
    const std::vector<std::pair<std::string, std::string>> rewrites = {
        {"objstm", "--object-streams=generate"},
        {"linear", "--linearize"},
        {"linear-objstm", "--linearize --object-streams=generate"},
        {"qdf", "--qdf"},
        {"plain", "--stream-data=uncompress"},
        {"encrypted", "--encrypt '' '' 256 --"},
    };
    std::vector<std::pair<std::string, bool>> files; // and whether the light reading must answer
    for (const std::string& source : sources) {
        const std::string stem = stdfs::path(source).stem().string();
        // These are still read both ways and must agree, but they are not rewritten and the light
        // reading need not answer for them.
        const bool refused = stem == "not-a-pdf" || stem == "truncated" || stem == "no-pages";
        // The raw copies themselves lack tables, but qpdf writes proper ones into their rewrites,
        // so those are expected to be answered like the others.
        const bool raw = stem.ends_with("-raw");
        files.emplace_back(source, !refused && !raw);
        if (refused)
            continue;
        for (const auto& [name, options] : rewrites) {
            const std::string made = temp.File(stem + "-" + name + ".pdf");
            // qpdf exits with 3 when it wrote the file with warnings and with 2 on errors. A code
            // of at most 3 thus does not prove there is output, hence the check that the file
            // exists.
            if (RunTool("qpdf " + options + " " + ShellQuote(source) + " " + ShellQuote(made) + " 2>/dev/null").exitCode
                    <= 3
                && stdfs::exists(made))
                files.emplace_back(made, name != "encrypted");
        }
    }
    // Guards against passing on next to nothing, for example when qpdf cannot be run and no
    // rewrites are made.
    ASSERT_GE(files.size(), 60u);
    std::string answered;
    std::string left;
    for (const auto& [file, sound] : files) {
        const bool light = ReadsTheSameBothWays(file);
        (light ? answered : left) += " " + stdfs::path(file).filename().string();
        // The demand goes one way: an answer for a file not marked sound is accepted, as long as
        // it agreed with qpdf's.
        if (sound) {
            EXPECT_TRUE(light) << file << " is sound: the light reading must answer for it";
        }
    }
    std::printf("answered by the light reading:%s\nleft to qpdf:%s\n", answered.c_str(), left.c_str());
}

// Each of these gives qpdf something to repair or warn about (or is beyond what the light reading
// knows): it must leave the file to qpdf, and the reading must be qpdf's.
TEST(SoundDocumentReading, LeavesToQpdfWhatQpdfWouldRepairOrWarnAbout)
{
    const testsupport::TempFolder temp;
    const std::string page = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>";
    const auto tree = [](const std::string& kids) { return "<< /Type /Pages /Kids [" + kids + "] >>"; };
    // Places the parts by number: the tree is object 2, the argument `third` is object 3 and the
    // information is object 4. The tree must therefore list "3 0 R" to reach the page, and extra
    // trailer entries go at the end.
    const auto pdf = [&](const std::string& pages, const std::string& third, const std::string& trailer = "") {
        return MakePdf({Catalog, pages, third, "<< /Title (t) >>"}, "/Root 1 0 R /Info 4 0 R " + trailer);
    };
    // The table entry of object 3 is made to point at object 4: 0000000112 becomes 0000000183.
    // Both are ten digits, so the rest of the file stays where the table says.
    std::string moved = pdf(tree("3 0 R"), page);
    moved.replace(moved.find(Offset(moved.find("3 0 obj"))), 10, Offset(moved.find("4 0 obj")));
    // Here the table is right but the header found there says 7 instead of 3. The replacement has
    // the same length, so no offset shifts.
    std::string renumbered = pdf(tree("3 0 R"), page);
    renumbered.replace(renumbered.find("3 0 obj"), 7, "7 0 obj");
    // Blanking the first digit turns the start 215 into 15, which is where object 1 begins and not
    // a table.
    std::string badStart = pdf(tree("3 0 R"), page);
    badStart.replace(badStart.rfind("startxref\n") + 10, 1, " ");
    // Most cases change one thing in a file that would otherwise be sound, so a failure points at
    // one rule. In kid-loop, node 3 lists its own parent 2, which would send a walk without a
    // record of visited nodes round for ever. In pages-is-a-page, objects 2 and 3 swap roles. In
    // parent-elsewhere the page's parent is the information dictionary.
    std::vector<std::pair<std::string, std::string>> cases = {
        {"page-type-wrong", pdf(tree("3 0 R"), "<< /Type /Pagez /Parent 2 0 R /MediaBox [0 0 612 792] >>")},
        {"page-type-missing", pdf(tree("3 0 R"), "<< /Parent 2 0 R /MediaBox [0 0 612 792] >>")},
        {"pages-type-missing", pdf("<< /Kids [3 0 R] >>", page)},
        {"kid-direct", pdf(tree("<< /Type /Page /MediaBox [0 0 10 10] >>"), page)},
        {"kid-twice", pdf(tree("3 0 R 3 0 R"), page)},
        {"kid-loop", pdf(tree("3 0 R"), "<< /Type /Pages /Kids [2 0 R] /Parent 2 0 R >>")},
        {"kid-not-dictionary", pdf(tree("3 0 R"), "[0 0 612 792]")},
        {"kid-missing", pdf(tree("3 0 R 9 0 R"), page)},
        {"pages-with-parent", pdf("<< /Type /Pages /Kids [3 0 R] /Parent 3 0 R >>", page)},
        {"pages-is-a-page", pdf("<< /Type /Page /Parent 3 0 R >>", tree("2 0 R"))},
        {"parent-elsewhere", pdf(tree("3 0 R"), "<< /Type /Page /Parent 4 0 R >>")},
        {"object-moved", moved},
        {"object-renumbered", renumbered},
        {"startxref-off", badStart},
        {"encrypted-marker", pdf(tree("3 0 R"), page, "/Encrypt 9 0 R")},
        {"hybrid", pdf(tree("3 0 R"), page, "/XRefStm 5")},
        // qpdf resolves the object of the first "N G obj <<" when it looks for linearization.
        {"stream-length-wrong",
         MakePdf({"<< /Length 99 >>\nstream\nabc\nendstream", "<< /Type /Catalog /Pages 3 0 R >>",
                  "<< /Type /Pages /Kids [4 0 R] >>", "<< /Type /Page /Parent 3 0 R /MediaBox [0 0 612 792] >>"},
                 "/Root 2 0 R")},
        {"key-twice", pdf(tree("3 0 R"), "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1 1] /MediaBox [0 0 2 2] >>")},
        {"number-too-long", pdf(tree("3 0 R"), "<< /Type /Page /Parent 2 0 R /X 99999999999999999999999 >>")},
    };
    // qpdf keeps a cross-reference stream as the object its header names, here another one.
    const std::string packed = temp.File("packed.pdf");
    // Object streams need a cross-reference stream in place of the plain table, which is the form
    // this case is about.
    ASSERT_EQ(RunTool("qpdf --object-streams=generate --compress-streams=n "
                      + ShellQuote(std::string(QDX_FIXTURES_DIR) + "/pdf/letter.pdf") + " " + ShellQuote(packed))
                  .exitCode,
              0);
    std::ifstream in(packed, std::ios::binary);
    std::string renamed(std::istreambuf_iterator<char>(in), {});
    // stoul stops at the first character that is no digit, so the %%EOF behind the number does no
    // harm.
    const std::size_t xref = std::stoul(renamed.substr(renamed.rfind("startxref\n") + 10));
    // The length of the object number alone: the distance from the start of the stream's header to
    // " 0 obj".
    const std::size_t header = renamed.find(" 0 obj", xref) - xref;
    // Spaces fill the place of the dropped digits, so a number such as 12 becomes " 1" and later
    // offsets still hold.
    renamed.replace(xref, header, std::string(header - 1, ' ') + "1");
    cases.emplace_back("xref-stream-renamed", renamed);
    for (const auto& [name, bytes] : cases) {
        const std::string file = temp.File(name + ".pdf");
        Write(file, bytes);
        // Two checks in one: the call itself compares the readings, and its result must be that
        // the light reading declined.
        EXPECT_FALSE(ReadsTheSameBothWays(file)) << name << ": the light reading answered";
    }
}

// Files cut, patched and shuffled at random, seeded so that each run reads the same ones: wherever
// the light reading still answers, it answers what qpdf reads.
TEST(SoundDocumentReading, AnswersOnlyWhatQpdfReadsOfDamagedFiles)
{
    const testsupport::TempFolder temp;
    std::vector<std::string> seeds;
    for (const auto& [name, bytes] : SoundCrafted()) {
        Write(temp.File(name), bytes);
        seeds.push_back(temp.File(name));
    }
    const std::string letter = std::string(QDX_FIXTURES_DIR) + "/pdf/letter.pdf";
    for (const char* options : {"--object-streams=generate --compress-streams=n", "--linearize --compress-streams=n",
                                "--object-streams=generate"}) {
        // The count of seeds so far makes the names distinct: letter3, letter4 and letter5 follow
        // the three crafted files.
        const std::string made = temp.File("letter" + std::to_string(seeds.size()) + ".pdf");
        if (RunTool("qpdf " + std::string(options) + " " + ShellQuote(letter) + " " + ShellQuote(made)).exitCode == 0)
            seeds.push_back(made);
    }
    // Three crafted files and three rewrites. Without this, a failed rewrite would quietly drop a
    // seed and change the damage done to those after it.
    ASSERT_EQ(seeds.size(), 6u);
    // The standard fixes the output of mt19937, and the remainders below are used instead of its
    // distributions, whose results may differ between libraries.
    std::mt19937 random(20240229);
    const std::string syntax = "0123456789 /<>[]()%#\\\nRobjendstreamxref.+-";
    int answered = 0;
    int read = 0;
    for (const std::string& seed : seeds) {
        std::ifstream in(seed, std::ios::binary);
        const std::string original(std::istreambuf_iterator<char>(in), {});
        for (int round = 0; round < 150; ++round, ++read) {
            std::string bytes = original;
            // The bound is drawn again at each check. The first check passes whatever is drawn,
            // and the fourth cannot, since 3 is never less than a bound of at most 3, so a file
            // gets one to three changes.
            for (int change = 0; change < 1 + static_cast<int>(random() % 3); ++change) {
                const std::size_t at = random() % bytes.size();
                // Clipped at the end of the file: two bytes before it, a length of 8 becomes 2.
                const std::size_t length = std::min<std::size_t>(1 + random() % 8, bytes.size() - at);
                // Mostly in place, so that the tables still hold.
                switch (random() % 9 < 7 ? random() % 2 : 2 + random() % 2) {
                case 0: bytes[at] = static_cast<char>(random() % 256); break;
                case 1: bytes[at] = syntax[random() % syntax.size()]; break;
                case 2: bytes.erase(at, length); break;
                // Repeats a piece of the file itself. The seeds are far longer than the 8 bytes a
                // change can remove, so the divisor cannot become 0.
                default: bytes.insert(at, bytes.substr(random() % (bytes.size() - length), length)); break;
                }
            }
            const std::string file = temp.File("damaged.pdf");
            Write(file, bytes);
            const std::optional<DocumentReading> light = Light(file);
            if (!light)
                continue;
            ++answered;
            const auto qpdf = platform::pdf::ReadDocumentThroughQpdfAt(AT_FDCWD, file, file, Keys, NeverStopped);
            if (Describe(light) != Describe(qpdf)) {
                // Kept one level above the temporary folder. The number runs on over the seeds, so
                // round 5 of the third seed is 305.
                Write(temp.File("") + "/../qdx-damaged-" + std::to_string(read) + ".pdf", bytes);
                ADD_FAILURE() << "damaged " << seed << " (kept as qdx-damaged-" << read << ".pdf): light "
                              << Describe(light) << ", qpdf " << Describe(qpdf);
            }
        }
    }
    std::printf("the light reading answered for %d of %d damaged files\n", answered, read);
}

// A Stop asked for at any read of a sound file, the light reading's own among them, leaves what
// the file holds unknown.
TEST(SoundDocumentReading, AStopAtAnyReadGivesNothing)
{
    const std::string file = std::string(QDX_FIXTURES_DIR) + "/pdf/unicode.pdf";
    // Makes sure the light reading would answer for this file; otherwise the stops below would not
    // be testing it.
    ASSERT_TRUE(Light(file));
    for (const int reads : {0, 1, 3, 10, 40}) {
        int asked = 0;
        // Says no to the first `reads` questions and yes from then on: with 3, the fourth question
        // stops the reading. The largest value works only while a full reading asks more than 40
        // times, since a finished one would give a result.
        const auto stopped = [&] { return ++asked > reads; };
        EXPECT_FALSE(platform::pdf::ReadDocumentAt(AT_FDCWD, file, file, Keys, stopped)) << reads;
    }
}
