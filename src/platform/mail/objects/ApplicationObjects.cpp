/*
 * Implements the members that scripts call on the mail application, the CDO session and the CDO
 * message. Each class has a static dispatch table that maps names to handlers, and a handler gets
 * the object, reads its arguments from the DispatchCall and puts its result there. Application and
 * session each keep their own profile pointer, filled through OpenedProfile. Most failures are
 * thrown as MailError inside Guarded, which raises them to the caller. In a session, Logon has to
 * come before GetMessage.
 */
#include "platform/mail/objects/ApplicationObjects.h"

#include "platform/com/ClassRegistry.h"
#include "platform/mail/objects/AutomationSupport.h"
#include "platform/mail/store/EntryId.h"
#include "platform/mail/objects/FolderObjects.h"
#include "platform/mail/objects/MailItemObjects.h"
#include "platform/mail/objects/OutlookAutomation.h"
#include "platform/text/AsciiCase.h"

namespace platform::mail {

using namespace platform::com;

namespace {

// Opens the profile on first use and returns the caller's own pointer, so later calls share the
// same profile. If Open throws, the pointer stays empty and the next call tries again.
std::shared_ptr<MailProfile>& OpenedProfile(std::shared_ptr<MailProfile>& profile)
{
    if (!profile)
        profile = MailProfile::Open();
    return profile;
}

} // namespace

// A friend of ApplicationObject, so that the handlers can reach profile_ while the header shows
// only the table.
struct ApplicationMembers {
    static HRESULT GetNamespace(ApplicationObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            // The name is checked before the profile is opened, so a wrong one costs no store
            // access; "mapi" passes too.
            if (!text::EqualsIgnoreAsciiCase(call.Text(0), "MAPI"))
                throw MailError("the only namespace is \"MAPI\"");
            return ReturnObject<NamespaceObject>(call, OpenedProfile(self.profile_));
        });
    }
    // Works without Guarded because the COM calls report by HRESULT: an unknown name and a failed
    // creation each raise their own message, the latter with the original code.
    static HRESULT CreateObject(ApplicationObject&, DispatchCall& call)
    {
        CLSID clsid;
        if (Failed(CLSIDFromProgID(call.Text(0), &clsid)))
            return call.Raise(MailSource, "no class is registered as " + call.Text(0));
        ComPtr<IDispatch> object;
        // Asking for IDispatch at once makes a class that scripts cannot call fail here, not at
        // its first use.
        if (const HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IDispatch, object.PutVoid());
            Failed(hr))
            return call.Raise(MailSource, "cannot create " + call.Text(0), hr);
        call.SetResult(Variant(object.Get()));
        return S_OK;
    }
    static HRESULT Version(ApplicationObject&, DispatchCall& call)
    {
        call.SetResult(Variant(MailLayerVersion));
        return S_OK;
    }
    static HRESULT CreateItemFromTemplate(ApplicationObject&, DispatchCall& call)
    {
        return Guarded(call, [&] { return ReturnItemFromFile(call, call.Text(0)); });
    }
};

const DispatchTable<ApplicationObject>& ApplicationObject::Members()
{
    using A = ApplicationMembers;
    // Built on the first call and then shared by all application objects, which is why the
    // handlers take the object as a parameter.
    static const auto table =
        DispatchTable<ApplicationObject>()
            .Method(u"GetNamespace", 1, {{u"Type", VT_BSTR}}, VT_DISPATCH, &A::GetNamespace)
            .Method(u"CreateObject", 2, {{u"ObjectName", VT_BSTR}}, VT_DISPATCH, &A::CreateObject)
            .GetOrCall(u"Version", 3, {}, VT_BSTR, &A::Version)
            .Method(u"CreateItemFromTemplate", 4, {{u"TemplatePath", VT_BSTR}, {u"InFolder", VT_VARIANT, true}},
                    VT_DISPATCH, &A::CreateItemFromTemplate);
    return table;
}

struct CdoSessionMembers {
    // Profile name and password are not asked for: the profile is this user's mail folder.
    static HRESULT Logon(CdoSessionObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            // A second Logon without a Logoff keeps the profile that is already open.
            OpenedProfile(self.profile_);
            return S_OK;
        });
    }
    static HRESULT Logoff(CdoSessionObject& self, DispatchCall&)
    {
        // Gives up only this session's share of the profile. Messages handed out before hold their
        // own loaded mail and stay usable, while GetMessage fails until the next Logon.
        self.profile_.reset();
        return S_OK;
    }
    static HRESULT GetMessage(CdoSessionObject& self, DispatchCall& call)
    {
        return Guarded(call, [&] {
            if (!self.profile_)
                throw MailError("the session is not logged on");
            const std::string id = call.Text(0);
            const auto parts = ParseEntryId(id);
            // Each lookup runs only if the one before it succeeded, so a malformed id, another
            // kind of id, an unknown store and a missing folder all end as a null entry and share
            // one error. The store path comes out of the id itself.
            const auto store = parts && parts->kind == 'M' ? self.profile_->FindStore(parts->storePath) : nullptr;
            const MailFolder* folder = store ? store->FindFolder(parts->folderKey) : nullptr;
            const MessageEntry* entry = folder ? folder->FindMessage(parts->messageKey) : nullptr;
            if (!entry)
                throw MailError("no mail of an open store has the id " + id);
            // The mail is loaded now and owned by the new object, so it does not depend on the
            // entry afterwards.
            return ReturnObject<CdoMessageObject>(call, std::make_shared<const MailMessage>(entry->Load()));
        });
    }
};

const DispatchTable<CdoSessionObject>& CdoSessionObject::Members()
{
    using S = CdoSessionMembers;
    static const auto table = DispatchTable<CdoSessionObject>()
                                  .Method(u"Logon", 1,
                                          {{u"ProfileName", VT_VARIANT, true},
                                           {u"ProfilePassword", VT_VARIANT, true},
                                           {u"ShowDialog", VT_VARIANT, true},
                                           {u"NewSession", VT_VARIANT, true}},
                                          VT_EMPTY, &S::Logon)
                                  .Method(u"Logoff", 2, {}, VT_EMPTY, &S::Logoff)
                                  .Method(u"GetMessage", 3, {{u"MessageID", VT_BSTR}, {u"StoreID", VT_VARIANT, true}},
                                          VT_DISPATCH, &S::GetMessage);
    return table;
}

// The handlers are lambdas inside a member function, which gives them access to the private
// message_ without a helper struct.
const DispatchTable<CdoMessageObject>& CdoMessageObject::Members()
{
    static const auto table = DispatchTable<CdoMessageObject>()
                                  .Get(u"Subject", 1, {}, VT_BSTR,
                                       [](CdoMessageObject& s, DispatchCall& c) {
                                           c.SetResult(Variant(std::string_view(s.message_->subject)));
                                           return S_OK;
                                       })
                                  .Get(u"Sender", 2, {}, VT_DISPATCH, [](CdoMessageObject& s, DispatchCall& c) {
                                      return ReturnObject<AddressObject>(c, s.message_->from, 0);
                                  });
    return table;
}

// Ties each class id and program id to the function that makes the object. CdoMessageObject is not
// listed, since scripts get it from GetMessage and do not create it by name.
MailRegistrations RegisterMailClasses()
{
    return {
        RegisterBuiltInClass({OutlookClassId, OutlookProgId, "Mail application", &CreateInstanceOf<ApplicationObject>}),
        RegisterBuiltInClass({CdoClassId, CdoProgId, "Mail session", &CreateInstanceOf<CdoSessionObject>})};
}

} // namespace platform::mail
