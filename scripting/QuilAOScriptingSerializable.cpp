#include "scripting/QuilAOScriptingSerializable.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOProperty.h"

namespace {

TQuilAOScriptingSerializable* SerializableOf(TQuilAO* object)
{
    return dynamic_cast<TQuilAOScriptingSerializable*>(object);
}

void IdGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    if (TQuilAOScriptingSerializable* self = SerializableOf(object))
        value = QuilAOStringValue(com::GuidToString(self->GetId()));
}

void IdSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    TQuilAOScriptingSerializable* self = SerializableOf(object);
    if (!self) return;
    const QString text = QuilAOVariantText(value);
    GUID id;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    self->SetId(id);
}

void NameGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    if (TQuilAOScriptingSerializable* self = SerializableOf(object))
        value = QuilAOStringValue(self->GetName());
}

void NameSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    if (TQuilAOScriptingSerializable* self = SerializableOf(object)) self->SetName(QuilAOVariantText(value));
}

void ObjectTypeGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    if (TQuilAOScriptingSerializable* self = SerializableOf(object))
        value = QuilAOIntegerValue(self->GetObjectType());
}

} // namespace

TQuilAOScriptingSerializable::TQuilAOScriptingSerializable(const QString& key) : TQuilAOScripting(key) {}

void* TQuilAOScriptingSerializable::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOScriptingSerializable>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

const TQuilAOFactoryClass* TQuilAOScriptingSerializable::GetQuilAOFactoryClass() const
{
    return &TQuilAOScriptingSerializableFactory::StaticClass();
}

QString TQuilAOScriptingSerializable::GetName()
{
    return rtl::FromAnsi(FName);
}

void TQuilAOScriptingSerializable::SetName(const QString& name)
{
    FName = rtl::ToAnsi(name);
}

bool TQuilAOScriptingSerializable::IsStoredProperty(IUnknown* property)
{
    const com::Ptr<IQuilAOProperty> definition = com::Query<IQuilAOProperty>(property);
    return definition && definition->HasAttribute(1);
}

void TQuilAOScriptingSerializableFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Id", "{CB2EA2A0-4B9B-4D77-BD32-6E5F9DF8F5BA}", String, &IdGetter, &IdSetter)
        .Caption("Id")
        .Attributes({1});
    // Scripts read the name only; the setter serves loading.
    r.Property("Name", "{B4269937-39A6-4D7A-94C9-641EACD203A5}", String, &NameGetter, &NameSetter)
        .Caption("Name")
        .ReadOnly()
        .Attributes({1});
    r.Property("ObjectType", "{1F90271F-5609-4969-93C7-1D2D0D5BE65A}", Integer, &ObjectTypeGetter)
        .Caption("Object Type")
        .ReadOnly();
}
