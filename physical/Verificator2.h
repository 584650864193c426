#pragma once
// Second-generation verificators (object type 1245) as models keep them: the engine with its
// settings (the tests switched off and the working set), the physical base and the platform rule
// sets, which a physical model gets by the id of its database definition. Tests, runs and quick
// fixes come with the verification engine.

#include "model/ModelBase.h"
#include "model/ModelServices.h"

#include <QString>

// Script class "Verificator2" (script class name "Verificator").
class TVerificator2Factory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TVerificator2Factory, TBaseFactory, "Verificator2")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TVerificator2 : public TModelBase, public virtual IVerificator2 {
public:
    TVerificator2(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TVerificator2Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TVerificator2); }
    std::int32_t GetObjectType() override { return 1245; }
    QString GetObjectTypeName() override { return QStringLiteral("Verificator"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The working set decides which objects a run looks at; nil until set.
    com::Ptr<IQuilBase> GetWorkingSet() { return FWorkingSet; }
    void SetWorkingSet(IQuilBase* workingSet) override { FWorkingSet = workingSet; }
    // The ids of the tests switched off, each between double quotes.
    QString GetDisabledTests() { return FDisabledTests; }
    void SetDisabledTests(const QString& text) { FDisabledTests = text; }
    // The verificator's own second-generation unique list.
    com::Ptr<IQuilBase> GetUniqueList();

    // First-generation unique lists (1049) only; other types create nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void ReleaseReferences() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilBase> FWorkingSet;
    QString FDisabledTests;
    int FUniqueListSlot = -1;
};

// Script class "PERVerificator2" (script class name "PER Verificator"): the tests every physical
// rule set has.
class TPERVerificator2Factory : public TVerificator2Factory {
    ZMR_QUILAO_FACTORY(TPERVerificator2Factory, TVerificator2Factory, "PERVerificator2")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERVerificator2 : public TVerificator2 {
public:
    using TVerificator2::TVerificator2;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERVerificator2Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERVerificator2); }
};

// The class of a model's second-generation verificator: none for a logical model (its own engine
// chooses), the engine itself without a model definition, else the rule set of the definition's
// platform and version, TPERVerificator2 for definitions of no listed platform.
const TBaseClass* Verificator2ClassFor(IModel* model);
