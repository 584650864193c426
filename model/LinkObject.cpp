#include "model/LinkObject.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"

namespace {

// An end that can take part in a model: assigned, owned and not being deleted.
bool IsLiveEnd(IQuilBase* end)
{
    if (!end || !end->GetOwner()) return false;
    const auto internal = com::Query<_IQuilBaseInternal>(end);
    return internal && internal->GetDeleteState() == 0;
}

IQuilLinkObject* Link(TQuilAO* object)
{
    return dynamic_cast<IQuilLinkObject*>(object);
}

} // namespace

TLinkObject::TLinkObject(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelGenerableObject(owner, scriptClassName)
{
    FNotOwnedObjects->Add(nullptr);
    FNotOwnedObjects->Add(nullptr);
}

void* TLinkObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilLinkObject>(this, iid)) return p;
    return TModelGenerableObject::GetInterface(iid);
}

com::Ptr<IQuilBase> TLinkObject::End(int index)
{
    const auto entries = com::Query<IInterfaceList>(FNotOwnedObjects);
    if (!entries || index >= entries->GetCount()) return nullptr;
    return com::Query<IQuilBase>(entries->Get(index));
}

void TLinkObject::SetEnd(int index, IQuilBase* object)
{
    const auto entries = com::Query<IInterfaceList>(FNotOwnedObjects);
    if (!entries) return;
    // Slots lost to a release are made again, so an end always lands in its own entry.
    while (entries->GetCount() <= index)
        entries->Add(nullptr);
    entries->Put(index, object);
}

void TLinkObject::Remove(IQuilBase* sender)
{
    const com::Ptr<IQuilBase> keep(Self());
    BeforeChange(3);
    const auto o1 = GetO1();
    const auto o2 = GetO2();
    if (sender && (com::SameObject(sender, o1.get()) || com::SameObject(sender, o2.get()))) {
        if (const auto owner = FOwner) {
            owner->BeforeChange(2);
            owner->RemoveOwnedObject(Self());
        }
        if (o1) o1->UnlinkObject(Self());
        if (o2) o2->UnlinkObject(Self());
    }
    TModelGenerableObject::Remove(sender);
}

void TLinkObject::UnlinkObject(IQuilBase* object)
{
    if (object && (com::SameObject(object, GetO1().get()) || com::SameObject(object, GetO2().get()))) {
        // Once removal has started the link is already going; the end is only forgotten.
        if (FDeleteState == 0) Remove(object);
        return;
    }
    TModelGenerableObject::UnlinkObject(object);
}

void TLinkObject::CheckOwnership()
{
    TModelGenerableObject::CheckOwnership();
    if (!GetO2())
        throw EQuilInternalException(
            QStringLiteral("Second Link Object has not been available!"),
            QStringLiteral("Second object of class %1 is not available in the object").arg(ClassName()),
            1000);
    if (!GetO1())
        throw EQuilInternalException(
            QStringLiteral("First Link Object has not been available!"),
            QStringLiteral("First object of class %1 is not available in the object").arg(ClassName()), 1000);
}

QString TLinkObject::GetDisplayName()
{
    const auto o1 = GetO1();
    const auto o2 = GetO2();
    return (o1 ? o1->GetName() : QString()) + (o2 ? o2->GetName() : QString()) + GetName();
}

bool TLinkObject::CheckValidity()
{
    const bool valid = TModelGenerableObject::CheckValidity();
    if (IsLiveEnd(GetO1().get()) && IsLiveEnd(GetO2().get())) return valid;
    GlobalLog->AddMessage(
        QStringLiteral("Link \"%1.%2\" has been deleted, becouse it has not valid end object.")
            .arg(ClassName(), GetName()),
        QString(), 0, kLogInformation, 0, false);
    Delete();
    return false;
}

void TLinkObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TLinkObjectFactory"));
    r.Property(
         "O1", "{EA20B26B-C3DB-4FB6-BB59-5802A3232831}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(Link(object)->GetO1()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             Link(object)->SetO1(com::Query<IQuilBase>(value.DispatchValue.get()).get());
         })
        .Caption("O1")
        .Attributes({1, 4, 33});
    r.Property(
         "O2", "{6EA18DC9-9FFE-4575-8092-31EDF90F220B}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(Link(object)->GetO2()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             Link(object)->SetO2(com::Query<IQuilBase>(value.DispatchValue.get()).get());
         })
        .Caption("O2")
        .Attributes({1, 4, 33});
}

void* _TLinkObjectInternalParams::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_ILinkObjectInternalParams>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
