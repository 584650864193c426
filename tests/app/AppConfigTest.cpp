#include "ConfigTestSupport.h"

#include "app/config/ApplicationConfig.h"
#include "app/config/ApplicationConfigServer.h"
#include "app/config/ConfigVerificatorTest.h"
#include "app/config/CustomConfig.h"
#include "app/config/QuilMessageBoxConfig.h"
#include "core/PathTools.h"
#include "model/BaseClassesException.h"
#include "platform/com/Guid.h"

#include <QDir>

#include <gtest/gtest.h>

#include <set>

namespace {

class AppConfigTest : public ::testing::Test {
protected:
    void SetUp() override { configtest::EnsureScripting(); }
    void TearDown() override
    {
        for (const auto& object : FObjects)
            if (const auto internal = com::Query<_IQuilBaseInternal>(object)) internal->ReleaseTree();
        ApplicationConfigHooks() = TApplicationConfigHooks();
        SetCurrentApplicationConfig(nullptr);
    }

    template <class T> com::Ptr<T> New()
    {
        const auto object = Create<T>(nullptr, QByteArray());
        object->NewId();
        FObjects.emplace_back(static_cast<IQuilBase*>(object.get()));
        return object;
    }

    com::Ptr<IQuilMessageBoxConfig> AddBox(TApplicationConfig& config, int index, bool notVisible, int result)
    {
        const auto box = com::Query<IQuilMessageBoxConfig>(
            config.CreateNewObjectInternal(QuilMessageBoxConfigObjectType, false, true));
        box->SetDialogIndex(index);
        box->SetNotVisible(notVisible);
        box->SetResultType(result);
        return box;
    }

    std::vector<com::Ptr<IQuilBase>> FObjects;
};

QuilAOVariant Property(TQuilAO& object, const char* name)
{
    QuilAOVariant value;
    object.GetPropertyValueByName(QString::fromLatin1(name), value);
    return value;
}

TEST_F(AppConfigTest, NewConfigurationIsEmpty)
{
    const auto config = New<TApplicationConfig>();
    EXPECT_EQ(config->GetObjectType(), 1007);
    EXPECT_EQ(config->GetName(), "ConfigApplication");
    EXPECT_EQ(config->GetObjectTypeName(), "Config");
    EXPECT_EQ(config->GetConfigName(), "");
    EXPECT_FALSE(config->GetDefaultConfig());
    const auto boxes = config->GetQuilMessageBoxConfigs();
    EXPECT_EQ(boxes->GetCount(), 0);
    EXPECT_EQ(boxes->GetName(), "Message Box Configs");
    int settings = 0;
    bool started = false;
    for (int i = 0; i < config->GetPropertyCount(); ++i) {
        const auto property = config->GetPropertyDef(i);
        started = started || property->GetName() == "PackagePath";
        if (!started) continue;
        ++settings;
        const QuilAOVariant value = Property(*config, property->GetName().toLatin1().constData());
        EXPECT_EQ(value.IntValue, 0) << property->GetName().toStdString();
        EXPECT_TRUE(value.WideValue.isEmpty() && value.AnsiValue.isEmpty())
            << property->GetName().toStdString();
    }
    EXPECT_EQ(settings, 142);
}

TEST_F(AppConfigTest, SettingsAreRegisteredInOrderWithDistinctIds)
{
    const auto config = New<TApplicationConfig>();
    QStringList names;
    std::set<QString> guids;
    for (int i = 0; i < config->GetPropertyCount(); ++i) {
        const auto property = config->GetPropertyDef(i);
        names << property->GetName();
        guids.insert(com::GuidToString(property->GetId()));
    }
    const int first = names.indexOf("PackagePath");
    ASSERT_GE(first, 0);
    EXPECT_EQ(names.mid(first, 3), (QStringList{"PackagePath", "ModelPath", "MetaModelPath"}));
    EXPECT_EQ(names.last(), "QuilMessageBoxConfigs");
    EXPECT_EQ(static_cast<int>(guids.size()), names.size());

    struct Expected {
        const char* name;
        std::vector<int> attributes;
        QString caption;
    };
    for (const Expected& e :
         {Expected{"PackagePath", {1, 29}, "Package Path"}, Expected{"Language", {1, 30}, "Language"},
          Expected{"LogicalNames", {1}, "LogicalNames"}, Expected{"XALPath", {1, 3, 29}, "XAL Path"},
          Expected{"REWoSLoadType", {}, "Working Set Load Type"},
          Expected{"QuilMessageBoxConfigs", {1, 2}, "Message Boxes Settings"}}) {
        const auto property = config->GetPropertyDef(names.indexOf(e.name));
        EXPECT_EQ(property->GetCaption(), e.caption) << e.name;
        for (int code : {1, 2, 3, 29, 30})
            EXPECT_EQ(property->HasAttribute(code),
                      std::find(e.attributes.begin(), e.attributes.end(), code) != e.attributes.end())
                << e.name << " attribute " << code;
    }
}

TEST_F(AppConfigTest, ScriptPropertiesConvertTheirValues)
{
    const auto config = New<TApplicationConfig>();
    config->SetGridVisible(true);
    const QuilAOVariant grid = Property(*config, "GridVisible");
    EXPECT_EQ(grid.Type, QuilAOType::Boolean);
    EXPECT_TRUE(grid.BooleanValue());

    config->SetPropertyValueByName("RemindUpdateOn", QuilAOIntegerValue(45123));
    EXPECT_EQ(config->GetRemindUpdateOn(), 45123.0);
    EXPECT_EQ(Property(*config, "RemindUpdateOn").IntValue, 45123);
    config->SetRemindUpdateOn(45123.9);
    EXPECT_EQ(Property(*config, "RemindUpdateOn").IntValue, 45123);

    config->SetLenghtUnit(0x81);
    EXPECT_EQ(Property(*config, "LenghtUnit").IntValue, 1);
    EXPECT_EQ(config->GetLenghtUnit(), 0x81);

    config->SetRemindUpdateVer("5.0");
    const QuilAOVariant version = Property(*config, "RemindUpdateVer");
    EXPECT_EQ(version.Type, QuilAOType::String);
    EXPECT_EQ(version.AnsiValue, "5.0");

    config->SetPropertyValueByName("PackagePath", QuilAOWideStringValue("/p"));
    EXPECT_EQ(config->GetPackagePath(), "/p");
}

TEST_F(AppConfigTest, LengthUnitNameFollowsTheCurrentConfiguration)
{
    const auto config = New<TApplicationConfig>();
    SetCurrentApplicationConfig(config.get());
    EXPECT_EQ(GetLengthUnitName(), "mm");
    config->SetLenghtUnit(1);
    EXPECT_EQ(GetLengthUnitName(), "inch");
}

TEST_F(AppConfigTest, VersionControlInterfacesAnswerTheSameValues)
{
    const auto config = New<TApplicationConfig>();
    config->SetVCSUserName("bob");
    config->SetVCSPassword("pw");
    config->SetVCSWorkingDirectory("/w");
    config->SetVCSMarkAsReadOnlyLocked(true);
    config->SetSubversionServerPath("svn://s");
    config->SetSubversionClientPath("/usr/bin/svn");
    config->SetSubversionNonInteractive(true);
    const auto vcs = com::Query<IVCSOptions>(static_cast<IApplicationConfig*>(config.get()));
    const auto svn = com::Query<ISubversionOptions>(static_cast<IApplicationConfig*>(config.get()));
    ASSERT_TRUE(vcs && svn);
    EXPECT_EQ(vcs->GetVCSUserName(), config->GetVCSUserName());
    EXPECT_EQ(vcs->GetVCSPassword(), "pw");
    EXPECT_EQ(vcs->GetVCSWorkingDirectory(), "/w");
    EXPECT_TRUE(vcs->GetVCSMarkAsReadOnlyLocked());
    EXPECT_EQ(svn->GetSubversionServerPath(), "svn://s");
    EXPECT_EQ(svn->GetSubversionClientPath(), "/usr/bin/svn");
    EXPECT_TRUE(svn->GetSubversionNonInteractive());
    EXPECT_FALSE(svn->GetSubversionNoAuthCache());
}

int refreshes = 0;
void CountRefresh()
{
    ++refreshes;
}

TEST_F(AppConfigTest, ExpertModeRefreshesTheMenusWhenThereAreAny)
{
    const auto config = New<TApplicationConfig>();
    refreshes = 0;
    config->SetExpertMode(true);
    EXPECT_TRUE(config->GetExpertMode());
    EXPECT_EQ(refreshes, 0);
    ApplicationConfigHooks().RefreshExpertModeCommands = &CountRefresh;
    config->SetPropertyValueByName("ExpertMode", QuilAOBooleanValue(false));
    EXPECT_FALSE(config->GetExpertMode());
    EXPECT_EQ(refreshes, 1);
}

TEST_F(AppConfigTest, OnlyMessageBoxSettingsCanBeCreated)
{
    const auto config = New<TApplicationConfig>();
    EXPECT_THROW(config->CreateNewObjectInternal(1011, false, true), EQuilCreateInternalObjectException);
    const auto box = AddBox(*config, 3, true, 6);
    EXPECT_EQ(config->GetQuilMessageBoxConfigs()->GetCount(), 1);
    EXPECT_EQ(com::Query<IQuilBase>(box)->GetName(), "QuilMessageBoxConfig");
}

TEST_F(AppConfigTest, AssigningMergesTheMessageBoxSettings)
{
    const auto target = New<TApplicationConfig>();
    const auto source = New<TApplicationConfig>();
    const auto shared = AddBox(*target, 3, false, 1);
    const auto onlyTarget = AddBox(*target, 4, true, 2);
    const auto sourceShared = AddBox(*source, 3, true, 7);
    com::Query<IQuilBase>(sourceShared)->AsObject()->SetId(com::Query<IQuilBaseCore>(shared)->GetId());
    const auto onlySource = AddBox(*source, 5, true, 8);
    source->SetUndoSteps(12);

    target->AssignProperties(source.get());
    EXPECT_EQ(target->GetUndoSteps(), 12);
    const auto boxes = target->GetQuilMessageBoxConfigs();
    ASSERT_EQ(boxes->GetCount(), 3);
    EXPECT_TRUE(shared->GetNotVisible());
    EXPECT_EQ(shared->GetResultType(), 1) << "only NotVisible is taken over";
    EXPECT_EQ(com::Query<IQuilMessageBoxConfig>(boxes->Get(1)).get(), onlyTarget.get());
    const auto appended = com::Query<IQuilMessageBoxConfig>(boxes->Get(2));
    EXPECT_NE(appended.get(), onlySource.get());
    EXPECT_EQ(appended->GetDialogIndex(), 5);
    EXPECT_EQ(appended->GetResultType(), 8);
    EXPECT_EQ(com::Query<IQuilBaseCore>(appended)->GetId(), com::Query<IQuilBaseCore>(onlySource)->GetId());

    target->AssignProperties(target.get());
    EXPECT_EQ(boxes->GetCount(), 3);
}

TEST_F(AppConfigTest, AssigningFromAnotherClassIsRefused)
{
    const auto target = New<TApplicationConfig>();
    const auto server = New<TApplicationConfigServer>();
    AddBox(*target, 3, false, 1);
    server->SetProjectDir("/p");
    EXPECT_THROW(target->AssignProperties(server.get()), EQuilInternalException);
    EXPECT_EQ(target->GetQuilMessageBoxConfigs()->GetCount(), 1);
}

TEST_F(AppConfigTest, ResetTakesTheDefaultValue)
{
    const auto config = New<TApplicationConfig>();
    const auto defaults = New<TApplicationConfig>();
    config->SetDefaultConfig(defaults.get());
    defaults->SetStylesPath("[EXEDIR]../Styles/");
    defaults->SetUndoSteps(40);
    defaults->SetLanguage("DEU");
    config->SetUndoSteps(3);
    const auto propertyOf = [&](const char* name) {
        for (int i = 0; i < config->GetPropertyCount(); ++i)
            if (config->GetPropertyDef(i)->GetName() == name) return config->GetPropertyDef(i);
        return com::Ptr<IQuilAOProperty>();
    };
    config->ClearPropertyValue(propertyOf("StylesPath").get());
    EXPECT_EQ(config->GetStylesPath(), QDir::cleanPath(GetExeDir() + "../Styles") + "/");
    config->ClearPropertyValue(propertyOf("UndoSteps").get());
    EXPECT_EQ(config->GetUndoSteps(), 40);
    config->ClearPropertyValue(propertyOf("Language").get());
    EXPECT_EQ(config->GetLanguage(), SystemLanguageAbbreviation());
    const QString id =
        Property(*config, "Id").WideValue + QString::fromLatin1(Property(*config, "Id").AnsiValue);
    config->ClearPropertyValue(propertyOf("Id").get());
    EXPECT_EQ(Property(*config, "Id").AnsiValue, id.toLatin1()) << "read-only settings keep their value";

    config->SetDefaultConfig(nullptr);
    config->ClearPropertyValue(propertyOf("UndoSteps").get());
    EXPECT_EQ(config->GetUndoSteps(), 40) << "without defaults nothing changes";
}

TEST(GeneralFont, HeightIsTakenAt96DpiAndThenScaled)
{
    EXPECT_EQ(GeneralFontHeight(10, 96), -13);
    EXPECT_EQ(GeneralFontHeight(10, 120), -16);
    EXPECT_EQ(GeneralFontHeight(8, 96), -11);
}

// --- custom configurations ---

void AddTests(TCustomConfig& config, int count, int firstId)
{
    for (int i = 0; i < count; ++i) {
        const auto test = com::Query<IConfigVerificatorTest>(
            config.CreateNewObjectInternal(ConfigVerificatorTestObjectType, false, true));
        test->SetTypeID(firstId + i);
        test->SetCaption(QStringLiteral("Test %1").arg(firstId + i));
        test->SetCategory(i);
        test->SetEnabled(i % 2 == 0);
    }
}

TEST_F(AppConfigTest, CustomConfigTakesTheSourceTests)
{
    const auto target = New<TCustomConfig>();
    const auto source = New<TCustomConfig>();
    target->SetCustomConfigName("ConfigA");
    source->SetCustomConfigName("ConfigB");
    AddTests(*target, 5, 100);
    AddTests(*source, 3, 1);
    EXPECT_EQ(target->GetName(), "") << "named by the custom name, empty at construction";

    target->AssignProperties(source.get());
    EXPECT_EQ(target->GetCustomConfigName(), "ConfigB");
    const auto tests = target->GetTests();
    ASSERT_EQ(tests->GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const auto test = com::Query<IConfigVerificatorTest>(tests->Get(i));
        const auto original = com::Query<IConfigVerificatorTest>(source->GetTests()->Get(i));
        EXPECT_NE(test.get(), original.get());
        EXPECT_EQ(test->GetTypeID(), original->GetTypeID());
        EXPECT_EQ(test->GetCaption(), original->GetCaption());
        EXPECT_EQ(test->GetCategory(), original->GetCategory());
        EXPECT_EQ(test->GetEnabled(), original->GetEnabled());
    }

    target->AssignProperties(target.get());
    EXPECT_EQ(target->GetTests()->GetCount(), 3);
    EXPECT_EQ(target->GetPrefixedConfigName("PER"), "ConfigPER");
    EXPECT_EQ(target->CreateNewObjectInternal(1010, false, true).get(), nullptr);
}

TEST_F(AppConfigTest, VerificationTestAssignCopiesItsValues)
{
    const auto config = New<TCustomConfig>();
    AddTests(*config, 2, 10);
    const auto tests = config->GetTests();
    const auto first = com::Query<IQuilBase>(tests->Get(0));
    const auto second = com::Query<IQuilBase>(tests->Get(1));
    first->SetName("First");
    second->Assign(first.get());
    const auto copy = com::Query<IConfigVerificatorTest>(second);
    EXPECT_EQ(copy->GetTypeID(), 10);
    EXPECT_EQ(copy->GetCaption(), "Test 10");
    EXPECT_TRUE(copy->GetEnabled());
    EXPECT_EQ(second->GetName(), "First");
}

} // namespace
