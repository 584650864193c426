#include "packages/items/TemplateLink.h"

#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOProperty.h"

namespace {

TTemplateLink* LinkOf(TQuilAO* object)
{
    return dynamic_cast<TTemplateLink*>(object);
}

ITemplateLink* EndOf(TQuilAO* object)
{
    return static_cast<ITemplateLink*>(LinkOf(object));
}

template <bool (ITemplateLink::*Getter)()>
void FlagGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((EndOf(object)->*Getter)());
}

template <void (ITemplateLink::*Setter)(bool)>
void FlagSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (EndOf(object)->*Setter)(value.BooleanValue());
}

void ObjectTypeGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue(EndOf(object)->GetObjectType());
}

void ObjectTypeSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    EndOf(object)->SetObjectType(value.IntValue);
}

void ClassNameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(QString::fromLatin1(EndOf(object)->GetClassName()));
}

void ClassNameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    EndOf(object)->SetClassName(QuilAOVariantText(value).toLatin1());
}

// "Mandatory" and "Disabled" are kept for older scripts: reading yields nothing, writing is ignored.
void NothingGetter(TQuilAOFactory*, TQuilAO*, QuilAOVariant& value)
{
    value = QuilAOVariant();
}

void NothingSetter(TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {}

} // namespace

void TTemplateLinkFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    using namespace QuilAOType;
    r.Property("Many", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D601}", Boolean,
               &FlagGetter<&ITemplateLink::GetMany>, &FlagSetter<&ITemplateLink::SetMany>)
        .Caption("Many")
        .Attributes({1});
    r.Property("Mandatory", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D602}", Boolean, &NothingGetter, &NothingSetter)
        .Caption("Mandatory")
        .Attributes({1, 31});
    r.Property("Disabled", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D603}", Boolean, &NothingGetter, &NothingSetter)
        .Caption("Disabled")
        .Attributes({1, 31});
    r.Property("QuilAOObjectType", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D604}", Integer, &ObjectTypeGetter,
               &ObjectTypeSetter)
        .Caption("Association Object Type")
        .Attributes({1});
    r.Property("QuilAOClassName", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D605}", String, &ClassNameGetter,
               &ClassNameSetter)
        .Caption("Association Name")
        .Attributes({1});
    r.Property("Owned", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D606}", Boolean,
               &FlagGetter<&ITemplateLink::GetOwned>, &FlagSetter<&ITemplateLink::SetOwned>)
        .Caption("Owned")
        .Attributes({1});
    r.Property(
         "RoleName", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D607}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(EndOf(object)->GetRoleName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             EndOf(object)->SetRoleName(QuilAOVariantText(value));
         })
        .Caption("Role Name")
        .Attributes({1});
    r.Property("ClassName", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D608}", String, &ClassNameGetter,
               &ClassNameSetter)
        .Caption("Class Name")
        .Attributes({1, 31});
    r.Property("ObjectType", "{0F6C3B82-4D19-4E7A-9A53-71C8E2B4D609}", Integer, &ObjectTypeGetter,
               &ObjectTypeSetter)
        .Caption("Object Type")
        .Attributes({1, 31});
}

TTemplateLink::TTemplateLink()
{
    FObjectType = PackageObjectType::TemplateLink;
}

void* TTemplateLink::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ITemplateLink, IQuilBaseSerializable>(this, iid)) return p;
    return TQuilAOScriptingSerializable::GetInterface(iid);
}

bool TTemplateLink::IsStoredProperty(IQuilAOProperty* property)
{
    return property && property->HasAttribute(1);
}
