#include "scripting/BaseTemplate.h"

#include "core/ListIndex.h"
#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/BaseTemplateManager.h"

#include <algorithm>

namespace {

// A reference association: neither end owns.
bool IsReference(IBaseTemplateLink* link)
{
    if (link->GetOwned()) return false;
    const com::Ptr<IBaseTemplateLink> opposite = link->GetOpposite();
    return !opposite || !opposite->GetOwned();
}

bool MatchesSerial(IBaseTemplateLink* link, std::int32_t serial)
{
    if (serial == 0 || link->GetSerial() == serial) return true;
    const com::Ptr<IBaseTemplateLink> opposite = link->GetOpposite();
    return opposite && opposite->GetSerial() == serial;
}

bool TargetHasObjectType(IBaseTemplateLink* link, std::int32_t objectType)
{
    const com::Ptr<IBaseTemplate> target = link->GetTargetTemplate();
    return target && target->GetObjectType() == objectType;
}

void FillFromPackageEnd(IBaseTemplateLink* link, IBaseTemplateAssociationEnd* end,
                        IBaseTemplateAssociation* association)
{
    link->SetExternal(association->GetExternal());
    link->SetMany(end->GetMany());
    const QString role = end->GetRoleName();
    link->SetPropertyName(rtl::ToAnsi(role.isEmpty() ? end->GetName() : role));
    link->SetFromPackage(true);
    link->SetOwned(end->GetOwned());
    link->SetAssociationId(association->GetId());
}

} // namespace

[[noreturn]] void RaiseInvalidTargetClass(const QByteArray& className, IBaseTemplateAssociation* association)
{
    const com::Ptr<IBaseTemplatePackage> package = association->GetPackage();
    throw EQuilException(QStringLiteral("Invalid target class \"%1\" in association \"%2\".\"")
                             .arg(rtl::FromAnsi(className), association->GetName()),
                         QStringLiteral("Package: \"%1\"").arg(package ? package->GetName() : QString()),
                         1047, 4, 0);
}

TBaseTemplate::TBaseTemplate(IBaseTemplateManager* manager) : FManager(manager) {}

TBaseTemplate::~TBaseTemplate() = default;

void* TBaseTemplate::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IBaseTemplate, IBaseTemplateInternal>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::GetOwnerLink()
{
    for (const com::Ptr<IBaseTemplateLink>& link : FLinks) {
        const com::Ptr<IBaseTemplateLink> opposite = link->GetOpposite();
        if (opposite && opposite->GetOwned()) return link;
    }
    return nullptr;
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::GetOwnerEnd()
{
    const com::Ptr<IBaseTemplateLink> link = GetOwnerLink();
    return link ? link->GetOpposite() : nullptr;
}

void TBaseTemplate::AddLink(IBaseTemplateLink* link)
{
    FLinks.emplace_back(link);
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::CreateAssociation(IBaseTemplate* other)
{
    const std::int32_t ownSerial = FManager ? FManager->NextSerial() : 0;
    const std::int32_t otherSerial = FManager ? FManager->NextSerial() : 0;
    const com::Ptr<IBaseTemplateLink> own = Create<TBaseTemplateLink>(this, ownSerial);
    const com::Ptr<IBaseTemplateLink> opposite = Create<TBaseTemplateLink>(other, otherSerial);
    own->SetOpposite(opposite.get());
    opposite->SetOpposite(own.get());
    AddLink(own.get());
    other->AddLink(opposite.get());
    return own;
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::GetLink(int index)
{
    CheckListIndex(index, GetLinkCount());
    return FLinks[index];
}

com::Ptr<IBaseTemplate> TBaseTemplate::FindTargetTemplate(std::int32_t objectType)
{
    for (const com::Ptr<IBaseTemplateLink>& link : FLinks) {
        com::Ptr<IBaseTemplate> target = link->GetTargetTemplate();
        if (target && target->GetObjectType() == objectType) return target;
    }
    return nullptr;
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::FindLink(std::int32_t objectType, std::int32_t serial)
{
    int position = 0;
    return FindLinkFrom(objectType, position, serial);
}

com::Ptr<IBaseTemplateLink> TBaseTemplate::FindLinkFrom(std::int32_t objectType, int& position,
                                                        std::int32_t serial)
{
    for (int i = std::max(position, 0); i < GetLinkCount(); ++i) {
        IBaseTemplateLink* link = FLinks[i].get();
        if (!IsReference(link) || !TargetHasObjectType(link, objectType) || !MatchesSerial(link, serial))
            continue;
        position = i;
        return FLinks[i];
    }
    return nullptr;
}

void TBaseTemplate::ForEachOwnedLink(const TBaseTemplateLinkCallback& callback)
{
    // Over a copy: a callback may add links to this template.
    const std::vector<com::Ptr<IBaseTemplateLink>> links = FLinks;
    for (const com::Ptr<IBaseTemplateLink>& link : links)
        if (link->GetOwned()) callback(link.get(), link->GetTargetTemplate().get());
}

void TBaseTemplate::ForEachLink(const TBaseTemplateLinkCallback& callback)
{
    const std::vector<com::Ptr<IBaseTemplateLink>> links = FLinks;
    for (const com::Ptr<IBaseTemplateLink>& link : links)
        callback(link.get(), link->GetTargetTemplate().get());
}

void TBaseTemplate::ClearLinks()
{
    // The links may hold the last references to this template.
    const com::Ptr<IBaseTemplate> self(this);
    for (auto it = FLinks.rbegin(); it != FLinks.rend(); ++it)
        if (const auto internal = com::Query<IBaseTemplateLinkInternal>(*it)) internal->ReleaseReferences();
    std::vector<com::Ptr<IBaseTemplateLink>> old;
    old.swap(FLinks);
}

void TBaseTemplate::AddTemplateLinks(const std::vector<com::Ptr<IBaseTemplateAssociation>>& associations)
{
    for (const com::Ptr<IBaseTemplateAssociation>& association : associations) {
        if (!association) continue;
        const com::Ptr<IBaseTemplateAssociationEnd> end1 = association->GetEnd1();
        const com::Ptr<IBaseTemplateAssociationEnd> end2 = association->GetEnd2();
        // A half-declared association cannot give a pair of ends.
        if (!end1 || !end2) continue;
        const com::Ptr<IBaseTemplateAssociationEnd>& targetEnd =
            end2->GetObjectType() == FObjectType ? end1 : end2;
        const QByteArray targetClass = targetEnd->GetClassName();
        const com::Ptr<IBaseTemplate> target =
            FManager ? FManager->FindTemplateByName(targetClass, false) : nullptr;
        if (!target) RaiseInvalidTargetClass(targetClass, association.get());
        AddTemplateLink(target.get(), association.get());
    }
}

void TBaseTemplate::AddTemplateLink(IBaseTemplate* target, IBaseTemplateAssociation* association)
{
    if (!target || !association) return;
    const GUID id = association->GetId();
    for (const com::Ptr<IBaseTemplateLink>& link : FLinks)
        if (link->GetAssociationId() == id) return;
    com::Ptr<IBaseTemplateAssociationEnd> ownEnd = association->GetEnd1();
    com::Ptr<IBaseTemplateAssociationEnd> otherEnd = association->GetEnd2();
    if (!ownEnd || !otherEnd) return;
    if (ownEnd->GetObjectType() != FObjectType) ownEnd.swap(otherEnd);
    const com::Ptr<IBaseTemplateLink> own = CreateAssociation(target);
    FillFromPackageEnd(own.get(), ownEnd.get(), association);
    FillFromPackageEnd(own->GetOpposite().get(), otherEnd.get(), association);
}
