#include "physical/PERTrigger.h"

#include "physical/PERMembers.h"

using namespace permembers;

const TPERTriggerKind kPERTriggerEntityKind{PERObjectType::TriggerEntity, "TableName", "TableFullName",
                                            "CodeTriggerEntity", "VerifyTriggerEntity"};
const TPERTriggerKind kPERTriggerViewKind{PERObjectType::TriggerView, "ViewName", "ViewFullName",
                                          "CodeTriggerView", "VerifyTriggerView"};

void* TPERTrigger::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERTrigger>(this, iid)) return p;
    return TPERBase::GetInterface(iid);
}

void TPERTrigger::ApplyDefaultValues()
{
    FGenerateSQLOnly = false;
    TPERBase::ApplyDefaultValues();
}

bool TPERTrigger::ImportQuil2Object(IUnknown* importObject)
{
    if (const auto named = com::Query<IQuilBaseCore>(importObject)) {
        SetNameInternal(named->GetName());
        SetCaption(named->GetName());
    }
    FGenerateSQLOnly = true;
    if (const auto old = com::Query<IQuilAO>(importObject)) {
        QuilAOVariant value;
        old->GetPropertyValueByName(QStringLiteral("SOURCE"), value);
        FSQL = QuilAOVariantText(value);
        old->GetPropertyValueByName(QStringLiteral("ENABLED"), value);
        SetGenerateCode(FlagOf(value));
    }
    return TPERBase::ImportQuil2Object(importObject);
}

QString TPERTrigger::OwnerMacroValue(int index, IUnknown* codeGenerator)
{
    const auto owner = com::Query<IPERQuotedNameSupport>(GetOwner());
    if (!owner) return QString();
    return index == 0 ? owner->GetQuotedNameFor(codeGenerator) : owner->GetQuotedFullNameFor(codeGenerator);
}

void TPERTriggerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Trigger"));
    r.Property("SQL", "{5D6A9654-E0AC-481F-A5D7-A3C15E1CFD61}", WideString,
               &GetText<IPERTrigger, &IPERTrigger::GetSQL>, &SetText<IPERTrigger, &IPERTrigger::SetSQL>)
        .Caption("SQL")
        .Attributes({1, 9, 42, 43, 48, 49, 53});
    r.Property("Caption", "{DAA85083-181B-4412-AAC9-177128273112}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("GenerateSQLOnly", "{0368F0B4-1FCE-4385-B172-B26AC8774084}", Boolean,
               &GetFlag<IPERTrigger, &IPERTrigger::GetGenerateSQLOnly>,
               &SetFlag<IPERTrigger, &IPERTrigger::SetGenerateSQLOnly>)
        .DefaultText("False")
        .Caption("Generate SQL Only")
        .Attributes({1, 43});
    // The replacements keep the stored code 1 and the SQL-text code 53 of the members they
    // replace, so their texts are still saved and offered as SQL texts.
    RegisterScriptTextOverride(r, "AfterScript", "{0D60EA26-4C64-4E7C-82F3-618C28A3502A}", "After Script",
                               {1, 53});
    RegisterScriptTextOverride(r, "BeforeScript", "{6BF08B06-EBB4-435B-8617-F0A6996BBA71}", "Before Script",
                               {1, 53});
}

void TPERTriggerEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Entity Trigger"));
}

void TPERTriggerViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Trigger"));
}
