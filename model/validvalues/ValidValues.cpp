#include "model/validvalues/ValidValues.h"

#include "model/QuilListOfLists.h"
#include "model/validvalues/ValidValue.h"
#include "scripting/InvalidCast.h"

#include <QStringList>

namespace {

IValidValues* ValuesOf(TQuilAO* object)
{
    return &CheckedCast<IValidValues>(object);
}

void GetValuesMember(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>(ValuesOf(object)->GetValues()).get());
}

void RegisterValuesOverride(TQuilAOFactory* target, bool inherited, const QString& caption, const char* guid,
                            const char* valueFactory)
{
    TQuilAOMemberRegistrar r(target, inherited, caption);
    r.Property("Values", guid, QuilAOType::Dispatch, &GetValuesMember)
        .ReadOnly()
        .Attributes({cp_store, cp_list})
        .AllowedFactories({valueFactory})
        .Override();
}

} // namespace

const TBaseClass* TValidValuesInt::GetValueClass()
{
    return &BaseClassOf<TValidValueInt>();
}

const TBaseClass* TValidValuesFloat::GetValueClass()
{
    return &BaseClassOf<TValidValueFloat>();
}

const TBaseClass* TValidValuesWStr::GetValueClass()
{
    return &BaseClassOf<TValidValueWStr>();
}

TValidValues::TValidValues(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    FName = QStringLiteral("ValidValue");
    FValidValues = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FValidValues->SetName(QStringLiteral("ValidValues"));
    FOwnedLists->Add(FValidValues.get());
}

void* TValidValues::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IValidValues>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

com::Ptr<IValidValue> TValidValues::GetValue(std::int32_t index)
{
    return com::Query<IValidValue>(FValidValues->Get(index));
}

com::Ptr<IValidValue> TValidValues::CreateValue()
{
    if (!GetValueClass()) return nullptr;
    return com::Query<IValidValue>(CreateNewObject(GetValueObjectType(), QString()));
}

QString TValidValues::GetText()
{
    if (FValidValues->GetCount() == 0) return QStringLiteral("-- None --");
    QStringList texts;
    for (int i = 0; i < FValidValues->GetCount(); ++i) {
        const auto value = com::Query<IValidValue>(FValidValues->Get(i));
        texts << (value ? value->GetText() : QString());
    }
    return QLatin1Char('{') + texts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

com::Ptr<IQuilBase> TValidValues::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    const TBaseClass* cls = GetValueClass();
    if (!cls || objectType != GetValueObjectType()) return nullptr;
    return CreateObjectOfClass(*cls, temp, init, factoryName);
}

void TValidValues::AddChildToList(IQuilBase* object)
{
    if (!object || !GetValueClass() || object->GetObjectType() != GetValueObjectType()) return;
    FValidValues->Add(object);
    IndexInModel(Self(), object, true);
}

void TValidValues::Assign(IQuilBase* source)
{
    if (!source || source->GetObjectType() != GetObjectType()) return;
    const auto from = com::Query<IValidValues>(source);
    if (!from) return;
    const int count = from->GetCount();
    for (int i = FValidValues->GetCount() - 1; i >= count; --i)
        if (const auto value = com::Query<IQuilBase>(FValidValues->Get(i))) value->Delete();
    for (int j = 0; j < count; ++j) {
        com::Ptr<IQuilBase> own;
        if (j < FValidValues->GetCount()) {
            own = com::Query<IQuilBase>(FValidValues->Get(j));
        } else {
            own = com::Query<IQuilBase>(CreateValue());
            KeepInList(FValidValues.get(), own.get());
        }
        if (own) own->Assign(com::Query<IQuilBase>(from->GetValue(j)).get());
    }
}

// ---- script members -----------------------------------------------------------------------------

void TValidValuesFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Valid Values"));
    r.Function("GetValidValue", "{831BD391-DF2D-4D94-8BC1-FD28FBB558D3}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAODispatchValue(
                       com::Query<IDispatch>(ValuesOf(call.Object)->GetValue(call.Params[0].IntValue)).get());
               })
        .Param("AIndex", Integer);
    r.Property("Count", "{E5BFF334-0EFF-491B-9B9D-B28CE22DC987}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(ValuesOf(object)->GetCount());
               });
    r.Property("Values", "{3AC047FA-8553-48A8-8AE2-A5C111E98CB0}", Dispatch, &GetValuesMember)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_NoOwnedAlwaysVisibleInConvertor});
}

void TValidValuesIntFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValuesOverride(target, inherited, QStringLiteral("Valid Values Integer"),
                           "{C9ADAFAC-2846-453E-B02C-FAD75B0ED0B1}", "TValidValueIntFactory");
}

void TValidValuesFloatFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValuesOverride(target, inherited, QStringLiteral("Valid Values Float"),
                           "{03026804-02C1-4418-9489-D1D636832BB0}", "TValidValueFloatFactory");
}

void TValidValuesWStrFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    RegisterValuesOverride(target, inherited, QStringLiteral("Valid Values Widestring"),
                           "{EDFEAA5E-9BE6-46C5-B88F-8550C5034486}", "TValidValueWStrFactory");
}
