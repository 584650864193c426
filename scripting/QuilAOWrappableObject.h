#pragma once
// Definition objects that become script objects on demand: asked for an interface they lack, they
// wrap themselves into the scripting wrapper class they name and answer the wrapper's interface.
// The wrapper classes register their makers by class name at start-up.

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Dispatch.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TQuilAO;

// Makes a wrapper of a class around wrapped; instance is the scripting object in whose name a
// property wrapper reads and writes values (nil when there is none). Answers the wrapper's IDispatch.
using TQuilAOWrapperMaker = com::Ptr<IDispatch> (*)(IUnknown* wrapped, TQuilAO* instance);

void RegisterQuilAOWrapperClass(const QString& className, TQuilAOWrapperMaker maker);
// A new wrapper of the registered class; nil when no maker is registered under the name.
com::Ptr<IDispatch> CreateQuilAOWrapper(const QString& className, IUnknown* wrapped,
                                        TQuilAO* instance = nullptr);

class TQuilAOWrappableObject : public TNamedObject {
public:
    // Asked for an interface the object lacks, answers the interface of a new wrapper (when the
    // object names a wrapper class and the wrapper has the interface); otherwise E_NOINTERFACE.
    HRESULT QueryInterface(const IID& iid, void** object) override;

    // The class name of the scripting wrapper; empty for none.
    virtual QString GetWrapperClass() const { return QString(); }
};

// A wrappable object with a stored identity and the hooks through which the object formatter
// writes and reads it in package files.
class TQuilAOSerializableWrappableObject : public TQuilAOWrappableObject, public IQuilBaseCore {
public:
    virtual QString GetSerialName() { return QString(); }
    virtual void AddChild(IUnknown* child) {}
    virtual com::Ptr<IUnknown> CreateChild(std::int32_t kind) { return nullptr; }
    virtual std::int32_t GetSerializationKind() { return -1; }
    virtual QByteArray GetSerialTypeName() { return QByteArray(); }
    // Whether the property is written: it carries the attribute code 1 (stored).
    virtual bool IsStoredProperty(IUnknown* property);

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { TNamedObject::SetName(name); }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}

protected:
    void* GetInterface(const IID& iid) override;
};

// The stored definition that an object is, or that the scripting wrapper holds; nil for others.
// Serialization hooks take children either way.
TQuilAOSerializableWrappableObject* AsSerializable(IUnknown* object);
