/*
 * Answers the calls a client makes on the application object and on its collection of documents,
 * and registers the application class. All objects handed out here share the caller's Session, so
 * a setting written through one is read back through the others. Add creates a document and makes
 * it the active one; ActiveDocument, Selection and ActiveWindow then look up the active document
 * at each read and return an object bound to it. Quit empties the session, so a document has to be
 * added again before those three have one to work on.
 */
#include <filesystem>

#include "platform/office/word/WordCall.h"
#include "platform/office/word/WordDispIds.h"
#include "platform/office/word/WordObjects.h"

namespace platform::office::word {

using namespace platform::com;

namespace {

// Settles which document is meant at this moment. The link holds the document itself, so the
// object built from it is not redirected when another document becomes active.
DocumentLink ActiveLink(const SessionPtr& session)
{
    return {session, session->Active()};
}

// Accepts only an absolute path to an existing folder: a relative one such as "out" is refused
// even if it exists. The session is written last, so after a refusal the former folder stays in
// force.
HRESULT ChangeFileOpenDirectory(ApplicationObject& self, DispatchCall& call)
{
    return Guarded(call, [&] {
        const std::string folder = call.Text(0);
        // Passing an error code makes is_directory answer false for a path it cannot examine,
        // where the other overload would throw a filesystem error instead of reaching the
        // WordError below.
        std::error_code error;
        if (!std::filesystem::path(folder).is_absolute() || !std::filesystem::is_directory(folder, error))
            throw WordError("The folder " + folder + " is not a valid folder.");
        self.GetSession()->openDirectory = folder;
    });
}

// Reads none of its arguments; the table declares them so that a client may pass them. Documents
// added earlier stay in the list and only lose their place as the active one.
HRESULT AddDocument(DocumentsObject& self, DispatchCall& call)
{
    const SessionPtr& session = self.GetSession();
    auto document = std::make_shared<DocumentState>();
    // The list and the active pointer both own the document, which is why Quit has to clear the
    // one and reset the other.
    session->documents.push_back(document);
    session->active = document;
    return ReturnNewObject<DocumentObject>(call, DocumentLink{session, document});
}

} // namespace

const DispatchTable<ApplicationObject>& ApplicationObject::Members()
{
    // Built on the first call and shared by all application objects afterwards. The handlers must
    // therefore keep no state of their own and reach everything through self.
    static const auto table =
        DispatchTable<ApplicationObject>()
            .Get(u"Visible", dispid::Visible, {}, VT_BOOL,
                 [](ApplicationObject& self, DispatchCall& call) {
                     call.SetResult(Variant(self.session_->visible));
                     return S_OK;
                 })
            .Put(u"Visible", dispid::Visible, {{u"value", VT_BOOL}},
                 [](ApplicationObject& self, DispatchCall& call) {
                     self.session_->visible = call.Bool(0);
                     return S_OK;
                 })
            .Get(u"DisplayAlerts", dispid::DisplayAlerts, {}, VT_I4,
                 [](ApplicationObject& self, DispatchCall& call) {
                     call.SetResult(Variant(int32_t(self.session_->displayAlerts)));
                     return S_OK;
                 })
            .Put(u"DisplayAlerts", dispid::DisplayAlerts, {{u"value", VT_I4}},
                 [](ApplicationObject& self, DispatchCall& call) {
                     // Stored as given, with no range check, and returned unchanged by the getter
                     // above.
                     self.session_->displayAlerts = call.I4(0);
                     return S_OK;
                 })
            .Get(u"Application", dispid::Application, {}, VT_DISPATCH,
                 [](ApplicationObject& self, DispatchCall& call) {
                     // Gives a new object at each read, so a client should compare what the
                     // objects show and not their pointers.
                     return ReturnNewObject<ApplicationObject>(call, self.session_);
                 })
            .Get(u"Documents", dispid::Documents, {}, VT_DISPATCH,
                 [](ApplicationObject& self, DispatchCall& call) {
                     return ReturnNewObject<DocumentsObject>(call, self.session_);
                 })
            .Get(u"ActiveDocument", dispid::ActiveDocument, {}, VT_DISPATCH,
                 [](ApplicationObject& self, DispatchCall& call) {
                     // The lookup happens inside Guarded so that an error thrown while finding the
                     // active document becomes the result of this call and does not escape into
                     // the dispatch code.
                     return Guarded(call,
                                    [&] { return ReturnNewObject<DocumentObject>(call, ActiveLink(self.session_)); });
                 })
            .Get(u"Selection", dispid::Selection, {}, VT_DISPATCH,
                 [](ApplicationObject& self, DispatchCall& call) {
                     return Guarded(call,
                                    [&] { return ReturnNewObject<SelectionObject>(call, ActiveLink(self.session_)); });
                 })
            .Get(u"ActiveWindow", dispid::ActiveWindow, {}, VT_DISPATCH,
                 [](ApplicationObject& self, DispatchCall& call) {
                     return Guarded(call,
                                    [&] { return ReturnNewObject<WindowObject>(call, ActiveLink(self.session_)); });
                 })
            .Method(u"ChangeFileOpenDirectory", dispid::ChangeFileOpenDirectory, {{u"Path", VT_BSTR}}, VT_EMPTY,
                    &ChangeFileOpenDirectory)
            .Method(u"Quit", dispid::Quit,
                    {{u"SaveChanges", VT_VARIANT, true},
                     {u"OriginalFormat", VT_VARIANT, true},
                     {u"RouteDocument", VT_VARIANT, true}},
                    VT_EMPTY, [](ApplicationObject& self, DispatchCall&) {
                        // SaveChanges and the other two arguments are not read. Objects that
                        // clients still hold keep their own pointers to the session and document,
                        // so they stay valid after this.
                        self.session_->quit = true; // unsaved documents are dropped, as with alerts off
                        self.session_->documents.clear();
                        self.session_->active.reset();
                        return S_OK;
                    });
    return table;
}

const DispatchTable<DocumentsObject>& DocumentsObject::Members()
{
    static const auto table =
        DispatchTable<DocumentsObject>()
            .Method(u"Add", dispid::Add,
                    {{u"Template", VT_VARIANT, true},
                     {u"NewTemplate", VT_VARIANT, true},
                     {u"DocumentType", VT_VARIANT, true},
                     {u"Visible", VT_VARIANT, true}},
                    VT_DISPATCH, &AddDocument)
            .Get(u"Count", dispid::Count, {}, VT_I4, [](DocumentsObject& self, DispatchCall& call) {
                // Counts the documents in the session's list, so it is 0 for a new session and
                // again after Quit.
                call.SetResult(Variant(int32_t(self.session_->documents.size())));
                return S_OK;
            });
    return table;
}

// Ties the class id and the ProgID to a factory for ApplicationObject. The factory gets no
// session, so each instance created this way begins with its own.
BuiltInClassRegistration RegisterWordApplicationClass()
{
    return RegisterBuiltInClass(
        {WordApplicationClassId, WordApplicationProgId, "Word application", &CreateInstanceOf<ApplicationObject>});
}

} // namespace platform::office::word
