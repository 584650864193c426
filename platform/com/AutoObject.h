#pragma once
// The automation-object base: a reference-counted object that offers IDispatch, ISupportErrorInfo
// and IProvideClassInfo, with the counting and the interface look-up as virtual operations that
// descendants may take over.
//
// Construction has two steps, as for the framework's interfaced objects: the C++ constructors, then
// AfterConstruction, which runs the virtual Initialize (where descendants do the work that needs
// their own overrides). Make objects only through New<T>/Create<T> of core/QuilInterfacedObject.h or
// com::NewAuto<T> below, which call AfterConstruction.

#include "platform/com/Dispatch.h"

#include <QString>

#include <atomic>
#include <cstdint>
#include <utility>

struct ISupportErrorInfo : virtual IUnknown {
    ZMR_INTERFACE("{DF0B3D60-548F-101B-8E65-08002B2BD119}")
    // S_OK when the interface reports errors through the error information, S_FALSE otherwise.
    virtual HRESULT InterfaceSupportsErrorInfo(const IID& iid) = 0;
};

struct IProvideClassInfo : virtual IUnknown {
    ZMR_INTERFACE("{B196B283-BAB4-101A-B69C-00AA00341D07}")
    virtual HRESULT GetClassInfo(ITypeInfo** info) = 0;
};

namespace com {

class AutoObject : public virtual IDispatch, public ISupportErrorInfo, public IProvideClassInfo {
public:
    AutoObject();
    AutoObject(const AutoObject&) = delete;
    AutoObject& operator=(const AutoObject&) = delete;
    virtual ~AutoObject();

    HRESULT QueryInterface(const IID& iid, void** object) final { return ObjQueryInterface(iid, object); }
    std::int32_t AddRef() final { return ObjAddRef(); }
    std::int32_t Release() final { return ObjRelease(); }

    // No type information: no names, no members (the answers of IDispatch's own defaults).
    HRESULT GetTypeInfoCount(std::uint32_t* count) override;
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override;
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;

    // IDispatch reports its errors through the exception information.
    HRESULT InterfaceSupportsErrorInfo(const IID& iid) override;
    HRESULT GetClassInfo(ITypeInfo** info) override;

    // The second construction step: Initialize. When it raises, the object is destroyed and the
    // exception goes on to the caller.
    virtual void AfterConstruction();
    virtual void Initialize() {}
    virtual std::int32_t ObjAddRef();
    virtual HRESULT ObjQueryInterface(const IID& iid, void** object);
    // Destroys the object when the count reaches 0.
    virtual std::int32_t ObjRelease();
    // Called when a client connects or disconnects an event sink; nothing here.
    virtual void EventSinkChanged(IUnknown* sink) {}

    std::int32_t RefCount() const { return FRefCount.load(); }
    // The implementing class's name as written in the code, without namespaces ("TQuilAO").
    virtual QString ClassName() const;

protected:
    // The interface asked for, or nullptr; descendants list theirs and then ask their parent.
    virtual void* GetInterface(const IID& iid);

    std::atomic<std::int32_t> FRefCount{0};
};

// Constructs an automation object and completes its construction; the raw pointer, count 0.
template <class T, class... Args> T* NewAuto(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

// The demangled name of a type without its namespaces.
QString PlainTypeName(const char* mangled);

} // namespace com
