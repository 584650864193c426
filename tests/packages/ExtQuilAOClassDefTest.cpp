// External class definitions and default values read from package files through the real package
// manager: what they do to a scripting class (its members, the defaults of new objects) and the
// look-ups over the definitions.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "packages/items/AvailableOTPs.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/DefaultValue.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/PartialFormDef.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOLoader.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QString ExtQuilAOClassDefIdText(int n)
{
    return SeriesId('E', n);
}

// A scripting class whose key is the object's script class name, with two stored properties.
class TTargetFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTargetFactory, TBaseFactory, "ExtTarget")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Comment", "{5E000000-0000-0000-0000-000000000001}", QuilAOType::WideString)
            .Dynamic()
            .Attributes({1});
        r.Property("Size", "{5E000000-0000-0000-0000-000000000002}", QuilAOType::Integer)
            .Dynamic()
            .Attributes({1});
    }
};

class TTarget : public TBase {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTargetFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 9901; }
    QString GetObjectTypeName() override { return QStringLiteral("Target"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

QString ClassXml(int id, const QString& name, const QString& parent)
{
    return QStringLiteral(R"(<ExternalClass ObjectType="103" QuilAOName="ExternalClass"><Id>%1</Id>)"
                          R"(<Name>%2</Name><ParentFactoryName>%3</ParentFactoryName>)"
                          R"(<DefaultName>%2 object</DefaultName><ParentClassType>7</ParentClassType>)"
                          R"(</ExternalClass>)")
        .arg(ExtQuilAOClassDefIdText(id), name, parent);
}

// A container of one class with (property, typed value) pairs.
QString DefaultsXml(int id, const QString& className, const QList<std::pair<QString, QString>>& values)
{
    QString inner;
    int n = 0;
    for (const auto& [property, value] : values)
        inner += QStringLiteral(R"(<DefaultValue ObjectType="113" QuilAOName="DefaultValue"><Id>%1</Id>)"
                                R"(<Name>%2</Name>%3</DefaultValue>)")
                     .arg(ExtQuilAOClassDefIdText(id * 10 + ++n), property, value);
    return QStringLiteral(
               R"(<ClassDefaultValues ObjectType="112" QuilAOName="ClassDefaultValues"><Id>%1</Id>)"
               R"(<Name>%2</Name><DefaultValues>%3</DefaultValues></ClassDefaultValues>)")
        .arg(ExtQuilAOClassDefIdText(id), className, inner);
}

QString Text(const QString& text)
{
    return QStringLiteral(R"(<DefaultValue Variant="WideString">%1</DefaultValue>)").arg(text);
}

QString Number(int value)
{
    return QStringLiteral(R"(<DefaultValue Variant="Integer">%1</DefaultValue>)").arg(value);
}

class ClassDefinitionFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterClassDefItemClasses();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        logCount = GlobalLog->GetCount();
        manager = StartFolderManager(QStringLiteral("classdefs"));
    }

    void TearDown() override
    {
        objects.clear();
        StopFolderManager(manager);
        rtl::SetUiPort(std::move(oldUi));
        UnregisterClassDefItemClasses();
    }

    void WritePackages(const QString& rootInner, const QString& userInner = QString())
    {
        testsupport::WriteFile(manager->SystemFolder + "/Root.zxg", PackageXml("Root", kRootId, rootInner));
        testsupport::WriteFile(manager->UserFolder + "/My Package.zxg",
                               PackageXml("My Package", kUserId, userInner));
    }

    // A new object of the scripting class key, with the class's defaults applied.
    TTarget* NewObject(const QByteArray& key)
    {
        auto object = com::Ptr<TTarget>(New<TTarget>(nullptr, key));
        object->ApplyDefaultValues();
        objects.push_back(object);
        return object.get();
    }

    // What the scripting class manager asks of the package manager when the class is loaded.
    void LoadClass(TTarget* object)
    {
        const auto classDef = com::Query<IQuilAOClassDef>(object->GetClassDef());
        ASSERT_TRUE(classDef);
        static_cast<IQuilAOLoader*>(manager.get())->LoadExtensions(classDef->GetFactory().get());
    }

    QString Comment(TTarget* object)
    {
        QuilAOVariant value;
        object->GetPropertyValueByName(QStringLiteral("Comment"), value);
        return QuilAOVariantText(value);
    }

    int Size(TTarget* object)
    {
        QuilAOVariant value;
        object->GetPropertyValueByName(QStringLiteral("Size"), value);
        return value.IntValue;
    }

    TExtQuilAOClassDef* Definition(int n)
    {
        GUID id;
        com::TryParseGuid(ExtQuilAOClassDefIdText(n), id);
        const auto found = com::Query<IQuilBase>(manager->GetExtQuilAOClassDefs()->GetById(id));
        return found ? dynamic_cast<TExtQuilAOClassDef*>(found->AsObject()) : nullptr;
    }

    QStringList LogSince()
    {
        QStringList log;
        for (int i = logCount; i < GlobalLog->GetCount(); ++i)
            log << GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i);
        return log;
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    std::int32_t logCount = 0;
    com::Ptr<TFolderManager> manager;
    std::vector<com::Ptr<TTarget>> objects;
};

TEST_F(ClassDefinitionFiles, PackageFilesFileTheItemsWithThePackageAndTheManager)
{
    WritePackages(
        "<ExtQuilAOClassDefs>" + ClassXml(1, "Gadget", "Widget") + "</ExtQuilAOClassDefs>" +
        "<DefaultValuesContainers>" + DefaultsXml(2, "Widget", {{"Comment", Text("plain")}}) +
        "</DefaultValuesContainers>" +
        QStringLiteral(
            R"(<AvailableOTPs><AvailableOTPs ObjectType="114" QuilAOName="AvailableOTPs"><Id>%1</Id>)"
            R"(<Name>Widget</Name><SupportedAvailableOTPs><AvailableOTPsClassContainerSupported ObjectType="115" )"
            R"(QuilAOName="AvailableOTPsClassContainerSupported"><Id>%2</Id><Name>Widget</Name>)"
            R"(<AvailableOTPsOT>2002</AvailableOTPsOT><AvailableOTPsProperties><AvailableOTPsProperty )"
            R"(ObjectType="123" QuilAOName="AvailableOTPsProperty"><Id>%3</Id><Name>Comment</Name>)"
            R"(</AvailableOTPsProperty></AvailableOTPsProperties></AvailableOTPsClassContainerSupported>)"
            R"(</SupportedAvailableOTPs></AvailableOTPs></AvailableOTPs>)"
            R"(<PartialFormDefs><PartialFormDefinition ObjectType="102" QuilAOName="PartialFormDefinition">)"
            R"(<Id>%4</Id><Name>Extra</Name><FormId>{7E000000-0000-0000-0000-000000000010}</FormId>)"
            R"(</PartialFormDefinition></PartialFormDefs>)")
            .arg(ExtQuilAOClassDefIdText(5), ExtQuilAOClassDefIdText(6), ExtQuilAOClassDefIdText(7),
                 ExtQuilAOClassDefIdText(8)));
    manager->LoadPackages();

    const auto available = manager->FindAvailableOTPs(QStringLiteral("widget"));
    ASSERT_EQ(available->GetCount(), 1);
    const auto otps = com::Query<IAvailableOTPs>(available->Get(0));
    ASSERT_TRUE(otps);
    ASSERT_EQ(otps->GetSupported()->GetCount(), 1);
    const auto supported = com::Query<IAvailableOTPsClassContainer>(otps->GetSupported()->Get(0));
    EXPECT_EQ(supported->GetClassObjectType(), 2002);
    ASSERT_EQ(supported->GetProperties()->GetCount(), 1);
    EXPECT_EQ(supported->GetProperties()->Get(0)->GetName(), QStringLiteral("Comment"));

    const auto root = com::Query<IPackage>(manager->GetPackages()->GetById(G(kRootId)));
    ASSERT_EQ(root->GetPartialFormDefs()->GetCount(), 1);
    const auto form = com::Query<IPartialFormDef>(root->GetPartialFormDefs()->Get(0));
    EXPECT_EQ(form->GetFormId(), G(QStringLiteral("{7E000000-0000-0000-0000-000000000010}")));

    ASSERT_EQ(manager->GetExtQuilAOClassDefs()->GetCount(), 1);
    auto* gadget = Definition(1);
    ASSERT_TRUE(gadget);
    EXPECT_TRUE(dynamic_cast<TExtQuilAOClassDefXML*>(gadget));
    EXPECT_EQ(gadget->GetName(), QStringLiteral("Gadget"));
    EXPECT_EQ(gadget->GetParentFactoryName(), QStringLiteral("Widget"));
    // The external definitions are read in the package's stage 6, which takes the properties of the
    // second pass only; the rest comes with the definition's own load.
    EXPECT_TRUE(gadget->GetDefaultName().isEmpty());
    gadget->Deserialize();
    EXPECT_TRUE(gadget->IsLoaded());
    EXPECT_EQ(gadget->GetDefaultName(), QStringLiteral("Gadget object"));
    EXPECT_EQ(gadget->GetParentClassType(), 7);

    const auto containers = manager->GetDefaultValuesContainers();
    ASSERT_EQ(containers->GetCount(), 1);
    const auto container = com::Query<IDefaultValuesContainer>(containers->Get(0));
    ASSERT_TRUE(container);
    ASSERT_EQ(container->GetDefaultValues()->GetCount(), 1);
    const auto value = com::Query<IDefaultValue>(container->GetDefaultValues()->Get(0));
    QuilAOVariant text;
    VariantToQuilAOVariant(value->GetValue(), text);
    EXPECT_EQ(QuilAOVariantText(text), QStringLiteral("plain"));
}

TEST_F(ClassDefinitionFiles, DefinitionsAddTheirMembersAndContainersSetTheDefaultsOfNewObjects)
{
    // Gadget extends Widget; defaults of the farther class come first, the user package's last.
    WritePackages("<ExtQuilAOClassDefs>" + ClassXml(1, "Gadget", "Widget") + "</ExtQuilAOClassDefs>" +
                      "<DefaultValuesContainers>" +
                      DefaultsXml(2, "Widget", {{"Comment", Text("widget")}, {"Size", Number(3)}}) +
                      DefaultsXml(3, "Gadget", {{"Size", Number(5)}, {"Missing", Number(1)}}) +
                      "</DefaultValuesContainers>",
                  "<DefaultValuesContainers>" + DefaultsXml(4, "Widget", {{"Comment", Text("user's")}}) +
                      "</DefaultValuesContainers>");
    // The class exists before the packages are read, as scripting classes of the program do.
    auto* before = NewObject("Gadget");
    EXPECT_TRUE(Comment(before).isEmpty());
    const int memberCount = before->GetClassDef()->GetMemberList()->GetCount();

    manager->LoadPackages();
    auto* gadget = Definition(1);
    ASSERT_TRUE(gadget);
    gadget->Deserialize();
    const auto members = gadget->GetExtClassDef()->GetMemberList();
    const auto rating = members->NewExtProperty();
    rating->SetName(QStringLiteral("Rating"));
    com::Query<_IQuilAOProperty>(rating)->AddAttribute(1);
    members->NewExtFunction()->SetName(QStringLiteral("Describe"));
    ASSERT_EQ(gadget->GetPropertyMembers()->GetCount(), 2);

    LoadClass(before);

    auto* after = NewObject("Gadget");
    EXPECT_EQ(Comment(after), QStringLiteral("user's"));
    EXPECT_EQ(Size(after), 5);
    const auto classMembers = after->GetClassDef()->GetMemberList();
    EXPECT_EQ(classMembers->GetCount(), memberCount + 2);
    const int id = GlobalQuilAOManager->FindMemberIdByName(after, QStringLiteral("Rating"), 0);
    ASSERT_GE(id, 0);
    const auto added = com::Query<IQuilAOExtProperty>(classMembers->Get(id));
    ASSERT_TRUE(added);
    EXPECT_EQ(com::Identity(added->GetOwnerObject().get()), com::Identity(static_cast<IQuilBase*>(gadget)));
    EXPECT_TRUE(added->HasAttribute(1));
    EXPECT_GE(GlobalQuilAOManager->FindMemberIdByName(after, QStringLiteral("Describe"), 0), 0);
    // The definition keeps its own members.
    EXPECT_EQ(members->GetCount(), 2);

    const QStringList log = LogSince();
    EXPECT_TRUE(
        log.contains(QStringLiteral("Error during set of default value. / Property \"Missing\" in class "
                                    "\"Gadget\" has not been found.")))
        << log.join('\n').toStdString();
}

TEST_F(ClassDefinitionFiles, LookUpsFollowTheParentNames)
{
    // Widget is extended by A; A by B and C. An A without a parent name comes first.
    WritePackages("<ExtQuilAOClassDefs>" + ClassXml(1, "A", QString()) + ClassXml(2, "A", "Widget") +
                  ClassXml(3, "B", "A") + ClassXml(4, "C", "A") + ClassXml(5, "D", "D") +
                  "</ExtQuilAOClassDefs>");
    manager->LoadPackages();

    const auto definitions = manager->GetExtQuilAOClassDefs();
    EXPECT_EQ(FindParentClassNameIn(definitions.get(), QStringLiteral("A")), QStringLiteral("Widget"));
    EXPECT_EQ(FindParentClassNameIn(definitions.get(), QStringLiteral("Widget")), QString());

    const auto leaves = manager->FindExtQuilAOClassDefs(QStringLiteral("Widget"), nullptr);
    QStringList names;
    for (int i = 0; i < leaves->GetCount(); ++i)
        names << leaves->Get(i)->GetName();
    EXPECT_EQ(names, QStringList({QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(manager->FindExtQuilAOClassDefs(QStringLiteral("Nothing"), nullptr)->GetCount(), 0);

    // A definition that names itself as its parent ends the walk up instead of looping.
    auto* looped = NewObject("D");
    LoadClass(looped);

    QStringList lines;
    Definition(3)->ListContents(lines);
    EXPECT_EQ(lines,
              QStringList({QStringLiteral("B;A;Root"), QStringLiteral("B(unloaded);Root"), QString()}));
    Definition(3)->Deserialize();
    lines.clear();
    Definition(3)->ListContents(lines);
    EXPECT_EQ(lines, QStringList({QStringLiteral("B;A;Root"), QStringLiteral("B;Root"), QString()}));
}

TEST_F(ClassDefinitionFiles, DefinitionThatCannotBeReadRaises)
{
    WritePackages("<ExtQuilAOClassDefs>" + ClassXml(1, "Gadget", "Widget") + "</ExtQuilAOClassDefs>");
    manager->LoadPackages();
    auto* gadget = Definition(1);
    ASSERT_TRUE(gadget);
    // The file no longer holds the definition.
    WritePackages(QString());
    if (const auto file = com::Query<IPackageFile>(gadget->GetOwner())) file->ReleaseSource();
    try {
        gadget->Deserialize();
        FAIL() << "no exception";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Definition of interface 'Gadget' can't be deserialized"));
        EXPECT_EQ(e.Code, PackageLogCategory);
    }
    EXPECT_FALSE(gadget->IsLoaded());
}

} // namespace
