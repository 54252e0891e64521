// Round trips: a folder inspection of real compound, PDF and media files exported to a workbook
// and to XML, imported back, and compared node by node with its source. Only what each export
// changes by design may differ. Run west of UTC in a zone with summer time.
#include "ImportSupport.h"
#include "support/AnchorImportContext.h"

#include "model/attributes/AttributeDefinition.h"
#include "model/attributes/PropertyIds.h"
#include "model/values/PropertyType.h"
#include "operations/import/ImportExcel.h"
#include "operations/import/ImportXML.h"
#include "inspection/OutlookInspection.h"
#include "platform/mail/store/MailProfile.h"
#include "shared/base/TextUtilities.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace stdfs = std::filesystem;

namespace {

// Compares an imported result with the inspection it was exported from. A fixture's SetUp makes
// the source, from folders or from mail, and selects the attributes to export; a test then exports
// along one route, and ExpectRoundTrip imports the file and has ExpectSameTree walk both trees in
// step. Differences are gathered as text instead of failing one by one, so a test can also name
// the one difference it expects. The shared state is `source`, its catalogue's selection and
// `kind`, which fixes the order: inspect, select, export, import.
const std::string Fixtures = std::string(QDX_FIXTURES_DIR) + "/";

// Chooses the import to run, the origin expected of its result and, in Carried, the change a text
// undergoes on the way.
enum class Route { Excel, Xml };

// A source text as the route carries it: a TAB stays, a line end becomes a blank.
std::string Carried(Route route, std::string text)
{
    // Each character is replaced by itself, so a CR LF pair becomes two blanks: "a\r\nb" turns
    // into "a  b".
    for (char& c : text)
        if (c == '\r' || c == '\n')
            c = ' ';
    // The workbook route keeps at most 1023 bytes: of a 1500-byte text, those at 0 to 1022. A
    // shorter text is returned whole. The XML route has no such limit but is trimmed.
    if (route == Route::Excel)
        return text.substr(0, 1023);
    return Trimmed(text);
}

// The marker keeps a missing value apart from an empty text; ExpectSameTree decides later where
// the two count as equal.
std::string TextOf(const FATFile& file, int32_t id)
{
    const PropertyValue* value = file.GetValue(id);
    return value ? value->GetText() : std::string("<none>");
}

class ImportRoundTrip : public ImportTest {
protected:
    void InspectFolder()
    {
        const std::string tree = temp.File("Tree");
        stdfs::create_directories(tree + "/media");
        stdfs::create_directories(tree + "/documents/pdf");
        // Only the file name is kept, so "storage/report.doc" lands in documents/report.doc.
        for (const char* file : {"storage/report.doc", "storage/budget.xls", "storage/slides.ppt"})
            stdfs::copy_file(Fixtures + file, tree + "/documents/" + stdfs::path(file).filename().string());
        for (const char* file : {"pdf/letter.pdf", "pdf/unicode.pdf"})
            stdfs::copy_file(Fixtures + file, tree + "/documents/pdf/" + stdfs::path(file).filename().string());
        for (const char* file : {"media/tone.mp3", "media/tone.wma"})
            stdfs::copy_file(Fixtures + file, tree + "/media/" + stdfs::path(file).filename().string());
        std::ofstream(tree + "/notes 2005.txt") << "plain";
        // A chain deeper than any level a view or export nests by default.
        std::string deep = tree + "/media/tall";
        for (int level = 1; level <= 64; ++level)
            deep += "/level " + std::to_string(level);
        stdfs::create_directories(deep);
        // A file at the very end of the chain: it is reached in the comparison only if all 64
        // levels came back.
        std::ofstream(deep + "/bottom.txt") << "deep";
        Inspect(tree);
    }

    // The mail fixtures through the Outlook inspection, attachments read.
    void InspectMail()
    {
        // This setting outlasts the call, so it is cleared after the inspection; otherwise later
        // tests in the same process would still see the fixture mail.
        platform::mail::SetProfileFolder(Fixtures + "mail/maildir");
        anchor->Mail.OutlookShowTip = false;
        anchor->Mail.OutlookShowInfo = false;
        anchor->Mail.OutlookTraversalMode = 2;
        anchor->Mail.AttachmentScan = true;
        testing::internal::CaptureStdout();
        AttributeTemplate* catalogue = InspectOutlook(OutlookInspectionInputsOf(*TheAnchor), nullptr);
        testing::internal::GetCapturedStdout();
        platform::mail::SetProfileFolder({});
        ASSERT_TRUE(catalogue && anchor->PendingResult);
        // Moves ownership out of the anchor and leaves its pending result empty, so that what
        // ExpectRoundTrip finds there later comes from the import.
        source.reset(anchor->PendingResult.Release());
        // The kind is kept twice: the anchor's goes into the export document, and `kind` is what
        // the import is checked against.
        anchor->InspectionKind = 2;
        kind = 2;
    }

    // Every custom attribute of the inspection and catalogue attributes of every type, within
    // the workbook's limit.
    void SelectExportedAttributes()
    {
        AttributeTemplate& catalogue = *SourceCatalogue();
        // The name goes first and so fills column A of the workbook, which the openpyxl test
        // relies on when it edits A3. Custom attributes come before the catalogue's, so when the
        // limit is reached it is catalogue ids that drop out.
        std::vector<int32_t> ids{FILE_NAME};
        for (int32_t id = catalogue.GetCustomBase(); id < catalogue.GetCount(); ++id)
            ids.push_back(id);
        // Ids without a definition are passed over. Type and location need no place in the
        // selection, because ExpectSameTree compares them for each node anyway.
        for (int32_t id = 1; id < 196 && ids.size() < MaxExcelAttributes; ++id)
            if (catalogue.FindDefinition(id) && id != FILE_TYPE && id != FILE_LOCATION)
                ids.push_back(id);
        catalogue.ClearSelected();
        for (int32_t id : ids)
            catalogue.AppendSelected(id);
    }

    // Replaces the selection made in SetUp and pays no heed to the workbook's limit, so it is for
    // the XML route alone.
    void SelectEveryAttribute()
    {
        AttributeTemplate& catalogue = *SourceCatalogue();
        catalogue.ClearSelected();
        for (int32_t id = 0; id < catalogue.GetCount(); ++id)
            if (catalogue.FindDefinition(id))
                catalogue.AppendSelected(id);
    }

    // The imported tree agrees with the source in shape, kinds, the fixed columns and the text of
    // every exported attribute.
    void ExpectSameTree(Route route, const TreeNode& from, const TreeNode& to, AttributeTemplate& imported,
                        std::string& differences)
    {
        const FATFile& a = *from.GetAttributes();
        const FATFile& b = *to.GetAttributes();
        // Starts each difference with the source's index tag and name, as in "0.2 documents: ", so
        // an expected difference can be written out literally.
        const std::string where = std::string(a.GetTextValue(INDEX_TAG)) + " " + std::string(from.GetName()) + ": ";
        std::ostringstream out;
        if (from.GetKind() != to.GetKind() || a.GetKind() != b.GetKind())
            out << where << "kinds " << from.GetKind() << "/" << a.GetKind() << " became " << to.GetKind() << "/"
                << b.GetKind() << "\n";
        // These columns are read by the same id on both sides; the selected attributes further
        // down are matched by name.
        for (int32_t id : {INDEX_TAG, FILE_TYPE, DO_IMPOSE})
            if (TextOf(a, id) != TextOf(b, id))
                out << where << "id " << id << " \"" << TextOf(a, id) << "\" became \"" << TextOf(b, id) << "\"\n";
        const std::string location = TextOf(a, FILE_LOCATION);
        if (location != TextOf(b, FILE_LOCATION))
            out << where << "location \"" << location << "\" became \"" << TextOf(b, FILE_LOCATION) << "\"\n";
        AttributeTemplate& catalogue = *a.GetTemplate();
        // Walks the source's selection, so an attribute that was not exported is not missed in the
        // import.
        for (const AttributeTemplateNode* node = catalogue.GetSelectedHead(); node; node = node->GetNextSelected()) {
            const AttributeDefinition& definition = node->GetDefinition();
            // The two catalogues need not give an attribute the same id, so the display name links
            // them and the value is then read with the id found.
            const AttributeTemplateNode* match = imported.FindByDisplayName(definition.GetDisplayName());
            if (!match) {
                out << where << "no imported attribute \"" << definition.GetDisplayName() << "\"\n";
                continue;
            }
            const int32_t id = match->GetDefinition().GetId();
            const bool exported = a.Has(definition.GetId()) && a.GetValue(definition.GetId());
            std::string expected = exported ? TextOf(a, definition.GetId()) : "<none>";
            // The document keeps a mail body's lines as they are.
            const bool wholeBody = route == Route::Xml && definition.GetId() == MAIL_BODY;
            // Text alone is adjusted to what the route does to it; dates, numbers and other types
            // must come back with exactly the same text.
            if (exported && definition.GetValueType() == PropertyType::Text && !wholeBody)
                expected = Carried(route, expected);
            if (expected.empty() || expected == " ")
                expected = "<none>";
            std::string got = TextOf(b, id);
            if (got.empty() || got == " ")
                got = "<none>";
            if (match->GetDefinition().GetValueType() != definition.GetValueType())
                out << where << "\"" << definition.GetDisplayName() << "\" type " << definition.GetValueType()
                    << " became " << match->GetDefinition().GetValueType() << "\n";
            if (expected != got)
                out << where << "\"" << definition.GetDisplayName() << "\" \"" << expected << "\" became \"" << got
                    << "\"\n";
        }
        // Added before the recursion, so a parent's differences stand ahead of its children's and
        // the whole reads in tree order.
        differences += out.str();
        const TreeNode* x = from.GetFirstChild();
        const TreeNode* y = to.GetFirstChild();
        // Children are paired by position, so the import must keep their order: one moved node
        // shows up as several differences.
        for (; x && y; x = x->GetNext(), y = y->GetNext())
            ExpectSameTree(route, *x, *y, imported, differences);
        // The walk ends with the shorter list, so a child left over on one side means unequal
        // counts. With 3 against 2, two pairs are compared and the third is reported only by this
        // line.
        if (x || y)
            differences += where + "the children differ in number\n";
    }

    void ExpectRoundTrip(Route route, const std::string& path, const std::string& expectedDifferences = "")
    {
        CountedRef<AttributeTemplate> catalogue;
        // Drops the boxes of the inspection and export, so the one quoted on failure is the
        // import's.
        ui.Clear();
        testing::internal::CaptureStdout();
        const int status = route == Route::Excel
            ? RunExcelImport(path, catalogue, testsupport::ImportContextOf(*anchor))
            : RunXmlImport(path, catalogue, testsupport::ImportContextOf(*anchor));
        testing::internal::GetCapturedStdout();
        // Both assertions must hold before the walk, which dereferences the catalogue and the
        // pending result.
        ASSERT_EQ(status, 0) << (Boxes().empty() ? "" : Boxes().back());
        ASSERT_TRUE(anchor->PendingResult);
        EXPECT_EQ(anchor->InspectionKind, kind);
        EXPECT_EQ(anchor->PendingResult->GetOrigin(),
                  route == Route::Excel ? ResultOrigin::ExcelImport : ResultOrigin::XmlImport);
        std::string differences;
        ExpectSameTree(route, *source->GetRoot(), *anchor->PendingResult->GetRoot(), *catalogue, differences);
        // Comparing the gathered text as a whole fails on a missing expected difference just as on
        // an additional one.
        EXPECT_EQ(differences, expectedDifferences);
    }

    // The value for folder inspections; InspectMail sets 2.
    int32_t kind = 1;
};

class FolderRoundTrip : public ImportRoundTrip {
protected:
    void SetUp() override
    {
        // The base goes first, as the inspection needs its anchor and folders; the selection goes
        // last, as it works on the catalogue of the inspected tree.
        ImportRoundTrip::SetUp();
        InspectFolder();
        SelectExportedAttributes();
    }
};

// Differs from the folder fixture in its source alone. googletest builds a new fixture for each
// test, so the mail is inspected again each time and no selection carries over.
class MailRoundTrip : public ImportRoundTrip {
protected:
    void SetUp() override
    {
        ImportRoundTrip::SetUp();
        InspectMail();
        SelectExportedAttributes();
    }
};

} // namespace

TEST_F(FolderRoundTrip, AWorkbookImportsAsItsSource)
{
    ExpectRoundTrip(Route::Excel, ExportExcel());
}

TEST_F(FolderRoundTrip, AnXmlDocumentImportsAsItsSource)
{
    ExpectRoundTrip(Route::Xml, ExportXml());
}

// Every column chosen, the index tag's and the helpers' included: the index tag column and the
// attribute the export always writes share one name, so the document holds it once.
TEST_F(FolderRoundTrip, AnXmlDocumentWithEveryColumnChosenImportsAsItsSource)
{
    // Must come before the export, which writes the columns selected at that moment.
    SelectEveryAttribute();
    ExpectRoundTrip(Route::Xml, ExportXml());
}

TEST_F(FolderRoundTrip, AWorkbookResavedByOpenpyxlKeepsItsOneEdit)
{
    const std::string path = ExportExcel();
    // Row 3 holds the root's first child (tagged highest), the folder "documents"; its new name sorts the same.
    const std::string edit = "/usr/bin/python3 -c \"import openpyxl, sys; b = openpyxl.load_workbook(sys.argv[1]); "
                             "s = b.worksheets[1]; assert s['A3'].value == 'documents'; s['A3'] = 'documentsx'; "
                             "b.save(sys.argv[1])\" '"
        + path + "'";
    ASSERT_EQ(std::system(edit.c_str()), 0);
    // The line begins with the source's tag and name, hence the old "documents". No location line
    // is expected: the edit touches the name cell and leaves the path as exported.
    ExpectRoundTrip(Route::Excel, path, "0.2 documents: \"File Name\" \"documents\" became \"documentsx\"\n");
}

TEST_F(MailRoundTrip, AWorkbookImportsAsItsSource)
{
    ExpectRoundTrip(Route::Excel, ExportExcel());
}

TEST_F(MailRoundTrip, AnXmlDocumentImportsAsItsSource)
{
    ExpectRoundTrip(Route::Xml, ExportXml());
}

TEST_F(MailRoundTrip, AnXmlDocumentWithEveryColumnChosenImportsAsItsSource)
{
    SelectEveryAttribute();
    // A selected MAIL_BODY is compared here with its line ends kept, while other texts are
    // expected as Carried returns them.
    ExpectRoundTrip(Route::Xml, ExportXml());
}
