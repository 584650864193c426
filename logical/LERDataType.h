#pragma once
// A data type of the logical model definition (object type 4002): a name that is a text pattern with
// the parameter places "%p1" and "%p2" ("VarChar(%p1)"), the names, bounds and defaults of the two
// parameters, a caption and the conversion entry (1040) that maps it to physical data types.
//
// The conversion entry's class belongs to the conversion rules; until they register it
// (RegisterLERObjectClass(1040, ...)), a plain entry keeps what files store of it.

#include "logical/LERIntf.h"
#include "model/ModelBase.h"

// Script class "LERDataType", caption "Data Type".
class TLERDataTypeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TLERDataTypeFactory, TBaseFactory, "LERDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLERDataType : public TBase, public virtual ICaptionSupport, public virtual ILERDataType {
public:
    // Creates the conversion entry.
    TLERDataType(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLERDataTypeFactory::StaticClass();
    }
    const TQuilAOClassDefClass& GetClassDefClass() const override { return TBaseClassDef::StaticClass(); }
    com::Ptr<IQuilAOClassDef> CreateClassDef(const QString& key) override;
    std::int64_t GetInstanceSize() override { return sizeof(TLERDataType); }
    std::int32_t GetObjectType() override { return LERObjectType::DataType; }
    QString GetObjectTypeName() override { return QStringLiteral("Data Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // 1040 answers the existing conversion entry (the readers fill it); any other type raises.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    // The base step, then the conversion entry's.
    void ConsolidateReferences() override;

    // --- ICaptionSupport: the caption alone, the name is not touched ---
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }

    // --- ILERDataType ---
    com::Ptr<IConversionDataType> GetConversionIdentifier() override;
    void SetConversionIdentifier(IConversionDataType* value) override;
    std::int32_t GetParam1Max() override { return FParam1Max; }
    std::int32_t GetParam1Min() override { return FParam1Min; }
    QString GetParam1Name() override { return FParam1Name; }
    std::int32_t GetParam1Default() override { return FParam1Default; }
    std::int32_t GetParam2Max() override { return FParam2Max; }
    std::int32_t GetParam2Min() override { return FParam2Min; }
    QString GetParam2Name() override { return FParam2Name; }
    std::int32_t GetParam2Default() override { return FParam2Default; }
    void SetParam1Max(std::int32_t value) override { FParam1Max = value; }
    void SetParam1Min(std::int32_t value) override { FParam1Min = value; }
    void SetParam1Name(const QString& value) override { FParam1Name = value; }
    void SetParam1Default(std::int32_t value) override { FParam1Default = value; }
    void SetParam2Max(std::int32_t value) override { FParam2Max = value; }
    void SetParam2Min(std::int32_t value) override { FParam2Min = value; }
    void SetParam2Name(const QString& value) override { FParam2Name = value; }
    void SetParam2Default(std::int32_t value) override { FParam2Default = value; }
    QString GetDataTypeAsText(IDataTypeParamByIndex* provider, std::int32_t index) override;
    bool HasParam1() override { return !FParam1Name.trimmed().isEmpty(); }
    bool HasParam2() override { return !FParam2Name.trimmed().isEmpty(); }

protected:
    void* GetInterface(const IID& iid) override;
    // IConversionDataType is answered by the conversion entry.
    HRESULT ObjQueryInterface(const IID& iid, void** object) override;

private:
    QString FCaption;
    QString FParam1Name;
    std::int32_t FParam1Max = 0;
    std::int32_t FParam1Min = 0;
    std::int32_t FParam1Default = 0;
    QString FParam2Name;
    std::int32_t FParam2Max = 0;
    std::int32_t FParam2Min = 0;
    std::int32_t FParam2Default = 0;
};

// The text of a data-type name pattern with the provider's parameters: every "%P1" (any case) by
// text 0, then every "%P2" by text 1. Without a provider the pattern stays.
QString DataTypeText(const QString& pattern, IDataTypeParamByIndex* provider);
