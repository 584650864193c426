// The object-type selections the Oracle definitions ship ("<definition name>.zxo" in the
// installation's selection folder): a system selection named after each version's generator class,
// which a new model's generator takes and with which a first script creates everything.
// ZMR_UPDATE_GOLDEN=1 writes the shipped files anew from the table below.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "packages/items/ModelDef.h"
#include "physical/PERModel.h"
#include "sqlgen/base/SavedSelections.h"
#include "sqlgen/base/SelectionQueries.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <vector>

using namespace oratest;

namespace {

const QString kShippedFolder = QStringLiteral(ZMR_FIXTURES_DIR "/../../resources/Selected OTPs");

struct TDefaultEntry {
    QString ClassName;
    QString Property;
    QString Value;
};

// What each version's default selection holds: every list of the model created, the keys, indexes
// and triggers of tables and views, and the optional texts (an entry without a value) that a
// first script writes.
std::vector<TDefaultEntry> DefaultEntries(OracleModel& probe, const QString& version)
{
    TPERModel* model = probe.Model();
    const auto classOf = [](const com::Ptr<IQuilBase>& object) {
        return dynamic_cast<TQuilAO*>(object->AsObject())->GetScriptClassName();
    };
    const QString modelClass = probe.ModelClass();
    const QString table = classOf(probe.Table(QStringLiteral("PROBE"), {"A"}));
    const QString view = classOf(com::Query<IQuilBase>(phystest::NewView(model, QStringLiteral("V_PROBE"))));
    const QString mview =
        classOf(model->CreateNewObject(PERObjectType::MaterializedView, QStringLiteral("MV_PROBE")));
    const QString package = classOf(probe.Custom(52000, QStringLiteral("PKG_PROBE")));

    std::vector<TDefaultEntry> entries;
    QStringList lists{"Entities", "Relations",  "Sequences", "Views",    "MaterializedViews", "UserDataTypes",
                      "Synonyms", "Procedures", "Functions", "Packages", "Directories",       "Javas"};
    if (version == QLatin1String("OR11R2") || version == QLatin1String("OR12")) lists << "Editions";
    for (const QString& list : lists)
        entries.push_back({modelClass, list, QStringLiteral("Create")});
    for (const char* entry : {"BeforeScript", "AfterScript", "UserGroups", "InstanceUserGroupRelations"})
        entries.push_back({modelClass, QString::fromLatin1(entry), QString()});
    entries.push_back({table, QStringLiteral("Keys"), QStringLiteral("Create All Keys")});
    entries.push_back({table, QStringLiteral("Indexes"), QStringLiteral("Create")});
    entries.push_back({table, QStringLiteral("Triggers"), QStringLiteral("Create")});
    for (const char* entry : {"PhysicalProp", "TableProp", "InnerScript"})
        entries.push_back({table, QString::fromLatin1(entry), QString()});
    entries.push_back({view, QStringLiteral("Triggers"), QStringLiteral("Create")});
    for (const char* entry : {"PhysicalProp", "TableProp", "IndexSQL"})
        entries.push_back({mview, QString::fromLatin1(entry), QString()});
    for (const char* entry : {"Specification", "BodyDefinition"})
        entries.push_back({package, QString::fromLatin1(entry), QString()});
    return entries;
}

QString EmptyFolder(const char* name)
{
    const QString path = testsupport::TempPath(QStringLiteral("selections/%1/x").arg(QLatin1String(name)));
    QDir(QFileInfo(path).absolutePath()).removeRecursively();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return QFileInfo(path).absolutePath();
}

void WriteShippedSelection(const QString& version, const std::vector<TDefaultEntry>& entries)
{
    const auto folder = Create<TSelectedOTPsFolder>(nullptr, QByteArray("SelectedOTPsFolder"));
    folder->NewId();
    folder->SetModelDef(com::Query<IQuilBase>(OracleDefinition(version)).get());
    const auto created = folder->CreateNewObjectInternal(118, false, true);
    auto* selection = dynamic_cast<TSelectedOTPs*>(created->AsObject());
    const QString name = QStringLiteral("PERCodeGenerator") + version;
    selection->SetName(name);
    selection->Category = name;
    selection->IsSystem = true;
    for (const TDefaultEntry& entry : entries)
        selection->FindOrCreateClassContainer(entry.ClassName)
            ->FindOrCreateProperty(entry.Property)
            ->SetValue(entry.Value);
    EXPECT_TRUE(SaveSelectedOTPsFolder(folder.get(), kShippedFolder, EmptyFolder("write-user"),
                                       SelectedOTPsFileName(version), true));
    folder->ReleaseTree();
}

TEST_F(OracleTest, ANewModelsGeneratorTakesTheSelectionItsVersionShips)
{
    for (const char* abbrev : kVersions) {
        const QString version = QString::fromLatin1(abbrev);
        SCOPED_TRACE(abbrev);
        std::vector<TDefaultEntry> entries;
        {
            OracleModel probe(version);
            entries = DefaultEntries(probe, version);
        }
        if (qEnvironmentVariableIsSet("ZMR_UPDATE_GOLDEN")) WriteShippedSelection(version, entries);
        const QString file = SelectedOTPsFileName(version);
        EXPECT_EQ(file, version + QStringLiteral(".zxo"));
        const auto lint = testsupport::XmlLint(kShippedFolder + QLatin1Char('/') + file);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

        const QString user = EmptyFolder("shipped-user");
        InstallSavedSelections(kShippedFolder, user);
        LoadSavedSelections(file);
        auto* folder = SavedSelectionFolder(version);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->GetModelDefId(), OracleDefinition(version)->GetId());
        OracleModel m(version);
        UninstallSavedSelections();

        // The generator's selection is a copy of the shipped one, entry by entry.
        auto* g = m.Generator();
        ASSERT_TRUE(g->GetSelectedOTPs());
        auto* taken = dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(g->GetSelectedOTPs())->AsObject());
        EXPECT_EQ(taken->Category, g->GetScriptClassName());
        for (const TDefaultEntry& entry : entries) {
            SCOPED_TRACE((entry.ClassName + QLatin1Char('.') + entry.Property).toStdString());
            const auto found = taken->FindProperty(entry.ClassName, entry.Property);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->GetValue(), entry.Value);
        }
        // The user's folder gets no copy of it.
        EXPECT_FALSE(QFileInfo::exists(user + QLatin1Char('/') + file));

        // With it, a first script creates the rich fixture's objects and drops nothing.
        BuildRichModel(m);
        const QString script = m.Generate();
        for (const char* statement :
             {"CREATE TABLE ", "CREATE SEQUENCE ", "CREATE VIEW ", "CREATE MATERIALIZED VIEW ",
              "CREATE INDEX ", "ADD CONSTRAINT ", "FOREIGN KEY ", "CREATE PACKAGE ", "CREATE DIRECTORY ",
              "CREATE ROLE ", "GRANT "})
            EXPECT_TRUE(script.contains(QLatin1String(statement))) << statement;
        EXPECT_FALSE(script.contains(
            QRegularExpression(QStringLiteral("^DROP "), QRegularExpression::MultilineOption)))
            << script.toStdString();
    }
}

} // namespace
