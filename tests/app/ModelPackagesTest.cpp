// Models built on what the packages give: the event scripts of a model object's class run through the
// real JScript engine when a model holding the object is loaded, and the class structure of a model
// follows the object-type selections of the packages, with the nested levels of the classes its
// lists hold.

#include "ConfigTestSupport.h"

#include "app/ClassDefStructServices.h"
#include "app/QuilApplication.h"
#include "core/QuilLog.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerXML.h"
#include "packages/PackageScriptServices.h"
#include "packages/items/ClassDefItems.h"
#include "packages/items/ScriptItems.h"
#include "platform/rtl/UiPort.h"
#include "scripting/ClassDefStruct.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/ScriptEngineManager.h"
#include "tests/app/AppModelFixtures.h"
#include "tests/model/ModelRootFixtures.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

const char* const kRootId = "{D298A54F-70EB-4E00-A119-7E8EA5914219}";
const char* const kUserId = "{557B2EB1-4B4F-40A8-9E75-073862035409}";

QByteArray PackageXml(const char* name, const char* id, const QString& contents)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>)"
                          R"(<Package ObjectType="106" QuilAOName="Package" Version="1.20"><Id>%1</Id>)"
                          R"(<Name>%2</Name>%3</Package>)")
        .arg(QLatin1String(id), QLatin1String(name), contents)
        .toUtf8();
}

// A definition that keeps the class structures of its models, as the package definitions do.
class TKeepingModelDef : public modelroottest::TRTModelDef {
public:
    com::Ptr<IClassDefStruct> GetClassDefStruct() override { return Whole; }
    void SetClassDefStruct(IClassDefStruct* value) override { ReplaceClassDefStruct(Whole, value); }
    com::Ptr<IClassDefStruct> GetSelectedClassDefStruct() override { return Selected; }
    void SetSelectedClassDefStruct(IClassDefStruct* value) override
    {
        ReplaceClassDefStruct(Selected, value);
    }
    com::Ptr<IClassDefStruct> Whole;
    com::Ptr<IClassDefStruct> Selected;
};

using apptest::FindTestModelDef;
using apptest::NewTestModel;
using TFolderManager = apptest::TFolderPackageManager;

class ModelPackagesTest : public modelroottest::ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        configtest::EnsureScripting();
        OldPort = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
        RegisterScriptItemClasses();
        RegisterClassDefItemClasses();
        KeepingDef = new TKeepingModelDef;
        KeepingDef->Id = com::CreateGuid();
        KeepingDef->Name = QStringLiteral("Kept");
        App = CreateQuilApplication();
        ModelFileServices().FindModelDef = &FindTestModelDef;
        App->RegisterModelClass(6600, &NewTestModel);
        InstallPackageScriptServices();
        InstallApplicationClassDefStructs();
        CreateScriptEngineServices();
        LogStart = GlobalLog->GetCount();
    }
    void TearDown() override
    {
        DestroyScriptEngineServices();
        UninstallApplicationClassDefStructs();
        UninstallPackageScriptServices();
        for (const auto& model : Released)
            model->ReleaseTree();
        Released.clear();
        FreeQuilApplication();
        ModelFileServices().FindModelDef = nullptr;
        apptest::TestModelDef() = nullptr;
        KeepingDef->SetClassDefStruct(nullptr);
        KeepingDef->SetSelectedClassDefStruct(nullptr);
        KeepingDef = nullptr;
        if (Manager) {
            PackageManager = nullptr;
            Manager->Remove(static_cast<IQuilBase*>(Manager.get()));
            Manager->ReleaseTree();
        }
        UnregisterClassDefItemClasses();
        UnregisterScriptItemClasses();
        rtl::SetUiPort(std::move(OldPort));
        ModelRootTest::TearDown();
    }

    // The root package holds contents; the user package is empty.
    void LoadPackages(const QString& rootContents)
    {
        Manager = Create<TFolderManager>(nullptr, QByteArray());
        Manager->SystemFolder = testsupport::TempPath(QStringLiteral("packages/System"));
        Manager->UserFolder = testsupport::TempPath(QStringLiteral("packages/User"));
        QDir().mkpath(Manager->SystemFolder);
        QDir().mkpath(Manager->UserFolder);
        testsupport::WriteFile(Manager->SystemFolder + QStringLiteral("/Root.zxg"),
                               PackageXml("Root", kRootId, rootContents));
        testsupport::WriteFile(Manager->UserFolder + QStringLiteral("/My Package.zxg"),
                               PackageXml("My Package", kUserId, QString()));
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(Manager.get()));
        Manager->LoadPackages();
        const auto packages = Manager->GetPackages();
        for (int i = 0; i < packages->GetCount(); ++i)
            Manager->EnsurePackageContents(com::Query<IPackage>(packages->Get(i)).get());
    }

    QStringList LogSince()
    {
        QStringList lines;
        for (int i = LogStart; i < GlobalLog->GetCount(); ++i)
            lines << GlobalLog->GetShortText(i) + QStringLiteral(" / ") + GlobalLog->GetLongText(i);
        return lines;
    }

    std::unique_ptr<rtl::UiPort> OldPort;
    com::Ptr<TKeepingModelDef> KeepingDef;
    TQuilApplication* App = nullptr;
    com::Ptr<TFolderManager> Manager;
    std::vector<com::Ptr<_IQuilBaseInternal>> Released;
    int LogStart = 0;
};

QString ScriptXml(const char* id, const QString& name, int category, const QString& source)
{
    return QStringLiteral(
               R"(<Script ObjectType="105" QuilAOName="Script"><Id>%1</Id><Name>%2</Name>)"
               R"(<ScriptTypeId>0</ScriptTypeId><Category>%3</Category><Source>%4</Source></Script>)")
        .arg(QLatin1String(id), name)
        .arg(category)
        .arg(source.toHtmlEscaped());
}

TEST_F(ModelPackagesTest, TheEventScriptsOfAClassRunWhenAModelHoldingItIsLoaded)
{
    // A saved model with a note whose class is the one the package's event script is named after.
    apptest::TestModelDef() = Def.get();
    const auto model = App->CreateModel(6600, Def.get(), QByteArray(), true, true);
    const auto note = model->CreateNewObjectInternal(ModelObjectType::Note, false, true);
    note->SetName(QStringLiteral("Reminder"));
    const QString path = testsupport::TempPath(QStringLiteral("events.zxp"));
    ASSERT_TRUE(App->SaveModelToFile(model.get(), path));
    com::Query<_IQuilBaseInternal>(model.get())->ReleaseTree();
    // A class name no object of this process has had yet: its class definition is made by the load.
    QString text = QString::fromUtf8(testsupport::ReadFile(path));
    const QString noteClass = com::Query<IQuilAO>(note)->GetScriptClassName();
    text.replace(QStringLiteral("QuilAOName=\"%1\"").arg(noteClass),
                 QStringLiteral("QuilAOName=\"EventNote\""));
    testsupport::WriteFile(path, text.toUtf8());

    LoadPackages("<Scripts>" +
                 ScriptXml("{5E000000-0000-0000-0000-000000000001}", "EventNote", 9,
                           "function RegisterEvents() { This.Name = 'registered ' + This.Name; }") +
                 // The same name outside the event category does not make the class's scripts run.
                 ScriptXml("{5E000000-0000-0000-0000-000000000002}", "OtherNote", 0,
                           "function RegisterEvents() { This.Name = 'wrong'; }") +
                 "</Scripts>");

    const auto loaded = App->LoadModelFromFile(path, 0, true);
    ASSERT_TRUE(loaded);
    Released.push_back(com::Query<_IQuilBaseInternal>(loaded));
    const auto notes = dynamic_cast<TModel*>(loaded->AsObject())->GetNotes();
    ASSERT_EQ(notes->GetCount(), 1);
    const auto loadedNote = com::Query<IQuilBase>(notes->Get(0));
    EXPECT_EQ(com::Query<IQuilAO>(loadedNote)->GetScriptClassName(), QStringLiteral("EventNote"));
    EXPECT_EQ(loadedNote->GetName(), QStringLiteral("registered Reminder"));
    EXPECT_TRUE(LogSince().isEmpty()) << LogSince().join(QLatin1Char('\n')).toStdString();
}

// "Name,Categories{Category:Name,...}" for the entries of a structure, nested structures in braces.
QString ShapeOf(IClassDefStruct* structure)
{
    QStringList parts;
    const auto entries = structure->GetPropertyList();
    for (int i = 0; i < entries->GetCount(); ++i) {
        const rPropertyStruct* entry = entries->Get(i);
        QString part = entry->Property->GetName();
        if (entry->Struct)
            part += QLatin1Char('{') + entry->Struct->GetClassDef()->GetName() + QLatin1Char(':') +
                    ShapeOf(entry->Struct.get()) + QLatin1Char('}');
        parts << part;
    }
    return parts.join(QLatin1Char(','));
}

TEST_F(ModelPackagesTest, TheClassStructureOfAModelFollowsTheObjectTypeSelectionsOfThePackages)
{
    apptest::TestModelDef() = KeepingDef.get();
    const auto model = App->CreateModel(6600, KeepingDef.get(), QByteArray(), true, true);
    Released.push_back(com::Query<_IQuilBaseInternal>(model));
    auto* typed = dynamic_cast<TModel*>(model->AsObject());
    const QString className = typed->GetScriptClassName();
    // The package takes the notes away from models of the class.
    LoadPackages(
        QStringLiteral(
            R"(<AvailableOTPs><AvailableOTPs ObjectType="114" QuilAOName="AvailableOTPs">)"
            R"(<Id>{5E000000-0000-0000-0000-000000000011}</Id><Name>%1</Name><SupportedAvailableOTPs/>)"
            R"(<UnSupportedAvailableOTPs><AvailableOTPsClassContainerUnSupported ObjectType="116" )"
            R"(QuilAOName="AvailableOTPsClassContainerUnSupported"><Id>{5E000000-0000-0000-0000-000000000012}</Id>)"
            R"(<Name>C6600</Name><AvailableOTPsOT>6600</AvailableOTPsOT><AvailableOTPsProperties>)"
            R"(<AvailableOTPsProperty ObjectType="123" QuilAOName="AvailableOTPsProperty">)"
            R"(<Id>{5E000000-0000-0000-0000-000000000013}</Id><Name>Notes</Name></AvailableOTPsProperty>)"
            R"(</AvailableOTPsProperties></AvailableOTPsClassContainerUnSupported></UnSupportedAvailableOTPs>)"
            R"(</AvailableOTPs></AvailableOTPs>)")
            .arg(className));

    const auto whole = typed->CreateClassDefStruct();
    ASSERT_TRUE(whole);
    const QString wholeShape = ShapeOf(whole.get());
    EXPECT_TRUE(wholeShape.contains(QStringLiteral("Notes{"))) << wholeShape.toStdString();
    EXPECT_TRUE(wholeShape.contains(QStringLiteral("Categories{"))) << wholeShape.toStdString();
    EXPECT_EQ(typed->CreateClassDefStruct().get(), whole.get()) << "kept once per model definition";

    const auto selected = typed->GetClassDefStruct();
    ASSERT_TRUE(selected);
    const QString shape = ShapeOf(selected.get());
    EXPECT_FALSE(shape.contains(QStringLiteral("Notes"))) << shape.toStdString();
    EXPECT_TRUE(shape.contains(QStringLiteral("Categories{"))) << shape.toStdString();
    EXPECT_EQ(selected.get(), KeepingDef->Selected.get());

    // A model object's own selection: its class and no class above it.
    const auto category = model->CreateNewObjectInternal(ModelObjectType::Category, true, false);
    const auto own = com::Query<_IQuilBaseInternal>(category)->GetObjectTypeStruct();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetClassDef()->GetName(), com::Query<IQuilAO>(category)->GetScriptClassName());
    EXPECT_TRUE(ShapeOf(own.get()).startsWith(QStringLiteral("Name"))) << ShapeOf(own.get()).toStdString();
    com::Query<_IClassDefStruct>(own)->Clear();
    category->ClearTree();
    // The test model keeps the generic workspace class, whose factory has no object type of its own
    // (each model kind registers its workspaces): the structure says so, and nothing else goes wrong.
    QStringList problems = LogSince();
    problems.removeAll(QStringLiteral("Object Type for QuilAO class TWorkSpaceFactory not registered. / "));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

} // namespace
