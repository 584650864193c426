#pragma once
// Selection definitions: per scripting class and property, the values an operation offers for a
// selected property (one per line) and the index of the default one. The operation that uses a
// selection fills them at run time (a generator its generation modes); they are never stored with a
// model and carry no identity.

#include "core/QuilBaseCore.h"
#include "core/QuilList.h"
#include "scripting/QuilAOScripting.h"

#include <QString>

#include <cstdint>

struct IClassDefStruct;
struct IQuilBase;
struct rPropertyStruct;

class TSelectedOTPPropertyDefFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPPropertyDefFactory, TQuilAOScriptingFactory,
                       "SelectedOTPPropertyDefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The values offered for one property.
class TSelectedOTPPropertyDef : public TQuilAOScripting, public virtual IQuilBaseCore {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPPropertyDefFactory::StaticClass();
    }
    GUID GetId() override { return GUID(); }
    void SetId(const GUID&) override {}
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return Name; }
    void SetName(const QString& name) override { Name = name; }

    QString Name;
    // One value per line, CR LF between them.
    QString ExtendedValues;
    std::int32_t DefaultValueIndex = 0;

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FOrdinal = 0;
};

class TSelectedOTPDefinitionClassContainerFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPDefinitionClassContainerFactory, TQuilAOScriptingFactory,
                       "SelectedOTPDefinitionClassContainer")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The property definitions of one scripting class.
class TSelectedOTPDefinitionClassContainer : public TQuilAOScripting, public virtual IQuilBaseCore {
public:
    TSelectedOTPDefinitionClassContainer();
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPDefinitionClassContainerFactory::StaticClass();
    }
    GUID GetId() override { return GUID(); }
    void SetId(const GUID&) override {}
    std::int32_t GetOrdinal() override { return FOrdinal; }
    void SetOrdinal(std::int32_t ordinal) override { FOrdinal = ordinal; }
    QString GetName() override { return Name; }
    void SetName(const QString& name) override { Name = name; }

    // A new, empty definition appended to "Properties".
    TSelectedOTPPropertyDef* AddPropertyDefinition();
    com::Ptr<IQuilList> GetProperties() { return FProperties; }
    // Exact name; nil when none.
    TSelectedOTPPropertyDef* FindPropertyDefinition(const QString& name);

    QString Name;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FProperties;
    std::int32_t FOrdinal = 0;
};

struct ISelectedOTPDefinitionSupport : virtual IUnknown {
    ZMR_INTERFACE("{DD9481EB-C73B-43AB-9CD3-176CA7BC4466}")
    // Fills the definitions of the operation; true when it succeeded.
    virtual bool InitDefinitions(IQuilBase* context) = 0;
    virtual TSelectedOTPDefinitionClassContainer* AddClassContainer(const QString& className) = 0;
    // The property of the class structure whose values are objects of the type, defined with the
    // values and default index; nil (and nothing defined) when the class has no such property.
    virtual TSelectedOTPPropertyDef* AddPropertyDefinitionForObjectType(IClassDefStruct* classStruct,
                                                                        std::int32_t objectType,
                                                                        const QString& extendedValues,
                                                                        std::int32_t defaultIndex) = 0;
    // The same for the property of the name.
    virtual TSelectedOTPPropertyDef* AddPropertyDefinitionByName(IClassDefStruct* classStruct,
                                                                 const QString& propertyName,
                                                                 const QString& extendedValues,
                                                                 std::int32_t defaultIndex) = 0;
    // Exact names; nil when either is missing.
    virtual TSelectedOTPPropertyDef* FindPropertyDefinition(const QString& className,
                                                            const QString& propertyName) = 0;
    // The class structure of the object type in the structure of the context's root; nil when none.
    virtual com::Ptr<IClassDefStruct> GetClassStructure(IQuilBase* context, std::int32_t objectType) = 0;
    // The list "SelectedOTPDefinitions" of class containers.
    virtual com::Ptr<IQuilList> GetDefinitions() = 0;
};

// The definitions of one operation; operations derive their own and fill them in InitDefinitions.
class TSelectedOTPDefinitionSupportDouble : public TQuilInterfacedObject,
                                            public virtual ISelectedOTPDefinitionSupport {
public:
    TSelectedOTPDefinitionSupportDouble();

    bool InitDefinitions(IQuilBase*) override { return true; }
    TSelectedOTPDefinitionClassContainer* AddClassContainer(const QString& className) override;
    TSelectedOTPPropertyDef* AddPropertyDefinitionForObjectType(IClassDefStruct* classStruct,
                                                                std::int32_t objectType,
                                                                const QString& extendedValues,
                                                                std::int32_t defaultIndex) override;
    TSelectedOTPPropertyDef* AddPropertyDefinitionByName(IClassDefStruct* classStruct,
                                                         const QString& propertyName,
                                                         const QString& extendedValues,
                                                         std::int32_t defaultIndex) override;
    TSelectedOTPPropertyDef* FindPropertyDefinition(const QString& className,
                                                    const QString& propertyName) override;
    com::Ptr<IClassDefStruct> GetClassStructure(IQuilBase* context, std::int32_t objectType) override;
    com::Ptr<IQuilList> GetDefinitions() override { return FDefinitions; }

protected:
    void* GetInterface(const IID& iid) override;
    // Finds or makes the definition of the property in the container of the class name.
    TSelectedOTPPropertyDef* AddPropertyDefinition(const rPropertyStruct* property, const QString& className,
                                                   const QString& extendedValues, std::int32_t defaultIndex);
    TSelectedOTPDefinitionClassContainer* FindClassContainer(const QString& className);

private:
    com::Ptr<IQuilList> FDefinitions;
};

// The script class name of a class structure's class; empty when it has none.
QString ClassStructName(IClassDefStruct* classStruct);
