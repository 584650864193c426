#pragma once
// The reference-counted base of most services: every instance has an identity GUID; counting can be
// switched off for objects whose owner frees them; freeing a counted object that is still
// referenced is an internal error.

#include "platform/com/Com.h"

#include <QString>

#include <atomic>
#include <cstdint>

struct IQuilIdentity : virtual IUnknown {
    ZMR_INTERFACE("{3AE52CCF-AA64-4CE0-9697-70CF8273261D}")
    virtual GUID GetId() = 0;
};

class TQuilInterfacedObject : public IQuilIdentity {
public:
    TQuilInterfacedObject();
    TQuilInterfacedObject(const TQuilInterfacedObject&) = delete;
    TQuilInterfacedObject& operator=(const TQuilInterfacedObject&) = delete;
    virtual ~TQuilInterfacedObject();

    HRESULT QueryInterface(const IID& iid, void** object) override;
    // Both answer the new count, or -1 when counting is off.
    std::int32_t AddRef() override;
    std::int32_t Release() override;

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) { FId = id; }
    bool RefCounted() const { return !FNoRefCount; }
    std::int32_t RefCount() const { return FRefCount.load(); }
    virtual QString ClassName() const;

    // Frees the object on behalf of its owner. A counted object that still has references raises
    // EQuilInternalException ("%s RefCount = %d", code 1001) and stays alive.
    void Free();

    // The step after construction: the count, 1 while constructors ran, drops to 0 for counted
    // objects. Every object is made through New or Create below, which call it.
    void AfterConstruction();

protected:
    // Answers the interface asked for, or nullptr; descendants list their interfaces and then ask
    // their parent: `return com::FindInterface<IFoo>(this, iid) ?: Parent::GetInterface(iid);`
    virtual void* GetInterface(const IID& iid);

    GUID FId;
    std::atomic<std::int32_t> FRefCount{1};
    bool FNoRefCount = false;
};

// Constructs an object and completes its construction: the raw pointer, with count 0 (counted) or
// owned by the caller (uncounted).
template <class T, class... Args>
T* New(Args&&... args)
{
    T* object = new T(std::forward<Args>(args)...);
    object->AfterConstruction();
    return object;
}

// Constructs a counted object and holds it.
template <class T, class... Args>
com::Ptr<T> Create(Args&&... args)
{
    return com::Ptr<T>(New<T>(std::forward<Args>(args)...));
}

// Stands for a model object that is not loaded yet: nothing but an identity.
struct _IBaseIdOnly : virtual IUnknown {
    ZMR_INTERFACE("{182CE7B0-8493-462E-B495-B46271545964}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
};

class _TBaseIdOnly : public TQuilInterfacedObject, public _IBaseIdOnly {
public:
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }

protected:
    void* GetInterface(const IID& iid) override;
};

struct INamedObject : virtual IUnknown {
    ZMR_INTERFACE("{CC7445C3-0882-4963-8D28-899591CEE224}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual QString GetUpperName() = 0;
};

// An interfaced object with a name, its upper-cased form (a to z only) and a creation serial.
class TNamedObject : public TQuilInterfacedObject, public INamedObject {
public:
    TNamedObject();
    QString GetName() override { return FName; }
    void SetName(const QString& name) override;
    QString GetUpperName() override { return FUpperName; }
    std::int32_t Serial() const { return FSerial; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FName;
    QString FUpperName;
    std::int32_t FSerial;
};

// The next value of the program-wide object counter.
std::int32_t NextObjectSerial();

// Program-wide trace hook for points of interest; it does nothing.
inline void DebugTrace(const char*) {}
