// The platform packages hold the generator scripts exactly as sqlgen/scripts has them (written by
// sqlgen/scripts/embed.py in the form the program writes packages back), and one generator class
// per version, each deriving from the older one; every version ships its generator's object-type
// selection.

#include "physical/CodeGenerator.h"
#include "sqlgen/base/SavedSelections.h"
#include "tests/dbdefs/ShippedDefinitions.h"
#include "tests/sqlgen_scripts/ScriptProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>

#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

QString SourcePath(const QString& relative)
{
    return testsupport::FixturePath(QStringLiteral("../../") + relative);
}

TEST(PackageScripts, PackagesHoldTheScriptSourcesAndOneClassPerVersion)
{
    struct Case {
        const char* Package;
        const char* Script;
        const char* Source;
        QStringList Versions;
    };
    const Case cases[] = {
        {"SQLite", "SQLiteDDL", "SQLite.js", {"SL37"}},
        {"PostgreSQL",
         "PostgreSQLDDL",
         "PostgreSQL.js",
         {"PG81", "PG82", "PG83", "PG84", "PG90", "PG91", "PG92"}},
        {"MySQL", "MySQLDDL", "MySQL.js", {"MY50", "MY51", "MY55"}},
    };
    const QString common =
        QString::fromUtf8(testsupport::ReadFile(SourcePath(QStringLiteral("sqlgen/scripts/Common.js"))));
    ASSERT_FALSE(common.isEmpty());
    for (const Case& c : cases) {
        const QString package = QString::fromUtf8(testsupport::ReadFile(
            SourcePath(QStringLiteral("resources/Packages/System/%1.zxg").arg(QLatin1String(c.Package)))));
        const QString own = QString::fromUtf8(
            testsupport::ReadFile(SourcePath(QStringLiteral("sqlgen/scripts/") + QLatin1String(c.Source))));
        const auto script =
            QRegularExpression(QStringLiteral("<Name>%1</Name>.*?<Source><!\\[CDATA\\[(.*?)\\]\\]></Source>")
                                   .arg(QLatin1String(c.Script)),
                               QRegularExpression::DotMatchesEverythingOption)
                .match(package);
        ASSERT_TRUE(script.hasMatch()) << c.Package;
        // The program writes script lines with CR LF.
        const QString expected =
            QString(common + QLatin1Char('\n') + own).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        EXPECT_TRUE(script.captured(1) == expected) << c.Package << ": run sqlgen/scripts/embed.py";
        QString parent = QStringLiteral("PERCodeGenerator");
        for (const QString& version : c.Versions) {
            const QString name = QStringLiteral("PERCodeGenerator") + version;
            EXPECT_TRUE(package.contains(
                QStringLiteral("<Name>%1</Name><Ordinal>0</Ordinal><GlobalOrder>0</GlobalOrder>"
                               "<ParentFactoryName>%2</ParentFactoryName>")
                    .arg(name, parent)))
                << name.toStdString();
            parent = name;
        }
    }
}

// Each version's "<definition>.zxo" names its definition and holds one system selection named and
// filed under the generator's class, with a choice for every part of the model the script asks about,
// in the form the program writes the file back; a new model's generator takes it, and nothing is
// written to the user's folder.
TEST(ShippedSelections, EveryVersionShipsItsGeneratorsSelectionWhichANewGeneratorTakes)
{
    auto oldUi = rtl::SetUiPort(std::make_unique<dbdefstest::SilentUi>());
    dbdefstest::ShippedDefinitions();
    const QString folder = SourcePath(QStringLiteral("resources/Selected OTPs"));
    const QString user = testsupport::TempPath(QStringLiteral("user-selections"));
    InstallSavedSelections(folder, user);
    for (const char* version : {"SL37", "MY50", "MY51", "MY55", "PG81", "PG82", "PG83", "PG84", "PG90", "PG91",
                                "PG92"}) {
        SCOPED_TRACE(version);
        const QString abbrev = QLatin1String(version);
        const QString file = SelectedOTPsFileName(abbrev);
        LoadSavedSelections(file);
        TSelectedOTPsFolder* loaded = SavedSelectionFolder(abbrev);
        ASSERT_TRUE(loaded);
        EXPECT_EQ(testsupport::ReadFile(folder + QLatin1Char('/') + file).toStdString(),
                  SelectedOTPsFolderText(loaded).toStdString())
            << "run sqlgen/scripts/embed.py";
        ASSERT_TRUE(loaded->GetModelDef());
        EXPECT_EQ(com::GuidToString(loaded->GetModelDef()->GetId()), scripttest::DefinitionId(abbrev));
        const QString generatorClass = QStringLiteral("PERCodeGenerator") + abbrev;
        ASSERT_EQ(loaded->GetSelectedOTPsList()->GetCount(), 1);
        TSelectedOTPs* shipped = loaded->FindSavedSelection(generatorClass);
        ASSERT_NE(shipped, nullptr);
        EXPECT_EQ(shipped->GetName(), generatorClass);
        EXPECT_TRUE(shipped->IsSystem);
        EXPECT_FALSE(shipped->IsDefault);

        TPERDatabaseDef* definition = dbdefstest::DefinitionWithId(scripttest::DefinitionId(abbrev));
        ASSERT_NE(definition, nullptr);
        dbdefstest::TNewModel model(definition);
        auto* generator = dynamic_cast<TPERCodeGenerator*>(model->GetDefaultCodeGenerator()->AsObject());
        ASSERT_NE(generator, nullptr);
        EXPECT_EQ(generator->GetScriptClassName(), generatorClass);
        ASSERT_TRUE(generator->GetSelectedOTPs());
        auto* taken = dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
        ASSERT_NE(taken, nullptr);
        struct Choice {
            const char* Class;
            const char* Property;
            const char* Value;
        };
        std::vector<Choice> choices = {
            {"PERModel", "Entities", "Drop and Create"},  {"PERModel", "Views", "Drop and Create"},
            {"PERModel", "Relations", "Drop and Create"}, {"PERModel", "Procedures", "Drop and Create"},
            {"PERModel", "Functions", "Drop and Create"}, {"PEREntity", "Keys", "Drop and Create All Keys"},
            {"PEREntity", "Indexes", "Drop and Create"},  {"PEREntity", "Triggers", "Drop and Create"},
        };
        if (abbrev.startsWith(QLatin1String("PG"))) choices.push_back({"PERModel", "Sequences", "Drop and Create"});
        if (!abbrev.startsWith(QLatin1String("MY"))) choices.push_back({"PERView", "Triggers", "Drop and Create"});
        for (const Choice& choice : choices) {
            const QString className = QLatin1String(choice.Class) + abbrev;
            const auto entry = shipped->FindProperty(className, QLatin1String(choice.Property));
            ASSERT_TRUE(entry) << choice.Class << "." << choice.Property;
            EXPECT_EQ(entry->GetValue(), QLatin1String(choice.Value)) << choice.Class << "." << choice.Property;
            const auto own = taken->FindProperty(className, QLatin1String(choice.Property));
            ASSERT_TRUE(own) << "not taken: " << choice.Class << "." << choice.Property;
            EXPECT_EQ(own->GetValue(), QLatin1String(choice.Value));
        }
    }
    UninstallSavedSelections();
    EXPECT_TRUE(QDir(user).entryList(QDir::Files).isEmpty());
    rtl::SetUiPort(std::move(oldUi));
}

} // namespace
