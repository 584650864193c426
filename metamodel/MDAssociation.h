#pragma once
// Links between metamodel classes: the association (3003) joins O1 and O2 and describes the
// property each end gives the other class (end 1: the property of O1, named by Role2; end 2: that
// of O2, named by Role1); the generalization (3005) makes O1 the parent of O2. The association
// property is the transient view of one association end as a property of its class.

#include "metamodel/MDBase.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"

#include <array>

// Script class "MDAssociation".
class TMDAssociationFactory : public TMDLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TMDAssociationFactory, TMDLinkObjectFactory, "MDAssociation")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDAssociation : public TMDLinkObject,
                       public virtual ICopyExtended,
                       public virtual IToDoItemsHolder,
                       public virtual IMDAssociation {
public:
    TMDAssociation(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDAssociationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDAssociation); }
    std::int32_t GetObjectType() override { return MDObjectType::Association; }
    QString GetObjectTypeName() override { return QStringLiteral("Association"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Association"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyAssociation"); }
    // An end class going away removes the association; other objects are unlinked.
    void UnlinkObject(IQuilBase* object) override;
    // To-do items; attributes by link kind (1 end 1, 2 end 2); others as the base does.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void AssignFrom(IQuilBase* source) override;
    void InitNewObject() override;

    void AfterCopy(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    QString GetRole1() override { return FRole[0]; }
    void SetRole1(const QString& value) override { FRole[0] = value; }
    QString GetRole2() override { return FRole[1]; }
    void SetRole2(const QString& value) override { FRole[1] = value; }
    QString GetCaption1() override { return FCaption[0]; }
    void SetCaption1(const QString& value) override { FCaption[0] = value; }
    QString GetCaption2() override { return FCaption[1]; }
    void SetCaption2(const QString& value) override { FCaption[1] = value; }
    std::uint8_t GetAssociationType() override { return FAssociationType; }
    void SetAssociationType(std::uint8_t value) override { FAssociationType = value; }
    bool GetOwnerIsO1() override { return FOwnerIsO1; }
    void SetOwnerIsO1(bool value) override { FOwnerIsO1 = value; }
    bool GetNavigable1() override { return FNavigable[0]; }
    void SetNavigable1(bool value) override { FNavigable[0] = value; }
    bool GetNavigable2() override { return FNavigable[1]; }
    void SetNavigable2(bool value) override { FNavigable[1] = value; }
    QString GetNotes() override { return FNotes; }
    void SetNotes(const QString& value) override { FNotes = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    GUID GetPackageId() override { return FPackageId; }
    void SetPackageId(const GUID& id) override { FPackageId = id; }
    bool GetDynamic() override { return FDynamic; }
    void SetDynamic(bool value) override { FDynamic = value; }
    bool GetOverrideable() override { return FOverrideable; }
    void SetOverrideable(bool value) override { FOverrideable = value; }
    bool GetReadOnly(int end) override { return FReadOnly[End(end)]; }
    void SetReadOnly(int end, bool value) override { FReadOnly[End(end)] = value; }
    bool GetWriteOnly(int end) override { return FWriteOnly[End(end)]; }
    void SetWriteOnly(int end, bool value) override { FWriteOnly[End(end)] = value; }
    GUID GetPropertyID(int end) override { return FPropertyID[End(end)]; }
    void SetPropertyID(int end, const GUID& id) override { FPropertyID[End(end)] = id; }
    QByteArray GetConstantName(int end) override { return FConstantName[End(end)]; }
    void SetConstantName(int end, const QByteArray& value) override { FConstantName[End(end)] = value; }
    QString GetScriptLanguage(int end) override { return FScriptLanguage[End(end)]; }
    void SetScriptLanguage(int end, const QString& value) override { FScriptLanguage[End(end)] = value; }
    QString GetGetScriptMethod(int end) override { return FGetScriptMethod[End(end)]; }
    void SetGetScriptMethod(int end, const QString& value) override { FGetScriptMethod[End(end)] = value; }
    QString GetSetScriptMethod(int end) override { return FSetScriptMethod[End(end)]; }
    void SetSetScriptMethod(int end, const QString& value) override { FSetScriptMethod[End(end)] = value; }
    bool GetRequired(int end) override { return FRequired[End(end)]; }
    void SetRequired(int end, bool value) override { FRequired[End(end)] = value; }
    com::Ptr<IQuilList> GetAttributes1() override { return FAttributes1; }
    com::Ptr<IQuilList> GetAttributes2() override { return FAttributes2; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    bool GetMany1() override { return FMany[0]; }
    void SetMany1(bool value) override { FMany[0] = value; }
    bool GetMany2() override { return FMany[1]; }
    void SetMany2(bool value) override { FMany[1] = value; }
    GUID GetAssociationID() override { return FAssociationID; }
    void SetAssociationID(const GUID& id) override { FAssociationID = id; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }
    QString GetRole2Name() override;
    QString GetRole1Name() override;
    void UpdateEndAttributes() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // End 1 or 2 as an index; any other end reads end 2.
    static int End(int end) { return end == 1 ? 0 : 1; }
    // Links the built-in attribute of the value into the list when the list lacks one.
    void AttachAttribute(IQuilList* list, std::int32_t value, std::int32_t linkKind);
    void DetachAttribute(IQuilList* list, std::int32_t value);

    bool FExternal = false;
    com::Ptr<IQuilList> FAttributes1;
    com::Ptr<IQuilList> FAttributes2;
    std::array<QString, 2> FRole;
    std::array<QString, 2> FCaption;
    std::uint8_t FAssociationType = 0;
    GUID FAssociationID;
    std::array<bool, 2> FNavigable{true, true};
    bool FOwnerIsO1 = false;
    QString FDescription;
    QString FNotes;
    GUID FPackageId;
    bool FDynamic = false;
    bool FOverrideable = false;
    std::array<bool, 2> FReadOnly{false, false};
    std::array<bool, 2> FWriteOnly{false, false};
    std::array<GUID, 2> FPropertyID;
    std::array<QByteArray, 2> FConstantName;
    std::array<QString, 2> FScriptLanguage;
    std::array<QString, 2> FGetScriptMethod;
    std::array<QString, 2> FSetScriptMethod;
    std::array<bool, 2> FMany{false, false};
    std::array<bool, 2> FRequired{false, false};
    com::Ptr<IQuilList> FToDoItems;
};

// Script class "MDGeneralization".
class TMDGeneralizationFactory : public TMDLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TMDGeneralizationFactory, TMDLinkObjectFactory, "MDGeneralization")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDGeneralization : public TMDLinkObject, public virtual IMDGeneralization {
public:
    using TMDLinkObject::TMDLinkObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDGeneralizationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDGeneralization); }
    std::int32_t GetObjectType() override { return MDObjectType::Generalization; }
    QString GetObjectTypeName() override { return QStringLiteral("Generalization"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Generalization"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyGeneralization"); }

    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    QString GetNotes() override { return FNotes; }
    void SetNotes(const QString& value) override { FNotes = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FDescription;
    QString FNotes;
};

// One end of an association seen as a property of the class at that end; it answers the property
// face from the association and belongs to nobody but the list it is made for.
class TMDAssociationProperty : public TMDBase, public virtual IMDProperty {
public:
    // Raises "Incorrectly created AssociatonProperty" when the class is neither end.
    TMDAssociationProperty(IMDClass* ownerClass, IMDAssociation* association);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int64_t GetInstanceSize() override { return sizeof(TMDAssociationProperty); }
    QString GetObjectTypeName() override { return QStringLiteral("Association Property"); }

    GUID GetQuilPackageID() override { return FAssociation->GetPackageId(); }
    void SetQuilPackageID(const GUID& id) override { FAssociation->SetPackageId(id); }
    bool GetExternal() override { return FAssociation->GetExternal(); }
    void SetExternal(bool value) override { FAssociation->SetExternal(value); }
    QString GetDescription() override { return QString(); }
    void SetDescription(const QString&) override {}
    QString GetNotes() override { return QString(); }
    void SetNotes(const QString&) override {}
    QByteArray GetConstantName() override { return FAssociation->GetConstantName(OwnEnd()); }
    void SetConstantName(const QByteArray& value) override { FAssociation->SetConstantName(OwnEnd(), value); }
    QByteArray GetDataTypeName() override;
    QString GetScriptLanguage() override { return FAssociation->GetScriptLanguage(OwnEnd()); }
    void SetScriptLanguage(const QString& value) override
    {
        FAssociation->SetScriptLanguage(OwnEnd(), value);
    }
    com::Ptr<IQuilList> GetToDoItems() override { return nullptr; }
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    QString GetCaption() override
    {
        return FIsO1 ? FAssociation->GetCaption2() : FAssociation->GetCaption1();
    }
    void SetCaption(const QString& value) override;
    com::Ptr<IMDDataType> GetDataType() override { return FDataType; }
    void SetDataType(IMDDataType* value) override { FDataType = value; }
    bool GetOverridable() override { return FAssociation->GetOverrideable(); }
    void SetOverridable(bool value) override { FAssociation->SetOverrideable(value); }
    bool GetReadOnly() override { return FAssociation->GetReadOnly(OwnEnd()); }
    void SetReadOnly(bool value) override { FAssociation->SetReadOnly(OwnEnd(), value); }
    bool GetWriteOnly() override { return FAssociation->GetWriteOnly(OwnEnd()); }
    void SetWriteOnly(bool value) override { FAssociation->SetWriteOnly(OwnEnd(), value); }
    bool GetDynamic() override { return FAssociation->GetDynamic(); }
    void SetDynamic(bool value) override { FAssociation->SetDynamic(value); }
    GUID GetPropertyID() override { return FAssociation->GetPropertyID(OwnEnd()); }
    void SetPropertyID(const GUID& id) override { FAssociation->SetPropertyID(OwnEnd(), id); }
    QString GetGetScriptMethod() override { return FAssociation->GetGetScriptMethod(OwnEnd()); }
    void SetGetScriptMethod(const QString& value) override
    {
        FAssociation->SetGetScriptMethod(OwnEnd(), value);
    }
    QString GetSetScriptMethod() override { return FAssociation->GetSetScriptMethod(OwnEnd()); }
    void SetSetScriptMethod(const QString& value) override
    {
        FAssociation->SetSetScriptMethod(OwnEnd(), value);
    }
    QString GetDefaultValue() override { return QString(); }
    void SetDefaultValue(const QString&) override {}
    QByteArray GetDataTypeConstantName() override;
    bool IsAssociationProperty() override { return true; }
    com::Ptr<IMDAssociation> GetAssociation() override { return FAssociation; }

    bool IsO1() const { return FIsO1; }
    com::Ptr<IMDClass> GetOwnerClass() { return FClass; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    int OwnEnd() const { return FIsO1 ? 1 : 2; }

    com::Ptr<IMDAssociation> FAssociation;
    com::Ptr<IMDClass> FClass;
    bool FIsO1 = false;
    com::Ptr<IMDDataType> FDataType;
    com::Ptr<IQuilList> FAttributes;
};
