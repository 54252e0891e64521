/*
 * Serves the member tables through which automation callers reach a document's window, its pane
 * and their view. Window and pane hold no view settings of their own: both hand on a view object
 * tied to the same session and document. The view writes to and reads from that document, so a
 * setting made through one view object is seen through another.
 */
#include "platform/office/word/WordCall.h"
#include "platform/office/word/WordDispIds.h"
#include "platform/office/word/WordObjects.h"

namespace platform::office::word {

using namespace platform::com;

namespace {

// Takes only the session and document out of the parent, so a child object shares both and nothing
// else.
DocumentLink LinkOf(const DocumentLink& part)
{
    return {part.session, part.document};
}

// wdSeekMainDocument, wdSeekPrimaryHeader/Footer and wdSeekCurrentPageHeader/Footer: the one
// section has one header and one footer.
HRESULT PutSeekView(ViewObject& self, DispatchCall& call)
{
    // Several request numbers fold into one story, and an unknown one raises an error before the
    // current story is touched.
    switch (call.I4(0)) {
    case 0: self.document->seek = StoryKind::Main; return S_OK;
    case 1:
    case 9: self.document->seek = StoryKind::Header; return S_OK;
    case 4:
    case 10: self.document->seek = StoryKind::Footer; return S_OK;
    default: return call.Raise(WordApplicationProgId, "The requested view is not available.");
    }
}

} // namespace

const DispatchTable<WindowObject>& WindowObject::Members()
{
    // Built at the first call and shared by later ones, so the handlers take the object as `self`
    // and capture nothing.
    static const auto table =
        DispatchTable<WindowObject>()
            .Get(u"View", dispid::View, {}, VT_DISPATCH,
                 [](WindowObject& self, DispatchCall& call) { return ReturnNewObject<ViewObject>(call, LinkOf(self)); })
            .Get(u"ActivePane", dispid::ActivePane, {}, VT_DISPATCH, [](WindowObject& self, DispatchCall& call) {
                return ReturnNewObject<PaneObject>(call, LinkOf(self));
            });
    return table;
}

const DispatchTable<PaneObject>& PaneObject::Members()
{
    static const auto table = DispatchTable<PaneObject>().Get(
        u"View", dispid::View, {}, VT_DISPATCH,
        [](PaneObject& self, DispatchCall& call) { return ReturnNewObject<ViewObject>(call, LinkOf(self)); });
    return table;
}

const DispatchTable<ViewObject>& ViewObject::Members()
{
    static const auto table =
        DispatchTable<ViewObject>()
            .Put(u"SeekView", dispid::SeekView, {{u"value", VT_I4}}, &PutSeekView)
            .Get(u"SeekView", dispid::SeekView, {}, VT_I4,
                 [](ViewObject& self, DispatchCall& call) {
                     const StoryKind seek = self.document->seek;
                     // The number put is not remembered, only its story: after a put of 1 this
                     // gives 9, and after 4 it gives 10.
                     call.SetResult(Variant(int32_t(seek == StoryKind::Main ? 0 : seek == StoryKind::Header ? 9 : 10)));
                     return S_OK;
                 })
            .Put(u"Type", dispid::Type, {{u"value", VT_I4}},
                 [](ViewObject& self, DispatchCall& call) {
                     // Kept as given, with no check against a list of views; the getter below
                     // hands it back.
                     self.document->viewType = call.I4(0);
                     return S_OK;
                 })
            .Get(u"Type", dispid::Type, {}, VT_I4, [](ViewObject& self, DispatchCall& call) {
                call.SetResult(Variant(int32_t(self.document->viewType)));
                return S_OK;
            });
    return table;
}

} // namespace platform::office::word
