#pragma once
// One end of a template link: the scripting class at that end, its object type, its role and
// whether the end holds many objects and owns them. An end is a plain scripting object (not a
// model object) that the template-link item owns and that the package file stores inside it.

#include "model/Base.h"
#include "packages/PackageIntf.h"
#include "scripting/QuilAOScriptingSerializable.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace PackageObjectType {
constexpr std::int32_t TemplateLink = 108;
} // namespace PackageObjectType

struct ITemplateLink : virtual IUnknown {
    ZMR_INTERFACE("{9E4B2D71-36C8-4A0F-8B15-D2F7C0A6E384}")
    virtual QString GetName() = 0;
    virtual void SetName(const QString& value) = 0;
    virtual QString GetRoleName() = 0;
    virtual void SetRoleName(const QString& value) = 0;
    virtual bool GetMany() = 0;
    virtual void SetMany(bool value) = 0;
    virtual bool GetOwned() = 0;
    virtual void SetOwned(bool value) = 0;
    // The object type of the class at this end (not the end's own object type).
    virtual std::int32_t GetObjectType() = 0;
    virtual void SetObjectType(std::int32_t value) = 0;
    virtual QByteArray GetClassName() = 0;
    virtual void SetClassName(const QByteArray& value) = 0;
};

class TTemplateLinkFactory : public TQuilAOScriptingSerializableFactory {
    ZMR_QUILAO_FACTORY(TTemplateLinkFactory, TQuilAOScriptingSerializableFactory, "Association")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// ITemplateLink's GetObjectType answers the class's object type while the object formatter's
// GetObjectType answers the end's own (108): each comes from its own base, so neither hides the
// other.
class TTemplateLinkClassType : public virtual ITemplateLink {
public:
    std::int32_t GetObjectType() override { return FClassObjectType; }
    void SetObjectType(std::int32_t value) override { FClassObjectType = value; }

protected:
    std::int32_t FClassObjectType = 0;
};

class TTemplateLinkStoredType : public virtual IQuilBaseSerializable {
public:
    std::int32_t GetObjectType() override { return PackageObjectType::TemplateLink; }
};

class TTemplateLink : public TQuilAOScriptingSerializable,
                      public TTemplateLinkClassType,
                      public TTemplateLinkStoredType {
public:
    TTemplateLink();

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTemplateLinkFactory::StaticClass();
    }

    // --- ITemplateLink ---
    QString GetName() override { return TQuilAOScriptingSerializable::GetName(); }
    void SetName(const QString& value) override { TQuilAOScriptingSerializable::SetName(value); }
    QString GetRoleName() override { return FRoleName; }
    void SetRoleName(const QString& value) override { FRoleName = value; }
    bool GetMany() override { return FMany; }
    void SetMany(bool value) override { FMany = value; }
    bool GetOwned() override { return FOwned; }
    void SetOwned(bool value) override { FOwned = value; }
    QByteArray GetClassName() override { return FClassName; }
    void SetClassName(const QByteArray& value) override { FClassName = value; }

    // --- what the object formatter asks ---
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    // An end holds no objects.
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t, const QByteArray&) override
    {
        return nullptr;
    }
    QString GetScriptClassName() override { return TQuilAOScriptingSerializable::GetScriptClassName(); }
    QByteArray GetScriptClassNameA() override { return TQuilAOScriptingSerializable::GetScriptClassNameA(); }
    bool IsStoredProperty(IQuilAOProperty* property) override;
    void AddLoadedChild(IUnknown*) override {}

protected:
    void* GetInterface(const IID& iid) override;

    QString FRoleName;
    bool FMany = false;
    bool FOwned = false;
    QByteArray FClassName;
};
