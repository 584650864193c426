#pragma once
// Templates: a text value for one property of one object type. The active default templates give
// new model objects the initial values of their properties. A template is read from its package in
// the second pass only (it skips the first), and is filed by its package only while every model
// definition it names exists.

#include "core/BaseList.h"
#include "packages/items/PackageLoadableItem.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class TInterfacedIntegerList;

struct ITemplate : virtual IPackageItem {
    ZMR_INTERFACE("{2C6F4E1B-8A37-4D92-B05E-7E31A9C4D268}")
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& value) = 0;
    virtual QByteArray GetPropertyName() = 0;
    virtual void SetPropertyName(const QByteArray& value) = 0;
    virtual std::int32_t GetQuilAOObjectType() = 0;
    virtual void SetQuilAOObjectType(std::int32_t value) = 0;
    virtual bool GetActive() = 0;
    virtual void SetActive(bool value) = 0;
    virtual bool GetDefault() = 0;
    virtual void SetDefault(bool value) = 0;
    virtual bool GetGenerateSQLOnly() = 0;
    virtual void SetGenerateSQLOnly(bool value) = 0;
    // Whether every model definition the template is visible in is still known to the package
    // manager (by id); id-only entries left by reading are replaced by the definitions found.
    virtual bool AllModelDefsExist() = 0;
    virtual void SetSystemTemplate(bool value) = 0;
    virtual bool GetSystemTemplate() = 0;
    // Whether the template is one the program ships (its id is in the built-in table).
    virtual bool IsBuiltIn() = 0;
};

struct ITemplateEx : virtual ITemplate {
    ZMR_INTERFACE("{55FA8132-BCFF-4C0A-8D9D-28291D6C57BE}")
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& value) = 0;
};

class TTemplateFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTemplateFactory, TBaseFactory, "Template")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTemplate : public TPackageLoadableItem,
                  public virtual ICopyExtended,
                  public virtual IModelVisibilitySupport,
                  public virtual ITemplateEx {
public:
    TTemplate(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TTemplate() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTemplateFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Template; }
    QString GetObjectTypeName() override { return QStringLiteral("Template"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Template"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TTemplate); }

    // --- ITemplate, ITemplateEx ---
    QString GetValue() override { return FValue; }
    void SetValue(const QString& value) override { FValue = value; }
    QByteArray GetPropertyName() override { return FPropertyName; }
    void SetPropertyName(const QByteArray& value) override { FPropertyName = value; }
    std::int32_t GetQuilAOObjectType() override { return FQuilAOObjectType; }
    void SetQuilAOObjectType(std::int32_t value) override { FQuilAOObjectType = value; }
    bool GetActive() override { return FActive; }
    void SetActive(bool value) override { FActive = value; }
    bool GetDefault() override { return FDefault; }
    void SetDefault(bool value) override { FDefault = value; }
    bool GetGenerateSQLOnly() override { return FGenerateSQLOnly; }
    void SetGenerateSQLOnly(bool value) override { FGenerateSQLOnly = value; }
    bool AllModelDefsExist() override;
    void SetSystemTemplate(bool value) override { FSystemTemplate = value; }
    bool GetSystemTemplate() override { return FSystemTemplate; }
    bool IsBuiltIn() override;
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& value) override { FFileName = value; }

    // --- IModelVisibilitySupport ---
    com::Ptr<IQuilList> GetModelDefs() override;
    com::Ptr<IQuilInterfacedList> GetModelTypes() override;
    // Any model definition for nil, and for a template without models and model kinds.
    bool IsVisibleFor(IQuilBase* modelDef) override;

    // --- ICopyExtended ---
    // Loads the template first when a package owns it.
    bool CanBeCopied() override;
    void BeforeCopy(IQuilBase*, ICopyManager*) override { InitNewObject(); }
    void AfterCopyPlain(IQuilBase*, IQuilBase*, ICopyManager*) override {}
    // Takes the source's visibility and, for a copy of an object being copied, a copy name.
    void AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager) override;

    // --- loading: the first pass is skipped ---
    //     state  BeforeLoad  AfterLoad
    //     0      -> 8        -
    //     8      -           -> 9
    //     9      -> 10       -
    //     10     -           -> 11, loaded
    void BeforeLoad() override;
    void AfterLoad() override;
    bool IsStoredProperty(IQuilAOProperty* property) override;

    // --- TBase ---
    void InitNewObject() override;
    // Templates have no children.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t, const QByteArray&, bool, bool) override
    {
        return nullptr;
    }

protected:
    void* GetInterface(const IID& iid) override;

    QByteArray FPropertyName;
    std::int32_t FQuilAOObjectType = 0;
    QString FValue;
    bool FDefault = false;
    bool FActive = false;
    bool FGenerateSQLOnly = false;
    QString FFileName;
    bool FSystemTemplate = false;
    com::Ptr<TBaseList> FVisibilityModelDefs;
    com::Ptr<TInterfacedIntegerList> FVisibilityModelTypes;
};

// Whether the id is one of the templates the program ships.
bool IsBuiltInTemplateId(const GUID& id);

// The template in templates that gives a new object of objectType in a model of modelDef (nil: any)
// the value of propertyName: scanned from the last to the first, the first active default template
// of that object type and property that is visible for modelDef. Nil when none.
com::Ptr<ITemplate> FindDefaultTemplate(IQuilList* templates, std::int32_t objectType,
                                        const QString& propertyName, IQuilBase* modelDef);

// Makes package files read templates and template links (object types 122 and 107) and lets new
// model objects take their default values from the package manager's templates.
void RegisterTemplateItemClasses();
void UnregisterTemplateItemClasses();
