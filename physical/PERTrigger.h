#pragma once
// Triggers: SQL text of a table (TPERTriggerEntity, object type 2016) or of a view
// (TPERTriggerView, 2032). Each kind offers two macros that name its owner for the generator.

#include "physical/PERBase.h"
#include "physical/PERProcedureIntf.h"

// Script class "PERTrigger" (script class name "Trigger").
class TPERTriggerFactory : public TPERBaseFactory {
    ZMR_QUILAO_FACTORY(TPERTriggerFactory, TPERBaseFactory, "PERTrigger")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERTrigger : public TPERBase, public virtual IPERTrigger {
public:
    using TPERBase::TPERBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERTriggerFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERTrigger); }
    QString GetObjectTypeName() override { return QStringLiteral("Trigger"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Trigger"); }
    bool IsRenameLogged() override { return true; }
    void ApplyDefaultValues() override;
    bool ImportQuil2Object(IUnknown* importObject) override;

    QString GetSQL() override { return FSQL; }
    void SetSQL(const QString& text) override { FSQL = text; }
    bool GetGenerateSQLOnly() override { return FGenerateSQLOnly; }
    void SetGenerateSQLOnly(bool value) override { FGenerateSQLOnly = value; }

protected:
    void* GetInterface(const IID& iid) override;
    bool OffersCaptionNC() const override { return true; }
    bool OffersSQLProperties() const override { return true; }

    // The owner's quoted name (first added macro) or quoted full name (second); empty without owner.
    QString OwnerMacroValue(int index, IUnknown* codeGenerator);

private:
    QString FSQL;
    bool FGenerateSQLOnly = false;
};

// A trigger kind: its object type, its two owner macros and its function names.
struct TPERTriggerKind {
    std::int32_t ObjectType;
    const char* NameMacro;
    const char* FullNameMacro;
    const char* CodeFunction;
    const char* VerifyFunction;
};

class TPERTriggerEntityFactory : public TPERTriggerFactory {
    ZMR_QUILAO_FACTORY(TPERTriggerEntityFactory, TPERTriggerFactory, "PERTriggerEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERTriggerViewFactory : public TPERTriggerFactory {
    ZMR_QUILAO_FACTORY(TPERTriggerViewFactory, TPERTriggerFactory, "PERTriggerView")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

template <class Factory, const TPERTriggerKind& Kind> class TPERTriggerOf : public TPERTrigger {
public:
    using TPERTrigger::TPERTrigger;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &Factory::StaticClass(); }
    std::int64_t GetInstanceSize() override { return sizeof(TPERTriggerOf); }
    std::int32_t GetObjectType() override { return Kind.ObjectType; }
    QString GetCodeFunctionName() override { return QString::fromLatin1(Kind.CodeFunction); }
    QString GetVerifyFunctionName() override { return QString::fromLatin1(Kind.VerifyFunction); }
    int GetMacroCount() override { return TPERTrigger::GetMacroCount() + 2; }
    void GetMacroName(int index, QString& name) override
    {
        const int first = TPERTrigger::GetMacroCount();
        if (index == first)
            name = QString::fromLatin1(Kind.NameMacro);
        else if (index == first + 1)
            name = QString::fromLatin1(Kind.FullNameMacro);
        else
            TPERTrigger::GetMacroName(index, name);
    }
    QString GetMacroValue(int index, IUnknown* codeGenerator) override
    {
        const int first = TPERTrigger::GetMacroCount();
        if (index == first || index == first + 1) return OwnerMacroValue(index - first, codeGenerator);
        return TPERTrigger::GetMacroValue(index, codeGenerator);
    }
};

extern const TPERTriggerKind kPERTriggerEntityKind;
extern const TPERTriggerKind kPERTriggerViewKind;
using TPERTriggerEntity = TPERTriggerOf<TPERTriggerEntityFactory, kPERTriggerEntityKind>;
using TPERTriggerView = TPERTriggerOf<TPERTriggerViewFactory, kPERTriggerViewKind>;
