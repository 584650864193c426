#include "packages/items/ExtQuilAOClassDef.h"

#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/PropertyListView.h"
#include "model/QuilCustomObject.h"
#include "packages/items/DefaultValue.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOMember.h"
#include "scripting/QuilAOProperty.h"

namespace {

// The attribute code of list-valued properties.
constexpr std::int32_t kListAttribute = 2;

TExtQuilAOClassDef* DefinitionOf(TQuilAO* object)
{
    return dynamic_cast<TExtQuilAOClassDef*>(object);
}

template <QString (TExtQuilAOClassDef::*Getter)()>
void TextGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue((DefinitionOf(object)->*Getter)());
}

template <void (TExtQuilAOClassDef::*Setter)(const QString&)>
void TextSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (DefinitionOf(object)->*Setter)(QuilAOVariantText(value));
}

template <std::int32_t (TExtQuilAOClassDef::*Getter)()>
void IntegerGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((DefinitionOf(object)->*Getter)());
}

template <void (TExtQuilAOClassDef::*Setter)(std::int32_t)>
void IntegerSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (DefinitionOf(object)->*Setter)(value.IntValue);
}

QString PackageNameOf(IQuilBase* item)
{
    const auto owner = item ? item->GetOwner() : nullptr;
    return owner ? owner->GetName() : QString();
}

// The members of the list, from the last, whose name is name (a to z compared without case).
com::Ptr<IQuilAOProperty> FindProperty(IAbstractQuilAOClassDef* classDef, const QString& name)
{
    const auto members = classDef->GetMemberList();
    if (!members) return nullptr;
    const QString upper = rtl::AnsiAsciiUpper(name);
    for (int i = members->GetCount() - 1; i >= 0; --i) {
        const auto member = com::Query<IQuilAOMember>(members->Get(i));
        if (member && QuilAOMemberKind::IsProperty(member->GetKind()) && member->GetUpperName() == upper)
            return com::Query<IQuilAOProperty>(member);
    }
    return nullptr;
}

void ApplyDefaults(IQuilBase* container, IAbstractQuilAOClassDef* classDef)
{
    const auto holder = com::Query<IDefaultValuesContainer>(container);
    const auto values = holder ? holder->GetDefaultValues() : nullptr;
    if (!values) return;
    for (int i = 0; i < values->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(values->Get(i));
        const auto value = com::Query<IDefaultValue>(item);
        if (!value) continue;
        if (const auto property = FindProperty(classDef, item->GetName())) {
            property->SetDefaultValue(value->GetValue());
            continue;
        }
        GlobalLog->AddMessage(QStringLiteral("Error during set of default value."),
                              QStringLiteral("Property \"%1\" in class \"%2\" has not been found.")
                                  .arg(item->GetName(), classDef->GetName()),
                              PackageLogCategory, kLogHint, 0, false);
    }
}

} // namespace

// ---- members -----------------------------------------------------------------------------------

void TExtQuilAOClassDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    using namespace QuilAOType;
    r.Property(
         "ParentFactoryName", "{D58D7512-00C2-4F48-8E52-8EF0C6194B0B}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(DefinitionOf(object)->GetParentFactoryName());
         },
         &TextSetter<&TExtQuilAOClassDef::SetParentFactoryName>)
        .Caption("Parent Factory Name")
        .Attributes({1, 16});
    r.Property("ParentClassType", "{F8FBE7FD-AD08-4A75-B5C3-D5E77FFD8B47}", Integer,
               &IntegerGetter<&TExtQuilAOClassDef::GetParentClassType>,
               &IntegerSetter<&TExtQuilAOClassDef::SetParentClassType>)
        .Caption("Parent Class Type")
        .Attributes({1});
    r.Property("ObjectType", "{E2FEDC6E-67BC-4587-8801-1312BED12D14}", Integer,
               &IntegerGetter<&TExtQuilAOClassDef::GetQuilAOObjectType>,
               &IntegerSetter<&TExtQuilAOClassDef::SetQuilAOObjectType>)
        .Attributes({1, 16, 31});
    r.Property("DefaultName", "{BF735DCE-5C79-424F-B68A-650480847FAA}", WideString,
               &TextGetter<&TExtQuilAOClassDef::GetDefaultName>,
               &TextSetter<&TExtQuilAOClassDef::SetDefaultName>)
        .Caption("Default name")
        .Attributes({1});
    r.Property("QuilAOObjectType", "{06DB8CCB-BDD8-4D08-BC4B-BEDF0C74BEAF}", Integer,
               &IntegerGetter<&TExtQuilAOClassDef::GetQuilAOObjectType>,
               &IntegerSetter<&TExtQuilAOClassDef::SetQuilAOObjectType>)
        .Attributes({1, 16});
    r.Property(
         "Abstract", "{178A193E-F14E-4BE4-877B-B4EEDE631E05}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(DefinitionOf(object)->GetAbstract());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             DefinitionOf(object)->SetAbstract(value.BooleanValue());
         })
        .Attributes({1, 16});
    r.Property("QuilAOClassCaption", "{AF1A9BC2-FA8D-4314-910E-E7F0DAEB4101}", WideString,
               &TextGetter<&TExtQuilAOClassDef::GetClassCaption>,
               &TextSetter<&TExtQuilAOClassDef::SetClassCaption>)
        .Caption("QuilAOClassCaption")
        .Attributes({1});
    // Writing has no effect.
    r.Property(
         "Members", "{4775CA50-D2FC-40A5-ACEA-D111657DA56A}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value =
                 QuilAODispatchValue(com::Query<IDispatch>(DefinitionOf(object)->GetStoredMembers()).get());
         },
         [](TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {})
        .Caption("Members")
        .Attributes({1, 2});
}

// ---- scripting definitions in package files ---------------------------------------------------------

TQuilAOSerializableDefinition::TQuilAOSerializableDefinition(TQuilAOSerializableWrappableObject* definition,
                                                             IDispatch* wrapper)
    : FDefinition(definition), FKeepDefinition(static_cast<INamedObject*>(definition)), FWrapper(wrapper),
      FScripting(com::Query<IQuilAO>(wrapper))
{
}

com::Ptr<TQuilAOSerializableDefinition> TQuilAOSerializableDefinition::For(IUnknown* object)
{
    TQuilAOSerializableWrappableObject* definition = AsSerializable(object);
    if (!definition) return nullptr;
    const QString wrapperClass = definition->GetWrapperClass();
    if (wrapperClass.isEmpty()) return nullptr;
    const auto wrapper = CreateQuilAOWrapper(wrapperClass, static_cast<INamedObject*>(definition));
    if (!com::Query<IQuilAO>(wrapper)) return nullptr;
    return Create<TQuilAOSerializableDefinition>(definition, wrapper.get());
}

com::Ptr<IUnknown> TQuilAOSerializableDefinition::Adapted(IUnknown* object)
{
    if (const auto adapter = For(object))
        return com::Ptr<IUnknown>(static_cast<IQuilBaseSerializable*>(adapter.get()));
    return com::Ptr<IUnknown>(object);
}

void* TQuilAOSerializableDefinition::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore, IQuilBaseSerializable, IQuilAO, IDispatch>(this, iid))
        return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

HRESULT TQuilAOSerializableDefinition::QueryInterface(const IID& iid, void** object)
{
    const HRESULT own = TQuilInterfacedObject::QueryInterface(iid, object);
    if (own != E_NOINTERFACE) return own;
    return FWrapper->QueryInterface(iid, object);
}

bool TQuilAOSerializableDefinition::IsOfClass(const QByteArray& className)
{
    return className.isEmpty() ||
           rtl::AnsiAsciiUpper(rtl::FromAnsi(className)) == rtl::AnsiAsciiUpper(GetScriptClassName());
}

QByteArray TQuilAOSerializableDefinition::GetScriptClassNameA()
{
    return rtl::ToAnsi(GetScriptClassName());
}

bool TQuilAOSerializableDefinition::IsStoredProperty(IQuilAOProperty* property)
{
    return FDefinition->IsStoredProperty(property);
}

com::Ptr<IQuilBaseSerializable>
TQuilAOSerializableDefinition::CreateObjectForLoading(std::int32_t objectType, const QByteArray& className)
{
    const auto child = For(FDefinition->CreateChild(objectType).get());
    if (!child || !child->IsOfClass(className)) return nullptr;
    return com::Ptr<IQuilBaseSerializable>(child.get());
}

void TQuilAOSerializableDefinition::AddLoadedChild(IUnknown* object)
{
    auto* child = dynamic_cast<TQuilAOSerializableDefinition*>(object);
    if (child) FDefinition->AddChild(static_cast<INamedObject*>(child->Definition()));
}

void TQuilAOSerializableDefinition::GetPropertyValueByIndex(int propertyIndex, QuilAOVariant& value)
{
    FScripting->GetPropertyValueByIndex(propertyIndex, value);
    if (!value.DispatchValue) return;
    const auto members = FScripting->GetMemberList();
    const auto property = members ? members->GetProperty(propertyIndex) : nullptr;
    if (!property || (property->GetDataType() & 0x7F) != QuilAOType::Dispatch) return;
    if (!property->HasAttribute(kListAttribute)) {
        value = QuilAODispatchValue(com::Query<IDispatch>(Adapted(value.DispatchValue.get())).get());
        return;
    }
    const ListView items = ListOf(value);
    if (!items) return;
    const auto adapted = Create<TQuilList>();
    for (int i = 0; i < items.Count(); ++i)
        adapted->Add(Adapted(items.Get(i).get()).get());
    value = QuilAODispatchValue(com::Query<IDispatch>(adapted).get());
}

// ---- the class definition of the item -------------------------------------------------------------

void* _TExtQuilAOClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<_IExtQuilAOClassDef>(this, iid)) return p;
    return TAbstractQuilAOClassDef::GetInterface(iid);
}

// ---- the item ------------------------------------------------------------------------------------

TExtQuilAOClassDef::~TExtQuilAOClassDef()
{
    ReleaseClassDef();
}

void* TExtQuilAOClassDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExtQuilAOClassDefDebug, IExtQuilAOClassDef>(this, iid)) return p;
    return TPackageLoadableItem::GetInterface(iid);
}

void TExtQuilAOClassDef::EnsureClassDef()
{
    if (!FClassDef) FClassDef = Create<_TExtQuilAOClassDef>(GetName());
}

void TExtQuilAOClassDef::ReleaseClassDef()
{
    // The members refer back to the class definition; releasing breaks the ring.
    if (FClassDef) FClassDef->ReleaseReferences();
    FClassDef = nullptr;
}

com::Ptr<IAbstractQuilAOClassDef> TExtQuilAOClassDef::GetExtClassDef()
{
    return com::Ptr<IAbstractQuilAOClassDef>(static_cast<IAbstractQuilAOClassDef*>(FClassDef.get()));
}

void TExtQuilAOClassDef::InitNewObject()
{
    TPackageLoadableItem::InitNewObject();
    EnsureClassDef();
}

void TExtQuilAOClassDef::Load()
{
    if (IsLoaded()) return;
    EnsureClassDef();
    FMemberOrigin = 0;
    const int before = FClassDef->GetMemberList()->GetCount();
    QString reason;
    try {
        TPackageLoadableItem::Load();
    } catch (const std::exception& e) {
        // Read, but the notification failed: that is not a failed read.
        if (FLoaded) throw;
        const auto* error = dynamic_cast<const rtl::Exception*>(&e);
        reason = error ? error->Message() : QString::fromUtf8(e.what());
    }
    if (FLoaded) return;
    // A read that failed half-way leaves no members behind, so the next attempt starts clean.
    DropMembersFrom(before);
    throw EQuilInternalException(
        QStringLiteral("Definition of interface '%1' can't be deserialized").arg(GetName()), reason,
        PackageLogCategory, 0);
}

void TExtQuilAOClassDef::DropMembersFrom(int count)
{
    const auto members = FClassDef ? FClassDef->GetMemberList() : nullptr;
    for (int i = members ? members->GetCount() - 1 : -1; i >= count; --i) {
        const auto member = com::Query<_IQuilAOMember>(members->Get(i));
        members->Delete(i);
        if (member) member->ReleaseReferences();
    }
}

com::Ptr<IQuilBaseSerializable> TExtQuilAOClassDef::CreateObjectForLoading(std::int32_t objectType,
                                                                           const QByteArray& className)
{
    EnsureClassDef();
    const int before = FClassDef->GetMemberList()->GetCount();
    const auto member = com::Query<IQuilAOMember>(FClassDef->CreateChild(objectType));
    if (!member) return nullptr;
    const auto loaded = TQuilAOSerializableDefinition::For(member.get());
    if (!loaded || !loaded->IsOfClass(className)) {
        DropMembersFrom(before);
        return nullptr;
    }
    if (const auto owner = com::Query<_IQuilAOExtMemberOwner>(member))
        if (const auto package = com::Query<IPackage>(FOwner)) owner->SetPackage(package.get());
    loaded->SetOrigin(FMemberOrigin);
    return com::Ptr<IQuilBaseSerializable>(loaded.get());
}

void TExtQuilAOClassDef::Deserialize()
{
    Load();
}

bool TExtQuilAOClassDef::IsStoredProperty(IQuilAOProperty* property)
{
    const auto package = com::Query<IPackage>(FOwner);
    if (package && package->GetLoadState() == 6)
        return property->HasAttribute(PackagePassAttribute::SecondPass);
    return property->HasAttribute(PackagePassAttribute::Stored);
}

void TExtQuilAOClassDef::ExtendClassDef(IAbstractQuilAOClassDef* target)
{
    if (!target) return;
    if (!IsLoaded()) Load();
    auto* targetDef = dynamic_cast<TAbstractQuilAOClassDef*>(target);
    if (FClassDef && targetDef) {
        const auto members = FClassDef->GetMemberList();
        for (int i = 0; i < members->GetCount(); ++i) {
            const auto member = com::Query<IQuilAOMember>(members->Get(i));
            auto* serializable = AsSerializable(member.get());
            if (!serializable) continue;
            const auto created =
                com::Query<IQuilAOMember>(targetDef->CreateChild(serializable->GetSerializationKind()));
            if (!created) continue;
            if (const auto origin = com::Query<_IQuilAOExtMemberOwner>(created))
                origin->SetOwnerObject(static_cast<IQuilBase*>(this));
            // The target gave a property its slots when it took it; the copy must not move them.
            const bool property = created->GetKind() == QuilAOMemberKind::ExtProperty;
            const auto propertySlots = property ? com::Query<_IQuilAOProperty>(created) : nullptr;
            const auto asProperty = property ? com::Query<IQuilAOProperty>(created) : nullptr;
            const std::int32_t dynamicIndex = asProperty ? asProperty->GetDynamicIndex() : -1;
            const std::int32_t propertyIndex = asProperty ? asProperty->GetPropertyIndex() : -1;
            if (const auto source = com::Query<_IQuilAOMember>(member)) source->CopyTo(created.get());
            if (propertySlots) {
                propertySlots->SetDynamicIndex(dynamicIndex);
                propertySlots->SetPropertyIndex(propertyIndex);
            }
        }
    }
    if (!FDefaultName.isEmpty())
        if (auto* custom = dynamic_cast<TQuilCustomObjectClassDef*>(target))
            custom->SetDefaultName(FDefaultName);
}

com::Ptr<IQuilList> TExtQuilAOClassDef::GetPropertyMembers()
{
    const auto result = Create<TQuilList>();
    if (!FClassDef) return com::Ptr<IQuilList>(result.get());
    const auto members = FClassDef->GetMemberList();
    for (int i = 0; i < members->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(members->Get(i));
        if (!member) continue;
        const std::int32_t kind = member->GetKind();
        if (kind == QuilAOMemberKind::ExtFunction || kind == QuilAOMemberKind::ExtProcedure ||
            kind == QuilAOMemberKind::ExtProperty)
            result->Add(member.get());
    }
    return com::Ptr<IQuilList>(result.get());
}

com::Ptr<IQuilList> TExtQuilAOClassDef::GetStoredMembers()
{
    const auto members = GetPropertyMembers();
    const auto result = Create<TQuilList>();
    for (int i = 0; i < members->GetCount(); ++i)
        result->Add(TQuilAOSerializableDefinition::Adapted(members->Get(i).get()).get());
    return com::Ptr<IQuilList>(result.get());
}

void TExtQuilAOClassDef::ListContents(QStringList& lines)
{
    const QString package = PackageNameOf(Self());
    lines.append(GetName() + QLatin1Char(';') + GetParentFactoryName() + QLatin1Char(';') + package);
    if (FClassDef) {
        lines.append(GetName() + QLatin1Char(';') + package);
        const auto members = FClassDef->GetMemberList();
        for (int i = 0; i < members->GetCount(); ++i)
            if (const auto member = com::Query<IQuilAOMember>(members->Get(i)))
                lines.append(member->GetName() + QLatin1Char(';') + package);
    } else {
        lines.append(GetName() + QStringLiteral("(unloaded);") + package);
    }
    lines.append(QString());
}

void TExtQuilAOClassDef::Remove(IQuilBase* sender)
{
    ReleaseClassDef();
    TPackageLoadableItem::Remove(sender);
}

// ---- look-ups ------------------------------------------------------------------------------------

QString FindParentClassNameIn(IQuilList* definitions, const QString& name)
{
    if (!definitions) return QString();
    for (int i = 0; i < definitions->GetCount(); ++i) {
        const auto definition = com::Query<IExtQuilAOClassDef>(definitions->Get(i));
        const auto base = com::Query<IQuilBase>(definition);
        if (!definition || base->GetName() != name) continue;
        const QString parent = definition->GetParentFactoryName();
        if (!parent.isEmpty()) return parent;
    }
    return QString();
}

void ExtendScriptingClass(IPackageManager* manager, IAbstractQuilAOClassDef* classDef)
{
    if (!manager || !classDef) return;
    const auto definitions = manager->GetExtQuilAOClassDefs();
    QStringList names{classDef->GetName()};
    // A chain that comes back to a name it passed (a damaged package) stops there.
    for (QString parent = FindParentClassNameIn(definitions.get(), names.last());
         !parent.isEmpty() && !names.contains(parent);
         parent = FindParentClassNameIn(definitions.get(), parent))
        names.append(parent);
    for (int n = names.size() - 1; n >= 0 && definitions; --n)
        for (int i = 0; i < definitions->GetCount(); ++i) {
            const auto base = com::Query<IQuilBase>(definitions->Get(i));
            const auto definition = com::Query<IExtQuilAOClassDef>(base);
            if (definition && base->GetName() == names[n]) definition->ExtendClassDef(classDef);
        }
    const auto containers = manager->GetDefaultValuesContainers();
    const auto packages = manager->GetPackages();
    const auto user = packages ? com::Query<IPackage>(packages->GetById(UserPackageId())) : nullptr;
    const auto userContainers = user ? user->GetDefaultValuesContainers() : nullptr;
    for (int n = names.size() - 1; n >= 0; --n) {
        for (int i = 0; containers && i < containers->GetCount(); ++i) {
            const auto container = com::Query<IQuilBase>(containers->Get(i));
            if (container && container->GetName() == names[n]) ApplyDefaults(container.get(), classDef);
        }
        if (!userContainers) continue;
        const auto own = com::Query<IQuilBase>(userContainers->FindByName(names[n]));
        if (own) ApplyDefaults(own.get(), classDef);
    }
}
