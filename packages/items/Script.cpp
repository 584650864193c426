#include "packages/items/Script.h"
#include "packages/items/ModelDefProxy.h"

#include "model/Consolidator.h"
#include "packages/ScriptLookup.h"
#include "packages/items/ScriptFolder.h"
#include "scripting/ActiveScriptsPool.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/InternalScriptPool.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/ScriptExecutorExtPool.h"

#include <set>

namespace {

// Scripts under scripts form chains of a few levels; a damaged file may make a cycle.
constexpr int kMaxScriptDepth = 64;

TScript* ScriptOf(TQuilAO* object)
{
    return dynamic_cast<TScript*>(object);
}

template <QString (TScript::*Getter)()>
void TextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((ScriptOf(object)->*Getter)());
}

template <void (TScript::*Setter)(const QString&)>
void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (ScriptOf(object)->*Setter)(QuilAOVariantText(value));
}

IInterfacedIntegerList* IntegerListOf(IUnknown* list)
{
    return com::Query<IInterfacedIntegerList>(list).get();
}

} // namespace

QString ScriptCategoryName(int category)
{
    static const char* const kNames[] = {"-- None --",
                                         "HTML Report",
                                         "RTF Report",
                                         "Form Events",
                                         "HTML Styles",
                                         "HTML Style Registration",
                                         "Version Comparision HTML Report",
                                         "Version Comparision RTF Report",
                                         "Model Verification",
                                         "Override Method Registration",
                                         "Dictionary"};
    if (category < 0 || category >= static_cast<int>(std::size(kNames))) return QString();
    return QString::fromLatin1(kNames[category]);
}

const TScriptDetails& NullScriptDetails()
{
    static const TNullScriptDetails details = [] {
        TNullScriptDetails d;
        d.Description = QStringLiteral("Package has not been loaded");
        return d;
    }();
    return details;
}

// ---- members -----------------------------------------------------------------------------------

void TScriptFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    using namespace QuilAOType;
    const auto text = [&r](const char* name, const char* guid, const char* caption,
                           TQuilAOPropertyGetter getter, TQuilAOPropertySetter setter,
                           std::initializer_list<std::int32_t> codes) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), WideString, getter, setter)
            .Caption(QString::fromLatin1(caption))
            .Attributes(codes);
    };
    r.Property(
         "ScriptTypeId", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C01}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ScriptOf(object)->GetScriptTypeId());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptOf(object)->SetScriptTypeId(value.IntValue);
         })
        .Caption("Script Type Id")
        .Attributes({1, 16});
    text("Description", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C02}", "Description",
         &TextGetter<&TScript::GetDescription>, &TextSetter<&TScript::SetDescription>, {1});
    text("History", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C03}", "History", &TextGetter<&TScript::GetHistory>,
         &TextSetter<&TScript::SetHistory>, {1});
    text("Source", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C04}", "Source", &TextGetter<&TScript::GetSource>,
         &TextSetter<&TScript::SetSource>, {1, 9});
    r.Property("ModelTypes", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C05}", List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOVariant();
                   value.Type = List;
                   value.ListValue = ScriptOf(object)->GetModelTypes();
               })
        .Caption("Model Types")
        .Attributes({1, 7})
        .ReadOnly();
    text("Author", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C06}", "Author", &TextGetter<&TScript::GetAuthor>,
         &TextSetter<&TScript::SetAuthor>, {1});
    text("Company", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C07}", "Company", &TextGetter<&TScript::GetCompany>,
         &TextSetter<&TScript::SetCompany>, {1});
    text("Version", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C08}", "Version", &TextGetter<&TScript::GetVersion>,
         &TextSetter<&TScript::SetVersion>, {1});
    r.Property(
         "Abbrev", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C09}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(QString::fromLatin1(ScriptOf(object)->GetAbbrev()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptOf(object)->SetAbbrev(QuilAOVariantText(value).toLatin1());
         })
        .Caption("Abbreviation")
        .Attributes({1});
    r.Property(
         "Language", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0A}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(ScriptOf(object)->GetLanguage());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptOf(object)->SetLanguage(QuilAOVariantText(value));
         })
        .Caption("Language")
        .Attributes({1, 7});
    text("Title", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0B}", "Title", &TextGetter<&TScript::GetTitle>,
         &TextSetter<&TScript::SetTitle>, {1});
    // Scripts see the category in 7 bits; the stored byte keeps what was written.
    r.Property(
         "Category", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0C}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ScriptOf(object)->GetCategory() & 0x7F);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptOf(object)->SetCategory(static_cast<std::uint8_t>(value.IntValue));
         })
        .Caption("Category")
        .Attributes({1, 16});
    text(
        "Caption", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0D}", "Caption",
        [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(ScriptOf(object)->GetCaption());
        },
        [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
            ScriptOf(object)->SetCaption(QuilAOVariantText(value));
        },
        {1, 7});
    r.Property(
         "Parent", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0E}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(ScriptOf(object)->GetParent()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptOf(object)->SetParentDirect(com::Query<IQuilBase>(value.DispatchValue).get());
         })
        .Caption("Parent")
        .Attributes({1, 4, 7, 23, 25});
    r.Property("Models", "{3E6B1D40-7A52-4C9F-8E31-0B2D5F7A6C0F}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(ScriptOf(object)->GetModelDefs()).get());
               })
        .Caption("Model Definitions")
        .Attributes({1, 2, 4, 7, 23, 25})
        .ReadOnly();
}

// ---- the script ----------------------------------------------------------------------------------

TScript::TScript(IQuilBase* owner, const QByteArray& scriptClassName)
    : TTreePackageItem(owner, scriptClassName), FDetails(&NullScriptDetails()), FModels(Create<TBaseList>()),
      FModelTypes(Create<TInterfacedIntegerList>())
{
    FModels->SetName(QStringLiteral("ModelDefs"));
    FNotOwnedLists->Add(static_cast<IQuilList*>(FModels.get()));
}

TScript::~TScript() = default;

void* TScript::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IModelVisibilitySupport, IScriptInternal, IScriptEx, IScript, IPackageScript>(
                this, iid))
        return p;
    return TTreePackageItem::GetInterface(iid);
}

// --- details ---

TScriptDetails& TScript::WritableDetails()
{
    if (!FOwnDetails || FDetails != FOwnDetails.get()) UseNewDetails();
    return *FOwnDetails;
}

void TScript::UseNewDetails()
{
    FOwnDetails = std::make_unique<TScriptDetails>();
    FDetails = FOwnDetails.get();
}

void TScript::UseNullDetails()
{
    FDetails = &NullScriptDetails();
    FOwnDetails.reset();
}

const QChar* TScript::GetSourcePtr()
{
    return FDetails->Source.isEmpty() ? nullptr : FDetails->Source.constData();
}

bool TScript::SupportsLanguage(const QString& language)
{
    const QString key = language.left(9);
    return key == AnyScriptLanguage || FLanguage == AnyScriptLanguage || key == FLanguage;
}

void TScript::AddFunctionStub(const QString& methodFullName, const QStringList& paramNames)
{
    if (FScriptTypeId != ScriptTypeId::JScript) return;
    const QString name = methodFullName.mid(methodFullName.indexOf(QLatin1Char('.')) + 1);
    QString source = GetSource();
    if (!source.isEmpty()) source += QStringLiteral("\r\n\r\n");
    source += QStringLiteral("function ") + name + QLatin1Char('(') + paramNames.join(QLatin1Char(',')) +
              QStringLiteral(")\r\n{\r\n};");
    SetSource(source);
}

bool TScript::ContainsText(const QString& methodFullName)
{
    return GetSource().contains(methodFullName);
}

void TScript::InitLoaded()
{
    FLoaded = 1;
    UseNewDetails();
}

// --- visibility ---

com::Ptr<IQuilList> TScript::GetModelDefs()
{
    return com::Ptr<IQuilList>(FModels.get());
}

com::Ptr<IQuilInterfacedList> TScript::GetModelTypes()
{
    return com::Ptr<IQuilInterfacedList>(static_cast<IInterfacedIntegerList*>(FModelTypes.get()));
}

bool TScript::IsVisibleFor(IQuilBase* modelDef)
{
    if (!modelDef) return true;
    if (FModels->GetCount() == 0 && FModelTypes->GetCount() == 0) return true;
    if (FModelTypes->IndexOf(modelDef->GetObjectType()) >= 0) return true;
    return ModelDefInModels(modelDef, FModels.get());
}

void TScript::CopyVisibilityFrom(IUnknown* source)
{
    const auto support = com::Query<IModelVisibilitySupport>(source);
    if (!support) return;
    FModelTypes->Clear();
    if (const auto types = IntegerListOf(support->GetModelTypes().get()))
        for (int i = 0; i < types->GetCount(); ++i)
            FModelTypes->Add(types->Get(i));
    FModels->Clear();
    if (const auto models = support->GetModelDefs())
        for (int i = 0; i < models->GetCount(); ++i)
            FModels->Add(models->Get(i).get());
}

// --- loading ---

void TScript::Load()
{
    if (IsLoaded()) return;
    const auto package = com::Query<IPackage>(FOwner);
    if (!package) return;
    const com::Ptr<IQuilBase> keep(Self());
    UseNewDetails();
    bool loaded = false;
    try {
        if (FLoadState == 2) package->LoadItem(Self());
        loaded = package->LoadItem(Self());
    } catch (...) {
        loaded = false;
    }
    if (loaded) {
        FLoaded = 1;
        return;
    }
    UseNullDetails();
    FLoaded = 0;
}

bool TScript::IsStoredProperty(IQuilAOProperty* property)
{
    if (!OwnerReadsInPasses()) return TTreePackageItem::IsStoredProperty(property);
    const QString name = property->GetName();
    const bool first = property->HasAttribute(PackagePassAttribute::FirstPass);
    const bool second = property->HasAttribute(PackagePassAttribute::SecondPass);
    switch (FLoadState) {
    case 1:
        return name == QLatin1String("Name") || name == QLatin1String("Id") || first;
    case 8:
        return second && !first;
    case 10:
        return property->HasAttribute(PackagePassAttribute::Stored) && !first && !second;
    default:
        return false;
    }
}

bool TScript::Differs(IPackageLoadableItem* other)
{
    const auto script = com::Query<IScript>(other);
    if (!other) return true;
    if (other->GetName() != GetName()) return true;
    return script && script->GetCategory() != FCategory;
}

// --- the tree ---

void TScript::SetParent(IQuilBase* newParent)
{
    const com::Ptr<IQuilBase> keep(Self());
    TTreePackageItem::SetParent(newParent);
    if (const auto parent = com::Query<IScript>(newParent)) FollowParentScript(parent.get(), 0);
}

void TScript::FollowParentScript(IScript* parent, int depth)
{
    const auto parentBase = com::Query<IQuilBase>(parent);
    if (!parentBase || depth > kMaxScriptDepth || parentBase->GetId() == FBaseId) return;
    BeforeChange(kChangeModify);
    SetName(parentBase->GetName());
    FCategory = parent->GetCategory();
    // Follows the parent's visibility unless it covers the script's already.
    if (!VisibilityCovers(parent, Self())) CopyVisibilityFrom(parent);
    MarkChanged();
    for (int i = 0; i < FChildren->GetCount(); ++i)
        if (auto* child = dynamic_cast<TScript*>(com::Query<IQuilBase>(FChildren->Get(i))->AsObject()))
            child->FollowParentScript(this, depth + 1);
}

void TScript::InitNewChild(IQuilBase* newItem)
{
    TTreePackageItem::InitNewChild(newItem);
    auto* child = newItem ? dynamic_cast<TScript*>(newItem->AsObject()) : nullptr;
    if (!child) return;
    child->SetName(GetName());
    child->SetCaption(GetCaption());
    child->FCategory = FCategory;
    child->CopyVisibilityFrom(Self());
}

// --- TBase ---

void TScript::MarkChanged()
{
    if (auto* pool = GlobalActiveScriptsPool()) pool->DropScript(FBaseId);
    if (auto* pool = GlobalScriptExecutorExtPool()) pool->DropScript(FBaseId);
    if (auto* pool = GlobalInternalScriptPool()) pool->Remove(FBaseId);
    TTreePackageItem::MarkChanged();
}

void TScript::InitNewObject()
{
    TTreePackageItem::InitNewObject();
    UseNewDetails();
    if (com::Query<IPackage>(FOwner)) MarkChanged();
}

void TScript::ConsolidateReferences()
{
    if (!PackageLoadingFinished(Self())) return;
    FConsolidator = ResolveStoredParent(Self(), FConsolidator, true, QStringLiteral("script"));
    TTreePackageItem::ConsolidateReferences();
}

void TScript::ReplaceConsolidatedObject(const GUID& id, IQuilList* list, com::Ptr<IQuilBase>& object)
{
    if (list && com::Identity(list) == com::Identity(static_cast<IQuilList*>(FModels.get()))) {
        const auto manager = com::Query<IPackageManager>(GetRoot());
        const auto defs = manager ? manager->GetModelDefs() : nullptr;
        object = defs ? com::Query<IQuilBase>(defs->GetById(id)) : nullptr;
        if (object || !manager) return;
        // A definition nobody provides: a placeholder of the script's keeps the reference and
        // shows the gap among the manager's model definitions.
        object = com::Ptr<IQuilBase>(static_cast<IQuilBase*>(CreateModelDefProxy(id, Self()).get()));
        if (const auto root = com::Query<IQuilBase>(manager)) root->AddChildToList(object.get());
        return;
    }
    TTreePackageItem::ReplaceConsolidatedObject(id, list, object);
}

void TScript::AssignProperties(IQuilBase* source)
{
    if (FDetails->IsNull()) UseNewDetails();
    TTreePackageItem::AssignProperties(source);
}

void TScript::CopyAllProperties(IQuilBase* source)
{
    TTreePackageItem::CopyAllProperties(source);
    CopyVisibilityFrom(source);
}

void TScript::AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager)
{
    TTreePackageItem::AfterCopy(source, copy, copyManager);
    CopyVisibilityFrom(source);
    const auto manager = com::Query<IPackageManager>(GetRoot());
    const auto names = manager ? manager->GetScripts() : nullptr;
    const QString name = CopyNameFor(Self(), source, copyManager, names.get());
    if (!name.isEmpty()) SetName(name);
}

// ---- the list ------------------------------------------------------------------------------------

com::Ptr<IQuilList> TScriptList::GetScriptsOfCategory(std::uint8_t category)
{
    const auto result = Create<TQuilList>();
    for (int i = 0; i < GetCount(); ++i)
        if (const auto script = com::Query<IScript>(Get(i)); script && script->GetCategory() == category)
            result->Add(Get(i).get());
    return com::Ptr<IQuilList>(result.get());
}
