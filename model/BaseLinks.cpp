// TBase: links between objects, references, removal, release and the reference upkeep after loading.

#include "model/Base.h"

#include "model/Consolidator.h"
#include "model/ModelBaseServices.h"
#include "model/QuilListOfLists.h"
#include "model/RootBaseIntf.h"

#include "core/QuilException.h"
#include "core/QuilListProxy.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptEngineServices.h"

#include <set>

namespace {

constexpr std::int32_t kWorkingSetType = 1080;
constexpr std::int32_t kCategory = 1000;

std::vector<com::Ptr<IInterfaceList>> ListsOfList(const com::Ptr<IInterfaceList>& lists)
{
    return ListsOfList(com::Query<IQuilList>(lists).get());
}

com::Ptr<IQuilBase> ObjectOfValue(const QuilAOVariant& value)
{
    if (value.Type != QuilAOType::Dispatch || !value.DispatchValue) return nullptr;
    return com::Query<IQuilBase>(value.DispatchValue);
}

// The link of the template for objectType; with a name (and serial 0) the first whose property
// names match it.
com::Ptr<IBaseTemplateLink> FindTemplateLink(IBaseTemplate* tpl, std::int32_t objectType,
                                             const QByteArray& name, std::int32_t serial)
{
    int position = 0;
    for (;;) {
        int found = position;
        const auto link = tpl->FindLinkFrom(objectType, found, serial);
        if (!link) return nullptr;
        if (serial != 0 || name.isEmpty()) return link;
        if (link->GetPropertyName() == name || link->GetTargetPropertyName() == name) return link;
        position = found + 1;
    }
}

} // namespace

// --- links ---

void TBase::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t objectType)
{
    LinkObjectByTemplate(object, object ? object->GetObjectType() : objectType, name, 0);
}

void TBase::LinkObjectByTemplate(IQuilBase* object)
{
    if (object) LinkObjectByTemplate(object, object->GetObjectType(), {}, 0);
}

void TBase::UnlinkObjectByTemplate(IQuilBase* object)
{
    if (object) UnlinkObjectByTemplate(object, object->GetObjectType(), {}, 0);
}

void TBase::LinkObjectByTemplate(IQuilBase* object, std::int32_t objectType, const QByteArray& name,
                                 std::int32_t serial)
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return;
    const auto link = FindTemplateLink(tpl.get(), objectType, name, serial);
    if (!link) return;
    BeforeChange(2);
    const auto opposite = link->GetOpposite();
    const QByteArray property = link->GetTargetPropertyName();
    if (opposite && opposite->GetMany()) {
        // Filed once: a second link of the same pair would outlive its single removal.
        if (const auto list = GetListProperty(property))
            if (const auto items = com::Query<IInterfaceList>(list); items && items->IndexOf(object) < 0)
                list->Add(object);
    } else {
        SetPropertyValueByName(QString::fromLatin1(property), QuilAODispatchValueOf(object));
    }
}

void TBase::UnlinkObjectByTemplate(IQuilBase* object, std::int32_t objectType, const QByteArray& name,
                                   std::int32_t serial)
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return;
    const auto link = FindTemplateLink(tpl.get(), objectType, name, serial);
    if (!link) return;
    BeforeChange(2);
    const auto opposite = link->GetOpposite();
    const QByteArray property = link->GetTargetPropertyName();
    if (opposite && opposite->GetMany()) {
        if (const auto list = GetListProperty(property)) list->Remove(object);
    } else {
        SetPropertyValueByName(QString::fromLatin1(property), QuilAODispatchValueOf(nullptr));
    }
}

void TBase::AddLink(IQuilBase* object, bool mutual)
{
    LinkObject(object, {}, 0);
    if (mutual && object) object->AddLink(Self(), false);
}

void TBase::RemoveLink(IQuilBase* object, bool mutual)
{
    RemoveObjectLink(object, 0);
    if (mutual && object) object->RemoveLink(Self(), false);
}

void TBase::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t)
{
    if (!object) return;
    if (object->GetObjectType() == kWorkingSetType) {
        FIgnoreListWorkingSet->Remove(object);
        return;
    }
    UnlinkObjectByTemplate(object, object->GetObjectType(), name, 0);
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        if (const int i = list->IndexOf(object); i >= 0) {
            list->Delete(i);
            return;
        }
}

void TBase::RemoveReference(IQuilBase* object, const QByteArray& propertyName)
{
    if (!object) return;
    QuilAOVariant value;
    GetPropertyValueByName(QString::fromLatin1(propertyName), value);
    if (value.Type != QuilAOType::Dispatch || !value.DispatchValue) return;
    if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) {
        if (const auto list = proxy->GetList()) list->Remove(object);
    } else if (const auto list = com::Query<IQuilList>(value.DispatchValue)) {
        list->Remove(object);
    } else if (const auto held = com::Query<IQuilBase>(value.DispatchValue);
               held && held->GetId() == object->GetId()) {
        SetPropertyValueByName(QString::fromLatin1(propertyName), QuilAODispatchValueOf(nullptr));
    }
}

void TBase::SetLinkedObject(const QByteArray& propertyName, IQuilBase* object)
{
    const int index = PropertyIndexOf(QString::fromLatin1(propertyName));
    const auto property = index >= 0 ? GetPropertyDef(index) : nullptr;
    if (!property || property->GetDataType() != QuilAOType::Dispatch || !property->HasAttribute(4) ||
        property->HasAttribute(2))
        return;
    QuilAOVariant value;
    GetPropertyValueByIndex(index, value);
    if (const auto old = ObjectOfValue(value)) {
        old->RemoveObjectLink(Self(), 0);
        RemoveObjectLink(old.get(), 0);
    }
    if (object) {
        object->LinkObject(Self(), {}, 0);
        LinkObject(object, {}, 0);
    }
}

void TBase::SetLinkedObjectEx(const QByteArray& propertyName, IQuilBase* object,
                              const QByteArray& linkedPropertyName)
{
    const auto takeOut = [](IQuilBase* holder, const QByteArray& property, IQuilBase* item) {
        const auto target = BaseInternal(holder);
        if (!target) return;
        TBase* base = target->AsObject();
        QuilAOVariant value;
        base->GetPropertyValueByName(QString::fromLatin1(property), value);
        if (const auto list = ListOfPropertyValue(value))
            list->Remove(item);
        else
            base->SetPropertyValueByName(QString::fromLatin1(property), QuilAODispatchValueOf(nullptr));
    };
    const auto putIn = [](IQuilBase* holder, const QByteArray& property, IQuilBase* item) {
        const auto target = BaseInternal(holder);
        if (!target) return;
        TBase* base = target->AsObject();
        QuilAOVariant value;
        base->GetPropertyValueByName(QString::fromLatin1(property), value);
        if (const auto list = ListOfPropertyValue(value))
            list->Add(item);
        else
            base->SetPropertyValueByName(QString::fromLatin1(property), QuilAODispatchValueOf(item));
    };
    QuilAOVariant value;
    GetPropertyValueByName(QString::fromLatin1(propertyName), value);
    if (const auto old = ObjectOfValue(value)) {
        takeOut(old.get(), linkedPropertyName, Self());
        takeOut(Self(), propertyName, old.get());
    }
    if (object) {
        putIn(object, linkedPropertyName, Self());
        putIn(Self(), propertyName, object);
    }
}

com::Ptr<IQuilBase> TBase::LinkWith(std::int32_t linkType, IQuilBase* object)
{
    const auto link = CreateNewObject(linkType, QString());
    if (!link) return nullptr;
    const auto linkBase = BaseInternal(link.get())->AsObject();
    linkBase->SetPropertyValueByName(QStringLiteral("O1"), QuilAODispatchValueOf(Self()));
    if (object) object->LinkObject(link.get(), {}, 0);
    linkBase->SetPropertyValueByName(QStringLiteral("O2"), QuilAODispatchValueOf(object));
    return link;
}

com::Ptr<IQuilBase> TBase::CreateLinkObject(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                            std::int32_t linkType)
{
    const auto link = CreateNewObjectInternal(linkType, false, false);
    if (!link) return nullptr;
    link->SetTagObject(tagObject);
    const QString name = GenerateNameInRoot(link.get());
    if (const auto caption = com::Query<ICaptionSupport>(link))
        caption->SetCaption(name);
    else
        link->SetName(name);
    link->BeforeChange(1);
    const auto linkBase = BaseInternal(link.get())->AsObject();
    linkBase->SetPropertyValueByName(QStringLiteral("O1"), QuilAODispatchValueOf(o1));
    linkBase->SetPropertyValueByName(QStringLiteral("O2"), QuilAODispatchValueOf(o2));
    if (o1) o1->LinkObject(link.get(), {}, 0);
    if (o2) o2->LinkObject(link.get(), {}, 0);
    link->InitNewObject();
    return link;
}

com::Ptr<IQuilBase> TBase::CreateLinkObjectNotify(IQuilBase* o1, IQuilBase* o2, IUnknown* tagObject,
                                                  std::int32_t linkType)
{
    const auto link = CreateLinkObject(o1, o2, tagObject, linkType);
    if (link) link->NotifyRootKind(6);
    return link;
}

// --- removal ---

void TBase::DeleteOwnedObjects()
{
    std::vector<com::Ptr<IQuilBase>> objects;
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (auto object = com::Query<IQuilBase>(list->Get(i))) objects.push_back(object);
    for (const auto& object : objects)
        object->Delete();
}

void TBase::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    // The step is closed on every way out, and an error inside is passed on as it was raised: a
    // step left open would swallow every later change into it.
    com::Ptr<IHistoryManager> step;
    const auto closeStep = [&step] {
        if (const auto manager = std::move(step)) manager->EndStep();
    };
    try {
        if (CanRecordHistory()) {
            const auto manager = BaseInternal(GetRoot().get())->GetHistoryManager();
            manager->BeginStep(FBaseId, QString());
            step = manager;
            BeforeChange(3);
            // The item recorded earlier in the step (as modified, say) now restores a deletion.
            manager->MarkDeleted(Self());
        }
        FDeleteState = 1;
        NotifyRootKind(8);

        for (const auto& list : ListsOfList(FNotOwnedLists.get()))
            while (list->GetCount() > 0) {
                const auto item = list->Get(0);
                list->Delete(0);
                if (const auto other = com::Query<IQuilBase>(item)) other->UnlinkObject(Self());
            }
        for (const auto& list : ListsOfList(FOwnedLists.get()))
            for (int i = list->GetCount() - 1; i >= 0; --i) {
                if (i >= list->GetCount()) continue;
                const auto item = list->Get(i);
                list->Delete(i);
                if (const auto child = com::Query<IQuilBase>(item)) child->Remove(Self());
            }
        if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects))
            for (int i = 0; i < slotList->GetCount(); ++i)
                if (const auto child = com::Query<IQuilBase>(slotList->Get(i))) {
                    slotList->Put(i, nullptr);
                    child->UnlinkObject(Self());
                    child->Remove(Self());
                }
        if (const auto slotList = com::Query<IInterfaceList>(FNotOwnedObjects))
            for (int i = 0; i < slotList->GetCount(); ++i)
                if (const auto item = slotList->Get(i)) {
                    slotList->Put(i, nullptr);
                    if (const auto other = com::Query<IQuilBase>(item)) other->UnlinkObject(Self());
                }
        if (const auto tpl = GetClassTemplate())
            for (int i = 0; i < tpl->GetLinkCount(); ++i) {
                const auto link = tpl->GetLink(i);
                const auto opposite = link ? link->GetOpposite() : nullptr;
                if (!link || !opposite || !link->GetExternal() || opposite->GetOwned() || opposite->GetMany())
                    continue;
                QuilAOVariant value;
                GetPropertyValueByName(QString::fromLatin1(link->GetTargetPropertyName()), value);
                if (const auto other = ObjectOfValue(value)) other->UnlinkObject(Self());
            }
        if (const auto root = com::Query<IQuilRootBase>(GetRoot())) root->UnindexObject(Self());
        if (const auto owner = FOwner) {
            if (const auto root = GetRoot(); root && !com::SameObject(root.get(), Self()))
                root->UnlinkObject(Self());
            closeStep();
            if (!com::SameObject(owner.get(), sender)) owner->RemoveOwnedObject(Self());
        }
        NotifyRootKind(7);
        SetOwner(nullptr);
        FHistoryManager = nullptr;
    } catch (...) {
        closeStep();
        throw;
    }
    closeStep();
}

// --- release ---

namespace {

// One step of releasing a tree. A property whose handler raises (the object in a state its class
// does not expect, say, after a damaged file) cannot be reached; the rest of the tree still goes.
template <class Step> bool ReleasingStep(Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

void TBase::ReleaseReferences()
{
    if (!FOwnedLists) return;
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const auto property = GetPropertyDef(i);
        if (!property || property->GetReadOnly() || !property->HasAttribute(4)) continue;
        const auto type = property->GetDataType();
        if (type != QuilAOType::Dispatch && type != QuilAOType::List) continue;
        ReleasingStep([&] {
            if (property->HasAttribute(2)) {
                QuilAOVariant value;
                GetPropertyValueByIndex(i, value);
                if (const auto list = ListOfPropertyValue(value)) list->Clear();
            } else {
                SetPropertyValueByIndex(i, QuilAODispatchValueOf(nullptr));
            }
        });
    }
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        list->Clear();
    FNotOwnedLists->Clear();
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        list->Clear();
    FOwnedLists->Clear();
    FOwnedObjects->Clear();
    FNotOwnedObjects->Clear();
    FHistoryManager = nullptr;
}

void TBase::ReleaseTree()
{
    if (!FOwnedLists) return;
    // Children first, so that afterwards no object of the tree refers to another. The children of
    // the owned lists are released as well as those of stored object properties: a child only
    // filed in a list would otherwise keep its cycle with this object.
    std::vector<com::Ptr<_IQuilBaseInternal>> children;
    std::set<IUnknown*> seen;
    const auto addChild = [&](IUnknown* item) {
        if (auto child = BaseInternal(item); child && seen.insert(com::Identity(item)).second)
            children.push_back(child);
    };
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            addChild(list->Get(i).get());
    if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects))
        for (int i = 0; i < slotList->GetCount(); ++i)
            addChild(slotList->Get(i).get());
    std::vector<com::Ptr<IInterfaceList>> propertyLists;
    for (int i = 0; i < GetPropertyCount(); ++i) {
        const auto property = GetPropertyDef(i);
        if (!property || property->HasAttribute(4) || property->GetDataType() != QuilAOType::Dispatch)
            continue;
        QuilAOVariant value;
        if (!ReleasingStep([&] { GetPropertyValueByIndex(i, value); })) continue;
        if (property->HasAttribute(2)) {
            const auto list = ListOfPropertyValue(value);
            if (!list) continue;
            if (property->HasAttribute(1))
                for (int j = 0; j < list->GetCount(); ++j)
                    addChild(list->Get(j).get());
            propertyLists.push_back(list);
        } else if (property->HasAttribute(1) && value.DispatchValue) {
            addChild(value.DispatchValue.get());
        }
    }
    for (const auto& child : children)
        if (!com::SameObject(child.get(), static_cast<_IQuilBaseInternal*>(this))) child->ReleaseTree();
    for (const auto& list : propertyLists)
        list->Clear();
    ReleaseReferences();
    SetOwner(nullptr);
}

// --- walking and checks ---

com::Ptr<IQuilBase> TBase::WalkTree(IQuilBase* start, void* data, const TWalkTreeCallback& callback)
{
    if (!start) return nullptr;
    bool stop = false;
    callback(start, data, stop);
    if (stop) return com::Ptr<IQuilBase>(start);
    const auto internal = BaseInternal(start);
    if (!internal) return nullptr;
    for (const auto& list : ListsOfList(internal->GetOwnedLists()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto child = com::Query<IQuilBase>(list->Get(i)))
                if (auto found = WalkTree(child.get(), data, callback)) return found;
    if (const auto slotList = internal->GetOwnedObjects())
        for (int i = 0; i < slotList->GetCount(); ++i)
            if (const auto child = com::Query<IQuilBase>(slotList->Get(i)))
                if (auto found = WalkTree(child.get(), data, callback)) return found;
    return nullptr;
}

void TBase::CheckOwnership()
{
    const auto checkOwner = [this](IQuilBase* item) {
        const auto owner = item->GetOwner();
        if (!com::SameObject(owner.get(), Self()))
            throw EQuilInternalException(
                QStringLiteral("Object %1.%2, wrong owner %3.%4")
                    .arg(ClassName(), GetName(), item->GetClassNameStr(), item->GetName()),
                QString(), 1000);
    };
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto item = com::Query<IQuilBase>(list->Get(i))) {
                checkOwner(item.get());
                item->CheckOwnership();
            }
    if (const auto slotList = com::Query<IInterfaceList>(FOwnedObjects))
        for (int i = 0; i < slotList->GetCount(); ++i)
            if (const auto item = com::Query<IQuilBase>(slotList->Get(i))) checkOwner(item.get());
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto item = com::Query<IQuilBase>(list->Get(i)))
                GlobalLog->AddMessage(GetName() + QLatin1Char('.') + item->GetName() + QLatin1Char(' ') +
                                          com::GuidToString(item->GetId()),
                                      QString(), kCategory, kLogHint, 0, false);
}

com::Ptr<IQuilList> TBase::FindObjectsByPath(const QString& path)
{
    com::Ptr<IQuilList> list;
    FindObjectsByPath(path, nullptr, list);
    return list;
}

bool TBase::FindObjectsByPath(const QString& path, IQuilBase* object, com::Ptr<IQuilList>& list)
{
    if (!list) list = com::Ptr<IQuilList>(Create<TQuilList>().get());
    const int slash = path.indexOf(QLatin1Char('/'));
    const QString segment = slash < 0 ? path : path.left(slash);
    const QString rest = slash < 0 ? QString() : path.mid(slash + 1);
    const auto lists = com::Query<IQuilListOfLists>(FOwnedLists);
    const auto named = lists ? com::Query<IInterfaceList>(lists->FindList(segment.toLatin1())) : nullptr;
    if (!object) {
        // Every object the full path reaches is searched for in turn.
        std::vector<TBase*> level{this};
        for (const QString& name : path.split(QLatin1Char('/'))) {
            std::vector<TBase*> next;
            for (TBase* base : level) {
                const auto ll = com::Query<IQuilListOfLists>(base->FOwnedLists);
                const auto l = ll ? com::Query<IInterfaceList>(ll->FindList(name.toLatin1())) : nullptr;
                for (int i = 0; l && i < l->GetCount(); ++i)
                    if (const auto child = BaseInternal(l->Get(i).get())) next.push_back(child->AsObject());
            }
            level = std::move(next);
        }
        com::Ptr<IQuilList> reached(Create<TQuilList>().get());
        for (TBase* base : level)
            reached->Add(base->Self());
        for (int i = 0; i < reached->GetCount(); ++i)
            if (const auto each = com::Query<IQuilBase>(reached->Get(i)))
                FindObjectsByPath(path, each.get(), list);
        return list->GetCount() == 0;
    }
    if (!named) return list->GetCount() == 0;
    for (int i = 0; i < named->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(named->Get(i));
        if (!item) continue;
        if (slash >= 0) {
            if (const auto child = BaseInternal(item.get()))
                child->AsObject()->FindObjectsByPath(rest, object, list);
        } else if (!com::SameObject(item.get(), object) && item->GetName() == object->GetName()) {
            list->Add(item.get());
        }
    }
    return list->GetCount() == 0;
}

// --- loading ---

namespace {

void MarkConsolidationFailed(IQuilBase* root)
{
    if (const auto rootBase = com::Query<IQuilRootBase>(root)) rootBase->SetConsolidationFailed(true);
}

} // namespace

void TBase::ReplaceConsolidatedObject(const GUID& id, IQuilList*, com::Ptr<IQuilBase>& object)
{
    object = nullptr;
    MarkConsolidationFailed(GetRoot().get());
    GlobalLog->AddMessage(QStringLiteral("Error during consolidation"),
                          QStringLiteral("%1.%2.ReplaceConsolidatedObject with ID = \"%3\"")
                              .arg(ClassName(), GetName(), com::GuidToString(id)),
                          kCategory, kLogError, 0, false);
}

void TBase::ConsolidateReferences()
{
    const auto root = GetRoot();
    const auto find = [&root](const GUID& id) { return root ? root->FindObjectById(id) : nullptr; };
    for (const auto& list : ListsOfList(FNotOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto placeholder = com::Query<_IBaseIdOnly>(list->Get(i));
            if (!placeholder || com::Query<IQuilBase>(placeholder)) continue;
            const GUID id = placeholder->GetId();
            auto found = find(id);
            if (!found) ReplaceConsolidatedObject(id, com::Query<IQuilList>(list).get(), found);
            // Without a replacement the placeholder stays, so that the reference is saved again.
            if (found) list->Put(i, found.get());
        }
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto child = com::Query<IQuilBaseSerializableExtended>(list->Get(i)))
                child->ConsolidateReferences();
    if (const auto pending = std::move(FConsolidator)) {
        com::Ptr<_IConsolidator> unresolved;
        for (int i = 0; i < pending->Count(); ++i) {
            const QByteArray name = pending->GetName(i);
            const GUID id = pending->GetId(i);
            if (const auto found = find(id)) {
                QuilAOVariant value;
                GetPropertyValueByName(QString::fromLatin1(name), value);
                if (const auto list = ListOfPropertyValue(value))
                    list->Add(found.get());
                else
                    SetPropertyValueByName(QString::fromLatin1(name), QuilAODispatchValueOf(found.get()));
                continue;
            }
            // An unknown target is kept pending (and thus saved again) instead of being dropped.
            if (!unresolved) unresolved = Create<_TConsolidator>();
            unresolved->Add(name, id);
            MarkConsolidationFailed(root.get());
            GlobalLog->AddMessage(
                QStringLiteral("Error during consolidation"),
                QStringLiteral("%1.%2.%3: referenced object with ID = \"%4\" not found")
                    .arg(ClassName(), GetName(), QString::fromLatin1(name), com::GuidToString(id)),
                kCategory, kLogError, 0, false);
        }
        FConsolidator = unresolved;
    }
    if (CreatedClassDef()) {
        SetCreatedClassDef(false);
        RegisterClassEvents();
    }
}

void TBase::RegisterClassEvents()
{
    const auto model = com::Query<IModel>(GetRoot());
    const auto modelDef = model ? model->GetModelDef() : nullptr;
    const auto find = ScriptEngineServices().FindPackageScripts;
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    if (!modelDef || !find || !manager) return;
    const QString className = GetScriptClassName();
    bool hasEvents = false;
    for (const auto& script : find(className, modelDef.get(), QStringLiteral("---")))
        hasEvents = hasEvents || script->GetScriptCategory() == kEventRegistrationCategory;
    if (!hasEvents) return;
    const com::Ptr<IScriptExecutor> executor = manager->CreateExecutor(static_cast<IQuilBase*>(this), 3);
    executor->SetFunction(QStringLiteral("RegisterEvents"));
    // A broken event script must not stop the model from loading: the script host has reported a
    // script error already; anything else is logged here.
    try {
        executor->Activate();
        VARIANT result;
        executor->Execute(result);
        executor->Deactivate(true);
    } catch (const rtl::EAbort&) {
        DeactivateQuietly(executor.get());
    } catch (const std::exception& e) {
        DeactivateQuietly(executor.get());
        const auto* quil = dynamic_cast<const EQuilException*>(&e);
        GlobalLog->AddMessage(ExceptionMessage(e), quil ? quil->Details : className, 1005, kLogError, 0,
                              false);
    }
}

void TBase::AfterLoadOwned()
{
    for (const auto& list : ListsOfList(FOwnedLists.get()))
        for (int i = 0; i < list->GetCount(); ++i)
            if (const auto child = com::Query<IQuilBaseSerializableExtended>(list->Get(i)))
                child->AfterLoad();
}

void TBase::ClearReferenceLists()
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        const auto opposite = link ? link->GetOpposite() : nullptr;
        if (!link || !opposite || !link->GetExternal() || link->GetOwned() || !opposite->GetMany()) continue;
        QuilAOVariant value;
        GetPropertyValueByName(QString::fromLatin1(link->GetTargetPropertyName()), value);
        if (const auto list = ListOfPropertyValue(value)) list->Clear();
    }
}

void TBase::RestoreBackLinks()
{
    const auto tpl = GetClassTemplate();
    if (!tpl) return;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        if (!link || !link->GetExternal() || link->GetOwned() || !link->GetMany()) continue;
        QuilAOVariant value;
        GetPropertyValueByName(QString::fromLatin1(link->GetTargetPropertyName()), value);
        if (const auto other = ObjectOfValue(value)) other->LinkObject(Self(), link->GetPropertyName(), 0);
    }
}
