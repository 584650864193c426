#include "physical/PERRelationView.h"

#include "model/HistoryManagerIntf.h"
#include "physical/PERCopyNames.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"

using namespace permembers;

namespace {

constexpr int kCategorySlot = 2;

com::Ptr<IHistoryManager> RelationViewHistoryOf(IQuilBase* object)
{
    const auto root = com::Query<_IQuilBaseInternal>(object ? object->GetRoot() : nullptr);
    return root ? root->GetHistoryManager() : nullptr;
}

} // namespace

TPERRelationView::TPERRelationView(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPERLinkObject(owner, scriptClassName)
{
    FViewAttributes = NewPERList(QStringLiteral("ViewAttributes"));
    FNotOwnedLists->Add(FViewAttributes.get());
    PutPERSlot(FNotOwnedObjects.get(), kCategorySlot, nullptr);
}

void* TPERRelationView::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<ICategorySupport, IPERRelationView, ICopyExtended, IPERLoadRepair>(this, iid))
        return p;
    return TPERLinkObject::GetInterface(iid);
}

void TPERRelationView::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    const auto history = CanRecordHistory() ? RelationViewHistoryOf(this) : nullptr;
    InUndoStep(history.get(), FBaseId, [&] {
        if (history) BeforeChange(3);
        for (int i = FViewAttributes->GetCount() - 1; i >= 0; --i) {
            if (i >= FViewAttributes->GetCount()) continue;
            const auto column = ItemAs<IQuilBase>(FViewAttributes.get(), i);
            RemoveAll(FViewAttributes.get(), column.get());
            if (!column) continue;
            if (const auto owner = column->GetOwner()) owner->BeforeChange(2);
            column->BeforeChange(3);
            column->Remove(Self());
        }
        TPERLinkObject::Remove(sender);
    });
}

void TPERRelationView::LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kCategoryObjectType:
        BeforeChange(2);
        PutPERSlot(FNotOwnedObjects.get(), kCategorySlot, object);
        return;
    case PERObjectType::ViewAttribute:
        BeforeChange(2);
        AddOnce(FViewAttributes.get(), object);
        return;
    default:
        TPERLinkObject::LinkObject(object, name, flags);
    }
}

void TPERRelationView::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    BeforeChange(2);
    const std::int32_t type = object ? object->GetObjectType() : flag;
    if (type == kCategoryObjectType) {
        if (!object || SameObject(PERSlotOf(FNotOwnedObjects.get(), kCategorySlot).get(), object))
            PutPERSlot(FNotOwnedObjects.get(), kCategorySlot, nullptr);
        return;
    }
    if (object && type == PERObjectType::ViewAttribute) {
        RemoveAll(FViewAttributes.get(), object);
        return;
    }
    TPERLinkObject::DoRemoveObjectLink(object, name, flag);
}

bool TPERRelationView::CheckValidity()
{
    if (!TPERLinkObject::CheckValidity()) return false;
    for (int i = FViewAttributes->GetCount() - 1; i >= 0; --i) {
        const auto column = ItemAs<IPERViewAttribute>(FViewAttributes.get(), i);
        const auto relation = column ? column->GetRelation() : nullptr;
        if (!relation || relation->GetId() != FBaseId) FViewAttributes->Delete(i);
    }
    return true;
}

com::Ptr<ICategory> TPERRelationView::GetCategory()
{
    return PERSlotAs<ICategory>(FNotOwnedObjects.get(), kCategorySlot);
}

void TPERRelationView::SetCategory(ICategory* category)
{
    PutPERSlot(FNotOwnedObjects.get(), kCategorySlot, category);
}

com::Ptr<IPERView> TPERRelationView::GetView()
{
    return com::Query<IPERView>(GetO2());
}

com::Ptr<IPERViewSource> TPERRelationView::GetSource()
{
    return com::Query<IPERViewSource>(GetO1());
}

void TPERRelationViewFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using R = IPERRelationView;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("View Relationship"));
    r.Property("Caption", "{9AB01620-7BD2-46D5-BEAC-2746D6788D5B}", WideString,
               &GetText<ICaptionSupport, &ICaptionSupport::GetCaption>,
               &SetText<ICaptionSupport, &ICaptionSupport::SetCaption>)
        .Caption("Caption")
        .Attributes({1, 43});
    r.Property("Alias", "{2D1E6AA9-DE6D-4F24-A525-AD328D7A9250}", WideString, &GetText<R, &R::GetAlias>,
               &SetText<R, &R::SetAlias>)
        .Caption("Alias")
        .Attributes({1, 3, 43});
    r.Property("ViewAttributes", "{134C32AA-61BA-40DA-B585-D3555A1E0A0C}", Dispatch,
               &GetList<R, &R::GetViewAttributes>)
        .Caption("ViewAttributes")
        .ReadOnly()
        .Attributes({1, 2, 4});
    r.Property(
         "Category", "{145DF896-9071-4021-8BA9-9886BA9565B2}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<ICategorySupport>(object)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<ICategorySupport>(object)->SetCategory(ArgAs<ICategory>(value).get());
         })
        .Caption("Category")
        .Attributes({1, 4})
        .AllowedFactories({"TCategoryFactory"});
    r.Property(
         "O1", "{EAA0E746-3E3F-467A-A51B-E496AF4B6B82}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO1(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O1")
        .Attributes({1, 4, 33})
        .AllowedFactories({"TPEREntityFactory", "TPERViewFactory"})
        .Override();
    r.Property(
         "O2", "{6A40749D-062E-4656-9E82-F174BBDA4BEB}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(FaceOf<IQuilLinkObject>(object)->GetO2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IQuilLinkObject>(object)->SetO2(ArgAs<IQuilBase>(value).get());
         })
        .Caption("O2")
        .Attributes({1, 4, 33})
        .AllowedFactories({"TPERViewFactory"})
        .Override();
}

void TPERRelationView::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    if (!original || CopyKeepsIdentities(copyManager)) return;
    const auto model = PERModelOf(this);
    NameCopy(original, Self(), model ? model->GetRelationViews().get() : nullptr);
    if (FOwner) FOwner->ObjectCreated(Self());
}
