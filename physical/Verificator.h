#pragma once
// First-generation verificators as models keep them: the verificator (object type 1043) with its
// counters and switches and its unique list, and the physical-model verificator (object type
// 2026) with its name checks' switches. The checks come with the verification engine.

#include "model/ModelBase.h"

#include <QString>

// Script class "Verificator".
class TVerificatorFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TVerificatorFactory, TBaseFactory, "Verificator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TVerificator : public TModelBase {
public:
    TVerificator(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TVerificatorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TVerificator); }
    std::int32_t GetObjectType() override { return 1043; }
    QString GetObjectTypeName() override { return QStringLiteral("Verificator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // A new verificator shows warnings.
    void InitNewObject() override;
    // First-generation unique lists (1049) only; other types create nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void ReleaseReferences() override;
    com::Ptr<IQuilBase> GetUniqueList();

    std::int32_t ErrorsCount = 0;
    std::int32_t WarningsCount = 0;
    std::int32_t HintsCount = 0;
    bool DisableBasicVerification = false;
    bool ShowHints = false;
    bool ShowWarnings = false;
    std::int32_t LogInstanceID = 0;
    com::Ptr<IQuilList> ObjectsToVerify;

private:
    int FUniqueListSlot = -1;
};

// Script class "PERVerificator".
class TPERVerificatorFactory : public TVerificatorFactory {
    ZMR_QUILAO_FACTORY(TPERVerificatorFactory, TVerificatorFactory, "PERVerificator")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERVerificator : public TVerificator {
public:
    using TVerificator::TVerificator;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERVerificatorFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERVerificator); }
    std::int32_t GetObjectType() override { return 2026; }
    // Always "PERVerificator", whatever name was stored.
    QString GetName() override { return QStringLiteral("PERVerificator"); }

    bool CheckDuplicityNames = true;
    bool CheckEmptyObjects = false;
};
