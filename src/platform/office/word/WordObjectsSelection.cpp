/*
 * Turns calls on the selection, its font, its ranges and its fields into edits of the document.
 * The document's seek names the story being worked in, and that story holds the selection, so
 * these objects are handles that see each other's changes. A range is the exception: it copies its
 * positions when taken. A client moves the selection, sets the font and types; to add a field it
 * first takes a Range and passes it to Add of Fields. Most refusals are WordErrors thrown inside
 * Guarded, while the font setters raise theirs directly.
 */
#include <cmath>

#include "platform/office/word/Editing.h"
#include "platform/office/word/WordCall.h"
#include "platform/office/word/WordDispIds.h"
#include "platform/office/word/WordObjects.h"

namespace platform::office::word {

using namespace platform::com;

namespace {

// Reduces a selection or fields object to its link, the part that a new object for the same
// document needs.
DocumentLink LinkOf(const DocumentLink& part)
{
    return {part.session, part.document};
}

// Returns a reference into the document, not a copy. Code that needs the positions as they are now
// must copy them before the next edit.
const StorySelection& CurrentSelection(const DocumentLink& part)
{
    return part.document->document.GetStory(part.document->seek).selection;
}

// Supports the jump to a named bookmark only. Which and Count may be passed but are not read.
HRESULT GoTo(SelectionObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        Variant what;
        // The order matters: the argument is touched only if present, and what.lVal is read only
        // after the conversion has worked. Converting first lets a client pass the number in any
        // type that fits a 32-bit integer.
        if (!call.Has(0) || Failed(VariantChangeType(&what, &call.Arg(0), 0, VT_I4)) || what.lVal != wdGoToBookmark)
            throw WordError("The selection can go to a bookmark only.");
        // Arguments are counted from 0 in the order the table declares them: What, Which, Count,
        // Name.
        if (!call.Has(3))
            throw WordError("No bookmark name was given.");
        Variant name;
        if (Failed(VariantChangeType(&name, &call.Arg(3), 0, VT_BSTR)))
            throw WordError("The bookmark name is not a text.");
        GoToBookmark(*self.document, BstrToUtf8(name.bstrVal));
        // Must be read after the jump to describe the bookmark and not the old place. The range is
        // labelled as main text, so this relies on GoToBookmark leaving the seek there.
        const StorySelection& selection = CurrentSelection(self);
        return ReturnNewObject<RangeObject>(call, LinkOf(self), StoryKind::Main, selection.start, selection.end);
    });
}

HRESULT InsertFileAt(SelectionObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        // An empty Range is treated like a missing one, for clients that fill in every argument.
        // The remaining options are accepted and not read.
        if (call.Has(1) && !call.Text(1).empty())
            throw WordError("Inserting a part of a file by its range is not supported.");
        InsertFile(*self.session, *self.document, call.Text(0));
    });
}

HRESULT InsertBreak(SelectionObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        // Leaving the type out means a page break, so only an explicit other type is refused.
        if (OptionalI4(call, 0, wdPageBreak) != wdPageBreak)
            throw WordError("Only page breaks can be inserted.");
        InsertPageBreak(*self.document);
    });
}

// One body for HomeKey and EndKey, which differ only in the function passed as Move. A missing
// unit means wdLine and a missing Extend means no; any number other than 0 turns extending on. The
// count that Move returns becomes the result of the call.
template <int (*Move)(DocumentState&, int, bool)>
HRESULT MoveKey(SelectionObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const int moved = Move(*self.document, OptionalI4(call, 0, wdLine), OptionalI4(call, 1, 0) != 0);
        call.SetResult(Variant(int32_t(moved)));
    });
}

// Shared last step of the font setters. The value must already be checked, since nothing here can
// refuse it.
template <class Value>
HRESULT PutFont(FontObject& self, DispatchCall& call, std::optional<Value> RunFormat::*field, Value value)
{
    // All fields of a RunFormat start empty, and just the one named by the member pointer is
    // filled. A change of Bold thus carries no size, colour or font name along with it.
    RunFormat change;
    change.*field = value;
    ApplyFont(*self.document, self.story, change);
    (void)call;
    return S_OK;
}

// Sizes are kept as whole half points, so the value is doubled and rounded: 10.5 becomes 21, and
// 11.3 gives 22.6, stored as 23, which is 11.5 points.
HRESULT PutSize(FontObject& self, DispatchCall& call)
{
    const double points = call.R8(0);
    // The negated form refuses NaN as well, which must not reach lround.
    if (!(points >= 1 && points <= 1638))
        return call.Raise(WordApplicationProgId, "The number must be between 1 and 1638.");
    return PutFont<int>(self, call, &RunFormat::halfPoints, static_cast<int>(std::lround(points * 2)));
}

HRESULT PutColor(FontObject& self, DispatchCall& call)
{
    const int32_t color = call.I4(0);
    // Checked while still signed: a negative number would turn into a large unsigned one in the
    // cast below. What passes fits in 24 bits.
    if (color < 0 || color > 0xFFFFFF)
        return call.Raise(WordApplicationProgId, "The colour value is out of range.");
    return PutFont<uint32_t>(self, call, &RunFormat::color, static_cast<uint32_t>(color));
}

// Replaces the given range with a page number or page count field; an empty range makes it a plain
// insertion. The range may lie in any story of the document, whatever the seek is. Text and
// PreserveFormatting are not read.
HRESULT AddField(FieldsObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const RangeObject* range = RangeObject::From(call.Dispatch(0));
        // From gives null for a missing object and for one that is not a range, so both end here
        // along with ranges of another document.
        if (!range || range->document != self.document)
            throw WordError("A field needs a range of its own document.");
        constexpr int wdFieldNumPages = 26;
        constexpr int wdFieldPage = 33;
        // The default of -1 matches neither supported type, so a call without a type is refused
        // and no field is guessed.
        const int type = OptionalI4(call, 1, -1);
        if (type != wdFieldPage && type != wdFieldNumPages)
            throw WordError("Only PAGE and NUMPAGES fields can be added.");
        Document& document = self.document->document;
        const Story& story = document.GetStory(range->story);
        // Worked out before the text changes, while the positions still fit. If the cursor stands
        // exactly at the start of the range, the field takes the format that typing there would
        // have; otherwise it takes that of the text before it. With a cursor at 7 and a range
        // starting at 7, typingFormat is used; with the cursor at 3 it is FormatBefore(7).
        const uint32_t format = story.selection.Collapsed() && story.selection.start == range->start
            ? story.selection.typingFormat
            : story.FormatBefore(range->start);
        // Erasing comes first because inserting would shift the old text. For a range of 4 to 9
        // the stretch is removed and the field goes in at 4; the other way round, the erase would
        // take the new field with it.
        document.Erase(range->story, range->start, range->end);
        const Item field{type == wdFieldPage ? ItemKind::PageField : ItemKind::NumPagesField, 0, format};
        document.Insert(range->story, range->start, StoryText::Of(field));
    });
}

} // namespace

// Gives a borrowed pointer: use it only during the current call, and neither store nor release it.
RangeObject* RangeObject::From(IDispatch* object)
{
    void* own = nullptr;
    // Only an object that answers to the private id is cast. Other objects, even valid IDispatch
    // ones, yield null.
    if (!object || Failed(object->QueryInterface(RangeInterfaceId, &own)))
        return nullptr;
    // The void pointer is first read as the IDispatch it was stored as and only then cast down, so
    // that the compiler can adjust the address if that base does not sit at the start of the
    // object.
    auto* range = static_cast<RangeObject*>(static_cast<IDispatch*>(own));
    range->Release(); // the caller's argument keeps the object alive for the call
    return range;
}

const DispatchTable<SelectionObject>& SelectionObject::Members()
{
    static const auto table =
        DispatchTable<SelectionObject>()
            .Method(u"TypeText", dispid::TypeText, {{u"Text", VT_BSTR}}, VT_EMPTY,
                    [](SelectionObject& self, DispatchCall& call) {
                        return Guarded(call, [&] { TypeText(*self.document, call.Text(0)); });
                    })
            .Method(u"TypeParagraph", dispid::TypeParagraph, {}, VT_EMPTY,
                    [](SelectionObject& self, DispatchCall&) {
                        // Takes no argument that could be wrong, so it runs without Guarded.
                        TypeParagraph(*self.document);
                        return S_OK;
                    })
            .Method(u"HomeKey", dispid::HomeKey, {{u"Unit", VT_VARIANT, true}, {u"Extend", VT_VARIANT, true}}, VT_I4,
                    &MoveKey<&HomeKey>)
            .Method(u"EndKey", dispid::EndKey, {{u"Unit", VT_VARIANT, true}, {u"Extend", VT_VARIANT, true}}, VT_I4,
                    &MoveKey<&EndKey>)
            .Method(u"GoTo", dispid::GoTo,
                    {{u"What", VT_VARIANT, true},
                     {u"Which", VT_VARIANT, true},
                     {u"Count", VT_VARIANT, true},
                     {u"Name", VT_VARIANT, true}},
                    VT_DISPATCH, &GoTo)
            .Method(u"InsertFile", dispid::InsertFile,
                    {{u"FileName", VT_BSTR},
                     {u"Range", VT_BSTR, true},
                     {u"ConfirmConversions", VT_VARIANT, true},
                     {u"Link", VT_VARIANT, true},
                     {u"Attachment", VT_VARIANT, true}},
                    VT_EMPTY, &InsertFileAt)
            .Method(u"InsertBreak", dispid::InsertBreak, {{u"Type", VT_VARIANT, true}}, VT_EMPTY, &InsertBreak)
            .Get(u"Font", dispid::Font, {}, VT_DISPATCH,
                 [](SelectionObject& self, DispatchCall& call) {
                     // Fixes the font object to the story that is current now.
                     return ReturnNewObject<FontObject>(call, LinkOf(self), self.document->seek);
                 })
            .Get(u"Range", dispid::Range, {}, VT_DISPATCH,
                 [](SelectionObject& self, DispatchCall& call) {
                     // The positions are copied into the new range here, which is what makes it a
                     // snapshot while the selection moves on.
                     const StorySelection& selection = CurrentSelection(self);
                     return ReturnNewObject<RangeObject>(call, LinkOf(self), self.document->seek, selection.start,
                                                         selection.end);
                 })
            .Get(u"Fields", dispid::Fields, {}, VT_DISPATCH,
                 [](SelectionObject& self, DispatchCall& call) {
                     return ReturnNewObject<FieldsObject>(call, LinkOf(self));
                 })
            .Get(u"Bookmarks", dispid::Bookmarks, {}, VT_DISPATCH, [](SelectionObject& self, DispatchCall& call) {
                // Only the main text holds bookmarks: elsewhere the range is empty of them.
                const bool main = self.document->seek == StoryKind::Main;
                const StorySelection& selection = CurrentSelection(self);
                // Outside the main text the start of 1 lies past the end of 0, so no bookmark can
                // fall within. A stretch of 0 to 0 would not do, as it could still match an empty
                // bookmark at position 0.
                return ReturnNewObject<BookmarksObject>(call, LinkOf(self), true, main ? selection.start : size_t(1),
                                                        main ? selection.end : size_t(0));
            });
    return table;
}

const DispatchTable<FontObject>& FontObject::Members()
{
    // All entries are setters, so font properties can be written but not read back. Name and the
    // three switches need no range check and go straight to PutFont; Size and Color are checked
    // first.
    static const auto table = DispatchTable<FontObject>()
                                  .Put(u"Name", dispid::Name, {{u"value", VT_BSTR}},
                                       [](FontObject& self, DispatchCall& call) {
                                           return PutFont<std::string>(self, call, &RunFormat::name, call.Text(0));
                                       })
                                  .Put(u"Size", dispid::Size, {{u"value", VT_R8}}, &PutSize)
                                  .Put(u"Bold", dispid::Bold, {{u"value", VT_BOOL}},
                                       [](FontObject& self, DispatchCall& call) {
                                           return PutFont<bool>(self, call, &RunFormat::bold, call.Bool(0));
                                       })
                                  .Put(u"Italic", dispid::Italic, {{u"value", VT_BOOL}},
                                       [](FontObject& self, DispatchCall& call) {
                                           return PutFont<bool>(self, call, &RunFormat::italic, call.Bool(0));
                                       })
                                  .Put(u"Underline", dispid::Underline, {{u"value", VT_BOOL}},
                                       [](FontObject& self, DispatchCall& call) {
                                           return PutFont<bool>(self, call, &RunFormat::underline, call.Bool(0));
                                       })
                                  .Put(u"Color", dispid::Color, {{u"value", VT_I4}}, &PutColor);
    return table;
}

const DispatchTable<RangeObject>& RangeObject::Members()
{
    // Both positions are read-only for clients; to get a different stretch they move the selection
    // and take a new range.
    static const auto table = DispatchTable<RangeObject>()
                                  .Get(u"Start", dispid::Start, {}, VT_I4,
                                       [](RangeObject& self, DispatchCall& call) {
                                           call.SetResult(Variant(int32_t(self.start)));
                                           return S_OK;
                                       })
                                  .Get(u"End", dispid::End, {}, VT_I4, [](RangeObject& self, DispatchCall& call) {
                                      call.SetResult(Variant(int32_t(self.end)));
                                      return S_OK;
                                  });
    return table;
}

const DispatchTable<FieldsObject>& FieldsObject::Members()
{
    // Range is the one required argument, which is why AddField reads it without asking whether it
    // is there. The call returns nothing, so a client gets no object for the new field.
    static const auto table = DispatchTable<FieldsObject>().Method(u"Add", dispid::Add,
                                                                   {{u"Range", VT_DISPATCH},
                                                                    {u"Type", VT_VARIANT, true},
                                                                    {u"Text", VT_VARIANT, true},
                                                                    {u"PreserveFormatting", VT_VARIANT, true}},
                                                                   VT_EMPTY, &AddField);
    return table;
}

} // namespace platform::office::word
