/*
 * Wraps a plain create function in a COM class factory and checks the spelling of ProgIDs.
 * CreateClassFactory stores the function in a ClassFactory, whose CreateInstance passes the
 * request straight on to it. Server locks taken through a factory move the counter that
 * ModuleObjectCount returns, so all factories share it.
 */
#include "platform/com/ServerClass.h"

#include "platform/com/DispatchObject.h"

namespace platform::com {

std::atomic<long>& ModuleObjectCount()
{
    static std::atomic<long> count{0};
    return count;
}

namespace {

class ClassFactory final : public IClassFactory {
public:
    explicit ClassFactory(CreateInstanceFunction create) : create_(create) {}

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == IID_IUnknown || iid == IID_IClassFactory) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    uint32_t AddRef() override { return ++references_; }
    uint32_t Release() override
    {
        // The new count is kept in a local because the member no longer exists after the delete.
        const uint32_t left = --references_;
        if (left == 0)
            delete this; // owned through its reference count
        return left;
    }

    HRESULT CreateInstance(IUnknown* outer, const IID& iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return create_(iid, object);
    }
    HRESULT LockServer(bool lock) override
    {
        // Locks and unlocks must pair up; a surplus unlock drives the signed counter below zero.
        if (lock)
            ++ModuleObjectCount();
        else
            --ModuleObjectCount();
        return S_OK;
    }

private:
    CreateInstanceFunction create_;
    // A new factory has no owner until a reference is taken. Releasing at zero would wrap the
    // count to 4294967295 instead of deleting.
    std::atomic<uint32_t> references_{0};
};

} // namespace

HRESULT CreateClassFactory(CreateInstanceFunction create, const IID& iid, void** factory)
{
    if (!factory)
        return E_POINTER;
    *factory = nullptr;
    if (!create)
        return E_INVALIDARG;
    return CreateObject<ClassFactory>(iid, factory, create);
}

bool IsValidProgId(std::string_view progId)
{
    // The empty test must precede front(). 39 characters pass, 40 fail.
    if (progId.empty() || progId.size() > 39)
        return false;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLetter(progId.front()))
        return false;
    for (char c : progId)
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '_')
            return false;
    return true;
}

} // namespace platform::com
