#include "physical/Verificator.h"

#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/UniqueList.h"

using namespace permembers;

TVerificator::TVerificator(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    ObjectsToVerify = NewPERList(QStringLiteral("ObjectsToVerify"));
    const auto list = CreateObjectOfClass(BaseClassOf<TUniqueList>(), false, false, QByteArray());
    FUniqueListSlot = FOwnedObjects->Add(list.get());
}

void TVerificator::InitNewObject()
{
    TModelBase::InitNewObject();
    ShowWarnings = true;
}

com::Ptr<IQuilBase> TVerificator::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType != 1049) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TUniqueList>(), temp, init, factoryName);
}

void TVerificator::ReleaseReferences()
{
    ObjectsToVerify->Clear();
    TModelBase::ReleaseReferences();
}

com::Ptr<IQuilBase> TVerificator::GetUniqueList()
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    if (!owned || FUniqueListSlot < 0 || FUniqueListSlot >= owned->GetCount()) return nullptr;
    return com::Query<IQuilBase>(owned->Get(FUniqueListSlot));
}

void TVerificatorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using V = TVerificator;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Verificator"));
    r.Property("LogInstanceID", "{86D7B819-E311-45E2-A0F4-5B808E526A6F}", Integer,
               &GetField<V, std::int32_t, &V::LogInstanceID>, &SetField<V, std::int32_t, &V::LogInstanceID>)
        .Caption("Log Instance Id")
        .Attributes({34});
    r.Property("DisableBasicVerification", "{ECB64792-E894-47BA-8400-569C7C0AE1FF}", Boolean,
               &GetField<V, bool, &V::DisableBasicVerification>,
               &SetField<V, bool, &V::DisableBasicVerification>)
        .Caption("Disable Basic Verification");
    r.Property("ShowHints", "{2010B947-2139-472E-8ECE-670B406BE253}", Boolean,
               &GetField<V, bool, &V::ShowHints>, &SetField<V, bool, &V::ShowHints>)
        .Attributes({1, 34});
    r.Property("ShowWarnings", "{906AE92C-AB55-46C0-978C-DBB6768443F6}", Boolean,
               &GetField<V, bool, &V::ShowWarnings>, &SetField<V, bool, &V::ShowWarnings>)
        .Attributes({1, 34});
    r.Property("WarningsCount", "{E1278FC5-0206-4120-874F-37A45F2FA141}", Integer,
               &GetField<V, std::int32_t, &V::WarningsCount>, &SetField<V, std::int32_t, &V::WarningsCount>)
        .Attributes({34});
    r.Property("HintsCount", "{784322C0-6FE2-4C20-B037-8675D2EE3118}", Integer,
               &GetField<V, std::int32_t, &V::HintsCount>, &SetField<V, std::int32_t, &V::HintsCount>)
        .Attributes({34});
    r.Property("ErrorsCount", "{335B1ED9-ABD6-40CE-A9A0-C449FC675E17}", Integer,
               &GetField<V, std::int32_t, &V::ErrorsCount>, &SetField<V, std::int32_t, &V::ErrorsCount>)
        .Attributes({34});
    r.Property(
         "Model", "{E2F5A04B-0313-48A6-8ABD-EE1071F977DB}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<V>(object).GetOwner());
         },
         [](TQuilAOFactory*, TQuilAO*, const QuilAOVariant&) {})
        .Caption("Model")
        .Attributes({34});
    r.Property("UniqueList", "{A27DD8EC-95AD-45B4-8A85-F0A2575E8B3E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<V>(object).GetUniqueList());
               })
        .Caption("Unique List")
        .Attributes({34});
    r.Property("ObjectsToVerify", "{224E8D34-25CA-47BF-832E-A4FB127FA568}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<V>(object).ObjectsToVerify);
               })
        .Attributes({2, 34});
}

void TPERVerificatorFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using V = TPERVerificator;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PERVerificator"));
    r.Property("CheckDuplicityNames", "{44781FD4-C4C1-49CC-9B48-E54E10CB63BD}", Boolean,
               &GetField<V, bool, &V::CheckDuplicityNames>, &SetField<V, bool, &V::CheckDuplicityNames>)
        .Caption("Check Name Duplicity")
        .DefaultText("true")
        .Attributes({1, 43});
    r.Property("CheckEmptyObjects", "{B48C2217-4E12-4CEF-88CA-D213C774102D}", Boolean,
               &GetField<V, bool, &V::CheckEmptyObjects>, &SetField<V, bool, &V::CheckEmptyObjects>)
        .Caption("Check Empty Objects")
        .DefaultText("false")
        .Attributes({1, 43});
}
