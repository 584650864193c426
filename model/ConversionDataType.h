#pragma once
// The conversion entry of a data type (object type 1040): the conversion code that makes data
// types of different platforms counterparts, with default parameters, further codes to try and the
// database types toward which the conversion script is the default choice. Every data type of the
// logical and the physical model owns one as its owned single object 0; the conversion between
// platforms reads it.

#include "core/QuilList.h"
#include "model/Base.h"

#include <QByteArray>
#include <QString>

namespace ConversionObjectType {
constexpr std::int32_t ConversionDataType = 1040;
constexpr std::int32_t ConversionID = 1041;
constexpr std::int32_t DatabaseType = 211;
} // namespace ConversionObjectType

struct IConversionID : virtual IQuilBase {
    ZMR_INTERFACE("{8625C83F-3846-502D-85D9-90E8BD43F483}") // the name-based GUID of "IConversionID"
    virtual QByteArray GetCode() = 0;
    virtual void SetCode(const QByteArray& code) = 0;
    virtual QString GetParam1() = 0;
    virtual void SetParam1(const QString& text) = 0;
    virtual QString GetParam2() = 0;
    virtual void SetParam2(const QString& text) = 0;
};

struct IConversionDataType : virtual IQuilBase {
    ZMR_INTERFACE("{8F78AB17-E3E7-5D69-A9B4-8D7B44511AFB}") // the name-based GUID of "IConversionDataType"
    virtual com::Ptr<IConversionID> GetConversionID() = 0;
    // Owned single object 0 from now on.
    virtual void SetConversionID(IConversionID* id) = 0;
    virtual com::Ptr<IQuilList> GetAlternativeIds() = 0;
    virtual com::Ptr<IQuilList> GetExecuteDbs() = 0;
};

// Script class "ConversionId".
class TConversionIDFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TConversionIDFactory, TBaseFactory, "ConversionId")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TConversionID : public TBase, public virtual IConversionID {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TConversionIDFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TConversionID); }
    std::int32_t GetObjectType() override { return ConversionObjectType::ConversionID; }
    QString GetObjectTypeName() override { return QStringLiteral("Conversion Id"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QByteArray GetCode() override { return FCode; }
    void SetCode(const QByteArray& code) override { FCode = code; }
    QString GetParam1() override { return FParam1; }
    void SetParam1(const QString& text) override { FParam1 = text; }
    QString GetParam2() override { return FParam2; }
    void SetParam2(const QString& text) override { FParam2 = text; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QByteArray FCode;
    QString FParam1;
    QString FParam2;
};

// Script class "ConversionDataType".
class TConversionDataTypeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TConversionDataTypeFactory, TBaseFactory, "ConversionDataType")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TConversionDataType : public TBase, public virtual IConversionDataType {
public:
    TConversionDataType(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TConversionDataTypeFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TConversionDataType); }
    std::int32_t GetObjectType() override { return ConversionObjectType::ConversionDataType; }
    QString GetObjectTypeName() override { return QStringLiteral("Conversion Data Type"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IConversionID> GetConversionID() override;
    void SetConversionID(IConversionID* id) override;
    com::Ptr<IQuilList> GetAlternativeIds() override { return FAlternativeIds; }
    com::Ptr<IQuilList> GetExecuteDbs() override { return FExecuteDbs; }

    // A new entry gets its conversion id.
    void InitNewObject() override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // A conversion id becomes the entry's id when it has none, else an alternative when its code
    // differs from the entry's (non-empty) code; other children are not filed.
    void AddChildToList(IQuilBase* object) override;
    // Database types (211) join and leave ExecuteDbs.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void UnlinkObject(IQuilBase* object) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FAlternativeIds;
    com::Ptr<IQuilList> FExecuteDbs;
};
