// Class definitions, factories, member lists and the member look-ups of the QuilAO manager.

#include "QuilAOTestClasses.h"

#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOLoader.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace quilaotest;

namespace {

com::Ptr<IQuilAOClassDef> ClassDefOf(const QString& key)
{
    return GlobalQuilAOManager->FindClassDef(key);
}

QStringList MemberNames(TQuilAO& object)
{
    QStringList names;
    com::Ptr<IMemberList> members = object.GetMemberList();
    for (int i = 0; i < members->GetCount(); ++i)
        names.append(members->GetMember(i)->GetName());
    return names;
}

int Find(TQuilAO& object, const QString& name, int skip = 0)
{
    return GlobalQuilAOManager->FindMemberIdByName(&object, name, skip);
}

int FindCall(TQuilAO& object, const QString& name, std::uint16_t flags, const Args& args, int skip = 0)
{
    return GlobalQuilAOManager->FindMemberIdForCall(&object, name, skip, flags, args.get());
}

} // namespace

// --- factory classes and keys ---

TEST(QuilAOFactoryClass, KeysComeFromTheOwnKeyOrTheClassName)
{
    EXPECT_EQ(TQuilAOFactory::StaticClass().ClassName(), QStringLiteral("TQuilAOFactory"));
    EXPECT_EQ(TQuilAOFactory::StaticClass().DefaultKey(), QStringLiteral("QuilAO"));
    EXPECT_EQ(TQuilAOWrapperFactory::StaticClass().DefaultKey(), QStringLiteral("QuilAOWrapper"));
    EXPECT_EQ(TQuilAOSerializableWrapperFactory::StaticClass().DefaultKey(),
              QStringLiteral("SerializableQuilAO"));
    // No own key: the class name without "T" and "Factory".
    EXPECT_EQ(TTestMiddleFactory::StaticClass().GetClassKey(), QString());
    EXPECT_EQ(TTestMiddleFactory::StaticClass().DefaultKey(), QStringLiteral("TestMiddle"));

    EXPECT_TRUE(TTestLeafFactory::StaticClass().InheritsFrom(TTestBaseFactory::StaticClass()));
    EXPECT_TRUE(TTestLeafFactory::StaticClass().InheritsFrom(TQuilAOFactory::StaticClass()));
    EXPECT_FALSE(TTestBaseFactory::StaticClass().InheritsFrom(TTestLeafFactory::StaticClass()));
    EXPECT_EQ(TTestLeafFactory::StaticClass().ClassParent(), &TTestMiddleFactory::StaticClass());
}

TEST_F(QuilAOTest, AnObjectTakesTheKeyItIsGivenOrItsFactorysKey)
{
    auto byDefault = Create<TTestMiddle>();
    EXPECT_TRUE(byDefault->DefaultNameUsed());
    EXPECT_EQ(byDefault->GetScriptClassName(), QStringLiteral("TestMiddle"));

    auto byKey = Create<TTestMiddle>(QStringLiteral("TestMiddle_ORA"));
    EXPECT_FALSE(byKey->DefaultNameUsed());
    EXPECT_EQ(byKey->GetScriptClassName(), QStringLiteral("TestMiddle_ORA"));
    EXPECT_NE(byKey->GetClassDef(), byDefault->GetClassDef());

    EXPECT_EQ(byDefault->GetObjectClassName(), QStringLiteral("TTestMiddle"));
    EXPECT_EQ(byDefault->GetClassDef()->GetImplementationClassName(), QStringLiteral("TQuilAOClassDef"));
    EXPECT_EQ(byDefault->GetClassDef()->GetImplementationParentClassName(),
              QStringLiteral("TAbstractQuilAOClassDef"));
}

// --- life of a class definition ---

TEST_F(QuilAOTest, ObjectsOfAKeyShareOneClassDefinitionUntilTheLastGoes)
{
    std::vector<GUID> firstIds;
    {
        auto a = Create<TTestObject>();
        EXPECT_TRUE(a->CreatedClassDef());
        auto b = Create<TTestObject>();
        EXPECT_FALSE(b->CreatedClassDef());
        ASSERT_EQ(a->GetClassDef(), b->GetClassDef());
        EXPECT_EQ(a->GetClassDef()->GetUseCount(), 2);
        EXPECT_EQ(a->GetClassDef()->GetInstanceCount(), 2);
        ASSERT_TRUE(ClassDefOf(QStringLiteral("testbase"))) << "keys compare without case";
        com::Ptr<IMemberList> members = a->GetMemberList();
        for (int i = 0; i < members->GetCount(); ++i)
            firstIds.push_back(members->GetMember(i)->GetId());
        b = nullptr;
        EXPECT_EQ(a->GetClassDef()->GetInstanceCount(), 1);
        EXPECT_TRUE(ClassDefOf(QStringLiteral("TestBase")));
    }
    EXPECT_FALSE(ClassDefOf(QStringLiteral("TestBase")));

    // The next object registers again and gets the same members under the same ids.
    auto again = Create<TTestObject>();
    EXPECT_TRUE(again->CreatedClassDef());
    com::Ptr<IMemberList> members = again->GetMemberList();
    ASSERT_EQ(members->GetCount(), static_cast<int>(firstIds.size()));
    for (int i = 0; i < members->GetCount(); ++i)
        EXPECT_EQ(members->GetMember(i)->GetId(), firstIds[i]);
}

// A key names members of one factory class: an object of another class (a file naming a class of
// another kind) is refused, one of a descendant class gets the members it inherits.
TEST_F(QuilAOTest, AKeysClassDefinitionServesOnlyObjectsItsMembersFit)
{
    const auto middle = Create<TTestMiddle>();
    try {
        Create<TTestObject>(QStringLiteral("TestMiddle"));
        FAIL() << "an object of the base class took the class of its descendant";
    } catch (const EQuilAOClassMismatch& e) {
        EXPECT_EQ(e.Key, QStringLiteral("TestMiddle"));
        EXPECT_EQ(e.ErrorText,
                  QStringLiteral("The class \"TestMiddle\" belongs to objects of another kind."));
        EXPECT_TRUE(e.Details.contains(QStringLiteral("TTestMiddleFactory"))) << e.Details.toStdString();
    }
    EXPECT_THROW(Create<TTestWide>(QStringLiteral("testmiddle")), EQuilAOClassMismatch);
    EXPECT_EQ(middle->GetClassDef()->GetInstanceCount(), 1) << "a refused object is no instance";

    const auto leaf = Create<TTestLeaf>(QStringLiteral("TestMiddle"));
    EXPECT_EQ(leaf->GetClassDef(), middle->GetClassDef());
    EXPECT_EQ(MemberNames(*leaf), MemberNames(*middle));
}

// A key borrowed first by an object of another kind (a damaged file read before the right one) does
// not keep the key's own kind out: the owner gets a class definition of its own, the borrower keeps
// its members until it goes.
TEST_F(QuilAOTest, TheKeysOwnKindTakesItsKeyBackFromABorrower)
{
    auto wide = Create<TTestWide>(QStringLiteral("TestMiddle"));
    const auto borrowed = wide->GetClassDef();
    const QStringList wideMembers = MemberNames(*wide);

    const auto middle = Create<TTestMiddle>();
    EXPECT_NE(middle->GetClassDef(), borrowed);
    EXPECT_EQ(ClassDefOf(QStringLiteral("TestMiddle")), middle->GetClassDef());
    EXPECT_EQ(MemberNames(*wide), wideMembers) << "the borrower keeps its members";
    EXPECT_NE(MemberNames(*middle), wideMembers);
    EXPECT_EQ(Create<TTestLeaf>(QStringLiteral("TestMiddle"))->GetClassDef(), middle->GetClassDef());
    EXPECT_THROW(Create<TTestWide>(QStringLiteral("TestMiddle")), EQuilAOClassMismatch)
        << "once the owner has it back, the key is refused to other kinds again";

    wide = nullptr;
    EXPECT_EQ(borrowed->GetMemberList()->GetCount(), 0) << "the borrowed class definition let its members go";
    EXPECT_EQ(ClassDefOf(QStringLiteral("TestMiddle")), middle->GetClassDef());
    EXPECT_EQ(MemberNames(*middle).size(), MemberNames(*Create<TTestMiddle>()).size());
}

namespace {

class TPermanentObject : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, APermanentClassDefinitionStays)
{
    const QString key = QStringLiteral("TestPermanent");
    Create<TPermanentObject>(key);
    com::Ptr<IQuilAOClassDef> classDef = ClassDefOf(key);
    ASSERT_TRUE(classDef);
    EXPECT_EQ(classDef->GetImplementationClassName(), QStringLiteral("TQuilAOPermanentClassDef"));
    Create<TPermanentObject>(key);
    EXPECT_EQ(ClassDefOf(key), classDef);
    EXPECT_EQ(classDef->GetUseCount(), 2);
}

namespace {

class TNoFactoryObject : public TQuilAO {
public:
    using TQuilAO::TQuilAO;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return nullptr; }
};

} // namespace

TEST_F(QuilAOTest, AnObjectWithoutFactoryClassCannotBeMade)
{
    try {
        Create<TNoFactoryObject>(QStringLiteral("NoFactory"));
        FAIL() << "made without factory class";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("QuilAO doesn't return Factory class"));
        EXPECT_EQ(e.Details,
                  QStringLiteral("Error - QuilAO TNoFactoryObject doesn't return or return false Factory "
                                 "class!\r\n(Incorrect implementation of GetQuilAOFactoryClass)"));
        EXPECT_EQ(e.Code, 1002);
        EXPECT_EQ(e.Level, 6);
    }
    EXPECT_FALSE(ClassDefOf(QStringLiteral("NoFactory")));
}

namespace {

// Registers a function with the same parameter twice: the registration fails half-way.
class TFaultyFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TFaultyFactory, TQuilAOFactory, "TestFaulty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Function("Twice", "{5B0E0C1D-7A44-4E0B-8F77-0A1B2C3D4E5F}", nullptr)
            .Param("AName", QuilAOType::String)
            .Param("AName", QuilAOType::String);
    }
};

class TFaultyObject : public TQuilAO {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TFaultyFactory::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, AFailedRegistrationLeavesNoHalfClassBehind)
{
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            Create<TFaultyObject>();
            FAIL() << "registration did not fail";
        } catch (const EQuilException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("Duplicity of parameter!"));
            EXPECT_EQ(e.Details, QStringLiteral("Parameter AName already exists."));
        }
        EXPECT_FALSE(ClassDefOf(QStringLiteral("TestFaulty")));
    }
}

// --- registration by factory levels ---

TEST_F(QuilAOTest, LevelsRegisterBaseMembersFirstAndOnlyTheLastLevelIsNotInherited)
{
    auto leaf = Create<TTestLeaf>();
    const QStringList names = MemberNames(*leaf);
    const QStringList expected = {
        "RegisterFunction", "RegisterProcedure", "RegisterProperty", "OverrideProperty",
        "PropertyValueByName", "SupportsProperty", "ClassName", "Owner", "ClassDefinition",
        // TTestBaseFactory ("Name" is the middle level's override in the base's place)
        "Name", "Counter", "Find", "Find", "Touch", "Broken", "Fixed", "Plain", "Memo", "Flag",
        // TTestMiddleFactory
        "Describe",
        // TTestLeafFactory
        "Name", "Sum"};
    EXPECT_EQ(names, expected);

    com::Ptr<IMemberList> members = leaf->GetMemberList();
    for (int i = 0; i < members->GetCount(); ++i)
        EXPECT_EQ(members->GetMember(i)->GetInherited(), i < 20) << names[i].toStdString();
    EXPECT_EQ(leaf->GetClassDef()->GetFactoryName(), QStringLiteral("TTestLeafFactory"));
    EXPECT_EQ(members->GetMember(0)->GetId(), com::Guid("{355ABAF6-857B-4C20-9BD1-F917AED29AC0}"));

    // The middle level replaced the base's "Name" in place: same member id, same property index.
    auto base = Create<TTestObject>();
    EXPECT_EQ(Find(*base, "Name"), 9);
    EXPECT_EQ(members->GetMember(9)->GetId(), com::Guid("{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A11}"));
    com::Ptr<IQuilAOProperty> overridden = com::Query<IQuilAOProperty>(members->GetMember(9));
    EXPECT_EQ(overridden->GetPropertyIndex(), base->GetMemberList()->GetProperty(3)->GetPropertyIndex());
    EXPECT_EQ(overridden->GetCaption(), QStringLiteral("Upper Name"));
}

TEST_F(QuilAOTest, MemberGuidsThatAreNotGuidTextBecomeNameBasedGuids)
{
    EXPECT_EQ(MemberGuid(QStringLiteral("{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A01}")),
              com::Guid("{0A6D1C41-5B0E-4B8C-9F53-6F7C1E2B3A01}"));
    EXPECT_EQ(MemberGuid(QStringLiteral("{338D43DE-7F4B-4067-B05F-D7572715VUZ1}")),
              com::NameGuid(QStringLiteral("{338D43DE-7F4B-4067-B05F-D7572715VUZ1}")));
    EXPECT_EQ(IID_OF(ICallBack), com::NameGuid(QStringLiteral("ICallBack")));
}

// --- look-ups ---

TEST_F(QuilAOTest, TheNewestRegistrationWinsAndSkipReachesTheOlderOnes)
{
    auto leaf = Create<TTestLeaf>();
    EXPECT_EQ(Find(*leaf, "Name"), 20);
    EXPECT_EQ(Find(*leaf, "name"), 20);
    EXPECT_EQ(Find(*leaf, "NAME", 1), 9);
    EXPECT_EQ(Find(*leaf, "Name", 2), -1);
    EXPECT_EQ(Find(*leaf, "Nothing"), -1);
    EXPECT_EQ(Find(*leaf, "Find"), 12);
    EXPECT_EQ(Find(*leaf, "Find", 1), 11);
}

TEST_F(QuilAOTest, ACallChoosesTheMemberThatAcceptsFlagsAndArgumentTypes)
{
    auto leaf = Create<TTestLeaf>();
    struct Case {
        const char* name;
        std::uint16_t flags;
        std::vector<VARTYPE> args;
        int skip;
        int expected;
    };
    const VARTYPE byRefVariant = VT_VARIANT | VT_BYREF;
    const Case cases[] = {
        {"Find", DISPATCH_METHOD, {VT_BSTR}, 0, 11},      // Find(AName: String)
        {"Find", DISPATCH_METHOD, {VT_I4}, 0, 12},        // Find(AIndex: Integer)
        {"Find", DISPATCH_METHOD, {VT_I2}, 0, 12},        // VT_I2 is an Integer too
        {"Find", DISPATCH_METHOD, {byRefVariant}, 0, 12}, // a variable by reference fits both
        {"Find", DISPATCH_METHOD, {byRefVariant}, 1, 11}, // ...and skip reaches the older
        {"Find", DISPATCH_METHOD | DISPATCH_PROPERTYGET, {VT_R8}, 0, -2},
        {"Find", DISPATCH_METHOD, {}, 0, -2}, // no overload without parameters
        {"Find", DISPATCH_METHOD, {VT_BSTR, VT_BSTR}, 0, -2},
        {"Find", DISPATCH_PROPERTYGET, {}, 0, -2}, // not a property
        {"Name", DISPATCH_METHOD, {}, 0, -2},      // properties take get and put only
        {"Name", DISPATCH_PROPERTYGET, {}, 0, 20},
        {"Name", DISPATCH_PROPERTYPUT, {VT_BSTR}, 1, 9},
        {"Touch", DISPATCH_METHOD, {}, 0, 13},
        {"Describe", DISPATCH_METHOD, {VT_NULL}, 0, 19}, // a Dispatch parameter takes Null
        {"Describe", DISPATCH_METHOD, {VT_DISPATCH}, 0, 19},
        {"Describe", DISPATCH_METHOD, {VT_I4}, 0, -2},
        {"Sum", DISPATCH_METHOD, {VT_I4, VT_I4}, 0, 21},
        {"Sum", DISPATCH_METHOD, {VT_I4, VT_BSTR}, 0, -2}, // the second argument is checked
        {"Sum", DISPATCH_METHOD, {VT_VARIANT, VT_I2}, 0, 21},
        {"Missing", DISPATCH_METHOD, {}, 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindCall(*leaf, c.name, c.flags, Args(c.args), c.skip), c.expected)
            << c.name << " with " << c.args.size() << " arguments, flags " << c.flags << ", skip " << c.skip;
}

TEST_F(QuilAOTest, ACallWithMoreArgumentsThanAnyListHoldsIsRefusedWithoutOverrun)
{
    auto leaf = Create<TTestLeaf>();
    // Far more arguments than the type list of the dispatch ever had room for.
    const std::vector<VARTYPE> many(1000, VT_I4);
    EXPECT_EQ(FindCall(*leaf, "Sum", DISPATCH_METHOD, Args(many)), -2);
    EXPECT_EQ(FindCall(*leaf, "Find", DISPATCH_METHOD, Args(many)), -2);

    // An argument count without arguments behind it accepts nothing.
    DISPPARAMS broken;
    broken.cArgs = 2;
    EXPECT_EQ(GlobalQuilAOManager->FindMemberIdForCall(leaf.get(), "Sum", 0, DISPATCH_METHOD, &broken), -2);
}

namespace {

// One function with 300 Integer parameters.
class TManyParamsFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TManyParamsFactory, TQuilAOFactory, "TestManyParams")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        auto entry = r.Function("Many", "{4C1F7A52-31D7-4E0F-B1C5-63E0A9D8F7B2}", nullptr);
        for (int i = 0; i < 300; ++i)
            entry.Param(QStringLiteral("A%1").arg(i), QuilAOType::Integer);
    }
};

class TManyParams : public TQuilAO {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TManyParamsFactory::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, AMemberWithMoreThan255ParametersIsCheckedInFull)
{
    auto object = Create<TManyParams>();
    std::vector<VARTYPE> types(300, VT_I4);
    EXPECT_EQ(FindCall(*object, "Many", DISPATCH_METHOD, Args(types)), 9);
    types[299] = VT_BSTR;
    EXPECT_EQ(FindCall(*object, "Many", DISPATCH_METHOD, Args(types)), -2);
}

TEST_F(QuilAOTest, ALookUpByKeyWithoutClassDefinitionFails)
{
    try {
        GlobalQuilAOManager->FindMemberIdByKey(QStringLiteral("NoSuchKey"), QStringLiteral("Name"), 0, false,
                                               0, nullptr);
        FAIL();
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("QuilAO class definition has not been found!"));
        EXPECT_EQ(e.Details,
                  QStringLiteral("QuilAO class definition to QuilAO instance NoSuchKey has not been found."));
        EXPECT_EQ(e.Code, 1002);
        EXPECT_EQ(e.Level, 5);
    }
}

// --- the name index ---

namespace {

// A wide class of n extra properties; the base factory gives 9 members.
com::Ptr<TTestWide> WideObject(int extra, const QString& key)
{
    TTestWideFactory::Count = extra;
    return Create<TTestWide>(key);
}

} // namespace

TEST_F(QuilAOTest, ClassesOfMoreThanThirtyMembersAreIndexedAndAnswerAsWithout)
{
    auto thirty = WideObject(21, QStringLiteral("TestWide30"));
    auto thirtyOne = WideObject(22, QStringLiteral("TestWide31"));
    com::Ptr<IMemberNameIndex> index30 = com::Query<IMemberNameIndex>(thirty->GetMemberList());
    com::Ptr<IMemberNameIndex> index31 = com::Query<IMemberNameIndex>(thirtyOne->GetMemberList());
    ASSERT_EQ(thirty->GetMemberList()->GetCount(), 30);
    EXPECT_FALSE(index30->IsNameIndexed());
    EXPECT_TRUE(index31->IsNameIndexed());

    for (const char* name : {"P0", "p20", "P21", "ClassName", "RegisterFunction", "Nothing", ""}) {
        EXPECT_EQ(Find(*thirtyOne, name), name == QStringLiteral("P21") ? 30 : Find(*thirty, name)) << name;
    }
    EXPECT_EQ(index31->FindInNameIndex(QStringLiteral("P3")), 12);
    EXPECT_EQ(index31->FindInNameIndex(QStringLiteral("p3")), -1) << "the index holds upper-case names";
}

TEST_F(QuilAOTest, TheNameIndexFollowsMembersAddedRenamedAndDeletedLater)
{
    TestWrappers wrappers;
    auto object = WideObject(40, QStringLiteral("TestWideLate"));
    com::Ptr<IMemberList> members = object->GetMemberList();
    ASSERT_TRUE(com::Query<IMemberNameIndex>(members)->IsNameIndexed());
    const int count = members->GetCount();

    // Added through a New operation, named afterwards (as "RegisterFunction" does).
    com::Ptr<IQuilAOExtFunction> late = members->NewExtFunction();
    late->SetName(QStringLiteral("LateFunction"));
    EXPECT_EQ(Find(*object, "LateFunction"), count);

    // Added by a script through "RegisterProperty".
    TQuilAOVariantList params;
    params[0] = Str("LateProperty");
    QuilAOVariant wrapper;
    object->CallFunction(QStringLiteral("RegisterProperty"), params, wrapper);
    EXPECT_EQ(Find(*object, "lateproperty"), count + 1);
    EXPECT_EQ(wrapper.Type, QuilAOType::Dispatch);

    // Renamed.
    late->SetName(QStringLiteral("Renamed"));
    EXPECT_EQ(Find(*object, "LateFunction"), -1);
    EXPECT_EQ(Find(*object, "Renamed"), count);
    EXPECT_EQ(members->GetMember(count)->GetName(), QStringLiteral("Renamed"));

    // Deleted: later ids shift down.
    late->Remove();
    EXPECT_EQ(Find(*object, "Renamed"), -1);
    EXPECT_EQ(Find(*object, "LateProperty"), count);
    EXPECT_EQ(Find(*object, "P39"), count - 1);
}

TEST_F(QuilAOTest, AnOverriddenPropertyOfAScriptWinsAlsoInAnIndexedClass)
{
    TestWrappers wrappers;
    auto object = WideObject(40, QStringLiteral("TestWideOverride"));
    const int count = object->GetMemberList()->GetCount();
    TQuilAOVariantList params;
    params[0] = Str("p7");
    QuilAOVariant result;
    object->CallFunction(QStringLiteral("OverrideProperty"), params, result);
    object->CallFunction(QStringLiteral("OverrideProperty"), params, result);
    // Each call copies the base definition (the first member of the name) into a new member.
    EXPECT_EQ(Find(*object, "P7"), count + 1);
    EXPECT_EQ(Find(*object, "P7", 1), count);
    EXPECT_EQ(Find(*object, "P7", 2), 16);
    com::Ptr<IQuilAOMember> copy = object->GetMemberList()->GetMember(count + 1);
    EXPECT_EQ(copy->GetKind(), QuilAOMemberKind::ExtProperty);
    EXPECT_EQ(copy->GetId(), object->GetMemberList()->GetMember(16)->GetId());
}

// --- member lists ---

TEST_F(QuilAOTest, OverridingAPropertyTheClassLacksIsLoggedAndChangesNothing)
{
    auto object = Create<TTestObject>();
    com::Ptr<IMemberList> members = object->GetMemberList();
    const int count = members->GetCount();
    const int logged = GlobalLog->GetCount();

    com::Ptr<TQuilAOProperty> stray(New<TQuilAOProperty>(object->GetClassDef().get()));
    stray->SetName(QStringLiteral("Stray"));
    members->OverrideProperty(stray.get());

    EXPECT_EQ(members->GetCount(), count);
    ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
    EXPECT_EQ(
        GlobalLog->GetShortText(logged),
        QStringLiteral("Property TestBase.Stray isn't defined in it's base class. Not able to override it."));
    EXPECT_EQ(GlobalLog->GetCategory(logged), 1004);
    EXPECT_EQ(GlobalLog->GetMessageType(logged), 6);
}

TEST_F(QuilAOTest, DeletingAPropertyKeepsTheOtherIndexes)
{
    auto object = Create<TTestObject>();
    com::Ptr<IMemberList> members = object->GetMemberList();
    com::Ptr<IQuilAOProperty> memo = members->GetProperty(8);
    ASSERT_EQ(memo->GetName(), QStringLiteral("Memo"));
    com::Ptr<IQuilAOProperty> flag = members->GetProperty(9);
    const int flagDynamic = flag->GetDynamicIndex();

    memo->Remove();
    EXPECT_FALSE(members->GetProperty(8)) << "the slot stays, empty";
    EXPECT_EQ(members->GetProperty(9), flag);
    EXPECT_FALSE(members->GetDynamicList()->Get(memo->GetDynamicIndex()));
    EXPECT_EQ(com::Identity(members->GetDynamicList()->Get(flagDynamic).get()), com::Identity(flag.get()));

    // The flag still works through its unchanged indexes.
    object->SetBooleanByName(QStringLiteral("Flag"), true);
    EXPECT_TRUE(object->GetBooleanByName(QStringLiteral("Flag")));
}

TEST_F(QuilAOTest, SerializationHooksCreateAndFileExternalMembers)
{
    auto object = Create<TTestObject>(QStringLiteral("TestHooks"));
    auto* classDef = dynamic_cast<TAbstractQuilAOClassDef*>(object->GetClassDef().get());
    ASSERT_TRUE(classDef);
    EXPECT_EQ(classDef->GetSerializationKind(), 404);
    const int count = object->GetMemberList()->GetCount();
    const std::int32_t kinds[] = {QuilAOMemberKind::ExtProperty, QuilAOMemberKind::ExtProcedure,
                                  QuilAOMemberKind::ExtFunction};
    for (int kind = 401; kind <= 403; ++kind) {
        com::Ptr<IQuilAOMember> member = com::Query<IQuilAOMember>(classDef->CreateChild(kind));
        ASSERT_TRUE(member);
        EXPECT_EQ(member->GetKind(), kinds[kind - 401]);
    }
    EXPECT_FALSE(classDef->CreateChild(404));
    EXPECT_EQ(object->GetMemberList()->GetCount(), count + 3);

    com::Ptr<TQuilAOExtFunction> loose(New<TQuilAOExtFunction>(classDef));
    classDef->AddChild(static_cast<IQuilAOMember*>(loose.get()));
    EXPECT_EQ(object->GetMemberList()->GetCount(), count + 4);
    com::Ptr<TQuilAOProperty> native(New<TQuilAOProperty>(classDef));
    classDef->AddChild(static_cast<IQuilAOMember*>(native.get()));
    EXPECT_EQ(object->GetMemberList()->GetCount(), count + 4) << "only external members are filed";
}

// --- object types ---

namespace {

class TObjectTypeClassDef : public TQuilAOClassDef {
    ZMR_QUILAO_CLASSDEF(TObjectTypeClassDef, TQuilAOClassDef)
public:
    std::int32_t GetObjectType() override { return 4711; }
    bool IsObjectTypeClass() override { return true; }
};

class TObjectTypeObject : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TObjectTypeClassDef::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, ModelClassesRegisterTheirObjectType)
{
    auto object = Create<TObjectTypeObject>(QStringLiteral("TestObjectType"));
    QString name;
    ASSERT_TRUE(GlobalQuilAOManager->GetObjectTypeName(4711, name));
    EXPECT_EQ(name, QStringLiteral("TestObjectType"));
    com::Ptr<IOTNameCaptionItem> entry = GlobalQuilAOManager->GetObjectTypeEntry(4711);
    EXPECT_EQ(entry->GetCaption(), QStringLiteral("TTestBaseFactory"));
    EXPECT_EQ(entry->GetClassRef(), &typeid(TObjectTypeObject));
    EXPECT_FALSE(GlobalQuilAOManager->GetObjectTypeName(4712, name));

    // The first entry of a type stays.
    Create<TObjectTypeObject>(QStringLiteral("TestObjectTypeOther"));
    GlobalQuilAOManager->GetObjectTypeName(4711, name);
    EXPECT_EQ(name, QStringLiteral("TestObjectType"));
}

// --- the package manager ---

namespace {

// Adds an external function "FromPackage" to every class it is asked for.
class TTestLoader : public TQuilInterfacedObject, public IQuilAOLoader {
public:
    bool LoadExtensions(IQuilAOFactory* factory) override
    {
        if (factory->GetClassDefKey() != QStringLiteral("TestExtended")) return false;
        Asked.append(factory->GetClassDefKey());
        com::Ptr<IQuilAOClassDef> classDef = GlobalQuilAOManager->FindClassDefByFactory(factory);
        classDef->GetMemberList()->NewExtFunction()->SetName(QStringLiteral("FromPackage"));
        return true;
    }
    QStringList Asked;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilAOLoader>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }
};

// Hands itself to the package manager after its registration, as the scripting factories do.
class TExtendedFactory : public TTestBaseFactory {
    ZMR_QUILAO_FACTORY(TExtendedFactory, TTestBaseFactory, "TestExtended")
public:
    void RegisterExtraMembers() override
    {
        Inherited::RegisterExtraMembers();
        if (com::Ptr<IQuilAOLoader> loader =
                com::Query<IQuilAOLoader>(GlobalQuilAOManager->GetPackageManager()))
            loader->LoadExtensions(this);
    }
};

class TExtendedObject : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExtendedFactory::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, PackageMembersJoinAfterTheNativeOnesThroughThePackageManager)
{
    com::Ptr<TTestLoader> loader = Create<TTestLoader>();
    GlobalQuilAOManager->SetPackageManager(static_cast<IQuilAOLoader*>(loader.get()));
    if (com::Identity(GlobalQuilAOManager->GetPackageManager().get()) != com::Identity(loader.get()))
        GTEST_SKIP() << "another package manager was set first";

    com::Ptr<TTestLoader> second = Create<TTestLoader>();
    GlobalQuilAOManager->SetPackageManager(static_cast<IQuilAOLoader*>(second.get()));
    EXPECT_EQ(com::Identity(GlobalQuilAOManager->GetPackageManager().get()), com::Identity(loader.get()))
        << "the first package manager stays";

    auto object = Create<TExtendedObject>();
    EXPECT_EQ(loader->Asked, QStringList{QStringLiteral("TestExtended")});
    const int id = Find(*object, "FromPackage");
    EXPECT_EQ(id, object->GetMemberList()->GetCount() - 1);

    // The extra registration alone runs the package step once more.
    object->GetClassDef()->RegisterExtraMembers();
    EXPECT_EQ(loader->Asked.size(), 2);
    EXPECT_EQ(Find(*object, "FromPackage"), id + 1);
}

// --- the report ---

namespace {

class TTestPackage : public TNamedObject {};

} // namespace

TEST_F(QuilAOTest, TheReportListsEveryClassWithItsExternalMembers)
{
    auto object = Create<TTestObject>(QStringLiteral("TestReport"));
    com::Ptr<IMemberList> members = object->GetMemberList();
    com::Ptr<TTestPackage> package = Create<TTestPackage>();
    package->SetName(QStringLiteral("Package A"));
    com::Ptr<IQuilAOExtProperty> property = members->NewExtProperty();
    property->SetName(QStringLiteral("Colour"));
    com::Query<_IQuilAOExtMemberOwner>(property)->SetPackage(static_cast<INamedObject*>(package.get()));
    com::Ptr<IQuilAOExtFunction> function = members->NewExtFunction();
    function->SetName(QStringLiteral("Paint"));
    com::Query<_IQuilAOExtMemberOwner>(function)->SetPackage(static_cast<INamedObject*>(package.get()));
    members->NewExtProcedure()->SetName(QStringLiteral("Orphan")); // defined by nothing: no line

    const QString path = testsupport::TempPath(QStringLiteral("reports/ClassDefs.txt"));
    GlobalQuilAOManager->ReportClassDefinitions(path);
    const QString text = rtl::FromAnsi(testsupport::ReadFile(path));
    EXPECT_TRUE(text.contains(QStringLiteral("TestReport\nColour;Package A\nPaint;Package A\n\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Orphan")));

    // Without a path the report goes to the documents folder.
    EXPECT_EQ(TQuilAOManager::DefaultReportFileName(),
              QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) +
                  QStringLiteral("/QuilAOClassDef.txt"));
    GlobalQuilAOManager->ReportClassDefinitions();
    EXPECT_TRUE(QFile::exists(TQuilAOManager::DefaultReportFileName()));
}

TEST_F(QuilAOTest, AReportThatCannotBeWrittenSaysSo)
{
    const QString blocker = testsupport::TempPath(QStringLiteral("blocker"));
    testsupport::WriteFile(blocker, "a file, not a folder");
    EXPECT_THROW(GlobalQuilAOManager->ReportClassDefinitions(blocker + QStringLiteral("/QuilAOClassDef.txt")),
                 EQuilException);
}

// --- the class's script object ---

namespace {

// A stand-in for the class-definition script object: an object of a class of its own.
com::Ptr<IDispatch> MakeDefinitionObject(TQuilAOFactory* factory)
{
    const QString key = factory->GetClassDefKey();
    if (!key.startsWith(QStringLiteral("TestWithDefinition"))) return nullptr;
    return com::Ptr<IDispatch>(Create<TTestObject>(QStringLiteral("TestDefinitionObject")).get());
}

} // namespace

TEST_F(QuilAOTest, EveryFactoryHoldsItsClassesScriptObjectWhileTheClassLives)
{
    QuilAOHooks().CreateClassDefinition = &MakeDefinitionObject;
    {
        auto object = Create<TTestObject>(QStringLiteral("TestWithDefinition"));
        QuilAOHooks().CreateClassDefinition = nullptr;
        QuilAOVariant definition;
        object->GetPropertyValueByName(QStringLiteral("ClassDefinition"), definition);
        ASSERT_EQ(definition.Type, QuilAOType::Dispatch);
        auto* scriptObject = dynamic_cast<TTestObject*>(definition.DispatchValue.get());
        ASSERT_TRUE(scriptObject);
        EXPECT_EQ(scriptObject->GetScriptClassName(), QStringLiteral("TestDefinitionObject"));
        EXPECT_TRUE(ClassDefOf(QStringLiteral("TestDefinitionObject")));
    }
    // The last object of the class takes the class, its factory and the script object with it.
    EXPECT_FALSE(ClassDefOf(QStringLiteral("TestWithDefinition")));
    EXPECT_FALSE(ClassDefOf(QStringLiteral("TestDefinitionObject")));
}
