#include "core/DeclaredConstants.h"

const std::array<QString, 2> LengthUnitNames{QStringLiteral("mm"), QStringLiteral("inch")};

const std::array<QString, 3> CaseOptionNames{QStringLiteral("Preserve Case"), QStringLiteral("Lower Case"),
                                             QStringLiteral("Upper Case")};

const std::array<QString, 11> ScriptKindNames{
    QStringLiteral("-- None --"),
    QStringLiteral("HTML Report"),
    QStringLiteral("RTF Report"),
    QStringLiteral("Form Events"),
    QStringLiteral("HTML Styles"),
    QStringLiteral("HTML Style Registration"),
    QStringLiteral("Version Comparision HTML Report"),
    QStringLiteral("Version Comparision RTF Report"),
    QStringLiteral("Model Verification"),
    QStringLiteral("Override Method Registration"),
    QStringLiteral("Dictionary"),
};

const std::array<tConnectionTypeInfo, 5> ConnectionTypeInfos{{
    {0, QString()},
    {1, QStringLiteral("Native Connection")},
    {4, QStringLiteral("Connection via TCP/IP")},
    {2, QStringLiteral("Connection via ODBC")},
    {3, QStringLiteral("Connection via ADO")},
}};

const std::array<QByteArray, 5> ConnectionTypeCaptions{
    QByteArray(), QByteArray("Native Connection"), QByteArray("Connection via TCP/IP"),
    QByteArray("Connection via ODBC"), QByteArray("Connection via ADO")};
