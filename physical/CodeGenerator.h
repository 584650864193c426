#pragma once
// Code generators as models keep them: the generator base (object type 1044) with its target file,
// selection and options, its generation order settings (1071 with items 1070 and offered
// positions 1072), and the physical generator (object type 2027) with the options every platform
// offers. The generation itself comes with the DDL generators.

#include "model/ModelBase.h"
#include "model/ModelServices.h"
#include "physical/PERIntf.h"

#include <QString>

struct IOrderSettings : virtual IQuilBase {
    ZMR_INTERFACE("{B747915B-E27B-53F9-8B6C-76807CE164CE}") // the name-based GUID of "IOrderSettings"
    virtual com::Ptr<IQuilList> GetItems() = 0;
    virtual com::Ptr<IQuilList> GetAvailableItems() = 0;
};

// Script class "OrderSettingsItem".
class TOrderSettingsItemFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsItemFactory, TBaseFactory, "OrderSettingsItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The chosen position of one object type.
class TOrderSettingsItem : public TModelBase {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettingsItem); }
    std::int32_t GetObjectType() override { return 1070; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings Item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    std::int32_t Constant = 0;
    std::int32_t ItemObjectType = 0;
};

// Script class "OrderSettingsAvailableItem".
class TOrderSettingsAvailableItemFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsAvailableItemFactory, TBaseFactory, "OrderSettingsAvailableItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The positions offered for one object type.
class TOrderSettingsAvailableItem : public TModelBase {
public:
    using TModelBase::TModelBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsAvailableItemFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettingsAvailableItem); }
    std::int32_t GetObjectType() override { return 1072; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings Available Item"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// Script class "OrderSettings".
class TOrderSettingsFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TOrderSettingsFactory, TBaseFactory, "OrderSettings")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TOrderSettings : public TModelBase, public virtual IOrderSettings {
public:
    TOrderSettings(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TOrderSettingsFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettings); }
    std::int32_t GetObjectType() override { return 1071; }
    QString GetObjectTypeName() override { return QStringLiteral("Order Settings"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilList> GetItems() override { return FItems; }
    com::Ptr<IQuilList> GetAvailableItems() override { return FAvailableItems; }
    // Items (1070) and offered positions (1072).
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FItems;
    com::Ptr<IQuilList> FAvailableItems;
};

// Script class "CodeGenerator" (script class name "TCodeGeneratorFactory").
class TCodeGeneratorFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TCodeGeneratorFactory, TBaseFactory, "CodeGenerator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCodeGenerator : public TModelBase, public virtual ICodeGeneratorObjectWatch {
public:
    TCodeGenerator(IQuilBase* owner, const QByteArray& scriptClassName);

    // The model tells its generators of new and unlinked objects; what a generator does with
    // them belongs to SQL generation, which keeps the selection up to date.
    void NotifyObjectCreated(IQuilBase*) override {}
    void NotifyObjectRemoved(IQuilBase*) override {}

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCodeGeneratorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TCodeGenerator); }
    std::int32_t GetObjectType() override { return 1044; }
    QString GetObjectTypeName() override { return QStringLiteral("Code Generator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // A new generator gets its order settings and does not append.
    void InitNewObject() override;
    // The order settings (1071) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IQuilList> GetSelectedObjects() { return FSelectedObjects; }
    com::Ptr<IOrderSettings> GetOrderSettings();
    void SetOrderSettings(IOrderSettings* settings);

    QString FileName;
    bool GenerateFromModel = false;
    GUID GenerateWorkspaceID;
    bool IgnoreSelection = false;
    bool PreviewBeforeSave = false;
    std::int32_t TextCaseIndex = 0;
    bool AppendToFile = false;

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<IQuilList> FSelectedObjects;
    int FOrderSettingsSlot = -1;
};

// Script class "PERCodeGenerator" (script class name "TPERCodeGeneratorFactory").
class TPERCodeGeneratorFactory : public TCodeGeneratorFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorFactory, TCodeGeneratorFactory, "PERCodeGenerator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The physical generator; the marks it quotes names with are its database definition's.
class TPERCodeGenerator : public TCodeGenerator, public virtual IPERQuotingSettings {
public:
    using TCodeGenerator::TCodeGenerator;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGenerator); }
    std::int32_t GetObjectType() override { return PERObjectType::CodeGenerator; }

    bool GetUseQuotations() override { return UseQuotations; }
    bool GetUseQualifiedNames() override { return UseQualifiedNames; }
    QString GetLeftQuotation() override;
    QString GetRightQuotation() override;

    // How each referential action is implemented: 0 declaration, 1 trigger, -1 not at all.
    std::int32_t ParentRestrictUpdate = 0;
    std::int32_t ParentRestrictDelete = 0;
    std::int32_t ParentCascadeUpdate = 0;
    std::int32_t ParentCascadeDelete = 0;
    std::int32_t ParentSetNullUpdate = 0;
    std::int32_t ParentSetNullDelete = 0;
    std::int32_t ParentSetDefaultUpdate = 0;
    std::int32_t ParentSetDefaultDelete = 0;
    std::int32_t ChildRestrictInsert = 0;
    std::int32_t ChildRestrictUpdate = 0;
    bool UseQuotations = false;
    bool UseQualifiedNames = true;
    QString Terminator;
    bool RefGenChild = true;
    bool RefGenParent = false;
    bool RefGenBoth = false;
    bool CreateMaterializedViews = false;
    bool DropMaterializedViews = false;
    bool CreateUsers = false;
    bool CreateComments = false;

protected:
    void* GetInterface(const IID& iid) override;
};

// The generator class of physical models on a definition: a class registered for the definition's
// id (the native generators), else TPERCodeGenerator.
const TBaseClass* CodeGeneratorClassFor(const GUID& definitionId);
void RegisterCodeGeneratorClass(const GUID& definitionId, const TBaseClass* cls);
