// The generation decision and the run into a file: passes, modes, append and replace, package
// members that take over steps, and failures that leave the old script in place.

#include "tests/sqlgen/GeneratorFixture.h"

#include "core/QuilLog.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERMembers.h"
#include "tests/physical/TableFixture.h"
#include "tests/support/TestEnvironment.h"

#include "scripting/runtime/TextStream.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <thread>

using namespace sqlgentest;

namespace {

QString ReadText(const QString& path)
{
    return QString::fromUtf8(testsupport::ReadFile(path));
}

void MakeSelectable(TPERCodeGenerator* generator, std::int32_t objectType)
{
    const auto created = generator->CreateNewObjectInternal(2040, false, true);
    dynamic_cast<TPERGeneratorSelectedClass*>(created->AsObject())->ModelObjectType = objectType;
}

TEST_F(GeneratorTest, IsGeneratedFollowsTheSettingsOrTheSelection)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const auto selected = Add(model.get(), PERObjectType::Synonym, "selected");
    const auto unselected = Add(model.get(), PERObjectType::Synonym, "unselected");
    const auto off = Add(model.get(), PERObjectType::Synonym, "off");
    const auto type = Add(model.get(), PERObjectType::UserDataType, "type");
    const auto typeOff = Add(model.get(), PERObjectType::UserDataType, "typeOff");
    for (const auto& object : {off, typeOff})
        dynamic_cast<TQuilAO*>(object->AsObject())->SetBooleanByName(QStringLiteral("GenerateCode"), false);
    MakeSelectable(generator, PERObjectType::Synonym);
    EXPECT_TRUE(generator->IsSelectableObjectType(PERObjectType::Synonym));
    EXPECT_TRUE(generator->IsSelectableObjectType(PERObjectType::Entity));
    EXPECT_FALSE(generator->IsSelectableObjectType(PERObjectType::UserDataType));

    // Selecting: only objects whose own setting asks for generation; twice keeps one entry.
    for (const auto& object : {selected, selected, off, type})
        generator->SelectObject(object.get());
    EXPECT_EQ(phystest::NamesOf(generator->GetSelectedObjects().get()), QStringList{"selected"});
    generator->UnselectObject(unselected.get());
    EXPECT_EQ(generator->GetSelectedObjects()->GetCount(), 1);

    const struct {
        bool FromModel;
        IQuilBase* Object;
        bool Expected;
    } cases[] = {
        {true, selected.get(), true},     {true, unselected.get(), true}, {true, off.get(), false},
        {true, type.get(), true},         {true, typeOff.get(), false},   {false, selected.get(), true},
        {false, unselected.get(), false}, {false, off.get(), false},      {false, type.get(), true},
        {false, typeOff.get(), false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Object->GetName().toStdString() + (row.FromModel ? " by model" : " by selection"));
        generator->GenerateFromModel = row.FromModel;
        EXPECT_EQ(generator->IsGenerated(row.Object->GetId()), row.Expected);
    }
    EXPECT_FALSE(generator->IsGenerated(com::NullGuid));
    EXPECT_FALSE(generator->IsGenerated(com::CreateGuid()));

    // A workspace id that names no workspace passes every object.
    generator->GenerateWorkspaceID = com::CreateGuid();
    EXPECT_TRUE(generator->IsGenerated(selected->GetId()));

    // Through the script member: an empty id is the null GUID, other texts must be GUIDs.
    TQuilAOVariantList params;
    params[0] = QuilAOStringValue(QString());
    QuilAOVariant answer;
    generator->CallFunction(QStringLiteral("IsGenerated"), params, answer);
    EXPECT_FALSE(answer.BooleanValue());
    params[0] = QuilAOStringValue(QStringLiteral("not a guid"));
    EXPECT_ANY_THROW(generator->CallFunction(QStringLiteral("IsGenerated"), params, answer));
}

// With a chosen workspace the kinds a workspace draws pass only when it shows them: a table by its
// shape, a relationship by its line. Kinds a workspace never draws pass.
TEST_F(GeneratorTest, TheWorkspaceFilterPassesWhatTheWorkspaceShows)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const auto shown = phystest::NewTable(model.get(), QStringLiteral("Shown"), {QStringLiteral("ID")});
    phystest::AddKeyColumns(phystest::PrimaryKeyOf(shown.get()).get(), {QStringLiteral("ID")});
    const auto child = phystest::NewTable(model.get(), QStringLiteral("Child"), {});
    const auto hidden = phystest::NewTable(model.get(), QStringLiteral("Hidden"), {});
    const auto drawn = phystest::Relate(model.get(), shown.get(), child.get(), false);
    const auto undrawn = phystest::Relate(model.get(), shown.get(), hidden.get(), false);
    const auto synonym = Add(model.get(), PERObjectType::Synonym, "S");
    const auto workSpace = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Diagram")));
    ASSERT_TRUE(workSpace);
    const auto shape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, shown.get());
    const auto childShape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, child.get());
    const auto line = com::Query<IWorkSpaceObject>(
        workSpace->NewWorkSpaceLineOfType(PERObjectType::LineRelation, com::Query<IQuilBase>(shape).get(),
                                          com::Query<IQuilBase>(childShape).get()));
    ASSERT_TRUE(line);
    line->SetParentBase(com::Query<IQuilBase>(drawn).get());
    generator->GenerateWorkspaceID = com::Query<IQuilBase>(workSpace)->GetId();

    const struct {
        const char* Name;
        IQuilBase* Object;
        bool Passes;
    } cases[] = {
        {"table with a shape", com::Query<IQuilBase>(shown).get(), true},
        {"its child with a shape", com::Query<IQuilBase>(child).get(), true},
        {"table without a shape", com::Query<IQuilBase>(hidden).get(), false},
        {"relationship with a line", com::Query<IQuilBase>(drawn).get(), true},
        {"relationship without a line", com::Query<IQuilBase>(undrawn).get(), false},
        {"a kind no workspace draws", synonym.get(), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(generator->PassesWorkspaceFilter(row.Object), row.Passes);
    }
    // The decision takes the filter both by the objects' own settings and by the selection.
    for (const bool fromModel : {true, false}) {
        SCOPED_TRACE(fromModel ? "by model" : "by selection");
        generator->GenerateFromModel = fromModel;
        for (const auto& table : {shown, hidden})
            generator->SelectObject(com::Query<IQuilBase>(table).get());
        EXPECT_TRUE(generator->IsGenerated(com::Query<IQuilBase>(shown)->GetId()));
        EXPECT_FALSE(generator->IsGenerated(com::Query<IQuilBase>(hidden)->GetId()));
    }
}

TEST_F(GeneratorTest, QuoteNameDoublesTheClosingMarkAndQuotesNamesThatAreNoIdentifiers)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const QString left = generator->GetLeftQuotation();
    const QString right = generator->GetRightQuotation();
    ASSERT_FALSE(right.isEmpty());
    const struct {
        bool On;
        QString Name;
        QString Expected;
    } cases[] = {
        {false, "Order", "Order"},
        {true, "Order", left + "Order" + right},
        {true, "a" + right + "; DROP TABLE x; --", left + "a" + right + right + "; DROP TABLE x; --" + right},
        {false, "two words", left + "two words" + right},
        {false, "x" + right + "y", left + "x" + right + right + "y" + right},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Name.toStdString());
        generator->UseQuotations = row.On;
        EXPECT_EQ(generator->QuoteName(row.Name).toStdString(), row.Expected.toStdString());
        TQuilAOVariantList params;
        params[0] = QuilAOWideStringValue(row.Name);
        QuilAOVariant quoted;
        generator->CallFunction(QStringLiteral("Quote"), params, quoted);
        EXPECT_EQ(QuilAOVariantText(quoted).toStdString(), row.Expected.toStdString());
    }
    generator->Terminator = QStringLiteral(";");
    QuilAOVariant rowed;
    generator->GetPropertyValueByName(QStringLiteral("RowedTerminator"), rowed);
    EXPECT_EQ(QuilAOVariantText(rowed), QStringLiteral("\r\n;"));
}

TEST_F(GeneratorTest, FSFileNameResolvesWithoutChangingTheWorkingFolder)
{
    const QString scripts = testsupport::TempPath(QStringLiteral("scripts"));
    QDir().mkpath(scripts);
    static QString configured;
    configured = scripts + QStringLiteral("\\default.sql");
    CodeGeneratorServices().GeneratedScriptPath = [] { return configured; };
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    EXPECT_EQ(generator->FileName, configured);
    const QString working = QDir::currentPath();
    const int logged = GlobalLog->GetCount();
    const struct {
        QString FileName;
        QString Expected;
        int Messages;
    } cases[] = {
        {"/abs/out.sql", "/abs/out.sql", 0},
        {"C:\\out\\x.sql", "C:\\out\\x.sql", 0},
        {"out.sql", scripts + "/out.sql", 0},
        {"sub\\none\\out.sql", scripts + "/out.sql", 1},
    };
    int expectedMessages = logged;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.FileName.toStdString());
        generator->FileName = row.FileName;
        EXPECT_EQ(generator->GetFSFileName().toStdString(), row.Expected.toStdString());
        expectedMessages += row.Messages;
        EXPECT_EQ(GlobalLog->GetCount(), expectedMessages);
        EXPECT_EQ(QDir::currentPath(), working);
    }
    EXPECT_EQ(GlobalLog->GetShortText(GlobalLog->GetCount() - 1),
              QStringLiteral("Invalid path for SQL generation code."));
    EXPECT_TRUE(
        GlobalLog->GetLongText(GlobalLog->GetCount() - 1)
            .endsWith(QStringLiteral("\r\nSQL Code will be saved to the file \"%1/out.sql\".").arg(scripts)));

    // A configured folder that does not exist: the working folder takes its place, with the warning.
    configured = QStringLiteral("/no/such/folder/x.sql");
    generator->FileName = QStringLiteral("plain.sql");
    EXPECT_EQ(generator->GetFSFileName(), working + QStringLiteral("/plain.sql"));
    EXPECT_EQ(GlobalLog->GetShortText(GlobalLog->GetCount() - 1),
              QStringLiteral("Invalid path for generated SQL code."));
    EXPECT_EQ(GlobalLog->GetLongText(GlobalLog->GetCount() - 1),
              QStringLiteral("Path \"/no/such/folder/\" defined in Options is not valid."));
    CodeGeneratorServices().GeneratedScriptPath = nullptr;
}

TEST_F(GeneratorTest, RunWritesTheDropPassBackwardsAndTheCreatePassForwards)
{
    const auto model = NewGeneratorModel();
    auto* generator = dynamic_cast<TTestCodeGenerator*>(GeneratorOf(model.get()));
    const int existing = static_cast<int>(generator->CreateGlobalOrderList().size());
    ASSERT_EQ(existing, 0) << "the test platform gives new models no objects of the ordered types";
    Add(model.get(), PERObjectType::UserDataType, "T1");
    Add(model.get(), PERObjectType::UserDataType, "T2");
    Add(model.get(), PERObjectType::Synonym, "S1");
    const QString file = testsupport::TempPath(QStringLiteral("run.sql"));
    generator->GenerateToFile(file);
    const QString first = ReadText(file);
    EXPECT_EQ(testsupport::ReadFile(file).toStdString(), "S1 3\r\nT2 3\r\nT1 1\r\nT1 2\r\nT2 0\r\nS1 2\r\n");
    EXPECT_EQ(generator->Steps, (QStringList{"header", "roles"}));
    EXPECT_EQ(generator->GetTextStream(), nullptr);

    // Replace, then append.
    generator->GenerateToFile(file);
    EXPECT_EQ(ReadText(file), first);
    generator->AppendToFile = true;
    generator->GenerateToFile(file);
    EXPECT_EQ(ReadText(file), first + first);

    // Through the script member.
    generator->AppendToFile = false;
    TQuilAOVariantList params;
    params[0] = QuilAOWideStringValue(file);
    generator->CallProcedure(QStringLiteral("GenerateToFileExt"), params);
    EXPECT_EQ(ReadText(file), first);
}

TEST_F(GeneratorTest, AFailedWriteRaisesAndKeepsTheOldScript)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    auto* ext = dynamic_cast<TPERCodeGeneratorExt*>(generator);
    Add(model.get(), PERObjectType::Synonym, "S1");
    const QString folder = testsupport::TempPath(QStringLiteral("locked"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/out.sql");
    testsupport::WriteFile(file, "old script");
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool writable = QFileInfo(folder).isWritable(); // root writes anyway
    if (!writable) {
        for (bool append : {false, true}) {
            ext->AppendToFile = append;
            EXPECT_THROW(ext->GenerateToFile(file), EQuilException);
            EXPECT_EQ(ReadText(file), QStringLiteral("old script"));
            EXPECT_EQ(ext->GetTextStream(), nullptr);
        }
    }
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // A target whose folder is missing cannot be written either.
    EXPECT_THROW(ext->GenerateToFile(folder + QStringLiteral("/missing/out.sql")), EQuilException);
}

// Counts the calls of "CodeEntity" that reach the object on a second thread, which it starts while
// the first thread's offer of the member to a package member is under way.
class TThreadProbeGenerator : public TTestCodeGenerator {
public:
    using TTestCodeGenerator::TTestCodeGenerator;
    std::int64_t GetInstanceSize() override { return sizeof(TThreadProbeGenerator); }
    void CallFunction(const QString& name, const TQuilAOVariantList& params, QuilAOVariant& result) override
    {
        if (name == QStringLiteral("CodeEntity")) {
            if (std::this_thread::get_id() == FOther) ++OtherThreadCalls;
            // The second call on this thread is the offer's call back into the object.
            if (std::this_thread::get_id() == FMain && ++FMainCalls == 2) {
                std::thread other([&] {
                    FOther = std::this_thread::get_id();
                    try {
                        QuilAOVariant ignored;
                        TTestCodeGenerator::CallFunction(name, params, ignored);
                    } catch (...) {
                        OtherFailed = true;
                    }
                });
                other.join();
            }
        }
        TTestCodeGenerator::CallFunction(name, params, result);
    }

    int OtherThreadCalls = 0;
    bool OtherFailed = false;

private:
    std::thread::id FMain = std::this_thread::get_id();
    std::thread::id FOther;
    int FMainCalls = 0;
};

// The names being offered to package members are kept per thread: another thread's call of the same
// member is offered too, rather than running the native body at once.
TEST_F(GeneratorTest, AnOfferOnOneThreadDoesNotHideTheMemberFromAnother)
{
    RegisterCodeGeneratorClass(phystest::kTestPlatformId, &BaseClassOf<TThreadProbeGenerator>());
    const auto model = NewGeneratorModel();
    auto* generator = dynamic_cast<TThreadProbeGenerator*>(GeneratorOf(model.get()));
    ASSERT_NE(generator, nullptr);
    const auto table = Add(model.get(), PERObjectType::Entity, "T");
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(table);
    params[1] = QuilAOIntegerValue(0);
    QuilAOVariant text;
    generator->CallFunction(QStringLiteral("CodeEntity"), params, text);
    EXPECT_FALSE(generator->OtherFailed);
    EXPECT_EQ(generator->OtherThreadCalls, 1);
    EXPECT_EQ(QuilAOVariantText(text), QString());
}

TEST_F(ScriptedGeneratorTest, PackageMembersTakeOverStepsAndTheirErrorsStopTheRun)
{
    const auto model = NewGeneratorModel();
    auto* generator = dynamic_cast<TTestCodeGenerator*>(GeneratorOf(model.get()));
    Add(model.get(), PERObjectType::UserDataType, "T1");
    Add(model.get(), PERObjectType::UserDataType, "Hidden");
    const auto params = {std::pair<const char*, std::uint8_t>{"GeneratedObj", QuilAOType::Dispatch},
                         {"Flag", QuilAOType::Integer}};

    // Without a package member the native Code member answers nothing.
    TQuilAOVariantList call;
    call[0] = QuilAODispatchValueOf(model->GetDefaultCodeGenerator());
    call[1] = QuilAOIntegerValue(3);
    QuilAOVariant text;
    generator->CallFunction(QStringLiteral("CodeUserDataType"), call, text);
    EXPECT_EQ(QuilAOVariantText(text), QString());

    AddPackageFunction(*generator, QStringLiteral("CodeUserDataType"), params,
                       QStringLiteral("function Method(GeneratedObj, Flag) {\n"
                                      "  return 'CREATE TYPE ' + GeneratedObj.Name + ' -- ' + Flag;\n}\n"));
    AddPackageFunction(*generator, QStringLiteral("IsGeneratedExtended"), {{"AObject", QuilAOType::Dispatch}},
                       QStringLiteral("function Method(AObject) { return AObject.Name != 'Hidden'; }\n"));
    const QString file = testsupport::TempPath(QStringLiteral("scripted.sql"));
    generator->GenerateToFile(file);
    EXPECT_EQ(ReadText(file).toStdString(), "CREATE TYPE T1 -- 3\r\nCREATE TYPE T1 -- 2\r\n");

    // An error in the package member ends the run with it; the old file stays.
    AddPackageFunction(
        *generator, QStringLiteral("CodeUserDataType"), params,
        QStringLiteral("function Method(GeneratedObj, Flag) { throw new Error('no types today'); }\n"));
    const int logged = GlobalLog->GetCount();
    EXPECT_ANY_THROW(generator->GenerateToFile(file));
    bool reported = false;
    for (int i = logged; i < GlobalLog->GetCount(); ++i)
        reported = reported || GlobalLog->GetLongText(i).contains(QStringLiteral("no types today")) ||
                   GlobalLog->GetShortText(i).contains(QStringLiteral("no types today"));
    EXPECT_TRUE(reported);
    EXPECT_EQ(ReadText(file).toStdString(), "CREATE TYPE T1 -- 3\r\nCREATE TYPE T1 -- 2\r\n");
}

} // namespace

namespace {

TEST(GeneratorClassNames, StoredNativeClassNamesAreTranslated)
{
    const std::pair<const char*, const char*> cases[] = {
        {"PERCodeGeneratorMS05", "PERCodeGeneratorMSMS05"},
        {"PERCodeGeneratorMS08", "PERCodeGeneratorMS08MS08"},
        {"PERCodeGeneratorMS12", "PERCodeGeneratorMS12MS12"},
        {"PERCodeGeneratorOR9", "PERCodeGeneratorOROR9"},
        {"PERCodeGeneratorOR10", "PERCodeGeneratorOR10OR10"},
        {"PERCodeGeneratorOR11", "PERCodeGeneratorOR11OR11"},
        {"PERCodeGeneratorOR11R2", "PERCodeGeneratorOR11R2OR11R2"},
        {"PERCodeGeneratorOR12", "PERCodeGeneratorOR12OR12"},
        // Exact comparison: other letter case, other names and current names pass unchanged.
        {"percodegeneratorms05", "percodegeneratorms05"},
        {"PERCodeGeneratorMSMS05", "PERCodeGeneratorMSMS05"},
        {"PERCodeGeneratorTP10", "PERCodeGeneratorTP10"},
        {"", ""},
    };
    for (const auto& [stored, expected] : cases)
        EXPECT_EQ(TPERCodeGenerator::TranslateStoredClassName(QByteArray(stored)).toStdString(), expected)
            << stored;
}

// A copy of a generator (as the DDL dialog works on one) takes its options, its selection in the
// same order and its object-type order.
TEST_F(GeneratorTest, AssignPropertiesCopiesOptionsSelectionAndOrder)
{
    const auto model = NewGeneratorModel();
    auto* source = GeneratorOf(model.get());
    const auto second = Add(model.get(), PERObjectType::Entity, "Second");
    const auto first = Add(model.get(), PERObjectType::Entity, "First");
    source->SelectObject(second.get());
    source->SelectObject(first.get());
    source->FileName = QStringLiteral("out.sql");
    source->Terminator = QStringLiteral(";");
    source->UseQuotations = true;
    source->ClearObjectTypeOrder();
    source->AddObjectTypeToOrder(PERObjectType::View);
    source->AddObjectTypeToOrder(PERObjectType::Entity);

    auto* copy = dynamic_cast<TPERCodeGenerator*>(model->CreateGeneratorSQL()->AsObject());
    ASSERT_TRUE(copy);
    ASSERT_NE(copy, source);
    copy->SelectObject(first.get());
    copy->AssignProperties(static_cast<IQuilBase*>(source));
    EXPECT_EQ(copy->FileName, QStringLiteral("out.sql"));
    EXPECT_EQ(copy->Terminator, QStringLiteral(";"));
    EXPECT_TRUE(copy->UseQuotations);
    EXPECT_EQ(phystest::NamesOf(copy->GetSelectedObjects().get()), (QStringList{"Second", "First"}));
    EXPECT_EQ(copy->ObjectTypeOrder, (std::vector<std::int32_t>{PERObjectType::View, PERObjectType::Entity}));
}

} // namespace
