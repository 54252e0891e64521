// The program-wide automation wrapper of mail reading: it lives exactly as long as the Outlook
// inspection that created it, and every mail attribute object reads through it; with the calls
// by member name that the mail readers make through it.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

#include "platform/com/ComPtr.h"
#include "platform/com/Variant.h"
#include "shared/automation/AutomationWrapper.h"

inline constexpr std::string_view OutlookAutomationTitle = "Outlook Automation Exception";

void CreateMailAutomation();
void DeleteMailAutomation();
// Null while no Outlook inspection exists.
AutomationWrapper* GetMailAutomation();

// One call through the wrapper, arguments in the member's own order; nothing when there is no
// wrapper or object (no call is made then), or the call failed.
std::optional<platform::com::Variant> MailInvoke(uint16_t flags, platform::com::IDispatch* object, const char16_t* name,
                                                 std::initializer_list<platform::com::Variant> arguments = {});
inline std::optional<platform::com::Variant> MailGet(platform::com::IDispatch* object, const char16_t* name,
                                                     std::initializer_list<platform::com::Variant> arguments = {})
{
    return MailInvoke(platform::com::DISPATCH_PROPERTYGET, object, name, arguments);
}
inline std::optional<platform::com::Variant> MailCall(platform::com::IDispatch* object, const char16_t* name,
                                                      std::initializer_list<platform::com::Variant> arguments = {})
{
    return MailInvoke(platform::com::DISPATCH_METHOD, object, name, arguments);
}

// What a call gave, when it gave a value of that kind.
std::optional<std::string> MailText(const std::optional<platform::com::Variant>& value);
std::optional<int32_t> MailNumber(const std::optional<platform::com::Variant>& value);
platform::com::ComPtr<platform::com::IDispatch> MailObject(const std::optional<platform::com::Variant>& value);
