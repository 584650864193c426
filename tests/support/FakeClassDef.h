#pragma once
// A class definition made by hand for tests of class structures: a name, an object type and the
// properties the test gives it; nothing else of a scripting class.

#include "core/QuilInterfacedObject.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOProperty.h"

#include <QStringList>

#include <cstdint>
#include <vector>

namespace testsupport {

class TFakeClassDef : public TQuilInterfacedObject, public IQuilAOClassDef {
public:
    TFakeClassDef(const QString& name, std::int32_t objectType)
        : FName(name), FObjectType(objectType), FMembers(Create<TMemberList>(this))
    {
    }
    // Breaks the cycles between the class definition, its member list and its properties.
    void Dispose()
    {
        FMembers->ReleaseOwner();
        FMembers->Clear();
    }

    com::Ptr<IQuilAOProperty> AddProperty(const QString& name, std::uint8_t dataType = QuilAOType::String,
                                          std::vector<std::int32_t> attributes = {}, QStringList allowed = {})
    {
        const auto property = Create<TQuilAOProperty>(nullptr);
        property->SetName(name);
        property->SetDataType(dataType);
        for (const std::int32_t code : attributes)
            property->AddAttribute(code);
        for (const QString& factory : allowed)
            property->AddAllowedFactory(factory);
        FMembers->AddProperty(property.get());
        return property;
    }

    void ReleaseReferences() override {}
    void Prepare() override {}
    QString GetName() override { return FName; }
    QByteArray GetNameA() override { return FName.toLatin1(); }
    std::int32_t GetObjectType() override { return FObjectType; }
    com::Ptr<IMemberList> GetMemberList() override { return FMembers; }
    void LoadBaseTemplates() override {}
    com::Ptr<IUnknown> GetDefinitionSource() override { return nullptr; }
    QString GetFactoryName() override { return {}; }
    void SetFactoryName(const QString&) override {}
    QString GetImplementationParentClassName() override { return {}; }
    QString GetImplementationClassName() override { return {}; }
    void RegisterMembers() override {}
    void RegisterExtraMembers() override {}
    com::Ptr<IQuilAOFactory> GetFactory() override { return nullptr; }
    std::int32_t GetUseCount() override { return 0; }
    void IncUseCount() override {}
    void AddInstance(const QString&) override {}
    void RemoveInstance(const QString&) override {}
    std::int32_t GetInstanceCount() override { return 0; }
    bool IsObjectTypeClass() override { return FObjectType != 0; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilAOClassDef, IAbstractQuilAOClassDef>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

private:
    QString FName;
    std::int32_t FObjectType;
    com::Ptr<TMemberList> FMembers;
};

} // namespace testsupport
