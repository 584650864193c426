#include "model/common/NoteLine.h"

#include "model/Model.h"

TNoteLine::TNoteLine(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLinkObject(owner, scriptClassName)
{
}

void* TNoteLine::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<INoteLine>(this, iid)) return p;
    return TLinkObject::GetInterface(iid);
}

void TNoteLine::RestoreBackLinks()
{
    const auto o1 = GetO1();
    const auto o2 = GetO2();
    if (!o1 || !o2) return;
    TLinkObject::RestoreBackLinks();
    o1->LinkObject(Self(), QByteArray(), 0);
    o2->LinkObject(Self(), QByteArray(), 0);
}

bool TNoteLine::CheckValidity()
{
    const com::Ptr<IQuilBase> keep(Self());
    if (!TLinkObject::CheckValidity()) return false;
    if (FDeleteState != 0) return true;
    auto* model = dynamic_cast<TModel*>(GetRoot().get());
    // A model without workspaces keeps all its note lines.
    if (!model || model->GetWorkSpaceCount() == 0) return true;
    // Sub-workspaces count too: a line there shows the note line as well.
    if (model->IsShownOnAnyWorkSpace(FBaseId, true)) return true;
    Remove(Self());
    return false;
}

// ---- script members ----------------------------------------------------------------------------

void TNoteLineFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Line"));
    // Through the factory's name accessors, so it reads the fixed name.
    r.Property(
         "Name", "{7B789209-D7D1-4957-B996-9F4BC9A007FA}", WideString,
         [](TQuilAOFactory* factory, TQuilAO* object, QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->GetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         },
         [](TQuilAOFactory* factory, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TBaseFactory*>(factory)->SetNameValue(static_cast<TBase*>(object)->AsObject(),
                                                               value);
         })
        .Caption("Name")
        .Override();
}
