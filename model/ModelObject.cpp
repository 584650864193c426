#include "model/ModelObject.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"

namespace {

IGalleryObject* Gallery(TQuilAO* object)
{
    return dynamic_cast<IGalleryObject*>(object);
}

QuilAOVariant GuidText(const GUID& id)
{
    return QuilAOWideStringValue(com::GuidToString(id));
}

// An empty text is the null GUID; anything else must be GUID text, so that no garbage is stored.
GUID ObjectIdOfText(const QuilAOVariant& value)
{
    const QString text = QuilAOVariantText(value);
    GUID id = com::NullGuid;
    if (!text.isEmpty() && !com::TryParseGuid(text, id))
        throw EQuilException(QStringLiteral("Invalid GUID: %1").arg(text));
    return id;
}

} // namespace

void* TModelObject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IGalleryObject, IModelObject>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

void TModelObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IModelObject"));
    r.Property(
         "GalleryItemID", "{A074F3B4-B465-4211-BDE2-0C53AA0495C4}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = GuidText(Gallery(object)->GetGalleryItemID());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             Gallery(object)->SetGalleryItemID(ObjectIdOfText(value));
         })
        .Caption("Gallery Item ID")
        .Attributes({1});
    r.Property(
         "GalleryID", "{37365694-20DB-4336-836F-C2D3AD0B9B9D}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = GuidText(Gallery(object)->GetGalleryID());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             Gallery(object)->SetGalleryID(ObjectIdOfText(value));
         })
        .Caption("Gallery ID")
        .Attributes({1});
    r.Property(
         "GalleryObjectID", "{34721D2D-8971-4D1B-90FE-F6AE3E368A86}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = GuidText(Gallery(object)->GetGalleryObjectID());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             Gallery(object)->SetGalleryObjectID(ObjectIdOfText(value));
         })
        .Caption("GalleryObjectID")
        .Attributes({1});
}
