#pragma once
// External class definitions: scripting classes that a package declares (object type 103). Each
// holds a class definition of its own, named after the item, with the members that the package
// gives the class; ExtendClassDef copies them into a live scripting class definition. The package
// manager applies the definitions of a class and of the classes it extends when the scripting
// class is loaded (ExtendScriptingClass).

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"
#include "scripting/QuilAOClassDef.h"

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
    // Loaded children are kept nowhere else.
    void AddLoadedChild(IUnknown*) override {}

    // --- TBase ---
    void InitNewObject() override;
    void Remove(IQuilBase* sender) override;

    // The origin flag handed to the members read from the file.
    std::uint8_t GetMemberOrigin() const { return FMemberOrigin; }

protected:
    void* GetInterface(const IID& iid) override;
    void EnsureClassDef();
    void ReleaseClassDef();

    com::Ptr<_TExtQuilAOClassDef> FClassDef;
    QByteArray FParentFactoryName;
    QString FDefaultName;
    std::int32_t FParentClassType = 0;
    std::int32_t FObjectType = 0;
    QString FQuilAOClassCaption;
    std::uint8_t FAbstract = 0;
    std::uint8_t FMemberOrigin = 0;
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
