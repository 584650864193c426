#pragma once
// Scripting objects that are stored in files: an identity, a name and an object type, with the
// script properties "Id", "Name" (read-only for scripts) and "ObjectType".

#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOScripting.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IQuilAOScriptingSerializable : virtual IUnknown {
    ZMR_INTERFACE("{5D9AEB0F-F748-493A-8479-D350B20AAF4F}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
};

// Answers what the object formatter asks of a stored object (identity, class name, object type,
// stored properties); the formatter's own interface joins it where the formatter is built.
class TQuilAOScriptingSerializable : public TQuilAOScripting, public IQuilAOScriptingSerializable {
public:
    explicit TQuilAOScriptingSerializable(const QString& key = QString());

    QString GetName() override;
    void SetName(const QString& name) override;
    GUID GetId() const { return FId; }
    void SetId(const GUID& id) { FId = id; }

    // The class-definition key: the element name of the stored object.
    virtual QString GetSerialClassName() { return GetScriptClassName(); }
    QByteArray GetScriptClassNameA() { return rtl::ToAnsi(GetSerialClassName()); }
    virtual std::int32_t GetObjectType() { return FObjectType; }
    virtual void SaveExtraData(IUnknown* serializer) {}
    // Nothing is made here.
    virtual com::Ptr<IUnknown> CreateObjectForLoading(std::int32_t objectType, const QString& className)
    {
        return nullptr;
    }
    // Whether the property definition carries the attribute code 1 (stored).
    bool IsStoredProperty(IUnknown* property);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

protected:
    void* GetInterface(const IID& iid) override;

    GUID FId;
    QByteArray FName;
    std::int32_t FObjectType = 0;
};

// Key "QuilAOScriptingSerializable": "Id", "Name" and "ObjectType" after the inherited members.
class TQuilAOScriptingSerializableFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TQuilAOScriptingSerializableFactory, TQuilAOScriptingFactory,
                       "QuilAOScriptingSerializable")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};
