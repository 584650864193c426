#include "model/ModelGenerableObject.h"

#include "model/NameSuffix.h"

#include "scripting/QuilAOProperty.h"

namespace {

TModelGenerableObject* Generable(TQuilAO* object)
{
    return dynamic_cast<TModelGenerableObject*>(object);
}

// The naming-convention data as scripts reach it: only through the interface the object offers.
com::Ptr<INamingConventionSupport> NCSupport(TQuilAO* object)
{
    return com::Query<INamingConventionSupport>(static_cast<IQuilBase*>(Generable(object)));
}

} // namespace

void* TModelGenerableObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificationObject, IModelGenerableObject>(this, iid)) return p;
    if (OffersCaptionNC())
        if (void* p = com::FindInterface<ICaptionSupport, INamingConventionSupport>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

bool TModelGenerableObject::SupportsCaptionNC()
{
    return com::Query<ICaptionSupport>(Self()) && com::Query<INamingConventionSupport>(Self());
}

QString TModelGenerableObject::GetCaption()
{
    return SupportsCaptionNC() ? FCaption : QString();
}

com::Ptr<INCCaptionNameSynchronizer> TModelGenerableObject::Synchronizer()
{
    const auto root = GetRoot();
    if (!com::Query<IModel>(root)) return nullptr;
    const auto provider = com::Query<IModelNamingConvention>(root);
    const auto convention = provider ? provider->GetNamingConvention() : nullptr;
    if (!convention) return nullptr;
    return convention->GetCaptionNameSynchronizer(static_cast<INamingConventionSupport*>(this));
}

void TModelGenerableObject::SetCaption(const QString& caption)
{
    if (!SupportsCaptionNC()) return;
    const auto synchronizer = Synchronizer();
    if (!synchronizer) {
        StoreCaption(this, FCaption, caption, FName.isEmpty() || FName == FCaption);
        return;
    }
    // A name edited by hand (out of step with the old caption) is the user's and stays.
    if (!FName.isEmpty() && (!synchronizer->GetSyncNameWithCaption() || !synchronizer->IsNameInSync())) {
        StoreCaption(this, FCaption, caption, false);
        return;
    }
    StoreCaption(this, FCaption, caption, false);
    synchronizer->CommitName();
}

void TModelGenerableObject::SetName(const QString& name)
{
    TModelObject::SetName(name);
    if (FName.isEmpty()) FRNOffset = 0;
}

void TModelGenerableObject::AssignDefaultName()
{
    if (!SupportsCaptionNC() || !FCaption.isEmpty()) {
        if (FName.isEmpty()) TModelObject::AssignDefaultName();
        return;
    }
    if (FOwner) SetCaption(FOwner->GenerateChildName(Self()));
    if (!FName.isEmpty() || FCaption.isEmpty()) return;
    if (const auto synchronizer = Synchronizer())
        synchronizer->CommitName();
    else
        SetNameInternal(FCaption);
}

void TModelGenerableObject::ApplyDefaultValues()
{
    TModelObject::ApplyDefaultValues();
    FVerifyState = 0;
}

bool TModelGenerableObject::IsStoredProperty(IQuilAOProperty* property)
{
    if (property && !com::Query<INamingConventionSupport>(Self())) {
        const QString name = property->GetName();
        if (name == QLatin1String("IgnoreNC") || name == QLatin1String("RNOffset") ||
            name == QLatin1String("RNLength"))
            return false;
    }
    return TModelObject::IsStoredProperty(property);
}

void TModelGenerableObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("ModelGenerableObject"));
    r.Property(
         "RNOffset", "{F78AAD4C-BC0F-4D2A-AB8B-DC5217772529}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto nc = NCSupport(object);
             value = QuilAOIntegerValue(nc ? nc->GetRNOffset() : 0);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             if (const auto nc = NCSupport(object)) nc->SetRNOffset(value.IntValue);
         })
        .Caption("Real Name Offset")
        .Attributes({1, 50});
    r.Property(
         "RNLength", "{5A9932CD-3041-4167-BCB4-50956387C38A}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto nc = NCSupport(object);
             value = QuilAOIntegerValue(nc ? nc->GetRNLength() : 0);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             if (const auto nc = NCSupport(object)) nc->SetRNLength(value.IntValue);
         })
        .Caption("Real Name Length")
        .Attributes({1, 50});
    r.Property(
         "IgnoreNC", "{8D65A9AA-D716-4963-9448-51ED326392E6}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto nc = NCSupport(object);
             value = QuilAOBooleanValue(nc && nc->GetIgnoreNC());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             if (const auto nc = NCSupport(object)) nc->SetIgnoreNC(value.BooleanValue());
         })
        .Caption("IgnoreNC")
        .Attributes({1, 50});
    r.Property(
         "VerifyState", "{636E55AD-0F42-4CEC-9252-1704AAE31C69}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             const auto verification =
                 com::Query<IVerificationObject>(static_cast<IQuilBase*>(Generable(object)));
             value = QuilAOIntegerValue(verification ? verification->GetVerifyState() : 0);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             if (const auto verification =
                     com::Query<IVerificationObject>(static_cast<IQuilBase*>(Generable(object))))
                 verification->SetVerifyState(value.IntValue);
         })
        .Caption("Verify State")
        .Attributes({1, 3});
}
