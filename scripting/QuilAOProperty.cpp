#include "scripting/QuilAOProperty.h"

#include "platform/rtl/Exception.h"
#include "scripting/QuilAOHooks.h"

TQuilAOProperty::TQuilAOProperty(IAbstractQuilAOClassDef* classDef)
    : TQuilAOMember(classDef), FTypeDef(New<TQuilAOMethodParamDef>())
{
}

QString TQuilAOProperty::AccessText() const
{
    QString access;
    if (FReadOnly)
        access = QStringLiteral("read");
    else if (FWriteOnly)
        access = QStringLiteral("write");
    return access.isEmpty() ? access : QStringLiteral(" ") + access + QStringLiteral(" only");
}

QString TQuilAOProperty::GetDescription()
{
    return QStringLiteral("Property ") + FTypeDef->GetDescription() + QStringLiteral(" ") + AccessText();
}

void TQuilAOProperty::SetName(const QString& name)
{
    TQuilAOMember::SetName(name);
    FTypeDef->SetName(name);
}

std::uint8_t TQuilAOProperty::GetDataType()
{
    return FTypeDef->GetDataType();
}

void TQuilAOProperty::SetDataType(std::uint8_t dataType)
{
    FTypeDef->SetDataType(dataType);
}

void TQuilAOProperty::SetGetter(TQuilAOPropertyGetter handler, TQuilAOFactory* factory)
{
    FGetter = handler;
    FGetterFactory = factory;
}

void TQuilAOProperty::SetSetter(TQuilAOPropertySetter handler, TQuilAOFactory* factory)
{
    FSetter = handler;
    FSetterFactory = factory;
}

void TQuilAOProperty::CopyTo(IQuilAOMember* target)
{
    TQuilAOMember::CopyTo(target);
    if (!target || !QuilAOMemberKind::IsProperty(target->GetKind())) return;
    com::Ptr<_IQuilAOProperty> property = com::Query<_IQuilAOProperty>(target);
    if (!property) return;
    property->SetCaption(GetCaption());
    property->SetIsDynamic(FIsDynamic);
    property->SetReadOnly(FReadOnly);
    property->SetWriteOnly(FWriteOnly);
    property->SetExtraFlag(FExtraFlag);
    property->SetTypeDef(FTypeDef.get());
    property->SetGetter(FGetter, FGetterFactory);
    property->SetSetter(FSetter, FSetterFactory);
    for (std::int32_t code : FAttributes)
        property->AddAttribute(code);
}

std::int32_t TQuilAOProperty::GetAttribute(int index)
{
    if (index < 0 || index >= GetAttributeCount()) throw rtl::EListError::IndexOutOfBounds(index);
    return FAttributes[static_cast<std::size_t>(index)];
}

int TQuilAOProperty::AddAttribute(std::int32_t code)
{
    if (IndexOfAttribute(code) >= 0) return -1;
    FAttributes.push_back(code);
    return GetAttributeCount() - 1;
}

int TQuilAOProperty::IndexOfAttribute(std::int32_t code)
{
    for (int i = 0; i < GetAttributeCount(); ++i)
        if (FAttributes[static_cast<std::size_t>(i)] == code) return i;
    return -1;
}

void* TQuilAOProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOProperty, _IQuilAOProperty, _IPropertyAttributes>(this, iid))
        return p;
    return TQuilAOMember::GetInterface(iid);
}

// --- TQuilAOExtProperty ---

QString TQuilAOExtProperty::GetDescription()
{
    return QStringLiteral("External Property ") + FTypeDef->GetDescription() + QStringLiteral(" ") +
           AccessText();
}

void CopyExternalSource(IExternalSource* source, TQuilAOSerializableWrappableObject& target)
{
    auto* own = dynamic_cast<TQuilAOSerializableWrappableObject*>(source);
    if (!own) return;
    com::Ptr<IUnknown> child = target.CreateChild(own->GetSerializationKind());
    com::Ptr<IExternalSource> copy = com::Query<IExternalSource>(child);
    if (!copy) return;
    if (com::Ptr<INamedObject> named = com::Query<INamedObject>(copy)) named->SetName(own->GetName());
    source->AssignTo(copy.get());
    target.AddChild(copy.get());
}

void TQuilAOExtProperty::CopyTo(IQuilAOMember* target)
{
    TQuilAOProperty::CopyTo(target);
    auto* holder = dynamic_cast<TQuilAOProperty*>(target);
    if (!holder) return;
    holder->SetDefaultValue(FDefaultValue);
    if (FGetterSource) CopyExternalSource(FGetterSource.get(), *holder);
    if (FSetterSource) CopyExternalSource(FSetterSource.get(), *holder);
}

void TQuilAOExtProperty::ReleaseReferences()
{
    TQuilAOProperty::ReleaseReferences();
    FGetterSource = nullptr;
    FSetterSource = nullptr;
    FPackage = nullptr;
    FOwnerObject = nullptr;
}

void TQuilAOExtProperty::WriteReport(QStringList& lines)
{
    if (!FPackage && !FOwnerObject) return;
    lines.append(FName + QLatin1Char(';') + ExtMemberDefinerName(FPackage.get(), FOwnerObject.get()));
}

com::Ptr<IUnknown> TQuilAOExtProperty::CreateChild(std::int32_t kind)
{
    if (kind != 405 && kind != 406) return TQuilAOProperty::CreateChild(kind);
    return CreateExternalSourceChild(kind, this);
}

void TQuilAOExtProperty::AddChild(IUnknown* child)
{
    TQuilAOSerializableWrappableObject* own = AsSerializable(child);
    const std::int32_t kind = own ? own->GetSerializationKind() : -1;
    com::Ptr<IExternalSource> source =
        kind == 405 || kind == 406 ? com::Query<IExternalSource>(own) : nullptr;
    if (!source)
        TQuilAOProperty::AddChild(child);
    else if (kind == 405)
        FGetterSource = source;
    else
        FSetterSource = source;
}

void* TQuilAOExtProperty::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IQuilAOExtMemberOwner, IQuilAOExtMemberOwner, _IQuilAOExtProperty,
                                     IQuilAOExtProperty>(this, iid))
        return p;
    return TQuilAOProperty::GetInterface(iid);
}

QString ExtMemberDefinerName(IUnknown* package, IUnknown* ownerObject)
{
    if (package) {
        if (auto name = QuilAOHooks().PackageNameOf) return name(package);
        if (com::Ptr<INamedObject> named = com::Query<INamedObject>(package)) return named->GetName();
        return QString();
    }
    if (ownerObject)
        if (auto name = QuilAOHooks().OwnerNameOf) return name(ownerObject);
    return QString();
}

com::Ptr<IUnknown> CreateExternalSourceChild(std::int32_t kind, IQuilBaseCore* owner)
{
    auto create = QuilAOHooks().CreateExternalSource;
    return create ? com::Ptr<IUnknown>(create(kind, owner).get()) : nullptr;
}
