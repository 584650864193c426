// Whole scripts of each version from the rich fixture under two option sets, compared with the
// scripts kept beside the tests (ZMR_UPDATE_GOLDEN=1 writes them anew), and the forms every script
// keeps: CR LF lines, the terminator alone on its line, the section headers' hyphens.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

using namespace oratest;

namespace {

QString GoldenPath(const QString& name)
{
    return QStringLiteral(ZMR_FIXTURES_DIR "/../sqlgen_oracle/golden/") + name + QStringLiteral(".sql");
}

// Defaults, or the second set: keys inside CREATE TABLE, indexes after the table section, drops
// with CASCADE CONSTRAINTS and PURGE, foreign-key indexes, no update triggers of sequence columns.
void ApplyOptions(OracleModel& m, bool second)
{
    if (!second) return;
    TPERCodeGeneratorOR* g = m.Generator();
    g->DropTablesCascadeConstraints = true;
    g->CreateIndexesToFKs = true;
    g->CreateTriggersUpdateColSeq = false;
    g->CreateComments = false;
    g->GetOrderSettings()->AddItem(2010, QStringLiteral("Keys"), 2);
    g->GetOrderSettings()->AddItem(2012, QStringLiteral("Indexes"), 1);
    if (auto* or10 = dynamic_cast<TPERCodeGeneratorOR10*>(g)) or10->DropTablesPurge = true;
}

QString Script(const QString& version, bool second)
{
    OracleModel m(version);
    BuildRichModel(m);
    m.SelectAll();
    ApplyOptions(m, second);
    return m.Generate();
}

void ExpectGolden(const QString& name, const QString& script)
{
    const QString path = GoldenPath(name);
    if (qEnvironmentVariableIsSet("ZMR_UPDATE_GOLDEN")) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(script.toUtf8());
    }
    const QString golden = QString::fromUtf8(testsupport::ReadFile(path));
    EXPECT_EQ(script.toStdString(), golden.toStdString()) << name.toStdString();
}

TEST_F(OracleTest, EachVersionWritesItsGoldenScript)
{
    for (const char* version : kVersions)
        for (bool second : {false, true}) {
            const QString name = QString::fromLatin1(version) + (second ? QStringLiteral("-options") : QString());
            SCOPED_TRACE(name.toStdString());
            const QString script = Script(QString::fromLatin1(version), second);
            ExpectGolden(name, script);

            // CR LF only; the terminator alone on its line after every statement.
            EXPECT_FALSE(QString(script).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\n')));
            EXPECT_FALSE(QString(script).remove(QStringLiteral("\r\n")).contains(QLatin1Char('\r')));
            EXPECT_GT(script.count(QStringLiteral("\r\n/\r\n")), 5);
            // Create headers end with 49 hyphens, drop headers with 51 (tables: without the blank).
            static const QRegularExpression header(QStringLiteral(R"(^-- (Create|Drop) (.*) section (-+)( ?)$)"),
                                                   QRegularExpression::MultilineOption);
            int headers = 0;
            for (auto it = header.globalMatch(QString(script).remove(QLatin1Char('\r'))); it.hasNext(); ++headers) {
                const auto match = it.next();
                const bool drop = match.captured(1) == QLatin1String("Drop");
                const QString words = match.captured(2);
                const int hyphens = match.captured(3).size();
                const bool dropOfItsOwn = drop && words != QLatin1String("relationships") &&
                                          words != QLatin1String("keys for tables") &&
                                          words != QLatin1String("indexes") &&
                                          words != QLatin1String("foreign key indexes") &&
                                          !words.startsWith(QLatin1String("triggers for "));
                EXPECT_EQ(hyphens, dropOfItsOwn ? 51 : 49) << match.captured(0).toStdString();
            }
            EXPECT_GT(headers, 3);
        }
}

TEST_F(OracleTest, Oracle9WritesWhatTheOracleGeneratorWrites)
{
    const QString or9 = Script(QStringLiteral("OR9"), false);
    GUID id;
    ASSERT_TRUE(com::TryParseGuid(QStringLiteral("{44EF0F97-AB22-4272-918C-4ABC4D478926}"), id));
    RegisterCodeGeneratorClass(id, &BaseClassOf<TPERCodeGeneratorOR>());
    OracleModel m(QStringLiteral("OR9"));
    EXPECT_EQ(typeid(*m.Generator()), typeid(TPERCodeGeneratorOR));
    BuildRichModel(m);
    m.SelectAll();
    const QString base = m.Generate();
    RegisterOracleCodeGenerators();
    EXPECT_EQ(base.toStdString(), or9.toStdString());
}

} // namespace
