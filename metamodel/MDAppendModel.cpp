#include "metamodel/MDAppendModel.h"

#include "core/QuilInterfaceList.h"
#include "metamodel/MDIntf.h"
#include "metamodel/MDModel.h"
#include "model/LinkObject.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QHash>
#include <QSet>

namespace {

// Shapes and lines belong to their diagram: they are neither matched nor copied.
bool CanBeAppended(IUnknown* object)
{
    return object && !com::Query<IWorkSpaceShape>(object) && !com::Query<IWorkSpaceLine>(object);
}

QString AppendDisplayName(IUnknown* object)
{
    const auto naming = com::Query<IQuilBaseNaming>(object);
    return naming ? naming->GetDisplayName() : QString();
}

com::Ptr<IInterfaceList> AppendListNamed(IQuilBase* object, const QString& name,
                                         com::Ptr<IInterfaceList> (_IQuilBaseInternal::*lists)())
{
    const auto internal = BaseInternal(object);
    if (!internal) return nullptr;
    for (const auto& list : ListsOfList(((*internal).*lists)().get()))
        if (const auto named = com::Query<IQuilList>(list); named && named->GetName() == name) return list;
    return nullptr;
}

QString AppendListName(IInterfaceList* list)
{
    const auto named = com::Query<IQuilList>(list);
    return named ? named->GetName() : QString();
}

} // namespace

TQuilAppendModel::TQuilAppendModel(IQuilBase* source, IQuilBase* target) : FSource(source), FTarget(target) {}

TQuilAppendModel::~TQuilAppendModel() = default;

void TQuilAppendModel::Execute()
{
    FItems.clear();
    if (!FSource || !FTarget) return;
    Collect(FSource.get(), FTarget.get());
    CreateCopies();
    DropRefusedLinks();
    RepointReferences();
}

int TQuilAppendModel::CreatedCount() const
{
    int count = 0;
    for (const auto& item : FItems)
        if (item->Copy) ++count;
    return count;
}

int TQuilAppendModel::MatchedCount() const
{
    int count = 0;
    for (const auto& item : FItems)
        if (item->Match) ++count;
    return count;
}

com::Ptr<IQuilBase> TQuilAppendModel::Lookup(const GUID& id) const
{
    for (const auto& item : FItems)
        if (item->Source->GetId() == id) return item->Match ? item->Match : item->Copy;
    return nullptr;
}

com::Ptr<IQuilBase> TQuilAppendModel::ResolveExternalReference(IQuilBase*)
{
    return nullptr;
}

bool TQuilAppendModel::CanLinkCopy(IQuilBase*, IQuilBase*, IQuilBase*)
{
    return true;
}

void TQuilAppendModel::DropRefusedLinks()
{
    for (const auto& item : FItems) {
        const auto ends = com::Query<IQuilLinkObject>(item->Source);
        if (!item->Copy || !ends) continue;
        const auto o1 = ends->GetO1() ? Lookup(ends->GetO1()->GetId()) : nullptr;
        const auto o2 = ends->GetO2() ? Lookup(ends->GetO2()->GetId()) : nullptr;
        if (CanLinkCopy(item->Copy.get(), o1.get(), o2.get())) continue;
        const auto refused = item->Copy;
        item->Copy = nullptr;
        refused->Delete();
    }
}

void TQuilAppendModel::Collect(IQuilBase* source, IQuilBase* target)
{
    const auto internal = BaseInternal(source);
    if (!internal) return;
    for (const auto& list : ListsOfList(internal->GetOwnedLists().get())) {
        const auto targetList =
            target ? AppendListNamed(target, AppendListName(list.get()), &_IQuilBaseInternal::GetOwnedLists)
                   : nullptr;
        // The target objects this list has already matched.
        QSet<IUnknown*> taken;
        for (int i = 0; i < list->GetCount(); ++i) {
            const auto object = com::Query<IQuilBase>(list->Get(i));
            if (!object || !CanBeAppended(object.get())) continue;
            com::Ptr<IQuilBase> match;
            const QString name = AppendDisplayName(object.get());
            for (int t = 0; targetList && t < targetList->GetCount(); ++t) {
                const auto candidate = com::Query<IQuilBase>(targetList->Get(t));
                if (!candidate || taken.contains(candidate.get()) || !CanBeAppended(candidate.get()))
                    continue;
                if (AppendDisplayName(candidate.get()) != name) continue;
                match = candidate;
                taken.insert(candidate.get());
                break;
            }
            auto item = std::make_unique<Item>();
            item->Source = object;
            item->Match = match;
            FItems.push_back(std::move(item));
            Collect(object.get(), match.get());
        }
    }
}

void TQuilAppendModel::CreateCopies()
{
    for (const auto& item : FItems) {
        if (item->Match) continue;
        const auto owner = item->Source->GetOwner();
        const auto targetOwner =
            !owner || owner->GetId() == FSource->GetId() ? FTarget : Lookup(owner->GetId());
        if (!targetOwner) continue;
        const auto copy = targetOwner->CreateNewObjectInternal(item->Source->GetObjectType(), false, true);
        if (!copy) continue;
        // The copy keeps the id it was made with: taking the source's too would give two objects
        // one id wherever the target already holds that id.
        const GUID id = copy->GetId();
        if (const auto editable = com::Query<IQuilBaseEditable>(copy))
            editable->AssignProperties(item->Source.get());
        if (copy->GetId() != id) copy->SetId(id);
        item->Copy = copy;
    }
}

com::Ptr<IQuilBase> TQuilAppendModel::Resolve(IQuilBase* object)
{
    if (!object) return nullptr;
    if (auto found = Lookup(object->GetId())) return found;
    return ResolveExternalReference(object);
}

void TQuilAppendModel::LinkBack(IQuilBase* referenced, IQuilBase* copy)
{
    // A link learns of its ends only through them, never the other way round.
    if (!referenced || com::Query<IQuilLinkObject>(referenced)) return;
    for (const auto& item : FItems)
        if (item->Match.get() == referenced) {
            referenced->LinkObject(copy, QByteArray(), 0);
            return;
        }
}

void TQuilAppendModel::RepointReferences()
{
    for (const auto& item : FItems) {
        if (!item->Copy) continue;
        const auto& source = item->Source;
        const auto& copy = item->Copy;
        if (const auto link = com::Query<IQuilLinkObject>(copy)) {
            const auto ends = com::Query<IQuilLinkObject>(source);
            const auto o1 = ends ? Lookup(ends->GetO1() ? ends->GetO1()->GetId() : GUID()) : nullptr;
            const auto o2 = ends ? Lookup(ends->GetO2() ? ends->GetO2()->GetId() : GUID()) : nullptr;
            link->SetO1(o1.get());
            link->SetO2(o2.get());
            LinkBack(o1.get(), copy.get());
            LinkBack(o2.get(), copy.get());
        }
        const auto internal = BaseInternal(source);
        for (const auto& list : ListsOfList(internal->GetNotOwnedLists().get())) {
            const auto target = AppendListNamed(copy.get(), AppendListName(list.get()),
                                                &_IQuilBaseInternal::GetNotOwnedLists);
            if (!target) continue;
            for (int i = 0; i < list->GetCount(); ++i) {
                const auto referenced = com::Query<IQuilBase>(list->Get(i));
                const auto found = referenced ? Lookup(referenced->GetId()) : nullptr;
                if (!found) continue;
                if (target->IndexOf(found.get()) < 0) target->Add(found.get());
                LinkBack(found.get(), copy.get());
            }
        }
        const auto objectSlots = internal->GetNotOwnedObjects();
        const auto copySlots = BaseInternal(copy)->GetNotOwnedObjects();
        for (int i = 0; objectSlots && copySlots && i < objectSlots->GetCount(); ++i) {
            const auto referenced = com::Query<IQuilBase>(objectSlots->Get(i));
            if (!referenced) continue;
            const auto found = Resolve(referenced.get());
            while (copySlots->GetCount() <= i)
                copySlots->Add(nullptr);
            copySlots->Put(i, found.get());
            LinkBack(found.get(), copy.get());
        }
    }
}

com::Ptr<IQuilBase> TMDAppendModel::ResolveExternalReference(IQuilBase* object)
{
    if (!object || object->GetObjectType() != MDObjectType::DataType) return nullptr;
    return FTarget->FindObjectById(object->GetId());
}

bool TMDAppendModel::CanLinkCopy(IQuilBase* link, IQuilBase* o1, IQuilBase* o2)
{
    if (!link || link->GetObjectType() != MDObjectType::Generalization) return true;
    auto* model = dynamic_cast<TMDModel*>(FTarget->AsObject());
    return model && o1 && o2 && model->CanLinkObjects(o1->GetId(), o2->GetId(), MDObjectType::Generalization);
}
