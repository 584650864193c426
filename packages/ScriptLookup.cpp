#include "packages/ScriptLookup.h"

#include "core/BaseList.h"
#include "core/QuilException.h"
#include "packages/PackageIntf.h"
#include "packages/items/TreePackageItem.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOFactory.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <set>

namespace {

constexpr int kLanguageLength = 9;

TNameCompare g_nameCompare = nullptr;

com::Ptr<IQuilBase> BaseOf(IUnknown* object)
{
    return com::Query<IQuilBase>(object);
}

QString ScriptLanguageOf(IQuilBase* script)
{
    QuilAOVariant value;
    script->AsObject()->GetPropertyValueByName(QStringLiteral("Language"), value);
    return QuilAOVariantText(value);
}

bool ItemVisibleFor(IQuilBase* item, IQuilBase* modelDef)
{
    if (!modelDef) return true;
    const auto visibility = com::Query<IModelVisibilitySupport>(item);
    return !visibility || visibility->IsVisibleFor(modelDef);
}

void CollectCandidates(IQuilList* list, const QString& name, IQuilBase* modelDef, const QString& language,
                       std::vector<com::Ptr<IQuilBase>>& candidates)
{
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto item = BaseOf(list->Get(i).get());
        if (!item || item->GetName() != name) continue;
        if (!ItemVisibleFor(item.get(), modelDef)) continue;
        if (!ScriptLanguageMatches(ScriptLanguageOf(item.get()), language)) continue;
        candidates.push_back(item);
    }
}

// Whether a child of the item, or one below it, is visible: a visible child answers at once, else
// the last child's subtree decides.
bool HasVisibleChild(IQuilBase* item, IQuilBase* modelDef)
{
    const auto tree = com::Query<ITreePackageItem>(item);
    const auto children = tree ? tree->GetChildren() : nullptr;
    bool found = false;
    for (int i = 0; children && i < children->GetCount(); ++i) {
        const auto child = BaseOf(children->Get(i).get());
        if (!child) continue;
        if (ItemVisibleFor(child.get(), modelDef)) return true;
        found = HasVisibleChild(child.get(), modelDef);
    }
    return found;
}

bool HasChildren(IQuilBase* item)
{
    const auto tree = com::Query<ITreePackageItem>(item);
    const auto children = tree ? tree->GetChildren() : nullptr;
    return children && children->GetCount() > 0;
}

} // namespace

std::vector<com::Ptr<IQuilBase>> FindEventScripts(const QString& name, IQuilBase* modelDef)
{
    std::vector<com::Ptr<IQuilBase>> found;
    const auto scripts = PackageManager ? com::Query<IBaseList>(PackageManager->GetScripts()) : nullptr;
    if (!scripts) return found;
    for (int index = 0; index < scripts->GetCount(); ++index) {
        const auto script = BaseOf(scripts->FindNextByName(name, index).get());
        if (!script) break;
        const bool visible = ItemVisibleFor(script.get(), modelDef);
        if (HasChildren(script.get()) && (!visible || HasVisibleChild(script.get(), modelDef))) continue;
        if (visible) found.push_back(script);
    }
    return found;
}

bool ScriptLanguageMatches(const QString& scriptLanguage, const QString& language)
{
    const QString key = language.left(kLanguageLength);
    const QString own = scriptLanguage.left(kLanguageLength);
    return key == AnyScriptLanguage || own == AnyScriptLanguage || key == own;
}

com::Ptr<IQuilList> FindPackageScripts(const QString& name, IQuilBase* modelDef, const QString& language)
{
    if (!PackageManager) return nullptr;
    std::vector<com::Ptr<IQuilBase>> candidates;
    CollectCandidates(PackageManager->GetScripts().get(), name, modelDef, language, candidates);
    CollectCandidates(PackageManager->GetMacros().get(), name, modelDef, language, candidates);
    if (candidates.empty()) return nullptr;

    const auto indexOf = [&candidates](IUnknown* object) -> int {
        if (!object) return -1;
        IUnknown* identity = com::Identity(object);
        for (std::size_t i = 0; i < candidates.size(); ++i)
            if (com::Identity(candidates[i].get()) == identity) return static_cast<int>(i);
        return -1;
    };
    const auto result = Create<TBaseList>();
    // Moves a candidate to the result, then its overriding children, each with its own.
    std::function<void(int)> move = [&](int index) {
        const auto script = candidates[index];
        candidates.erase(candidates.begin() + index);
        result->Add(script.get());
        const auto tree = TreeItemOf(script.get());
        const auto children = tree ? tree->GetChildren() : nullptr;
        for (int i = 0; children && i < children->GetCount(); ++i) {
            const int child = indexOf(children->Get(i).get());
            if (child >= 0) move(child);
        }
    };
    while (!candidates.empty()) {
        // Up to the base of the chain; the steps are bounded, so a parent loop cannot hold us.
        int current = 0;
        for (std::size_t steps = 0; steps < candidates.size(); ++steps) {
            const auto tree = TreeItemOf(candidates[current].get());
            const int parent = tree ? indexOf(tree->GetParent().get()) : -1;
            if (parent < 0) break;
            current = parent;
        }
        move(current);
    }
    return result;
}

com::Ptr<IQuilBase> FindScript(const QString& name, IQuilBase* modelDef, const QString& language)
{
    const auto scripts = FindPackageScripts(name, modelDef, language);
    if (!scripts || scripts->GetCount() == 0) return nullptr;
    return BaseOf(scripts->Get(scripts->GetCount() - 1).get());
}

com::Ptr<IQuilList> FindScriptsForObject(IQuilBase* object, const QString& language)
{
    if (!object) return nullptr;
    const auto scripts = FindPackageScripts(object->GetName(), nullptr, language);
    for (int i = scripts ? scripts->GetCount() - 1 : -1; i >= 0; --i)
        if (!VisibilityCovers(scripts->Get(i).get(), object)) scripts->Delete(i);
    return scripts;
}

// ---- visibility ----------------------------------------------------------------------------------

namespace {

struct TVisibility {
    com::Ptr<IQuilList> Models;
    com::Ptr<IInterfacedIntegerList> Types;

    explicit TVisibility(IUnknown* item)
    {
        if (const auto support = com::Query<IModelVisibilitySupport>(item)) {
            Models = support->GetModelDefs();
            Types = com::Query<IInterfacedIntegerList>(support->GetModelTypes());
        }
    }
    int ModelCount() const { return Models ? Models->GetCount() : 0; }
    int TypeCount() const { return Types ? Types->GetCount() : 0; }
    bool HasType(std::int32_t type) const { return Types && Types->IndexOf(type) >= 0; }
    bool HasModel(const GUID& id) const { return Models && Models->IndexOfId(id) >= 0; }
    bool HasModelOfType(std::int32_t type) const
    {
        for (int i = 0; i < ModelCount(); ++i)
            if (const auto model = BaseOf(Models->Get(i).get()); model && model->GetObjectType() == type)
                return true;
        return false;
    }
};

} // namespace

bool ModelDefInModels(IQuilBase* modelDef, IQuilList* models)
{
    if (!modelDef || !models) return false;
    if (models->IndexOfId(modelDef->GetId()) >= 0) return true;
    const auto package = com::Query<IPackage>(modelDef->GetOwner());
    std::set<IUnknown*> seen;
    for (auto parent = package ? com::Query<IPackage>(package->GetVisibilityParent()) : nullptr; parent;
         parent = com::Query<IPackage>(parent->GetVisibilityParent())) {
        // A ring of visibility parents ends the walk.
        if (!seen.insert(com::Identity(parent.get())).second) break;
        const auto objects = parent->GetObjects();
        for (int i = 0; objects && i < models->GetCount(); ++i) {
            const auto model = models->Get(i);
            if (model && objects->IndexOfId(model->GetId()) >= 0) return true;
        }
    }
    return false;
}

bool VisibilityCovers(IUnknown* a, IUnknown* b)
{
    const TVisibility va(a);
    const TVisibility vb(b);
    if (va.ModelCount() == 0 && va.TypeCount() == 0) return true;
    for (int i = 0; i < vb.TypeCount(); ++i)
        if (!va.HasType(vb.Types->Get(i))) return false;
    if (vb.ModelCount() == 0) return vb.TypeCount() > 0;
    for (int i = 0; i < vb.ModelCount(); ++i) {
        const auto model = BaseOf(vb.Models->Get(i).get());
        if (!model) return false;
        if (va.ModelCount() > 0) {
            if (!ModelDefInModels(model.get(), va.Models.get())) return false;
        } else if (!va.HasType(model->GetObjectType())) {
            return false;
        }
    }
    return true;
}

bool VisibilityDiffers(IUnknown* item, IQuilList* models, IQuilInterfacedList* modelTypes)
{
    const TVisibility own(item);
    const auto types = com::Query<IInterfacedIntegerList>(modelTypes);
    const int modelCount = models ? models->GetCount() : 0;
    const int typeCount = types ? types->GetCount() : 0;
    if (own.ModelCount() != modelCount || own.TypeCount() != typeCount) return true;
    for (int i = modelCount - 1; i >= 0; --i) {
        const auto mine = own.Models->Get(i);
        const auto given = models->Get(i);
        if (!mine || !given || mine->GetId() != given->GetId()) return true;
    }
    for (int i = 0; i < typeCount; ++i)
        if (own.Types->Get(i) != types->Get(i)) return true;
    return false;
}

void SyncVisibility(IUnknown* source, IUnknown* target)
{
    if (VisibilityCovers(target, source)) return;
    const TVisibility from(source);
    const TVisibility to(target);
    if (!to.Models || !to.Types) return;
    for (int i = to.ModelCount() - 1; i >= 0; --i) {
        const auto model = BaseOf(to.Models->Get(i).get());
        if (model && !from.HasModel(model->GetId()) && !from.HasType(model->GetObjectType()))
            to.Models->Delete(i);
    }
    for (int i = to.TypeCount() - 1; i >= 0; --i)
        if (!from.HasType(to.Types->Get(i))) to.Types->Delete(i);
    for (int i = 0; i < from.TypeCount(); ++i) {
        const std::int32_t type = from.Types->Get(i);
        if (!to.HasType(type) && !to.HasModelOfType(type)) to.Types->Add(type);
    }
    std::vector<std::int32_t> taken;
    for (int i = 0; i < from.ModelCount(); ++i) {
        const auto model = BaseOf(from.Models->Get(i).get());
        if (!model || to.HasModel(model->GetId())) continue;
        const std::int32_t type = model->GetObjectType();
        const bool typeTaken = std::find(taken.begin(), taken.end(), type) != taken.end();
        if (!typeTaken && to.HasModelOfType(type)) continue;
        if (!typeTaken) taken.push_back(type);
        to.Models->Add(model.get());
    }
}

// ---- packages ------------------------------------------------------------------------------------

bool PackageVisibleFor(IPackage* package, IQuilBase* modelDef)
{
    if (!modelDef) return true;
    const auto visibility = com::Query<IModelVisibilitySupport>(package);
    return !visibility || visibility->IsVisibleFor(modelDef);
}

namespace {

bool Contains(const std::vector<GUID>& ids, const GUID& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

bool ListHolds(IQuilList* list, IUnknown* object)
{
    if (!list || !object) return false;
    IUnknown* identity = com::Identity(object);
    for (int i = 0; i < list->GetCount(); ++i)
        if (com::Identity(list->Get(i).get()) == identity) return true;
    return false;
}

struct TLoadOrderBuilder {
    std::vector<GUID>& Ids;
    IQuilBase* ModelDef;
    bool IncludeMultiPlatform;

    void Add(IPackage* package, std::size_t depth)
    {
        // A package that is in the list already has had its links followed; following them again
        // would never end on packages that extend each other.
        if (Contains(Ids, package->GetId())) return;
        Ids.insert(Ids.begin() + static_cast<std::ptrdiff_t>(std::min(depth, Ids.size())), package->GetId());
        if (const auto parents = package->GetParentPackages())
            for (int i = 0; i < parents->GetCount(); ++i) {
                const auto parent = com::Query<IPackage>(parents->Get(i));
                if (!parent || Contains(Ids, parent->GetId())) continue;
                if (parent->GetMultiDBPlatform() && !IncludeMultiPlatform) continue;
                if (!PackageVisibleFor(parent.get(), ModelDef)) continue;
                Add(parent.get(), depth + 1);
            }
        const auto dependents = package->GetDependentChildren();
        std::vector<com::Ptr<IPackage>> extending;
        if (const auto children = package->GetChildPackages())
            for (int i = 0; i < children->GetCount(); ++i) {
                const auto child = com::Query<IPackage>(children->Get(i));
                if (!child || ListHolds(dependents.get(), child.get())) continue;
                if (child->GetMultiDBPlatform() && !IncludeMultiPlatform) continue;
                extending.push_back(child);
            }
        for (const auto& child : extending)
            if (PackageVisibleFor(child.get(), ModelDef)) Add(child.get(), depth);
    }
};

} // namespace

void AddPackageWithDependencies(std::vector<GUID>& ids, IPackage* package, IQuilBase* modelDef,
                                bool includeMultiPlatform, bool appendUserPackage)
{
    if (package) TLoadOrderBuilder{ids, modelDef, includeMultiPlatform}.Add(package, 0);
    if (appendUserPackage && !Contains(ids, UserPackageId())) ids.insert(ids.begin(), UserPackageId());
}

bool IsUserPackageId(const GUID& id)
{
    return id == UserPackageId();
}

void RaiseUserPackageNotFound()
{
    throw EQuilException::CreateDetailed(QStringLiteral("User Package has not been found!"),
                                         QStringLiteral("New object has to be added to User Package that "
                                                        "can't be found."),
                                         PackageLogCategory, 4, 0);
}

// ---- lists ---------------------------------------------------------------------------------------

void AppendObjects(IQuilList* source, IQuilList* target)
{
    if (!source || !target) return;
    const int count = source->GetCount();
    for (int i = 0; i < count; ++i)
        target->Add(source->Get(i).get());
}

void CopyObjectList(IQuilList* source, IQuilList* target)
{
    if (!target) return;
    // The same list as both would otherwise empty itself.
    if (source && com::Identity(source) == com::Identity(target)) return;
    target->Clear();
    AppendObjects(source, target);
}

void CopyIntegerList(const std::vector<std::int32_t>& source, std::vector<std::int32_t>& target)
{
    if (&source == &target) return;
    target = source;
}

int IndexOfObjectType(std::int32_t objectType, IQuilList* list)
{
    if (!list) return -1;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto item = BaseOf(list->Get(i).get());
        if (item && item->GetObjectType() == objectType) return i;
    }
    return -1;
}

// ---- names and versions --------------------------------------------------------------------------

bool TryParseInt(const QString& text, int& value)
{
    static const QRegularExpression kInteger(QStringLiteral("^[+-]?[0-9]+$"));
    value = 0;
    if (!kInteger.match(text).hasMatch()) return false;
    bool ok = false;
    const int parsed = text.toInt(&ok, 10);
    if (!ok) return false;
    value = parsed;
    return true;
}

bool ParseCopyName(const QString& name, int& number)
{
    number = 0;
    if (!name.startsWith(QStringLiteral("Copy "), Qt::CaseInsensitive)) return false;
    if (name.startsWith(QStringLiteral("Copy - "), Qt::CaseInsensitive)) return false;
    if (name.size() < 6 || name.at(5) != QLatin1Char('(')) return false;
    const int close = name.indexOf(QLatin1Char(')'));
    if (close < 0 || name.mid(close + 1, 3) != QLatin1String(" - ")) return false;
    int value = 0;
    if (!TryParseInt(name.mid(6, close - 6), value)) return false;
    number = value;
    return true;
}

QString MakeCopyName(const QString& name, IQuilList* list)
{
    QString newName = name;
    int count = 0;
    bool numbered = ParseCopyName(name, count);
    if (!numbered) newName = QStringLiteral("Copy - ") + name;
    while (list && list->IndexOfName(newName) >= 0) {
        count = count == 0 ? 2 : count + 1;
        if (!numbered) {
            // "Copy - X" becomes "Copy (2) - X"; from then on the number is replaced.
            newName.insert(4, QStringLiteral(" (%1)").arg(count));
            numbered = true;
            continue;
        }
        const int open = newName.indexOf(QLatin1Char('('));
        const int close = newName.indexOf(QLatin1Char(')'));
        newName.replace(open + 1, close - open - 1, QString::number(count));
    }
    return newName;
}

bool ParseVersion(const QString& text, int& major, int& minor)
{
    major = 0;
    minor = 0;
    const int point = text.indexOf(QLatin1Char('.'));
    if (point < 0) return false;
    int a = 0;
    int b = 0;
    if (!TryParseInt(text.left(point), a) || !TryParseInt(text.mid(point + 1), b)) return false;
    major = a;
    minor = b;
    return true;
}

QString FormatVersion(int major, int minor)
{
    return QString::number(major) + QLatin1Char('.') + QString::number(minor);
}

// ---- the package unit ----------------------------------------------------------------------------

void InitializePackageUnit(TNameCompare compare)
{
    g_nameCompare = compare;
}

void FinalizePackageUnit()
{
    g_nameCompare = nullptr;
    PackageManager = nullptr;
}

int ComparePackageNames(const QString& a, const QString& b)
{
    if (g_nameCompare) return g_nameCompare(a, b);
    const int result = QString::compare(a, b, Qt::CaseSensitive);
    return result < 0 ? -1 : (result > 0 ? 1 : 0);
}
