#pragma once
// The built program with the shipped system packages and a package of the tests' own that makes
// the fixture models (tests/fixtures/sqlgen_scripts/Fixtures.js): each step is a headless
// EXECUTE-SCRIPT run, as a user's batch job would do it.

#include "tests/app/ProgramRun.h"

#include <QString>

namespace scripttest {

// The definitions the tests generate for, by their abbreviations.
QString DefinitionId(const QString& abbrev);

class ScriptProgram {
public:
    // The first start sets the installation up and points its package folder at the test's own.
    // Empty when all went well, else what failed.
    QString SetUp();
    // Runs a fixture function (Rich or Hostile) into a model file of the test's folder.
    programrun::TRun Build(const QString& function, const QString& abbrev, const QString& platform,
                           const QString& modelName);
    // The system package's DDLGeneration.GenerateToFile on a model of the test's folder.
    programrun::TRun Generate(const QString& modelName, const QString& scriptName);
    // Builds the fixture for the definition and generates its script; the script's text, or empty
    // with the failure in error.
    QString Script(const QString& function, const QString& abbrev, const QString& platform, QString& error);
    QString Folder() const { return FFolder; }
    QString PathOf(const QString& name) const { return FFolder + QLatin1Char('/') + name; }

private:
    QString FFolder;
};

// What a run said, for failure messages.
std::string Said(const programrun::TRun& run);

} // namespace scripttest
