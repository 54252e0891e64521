// The two creatable objects: the mail application and the CDO session.
#pragma once

#include <memory>

#include "platform/com/DispatchObject.h"
#include "platform/mail/store/MailProfile.h"

namespace platform::mail {

// "Outlook.Application": the profile opens with the first `GetNamespace`.
class ApplicationObject final : public platform::com::DispatchObject<ApplicationObject> {
public:
    static const platform::com::DispatchTable<ApplicationObject>& Members();

private:
    friend struct ApplicationMembers;
    std::shared_ptr<MailProfile> profile_;
};

// "MAPI.Session": `Logon` opens the profile or fails; `GetMessage` finds a mail by its ids.
class CdoSessionObject final : public platform::com::DispatchObject<CdoSessionObject> {
public:
    static const platform::com::DispatchTable<CdoSessionObject>& Members();

private:
    friend struct CdoSessionMembers;
    std::shared_ptr<MailProfile> profile_;
};

// A CDO message: its `Sender` is an address entry made from the mail's own From header.
class CdoMessageObject final : public platform::com::DispatchObject<CdoMessageObject> {
public:
    explicit CdoMessageObject(std::shared_ptr<const MailMessage> message) : message_(std::move(message)) {}
    static const platform::com::DispatchTable<CdoMessageObject>& Members();

private:
    friend struct CdoMessageMembers;
    std::shared_ptr<const MailMessage> message_;
};

} // namespace platform::mail
