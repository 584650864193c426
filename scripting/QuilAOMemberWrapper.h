#pragma once
// The scripting objects that stand for member definitions: what a script, an inspector or the
// object formatter holds when it reaches a member of a scripting class. A definition becomes one
// when it is asked for IDispatch (it names its wrapper class); the wrappers' script members read and
// change the definition, so scripts can extend classes at run time through them.
//
// The wrapper classes are made by name (RegisterQuilAOWrapperClass); RegisterMemberWrapperClasses
// registers them at start-up.

#include "platform/com/Variant.h"
#include "scripting/ExternalSource.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOWrapper.h"

#include <QString>

#include <cstdint>

struct IQuilAOMemberWrapper : virtual IUnknown {
    ZMR_INTERFACE("{2A205003-F955-4AFA-A5DC-0A02D77817B3}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
    // The member's kind; 0 for a wrapper that wraps nothing.
    virtual std::int32_t GetKind() = 0;
    virtual void SetInherited(bool inherited) = 0;
    // Does nothing.
    virtual void UnRegister() = 0;
};

struct IQuilAOPropertyDefWrapper : virtual IUnknown {
    ZMR_INTERFACE("{51B422A8-8CBC-4B4D-923B-491E3A7489CD}")
    virtual bool IsAttributeSet(std::int32_t code) = 0;
    // A live view of the property's attribute codes.
    virtual com::Ptr<IInterfacedIntegerList> GetAttributes() = 0;
    // Only an external property takes a caption: others raise EInvalidCast.
    virtual void SetCaption(const QString& caption) = 0;
    virtual QString GetCaption() = 0;
    virtual void SetDefaultValue(const VARIANT& value) = 0;
    virtual VARIANT GetDefaultValue() = 0;
};

struct IQuilAOExtMemberWrapper : virtual IQuilAOMemberWrapper {
    ZMR_INTERFACE("{B5AB5A4F-AE06-494E-84AC-BF230D0B1E41}")
    // The package that defines the external member.
    virtual com::Ptr<IUnknown> GetPackage() = 0;
    virtual void SetPackage(IUnknown* package) = 0;
};

struct IQuilAOExtPropertyWrapper : virtual IQuilAOPropertyDefWrapper {
    ZMR_INTERFACE("{AE301C2A-10B3-447E-8459-E478897D91BA}")
    virtual com::Ptr<IExternalSource> GetGetterSource() = 0;
    virtual void SetGetterSource(IExternalSource* source) = 0;
    virtual com::Ptr<IExternalSource> GetSetterSource() = 0;
    virtual void SetSetterSource(IExternalSource* source) = 0;
    virtual void SetTemplateLinksId(const GUID& id) = 0;
    virtual GUID GetTemplateLinksId() = 0;
};

// --- wrappers ---

// Wraps any member; wraps nothing where a script asked to override a member that is no property.
class TQuilAOMemberWrapper : public TQuilAOSerializableWrapper,
                             public virtual IQuilBaseCore,
                             public virtual IQuilAOMemberWrapper {
public:
    using TQuilAOSerializableWrapper::TQuilAOSerializableWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    // The member's identity and name; the null GUID and the empty name when it wraps nothing.
    GUID GetId() override;
    void SetId(const GUID& id) override;
    QString GetName() override;
    void SetName(const QString& name) override;
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    std::int32_t GetKind() override;
    void SetInherited(bool inherited) override;
    void UnRegister() override {}

    com::Ptr<IQuilAOMember> GetMember() const { return com::Query<IQuilAOMember>(FWrapped); }

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOPropertyWrapper : public TQuilAOMemberWrapper, public virtual IQuilAOPropertyDefWrapper {
public:
    // instance: the scripting object in whose name values are read and written (not counted).
    explicit TQuilAOPropertyWrapper(IUnknown* wrapped, TQuilAO* instance = nullptr)
        : TQuilAOMemberWrapper(wrapped), Instance(instance)
    {
    }

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    com::Ptr<IDispatch> GetParentDispatch() override;

    bool IsAttributeSet(std::int32_t code) override;
    com::Ptr<IInterfacedIntegerList> GetAttributes() override;
    void SetCaption(const QString& caption) override;
    QString GetCaption() override;
    void SetDefaultValue(const VARIANT& value) override;
    VARIANT GetDefaultValue() override;

    // The wrapped property; raises rtl::EIntfCastError when the wrapper wraps no property.
    com::Ptr<IQuilAOProperty> Property() const;

    TQuilAO* Instance;

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOExtPropertyWrapper : public TQuilAOPropertyWrapper,
                                  public virtual IQuilAOExtPropertyWrapper,
                                  public virtual IQuilAOExtMemberWrapper {
public:
    using TQuilAOPropertyWrapper::TQuilAOPropertyWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    void SetCaption(const QString& caption) override;
    com::Ptr<IExternalSource> GetGetterSource() override;
    void SetGetterSource(IExternalSource* source) override;
    com::Ptr<IExternalSource> GetSetterSource() override;
    void SetSetterSource(IExternalSource* source) override;
    void SetTemplateLinksId(const GUID& id) override;
    GUID GetTemplateLinksId() override;
    com::Ptr<IUnknown> GetPackage() override;
    void SetPackage(IUnknown* package) override;

    // The getter script run for Instance (level 0, no arguments); value stays as it was when the
    // property has no getter that names a function.
    void RunGetter(QuilAOVariant& value);
    // The setter script run for Instance with the value as its one argument; nothing when the
    // property has no setter that names a function.
    void RunSetter(const QuilAOVariant& value);

protected:
    void* GetInterface(const IID& iid) override;
};

// Key "Member": "UnRegister", "Id" (read-only, stored), "Name" (stored).
class TQuilAOMemberWrapperFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOMemberWrapperFactory, TQuilAOFactory, "Member")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Key "IQuilAOPropertyWrapper": "GetValue", "IsAttributeSet", "Attributes", "Caption", "DataType",
// "DefaultValue".
class TQuilAOPropertyWrapperFactory : public TQuilAOMemberWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOPropertyWrapperFactory, TQuilAOMemberWrapperFactory, "IQuilAOPropertyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Key "ExternalProperty": "TemplateLinksId", "GetMethod", "SetMethod".
class TQuilAOExtPropertyWrapperFactory : public TQuilAOPropertyWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtPropertyWrapperFactory, TQuilAOPropertyWrapperFactory, "ExternalProperty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Registers the makers of every member, parameter and property wrapper class by its class name.
void RegisterMemberWrapperClasses();

// The wrapper of a definition as a Dispatch value (nothing for nil); the definition names the class.
QuilAOVariant WrapperValue(IUnknown* definition);
// The object behind a wrapper given as a Dispatch value: the wrapper's wrapped object answers I.
// Nil for an empty value; rtl::EIntfCastError for an object that lacks I.
template <class I> com::Ptr<I> WrappedFromValue(const QuilAOVariant& value)
{
    return value.DispatchValue ? RequiredInterface<I>(value.DispatchValue) : nullptr;
}
