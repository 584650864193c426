#include "packages/items/ScriptFolder.h"

#include "core/QuilLog.h"
#include "model/Consolidator.h"
#include "packages/ScriptLookup.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

#include "platform/com/Guid.h"

namespace {

constexpr std::int32_t kLastLoadPhase = 5;

TTreePackageItem* TreeItem(TQuilAO* object)
{
    return dynamic_cast<TTreePackageItem*>(object);
}

} // namespace

// ---- members -----------------------------------------------------------------------------------

void TScriptFolderFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "Caption", "{0A7C3F31-6E25-4B8A-9D14-2F8E6B1C5A01}", QuilAOType::WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(TreeItem(object)->GetCaption());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TreeItem(object)->SetCaption(QuilAOVariantText(value));
         })
        .Caption("Caption")
        .Attributes({1});
    r.Property(
         "Parent", "{0A7C3F31-6E25-4B8A-9D14-2F8E6B1C5A02}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(TreeItem(object)->GetParent()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             TreeItem(object)->SetParentDirect(com::Query<IQuilBase>(value.DispatchValue).get());
         })
        .Caption("Parent")
        .Attributes({1, 4, 7, 23, 25});
}

// ---- shared by folders and scripts -----------------------------------------------------------------

bool PackageLoadingFinished(IQuilBase* item)
{
    const auto manager = com::Query<IPackageManager>(item ? item->GetRoot() : nullptr);
    return !manager || manager->GetLoadPhase() >= kLastLoadPhase;
}

com::Ptr<_IConsolidator> ResolveStoredParent(IQuilBase* item, const com::Ptr<_IConsolidator>& pending,
                                             bool alsoScripts, const QString& kindText)
{
    if (!pending) return nullptr;
    const auto manager = com::Query<IPackageManager>(item->GetRoot());
    const auto find = [&](const GUID& id) -> com::Ptr<IQuilBase> {
        if (!manager) return nullptr;
        if (const auto folders = manager->GetScriptFolders())
            if (auto found = com::Query<IQuilBase>(folders->GetById(id))) return found;
        if (!alsoScripts) return nullptr;
        const auto scripts = manager->GetScripts();
        return scripts ? com::Query<IQuilBase>(scripts->GetById(id)) : nullptr;
    };
    com::Ptr<_IConsolidator> rest;
    for (int i = 0; i < pending->Count(); ++i) {
        const QByteArray name = pending->GetName(i);
        const GUID id = pending->GetId(i);
        if (name.compare("Parent", Qt::CaseInsensitive) != 0) {
            if (!rest) rest = Create<_TConsolidator>();
            rest->Add(name, id);
            continue;
        }
        if (const auto parent = find(id)) {
            if (const auto tree = com::Query<ITreePackageItemInternal>(item))
                tree->SetParentDirect(parent.get());
            continue;
        }
        const auto owner = item->GetOwner();
        GlobalLog->AddMessage(QStringLiteral("Parent object of ") + kindText + QLatin1Char(' ') +
                                  (owner ? owner->GetName() : QString()) + QLatin1Char('.') +
                                  item->GetName() + QStringLiteral(" wasn't found!"),
                              QStringLiteral("Parent objects GUID ") + com::GuidToString(id),
                              PackageLogCategory, kLogWarning, 0, false);
    }
    return rest;
}

QString CopyNameFor(IQuilBase* copy, IQuilBase* source, IUnknown* copyManager, IQuilList* names)
{
    const auto manager = com::Query<IPackageCopyManager>(copyManager);
    if (!manager || !copy || !source || !names) return QString();
    if (manager->GetModeFlag(1) || manager->GetModeFlag(2) || !manager->IsMainOriginal(source))
        return QString();
    return MakeCopyName(copy->GetName(), names);
}

// ---- the folder ------------------------------------------------------------------------------------

void* TScriptFolder::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptFolder>(this, iid)) return p;
    return TTreePackageItem::GetInterface(iid);
}

void TScriptFolder::InitNewObject()
{
    TTreePackageItem::InitNewObject();
    if (com::Query<IPackage>(FOwner)) MarkChanged();
}

QString TScriptFolder::GenerateChildName(IQuilBase* child)
{
    if (!child) return TTreePackageItem::GenerateChildName(child);
    const std::int32_t type = child->GetObjectType();
    if (type != PackageObjectType::ScriptFolder && type != PackageObjectType::Script &&
        type != PackageObjectType::Macro)
        return TTreePackageItem::GenerateChildName(child);
    // The child lives in its own package (the user package), whatever package this folder is in.
    auto package = com::Query<IPackage>(child->GetOwner());
    if (!package) package = com::Query<IPackage>(FOwner);
    if (!package) return TTreePackageItem::GenerateChildName(child);
    const auto list = type == PackageObjectType::ScriptFolder ? package->GetScriptFolders()
                      : type == PackageObjectType::Script     ? package->GetScripts()
                                                              : package->GetMacros();
    return package->MakeUniqueItemName(child, list.get());
}

void TScriptFolder::ConsolidateReferences()
{
    if (!PackageLoadingFinished(Self())) return;
    FConsolidator = ResolveStoredParent(Self(), FConsolidator, false, QStringLiteral("script folder"));
    TTreePackageItem::ConsolidateReferences();
}

void TScriptFolder::AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager)
{
    TTreePackageItem::AfterCopy(source, copy, copyManager);
    const auto manager = com::Query<IPackageManager>(GetRoot());
    const auto names = manager ? manager->GetScriptFolders() : nullptr;
    const QString name = CopyNameFor(Self(), source, copyManager, names.get());
    if (!name.isEmpty()) SetName(name);
}
