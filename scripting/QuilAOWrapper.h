#pragma once
// Script objects that stand for other interfaced objects (members, parameter definitions, external
// sources and other plain objects that scripts reach), and their factories.

#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"

struct IQuilAOWrapper : virtual IUnknown {
    ZMR_INTERFACE("{7DB45F91-8862-4608-A71A-3B5F8AB8368C}")
    virtual com::Ptr<IUnknown> GetWrapped() = 0;
};

class TQuilAOWrapper : public TQuilAO, public IQuilAOWrapper {
public:
    explicit TQuilAOWrapper(IUnknown* wrapped, const QString& key = QString());

    com::Ptr<IUnknown> GetWrapped() override { return FWrapped; }
    // Its own interfaces first, then the wrapped object's.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;
    // To the script proxy when one is attached.
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override;
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    // The wrapped object's name (INamedObject); nothing when it has none.
    virtual void SetWrappedName(const QString& name);
    virtual QString GetWrappedName();

    // Makes the wrapper's script proxy and answers the wrapper's dispatch through it.
    void AttachWrapperProxy();
    com::Ptr<IDispatch> GetDispatchProxy() const { return FDispatchProxy; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IDispatch> FDispatchProxy;
    com::Ptr<IUnknown> FWrapped;
};

// A wrapper of an object that package files store (TQuilAOSerializableWrappableObject).
class TQuilAOSerializableWrapper : public TQuilAOWrapper {
public:
    using TQuilAOWrapper::TQuilAOWrapper;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    // The wrapped object's serialization kind; -1 when it is not a stored definition.
    virtual std::int32_t GetWrappedSerializationKind();
};

// The factory of TQuilAOWrapper: key "QuilAOWrapper", the property "Name" of the wrapped object.
class TQuilAOWrapperFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOWrapperFactory, TQuilAOFactory, "QuilAOWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The factory of TQuilAOSerializableWrapper: key "SerializableQuilAO", the property "Id" of the
// wrapped object.
class TQuilAOSerializableWrapperFactory : public TQuilAOWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOSerializableWrapperFactory, TQuilAOWrapperFactory, "SerializableQuilAO")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Makes a wrapper whose dispatch is answered by its script proxy.
template <class T, class... Args> com::Ptr<T> CreateWithProxy(Args&&... args)
{
    com::Ptr<T> wrapper = Create<T>(std::forward<Args>(args)...);
    wrapper->AttachWrapperProxy();
    return wrapper;
}
