#pragma once
// Scripting class definitions: the description of one scripting class (its key and its members),
// shared by every object of the class. The QuilAO manager (QuilAOManager.h) creates one when the
// first object of a key is made and lets the class's factory register the members.

#include "core/QuilBaseCore.h"
#include "core/QuilInterfacedObject.h"
#include "platform/com/Com.h"

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>

struct IMemberList;
struct IQuilAOFactory;
class TQuilAOFactoryClass;
class TMemberList;

struct IAbstractQuilAOClassDef : virtual IUnknown {
    ZMR_INTERFACE("{922EFACF-1455-4C3B-8E0B-DD422363EF36}")
    // Breaks the cycles between the class definition, its member list and its members.
    virtual void ReleaseReferences() = 0;
    virtual void Prepare() = 0;
    // The class-definition key ("QuilAOScripting", "PERModel"...).
    virtual QString GetName() = 0;
    virtual QByteArray GetNameA() = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual com::Ptr<IMemberList> GetMemberList() = 0;
    // Has the base-template manager build the class's template and keep it as definition source.
    virtual void LoadBaseTemplates() = 0;
    virtual com::Ptr<IUnknown> GetDefinitionSource() = 0;
    virtual QString GetFactoryName() = 0;
    virtual void SetFactoryName(const QString& name) = 0;
    virtual QString GetImplementationParentClassName() = 0;
    virtual QString GetImplementationClassName() = 0;
};

struct IQuilAOClassDefSource : virtual IUnknown {
    ZMR_INTERFACE("{F32EE07F-AD06-4CB9-8EE4-D2B5BCF4D62A}")
    // The outside definition this class stands for (a base template); kept from the first call on.
    virtual void SetDefinitionSource(IUnknown* source) = 0;
};

struct IQuilAOClassDef : virtual IAbstractQuilAOClassDef {
    ZMR_INTERFACE("{86E7B18A-C1D8-4FA3-9B34-613023CE081E}")
    virtual void RegisterMembers() = 0;
    virtual void RegisterExtraMembers() = 0;
    virtual com::Ptr<IQuilAOFactory> GetFactory() = 0;
    virtual std::int32_t GetUseCount() = 0;
    virtual void IncUseCount() = 0;
    // className is the implementing class of the object; these implementations do not use it.
    virtual void AddInstance(const QString& className) = 0;
    virtual void RemoveInstance(const QString& className) = 0;
    virtual std::int32_t GetInstanceCount() = 0;
    virtual bool IsObjectTypeClass() = 0;
};

struct IQuilAOClassDefReport : virtual IUnknown {
    ZMR_INTERFACE("{3AE5DA6F-7DB8-44FA-9D4F-CC43993D51C0}")
    virtual com::Ptr<IQuilAOFactory> GetFactory() = 0;
    // Appends one line per member that reports itself (the external ones).
    virtual void WriteReport(QStringList& lines) = 0;
};

// A class-definition class used as a value: its name, its parent and how to make an instance for a
// factory class and a key. Each class-definition class has one, StaticClass(), made by
// ZMR_QUILAO_CLASSDEF.
class TQuilAOClassDefClass {
public:
    using Creator = com::Ptr<IQuilAOClassDef> (*)(const TQuilAOFactoryClass* factoryClass,
                                                  const QString& key);

    TQuilAOClassDefClass(const char* name, const TQuilAOClassDefClass* parent, Creator creator)
        : FName(name), FParent(parent), FCreator(creator)
    {
    }

    QString ClassName() const { return QString::fromLatin1(FName); }
    const TQuilAOClassDefClass* ClassParent() const { return FParent; }
    bool InheritsFrom(const TQuilAOClassDefClass& other) const;
    // Nil for an abstract class.
    com::Ptr<IQuilAOClassDef> Create(const TQuilAOFactoryClass* factoryClass, const QString& key) const;

private:
    const char* FName;
    const TQuilAOClassDefClass* FParent;
    Creator FCreator;
};

// Inside a class-definition class: its class value, its parent as Inherited and the parent's
// constructors.
#define ZMR_QUILAO_CLASSDEF(Self, ParentClass)                                                               \
public:                                                                                                      \
    using Inherited = ParentClass;                                                                           \
    using Inherited::Inherited;                                                                              \
    static const TQuilAOClassDefClass& StaticClass()                                                         \
    {                                                                                                        \
        static const TQuilAOClassDefClass cls(                                                               \
            #Self, &ParentClass::StaticClass(),                                                              \
            [](const TQuilAOFactoryClass* factoryClass, const QString& key) -> com::Ptr<IQuilAOClassDef> {   \
                return com::Ptr<IQuilAOClassDef>(::New<Self>(factoryClass, key));                            \
            });                                                                                              \
        return cls;                                                                                          \
    }                                                                                                        \
    const TQuilAOClassDefClass& GetClassDefClass() const override                                            \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:

class TAbstractQuilAOClassDef : public TQuilInterfacedObject,
                                public IQuilAOClassDefSource,
                                public IQuilBaseCore,
                                public INamedObject,
                                public virtual IAbstractQuilAOClassDef {
public:
    // Creates the member list with this class definition as its owner.
    explicit TAbstractQuilAOClassDef(const QString& name);
    ~TAbstractQuilAOClassDef() override;

    static const TQuilAOClassDefClass& StaticClass();
    virtual const TQuilAOClassDefClass& GetClassDefClass() const { return StaticClass(); }

    void SetDefinitionSource(IUnknown* source) override;
    com::Ptr<IUnknown> GetDefinitionSource() override { return FDefinitionSource; }
    void Prepare() override {}
    std::int32_t GetObjectType() override { return 0; }
    QString GetFactoryName() override { return FFactoryName; }
    void SetFactoryName(const QString& name) override { FFactoryName = name; }
    void ReleaseReferences() override;

    QString GetName() override { return FName; }
    void SetName(const QString& name) override;
    QString GetUpperName() override { return FUpperName; }
    QByteArray GetNameA() override;
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    com::Ptr<IMemberList> GetMemberList() override;
    void LoadBaseTemplates() override;
    QString GetImplementationParentClassName() override;
    QString GetImplementationClassName() override;
    QString ClassName() const override { return GetClassDefClass().ClassName(); }

    // Hooks of the object formatter, for packages that store script-defined members: kind 404;
    // children of kinds 401 to 403 are external properties, procedures and functions.
    virtual std::int32_t GetSerializationKind() { return 404; }
    virtual com::Ptr<IUnknown> CreateChild(std::int32_t kind);
    virtual void AddChild(IUnknown* child);

    TMemberList& Members() const { return *FMembers; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FFactoryName;
    QString FName;
    com::Ptr<IUnknown> FDefinitionSource;
    QString FUpperName;
    com::Ptr<TMemberList> FMembers;
};

class TQuilAOClassDef : public TAbstractQuilAOClassDef,
                        public IQuilAOClassDefReport,
                        public virtual IQuilAOClassDef {
public:
    // Creates the class's factory (an instance of factoryClass for the key); use count 1.
    TQuilAOClassDef(const TQuilAOFactoryClass* factoryClass, const QString& key);
    ~TQuilAOClassDef() override;

    static const TQuilAOClassDefClass& StaticClass();
    const TQuilAOClassDefClass& GetClassDefClass() const override { return StaticClass(); }

    // The factory's registration, then its extra registration; the name index for more than 30.
    void RegisterMembers() override;
    void RegisterExtraMembers() override;
    com::Ptr<IQuilAOFactory> GetFactory() override;
    std::int32_t GetUseCount() override { return FUseCount; }
    void IncUseCount() override { ++FUseCount; }
    void AddInstance(const QString& className) override;
    // Counts down only when the class definition may be released.
    void RemoveInstance(const QString& className) override;
    std::int32_t GetInstanceCount() override { return FInstanceCount.load(); }
    bool IsObjectTypeClass() override { return false; }
    virtual bool IsReleasable() { return true; }
    void WriteReport(QStringList& lines) override;
    // Also drops the factory.
    void ReleaseReferences() override;

    // The factory as the class definition holds it; nil after ReleaseReferences.
    IQuilAOFactory* Factory() const { return FFactory.get(); }

protected:
    void* GetInterface(const IID& iid) override;

    QRecursiveMutex FRegistrationLock;
    com::Ptr<IQuilAOFactory> FFactory;
    std::int32_t FUseCount = 1;
    std::atomic<std::int32_t> FInstanceCount{0};
};

// Never released: for classes whose objects come and go in large numbers or belong to the
// scripting layer itself.
class TQuilAOPermanentClassDef : public TQuilAOClassDef {
    ZMR_QUILAO_CLASSDEF(TQuilAOPermanentClassDef, TQuilAOClassDef)
public:
    bool IsReleasable() override { return false; }
};
