/*
 * Holds one wrapper in a function-local static; creating again replaces it, and pointers handed
 * out earlier die with the old one.
 */
#include "model/MailAutomation.h"

#include <memory>

namespace {

std::unique_ptr<AutomationWrapper>& Wrapper()
{
    static std::unique_ptr<AutomationWrapper> wrapper;
    return wrapper;
}

} // namespace

void CreateMailAutomation()
{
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
