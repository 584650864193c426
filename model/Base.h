#pragma once
// The base of every model object and of the services that live in an object tree: an identity, an
// owner, a name and an ordinal, and four lists of lists for the children and references. Which
// object type goes into which list is not coded here: the base template of the object's scripting
// class says it, and TBase builds its list properties and files new children from it.
//
// A model class derives from TBase (directly or through a model layer) and names its factory,
// which derives from TBaseFactory:
//
//     class TPEREntityFactory : public TBaseFactory {
//         ZMR_QUILAO_FACTORY(TPEREntityFactory, TBaseFactory, "")
//     public:
//         void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
//     };
//     class TPEREntity : public TBase {
//     public:
//         using TBase::TBase;
//         const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
//         {
//             return &TPEREntityFactory::StaticClass();
//         }
//         std::int32_t GetObjectType() override { return 2002; }
//         QString GetObjectTypeName() override { return "Entity"; }
//         ...
//     };
//
// Objects are made with New<T>(owner, scriptClassName) / Create<T>(...), or, by a container,
// through CreateObjectOfClass with the class's TBaseClass value (BaseClassOf<T>()).
//
// Trees hold references both ways (children hold their owner): a tree is only destroyed after
// ReleaseTree, DismantleTree or Remove has cut it.

#include "core/FormattedName.h"
#include "core/QuilBaseCore.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "scripting/QuilAOScripting.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

struct IBaseTemplate;
struct IClassDefStruct;
struct IQuilAOProperty;
struct _IConsolidator;
class TBase;

// --- interfaces ---

// Application variables ("<%Date%>", "<%Author%>"...) in texts of model objects.
struct IAppVarSupport : virtual IUnknown {
    ZMR_INTERFACE("{6760649D-F4F2-4CC0-9BC0-AB3183790808}")
    virtual void GetAppVarNames(QStringList& list) = 0;
    virtual QString ResolveAppVars(const QString& text) = 0;
    // codeGenerator: the code generator whose variables apply, or nil.
    virtual QString ResolveAppVarsWith(const QString& text, IUnknown* codeGenerator) = 0;
};

// Upkeep of the reference lists after loading.
struct IQuilBaseReferenceUpkeep : virtual IUnknown {
    ZMR_INTERFACE("{1FA80A6E-8D4B-4D67-AABA-7557EAC52747}")
    virtual void ClearReferenceLists() = 0;
    virtual void RestoreBackLinks() = 0;
    virtual bool CheckValidity() = 0;
};

struct IQuilBaseDefaultName : virtual IUnknown {
    ZMR_INTERFACE("{7462091F-8CA6-4F66-82D0-AB4AFAC544C2}")
    virtual void ResetNameToDefault() = 0;
};

struct IQuilBaseVerification : virtual IUnknown {
    ZMR_INTERFACE("{5878E97F-6E40-42BA-92D1-052A1CB527A2}")
    virtual bool Verify() = 0;
    virtual void VerifyProc(std::int32_t level) = 0;
};

// Asked for by the qualified-name and display code.
struct IQuilBaseNaming : virtual IUnknown {
    ZMR_INTERFACE("{8F179311-7F8F-48BF-B8E2-B6DA8646385D}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual std::int32_t GetOrdinal() = 0;
    virtual void SetOrdinal(std::int32_t ordinal) = 0;
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    virtual bool HasName() = 0;
    virtual QString GetDisplayName() = 0;
    virtual QString GetQualifiedName() = 0;
};

struct IQuilBaseLinkTest : virtual IUnknown {
    ZMR_INTERFACE("{ADDDD371-922D-4EBD-AA91-5B6A2A47E3E5}")
    virtual bool IsLinkedTo(IUnknown* object) = 0;
};

struct IQuilBaseSerializableExtended : virtual IUnknown {
    ZMR_INTERFACE("{099B6E12-413E-4A8B-BDBC-26CF0FE401C7}")
    virtual void BeforeSave() = 0;
    virtual void BeforeLoad() = 0;
    virtual void AfterLoad() = 0;
    virtual void SaveExtraData(IUnknown* writer) = 0;
    virtual void LoadExtraData(IUnknown* reader) = 0;
    virtual void ConsolidateReferences() = 0;
    virtual void AfterLoadOwned() = 0;
    virtual void AddPendingReference(const QByteArray& propertyName, const GUID& id) = 0;
    virtual void ClearPropertyValue(IQuilAOProperty* property) = 0;
};

struct IQuilBaseSerializable : virtual IUnknown {
    ZMR_INTERFACE("{46281C4D-C77E-466D-BB62-DB3C89A56283}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                                   const QByteArray& className) = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual QString GetScriptClassName() = 0;
    virtual QByteArray GetScriptClassNameA() = 0;
    virtual bool IsStoredProperty(IQuilAOProperty* property) = 0;
    virtual void AddLoadedChild(IUnknown* object) = 0;
};

struct IQuilBase;

struct IQuilBaseEditable : virtual IQuilBaseCore {
    ZMR_INTERFACE("{C00AF207-B72F-40F7-9078-79B444C75AB8}")
    virtual std::uint8_t GetEditState() = 0;
    virtual void SetEditState(std::uint8_t state) = 0;
    // The link state of an item of a link list (0 to add, 1 to remove, 2 added, 3 removed).
    virtual std::uint8_t GetLinkState() = 0;
    virtual void SetLinkState(std::uint8_t state) = 0;
    virtual com::Ptr<IUnknown> GetAddition() = 0;
    virtual void SetAddition(IUnknown* addition) = 0;
    virtual void MarkAdded() = 0;
    virtual void MarkDeleted() = 0;
    virtual void MarkModified() = 0;
    virtual void MarkRemoved() = 0;
    virtual void MarkDiscarded() = 0;
    virtual void MarkUnchanged() = 0;
    virtual void ResetLinkState() = 0;
    virtual void RaiseLinkState() = 0;
    virtual void AssignProperties(IQuilBase* source) = 0;
    virtual void AssignFrom(IQuilBase* source) = 0;
    virtual com::Ptr<IQuilBase> Clone() = 0;
    virtual void CloneInto(IQuilBase* target) = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual com::Ptr<IQuilBaseEditable> GetOwnerEditable() = 0;
    virtual void Delete() = 0;
    virtual bool CanDelete(QString& reason) = 0;
    virtual com::Ptr<IQuilBaseEditable> CreateNewObjectEditable(std::int32_t objectType, bool temp,
                                                                bool init) = 0;
    virtual void AddLink(IQuilBase* object, bool mutual) = 0;
    virtual void RemoveLink(IQuilBase* object, bool mutual) = 0;
    virtual void LinkObjectIntf(IQuilBase* object, const QByteArray& name, std::int32_t flags) = 0;
    virtual void RemoveObjectLinkIntf(IQuilBase* object, std::int32_t flag) = 0;
    virtual void LinkObjectByTemplate(IQuilBase* object) = 0;
    virtual void UnlinkObjectByTemplate(IQuilBase* object) = 0;
    virtual GUID NewId() = 0;
    virtual QString GenerateNameInRootIntf(IQuilBase* object) = 0;
    virtual bool IsKeptState() = 0;
    virtual QString GetDefaultObjectName() = 0;
    virtual QString GetEditName() = 0;
    virtual bool IsEditable() = 0;
};

struct _IQuilBaseInternal : virtual IUnknown {
    ZMR_INTERFACE("{CA509326-8B6A-4140-A5E8-052C8941F096}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual com::Ptr<IQuilBase> GetOwner() = 0;
    virtual void SetOwner(IQuilBase* owner) = 0;
    virtual std::uint8_t GetDeleteState() = 0;
    virtual void SetDeleteState(std::uint8_t state) = 0;
    virtual com::Ptr<IUnknown> GetCustomObjectDef() = 0;
    virtual void SetCustomObjectDef(IUnknown* definition) = 0;
    virtual com::Ptr<_IConsolidator> GetConsolidator() = 0;
    virtual void SetConsolidator(_IConsolidator* consolidator) = 0;
    virtual com::Ptr<IHistoryManager> GetHistoryManager() = 0;
    virtual void SetHistoryManager(IHistoryManager* manager) = 0;
    virtual com::Ptr<IInterfaceList> GetOwnedLists() = 0;
    virtual com::Ptr<IInterfaceList> GetNotOwnedLists() = 0;
    virtual com::Ptr<IInterfaceList> GetOwnedObjects() = 0;
    virtual com::Ptr<IInterfaceList> GetNotOwnedObjects() = 0;
    virtual void ClearNotOwnedReferences() = 0;
    virtual TBase* AsObject() = 0;
    virtual std::int64_t GetTreeInstanceSize() = 0;
    virtual std::int64_t GetInstanceSize() = 0;
    virtual QString GetAuxText(const QuilAOVariant& value) = 0;
    virtual void CreateTemplateLists() = 0;
    virtual void ClearNotOwnedTree() = 0;
    virtual com::Ptr<IQuilList> GetListProperty(const QByteArray& name) = 0;
    virtual bool IsFoundInOwner() = 0;
    virtual com::Ptr<IQuilBase> Duplicate() = 0;
    virtual void DetachContents() = 0;
    virtual void CopyAllProperties(IQuilBase* source) = 0;
    virtual bool IsTempObj() = 0;
    virtual void SetTempObj(bool temp) = 0;
    virtual void DismantleTree() = 0;
    virtual void ClearOwnedTree() = 0;
    virtual com::Ptr<IQuilList> CollectObjects() = 0;
    virtual void ReleaseReferences() = 0;
    virtual void ReleaseTree() = 0;
    virtual std::int32_t GetSerial() = 0;
    virtual bool IsCollectable() = 0;
    virtual com::Ptr<IClassDefStruct> GetObjectTypeStruct() = 0;
    virtual void HistoryItemHook1(std::uint8_t kind) = 0;
    virtual void HistoryItemHook2(std::uint8_t kind) = 0;
    virtual void HistoryItemHook3(std::uint8_t kind) = 0;
    virtual void HistoryItemHook4(std::uint8_t kind) = 0;
};

// The internal interface of a model object; nil for nil and for objects without one.
inline com::Ptr<_IQuilBaseInternal> BaseInternal(IUnknown* object)
{
    return com::Query<_IQuilBaseInternal>(object);
}
template <class T> com::Ptr<_IQuilBaseInternal> BaseInternal(const com::Ptr<T>& object)
{
    return com::Query<_IQuilBaseInternal>(object.get());
}
// The lists held by a list of lists (items that are no lists are left out); none for nil.
std::vector<com::Ptr<IInterfaceList>> ListsOfList(IUnknown* lists);
// The list a list-property value holds: a list proxy's list, a list, or an interfaced list.
com::Ptr<IInterfaceList> ListOfPropertyValue(const QuilAOVariant& value);

struct IQuilBase : virtual IQuilBaseCore {
    ZMR_INTERFACE("{8C6E6EEC-961B-4F1C-AE6E-133F06CAB1FA}")
    virtual com::Ptr<IQuilBase> GetOwner() = 0;
    virtual com::Ptr<IUnknown> GetTagObject() = 0;
    virtual void SetTagObject(IUnknown* tag) = 0;
    virtual std::int32_t GetGlobalOrder() = 0;
    virtual void SetGlobalOrder(std::int32_t order) = 0;
    virtual bool GetModifiedFlag() = 0;
    virtual void SetModifiedFlag(bool modified) = 0;
    virtual std::uint8_t GetHistoryAction() = 0;
    virtual void SetHistoryAction(std::uint8_t action) = 0;
    virtual QString GetFormattedName() = 0;
    virtual QString FormatName(const QString& text) = 0;
    virtual com::Ptr<IUnknown> GetAddition() = 0;
    virtual void SetAddition(IUnknown* addition) = 0;
    virtual std::int32_t GetRandomTag() = 0;
    virtual void Delete() = 0;
    virtual bool CanDelete(QString& reason) = 0;
    virtual QString GetClassNameStr() = 0;
    // The script function "CreateNewObject": a new, initialised, named child of the type.
    virtual com::Ptr<IQuilBase> CreateNewObject(std::int32_t objectType, const QString& name) = 0;
    virtual com::Ptr<IQuilBase> FindObjectById(const GUID& id) = 0;
    virtual void AddChildToList(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilList> GetListFor(IQuilBase* object) = 0;
    virtual void SetLinkedObject(const QByteArray& propertyName, IQuilBase* object) = 0;
    virtual void SetLinkedObjectEx(const QByteArray& propertyName, IQuilBase* object, std::int32_t flags) = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual QString GetObjectTypeName() = 0;
    virtual QString GetPropertiesText() = 0;
    virtual void SetPropertiesText(const QString& text) = 0;
    virtual void RemoveOwnedObject(IQuilBase* object) = 0;
    virtual void ObjectCreated(IQuilBase* object) = 0;
    virtual void UnlinkObject(IQuilBase* object) = 0;
    virtual void NotifyRootKind(std::uint8_t kind) = 0;
    virtual void NotifyRoot(std::uint8_t kind, std::int32_t parameter) = 0;
    virtual com::Ptr<IQuilBase> GetRoot() = 0;
    virtual QString GetNewObjectBaseName(std::int32_t objectType) = 0;
    virtual QString GenerateChildName(IQuilBase* child) = 0;
    virtual QString GenerateNameFromBase(const QString& base) = 0;
    virtual QString AdjustNewName(const QString& name, std::int32_t objectType) = 0;
    virtual GUID GetRootGuid() = 0;
    virtual void SetRootGuid(const GUID& id) = 0;
    virtual void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) = 0;
    virtual void LinkObjectByTemplate(IQuilBase* object) = 0;
    virtual void UnlinkObjectByTemplate(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilBase> CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                                       std::int32_t linkType) = 0;
    virtual com::Ptr<IQuilBase> CreateLinkObject(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                                 std::int32_t linkType) = 0;
    virtual void Assign(IQuilBase* source) = 0;
    virtual TBase* AsObject() = 0;
    virtual void Remove(IQuilBase* sender) = 0;
    virtual void RemoveReference(IQuilBase* object, const QByteArray& propertyName) = 0;
    virtual void AddLink(IQuilBase* object, bool mutual) = 0;
    virtual void RemoveLink(IQuilBase* object, bool mutual) = 0;
    virtual void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) = 0;
    virtual void RemoveObjectLink(IQuilBase* object, std::int32_t flag) = 0;
    virtual com::Ptr<IQuilBase> CreateNewObjectInternal(std::int32_t objectType, bool temp, bool init) = 0;
    virtual com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp,
                                                         bool init) = 0;
    virtual QString GenerateNameInRoot(IQuilBase* object) = 0;
    virtual void InitNewObject() = 0;
    virtual void ApplyDefaultValues() = 0;
    virtual void AssignDefaultName() = 0;
    virtual GUID NewId() = 0;
    virtual void CheckOwnership() = 0;
    virtual bool IsDeleted() = 0;
    virtual QString GetHintText() = 0;
    virtual com::Ptr<IUnknown> GetPattern() = 0;
    virtual void ClearTree() = 0;
    virtual void BeforeChange(std::uint8_t kind) = 0;
    virtual void BeforeChangeWithId(std::uint8_t kind, const GUID& id) = 0;
    virtual com::Ptr<IQuilList> FindObjectsByPath(const QString& path) = 0;
    virtual QString GetDefaultObjectName() = 0;
    virtual void SetDefaultObjectName(const QString& name) = 0;
    virtual com::Ptr<IQuilList> GetOwnerList() = 0;
    virtual com::Ptr<IQuilList> GetIgnoreListWorkingSet() = 0;
    virtual void PostProcess() = 0;
};

// --- the class value: a virtual constructor ---

// What a container needs to construct a descendant it only knows by class: its name and how to make
// one for an owner and a script class name (the object is constructed, count 0 under a Ptr).
struct TBaseClass {
    const char* Name;
    com::Ptr<TBase> (*Create)(IQuilBase* owner, const QByteArray& scriptClassName);
    com::Ptr<TBase> (*CreateEmpty)(IQuilBase* owner, const QByteArray& scriptClassName);
};

template <class T> const TBaseClass& BaseClassOf();

// --- the name defaults that wait for the object's first name ---

// Defaults that contain the name placeholder, kept until the object is first named.
struct TDefaultValuesName {
    struct Record {
        int PropertyIndex;
        QString DefaultText;
    };
    std::vector<Record> Records;
};

// --- TBase ---

// The interfaces are virtual bases, so an interface that extends one of them (the root's) shares
// the object's implementation.
class TBase : public TQuilAOScripting,
              public virtual IAppVarSupport,
              public virtual IQuilBaseReferenceUpkeep,
              public virtual IQuilBaseDefaultName,
              public virtual IQuilBaseVerification,
              public virtual IQuilBaseNaming,
              public virtual IFormattedName,
              public virtual IQuilBaseLinkTest,
              public virtual IQuilBaseSerializableExtended,
              public virtual IQuilBaseSerializable,
              public virtual IQuilBaseEditable,
              public virtual _IQuilBaseInternal,
              public virtual IQuilBase {
public:
    // The virtual constructor "Create": owner (or nil) and the script class name. A name with "*"
    // takes the factory's default class name followed by the text after the first "*"; an empty
    // one takes the default class name.
    TBase(IQuilBase* owner, const QByteArray& scriptClassName);
    // The light constructor "CreateEmpty": only the scripting base, without a class name; no lists,
    // no owner, no serial. Used for objects that live outside an object tree.
    struct EmptyTag {};
    explicit TBase(EmptyTag);
    ~TBase() override;

    // --- scripting base overrides ---
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    QString GetDefaultClassName() override;
    com::Ptr<IDispatch> GetParentDispatch() override;
    QString GetScriptClassName() override { return TQuilAOScripting::GetScriptClassName(); }

    // --- identity ---
    GUID GetId() override { return FBaseId; }
    void SetId(const GUID& id) override;
    GUID NewId() override;
    std::int32_t GetSerial() override { return FSerial; }
    std::int32_t GetRandomTag() override { return FRandomTag; }
    QString GetClassNameStr() override { return ClassName(); }
    // The size of the implementing class; classes with data of their own answer their size.
    std::int64_t GetInstanceSize() override { return sizeof(TBase); }
    std::int64_t GetTreeInstanceSize() override;
    TBase* AsObject() override { return this; }

    // --- names, ordinals, flags ---
    QString GetName() override { return FName; }
    // Trims leading and trailing blanks.
    void SetName(const QString& name) override;
    virtual void SetNameInternal(const QString& name);
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    std::int32_t GetGlobalOrder() override { return FGlobalOrder; }
    void SetGlobalOrder(std::int32_t order) override { FGlobalOrder = order; }
    bool GetModifiedFlag() override { return FModified; }
    void SetModifiedFlag(bool modified) override { FModified = modified; }
    std::uint8_t GetHistoryAction() override { return FHistoryAction; }
    void SetHistoryAction(std::uint8_t action) override { FHistoryAction = action; }
    QString GetFormattedName() override { return FormatName(GetName()); }
    QString FormatName(const QString& text) override { return text; }
    bool HasName() override { return true; }
    QString GetDisplayName() override { return GetName(); }
    QString GetEditName() override { return GetName(); }
    QString GetQualifiedName() override;
    QString GetDefaultObjectName() override;
    void SetDefaultObjectName(const QString& name) override { FDefaultObjectName = name; }
    bool IsDefaultName();
    QString GetHintText() override { return QString(); }
    QString GetNewObjectBaseName(std::int32_t objectType) override;
    QString GenerateChildName(IQuilBase* child) override;
    // Without a unique-name scheme of its own a container answers the base name itself: an empty
    // base answers "NewObject". Containers override it to make the name unique.
    QString GenerateNameFromBase(const QString& base) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override { return name; }
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GenerateNameInRootIntf(IQuilBase* object) override { return GenerateNameInRoot(object); }
    void AssignDefaultName() override;
    void ResetNameToDefault() override;

    // --- application variables ---
    void GetAppVarNames(QStringList& list) override;
    QString ResolveAppVars(const QString& text) override { return ResolveAppVarsWith(text, nullptr); }
    QString ResolveAppVarsWith(const QString& text, IUnknown* codeGenerator) override;
    virtual int GetMacroCount() { return 8; }
    // Leaves name untouched for an index it does not know.
    virtual void GetMacroName(int index, QString& name);
    virtual QString GetMacroValue(int index, IUnknown* codeGenerator);

    // --- ownership and tree ---
    com::Ptr<IQuilBase> GetOwner() override { return FOwner; }
    void SetOwner(IQuilBase* owner) override { DoSetOwner(owner); }
    virtual void DoSetOwner(IQuilBase* owner);
    com::Ptr<IQuilBase> GetRoot() override;
    GUID GetRootGuid() override;
    void SetRootGuid(const GUID& id) override;
    com::Ptr<IUnknown> GetPattern() override;
    bool IsFoundInOwner() override;
    com::Ptr<IQuilList> GetOwnerList() override;
    void ObjectCreated(IQuilBase* object) override;
    void NotifyRootKind(std::uint8_t kind) override { NotifyRoot(kind, 0); }
    void NotifyRoot(std::uint8_t kind, std::int32_t parameter) override;

    // --- history ---
    virtual bool CanRecordHistory();
    void BeforeChange(std::uint8_t kind) override;
    void BeforeChangeWithId(std::uint8_t kind, const GUID& id) override;

    // --- lists ---
    com::Ptr<IInterfaceList> GetOwnedLists() override;
    com::Ptr<IInterfaceList> GetNotOwnedLists() override;
    com::Ptr<IInterfaceList> GetOwnedObjects() override;
    com::Ptr<IInterfaceList> GetNotOwnedObjects() override;
    com::Ptr<IQuilList> GetIgnoreListWorkingSet() override { return FIgnoreListWorkingSet; }
    // The list behind the list property of that name: through the property's list proxy, else the
    // list of that name among the lists of lists.
    com::Ptr<IQuilList> GetListProperty(const QByteArray& name) override;
    com::Ptr<IQuilList> GetListFor(IQuilBase* object) override { return nullptr; }
    void CreateTemplateLists() override;
    // The template of this object's scripting class; nil when the class has none.
    com::Ptr<IBaseTemplate> GetClassTemplate();

    // --- children ---
    com::Ptr<IQuilBase> CreateNewObject(std::int32_t objectType, const QString& name) override;
    com::Ptr<IQuilBase> CreateNewObjectInternal(std::int32_t objectType, bool temp, bool init) override;
    // Every container implements it; TBase can create nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    virtual com::Ptr<IQuilBase> CreateObjectOfClass(const TBaseClass& cls, bool temp, bool init,
                                                    const QByteArray& className);
    // For implementations of CreateNewObjectByFactory: a child made from the class template's owned
    // link to the object type; nil when no link matches.
    com::Ptr<IQuilBase> CreateChildOfType(std::int32_t objectType, bool temp, bool init);
    // Creates a custom object owned by owner for a custom-object definition; nil in the base.
    virtual com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                                   const QByteArray& className);
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override;
    com::Ptr<IQuilBaseEditable> CreateNewObjectEditable(std::int32_t objectType, bool temp,
                                                        bool init) override;
    com::Ptr<IQuilBase> Duplicate() override;
    // Hook: files a new non-temporary child; nothing in the base.
    void AddChildToList(IQuilBase* object) override {}
    void AddLoadedChild(IUnknown* object) override;
    // Files a child made from a custom-object definition in the list its template names.
    void FileCustomChild(IQuilBase* object);
    void RemoveOwnedObject(IQuilBase* object) override;
    virtual void RemoveOwnedById(const GUID& id);
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    virtual com::Ptr<IQuilBase> FindInOwnedLists(const GUID& id);
    void DetachContents() override;
    [[noreturn]] void RaiseCannotCreateInternal(std::int32_t objectType);
    [[noreturn]] virtual void RaiseCannotAccept(std::int32_t objectType);

    // --- object type ---
    std::int32_t GetObjectType() override { return 0; }
    QString GetObjectTypeName() override = 0;
    // The object-type selection of this object's class (the class and no class above it) over the
    // class's structure, for the model definition of the root; nil without the package side. The
    // caller tears it down with Clear.
    com::Ptr<IClassDefStruct> GetObjectTypeStruct() override;

    // --- default values ---
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    bool IsStoredProperty(IQuilAOProperty* property) override;

    // --- edit state ---
    std::uint8_t GetEditState() override { return FEditState; }
    void SetEditState(std::uint8_t state) override { FEditState = state; }
    std::uint8_t GetLinkState() override { return FLinkState; }
    void SetLinkState(std::uint8_t state) override { FLinkState = state; }
    void ResetLinkState() override { FLinkState = 0; }
    void RaiseLinkState() override { FLinkState = 1; }
    com::Ptr<IUnknown> GetAddition() override { return FAddition; }
    void SetAddition(IUnknown* addition) override { FAddition = addition; }
    void MarkAdded() override;
    void MarkDeleted() override;
    void MarkModified() override;
    void MarkRemoved() override { FEditState = 4; }
    void MarkDiscarded() override { FEditState = 5; }
    void MarkUnchanged() override { FEditState = 0; }
    bool IsKeptState() override;
    com::Ptr<IQuilBaseEditable> GetOwnerEditable() override;
    bool IsEditable() override { return true; }

    // --- free slots ---
    com::Ptr<IUnknown> GetTagObject() override { return FTagObject; }
    void SetTagObject(IUnknown* tag) override { FTagObject = tag; }
    com::Ptr<IUnknown> GetCustomObjectDef() override { return FCustomObjectDef; }
    void SetCustomObjectDef(IUnknown* definition) override { FCustomObjectDef = definition; }
    bool IsTempObj() override { return FTempObj; }
    void SetTempObj(bool temp) override { FTempObj = temp; }
    std::uint8_t GetDeleteState() override { return FDeleteState; }
    void SetDeleteState(std::uint8_t state) override { FDeleteState = state; }
    bool IsDeleted() override { return FDeleteState == 2; }
    com::Ptr<_IConsolidator> GetConsolidator() override;
    void SetConsolidator(_IConsolidator* consolidator) override;
    com::Ptr<IHistoryManager> GetHistoryManager() override { return FHistoryManager; }
    void SetHistoryManager(IHistoryManager* manager) override { FHistoryManager = manager; }
    QString GetAuxText(const QuilAOVariant& value) override { return QString(); }

    // --- verification ---
    bool Verify() override { return true; }
    void VerifyProc(std::int32_t level) override {}

    // --- empty hooks ---
    virtual void ReservedHook() {}
    virtual void AbstractProcedure() = 0;
    virtual std::int32_t AbstractIdQuery(const GUID& id) = 0;
    void PostProcess() override {}
    // The undo items call them on the object they restore, with the item's kind: 1 after an undo,
    // 2 after a redo, 3 and 4 when an undo and a redo are prepared.
    void HistoryItemHook1(std::uint8_t kind) override {}
    void HistoryItemHook2(std::uint8_t kind) override {}
    void HistoryItemHook3(std::uint8_t kind) override {}
    void HistoryItemHook4(std::uint8_t kind) override {}

    // --- links, references, removal and release ---
    // Leaves the placeholder in place (object stays nil); logs the failure with the object named and
    // marks the root's consolidation failed.
    virtual void ReplaceConsolidatedObject(const GUID& id, IQuilList* list, com::Ptr<IQuilBase>& object);
    virtual void DeleteOwnedObjects();
    virtual void ClearObjectReferences(TBase* object);
    void ReleaseReferences() override;
    void ReleaseTree() override;
    void DismantleTree() override;
    void ClearOwnedTree() override;
    void ClearNotOwnedTree() override;
    void ClearNotOwnedReferences() override;
    void ClearTree() override;
    void Remove(IQuilBase* sender) override;
    void UnlinkObject(IQuilBase* object) override { RemoveObjectLink(object, 0); }
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void LinkObjectIntf(IQuilBase* object, const QByteArray& name, std::int32_t flags) override
    {
        LinkObject(object, name, flags);
    }
    void LinkObjectByTemplate(IQuilBase* object) override;
    void UnlinkObjectByTemplate(IQuilBase* object) override;
    // Files object (of objectType) in the property the class template names for that type; a name
    // picks the link by its property names, a serial by the link's serial.
    virtual void LinkObjectByTemplate(IQuilBase* object, std::int32_t objectType, const QByteArray& name,
                                      std::int32_t serial);
    virtual void UnlinkObjectByTemplate(IQuilBase* object, std::int32_t objectType, const QByteArray& name,
                                        std::int32_t serial);
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void RemoveObjectLink(IQuilBase* object, std::int32_t flag) override
    {
        DoRemoveObjectLink(object, {}, flag);
    }
    void RemoveObjectLinkIntf(IQuilBase* object, std::int32_t flag) override
    {
        RemoveObjectLink(object, flag);
    }
    virtual com::Ptr<IQuilBase> LinkWith(std::int32_t linkType, IQuilBase* object);
    void RemoveReference(IQuilBase* object, const QByteArray& propertyName) override;
    void AddLink(IQuilBase* object, bool mutual) override;
    void RemoveLink(IQuilBase* object, bool mutual) override;
    com::Ptr<IQuilBase> CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                               std::int32_t linkType) override;
    com::Ptr<IQuilBase> CreateLinkObject(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                         std::int32_t linkType) override;
    void CheckOwnership() override;
    bool IsLinkedTo(IUnknown* object) override { return true; }
    void SetLinkedObject(const QByteArray& propertyName, IQuilBase* object) override;
    // The flags form has no meaning of its own yet; the named two-sided form is below.
    void SetLinkedObjectEx(const QByteArray& propertyName, IQuilBase* object, std::int32_t flags) override {}
    // Sets a two-sided reference: object into propertyName here, this object into
    // linkedPropertyName of object; the previous partner is taken out of both.
    virtual void SetLinkedObjectEx(const QByteArray& propertyName, IQuilBase* object,
                                   const QByteArray& linkedPropertyName);
    com::Ptr<IQuilList> CollectObjects() override;
    bool IsCollectable() override { return true; }
    bool CanDelete(QString& reason) override
    {
        reason.clear();
        return true;
    }
    void Delete() override { Remove(Self()); }
    void ClearReferenceLists() override;
    void RestoreBackLinks() override;
    bool CheckValidity() override { return true; }
    com::Ptr<IQuilList> FindObjectsByPath(const QString& path) override;
    // Objects below this one along path (owned-list names separated by "/") named like object;
    // true when none was found. list is created when nil.
    virtual bool FindObjectsByPath(const QString& path, IQuilBase* object, com::Ptr<IQuilList>& list);
    // Depth-first over the owned tree; the callback sets stop to end the walk at that object.
    using TWalkTreeCallback = std::function<void(IQuilBase* object, void* data, bool& stop)>;
    static com::Ptr<IQuilBase> WalkTree(IQuilBase* start, void* data, const TWalkTreeCallback& callback);

    // --- serialization hooks ---
    void BeforeSave() override {}
    void BeforeLoad() override {}
    void AfterLoad() override {}
    void SaveExtraData(IUnknown* writer) override {}
    void LoadExtraData(IUnknown* reader) override {}
    void ConsolidateReferences() override;
    // Runs "RegisterEvents" of the event scripts of the object's scripting class (an executor of
    // kind 3) when the root is a model whose definition's packages hold such scripts.
    void RegisterClassEvents();
    void AfterLoadOwned() override;
    void AddPendingReference(const QByteArray& propertyName, const GUID& id) override;
    void ClearPropertyValue(IQuilAOProperty* property) override;
    QByteArray GetScriptClassNameA() override;

    // --- copying, assignment and property text ---
    // Classes that are assigned override it; the base only says so.
    void Assign(IQuilBase* source) override;
    virtual void AssignOwnedLists(IQuilBase* source);
    void AssignProperties(IQuilBase* source) override;
    void AssignFrom(IQuilBase* source) override;
    // A temporary copy with the same owner (not filed there) and the same id.
    com::Ptr<IQuilBase> Clone() override;
    // Assigns this object's properties to target.
    void CloneInto(IQuilBase* target) override;
    // A copy of this object's class made for owner, not filed there, with the same id.
    virtual com::Ptr<IQuilBaseEditable> CloneInto(IQuilBase* owner, bool temp);
    virtual void BeforeAssignFrom(IQuilBase* source) {}
    void CopyAllProperties(IQuilBase* source) override;
    QString GetPropertiesText() override;
    void SetPropertiesText(const QString& text) override;

    // --- script locks ---
    // The object is locked for editing in the root's lock service and an undo step is opened;
    // UnLock releases it and closes the step. The script members lock under the script locker
    // (ScriptLockerId); a locker releases only its own lock, and the null locker is refused.
    virtual bool Lock() { return LockFor(ScriptLockerId()); }
    virtual bool UnLock() { return UnLockFor(ScriptLockerId()); }
    virtual bool LockFor(const GUID& locker);
    virtual bool UnLockFor(const GUID& locker);
    static GUID ScriptLockerId();

protected:
    void* GetInterface(const IID& iid) override;
    // This object as the interface, for calls that hand it on.
    IQuilBase* Self() { return static_cast<IQuilBase*>(this); }
    // Index of the first property of the class definition with that name (case-insensitive), -1.
    int PropertyIndexOf(const QString& name);
    // Tells the root's id index that this object no longer has the old id.
    void NotifyIdChanged(const GUID& oldId);

    GUID FBaseId;
    std::uint8_t FDeleteState = 0;
    bool FTempObj = false;
    com::Ptr<IQuilList> FIgnoreListWorkingSet;
    com::Ptr<_IConsolidator> FConsolidator;
    com::Ptr<IHistoryManager> FHistoryManager;
    std::uint8_t FEditState = 0;
    std::uint8_t FLinkState = 0;
    std::int32_t FOrdinal = 0;
    std::int32_t FGlobalOrder = 0;
    bool FModified = false;
    std::uint8_t FHistoryAction = 0;
    com::Ptr<IQuilBase> FOwner;
    QString FName;
    std::unique_ptr<TDefaultValuesName> FDefaultValuesName;
    std::int32_t FRandomTag = 0;
    std::int32_t FSerial = 0;
    com::Ptr<IQuilList> FOwnedLists;
    com::Ptr<IQuilList> FNotOwnedLists;
    com::Ptr<IQuilList> FOwnedObjects;
    com::Ptr<IQuilList> FNotOwnedObjects;
    com::Ptr<IUnknown> FCustomObjectDef;
    com::Ptr<IUnknown> FTagObject;
    com::Ptr<IUnknown> FAddition;
    QString FDefaultObjectName;

    // The class value the object was made with by a container; nil otherwise.
    const TBaseClass* FBaseClass = nullptr;

private:
    // The owner's property that holds objects of this scripting class (byClass) or of this object
    // type; empty when the owner's template names none.
    QByteArray OwnerPropertyFor(bool byClass);
    com::Ptr<IQuilList> OwnerListOfProperty(const QByteArray& property);
    static QString ScriptKeyOf(const QByteArray& scriptClassName);
    static bool HasStar(const QByteArray& scriptClassName);
    // The text after the first "*" of the script class name given at construction.
    QString FStarSuffix;
    bool FStarName = false;
};

template <class T> const TBaseClass& BaseClassOf()
{
    static const TBaseClass cls{
        typeid(T).name(),
        [](IQuilBase* owner, const QByteArray& name) -> com::Ptr<TBase> { return Create<T>(owner, name); },
        [](IQuilBase* owner, const QByteArray& name) -> com::Ptr<TBase> {
            if constexpr (std::is_constructible_v<T, TBase::EmptyTag>)
                return Create<T>(TBase::EmptyTag{});
            else
                return Create<T>(owner, name);
        }};
    return cls;
}

// The factory of TBase, key "Base": the base of the factories of every model class. Its members are
// registered with the script members of model objects.
class TBaseFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TBaseFactory, TQuilAOScriptingFactory, "Base")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
    // The getter and setter of the script property "Name"; factories of classes that show their
    // name differently override them.
    virtual void GetNameValue(IQuilBase* object, QuilAOVariant& value);
    virtual void SetNameValue(IQuilBase* object, const QuilAOVariant& value);
};
