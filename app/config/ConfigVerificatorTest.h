#pragma once
// One verification test entry of a configuration: which verification test (TypeID) it stands for,
// its caption and category, and whether it is switched on.

#include "model/Base.h"

#include <QString>

#include <cstdint>

inline constexpr std::int32_t ConfigVerificatorTestObjectType = 1081;

struct IConfigVerificatorTest : virtual IUnknown {
    ZMR_INTERFACE("{29B1A5FB-A9F5-4F6D-8BE3-536D0334B1F9}")
    virtual QString GetCaption() = 0;
    virtual std::int32_t GetCategory() = 0;
    virtual std::int32_t GetTypeID() = 0;
    virtual bool GetEnabled() = 0;
    virtual void SetEnabled(bool enabled) = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetCategory(std::int32_t category) = 0;
    virtual void SetTypeID(std::int32_t typeId) = 0;
};

class TConfigVerificatorTestFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TConfigVerificatorTestFactory, TBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TConfigVerificatorTest : public TBase, public virtual IConfigVerificatorTest {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TConfigVerificatorTestFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ConfigVerificatorTestObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Verification Test"); }
    // From another entry: TypeID, Caption, Category, Enabled and the name.
    void Assign(IQuilBase* source) override;
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TConfigVerificatorTest); }

    QString GetCaption() override { return FCaption; }
    std::int32_t GetCategory() override { return FCategory; }
    std::int32_t GetTypeID() override { return FTypeID; }
    bool GetEnabled() override { return FEnabled; }
    void SetEnabled(bool enabled) override { FEnabled = enabled; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void SetCategory(std::int32_t category) override { FCategory = category; }
    void SetTypeID(std::int32_t typeId) override { FTypeID = typeId; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FCaption;
    std::int32_t FCategory = 0;
    std::int32_t FTypeID = 0;
    bool FEnabled = false;
};
