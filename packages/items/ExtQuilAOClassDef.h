#pragma once
// External class definitions: scripting classes that a package declares (object type 103). Each
// holds a class definition of its own, named after the item, with the members that the package
// gives the class; ExtendClassDef copies them into a live scripting class definition. The package
// manager applies the definitions of a class and of the classes it extends when the scripting
// class is loaded (ExtendScriptingClass).
//
// In package files the members are elements of the item's "Members" list, each named after the
// scripting class of its member wrapper, with the member's serialization kind as object type:
//
//     <Members>
//       <ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>..</Id><Name>..</Name>
//         <Caption>..</Caption><DataType>Integer</DataType><GetMethod><ExternalSource ObjectType="405"
//         QuilAOName="ExternalSource"><Language>JScript</Language><Method>Script.Get</Method>
//         </ExternalSource></GetMethod></ExternalProperty>
//       <ExternalProcedure ObjectType="402" ...> (Parameters, Method)
//       <ExternalFunction ObjectType="403" ...> (Parameters, Method, Result)
//     </Members>
//
// The object formatter meets members, parameters and sources through TQuilAOSerializableDefinition.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOWrappableObject.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct IPackageManager;

struct _IExtQuilAOClassDef : virtual IAbstractQuilAOClassDef {
    ZMR_INTERFACE("{261D9578-4CFB-4CF7-B3BD-E5CCFD320789}")
};

// The class definition an external definition holds its members in.
class _TExtQuilAOClassDef : public TAbstractQuilAOClassDef, public virtual _IExtQuilAOClassDef {
public:
    using TAbstractQuilAOClassDef::TAbstractQuilAOClassDef;

protected:
    void* GetInterface(const IID& iid) override;
};

struct IExtQuilAOClassDef : virtual IUnknown {
    ZMR_INTERFACE("{F0BE0802-3BE3-4E7E-841C-000BDFD15C7C}")
    // Loads the definition unless it is loaded; raises when it cannot be read.
    virtual void Deserialize() = 0;
    virtual void ExtendClassDef(IAbstractQuilAOClassDef* target) = 0;
    // A new list of the external members (functions, procedures, properties).
    virtual com::Ptr<IQuilList> GetPropertyMembers() = 0;
    virtual QString GetParentFactoryName() = 0;
    virtual void SetParentFactoryName(const QString& name) = 0;
    virtual std::int32_t GetParentClassType() = 0;
    virtual void SetParentClassType(std::int32_t type) = 0;
    virtual com::Ptr<IAbstractQuilAOClassDef> GetExtClassDef() = 0;
    virtual QString GetClassCaption() = 0;
    virtual void SetClassCaption(const QString& caption) = 0;
    virtual std::int32_t GetQuilAOObjectType() = 0;
    virtual void SetQuilAOObjectType(std::int32_t type) = 0;
    virtual QString GetDefaultName() = 0;
    virtual void SetDefaultName(const QString& name) = 0;
    virtual bool GetAbstract() = 0;
    virtual void SetAbstract(bool value) = 0;
};

struct IExtQuilAOClassDefDebug : virtual IUnknown {
    ZMR_INTERFACE("{B4FBF4E1-598F-4837-A942-8AD2BE871AF1}")
    virtual void ListContents(QStringList& lines) = 0;
};

class TExtQuilAOClassDefFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TExtQuilAOClassDefFactory, TBaseFactory, "ExternalClass")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TExtQuilAOClassDef : public TPackageLoadableItem,
                           public virtual IExtQuilAOClassDefDebug,
                           public virtual IExtQuilAOClassDef {
public:
    using TPackageLoadableItem::TPackageLoadableItem;
    ~TExtQuilAOClassDef() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExtQuilAOClassDefFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::ExtQuilAOClassDef; }
    QString GetObjectTypeName() override { return QStringLiteral("External Class Definition"); }
    QString GetDefaultObjectName() override { return QStringLiteral("ExternalClass"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TExtQuilAOClassDef); }

    // --- IExtQuilAOClassDef ---
    void Deserialize() override;
    // Copies every member into target (marked as coming from this definition), then the default
    // name for a custom-object class.
    void ExtendClassDef(IAbstractQuilAOClassDef* target) override;
    com::Ptr<IQuilList> GetPropertyMembers() override;
    QString GetParentFactoryName() override { return QString::fromLatin1(FParentFactoryName); }
    void SetParentFactoryName(const QString& name) override { FParentFactoryName = name.toLatin1(); }
    std::int32_t GetParentClassType() override { return FParentClassType; }
    void SetParentClassType(std::int32_t type) override { FParentClassType = type; }
    com::Ptr<IAbstractQuilAOClassDef> GetExtClassDef() override;
    QString GetClassCaption() override { return FQuilAOClassCaption; }
    void SetClassCaption(const QString& caption) override { FQuilAOClassCaption = caption; }
    std::int32_t GetQuilAOObjectType() override { return FObjectType; }
    void SetQuilAOObjectType(std::int32_t type) override { FObjectType = type; }
    QString GetDefaultName() override { return FDefaultName; }
    void SetDefaultName(const QString& name) override { FDefaultName = name; }
    bool GetAbstract() override { return FAbstract; }
    void SetAbstract(bool value) override { FAbstract = value; }

    // --- IExtQuilAOClassDefDebug ---
    void ListContents(QStringList& lines) override;

    // --- loading ---
    // Raises "Definition of interface '%s' can't be deserialized" when the package cannot read it.
    void Load() override;
    // In load state 6 of the package only the properties of the second pass (attribute 16).
    bool IsStoredProperty(IQuilAOProperty* property) override;
    // Members met in the file (object types 401 to 403): made inside the ClassDef, with the owning
    // package and the member origin flag. Nil for other types or a class name that is not the
    // kind's.
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override;
    // Loaded children are kept nowhere else.
    void AddLoadedChild(IUnknown*) override {}

    // --- TBase ---
    void InitNewObject() override;
    void Remove(IQuilBase* sender) override;

    // The origin flag handed to the members read from the file.
    std::uint8_t GetMemberOrigin() const { return FMemberOrigin; }
    // GetPropertyMembers with each member as the object formatter and scripts meet it (the script
    // property "Members").
    com::Ptr<IQuilList> GetStoredMembers();

protected:
    void* GetInterface(const IID& iid) override;
    void EnsureClassDef();
    void ReleaseClassDef();
    // Takes the members from position count on out of the ClassDef (what a failed read left).
    void DropMembersFrom(int count);

    com::Ptr<_TExtQuilAOClassDef> FClassDef;
    QByteArray FParentFactoryName;
    QString FDefaultName;
    std::int32_t FParentClassType = 0;
    std::int32_t FObjectType = 0;
    QString FQuilAOClassCaption;
    std::uint8_t FAbstract = 0;
    std::uint8_t FMemberOrigin = 0;
};

// A scripting definition (an external member, a parameter or result definition, a script source)
// as the object formatter meets it: its object type is the definition's serialization kind, its
// element and class name the script class of its member wrapper, its stored properties the
// wrapper's. Children are made and filed by the definition. Every other interface, IDispatch
// included, is the wrapper's, so scripts see the definition as they would without it.
class TQuilAOSerializableDefinition : public TQuilInterfacedObject,
                                      public virtual IQuilBaseCore,
                                      public virtual IQuilBaseSerializable,
                                      public virtual IQuilAO,
                                      public virtual IDispatch {
public:
    TQuilAOSerializableDefinition(TQuilAOSerializableWrappableObject* definition, IDispatch* wrapper);

    // Nil when the object is no stored definition or no wrapper class of it is registered.
    static com::Ptr<TQuilAOSerializableDefinition> For(IUnknown* object);
    // The object, or its adapter when it is a stored definition.
    static com::Ptr<IUnknown> Adapted(IUnknown* object);

    HRESULT QueryInterface(const IID& iid, void** object) override;
    TQuilAOSerializableWrappableObject* Definition() const { return FDefinition; }
    // Whether an element of the class name stands for this definition: the wrapper's script class,
    // in any case, or no class name at all.
    bool IsOfClass(const QByteArray& className);
    // The origin flag of a member read from a package file.
    std::uint8_t GetOrigin() const { return FOrigin; }
    void SetOrigin(std::uint8_t origin) { FOrigin = origin; }

    // --- IQuilBaseCore ---
    GUID GetId() override { return FDefinition->GetId(); }
    void SetId(const GUID& id) override { FDefinition->SetId(id); }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return FDefinition->GetName(); }
    void SetName(const QString& name) override { FDefinition->SetName(name); }

    // --- IQuilBaseSerializable ---
    // A new child of the definition, adapted; nil when the definition makes none of the type.
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override;
    std::int32_t GetObjectType() override { return FDefinition->GetSerializationKind(); }
    QString GetScriptClassName() override { return FScripting->GetScriptClassName(); }
    QByteArray GetScriptClassNameA() override;
    bool IsStoredProperty(IQuilAOProperty* property) override;
    void AddLoadedChild(IUnknown* object) override;

    // --- IQuilAO: the wrapper's; values that hold stored definitions come adapted ---
    QString GetObjectClassName() override { return FScripting->GetObjectClassName(); }
    com::Ptr<IMemberList> GetMemberList() override { return FScripting->GetMemberList(); }
    void GetPropertyValueByIndex(int propertyIndex, QuilAOVariant& value) override;
    void GetDynamicValueByDynamicIndex(int dynamicIndex, QuilAOVariant& value) override
    {
        FScripting->GetDynamicValueByDynamicIndex(dynamicIndex, value);
    }
    void GetPropertyValueByName(const QString& name, QuilAOVariant& value) override
    {
        FScripting->GetPropertyValueByName(name, value);
    }
    void SetPropertyValueByIndex(int propertyIndex, const QuilAOVariant& value) override
    {
        FScripting->SetPropertyValueByIndex(propertyIndex, value);
    }
    void SetPropertyValueByName(const QString& name, const QuilAOVariant& value) override
    {
        FScripting->SetPropertyValueByName(name, value);
    }
    QString GetStringByName(const QString& name) override { return FScripting->GetStringByName(name); }
    bool GetBooleanByName(const QString& name) override { return FScripting->GetBooleanByName(name); }
    void SetStringByName(const QString& name, const QString& text) override
    {
        FScripting->SetStringByName(name, text);
    }
    void SetBooleanByName(const QString& name, bool value) override
    {
        FScripting->SetBooleanByName(name, value);
    }
    void GetDynamicValue(int propertyIndex, QuilAOVariant& value) override
    {
        FScripting->GetDynamicValue(propertyIndex, value);
    }
    void SetDynamicValue(int propertyIndex, const QuilAOVariant& value) override
    {
        FScripting->SetDynamicValue(propertyIndex, value);
    }
    void CallFunction(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result) override
    {
        FScripting->CallFunction(name, params, result);
    }
    void CallProcedure(const QString& name, const TQuilAOVariantList& params) override
    {
        FScripting->CallProcedure(name, params);
    }
    std::int32_t CallProcedureInThread(const QString& name, const TQuilAOVariantList& params,
                                       ICallBack* callback) override
    {
        return FScripting->CallProcedureInThread(name, params, callback);
    }
    std::int32_t CallFunctionInThread(const QString& name, const TQuilAOVariantList& params,
                                      ICallBack* callback) override
    {
        return FScripting->CallFunctionInThread(name, params, callback);
    }

    // --- IDispatch: the wrapper's ---
    HRESULT GetTypeInfoCount(std::uint32_t* count) override { return FWrapper->GetTypeInfoCount(count); }
    HRESULT GetTypeInfo(std::uint32_t index, LCID lcid, ITypeInfo** info) override
    {
        return FWrapper->GetTypeInfo(index, lcid, info);
    }
    HRESULT GetIDsOfNames(const IID& iid, const QString* names, std::uint32_t count, LCID lcid,
                          DISPID* dispIds) override
    {
        return FWrapper->GetIDsOfNames(iid, names, count, lcid, dispIds);
    }
    HRESULT Invoke(DISPID dispId, const IID& iid, LCID lcid, std::uint16_t flags, DISPPARAMS* params,
                   VARIANT* result, EXCEPINFO* excepInfo, std::uint32_t* argErr) override
    {
        return FWrapper->Invoke(dispId, iid, lcid, flags, params, result, excepInfo, argErr);
    }

protected:
    void* GetInterface(const IID& iid) override;

private:
    TQuilAOSerializableWrappableObject* FDefinition;
    com::Ptr<IUnknown> FKeepDefinition;
    com::Ptr<IDispatch> FWrapper;
    com::Ptr<IQuilAO> FScripting;
    std::uint8_t FOrigin = 0;
};

// The class package files make for object type 103.
class TExtQuilAOClassDefXML : public TExtQuilAOClassDef {
public:
    using TExtQuilAOClassDef::TExtQuilAOClassDef;
    std::int64_t GetInstanceSize() override { return sizeof(TExtQuilAOClassDefXML); }
};

// The ParentFactoryName of the first definition named name whose ParentFactoryName is not empty;
// empty when none.
QString FindParentClassNameIn(IQuilList* definitions, const QString& name);

class TExtQuilAOClassDefList : public TBaseList {
public:
    using TBaseList::TBaseList;
    QString FindParentClassName(const QString& name) { return FindParentClassNameIn(this, name); }
};

// Gives the scripting class definition the members of the manager's external class definitions of
// its class and of every class they extend (the farthest first), then the defaults of the
// default-values containers of those classes (the user package's containers last). A default for a
// property the class does not have is logged as a hint.
void ExtendScriptingClass(IPackageManager* manager, IAbstractQuilAOClassDef* classDef);
