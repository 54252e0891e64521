/*
 * Carries out calls on a document, its page setup and its bookmarks by reading or changing the one
 * Document they share. A document object builds the other objects from its own link, so what they
 * change is what SaveAs later writes to disk. Input is checked before anything is stored, and a
 * refusal is thrown as a WordError inside Guarded, which leaves the document as it was. A bookmark
 * collection covers either the whole document or a stretch of it; List makes that difference for
 * counting and for access by number.
 */
#include "platform/office/word/DocxFile.h"
#include "platform/office/word/WordCall.h"
#include "platform/office/word/WordDispIds.h"
#include "platform/office/word/WordObjects.h"

namespace platform::office::word {

using namespace platform::com;

namespace {

// At 72 points to the inch, 22 * 72 = 1584. The message in PutLength spells the number out, so the
// two must change together.
constexpr double MaxPagePoints = 1584; // 22 inches, Word's largest page

// Copies just the link out of a larger automation object. The copy shares ownership, so an object
// built from it stays usable after the client releases the one it came from.
DocumentLink LinkOf(const DocumentLink& part)
{
    return {part.session, part.document};
}

// Whatever format or name is asked for, the file is a .docx.
HRESULT SaveAs(DocumentObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        // FileName is declared optional in the table, so a call without it gets this far and has
        // to be refused before the argument is read.
        if (!call.Has(0))
            throw WordError("No file name was given.");
        SaveDocx(self.document->document, call.Text(0));
    });
}

// The field is a template argument, so each length property gets a plain function for the dispatch
// table while all of them share one check.
template <double PageSetup::*Field>
HRESULT PutLength(PageSetupObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const double points = call.R8(0);
        // Written as a negated range so that NaN is refused too: comparisons with NaN are false,
        // so a test for below 0 or above the limit would let it through. Both ends are allowed: 0
        // and 1584 pass, 1584.5 does not.
        if (!(points >= 0 && points <= MaxPagePoints))
            throw WordError("The measurement must be between 0 and 1584 points.");
        self.document->document.Page().*Field = points;
    });
}

// Has no check that can throw, so unlike PutLength it sets the result without Guarded.
template <double PageSetup::*Field>
HRESULT GetLength(PageSetupObject& self, DispatchCall& call)
{
    call.SetResult(Variant(self.document->document.Page().*Field));
    return S_OK;
}

// Changes the landscape flag alone; pageWidth and pageHeight keep the values they had. Any number
// but 0 and 1 is refused, so a stray value cannot pass for portrait.
HRESULT PutOrientation(PageSetupObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const int orientation = call.I4(0);
        if (orientation != 0 && orientation != 1)
            throw WordError("The orientation must be 0 (portrait) or 1 (landscape).");
        self.document->document.Page().landscape = orientation == 1;
    });
}

// Bookmarks the given range or, without one, the selection of the main text, even while the
// document's seek is in another story. The name is checked first, so a bad name is reported before
// a bad range.
HRESULT AddBookmark(BookmarksObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const std::string name = call.Text(0);
        if (!Document::IsValidBookmarkName(name))
            throw WordError("The bookmark name " + name + " is not valid.");
        Document& document = self.document->document;
        const Story& main = document.GetStory(StoryKind::Main);
        size_t start = main.selection.start;
        size_t end = main.selection.end;
        // An argument that is present but is not an object counts as left out, and the bookmark
        // then takes the selection.
        if (call.Has(1) && call.Arg(1).vt == VT_DISPATCH) {
            const RangeObject* range = RangeObject::From(call.Dispatch(1));
            // Documents are compared by pointer, so a range of another document is refused even if
            // the text is the same. The story must be checked here because SetBookmark receives
            // only two positions, and those of a header would be taken for places in the main
            // text.
            if (!range || range->document != self.document || range->story != StoryKind::Main)
                throw WordError("A bookmark needs a range of the main text of its own document.");
            // These are the positions from when the range was taken; text edited since then does
            // not move them.
            start = range->start;
            end = range->end;
        }
        document.SetBookmark(name, start, end);
        return ReturnNewObject<BookmarkObject>(call, LinkOf(self), name);
    });
}

// Finds a bookmark by name when the index is a text and by its place in the list, counted from 1,
// when it is anything that converts to a whole number.
HRESULT BookmarkItem(BookmarksObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const std::vector<Bookmark> list = self.List();
        const VARIANT& index = call.Arg(0);
        std::string name;
        // Tested before any conversion, so the text "2" is looked up as a name and never becomes
        // the second bookmark.
        if (index.vt == VT_BSTR) {
            name = BstrToUtf8(index.bstrVal);
            if (!self.document->document.FindBookmark(name))
                throw WordError("The requested member of the collection does not exist.");
        } else {
            Variant number;
            // The conversion must succeed before lVal is read. Refusing numbers below 1 also
            // protects the subtraction below, where 0 would wrap round to a huge index. With three
            // bookmarks, 1 to 3 pass, and 3 picks list[2].
            if (Failed(VariantChangeType(&number, &index, 0, VT_I4)) || number.lVal < 1
                || static_cast<size_t>(number.lVal) > list.size())
                throw WordError("The requested member of the collection does not exist.");
            name = list[static_cast<size_t>(number.lVal) - 1].name;
        }
        return ReturnNewObject<BookmarkObject>(call, LinkOf(self), name);
    });
}

} // namespace

std::vector<Bookmark> BookmarksObject::List() const
{
    const Document& doc = document->document;
    // Without a scope the two positions mean nothing and are not looked at.
    return scoped ? doc.BookmarksWithin(start, end) : doc.Bookmarks();
}

const DispatchTable<DocumentObject>& DocumentObject::Members()
{
    // SaveAs declares the long argument list that Word clients pass, but its handler reads the
    // file name alone.
    static const auto table =
        DispatchTable<DocumentObject>()
            .Get(u"PageSetup", dispid::PageSetup, {}, VT_DISPATCH,
                 [](DocumentObject& self, DispatchCall& call) {
                     return ReturnNewObject<PageSetupObject>(call, LinkOf(self));
                 })
            .Get(u"Bookmarks", dispid::Bookmarks, {}, VT_DISPATCH,
                 [](DocumentObject& self, DispatchCall& call) {
                     // The zeros are only placeholders, as the false before them makes the
                     // collection unscoped.
                     return ReturnNewObject<BookmarksObject>(call, LinkOf(self), false, size_t(0), size_t(0));
                 })
            .Method(u"SaveAs", dispid::SaveAs,
                    {{u"FileName", VT_BSTR, true},
                     {u"FileFormat", VT_VARIANT, true},
                     {u"LockComments", VT_VARIANT, true},
                     {u"Password", VT_VARIANT, true},
                     {u"AddToRecentFiles", VT_VARIANT, true},
                     {u"WritePassword", VT_VARIANT, true},
                     {u"ReadOnlyRecommended", VT_VARIANT, true},
                     {u"EmbedTrueTypeFonts", VT_VARIANT, true},
                     {u"SaveNativePictureFormat", VT_VARIANT, true},
                     {u"SaveFormsData", VT_VARIANT, true},
                     {u"SaveAsAOCELetter", VT_VARIANT, true}},
                    VT_EMPTY, &SaveAs);
    return table;
}

const DispatchTable<PageSetupObject>& PageSetupObject::Members()
{
    using P = PageSetup;
    // Getter and setter of a property share one id and are told apart by the kind of call.
    // Orientation and the page size can be read and written, the four margins only written.
    static const auto table =
        DispatchTable<PageSetupObject>()
            .Put(u"Orientation", dispid::Orientation, {{u"value", VT_I4}}, &PutOrientation)
            .Get(u"Orientation", dispid::Orientation, {}, VT_I4,
                 [](PageSetupObject& self, DispatchCall& call) {
                     call.SetResult(Variant(int32_t(self.document->document.Page().landscape ? 1 : 0)));
                     return S_OK;
                 })
            .Put(u"PageWidth", dispid::PageWidth, {{u"value", VT_R8}}, &PutLength<&P::pageWidth>)
            .Put(u"PageHeight", dispid::PageHeight, {{u"value", VT_R8}}, &PutLength<&P::pageHeight>)
            .Put(u"TopMargin", dispid::TopMargin, {{u"value", VT_R8}}, &PutLength<&P::topMargin>)
            .Put(u"BottomMargin", dispid::BottomMargin, {{u"value", VT_R8}}, &PutLength<&P::bottomMargin>)
            .Put(u"LeftMargin", dispid::LeftMargin, {{u"value", VT_R8}}, &PutLength<&P::leftMargin>)
            .Put(u"RightMargin", dispid::RightMargin, {{u"value", VT_R8}}, &PutLength<&P::rightMargin>)
            .Get(u"PageWidth", dispid::PageWidth, {}, VT_R8, &GetLength<&P::pageWidth>)
            .Get(u"PageHeight", dispid::PageHeight, {}, VT_R8, &GetLength<&P::pageHeight>);
    return table;
}

const DispatchTable<BookmarksObject>& BookmarksObject::Members()
{
    static const auto table =
        DispatchTable<BookmarksObject>()
            .Method(u"Add", dispid::Add, {{u"Name", VT_BSTR}, {u"Range", VT_VARIANT, true}}, VT_DISPATCH, &AddBookmark)
            .Method(u"Item", dispid::Item, {{u"Index", VT_VARIANT}}, VT_DISPATCH, &BookmarkItem)
            .Get(u"Count", dispid::Count, {}, VT_I4,
                 [](BookmarksObject& self, DispatchCall& call) {
                     // Uses the same list as Item, so each number from 1 to Count is a valid index
                     // as long as the bookmarks do not change in between.
                     call.SetResult(Variant(int32_t(self.List().size())));
                     return S_OK;
                 })
            .Get(u"ShowHidden", dispid::ShowHidden, {}, VT_BOOL,
                 [](BookmarksObject& self, DispatchCall& call) {
                     call.SetResult(Variant(self.document->showHiddenBookmarks));
                     return S_OK;
                 })
            .Put(u"ShowHidden", dispid::ShowHidden, {{u"value", VT_BOOL}},
                 [](BookmarksObject& self, DispatchCall& call) {
                     // Kept with the document and not with this collection, so the setting is seen
                     // through every other bookmark collection of the same document.
                     self.document->showHiddenBookmarks = call.Bool(0);
                     return S_OK;
                 });
    return table;
}

const DispatchTable<BookmarkObject>& BookmarkObject::Members()
{
    static const auto table =
        DispatchTable<BookmarkObject>()
            .Method(u"Delete", dispid::Delete, {}, VT_EMPTY,
                    [](BookmarkObject& self, DispatchCall& call) {
                        return Guarded(call, [&] {
                            // False means the name is gone, for example because a second object
                            // for the same bookmark deleted it first. The client gets an error
                            // then, not a silent success.
                            if (!self.document->document.DeleteBookmark(self.name))
                                throw WordError("The bookmark " + self.name + " does not exist any more.");
                        });
                    })
            .Get(u"Name", dispid::Name, {}, VT_BSTR, [](BookmarkObject& self, DispatchCall& call) {
                call.SetResult(Variant(std::string_view(self.name)));
                return S_OK;
            });
    return table;
}

} // namespace platform::office::word
