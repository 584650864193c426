#pragma once
// A plain reference-counted implementation of a set of interfaces, for the platform's own objects.

#include "platform/com/Com.h"

#include <atomic>

namespace com {

template <class... Interfaces>
class Object : public Interfaces... {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (!object) return E_POINTER;
        void* found = iid == IID_OF(IUnknown) ? static_cast<IUnknown*>(this) : FindInterface<Interfaces...>(this, iid);
        *object = found;
        if (!found) return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    std::int32_t AddRef() override { return ++FRefCount; }
    std::int32_t Release() override
    {
        const std::int32_t n = --FRefCount;
        if (n == 0) delete this;
        return n;
    }

private:
    std::atomic<std::int32_t> FRefCount{0};
};

} // namespace com
