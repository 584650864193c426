#pragma once
// Model definitions: every model is built on one. A definition names its database type, carries a
// caption and an abbreviation, keeps the scripting class structure that models of its kind share
// and loads the object-type selections stored for it. The concrete definitions (physical, logical,
// metamodel) derive from TModelDefXML (or TDatabaseDef) and are registered with the package
// manager's prototype list, which makes them while a package file is read.
//
// Definitions skip the first pass of package reading: the second pass reads the properties with
// attribute 16 (enough to list and pick definitions), the third everything stored.
//
//     state  BeforeLoad  AfterLoad
//     0      -> 8        -
//     8      -           -> 9
//     9      -> 10       -
//     10     -           -> 11, loaded, LoadSettings

#include "model/ModelBaseServices.h"
#include "packages/items/PackageLoadableItem.h"
#include "scripting/QuilAOFactory.h"

#include <QString>

#include <cstdint>

struct IClassDefStruct;

// What the definitions need of the application above them; filled by start-up.
struct TModelDefServices {
    // Loads the object-type selections stored under that file name (the definition's name and
    // ".zxo"). Empty: there are none to load.
    void (*LoadObjectTypeSelections)(const QString& fileName) = nullptr;
};

TModelDefServices& ModelDefServices();

// The package system's face of a model definition (the model side knows it as IModelDef).
struct IPackageModelDef : virtual IModelDef, virtual IPackageLoadableItem {
    ZMR_INTERFACE("{0E3B6C11-7F42-4D0B-9A55-2C6E81B4D7A3}")
    // Both parents name them; one answer for both.
    GUID GetId() override = 0;
    QString GetName() override = 0;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override = 0;
    // Load unless fully loaded already.
    virtual void EnsureLoaded() = 0;
    // The object-type selections, once.
    virtual void LoadSettings() = 0;
    virtual bool IsPlaceholder() = 0;
    virtual QString GetKindCaption() = 0;
    virtual com::Ptr<IQuilBase> GetDatabaseType() = 0;
    virtual void SetDatabaseType(IQuilBase* databaseType) = 0;
    // The caption, or the name when the caption is empty.
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    // Has the package manager read the rest of the definition's package.
    virtual void LoadPackages() = 0;
};

struct IModelDefInternal : virtual IUnknown {
    ZMR_INTERFACE("{D7F5B597-64ED-4902-9815-270EBC9A9C59}")
    virtual bool IsDatabaseTypeUnresolved() = 0;
};

class TModelDefFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TModelDefFactory, TBaseFactory, "ModelDefinition")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModelDef : public TPackageLoadableItem,
                  public virtual IPackageModelDef,
                  public virtual IModelDefInternal {
public:
    using TPackageLoadableItem::TPackageLoadableItem;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelDefFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::ModelDef; }
    QString GetObjectTypeName() override { return QStringLiteral("Model Definition"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TModelDef); }

    // --- IModelDef (the model's side); the same operations of the object tree ---
    GUID GetId() override { return TPackageLoadableItem::GetId(); }
    QString GetName() override { return TPackageLoadableItem::GetName(); }
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override
    {
        return TPackageLoadableItem::FindObjectById(id);
    }
    QByteArray GetAbbrev() override { return FAbbrev; }
    void SetAbbrev(const QByteArray& abbrev) { FAbbrev = abbrev; }

    // --- IPackageModelDef ---
    void EnsureLoaded() override;
    void LoadSettings() override;
    bool IsPlaceholder() override { return false; }
    // The caption the prototype list gives the definition's kind; empty when none is registered.
    QString GetKindCaption() override;
    com::Ptr<IQuilBase> GetDatabaseType() override;
    void SetDatabaseType(IQuilBase* databaseType) override;
    // The kept structures are torn down when they are replaced and when the definition goes.
    com::Ptr<IClassDefStruct> GetClassDefStruct() override { return FClassDefStruct; }
    void SetClassDefStruct(IClassDefStruct* value) override;
    com::Ptr<IClassDefStruct> GetSelectedClassDefStruct() override { return FSelectedClassDefStruct; }
    void SetSelectedClassDefStruct(IClassDefStruct* value) override;
    QString GetCaption() override { return FCaption.isEmpty() ? GetName() : FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void LoadPackages() override;

    // The database type as the package file stores it: while the package is written, a reference
    // that could not be resolved is written back by its id instead of being dropped.
    com::Ptr<IQuilBase> GetStoredDatabaseType();

    // --- IModelDefInternal ---
    bool IsDatabaseTypeUnresolved() override { return FDatabaseTypeUnresolved; }

    // --- loading ---
    void BeforeLoad() override;
    void AfterLoad() override;
    bool IsStoredProperty(IQuilAOProperty* property) override;
    // After the second pass: resolves the stored database type; when fully loaded: the base step.
    void ConsolidateReferences() override;

    // --- removal ---
    void Remove(IQuilBase* sender) override;
    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;
    void ResolveDatabaseType();

    QByteArray FAbbrev;
    com::Ptr<IClassDefStruct> FClassDefStruct;
    com::Ptr<IClassDefStruct> FSelectedClassDefStruct;
    std::uint8_t FSelectionsLoaded = 0;
    QString FCaption;
    std::uint8_t FDatabaseTypeUnresolved = 0;
    // The id of a stored database type that no package provides; null otherwise.
    GUID FUnresolvedDatabaseTypeId;
    com::Ptr<IQuilBase> FDatabaseType;
};

// The base of the definitions read from package XML.
class TModelDefXML : public TModelDef {
public:
    using TModelDef::TModelDef;
    std::int64_t GetInstanceSize() override { return sizeof(TModelDefXML); }
};

// The model definition of that id among the package manager's; nil when none (or no manager).
// Meant for the model file reader's FindModelDef hook.
com::Ptr<IModelDef> FindPackageModelDef(const GUID& id);
