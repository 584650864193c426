#pragma once
// A synonym: another name for a database object. Which object it stands for is a property with
// attribute 38 that the database definition's package adds to the synonym class.

#include "physical/PERBase.h"

// Script class "PERSynonym" (script class name "Synonym").
class TPERSynonymFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERSynonymFactory, TPERBaseFactory, "PERSynonym")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERSynonym : public TPERBase, public virtual IPERSynonymTarget {
public:
    using TPERBase::TPERBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERSynonymFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERSynonym); }
    std::int32_t GetObjectType() override { return PERObjectType::Synonym; }
    QString GetObjectTypeName() override { return QStringLiteral("Synonym"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Synonym"); }
    QString GetCodeFunctionName() override { return QStringLiteral("CodeSynonym"); }
    bool IsRenameLogged() override { return true; }

    // The value of the first Dispatch property with attribute 38 that holds an object.
    com::Ptr<IQuilBase> GetTargetObject() override;

    // Naming conventions never mark a synonym's name.
    void SetIgnoreNC(bool) override {}
    void SetRNOffset(std::int32_t) override {}
    void SetRNLength(std::int32_t) override {}

    // The name without a rename (no log entry), "SOURCE" as the script before and "ENABLED" as the
    // GenerateCode switch.
    bool ImportQuil2Object(IUnknown* importObject) override;

protected:
    void* GetInterface(const IID& iid) override;
};
