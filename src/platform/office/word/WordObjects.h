// The automation objects of the Word layer. Each is a view on the session or one document's
// state; the members each answers are in its dispatch table, with ids from WordDispIds.h.
#pragma once

#include <memory>
#include <string>

#include "platform/com/DispatchObject.h"
#include "platform/office/word/Session.h"

namespace platform::office::word {

using SessionPtr = std::shared_ptr<Session>;
using DocumentPtr = std::shared_ptr<DocumentState>;

// An object built without arguments starts a Session of its own; one built from a SessionPtr joins
// that session. The Application property uses the second way, so the object it gives back shows
// the same documents and settings.
class ApplicationObject final : public platform::com::DispatchObject<ApplicationObject> {
public:
    ApplicationObject() : session_(std::make_shared<Session>()) {}
    explicit ApplicationObject(SessionPtr session) : session_(std::move(session)) {}
    static const platform::com::DispatchTable<ApplicationObject>& Members();
    const SessionPtr& GetSession() const { return session_; }

private:
    SessionPtr session_;
};

// Keeps no list of its own. Add and Count work on the session's documents at the time of the call,
// so two of these objects on one session agree with each other.
class DocumentsObject final : public platform::com::DispatchObject<DocumentsObject> {
public:
    explicit DocumentsObject(SessionPtr session) : session_(std::move(session)) {}
    static const platform::com::DispatchTable<DocumentsObject>& Members();
    const SessionPtr& GetSession() const { return session_; }

private:
    SessionPtr session_;
};

// Base of the objects that belong to one document.
struct DocumentLink {
    // Shared ownership: an automation object may outlive the one it was obtained from, and this
    // keeps the session valid for it.
    SessionPtr session;
    // Keeps the state alive even after Quit has emptied the session's list, so an object still
    // held by a caller never points at a destroyed document.
    DocumentPtr document;
};

// Bound to one document when it is made. If another document becomes active later, this object
// still works on the first one.
class DocumentObject final : public platform::com::DispatchObject<DocumentObject>, public DocumentLink {
public:
    explicit DocumentObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<DocumentObject>& Members();
};

// Holds no measurements itself: its members go straight to the Page() of the linked document, so
// the objects from two reads of PageSetup change the same page.
class PageSetupObject final : public platform::com::DispatchObject<PageSetupObject>, public DocumentLink {
public:
    explicit PageSetupObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<PageSetupObject>& Members();
};

// The selection is stored in the document, one for each story, and not here. All selection objects
// of one document therefore move the same selection, in the story that the document's seek names
// at the time of the call.
class SelectionObject final : public platform::com::DispatchObject<SelectionObject>, public DocumentLink {
public:
    explicit SelectionObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<SelectionObject>& Members();
};

// The font of the selection of one story.
class FontObject final : public platform::com::DispatchObject<FontObject>, public DocumentLink {
public:
    FontObject(DocumentLink part, StoryKind story) : DocumentLink(std::move(part)), story(story) {}
    static const platform::com::DispatchTable<FontObject>& Members();
    // Taken from the document's seek when Font is read, so moving the seek afterwards does not
    // turn this object to another story.
    StoryKind story;
};

// RangeObject::From queries an object for this id before it casts, which is how a range of this
// layer is told from any other IDispatch.
inline constexpr platform::com::IID RangeInterfaceId =
    platform::com::MakeGuid("{5B0E2F71-3C4A-4E8B-9D1F-6A7C2B8E4D10}");

// A stretch of one story, as it was when the range was taken.
class RangeObject final : public platform::com::DispatchObject<RangeObject>, public DocumentLink {
public:
    static constexpr platform::com::IID InterfaceIds[] = {RangeInterfaceId};
    RangeObject(DocumentLink part, StoryKind story, size_t start, size_t end)
        : DocumentLink(std::move(part)), story(story), start(start), end(end)
    {}
    static const platform::com::DispatchTable<RangeObject>& Members();
    // The range behind an object of this layer, or null for anything else.
    static RangeObject* From(platform::com::IDispatch* object);

    StoryKind story;
    // A plain position that later edits do not adjust: a range taken as 5 to 8 still says 5 to 8
    // after text has been inserted before it.
    size_t start;
    size_t end;
};

// Comes from a selection but keeps only the document; where a field goes is decided by the range
// passed to Add.
class FieldsObject final : public platform::com::DispatchObject<FieldsObject>, public DocumentLink {
public:
    explicit FieldsObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<FieldsObject>& Members();
};

// All bookmarks of the document, or those within a selection's range.
class BookmarksObject final : public platform::com::DispatchObject<BookmarksObject>, public DocumentLink {
public:
    BookmarksObject(DocumentLink part, bool scoped, size_t start, size_t end)
        : DocumentLink(std::move(part)), scoped(scoped), start(start), end(end)
    {}
    static const platform::com::DispatchTable<BookmarksObject>& Members();
    // Asks the document anew at each call, so Count and Item take in bookmarks added or deleted
    // since this object was made.
    std::vector<Bookmark> List() const;

    // When false, start and end are ignored and the collection covers the whole document.
    bool scoped;
    size_t start;
    size_t end;
};

class BookmarkObject final : public platform::com::DispatchObject<BookmarkObject>, public DocumentLink {
public:
    BookmarkObject(DocumentLink part, std::string name) : DocumentLink(std::move(part)), name(std::move(name)) {}
    static const platform::com::DispatchTable<BookmarkObject>& Members();
    // The only tie to the bookmark. Nothing is cached about its position, and Delete looks the
    // name up again when it is called.
    std::string name;
};

// Adds no state to the link. Each read of ActiveWindow makes a new one for the document active at
// that moment.
class WindowObject final : public platform::com::DispatchObject<WindowObject>, public DocumentLink {
public:
    explicit WindowObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<WindowObject>& Members();
};

class PaneObject final : public platform::com::DispatchObject<PaneObject>, public DocumentLink {
public:
    explicit PaneObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<PaneObject>& Members();
};

class ViewObject final : public platform::com::DispatchObject<ViewObject>, public DocumentLink {
public:
    explicit ViewObject(DocumentLink part) : DocumentLink(std::move(part)) {}
    static const platform::com::DispatchTable<ViewObject>& Members();
};

} // namespace platform::office::word
