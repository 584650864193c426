// The members of external class definitions in package files: read when the definition is loaded,
// given to a live scripting class, written back when the package is saved, and refused with the
// definition's load error when an element is damaged.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "scripting/ExternalSource.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOExternalSource.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOLoader.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <gtest/gtest.h>

using namespace packagetest;

namespace {

QString ExtClassMembersFileIdText(int n)
{
    return SeriesId('F', n);
}

class TMemberTargetFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TMemberTargetFactory, TBaseFactory, "ExtMemberTarget")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
    }
};

// An object whose scripting class is its key.
class TMemberTarget : public TBase {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMemberTargetFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 9902; }
    QString GetObjectTypeName() override { return QStringLiteral("Member Target"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

QString SourceXml(int kind, const QString& method)
{
    return QStringLiteral(R"(<ExternalSource ObjectType="%1" QuilAOName="ExternalSource">)"
                          R"(<Language>JScript</Language><Method>%2</Method></ExternalSource>)")
        .arg(kind)
        .arg(method);
}

QString ParamXml(int kind, int id, const QString& name, const QString& type)
{
    return QStringLiteral(R"(<ParamDef ObjectType="%1" QuilAOName="ParamDef"><Name>%2</Name><Id>%3</Id>)"
                          R"(<DataType>%4</DataType></ParamDef>)")
        .arg(kind)
        .arg(name, ExtClassMembersFileIdText(id), type);
}

// A property, a property with script accessors, a function and a procedure.
QString MembersXml()
{
    return QStringLiteral(R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>%1</Id>)"
                          R"(<Name>Rating</Name><Attributes><Item>1</Item><Item>43</Item></Attributes>)"
                          R"(<Caption>Star rating</Caption><DataType>Integer</DataType></ExternalProperty>)"
                          R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Id>%2</Id>)"
                          R"(<Name>Label</Name><DataType>WideString</DataType><GetMethod>%3</GetMethod>)"
                          R"(<SetMethod>%4</SetMethod></ExternalProperty>)"
                          R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction"><Id>%5</Id>)"
                          R"(<Name>Describe</Name><Parameters>%6%7</Parameters><Method>%8</Method>)"
                          R"(<Result>%9</Result></ExternalFunction>)")
               .arg(ExtClassMembersFileIdText(11), ExtClassMembersFileIdText(12),
                    SourceXml(405, "Labels.GetLabel"), SourceXml(406, "Labels.SetLabel"),
                    ExtClassMembersFileIdText(13), ParamXml(410, 14, "Style", "String"),
                    ParamXml(410, 15, "Depth", "Integer"), SourceXml(407, "Gadgets.Describe"),
                    ParamXml(411, 16, "Result", "WideString")) +
           QStringLiteral(R"(<ExternalProcedure ObjectType="402" QuilAOName="ExternalProcedure"><Id>%1</Id>)"
                          R"(<Name>Refresh</Name><Parameters>%2</Parameters><Method>%3</Method>)"
                          R"(</ExternalProcedure>)")
               .arg(ExtClassMembersFileIdText(17), ParamXml(410, 18, "Force", "Boolean"),
                    SourceXml(407, "Gadgets.Refresh"));
}

QString ClassXml(const QString& members)
{
    return QStringLiteral(
               R"(<ExtQuilAOClassDefs><ExternalClass ObjectType="103" QuilAOName="ExternalClass">)"
               R"(<Id>%1</Id><Name>Gadget</Name><ParentFactoryName>ExtMemberTarget</ParentFactoryName>)"
               R"(<Members>%2</Members></ExternalClass></ExtQuilAOClassDefs>)")
        .arg(ExtClassMembersFileIdText(1), members);
}

QString SourceText(IExternalSource* source)
{
    const auto code = com::Query<IQuilAOExternalSource>(source);
    if (!code) return QStringLiteral("-");
    return QString::fromLatin1(code->GetLanguage() + ' ' + code->GetScriptName() + '.' +
                               code->GetFunctionName());
}

QString TypeText(std::uint8_t type)
{
    QByteArray name;
    QuilAODataTypeName(type, name);
    return QString::fromLatin1(name);
}

// One line per member: kind, name, identity, what defines it and its kind's own content.
QStringList Describe(IAbstractQuilAOClassDef* classDef)
{
    QStringList lines;
    const auto members = classDef->GetMemberList();
    for (int i = 0; i < members->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(members->Get(i));
        QString line = QStringLiteral("%1 %2 %3")
                           .arg(member->GetKind())
                           .arg(member->GetName(), com::GuidToString(member->GetId()));
        const auto owner = com::Query<IQuilAOExtMemberOwner>(member);
        const auto package = owner ? com::Query<IQuilBase>(owner->GetPackage()) : nullptr;
        line += QStringLiteral(" in ") + (package ? package->GetName() : QStringLiteral("-"));
        if (const auto property = com::Query<IQuilAOExtProperty>(member)) {
            const auto attributes = com::Query<_IPropertyAttributes>(member);
            QStringList codes;
            for (int a = 0; a < attributes->GetAttributeCount(); ++a)
                codes << QString::number(attributes->GetAttribute(a));
            line += QStringLiteral(" '%1' %2 [%3] get %4 set %5")
                        .arg(property->GetCaption(), TypeText(property->GetDataType()), codes.join(','),
                             SourceText(property->GetGetterSource().get()),
                             SourceText(property->GetSetterSource().get()));
        }
        if (const auto invoke = com::Query<IQuilAOExtInvokeMember>(member)) {
            QStringList params;
            const auto list = invoke->GetParams();
            for (int p = 0; p < list->GetCount(); ++p) {
                const auto param = list->GetParam(p);
                params << param->GetName() + QLatin1Char(':') + TypeText(param->GetDataType());
            }
            line +=
                QStringLiteral(" (%1) body %2").arg(params.join(','), SourceText(invoke->GetSource().get()));
        }
        if (const auto function = com::Query<IQuilAOExtFunction>(member))
            line += QStringLiteral(" -> ") + (function->GetResult()
                                                  ? TypeText(function->GetResult()->GetDataType())
                                                  : QStringLiteral("-"));
        lines << line;
    }
    return lines;
}

class ExtClassMembersFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        RegisterClassDefItemClasses();
        RegisterMemberWrapperClasses();
        InstallExternalSources();
        oldUi = rtl::SetUiPort(std::make_unique<SilentUi>());
        systemFolder = testsupport::TempPath(QStringLiteral("classmembers/System"));
        userFolder = testsupport::TempPath(QStringLiteral("classmembers/User"));
    }

    void TearDown() override
    {
        CloseManager();
        rtl::SetUiPort(std::move(oldUi));
        UninstallExternalSources();
        for (const char* name :
             {"TQuilAOPropertyWrapper", "TQuilAOExtPropertyWrapper", "TQuilAOExtFunctionWrapper",
              "TQuilAOExtProcedureWrapper", "TQuilAOParamDefWrapper"})
            RegisterQuilAOWrapperClass(QString::fromLatin1(name), nullptr);
        UnregisterClassDefItemClasses();
    }

    // The user package holds the definition: system packages are not written.
    void WritePackages(const QString& userInner)
    {
        testsupport::WriteFile(systemFolder + "/Root.zxg", PackageXml("Root", kRootId, QString()));
        testsupport::WriteFile(userFolder + "/My Package.zxg", PackageXml("My Package", kUserId, userInner));
    }

    void OpenManager()
    {
        CloseManager();
        manager = Create<TFolderManager>(nullptr, QByteArray());
        manager->SystemFolder = systemFolder;
        manager->UserFolder = userFolder;
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
        manager->LoadPackages();
    }

    void CloseManager()
    {
        objects.clear();
        if (!manager) return;
        StopFolderManager(manager);
        manager = nullptr;
    }

    TExtQuilAOClassDef* Gadget()
    {
        const auto found =
            com::Query<IQuilBase>(manager->GetExtQuilAOClassDefs()->GetById(G(ExtClassMembersFileIdText(1))));
        return found ? dynamic_cast<TExtQuilAOClassDef*>(found->AsObject()) : nullptr;
    }

    com::Ptr<IPackage> UserPackage() { return UserPackageOf(manager.get()); }

    // A new object of the class, after the class took the external members.
    TMemberTarget* NewExtendedObject(const QByteArray& key)
    {
        auto object = com::Ptr<TMemberTarget>(New<TMemberTarget>(nullptr, key));
        objects.push_back(object);
        const auto classDef = com::Query<IQuilAOClassDef>(object->GetClassDef());
        static_cast<IQuilAOLoader*>(manager.get())->LoadExtensions(classDef->GetFactory().get());
        auto extended = com::Ptr<TMemberTarget>(New<TMemberTarget>(nullptr, key));
        objects.push_back(extended);
        return extended.get();
    }

    std::unique_ptr<rtl::UiPort> oldUi;
    QString systemFolder;
    QString userFolder;
    com::Ptr<TFolderManager> manager;
    std::vector<com::Ptr<TMemberTarget>> objects;
};

const QStringList kExpected = {
    "6 Rating " + ExtClassMembersFileIdText(11) + " in My Package 'Star rating' Integer [1,43] get - set -",
    "6 Label " + ExtClassMembersFileIdText(12) +
        " in My Package 'Label' WideString [] get JScript Labels.GetLabel set JScript "
        "Labels.SetLabel",
    "4 Describe " + ExtClassMembersFileIdText(13) +
        " in My Package (Style:String,Depth:Integer) body JScript Gadgets.Describe -> "
        "WideString",
    "5 Refresh " + ExtClassMembersFileIdText(17) +
        " in My Package (Force:Boolean) body JScript Gadgets.Refresh",
};

TEST_F(ExtClassMembersFile, MembersOfTheFileReachALiveScriptingClass)
{
    WritePackages(ClassXml(MembersXml()));
    OpenManager();
    auto* gadget = Gadget();
    ASSERT_TRUE(gadget);
    // The definitions are first read in the package's stage that leaves the members out.
    const auto unloaded = gadget->GetExtClassDef();
    EXPECT_TRUE(!unloaded || unloaded->GetMemberList()->GetCount() == 0);

    gadget->Deserialize();
    ASSERT_TRUE(gadget->IsLoaded());
    EXPECT_EQ(Describe(gadget->GetExtClassDef().get()), kExpected);
    EXPECT_EQ(gadget->GetPropertyMembers()->GetCount(), 4);

    auto* object = NewExtendedObject("Gadget");
    const auto dispatch = com::Query<IDispatch>(static_cast<IQuilBase*>(object));
    ASSERT_TRUE(dispatch);
    DISPID ids[3] = {0, 0, 0};
    const QString names[] = {QStringLiteral("Rating"), QStringLiteral("Describe"), QStringLiteral("Refresh")};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(dispatch->GetIDsOfNames(IID(), &names[i], 1, 0, &ids[i]), S_OK) << names[i].toStdString();

    VARIANT value = VARIANT::I4(4);
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS put;
    put.rgvarg = &value;
    put.cArgs = 1;
    put.rgdispidNamedArgs = &named;
    put.cNamedArgs = 1;
    EXPECT_EQ(dispatch->Invoke(ids[0], IID(), 0, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr),
              S_OK);
    VARIANT read;
    DISPPARAMS none;
    EXPECT_EQ(dispatch->Invoke(ids[0], IID(), 0, DISPATCH_PROPERTYGET, &none, &read, nullptr, nullptr), S_OK);
    EXPECT_EQ(read.vt, VT_I4);
    EXPECT_EQ(read.lVal, 4);

    // The class took copies, marked as coming from the definition.
    const auto members = object->GetClassDef()->GetMemberList();
    const int rating = GlobalQuilAOManager->FindMemberIdByName(object, QStringLiteral("Rating"), 0);
    ASSERT_GE(rating, 0);
    const auto added = com::Query<IQuilAOExtProperty>(members->Get(rating));
    ASSERT_TRUE(added);
    EXPECT_EQ(com::Identity(added->GetOwnerObject().get()), com::Identity(static_cast<IQuilBase*>(gadget)));
    EXPECT_EQ(added->GetCaption(), QStringLiteral("Star rating"));
}

TEST_F(ExtClassMembersFile, ThePackageWrittenBackHoldsTheSameMembers)
{
    WritePackages(ClassXml(MembersXml()));
    OpenManager();
    ASSERT_TRUE(Gadget());
    const auto package = UserPackage();
    ASSERT_TRUE(package);
    package->MarkPackageModified();
    ASSERT_EQ(package->Save(), PackageSaveResult::Saved);
    const QByteArray written = testsupport::ReadFile(userFolder + "/My Package.zxg");
    EXPECT_TRUE(written.contains(R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction")"))
        << written.toStdString();

    OpenManager();
    auto* gadget = Gadget();
    ASSERT_TRUE(gadget);
    gadget->Deserialize();
    EXPECT_EQ(Describe(gadget->GetExtClassDef().get()), kExpected);
    EXPECT_GE(
        GlobalQuilAOManager->FindMemberIdByName(NewExtendedObject("Gadget"), QStringLiteral("Refresh"), 0),
        0);
}

TEST_F(ExtClassMembersFile, DamagedMembersFailTheDefinitionsLoad)
{
    const QString property =
        QStringLiteral(R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty">)"
                       R"(<Name>Fine</Name></ExternalProperty>)");
    const struct {
        const char* what;
        QString member;
    } cases[] = {
        {"an unknown kind", R"(<ExternalThing ObjectType="499" QuilAOName="ExternalThing"/>)"},
        {"a kind of another class", R"(<ExternalProperty ObjectType="403" QuilAOName="ExternalProperty"/>)"},
        {"no object type", R"(<ExternalProperty QuilAOName="ExternalProperty"/>)"},
        {"a result in a procedure",
         R"(<ExternalProcedure ObjectType="402" QuilAOName="ExternalProcedure"><Name>P</Name><Parameters>)"
         R"(<ParamDef ObjectType="411" QuilAOName="ParamDef"/></Parameters></ExternalProcedure>)"},
        {"an unknown data type",
         R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><DataType>Bogus</DataType>)"
         R"(</ExternalProperty>)"},
        {"an attribute code that is no number",
         R"(<ExternalProperty ObjectType="401" QuilAOName="ExternalProperty"><Attributes><Item>one</Item>)"
         R"(</Attributes></ExternalProperty>)"},
        {"a parameter id that is no GUID",
         R"(<ExternalFunction ObjectType="403" QuilAOName="ExternalFunction"><Parameters>)"
         R"(<ParamDef ObjectType="410" QuilAOName="ParamDef"><Id>nope</Id></ParamDef></Parameters>)"
         R"(</ExternalFunction>)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WritePackages(ClassXml(property + c.member));
        OpenManager();
        auto* gadget = Gadget();
        ASSERT_TRUE(gadget);
        // Twice: a failed read leaves nothing behind for the next attempt.
        for (int attempt = 0; attempt < 2; ++attempt) {
            try {
                gadget->Deserialize();
                ADD_FAILURE() << "no exception";
            } catch (const EQuilInternalException& e) {
                EXPECT_EQ(e.ErrorText,
                          QStringLiteral("Definition of interface 'Gadget' can't be deserialized"));
                EXPECT_EQ(e.Code, PackageLogCategory);
            }
            EXPECT_FALSE(gadget->IsLoaded());
            EXPECT_EQ(gadget->GetExtClassDef()->GetMemberList()->GetCount(), 0);
        }
    }
}

} // namespace
