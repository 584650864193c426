#pragma once
// A class of the metamodel (3002): it stands for one script-visible class (factory class name,
// interface name, class id, caption) with its own properties and methods, the associations that end
// at it, at most one parent generalization and the generalizations whose parent it is.

#include "metamodel/MDBase.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"

// Script class "MDClass".
class TMDClassFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDClassFactory, TMDBaseFactory, "MDClass")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDClass : public TMDBase,
                 public virtual ICopyExtended,
                 public virtual ICategorySupport,
                 public virtual IToDoItemsHolder,
                 public virtual IMDClassInheritance,
                 public virtual IMDClass {
public:
    TMDClass(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDClassFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDClass); }
    std::int32_t GetObjectType() override { return MDObjectType::Class; }
    QString GetObjectTypeName() override { return QStringLiteral("Class"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Class"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyClass"); }

    // 1004 a to-do item, 3006 a property, 3007 a method; other types nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // "Property" or "Method" and the next number of the class.
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void InitNewObject() override;
    void AddChildToList(IQuilBase* object) override;
    void ConsolidateReferences() override;

    // --- ICopyExtended: a copy is announced and named anew ---
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override {}
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    bool CanBeCopied() override { return true; }

    // --- ICategorySupport ---
    com::Ptr<ICategory> GetCategory() override;
    void SetCategory(ICategory* category) override;

    // --- IMDClassInheritance (each walk stops at a class it has seen) ---
    void CollectProperties(IQuilList* list) override;
    void CollectMethods(IQuilList* list) override;
    std::int32_t CountDynamicProperties() override;
    void RenumberProperties() override;

    // --- IMDClass ---
    com::Ptr<IQuilList> GetMethods() override { return FMethods; }
    com::Ptr<IQuilList> GetProperties() override { return FProperties; }
    std::int32_t GetOT() override { return FOT; }
    void SetOT(std::int32_t value) override { FOT = value; }
    com::Ptr<IQuilList> GetAssociations() override { return FAssociations; }
    QString GetQuilAOClassCaption() override { return FQuilAOClassCaption; }
    void SetQuilAOClassCaption(const QString& value) override { FQuilAOClassCaption = value; }
    com::Ptr<IMDGeneralization> GetParentGeneralization() override;
    void SetParentGeneralization(IMDGeneralization* value) override;
    com::Ptr<IQuilList> GetChildGeneralizations() override { return FChildGeneralizations; }
    QByteArray GetFactoryClassName() override { return FFactoryClassName; }
    void SetFactoryClassName(const QByteArray& value) override { FFactoryClassName = value; }
    std::uint8_t GetCountReferences() override { return FCountReferences; }
    void SetCountReferences(std::uint8_t value) override { FCountReferences = value; }
    QByteArray GetMDInterfaceName() override { return FMDInterfaceName; }
    void SetMDInterfaceName(const QByteArray& value) override { FMDInterfaceName = value; }
    bool GetUseTLB() override { return FUseTLB; }
    void SetUseTLB(bool value) override { FUseTLB = value; }
    QString GetNotes() override { return FNotes; }
    void SetNotes(const QString& value) override { FNotes = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    GUID GetClassID() override { return FClassID; }
    void SetClassID(const GUID& id) override { FClassID = id; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }
    bool GetAbstract() override { return FAbstract; }
    void SetAbstract(bool value) override { FAbstract = value; }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    QString GetDefaultName() override { return FDefaultName; }
    void SetDefaultName(const QString& value) override { FDefaultName = value; }
    void LinkParentGeneralization(IUnknown* object) override;
    void AddChildGeneralization(IQuilBase* object) override;
    void ClearParentGeneralization() override { SetParentGeneralization(nullptr); }
    void RemoveChildGeneralization(IQuilBase* object) override;
    bool HasParentGeneralization() override { return static_cast<bool>(GetParentGeneralization()); }
    com::Ptr<IQuilList> GetInheritedProperties() override;
    com::Ptr<IQuilList> GetInheritedMethods() override;
    com::Ptr<IMDClass> GetParentClass() override;
    bool HasExternalMemberOfPackage(const GUID& packageId) override;
    bool HasExternalMemberOfModelPackage() override;
    com::Ptr<IQuilList> GetAllProperties() override;
    bool HasCategory() override { return static_cast<bool>(GetCategory()); }
    std::int32_t GetCategoryColor() override;

    com::Ptr<IQuilList> GetNoteLines() { return FNoteLines; }
    std::int32_t GetPropertyNameCounter() const { return FPropertyNameCounter; }
    std::int32_t GetMethodNameCounter() const { return FMethodNameCounter; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The ancestors from the parent up, each once.
    std::vector<com::Ptr<IMDClass>> Ancestors();

    com::Ptr<IQuilList> FAssociations;
    com::Ptr<IQuilList> FNoteLines;
    com::Ptr<IQuilList> FProperties;
    com::Ptr<IQuilList> FMethods;
    com::Ptr<IQuilList> FToDoItems;
    com::Ptr<IQuilList> FChildGeneralizations;
    std::int32_t FOT = 0;
    GUID FClassID;
    QByteArray FFactoryClassName;
    std::uint8_t FCountReferences = 0;
    QByteArray FMDInterfaceName;
    bool FUseTLB = false;
    std::int32_t FPropertyNameCounter = 0;
    std::int32_t FMethodNameCounter = 0;
    QString FNotes;
    QString FDescription;
    bool FExternal = false;
    bool FAbstract = false;
    QString FDefaultName;
    QString FQuilAOClassCaption;
};

// The member id of "MDClass.ClassID": the name-based GUID of the text the class table gives, which
// is not GUID text.
QString MDClassIdMemberGuid();
