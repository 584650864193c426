#include "app/config/CustomConfig.h"

#include "app/config/ConfigVerificatorTest.h"

#include "model/QuilListOfLists.h"

namespace {

TCustomConfig* Custom(TQuilAO* object)
{
    return static_cast<TCustomConfig*>(object);
}

} // namespace

void TCustomConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "CustomConfigName", "{342DA6F5-01EC-4EAF-9A49-E46081EC04AB}", WideString,
         [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
             v = QuilAOWideStringValue(Custom(o)->GetCustomConfigName());
         },
         [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
             Custom(o)->SetCustomConfigName(QuilAOVariantText(v));
         })
        .ReadOnly();
    r.Property("VerificationTests", "{22AC8574-F980-4CE7-BD3F-51B2A82EDD00}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
                   v = QuilAODispatchValue(com::Query<IDispatch>(Custom(o)->GetTests()).get());
               })
        .Caption("Verification Tests")
        .Attributes({ConfigAttribute::Stored, ConfigAttribute::List})
        .ReadOnly()
        .AllowedFactories({"TConfigVerificatorTestFactory"});
}

TCustomConfig::TCustomConfig(IQuilBase* owner, const QByteArray& scriptClassName)
    : TConfig(owner, scriptClassName)
{
    FTests = Create<TQuilNamedObjectList>();
    FTests->SetName(QStringLiteral("Tests"));
    FOwnedLists->Add(FTests.get());
}

void* TCustomConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConfigVerificator, ICustomConfig>(this, iid)) return p;
    return TConfig::GetInterface(iid);
}

com::Ptr<IQuilBase> TCustomConfig::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (objectType != ConfigVerificatorTestObjectType) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TConfigVerificatorTest>(), temp, init, factoryName);
}

void TCustomConfig::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == ConfigVerificatorTestObjectType) {
        FTests->Add(object);
        return;
    }
    TConfig::AddChildToList(object);
}

void TCustomConfig::AssignProperties(IQuilBase* source)
{
    TConfig::AssignProperties(source);
    const auto custom = com::Query<ICustomConfig>(source);
    if (custom) FCustomConfigName = custom->GetCustomConfigName();
    if (com::Identity(source) == com::Identity(Self())) return;
    for (int i = FTests->GetCount() - 1; i >= 0; --i)
        if (const auto test = com::Query<IQuilBase>(FTests->Get(i))) test->Delete();
    // A test that removal could not take out of the list would otherwise stay beside the copies.
    FTests->Clear();
    const auto verificator = com::Query<IConfigVerificator>(source);
    const auto tests = verificator ? verificator->GetTests() : nullptr;
    for (int i = 0; tests && i < tests->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(tests->Get(i));
        if (!item) continue;
        const auto copy = CreateNewObjectInternal(ConfigVerificatorTestObjectType, false, false);
        if (const auto editable = com::Query<IQuilBaseEditable>(copy)) editable->AssignProperties(item.get());
    }
}
