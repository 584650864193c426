// The default object-type selections the SQL Server definitions ship: "<definition name>.zxo" in the
// installation's selection folder, one system selection per generator that creates every kind with
// its keys, indexes and triggers. ZMR_UPDATE_GOLDEN=1 writes the files from the generators' own
// default.

#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "model/objecttypes/SelectedOTPs.h"
#include "model/objecttypes/SelectedOTPsFolder.h"
#include "sqlgen/base/SavedSelections.h"
#include "sqlgen/base/SelectionQueries.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

using namespace mssqltest;

namespace {

const QString kShippedSelections = QStringLiteral(ZMR_FIXTURES_DIR "/../../resources/Selected OTPs");

using Entries = QMap<QString, QString>; // "class.property" -> value

Entries EntriesOf(ISelectedOTPs* selection)
{
    Entries entries;
    for (int c = 0; selection && c < selection->GetClassCount(); ++c) {
        const auto container = selection->GetClassContainer(c);
        for (int p = 0; p < container->GetPropertyCount(); ++p) {
            const auto property = container->GetProperty(p);
            entries.insert(container->GetName() + QLatin1Char('.') + property->GetName(),
                           property->GetValue());
        }
    }
    return entries;
}

QString EmptyFolder(const char* name)
{
    const QString path =
        testsupport::TempPath(QStringLiteral("mssql-selections/%1").arg(QLatin1String(name)));
    QDir(path).removeRecursively();
    QDir().mkpath(path);
    return path;
}

class SqlServerSelections : public SqlServerTest {};

TEST_F(SqlServerSelections, ANewModelsGeneratorTakesTheShippedSelection)
{
    const bool update = qEnvironmentVariableIsSet("ZMR_UPDATE_GOLDEN");
    const char* const definitions[] = {kMS05, kMS08, kMS12};
    QMap<QString, Entries> builtIn;
    for (const char* definition : definitions) {
        TPERModel* model = NewModel(definition);
        auto* generator = GeneratorOf(model);
        const QString name = model->GetModelDef()->GetName();
        builtIn.insert(name, EntriesOf(generator->GetSelectedOTPs().get()));
        if (!update) continue;
        // A file that already holds the default is left as it is, ids and all.
        if (const auto existing = LoadSelectedOTPsFolder(kShippedSelections, EmptyFolder("reader"),
                                                         SelectedOTPsFileName(name))) {
            TSelectedOTPs* found = existing->FindSavedSelection(generator->GetScriptClassName());
            const bool same = found && EntriesOf(found) == builtIn.value(name);
            existing->ReleaseTree();
            if (same) continue;
        }
        const auto folder = Create<TSelectedOTPsFolder>(nullptr, QByteArray("SelectedOTPsFolder"));
        folder->NewId();
        folder->SetModelDef(com::Query<IQuilBase>(static_cast<IModelDef*>(dbdefstest::DefinitionWithId(
                                                      QString::fromLatin1(definition))))
                                .get());
        auto* shipped =
            dynamic_cast<TSelectedOTPs*>(folder->CreateNewObjectInternal(118, false, true)->AsObject());
        shipped->SetName(QStringLiteral("PERCodeGenerator") +
                         QString::fromLatin1(model->GetModelDef()->GetAbbrev()));
        shipped->Category = generator->GetScriptClassName();
        shipped->IsSystem = true;
        ApplySelectedOTPs(shipped, generator->GetSelectedOTPs().get());
        EXPECT_TRUE(SaveSelectedOTPsFolder(folder.get(), kShippedSelections, EmptyFolder("writer"),
                                           SelectedOTPsFileName(name), true));
        folder->ReleaseTree();
    }

    InstallSavedSelections(kShippedSelections, EmptyFolder("user"));
    struct Uninstall {
        ~Uninstall() { UninstallSavedSelections(); }
    } uninstall;
    for (const char* definition : definitions) {
        TPERModel* probe = NewModel(definition);
        const QString name = probe->GetModelDef()->GetName();
        SCOPED_TRACE(name.toStdString());
        const QString file = QDir(kShippedSelections).filePath(SelectedOTPsFileName(name));
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        const auto lint = testsupport::XmlLint(file);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        LoadSavedSelections(SelectedOTPsFileName(name));
        auto* folder = SavedSelectionFolder(name);
        ASSERT_TRUE(folder);
        const QString category = GeneratorOf(probe)->GetScriptClassName();
        TSelectedOTPs* shipped = folder->FindSavedSelection(category);
        ASSERT_TRUE(shipped) << category.toStdString();
        EXPECT_EQ(shipped->GetName(), QStringLiteral("PERCodeGenerator") +
                                          QString::fromLatin1(probe->GetModelDef()->GetAbbrev()));
        EXPECT_TRUE(shipped->IsSystem);
        // The file holds the generators' own default, and a new model's generator takes it.
        EXPECT_EQ(EntriesOf(shipped), builtIn.value(name));
        shipped->FindOrCreateClassContainer(QStringLiteral("Marker"))
            ->FindOrCreateProperty(QStringLiteral("FromFile"))
            ->SetValue(QStringLiteral("Create"));
        TPERModel* model = NewModel(definition);
        auto* generator = GeneratorOf(model);
        const auto selection = generator->GetSelectedOTPs();
        EXPECT_TRUE(
            FindSelectedProperty(selection.get(), QStringLiteral("Marker"), QStringLiteral("FromFile")));
        const QString abbrev = QString::fromLatin1(model->GetModelDef()->GetAbbrev());
        const QString tableClass = QStringLiteral("PEREntity") + abbrev;
        EXPECT_TRUE(IsCreatePrimaryKeysSelected(selection.get(), tableClass));
        EXPECT_TRUE(IsCreateAlternateKeysSelected(selection.get(), tableClass));
        for (const char* kind : {"Indexes", "Triggers"})
            EXPECT_TRUE(IsCreateSelected(selection.get(), tableClass, QString::fromLatin1(kind))) << kind;

        // So a new model's script has them.
        const auto schema = AddSchema(model, QStringLiteral("dbo"));
        const auto table = AddTable(model, QStringLiteral("T"), schema.get());
        SetFlag(AddColumn(table.get(), QStringLiteral("Id"), QStringLiteral("Int")).get(), "NotNull", true);
        PrimaryKey(table.get(), QStringLiteral("PK_T"), {QStringLiteral("Id")});
        AddIndex(table.get(), QStringLiteral("IX_T"), {QStringLiteral("Id")});
        const auto trigger = table->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("TR_T"));
        SetText(trigger.get(), "SQL", QStringLiteral("AS SELECT 1"));
        const QString script = Generate(model);
        for (const char* statement : {"CREATE TABLE [dbo].[T]", "ADD CONSTRAINT [PK_T] PRIMARY KEY",
                                      "CREATE INDEX [IX_T]", "CREATE TRIGGER [dbo].[TR_T]"})
            EXPECT_TRUE(script.contains(QLatin1String(statement))) << statement << "\n"
                                                                   << script.toStdString();
    }
}

} // namespace
