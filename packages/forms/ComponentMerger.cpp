#include "packages/forms/ComponentMerger.h"

#include "core/QuilLog.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"

#include "platform/com/Guid.h"

#include <algorithm>
#include <functional>

namespace {

constexpr std::int32_t kMergerCode = 1010;

const QString kName = QStringLiteral("Name");
const QString kModified = QStringLiteral("Modified");
const QString kPackageGUID = QStringLiteral("PackageGUID");
const QString kOwner = QStringLiteral("Owner");
const QString kMod = QStringLiteral("Mod");
const QString kDel = QStringLiteral("Del");

// Never treated as changed properties.
bool IsStructural(const QString& line)
{
    static const char* const kNames[] = {"NodeName",     "ObjectType",  "Modified",   "Id",   "Name",
                                         "ObjectExists", "PackageGUID", "Components", "Owner"};
    if (TQuilComponent::IsRawLine(line)) return false;
    const QString name = TQuilComponent::LineName(line);
    for (const char* structural : kNames)
        if (name == QLatin1String(structural)) return true;
    return false;
}

void Log(const QString& shortText, const QString& longText, std::int32_t type)
{
    GlobalLog->AddMessage(shortText, longText, kMergerCode, type, 0, false);
}

QString PackageName(const QString& guidText)
{
    QUuid id;
    if (!com::TryParseGuid(guidText, id)) return QString();
    if (const auto lookup = ComponentMergerServices().PackageName) return lookup(id);
    const auto packages = PackageManager ? PackageManager->GetPackages() : nullptr;
    const auto package = packages ? packages->GetById(id) : nullptr;
    return package ? package->GetName() : QString();
}

bool SaveToUserPackage()
{
    const auto option = ComponentMergerServices().SaveToUserPackage;
    return option && option();
}

// Puts the component into the list at index (appends for -1), with the list's holder as parent.
void Insert(TComponentListRef list, const TComponentPtr& component, int index = -1)
{
    component->SetParent(list.Owner);
    if (index < 0 || index > static_cast<int>(list.List->size()))
        list.List->push_back(component);
    else
        list.List->insert(list.List->begin() + index, component);
}

void Replace(TComponentListRef list, std::size_t index, const TComponentPtr& component)
{
    component->SetParent(list.Owner);
    (*list.List)[index] = component;
}

int IndexOf(const TComponentList& list, const TQuilComponent* component)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == component) return static_cast<int>(i);
    return -1;
}

int IndexOfMatch(const TComponentList& list, const TQuilComponent& component)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i]->Matches(component)) return static_cast<int>(i);
    return -1;
}

// The first component of the list's trees that matches, depth first.
bool FindMatch(const TQuilComponent& component, TComponentListRef list, TComponentBackup& found)
{
    for (const auto& candidate : *list.List) {
        if (candidate.get() != &component && candidate->Matches(component)) {
            found = {candidate, list};
            return true;
        }
        if (FindMatch(component, {&candidate->Components(), candidate.get()}, found)) return true;
    }
    return false;
}

// Takes the component out of the children of its parent.
void Detach(const TComponentPtr& component)
{
    TQuilComponent* parent = component->Parent();
    if (!parent) return;
    auto& siblings = parent->Components();
    const int index = IndexOf(siblings, component.get());
    if (index >= 0) siblings.erase(siblings.begin() + index);
    component->SetParent(nullptr);
}

// Whether node lies in the subtree of root (root itself included).
bool IsInside(const TQuilComponent* node, const TQuilComponent* root)
{
    for (const TQuilComponent* at = node; at; at = at->Parent())
        if (at == root) return true;
    return false;
}

void SetPackageOfTree(TQuilComponent* component, const QString& package)
{
    component->SetValue(kPackageGUID, package);
    for (const auto& child : component->Components())
        SetPackageOfTree(child.get(), package);
}

// Lines of from that into lacks, inserted at the same index; raw lines by key.
void MergeLines(TQuilComponent* from, TQuilComponent* into)
{
    const QStringList& lines = from->Lines();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const bool present = TQuilComponent::IsRawLine(line)
                                 ? into->IndexOfRawKey(TQuilComponent::RawKey(line)) >= 0
                                 : into->HasLine(TQuilComponent::LineName(line));
        if (!present) into->Lines().insert(std::min(i, static_cast<int>(into->Lines().size())), line);
    }
}

} // namespace

TComponentMergerServices& ComponentMergerServices()
{
    static TComponentMergerServices services;
    return services;
}

EMergerException::EMergerException(const QString& text) : EQuilException(text, QString(), kMergerCode, 4, 0)
{
}

void MergeComponentInto(TQuilComponent* from, TQuilComponent* into)
{
    if (!from || !into || from == into) return;
    MergeLines(from, into);
    // A copy: children move from one list to the other.
    const TComponentList children = from->Components();
    for (const auto& child : children) {
        const int match = IndexOfMatch(into->Components(), *child);
        if (match < 0)
            into->AddChild(child);
        else
            MergeComponentInto(child.get(), into->Components()[static_cast<std::size_t>(match)].get());
    }
}

// ---- the merger -----------------------------------------------------------------------------------

TComponentMerger::TComponentMerger()
    : FLastPackage(QUuid(QStringLiteral("{9AB49932-726A-42D7-87AF-606B6991469D}")))
{
}

void* TComponentMerger::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IComponentPartSink, IComponentMerger>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

void TComponentMerger::ClearPart()
{
    FPending.clear();
    FReplaced.clear();
    FModifiers.clear();
    FOwners.clear();
}

bool TComponentMerger::AddPart(const TComponentPtr& tree, const QUuid& package)
{
    if (!tree) return false;
    const TComponentPtr copy = tree->DeepCopy();
    if (package == FLastPackage) return false;
    if (package != FCurrentPackage) {
        if (const TComponentPtr failing = ResolveOwners())
            RefuseForMissingOwner(failing.get());
        else
            MergePending();
        FRolledBack = 0;
        ClearPart();
        FCurrentPackage = package;
    }

    // The copy depth first, each component before its children.
    TComponentList walk;
    std::function<void(const TComponentPtr&)> collect = [&](const TComponentPtr& component) {
        walk.push_back(component);
        for (const auto& child : component->Components())
            collect(child);
    };
    collect(copy);
    for (TComponentList* list : {&FPending, &FMerged}) {
        for (const TComponentPtr& component : walk) {
            TComponentBackup found;
            if (!FindMatch(*component, {list, nullptr}, found)) continue;
            if (component->Value(kModified) == kMod) {
                FReplaced.push_back(found);
                FModifiers.push_back(component);
                continue;
            }
            RefuseForConflict(component.get(), found.Component.get());
            return false;
        }
    }

    SetPackageOfTree(copy.get(), com::GuidToString(package));
    if (copy->Value(kModified) != kDel) FPending.push_back(copy);
    return true;
}

TQuilComponent* TComponentMerger::FindOwner(const TComponentList& list, const QString& path)
{
    const int level = static_cast<int>(path.count(QLatin1Char('.'))) + 1;
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('.')) + 1);
    for (const auto& root : list)
        if (root->Level() == level && root->Name() == name) return root.get();
    std::vector<TQuilComponent*> all;
    for (const auto& root : list)
        CollectComponents(root->Components(), all);
    for (TQuilComponent* component : all)
        if (component->Level() == level && component->Name() == name && component->FullPath() == path)
            return component;
    return nullptr;
}

TComponentPtr TComponentMerger::ResolveOwners()
{
    for (const auto& component : FPending) {
        const QString path = component->Value(kOwner);
        if (path.isEmpty()) continue;
        TQuilComponent* owner = FindOwner(FPending, path);
        if (!owner) owner = FindOwner(FMerged, path);
        // An owner inside the component itself would make the tree a cycle.
        if (owner && !IsInside(owner, component.get())) {
            FOwners.push_back({component, owner});
            continue;
        }
        try {
            throw EMergerException(QStringLiteral("Owner for Component ") + component->Name() +
                                   QStringLiteral(" has not been found!"));
        } catch (const EMergerException& e) {
            Log(e.ErrorText, QStringLiteral("Owner ") + path + QStringLiteral(" mismatches any component."),
                kLogError);
        }
        return component;
    }
    return nullptr;
}

void TComponentMerger::FileInMerged(const TComponentPtr& component)
{
    const QString path = component->OwnerPath();
    TQuilComponent* owner = path.isEmpty() ? nullptr : FindOwner(FMerged, path);
    const TComponentListRef list =
        owner ? TComponentListRef{&owner->Components(), owner} : TComponentListRef{&FMerged, nullptr};
    const int match = IndexOfMatch(*list.List, *component);
    if (match >= 0)
        Replace(list, static_cast<std::size_t>(match), component);
    else
        Insert(list, component);
}

void TComponentMerger::MergePending()
{
    const auto isModifier = [this](const TQuilComponent& component) {
        for (const auto& modifier : FModifiers)
            if (modifier->Matches(component)) return true;
        return false;
    };
    for (int i = static_cast<int>(FPending.size()) - 1; i >= 0; --i) {
        const TComponentPtr component = FPending[static_cast<std::size_t>(i)];
        const QString modified = component->Value(kModified);
        if (modified == kMod || modified == kDel || isModifier(*component)) continue;
        FPending.erase(FPending.begin() + i);
        TQuilComponent* owner = nullptr;
        for (auto it = FOwners.begin(); it != FOwners.end(); ++it)
            if (it->Component == component) {
                owner = it->Owner;
                FOwners.erase(it);
                break;
            }
        if (owner)
            owner->InsertChild(0, component);
        else
            Insert({&FMerged, nullptr}, component, 0);
    }
    for (std::size_t i = 0; i < FModifiers.size() && i < FReplaced.size(); ++i)
        ApplyModification(FReplaced[i], FModifiers[i]);
}

void TComponentMerger::ApplyModification(const TComponentBackup& replaced, const TComponentPtr& modifier)
{
    TQuilComponent* earlier = replaced.Component.get();
    MergeLines(earlier, modifier.get());
    for (const auto& deleted : earlier->DeletedChildren())
        if (!modifier->HasDeletedChild(deleted.Name)) modifier->AddDeletedChild(deleted.Name);
    if (earlier->HasLine(kPackageGUID) && modifier->HasLine(kPackageGUID))
        modifier->SetValue(kPackageGUID, earlier->Value(kPackageGUID));
    Detach(modifier);
    if (replaced.List.List == &FPending) {
        FileInMerged(modifier);
    } else {
        int index = IndexOf(*replaced.List.List, earlier);
        if (index < 0) index = IndexOfMatch(*replaced.List.List, *modifier);
        if (index >= 0)
            Replace(replaced.List, static_cast<std::size_t>(index), modifier);
        else
            Insert(replaced.List, modifier);
    }
    const TComponentList children = earlier->Components();
    for (const auto& child : children)
        if (IndexOfMatch(modifier->Components(), *child) < 0) modifier->AddChild(child);
}

void TComponentMerger::RollBack()
{
    if (!FRolledBack) {
        for (const auto& backup : FReplaced) {
            const int index = IndexOfMatch(*backup.List.List, *backup.Component);
            if (index >= 0) Replace(backup.List, static_cast<std::size_t>(index), backup.Component);
        }
        // The modifications go with the replaced components they belong to.
        ClearPart();
        FRolledBack = 1;
    }
}

void TComponentMerger::RefuseForConflict(TQuilComponent* offending, TQuilComponent* earlier)
{
    QString offendingPackage = offending->Value(kPackageGUID);
    if (offendingPackage.isEmpty()) offendingPackage = com::GuidToString(FCurrentPackage);
    Log(QStringLiteral("Refused component ") + offending->FullPath(),
        QStringLiteral(
            "Various components cannot have identical names.\r\nCurrent component from package: ") +
            PackageName(offendingPackage) + QStringLiteral("\r\n") + QStringLiteral("Previous component: ") +
            QStringLiteral("\r\n") + earlier->FullPath() + QStringLiteral("\r\n") +
            QStringLiteral("from package: ") + PackageName(earlier->Value(kPackageGUID)),
        kLogWarning);
    FLastPackage = FCurrentPackage;
    RollBack();
}

void TComponentMerger::RefuseForMissingOwner(TQuilComponent* offending)
{
    Log(QStringLiteral("Refused component ") + offending->FullPath(),
        QStringLiteral("Previous definition is missing"), kLogError);
    FLastPackage = FCurrentPackage;
    RollBack();
}

void TComponentMerger::Finish()
{
    try {
        if (const TComponentPtr failing = ResolveOwners())
            RefuseForMissingOwner(failing.get());
        else
            MergePending();
        ClearPart();
    } catch (const std::exception&) {
        ClearPart();
        Log(QStringLiteral("Error in XML File: Components cannot be splitted."), QString(), kLogFatalError);
    }
}

TComponentPtr TComponentMerger::GetResult()
{
    try {
        for (const auto& root : FMerged)
            if (root->Value(kOwner).isEmpty()) return root;
        throw EMergerException(
            QStringLiteral("Error in XML File: Independent component has not been found."));
    } catch (const EMergerException& e) {
        Log(QStringLiteral("Independent component has not been found."), e.ErrorText, kLogWarning);
    }
    return nullptr;
}

// ---- merging into a package's part ----------------------------------------------------------------

void* _TFormDefComponentsMerger::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IFormDefComponentsMerger>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

bool _TFormDefComponentsMerger::Place(const TComponentPtr& component, TComponentListRef list, bool isTop,
                                      bool allowListAppend)
{
    for (std::size_t i = 0; i < list.List->size(); ++i) {
        const TComponentPtr candidate = (*list.List)[i];
        if (candidate->Matches(*component)) {
            MergeComponentInto(candidate.get(), component.get());
            Replace(list, i, component);
            return true;
        }
        if (candidate->FullPath() == component->OwnerPath()) {
            const int match = IndexOfMatch(candidate->Components(), *component);
            if (match < 0) {
                candidate->AddChild(component);
            } else if (isTop) {
                MergeComponentInto(candidate->Components()[static_cast<std::size_t>(match)].get(),
                                   component.get());
                candidate->SetChild(match, component);
            } else {
                MergeComponentInto(component.get(),
                                   candidate->Components()[static_cast<std::size_t>(match)].get());
            }
            return true;
        }
        if (Place(component, {&candidate->Components(), candidate.get()}, isTop, true)) return true;
    }
    if (!allowListAppend || list.List->empty()) return false;
    for (const auto& sibling : *list.List)
        if (sibling->OwnerPath() != component->OwnerPath()) return false;
    Insert(list, component);
    return true;
}

void _TFormDefComponentsMerger::MergeInto(const TComponentPtr& component, TComponentListRef list)
{
    if (!component || !list.List) return;
    if (!Place(component, list, true, true)) Insert(list, component);
    // Components of the list that belong inside the new one's subtree move there.
    for (int k = static_cast<int>(list.List->size()) - 1; k >= 0; --k) {
        const TComponentPtr other = (*list.List)[static_cast<std::size_t>(k)];
        if (other == component || IsInside(component.get(), other.get())) continue;
        bool placed = false;
        if (component->FullPath() == other->OwnerPath()) {
            const int match = IndexOfMatch(component->Components(), *other);
            if (match < 0)
                component->AddChild(other);
            else
                MergeComponentInto(other.get(),
                                   component->Components()[static_cast<std::size_t>(match)].get());
            placed = true;
        } else {
            placed = Place(other, {&component->Components(), component.get()}, false, true);
        }
        if (placed) list.List->erase(list.List->begin() + k);
    }
}

// ---- the splitter ---------------------------------------------------------------------------------

void* TComponentSplitter::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IComponentPartSink, IComponentSplitter>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

bool TComponentSplitter::AddPart(const TComponentPtr& tree, const QUuid& package)
{
    if (tree) FFedParts.push_back({{tree}, package});
    return true;
}

QString TComponentSplitter::SavePackage() const
{
    return SaveToUserPackage() ? com::GuidToString(UserPackageId()) : FTargetPackage;
}

void TComponentSplitter::Compare(TQuilComponent* edited)
{
    for (const auto& child : edited->Components())
        Compare(child.get());
    TQuilComponent* merged = nullptr;
    if (FMergedCopy) {
        std::vector<TQuilComponent*> all;
        CollectComponents({FMergedCopy}, all);
        for (TQuilComponent* candidate : all)
            if (candidate->FullPath() == edited->FullPath()) {
                merged = candidate;
                break;
            }
    }
    if (!merged) return;
    QUuid package;
    com::TryParseGuid(edited->Value(kPackageGUID), package);
    QUuid mergedPackage;
    com::TryParseGuid(merged->Value(kPackageGUID), mergedPackage);
    const bool marks = package != mergedPackage || package == kBaseFormPackageId;
    bool marked = false;
    QStringList& lines = edited->Lines();
    for (int i = 0; i < lines.size();) {
        const QString line = lines[i];
        if (IsStructural(line)) {
            ++i;
            continue;
        }
        bool equal = false;
        if (TQuilComponent::IsRawLine(line)) {
            const int at = merged->IndexOfRawKey(TQuilComponent::RawKey(line));
            equal = at >= 0 && merged->Lines()[at] == line;
        } else {
            const QString name = TQuilComponent::LineName(line);
            equal = merged->HasLine(name) && merged->Value(name) == edited->Value(name);
        }
        if (equal) {
            lines.removeAt(i);
            continue;
        }
        if (marks && !marked) {
            marked = true;
            if (edited->HasLine(kModified)) {
                edited->SetValue(kModified, kMod);
            } else {
                lines.insert(std::min(2, static_cast<int>(lines.size())),
                             kModified + QStringLiteral("=") + kMod);
                if (i >= 2) ++i;
            }
        }
        ++i;
    }
}

namespace {

bool HasOwnContent(const TQuilComponent& component)
{
    if (component.Lines().size() >= 10) return true;
    for (const QString& line : component.Lines())
        if (!IsStructural(line)) return true;
    return false;
}

} // namespace

void TComponentSplitter::CollectToSave(TQuilComponent* component)
{
    if (!HasOwnContent(*component)) {
        const TComponentList children = component->Components();
        for (const auto& child : children)
            CollectToSave(child.get());
        return;
    }
    // The pointer that holds the component: its parent's list, or the edited root.
    TComponentPtr holder = FEdited;
    if (TQuilComponent* parent = component->Parent()) {
        const int index = IndexOf(parent->Components(), component);
        holder = index < 0 ? nullptr : parent->Components()[static_cast<std::size_t>(index)];
    }
    if (holder) FToSave.push_back(holder);
    const TComponentList children = component->Components();
    for (const auto& child : children)
        CollectToSave(child.get());
    auto& kept = component->Components();
    kept.erase(std::remove_if(kept.begin(), kept.end(),
                              [](const TComponentPtr& child) {
                                  if (HasOwnContent(*child)) return false;
                                  child->SetParent(nullptr);
                                  return true;
                              }),
               kept.end());
    for (const auto& child : kept) {
        const auto at = std::find(FToSave.begin(), FToSave.end(), child);
        if (at != FToSave.end()) FToSave.erase(at);
    }
}

QUuid TComponentSplitter::PackageOf(TQuilComponent* component)
{
    const QString value = component->Value(kPackageGUID);
    QUuid id;
    if (com::TryParseGuid(value, id) && !id.isNull()) return id;
    Log(QStringLiteral("Invalid package: ") + value,
        QStringLiteral("Component ") + component->Name() + QStringLiteral("will be saved to User Package"),
        kLogWarning);
    SetPackageOfTree(component, com::GuidToString(UserPackageId()));
    return UserPackageId();
}

void TComponentSplitter::AddToPart(const TComponentPtr& component, const QUuid& package, bool modified)
{
    for (auto& part : FParts) {
        if (part.Components().empty() ||
            part.Components().front()->Value(kPackageGUID) != com::GuidToString(package))
            continue;
        FPartMerger->MergeInto(component, {&part.Components(), nullptr});
        part.SetModified(modified);
        return;
    }
    FParts.emplace_back();
    FParts.back().Components().push_back(component);
    FParts.back().SetModified(modified);
}

void TComponentSplitter::Split(const TComponentPtr& edited, const TComponentPtr& merged, const QUuid& package)
{
    if (!edited) return;
    FTargetPackage = com::GuidToString(package);
    FMergedCopy = merged ? merged->DeepCopy() : nullptr;
    FEdited = edited->DeepCopy();
    FPartMerger = Create<_TFormDefComponentsMerger>();

    // Owner paths and packages of everything below the root.
    const QString savePackage = SavePackage();
    std::function<void(TQuilComponent*, const QString&)> prepare = [&](TQuilComponent* component,
                                                                       const QString& path) {
        for (const auto& child : component->Components()) {
            child->SetValue(kOwner, path);
            QUuid childPackage;
            if (!com::TryParseGuid(child->Value(kPackageGUID), childPackage) ||
                childPackage != kBaseFormPackageId)
                child->SetValue(kPackageGUID, savePackage);
            prepare(child.get(), path + QLatin1Char('.') + child->Name());
        }
    };
    prepare(FEdited.get(), FEdited->Name());
    FEditedComponents.clear();
    CollectComponents({FEdited}, FEditedComponents);

    // Components of the fed parts that the edited form no longer has.
    for (auto& part : FFedParts) {
        std::vector<TQuilComponent*> fed;
        CollectComponents(part.List, fed);
        for (TQuilComponent* component : fed)
            if (!component->HasLine(kPackageGUID))
                component->SetValue(kPackageGUID, com::GuidToString(part.Package));
        std::vector<TComponentBackup> found;
        std::function<void(TComponentListRef)> walk = [&](TComponentListRef list) {
            for (const auto& component : *list.List) {
                found.push_back({component, list});
                walk({&component->Components(), component.get()});
            }
        };
        walk({&part.List, nullptr});
        for (const auto& backup : found) {
            const bool kept = std::any_of(FEditedComponents.begin(), FEditedComponents.end(),
                                          [&](TQuilComponent* e) { return e->Matches(*backup.Component); });
            if (kept) continue;
            const int index = IndexOf(*backup.List.List, backup.Component.get());
            if (index < 0) continue;
            backup.List.List->erase(backup.List.List->begin() + index);
            FDeleted.push_back(backup);
        }
    }

    Compare(FEdited.get());
    FToSave.clear();
    CollectToSave(FEdited.get());
    for (const auto& component : FToSave)
        SetPackageOfTree(component.get(), savePackage);

    for (auto& part : FFedParts) {
        if (part.List.empty()) continue;
        const TComponentPtr root = part.List.front();
        const QUuid partPackage = PackageOf(root.get());
        if (partPackage != kBaseFormPackageId) AddToPart(root, partPackage, false);
    }
    for (const auto& component : FToSave)
        AddToPart(component, PackageOf(component.get()), true);
    for (const auto& deleted : FDeleted) {
        const QString deletedPackage = deleted.Component->Value(kPackageGUID);
        for (auto& part : FParts)
            if (!part.Components().empty() &&
                part.Components().front()->Value(kPackageGUID) == deletedPackage)
                part.SetModified(true);
    }
}
