#pragma once
// A physical model's dictionary on its way to and from a dictionary file (.zxi): copies of the
// model's user data types, dictionary types and domains (with their check constraints) and the id
// of the database definition they were made for. The container is the root of its copies, so their
// references resolve inside it (data types through the definition).
//
//     ExportPERDictionary(*model, path);   // writes the file
//     ImportPERDictionary(*other, path);   // reads it into a model of the same definition

#include "model/Base.h"
#include "physical/PERIntf.h"

#include <QString>

class TPERModel;

struct IPERExportImportDictionary : virtual IUnknown {
    ZMR_INTERFACE(
        "{7D08A729-938B-55BE-A171-54B2D7BDACF1}") // the name-based GUID of "IPERExportImportDictionary"
    virtual com::Ptr<IQuilList> GetUserDataTypes() = 0;
    virtual com::Ptr<IQuilList> GetDictTypes() = 0;
    virtual com::Ptr<IQuilList> GetDomains() = 0;
    virtual GUID GetModelDefId() = 0;
    virtual void SetModelDefId(const GUID& id) = 0;
    virtual com::Ptr<IPERDatabaseDef> GetDatabaseDef() = 0;
    virtual void SetDatabaseDef(IPERDatabaseDef* definition) = 0;
    // Copies the model's dictionary; the copies refer to each other and get new ids.
    virtual void FillFromModel(IPERModel* model) = 0;
    // A new id for every object of the container, the domains' check constraints included.
    virtual void RenewIds() = 0;
};

// Script class "PERExportImportDictionary" (script class name "Export Import Dictionary").
class TPERExportImportDictionaryFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPERExportImportDictionaryFactory, TBaseFactory, "PERExportImportDictionary")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERExportImportDictionary : public TBase, public virtual IPERExportImportDictionary {
public:
    TPERExportImportDictionary(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERExportImportDictionaryFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERExportImportDictionary); }
    std::int32_t GetObjectType() override { return PERObjectType::ExportImportDictionary; }
    QString GetObjectTypeName() override { return QStringLiteral("Export Import Dictionary"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilList> GetUserDataTypes() override { return FUserDataTypes; }
    com::Ptr<IQuilList> GetDictTypes() override { return FDictTypes; }
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    GUID GetModelDefId() override { return FModelDefId; }
    void SetModelDefId(const GUID& id) override { FModelDefId = id; }
    com::Ptr<IPERDatabaseDef> GetDatabaseDef() override { return FDatabaseDef; }
    void SetDatabaseDef(IPERDatabaseDef* definition) override { FDatabaseDef = definition; }
    void FillFromModel(IPERModel* model) override;
    void RenewIds() override;

    // The container is the root of its copies.
    com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    // Domains, dictionary types and user data types only; anything else is not made.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Its own tree first, then the data types of its database definition.
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    void AddChildToList(IQuilBase* object) override;
    // Finds the database definition of ModelDefID before the references are resolved.
    void ConsolidateReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FUserDataTypes;
    com::Ptr<IQuilList> FDictTypes;
    com::Ptr<IQuilList> FDomains;
    GUID FModelDefId{};
    com::Ptr<IPERDatabaseDef> FDatabaseDef;
};

// A container filled from the model (not filed in it).
com::Ptr<IPERExportImportDictionary> CreatePERExportImportDictionary(TPERModel& model);
// Writes the model's dictionary to the file; false when the file cannot be written.
bool ExportPERDictionary(TPERModel& model, const QString& fileName);
// Reads a dictionary file through the hardened XML reader and imports it. A file that is no
// dictionary, or that holds objects of other kinds, is refused with an error naming it; a
// dictionary of another database definition is refused with a warning and changes nothing.
// Answers whether anything was imported.
bool ImportPERDictionary(TPERModel& model, const QString& fileName);
// Creates the container's objects in the model with the ids they carry, as one undo step. False
// (with the warning) when the container belongs to another database definition.
bool ImportPERDictionaryContainer(TPERModel& model, IPERExportImportDictionary* dictionary);
