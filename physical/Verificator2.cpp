#include "physical/Verificator2.h"

#include "physical/PERMembers.h"
#include "physical/UniqueList.h"
#include "physical/WorkingSet.h"

#include <array>
#include <utility>

using namespace permembers;

namespace {

// The platform rule sets: factory class, class-definition key, script class name and the row of
// the parent rule set (-1: the physical base).
struct TRuleSet {
    const char* Factory;
    const char* Key;
    const char* Caption;
    int Parent;
};

constexpr TRuleSet kRuleSets[] = {
    /* 0 */ {"TPERVerificator2ORFactory", "PERVerificator2OR", "PER Verificator Oracle", -1},
    /* 1 */ {"TPERVerificator2OR9Factory", "PERVerificator2OR9", "PER Verificator Oracle 9i", 0},
    /* 2 */ {"TPERVerificator2OR10Factory", "PERVerificator2OR10", "PER Verificator Oracle 10g", 0},
    /* 3 */ {"TPERVerificator2OR11Factory", "PERVerificator2OR11", "PER Verificator Oracle 11 R1", 0},
    /* 4 */ {"TPERVerificator2OR11R2Factory", "PERVerificator2OR11R2", "PER Verificator Oracle 11 R2", 0},
    /* 5 */ {"TPERVerificator2OR12Factory", "PERVerificator2OR12", "PER Verificator Oracle 12c", 4},
    /* 6 */ {"TPERVerificator2MYFactory", "PERVerificator2MY", "PER Verificator MySQL", -1},
    /* 7 */ {"TPERVerificator2MY50Factory", "PERVerificator2MY50", "PER Verificator MySQL 5.0", 6},
    /* 8 */ {"TPERVerificator2MY51Factory", "PERVerificator2MY51", "PER Verificator MySQL 5.1", 6},
    /* 9 */ {"TPERVerificator2MY55Factory", "PERVerificator2MY55", "PER Verificator MySQL 5.5", 6},
    /* 10 */ {"TPERVerificator2DBFactory", "PERVerificator2DB", "PER Verificator DB2", -1},
    /* 11 */ {"TPERVerificator2DB8Factory", "PERVerificator2DB8", "PER Verificator DB2v8", 10},
    /* 12 */ {"TPERVerificator2DB9Factory", "PERVerificator2DB9", "PER Verificator DB2v9", 10},
    /* 13 */ {"TPERVerificator2DB95Factory", "PERVerificator2DB95", "PER Verificator DB2v95", 10},
    /* 14 */ {"TPERVerificator2DB97Factory", "PERVerificator2DB97", "PER Verificator DB2v97", 10},
    /* 15 */ {"TPERVerificator2DB101Factory", "PERVerificator2DB101", "PER Verificator DB2v101", 10},
    /* 16 */ {"TPERVerificator2DBzOSFactory", "PERVerificator2DBzOS", "PER Verificator DBzOS", -1},
    /* 17 */ {"TPERVerificator2DBzOS9Factory", "PERVerificator2DBzOS9", "PER Verificator DBzOS9", 16},
    /* 18 */ {"TPERVerificator2DBzOS10Factory", "PERVerificator2DBzOS10", "PER Verificator DBzOS10", 16},
    /* 19 */ {"TPERVerificator2IGFactory", "PERVerificator2IG", "PER Verificator IG", -1},
    /* 20 */ {"TPERVerificator2IG93Factory", "PERVerificator2IG93", "PER Verificator IG93", 19},
    /* 21 */ {"TPERVerificator2IG100Factory", "PERVerificator2IG100", "PERVerificator IG100", 19},
    /* 22 */ {"TPERVerificator2MAFactory", "PERVerificator2MA", "PER Verificator MA", -1},
    /* 23 */ {"TPERVerificator2MA0xFactory", "PERVerificator2MA0x", "PER Verificator MA0x", 22},
    /* 24 */ {"TPERVerificator2MA0710Factory", "PERVerificator2MA0710", "PER Verificator MA0710", 22},
    /* 25 */ {"TPERVerificator2TRFactory", "PERVerificator2TR", "PER Verificator TR", -1},
    /* 26 */ {"TPERVerificator2TR130Factory", "PERVerificator2TR130", "PER Verificator TR130", 25},
    /* 27 */ {"TPERVerificator2MSFactory", "PERVerificator2MS", "PER Verificator Microsoft SQL Server", -1},
    /* 28 */
    {"TPERVerificator2MS05Factory", "PERVerificator2MS05", "PER Verificator Microsoft SQL Server 2005", 27},
    /* 29 */
    {"TPERVerificator2MS08Factory", "PERVerificator2MS08", "PER Verificator Microsoft SQL Server 2008", 27},
    /* 30 */
    {"TPERVerificator2MS12Factory", "PERVerificator2MS12", "PER Verificator Microsoft SQL Server 2012", 29},
    /* 31 */
    {"TPERVerificator2MZFactory", "PERVerificator2MZ", "PER Verificator Microsoft SQL Azure (common)", -1},
    /* 32 */
    {"TPERVerificator2MZ00Factory", "PERVerificator2MZ00", "PER Verificator Microsoft SQL Azure", 31},
    /* 33 */
    {"TPERVerificator2MS2kFactory", "PERVerificator2MS2k", "PER Verificator Microsoft SQL Server 2000", -1},
    /* 34 */ {"TPERVerificator2ASFactory", "PERVerificator2AS", "PER Verificator Sybase ASE", -1},
    /* 35 */ {"TPERVerificator2AS125Factory", "PERVerificator2AS125", "PER Verificator Sybase ASE 12.5", 34},
    /* 36 */ {"TPERVerificator2AS15Factory", "PERVerificator2AS15", "PER Verificator Sybase ASE 15", 34},
    /* 37 */ {"TPERVerificator2AS155Factory", "PERVerificator2AS155", "PER Verificator Sybase ASE 15.5", 34},
    /* 38 */ {"TPERVerificator2AS157Factory", "PERVerificator2AS157", "PER Verificator Sybase ASE 15.7", 37},
    /* 39 */ {"TPERVerificator2ANFactory", "PERVerificator2AN", "PER Verificator AN", -1},
    /* 40 */ {"TPERVerificator2AN11Factory", "PERVerificator2AN11", "PER Verificator AN11", 39},
    /* 41 */ {"TPERVerificator2IQFactory", "PERVerificator2IQ", "PER Verificator IQ", -1},
    /* 42 */ {"TPERVerificator2IQ15Factory", "PERVerificator2IQ15", "PER Verificator IQ15", 41},
    /* 43 */ {"TPERVerificator2SLFactory", "PERVerificator2SL", "PER Verificator SQLite", -1},
    /* 44 */ {"TPERVerificator2SL37Factory", "PERVerificator2SL37", "PER Verificator SQLite 3.7", 43},
    /* 45 */ {"TPERVerificator2PGFactory", "PERVerificator2PG", "PER Verificator PostgreSQL", -1},
    /* 46 */ {"TPERVerificator2PG81Factory", "PERVerificator2PG81", "PER Verificator PostgreSQL 8.1", 45},
    /* 47 */ {"TPERVerificator2PG82Factory", "PERVerificator2PG82", "PER Verificator PostgreSQL 8.2", 45},
    /* 48 */ {"TPERVerificator2PG83Factory", "PERVerificator2PG83", "PER Verificator PostgreSQL 8.3", 45},
    /* 49 */ {"TPERVerificator2PG84Factory", "PERVerificator2PG84", "PER Verificator PostgreSQL 8.4", 45},
    /* 50 */ {"TPERVerificator2PG90Factory", "PERVerificator2PG90", "PER Verificator PostgreSQL 9.0", 49},
    /* 51 */ {"TPERVerificator2PG91Factory", "PERVerificator2PG91", "PER Verificator PostgreSQL 9.1", 49},
    /* 52 */ {"TPERVerificator2PG92Factory", "PERVerificator2PG92", "PER Verificator PostgreSQL 9.2", 51},
    /* 53 */ {"TPERVerificator2GPFactory", "PERVerificator2GP", "PER Verificator Greenplum", -1},
    /* 54 */ {"TPERVerificator2GP41Factory", "PERVerificator2GP41", "PER Verificator Greenplum 4.1", 53},
    /* 55 */ {"TPERVerificator2GP42Factory", "PERVerificator2GP42", "PER Verificator Greenplum 4.2", 54},
};
constexpr int kRuleSetCount = static_cast<int>(std::size(kRuleSets));

// The rule set of each physical model definition; a definition not listed gets the physical base.
struct TRuleSetOfDefinition {
    GUID DefinitionId;
    int RuleSet; // -1: the physical base
};

constexpr TRuleSetOfDefinition kRuleSetsOfDefinitions[] = {
    {com::Guid("{3A21C899-E5A8-4FBE-AE8D-B7FFD0D4EFFB}"), 11},
    {com::Guid("{198A285A-E7FA-4278-9DA0-B5B377C56502}"), 12},
    {com::Guid("{5FF3B927-20D8-4842-8193-8348E5BC9451}"), 13},
    {com::Guid("{E6E6D8C3-5E23-45EF-8FDB-986FBD6FDFFA}"), 14},
    {com::Guid("{2DDC0149-D1BC-4046-B178-8692D9AF3105}"), 15},
    {com::Guid("{6B74C6A0-0EFA-4C0F-850A-1CBE77E8B1D1}"), 17},
    {com::Guid("{ABC32FAF-889E-464A-9D56-3137CB015730}"), 18},
    {com::Guid("{0D6B1870-CCE3-4B64-BAD4-6B8558C431A4}"), 23},
    {com::Guid("{E479B057-B52A-4823-BA8B-9FF357BF5AFE}"), 24},
    {com::Guid("{52848BAF-B149-40E1-8386-74299085FBA1}"), 32},
    {com::Guid("{E0760300-3F9E-458F-B0FA-52FFCF32B8FE}"), 33},
    {com::Guid("{BCBF80BF-7A73-4DD9-8009-CC441CE3D778}"), 28},
    {com::Guid("{764E56C6-F294-4F3E-9505-1AE2EAC8A7B5}"), 29},
    {com::Guid("{A2240501-9CBF-4531-898B-281D2446AF49}"), 30},
    {com::Guid("{91852CC6-AA58-48F3-9B08-763033A5CA1D}"), 7},
    {com::Guid("{77A30133-73C5-4888-9D9C-780674E02DAF}"), 8},
    {com::Guid("{0C8DC906-EDCE-4735-A724-927214301F43}"), 9},
    {com::Guid("{44EF0F97-AB22-4272-918C-4ABC4D478926}"), 1},
    {com::Guid("{0876C9BF-54EC-4834-91C0-8AE61B0873CA}"), 2},
    {com::Guid("{9CE95025-6FB7-4559-96E8-8140F05E9DFB}"), 3},
    {com::Guid("{FB42B238-C3B9-4246-B289-FEA5FB4C4E7D}"), 4},
    {com::Guid("{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}"), 5},
    {com::Guid("{1695DC86-D845-4408-B807-217C698FFE80}"), 46},
    {com::Guid("{1C35416A-1BDA-43DD-8518-EB7738BB3B5A}"), 47},
    {com::Guid("{56EB9F88-06E3-460B-ADA0-CF5426AFD4DD}"), 48},
    {com::Guid("{8D86B40A-0284-4528-ADD7-7EE0CA21DCF1}"), 49},
    {com::Guid("{196A61EF-C763-4F5F-96DE-2970A8DC1A40}"), 50},
    {com::Guid("{E1D8A55C-AEDA-4B81-947A-FAA1FF65C5DC}"), 51},
    {com::Guid("{912AE1C7-32A7-4043-A97B-0A6CE27BB462}"), 52},
    {com::Guid("{52F59E29-BB82-4CE7-941C-90337C939EBE}"), 40},
    {com::Guid("{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}"), 35},
    {com::Guid("{E4D27A5A-9A76-4FAF-AF3D-4CCC2B2CBC0C}"), 36},
    {com::Guid("{9FF12384-8844-4AE4-96F1-6C0949486629}"), 37},
    {com::Guid("{1F638231-BB30-47EC-B48C-20BD862EF1FF}"), 38},
    {com::Guid("{3D070869-B296-4B66-BF19-8B1189C13972}"), -1},
    {com::Guid("{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}"), 20},
    {com::Guid("{2F4EABFB-F175-4BB8-A922-EFA7C11AC61B}"), 21},
    {com::Guid("{7AB52986-9B17-41EB-B041-127364414797}"), 26},
    {com::Guid("{055E905F-13FC-44FF-818F-7F998B83AD6B}"), 44},
    {com::Guid("{071A5D05-18D9-4293-8409-546D7481DF14}"), 42},
    {com::Guid("{640895CC-38AB-4916-A82C-7220F2308CEC}"), 54},
    {com::Guid("{5E6B146D-203F-4E60-9F2F-935C2BCE16CF}"), 55},
};

constexpr std::int32_t kLogicalModelType = 4003;

template <int N> class TRuleSetFactory;

template <int N> const TQuilAOFactoryClass& ParentFactoryClass()
{
    if constexpr (kRuleSets[N].Parent < 0)
        return TPERVerificator2Factory::StaticClass();
    else
        return TRuleSetFactory<kRuleSets[N].Parent>::StaticClass();
}

// The factory of rule set N.
template <int N> class TRuleSetFactory : public TPERVerificator2Factory {
public:
    using TPERVerificator2Factory::TPERVerificator2Factory;
    static const TQuilAOFactoryClass& StaticClass()
    {
        static const TQuilAOFactoryClass cls(kRuleSets[N].Factory, &ParentFactoryClass<N>(), kRuleSets[N].Key,
                                             [](const QString& key) -> com::Ptr<TQuilAOFactory> {
                                                 return com::Ptr<TQuilAOFactory>(
                                                     ::New<TRuleSetFactory<N>>(key));
                                             });
        return cls;
    }
    const TQuilAOFactoryClass& GetFactoryClass() const override { return StaticClass(); }
    // The rule sets between this one and the physical base add no members; of their levels only
    // the script class name would remain, and this level's replaces it.
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        TPERVerificator2Factory::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, QString::fromLatin1(kRuleSets[N].Caption));
    }
};

template <int N> class TPERVerificator2RuleSet : public TPERVerificator2 {
public:
    using TPERVerificator2::TPERVerificator2;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TRuleSetFactory<N>::StaticClass();
    }
};

template <int... N>
std::array<const TBaseClass*, sizeof...(N)> RuleSetClasses(std::integer_sequence<int, N...>)
{
    return {&BaseClassOf<TPERVerificator2RuleSet<N>>()...};
}

const TBaseClass* RuleSetClass(int index)
{
    static const auto classes = RuleSetClasses(std::make_integer_sequence<int, kRuleSetCount>());
    return index < 0 ? &BaseClassOf<TPERVerificator2>() : classes[static_cast<size_t>(index)];
}

} // namespace

const TBaseClass* Verificator2ClassFor(IModel* model)
{
    if (!model) return &BaseClassOf<TVerificator2>();
    if (const auto object = com::Query<IQuilBase>(model);
        object && object->GetObjectType() == kLogicalModelType)
        return nullptr;
    const auto definition = model->GetModelDef();
    if (!definition) return &BaseClassOf<TVerificator2>();
    const GUID id = definition->GetId();
    for (const auto& row : kRuleSetsOfDefinitions)
        if (row.DefinitionId == id) return RuleSetClass(row.RuleSet);
    return RuleSetClass(-1);
}

// ---- the engine ----------------------------------------------------------------------------------

TVerificator2::TVerificator2(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelBase(owner, scriptClassName)
{
    const auto list = CreateObjectOfClass(BaseClassOf<TVerUniqueList>(), true, false, QByteArray());
    FUniqueListSlot = FOwnedObjects->Add(list.get());
}

void* TVerificator2::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IVerificator2>(this, iid)) return p;
    return TModelBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TVerificator2::GetUniqueList()
{
    const auto owned = com::Query<IInterfaceList>(FOwnedObjects);
    if (!owned || FUniqueListSlot < 0 || FUniqueListSlot >= owned->GetCount()) return nullptr;
    return com::Query<IQuilBase>(owned->Get(FUniqueListSlot));
}

com::Ptr<IQuilBase> TVerificator2::CreateNewObjectByFactory(std::int32_t objectType,
                                                            const QByteArray& factoryName, bool temp,
                                                            bool init)
{
    if (objectType != 1049) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TUniqueList>(), temp, init, factoryName);
}

void TVerificator2::ReleaseReferences()
{
    FWorkingSet = nullptr;
    TModelBase::ReleaseReferences();
}

void TVerificator2Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Verificator"));
    r.Property(
         "DisabledTestTypes", "{CEBE9CC1-29D3-4681-990E-77BFFBDBFEBE}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CheckedCast<TVerificator2>(object).GetDisabledTests());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<TVerificator2>(object).SetDisabledTests(QuilAOVariantText(value));
         })
        .Caption("DisabledTestTypes")
        .Attributes({1});
    r.Property(
         "WorkingSet", "{77B385A4-1312-4C8B-AD3B-8A5E6CC88B5E}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<TVerificator2>(object).GetWorkingSet());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto workingSet = ArgAs<IWorkingSet>(value);
             CheckedCast<TVerificator2>(object).SetWorkingSet(workingSet.get());
         })
        .Caption("WorkingSet")
        .Attributes({1, 3, 4})
        .AllowedFactories({"TWorkingSetFactory"});
}

void TPERVerificator2Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Verificator"));
}
