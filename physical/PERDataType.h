#pragma once
// A platform data type: one built-in type of a database platform, a child of the database
// definition. Its name is its SQL text with "%P1" and "%P2" where the carrier's parameter values
// go; it describes the two parameters, the type foreign-key columns take when they migrate, and
// owns its conversion entry (owned single object 0).

#include "model/ConversionDataType.h"
#include "model/ModelBaseServices.h"
#include "physical/PERDataTypeParams.h"
#include "platform/com/Guid.h"

// Script class "PERDataType" (script class name "Data Type").
class TPERDataTypeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TPERDataTypeFactory, TBaseFactory, "PERDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERDataType : public TPERDataTypeParamsImpl<TBase>,
                     public virtual ICaptionSupport,
                     public virtual IPERDataType {
public:
    TPERDataType(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERDataTypeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERDataType); }
    std::int32_t GetObjectType() override { return PERObjectType::DataType; }
    QString GetObjectTypeName() override { return QStringLiteral("Data Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The pattern with the carrier's values 0 and 1; the flags are not read.
    QString GetDataTypeAsText(IPERDataTypeProvider* provider, std::int32_t flags) override;

    com::Ptr<IConversionDataType> GetConversionDataType() override;
    void SetConversionDataType(IConversionDataType* entry) override;
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    GUID GetFkMigrateId() override { return FFkMigrate; }
    void SetFkMigrateId(const GUID& id) override { FFkMigrate = id; }
    QString GetFkMigrateParam1() override { return FFkMigrateParam1; }
    void SetFkMigrateParam1(const QString& text) override { FFkMigrateParam1 = text; }
    QString GetFkMigrateParam2() override { return FFkMigrateParam2; }
    void SetFkMigrateParam2(const QString& text) override { FFkMigrateParam2 = text; }
    com::Ptr<IPERDataType> GetFkMigrateDataType() override;
    bool HasFkMigrate() override { return FFkMigrate != com::NullGuid; }
    QString FormatDataTypeText(const QString& param1, const QString& param2) override;

    // A new data type gets its conversion entry.
    void InitNewObject() override;
    // Conversion entries (1040) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // A conversion entry becomes the entry; other children are not filed.
    void AddChildToList(IQuilBase* object) override;
    // A data type takes no links.
    void LinkObject(IQuilBase*, const QByteArray&, std::int32_t) override {}
    void DoRemoveObjectLink(IQuilBase*, const QByteArray&, std::int32_t) override {}
    // Then the conversion entry's after-load step.
    void ConsolidateReferences() override;

protected:
    void* GetInterface(const IID& iid) override;
    // The conversion entry answers IConversionDataType for the data type.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

private:
    QString FCaption;
    GUID FFkMigrate;
    QString FFkMigrateParam1;
    QString FFkMigrateParam2;
};
