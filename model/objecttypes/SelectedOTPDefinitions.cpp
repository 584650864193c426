#include "model/objecttypes/SelectedOTPDefinitions.h"

#include "model/Base.h"
#include "model/Model.h"
#include "model/QuilListOfLists.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOClassDef.h"

namespace {

com::Ptr<IQuilList> NewDefinitionList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

// The item of the list whose name is exactly the text; nil when none.
template <class T> T* DefinitionNamed(IQuilList* list, const QString& name)
{
    for (int i = 0; i < list->GetCount(); ++i) {
        auto* item = dynamic_cast<T*>(list->Get(i).get());
        if (item && item->Name == name) return item;
    }
    return nullptr;
}

} // namespace

QString ClassStructName(IClassDefStruct* classStruct)
{
    const auto classDef = classStruct ? classStruct->GetClassDef() : nullptr;
    return classDef ? classDef->GetName() : QString();
}

// ---- property definitions ----------------------------------------------------------------------

void* TSelectedOTPPropertyDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

void TSelectedOTPPropertyDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using D = TSelectedOTPPropertyDef;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TSelectedOTPPropertyDefFactory"));
    r.Property(
         "Name", "{2E5DEF59-679C-48DC-8549-1478F13442A1}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<D>(object).Name);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<D>(object).Name = QuilAOVariantText(value);
         })
        .Caption("Name");
    r.Property(
         "ExtendedValues", "{DA0431DB-109D-4BC8-B3B6-54CDD827DC42}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<D>(object).ExtendedValues);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<D>(object).ExtendedValues = QuilAOVariantText(value);
         })
        .Caption("Extended Values")
        .Attributes({1});
    r.Property(
         "DefaultValueIndex", "{EA674BD5-F38C-4B97-AB65-9D4A123E6280}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CheckedCast<D>(object).DefaultValueIndex);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<D>(object).DefaultValueIndex = value.IntValue;
         })
        .Caption("Default Value Index")
        .Attributes({1});
}

// ---- class containers of definitions -----------------------------------------------------------

TSelectedOTPDefinitionClassContainer::TSelectedOTPDefinitionClassContainer()
    : FProperties(NewDefinitionList(QStringLiteral("Properties")))
{
}

void* TSelectedOTPDefinitionClassContainer::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

TSelectedOTPPropertyDef* TSelectedOTPDefinitionClassContainer::AddPropertyDefinition()
{
    const auto definition = Create<TSelectedOTPPropertyDef>();
    FProperties->Add(static_cast<IQuilBaseCore*>(definition.get()));
    return definition.get();
}

TSelectedOTPPropertyDef* TSelectedOTPDefinitionClassContainer::FindPropertyDefinition(const QString& name)
{
    return DefinitionNamed<TSelectedOTPPropertyDef>(FProperties.get(), name);
}

void TSelectedOTPDefinitionClassContainerFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using C = TSelectedOTPDefinitionClassContainer;
    TQuilAOMemberRegistrar r(target, inherited,
                             QStringLiteral("TSelectedOTPDefinitionClassContainerFactory"));
    r.Property(
         "Name", "{2E5DEF59-679C-48DC-8549-1478F13442A1}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<C>(object).Name);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<C>(object).Name = QuilAOVariantText(value);
         })
        .Caption("Name");
    r.Property("Properties", "{14EA5B22-ADAC-45DE-B2EC-5B0E9599715B}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(CheckedCast<C>(object).GetProperties());
               })
        .Caption("Properties")
        .Attributes({1, 2});
}

// ---- the definition support --------------------------------------------------------------------

TSelectedOTPDefinitionSupportDouble::TSelectedOTPDefinitionSupportDouble()
    : FDefinitions(NewDefinitionList(QStringLiteral("SelectedOTPDefinitions")))
{
}

void* TSelectedOTPDefinitionSupportDouble::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ISelectedOTPDefinitionSupport>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TSelectedOTPDefinitionClassContainer*
TSelectedOTPDefinitionSupportDouble::AddClassContainer(const QString& className)
{
    const auto container = Create<TSelectedOTPDefinitionClassContainer>();
    container->Name = className;
    FDefinitions->Add(static_cast<IQuilBaseCore*>(container.get()));
    return container.get();
}

TSelectedOTPDefinitionClassContainer*
TSelectedOTPDefinitionSupportDouble::FindClassContainer(const QString& className)
{
    return DefinitionNamed<TSelectedOTPDefinitionClassContainer>(FDefinitions.get(), className);
}

TSelectedOTPPropertyDef* TSelectedOTPDefinitionSupportDouble::AddPropertyDefinition(
    const rPropertyStruct* property, const QString& className, const QString& extendedValues,
    std::int32_t defaultIndex)
{
    if (!property || !property->Property) return nullptr;
    auto* container = FindClassContainer(className);
    if (!container) container = AddClassContainer(className);
    const QString name = property->Property->GetName();
    auto* definition = container->FindPropertyDefinition(name);
    if (!definition) {
        definition = container->AddPropertyDefinition();
        definition->Name = name;
    }
    definition->ExtendedValues = extendedValues;
    definition->DefaultValueIndex = defaultIndex;
    return definition;
}

TSelectedOTPPropertyDef* TSelectedOTPDefinitionSupportDouble::AddPropertyDefinitionForObjectType(
    IClassDefStruct* classStruct, std::int32_t objectType, const QString& extendedValues,
    std::int32_t defaultIndex)
{
    if (!classStruct) return nullptr;
    return AddPropertyDefinition(classStruct->FindPropertyByObjectType(objectType),
                                 ClassStructName(classStruct), extendedValues, defaultIndex);
}

TSelectedOTPPropertyDef* TSelectedOTPDefinitionSupportDouble::AddPropertyDefinitionByName(
    IClassDefStruct* classStruct, const QString& propertyName, const QString& extendedValues,
    std::int32_t defaultIndex)
{
    if (!classStruct) return nullptr;
    const auto properties = classStruct->GetPropertyList();
    return AddPropertyDefinition(properties ? properties->FindByName(propertyName) : nullptr,
                                 ClassStructName(classStruct), extendedValues, defaultIndex);
}

TSelectedOTPPropertyDef*
TSelectedOTPDefinitionSupportDouble::FindPropertyDefinition(const QString& className,
                                                            const QString& propertyName)
{
    auto* container = FindClassContainer(className);
    return container ? container->FindPropertyDefinition(propertyName) : nullptr;
}

com::Ptr<IClassDefStruct> TSelectedOTPDefinitionSupportDouble::GetClassStructure(IQuilBase* context,
                                                                                 std::int32_t objectType)
{
    // The model keeps its structure with its definition, so nothing here has to tear it down.
    const auto root = context ? context->GetRoot() : nullptr;
    auto* model = root ? dynamic_cast<TModel*>(root->AsObject()) : nullptr;
    const auto structure = model && model->GetModelDef() ? model->GetClassDefStruct() : nullptr;
    return structure ? structure->FindByObjectType(objectType) : nullptr;
}
