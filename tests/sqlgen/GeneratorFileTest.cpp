// Generators live in the model file: options, order settings items and selections come back after
// loading, and the file written again is the same.

#include "tests/sqlgen/GeneratorFixture.h"

#include "model/Model.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "model/persistence/FormatterModelXML.h"
#include "platform/rtl/UiPort.h"
#include "scripting/runtime/TextStream.h"
#include "sqlgen/base/SelectionQueries.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

using namespace sqlgentest;

namespace {

IQuilBaseSerializable* SerializableOf(TPERModel* model)
{
    return static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model));
}

TEST_F(GeneratorTest, AGeneratorSavesAndLoadsToTheSameText)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const auto kept = Add(model.get(), PERObjectType::Synonym, "Kept");
    const auto gone = Add(model.get(), PERObjectType::Synonym, "Gone");
    generator->CreateNewObjectInternal(2040, false, true);
    dynamic_cast<TPERGeneratorSelectedClass*>(
        com::Query<IQuilBase>(generator->GetSelectedClasses()->Get(0))->AsObject())
        ->ModelObjectType = PERObjectType::Synonym;
    generator->SelectObject(kept.get());
    generator->SelectObject(gone.get());
    generator->FileName = QStringLiteral("out\\script.sql");
    generator->Terminator = QStringLiteral(";");
    generator->AppendToFile = true;
    generator->ParentCascadeDelete = 1;
    generator->GetOrderSettings()->AddItem(2012, QStringLiteral("Indexes"), 1);
    generator->GetOrderSettings()->AddItem(2010, QStringLiteral("Keys"), 2);
    gone->Delete();
    generator->CreateSelectedOTPs();
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
    selection->FindOrCreateClassContainer(model->GetScriptClassName())
        ->FindOrCreateProperty(QStringLiteral("Relations"))
        ->SetValue(QStringLiteral("Drop and Create"));
    selection->FindOrCreateClassContainer(QStringLiteral("PEREntityTP10"))
        ->FindOrCreateProperty(QStringLiteral("Keys"))
        ->SetValue(QStringLiteral("Create PK Only"));

    const QString first = testsupport::TempPath(QStringLiteral("models/generator.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(SerializableOf(model.get()), first));
    const auto lint = testsupport::XmlLint(first);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    // A deleted object left the selection; a reference that names no object goes on loading.
    EXPECT_EQ(phystest::NamesOf(generator->GetSelectedObjects().get()), QStringList{"Kept"});
    QByteArray text = testsupport::ReadFile(first);
    ASSERT_TRUE(text.contains("</SelectedObjects>"));
    const QString dangling = testsupport::TempPath(QStringLiteral("models/dangling.zxp"));
    testsupport::WriteFile(
        dangling,
        QByteArray(text).replace("</SelectedObjects>",
                                 "<Id>{0BADC0DE-0000-4000-8000-000000000001}</Id></SelectedObjects>"));
    const auto danglingBase = LoadModelXmlFile(nullptr, dangling);
    Keep(danglingBase.get());
    EXPECT_EQ(phystest::NamesOf(
                  GeneratorOf(phystest::AsPERModel(danglingBase.get()).get())->GetSelectedObjects().get()),
              QStringList{"Kept"});

    const auto loadedBase = LoadModelXmlFile(nullptr, first);
    Keep(loadedBase.get());
    const auto loaded = phystest::AsPERModel(loadedBase.get());
    ASSERT_TRUE(loaded);
    auto* again = GeneratorOf(loaded.get());
    ASSERT_TRUE(again);
    EXPECT_EQ(again->FileName, QStringLiteral("out\\script.sql"));
    EXPECT_EQ(again->Terminator, QStringLiteral(";"));
    EXPECT_TRUE(again->AppendToFile);
    EXPECT_EQ(again->ParentCascadeDelete, 1);
    EXPECT_EQ(again->OrderDetail(2012), 1);
    EXPECT_EQ(again->OrderDetail(2010), 2);
    EXPECT_EQ(phystest::NamesOf(again->GetSelectedObjects().get()), QStringList{"Kept"});
    const auto loadedSelection = again->GetSelectedOTPs();
    EXPECT_TRUE(
        IsCreateSelected(loadedSelection.get(), loaded->GetScriptClassName(), QStringLiteral("Relations")));
    EXPECT_TRUE(
        IsDropSelected(loadedSelection.get(), loaded->GetScriptClassName(), QStringLiteral("Relations")));
    EXPECT_TRUE(IsCreatePrimaryKeysSelected(loadedSelection.get(), QStringLiteral("PEREntityTP10")));
    EXPECT_FALSE(IsCreateAlternateKeysSelected(loadedSelection.get(), QStringLiteral("PEREntityTP10")));
    // The object-type order is rebuilt, never stored.
    EXPECT_EQ(again->ObjectTypeOrder, generator->ObjectTypeOrder);

    const QString second = testsupport::TempPath(QStringLiteral("models/generator.again.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(SerializableOf(loaded.get()), second));
    EXPECT_EQ(testsupport::ReadFile(second).toStdString(), testsupport::ReadFile(first).toStdString());
}

} // namespace

namespace {

// A new generator gets the saved selection of its class.
TEST_F(GeneratorTest, ANewGeneratorTakesTheSavedSelectionOfItsClass)
{
    static TSelectedOTPs* saved = nullptr;
    const auto source = NewGeneratorModel();
    auto* sourceGenerator = GeneratorOf(source.get());
    sourceGenerator->CreateSelectedOTPs();
    saved =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(sourceGenerator->GetSelectedOTPs())->AsObject());
    saved->FindOrCreateClassContainer(QStringLiteral("A"))
        ->FindOrCreateProperty(QStringLiteral("P"))
        ->SetValue("Drop");
    CodeGeneratorServices().FindSavedSelection = [](IQuilBase*, const QString&) {
        return com::Ptr<ISelectedOTPs>(saved);
    };
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    CodeGeneratorServices().FindSavedSelection = nullptr;
    saved = nullptr;
    ASSERT_TRUE(generator->GetSelectedOTPs());
    EXPECT_TRUE(IsDropSelected(generator->GetSelectedOTPs().get(), QStringLiteral("A"), QStringLiteral("P")));
    EXPECT_FALSE(
        IsDropSelected(generator->GetSelectedOTPs().get(), QStringLiteral("a"), QStringLiteral("P")));
}

} // namespace

namespace {

// Without a viewer (headless) nothing is shown and the message port answers the save question;
// without AllowSave nobody is asked.
TEST_F(GeneratorTest, APreviewIsSavedOnlyWhenThePortSaysYes)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    const QString file = testsupport::TempPath(QStringLiteral("preview/preview.sql"));
    testsupport::WriteFile(file, "old");
    auto port = std::make_unique<rtl::ScriptedUiPort>();
    rtl::ScriptedUiPort* answers = port.get();
    auto previous = rtl::SetUiPort(std::move(port));
    const auto stream = Create<TTextStream>();
    stream->SetFileName(file);
    stream->SetEncoding(TTextStream::Utf8WithoutBom);
    stream->WriteLine(QStringLiteral("CREATE TABLE t (c int);"));

    const struct {
        bool AllowSave;
        int Answer;
        bool Saved;
        const char* Text;
    } cases[] = {
        {false, rtl::mrYes, false, "old"},
        {true, rtl::mrNo, false, "old"},
        {true, rtl::mrYes, true, "CREATE TABLE t (c int);\r\n"},
    };
    for (const auto& c : cases) {
        answers->ClearAsked();
        if (c.AllowSave) answers->PushAnswer(c.Answer);
        EXPECT_EQ(generator->ShowPreview(stream.get(), c.AllowSave), c.Saved);
        EXPECT_EQ(answers->Asked().size(), c.AllowSave ? 1u : 0u);
        EXPECT_EQ(testsupport::ReadFile(file).toStdString(), c.Text);
    }
    ASSERT_EQ(answers->Asked().size(), 1u);
    EXPECT_EQ(answers->Asked()[0].text, QStringLiteral("Do you want to save this preview to a file?"));
    rtl::SetUiPort(std::move(previous));
}

} // namespace
