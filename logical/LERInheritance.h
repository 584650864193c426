#pragma once
// An inheritance of the logical model (object type 4006): one parent entity specialised by child
// entities, with its flags, its choice of physical implementation and an optional discriminator
// attribute. The parent link (4013) joins the parent entity (O1) to the inheritance (O2), one child
// link (4014) per child joins the child entity (O1) to it and owns the child's discriminator values.
// Losing the parent link or the last child link removes the inheritance.

#include "logical/LERBase.h"
#include "model/Category.h"

// Physical implementations of an inheritance.
namespace LERPhysicalImplementation {
constexpr std::uint8_t SingleTable = 0;
constexpr std::uint8_t NMinusOneTables = 1;
constexpr std::uint8_t NTables = 2;
} // namespace LERPhysicalImplementation

// Script class "LERInheritance", caption "Inheritance".
class TLERInheritanceFactory : public TLERBaseFactory {
    ZMR_QUILAO_FACTORY(TLERInheritanceFactory, TLERBaseFactory, "LERInheritance")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERInheritance : public TLERBase2, public virtual ILERInheritance, public virtual IToDoItemsHolder {
public:
    TLERInheritance(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERInheritanceFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERInheritance); }
    std::int32_t GetObjectType() override { return LERObjectType::Inheritance; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Inheritance"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyInheritance"); }

    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Only while the inheritance is not being removed already; one undo step.
    void Remove(IQuilBase* sender) override;
    void Delete() override;
    void ApplyDefaultValues() override;
    // The base step; the parent link and the child links of a source inheritance.
    void AssignProperties(IQuilBase* source) override;
    void CopyAllProperties(IQuilBase* source) override;
    // The discriminator lists the inheritance again.
    void ConsolidateReferences() override;

    com::Ptr<ILERInheritanceParentLink> GetParentLink() override;
    void SetParentLink(ILERInheritanceParentLink* link) override;
    void AddChildLink(ILERInheritanceChildLink* link) override;
    void RemoveChildLink(ILERInheritanceChildLink* link) override;
    com::Ptr<IQuilList> GetChildLinks() override { return FChildLinks; }
    // Depth first below the inheritance; an inheritance met twice ends its branch, so a cycle of
    // inheritances answers false instead of never ending.
    bool HasDescendant(const GUID& entityId) override;
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    bool GetExclusive() override { return FExclusive; }
    void SetExclusive(bool value) override { FExclusive = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    std::uint8_t GetPhysicalImplementation() override { return FPhysicalImplementation; }
    void SetPhysicalImplementation(std::uint8_t value) override { FPhysicalImplementation = value; }
    com::Ptr<ILERAttribute> GetDiscriminator() override;
    void SetDiscriminator(ILERAttribute* attribute) override;
    bool GetComplete() override { return FComplete; }
    void SetComplete(bool value) override { FComplete = value; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    bool HasDescendantVisiting(const GUID& entityId, std::vector<GUID>& visited);

    com::Ptr<IQuilList> FChildLinks;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FNoteLines;
    bool FExclusive = false;
    QString FDescription;
    std::uint8_t FPhysicalImplementation = LERPhysicalImplementation::NMinusOneTables;
    bool FComplete = false;
};

// Script class "LERInheritanceParentLink", caption "Inheritance Parent Link".
class TLERInheritanceParentLinkFactory : public TLERLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TLERInheritanceParentLinkFactory, TLERLinkObjectFactory, "LERInheritanceParentLink")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERInheritanceParentLink : public TLERLinkObject, public virtual ILERInheritanceParentLink {
public:
    using TLERLinkObject::TLERLinkObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERInheritanceParentLinkFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERInheritanceParentLink); }
    std::int32_t GetObjectType() override { return LERObjectType::InheritanceParentLink; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance Parent Link"); }
    QString GetDefaultObjectName() override { return QStringLiteral("InheritanceParentLink"); }

    // "Link to " and the parent entity's name; empty without it.
    QString GetName() override;
    void AssignProperties(IQuilBase* source) override;
    // The parent entity lists the link again.
    void AfterLoadOwned() override;

    com::Ptr<ILERInheritance> GetInheritance() override;
    com::Ptr<ILEREntity> GetEntity() override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Script class "LERInheritanceChildLink", caption "Inheritance Child Link".
class TLERInheritanceChildLinkFactory : public TLERLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TLERInheritanceChildLinkFactory, TLERLinkObjectFactory, "LERInheritanceChildLink")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERInheritanceChildLink : public TLERLinkObject, public virtual ILERInheritanceChildLink {
public:
    TLERInheritanceChildLink(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERInheritanceChildLinkFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLERInheritanceChildLink); }
    std::int32_t GetObjectType() override { return LERObjectType::InheritanceChildLink; }
    QString GetObjectTypeName() override { return QStringLiteral("Inheritance Child Link"); }
    QString GetDefaultObjectName() override { return QStringLiteral("InheritanceChildLink"); }

    // "Link to " and the child entity's name; empty without it.
    QString GetName() override;
    // Valid values (1058 to 1061) only; any other type raises.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void RemoveOwnedObject(IQuilBase* object) override;
    void UnlinkObject(IQuilBase* object) override;
    // Recorded only while the link has discriminator values.
    void BeforeChange(std::uint8_t kind) override;
    // Discriminator values of the inheritance's discriminator kind.
    void InitNewObject() override;
    // The base step; a copy of the source's discriminator values.
    void AssignProperties(IQuilBase* source) override;
    // The child entity lists the link again.
    void AfterLoadOwned() override;

    com::Ptr<ILERInheritance> GetInheritance() override;
    com::Ptr<ILEREntity> GetEntity() override;
    com::Ptr<IValidValues> GetDiscriminatorValues() override;
    void SetDiscriminatorValues(IValidValues* values) override;
    void UpdateDiscriminatorKind(ILERAttribute* attribute) override;
    void MergeDiscriminatorValues(ILERAttribute* attribute, IQuilList* values) override;

protected:
    void* GetInterface(const IID& iid) override;
};
