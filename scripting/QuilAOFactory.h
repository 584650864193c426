#pragma once
// Scripting factories. Every scripting class has a factory class; the class definition makes one
// instance of it, named with the class-definition key, which registers the class's members. Factory
// classes form a hierarchy parallel to the object classes: each level's registration runs its
// parent's first (with the inherited flag set) and then adds its own members, so a member list
// holds the members of the ancestors first.
//
// A factory class is used as a value (the class reference of GetQuilAOFactoryClass): each has one
// TQuilAOFactoryClass, StaticClass(), made by ZMR_QUILAO_FACTORY. A new factory class is
//
//     class TPERModelFactory : public TQuilAOScriptingFactory {
//         ZMR_QUILAO_FACTORY(TPERModelFactory, TQuilAOScriptingFactory, "")
//     public:
//         void RegisterMembers(TQuilAOFactory* target, bool inherited) override
//         {
//             Inherited::RegisterMembers(target, true);
//             TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
//             r.Property("Name", "{...}", QuilAOType::String, &GetName,
//             &SetName).Caption("Name").Attributes({1}); r.Function("Find", "{...}", &Find).Param("AName",
//             QuilAOType::String);
//         }
//     };
//
// and its key is "PERModel" (the class name without "T" and "Factory").

#include "core/QuilInterfacedObject.h"
#include "platform/com/Dispatch.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <initializer_list>

class TQuilAOFactory;

class TQuilAOFactoryClass {
public:
    using Creator = com::Ptr<TQuilAOFactory> (*)(const QString& key);

    TQuilAOFactoryClass(const char* name, const TQuilAOFactoryClass* parent, const char* key, Creator creator)
        : FName(name), FParent(parent), FKey(key), FCreator(creator)
    {
    }

    // The class name as the system writes it ("TQuilAOFactory").
    QString ClassName() const { return QString::fromLatin1(FName); }
    const TQuilAOFactoryClass* ClassParent() const { return FParent; }
    // The class's own key ("QuilAO"); empty when the key comes from the class name.
    QString GetClassKey() const { return QString::fromLatin1(FKey); }
    // The own key, or the class name without its first character and its last seven characters.
    QString DefaultKey() const;
    bool InheritsFrom(const TQuilAOFactoryClass& other) const;
    // A factory of this class for the key, holding the class's script object.
    com::Ptr<TQuilAOFactory> Create(const QString& key) const;

private:
    const char* FName;
    const TQuilAOFactoryClass* FParent;
    const char* FKey;
    Creator FCreator;
};

// Inside a factory class: its class value, its parent as Inherited and the parent's constructors.
#define ZMR_QUILAO_FACTORY(Self, ParentClass, OwnKey)                                                        \
public:                                                                                                      \
    using Inherited = ParentClass;                                                                           \
    using Inherited::Inherited;                                                                              \
    using Inherited::RegisterMembers;                                                                        \
    static const TQuilAOFactoryClass& StaticClass()                                                          \
    {                                                                                                        \
        static const TQuilAOFactoryClass cls(#Self, &ParentClass::StaticClass(), OwnKey,                     \
                                             [](const QString& key) -> com::Ptr<TQuilAOFactory> {            \
                                                 return com::Ptr<TQuilAOFactory>(::New<Self>(key));          \
                                             });                                                             \
        return cls;                                                                                          \
    }                                                                                                        \
    const TQuilAOFactoryClass& GetFactoryClass() const override                                              \
    {                                                                                                        \
        return StaticClass();                                                                                \
    }                                                                                                        \
                                                                                                             \
private:

struct IQuilAOFactory : virtual IUnknown {
    ZMR_INTERFACE("{9AA83D66-2E47-4CF5-8094-CED4A0D6C555}")
    virtual QString GetClassName() = 0;
    virtual QString GetClassDefKey() = 0;
    // A Dispatch value holding the class's script object ("ClassDefinition").
    virtual QuilAOVariant GetClassDefinitionValue() = 0;
    // The registration with the factory itself as target, not inherited.
    virtual void RegisterMembers() = 0;
    virtual void RegisterExtraMembers() = 0;
};

struct IQuilAOFactoryRunningNames : virtual IUnknown {
    ZMR_INTERFACE("{F5C88AF1-B8A8-4DAE-9AB2-FD4C6D906902}")
    virtual bool InheritsFromClass(const TQuilAOFactoryClass& factoryClass) = 0;
    // The list is chosen by the flags: property get, property put, method. Answers the position.
    virtual int AddRunningName(const QString& name, std::uint16_t invokeFlags, bool isProperty) = 0;
    virtual void RemoveRunningName(int position, std::uint16_t invokeFlags, bool isProperty) = 0;
};

class TQuilAOFactory : public TQuilInterfacedObject,
                       public IQuilAOFactoryRunningNames,
                       public IQuilAOFactory {
public:
    explicit TQuilAOFactory(const QString& key);
    ~TQuilAOFactory() override;

    static const TQuilAOFactoryClass& StaticClass();
    virtual const TQuilAOFactoryClass& GetFactoryClass() const { return StaticClass(); }
    QString ClassName() const override { return GetFactoryClass().ClassName(); }

    QString GetClassName() override { return GetFactoryClass().ClassName(); }
    QString GetClassDefKey() override { return FKey; }
    QuilAOVariant GetClassDefinitionValue() override;
    void RegisterMembers() override { RegisterMembers(this, false); }
    // Registers the members on target's class definition; every member's Inherited is inherited.
    virtual void RegisterMembers(TQuilAOFactory* target, bool inherited);
    // Nothing here; the scripting factory hands itself to the package manager.
    void RegisterExtraMembers() override {}

    bool InheritsFromClass(const TQuilAOFactoryClass& factoryClass) override;
    int AddRunningName(const QString& name, std::uint16_t invokeFlags, bool isProperty) override;
    void RemoveRunningName(int position, std::uint16_t invokeFlags, bool isProperty) override;

    const QString& Key() const { return FKey; }
    com::Ptr<IDispatch> GetClassDefinition() const { return FClassDefinition; }
    void SetClassDefinition(IDispatch* classDefinition) { FClassDefinition = classDefinition; }
    // The names of native members whose script override runs now (see TQuilAO::InvokeScriptMethod).
    QStringList& RunningMethodNames() { return FRunningMethodNames; }
    QStringList& RunningGetNames() { return FRunningGetNames; }
    QStringList& RunningPutNames() { return FRunningPutNames; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    // The running-name list that the flags choose; nil when they choose none.
    QStringList* RunningList(std::uint16_t invokeFlags, bool isProperty);

    QString FKey;
    com::Ptr<IDispatch> FClassDefinition;
    QStringList FRunningMethodNames;
    QStringList FRunningGetNames;
    QStringList FRunningPutNames;
};

// Registers the members of one factory level. Each Property, Function or Procedure call answers an
// entry to finish with further settings; the member joins the class definition when the entry goes
// (at the end of the statement), and the registrar records factoryName as the class definition's
// factory name when it goes (at the end of the level's registration).
class TQuilAOMemberRegistrar {
public:
    class PropertyEntry {
    public:
        PropertyEntry& Caption(const QString& caption);
        PropertyEntry& ReadOnly();
        PropertyEntry& WriteOnly();
        PropertyEntry& ExtraFlag();
        // Each object keeps the value itself.
        PropertyEntry& Dynamic();
        PropertyEntry& Attributes(std::initializer_list<std::int32_t> codes);
        PropertyEntry& AllowedFactories(std::initializer_list<const char*> classNames);
        PropertyEntry& DefaultText(const QString& text);
        PropertyEntry& GetMethod(TQuilAOGetPropertyMethod method);
        PropertyEntry& SetMethod(TQuilAOSetPropertyMethod method);
        // Replaces the property of the same name that an ancestor registered.
        PropertyEntry& Override();
        TQuilAOProperty& Property() const { return *FProperty; }
        ~PropertyEntry() noexcept(false);

    private:
        friend class TQuilAOMemberRegistrar;
        PropertyEntry(TQuilAOMemberRegistrar& registrar, com::Ptr<TQuilAOProperty> property);
        PropertyEntry(const PropertyEntry&) = delete;
        PropertyEntry& operator=(const PropertyEntry&) = delete;

        TQuilAOMemberRegistrar& FRegistrar;
        com::Ptr<TQuilAOProperty> FProperty;
        bool FOverride = false;
        int FUncaught;
    };

    class InvokeEntry {
    public:
        // Parameters in source order.
        InvokeEntry& Param(const QString& name, std::uint8_t dataType);
        TQuilAOInvokeMember& Member() const { return *FMember; }
        ~InvokeEntry() noexcept(false);

    private:
        friend class TQuilAOMemberRegistrar;
        InvokeEntry(TQuilAOMemberRegistrar& registrar, com::Ptr<TQuilAOInvokeMember> member);
        InvokeEntry(const InvokeEntry&) = delete;
        InvokeEntry& operator=(const InvokeEntry&) = delete;

        TQuilAOMemberRegistrar& FRegistrar;
        com::Ptr<TQuilAOInvokeMember> FMember;
        int FUncaught;
    };

    // Raises EQuilInternalException when target's key has no class definition.
    TQuilAOMemberRegistrar(TQuilAOFactory* target, bool inherited, const QString& factoryName);
    ~TQuilAOMemberRegistrar() noexcept(false);
    TQuilAOMemberRegistrar(const TQuilAOMemberRegistrar&) = delete;
    TQuilAOMemberRegistrar& operator=(const TQuilAOMemberRegistrar&) = delete;

    // guid is the member's fixed GUID as text.
    PropertyEntry Property(const QString& name, const QString& guid, std::uint8_t dataType,
                           TQuilAOPropertyGetter getter = nullptr, TQuilAOPropertySetter setter = nullptr);
    InvokeEntry Function(const QString& name, const QString& guid, TQuilAOFunctionHandler handler);
    InvokeEntry Procedure(const QString& name, const QString& guid, TQuilAOProcedureHandler handler);

    TQuilAOFactory* Target() const { return FTarget; }
    IAbstractQuilAOClassDef* ClassDef() const { return FClassDef.get(); }

private:
    void Register(TQuilAOMember& member, bool asOverride);

    TQuilAOFactory* FTarget;
    bool FInherited;
    QString FFactoryName;
    com::Ptr<IAbstractQuilAOClassDef> FClassDef;
    int FUncaught;
};

// The text of a value handed to a native member: the wide text of a WideString, otherwise the
// 8-bit text (either text of a value that came from a script, where both are filled).
QString QuilAOVariantText(const QuilAOVariant& value);
QuilAOVariant QuilAOStringValue(const QString& text);
QuilAOVariant QuilAOWideStringValue(const QString& text);
QuilAOVariant QuilAOIntegerValue(std::int32_t value);
QuilAOVariant QuilAOBooleanValue(bool value);
QuilAOVariant QuilAODispatchValue(IDispatch* object);
// Any object as a Dispatch value, through its IDispatch; a null object gives a null Dispatch value.
QuilAOVariant QuilAODispatchValueOf(IUnknown* object);
template <class T> QuilAOVariant QuilAODispatchValueOf(const com::Ptr<T>& object)
{
    return QuilAODispatchValueOf(static_cast<IUnknown*>(object.get()));
}
