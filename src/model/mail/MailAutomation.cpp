/*
 * Owns the one automation wrapper and sends calls by member name through it. MailInvoke turns a
 * missing wrapper, a missing object or a failed call into an empty optional, which the three
 * converters accept, so readers can chain calls without checking each step.
 */
#include "model/mail/MailAutomation.h"

#include <algorithm>
#include <memory>
#include <vector>

using namespace platform::com;

namespace {

std::unique_ptr<AutomationWrapper>& Wrapper()
{
    static std::unique_ptr<AutomationWrapper> wrapper;
    return wrapper;
}

} // namespace

void CreateMailAutomation()
{
    // Replaces and destroys an earlier wrapper, so a pointer taken from GetMailAutomation before
    // this must not be used afterwards.
    Wrapper() = std::make_unique<AutomationWrapper>(1);
}

void DeleteMailAutomation()
{
    Wrapper().reset();
}

AutomationWrapper* GetMailAutomation()
{
    return Wrapper().get();
}

std::optional<Variant> MailInvoke(uint16_t flags, IDispatch* object, const char16_t* name,
                                  std::initializer_list<Variant> arguments)
{
    AutomationWrapper* wrapper = GetMailAutomation();
    if (!wrapper || !object)
        return std::nullopt;
    // Invoke takes the last argument first; the copies are shallow, the list keeps owning them.
    std::vector<VARIANT> reversed(arguments.begin(), arguments.end());
    std::reverse(reversed.begin(), reversed.end());
    Variant result;
    if (!wrapper->AutoWrapArguments(flags, &result, object, name, reversed))
        return std::nullopt;
    return result;
}

std::optional<std::string> MailText(const std::optional<Variant>& value)
{
    // Demands a string as it came, without conversion; MailNumber, by contrast, asks for a
    // conversion to VT_I4.
    if (!value || value->vt != VT_BSTR)
        return std::nullopt;
    return BstrToUtf8(value->bstrVal);
}

std::optional<int32_t> MailNumber(const std::optional<Variant>& value)
{
    Variant number;
    if (!value || Failed(VariantChangeType(&number, &*value, 0, VT_I4)))
        return std::nullopt;
    return number.lVal;
}

ComPtr<IDispatch> MailObject(const std::optional<Variant>& value)
{
    if (!value || value->vt != VT_DISPATCH || !value->pdispVal)
        return {};
    return ComPtr<IDispatch>(value->pdispVal);
}
