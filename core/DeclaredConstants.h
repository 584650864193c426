#pragma once
// Constant tables declared beside the shared interfaces: length units of page and grid settings, case
// options of naming conventions, script kinds of packages and database connection types.

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

extern const std::array<QString, 2> LengthUnitNames;
extern const std::array<QString, 3> CaseOptionNames;
extern const std::array<QString, 11> ScriptKindNames;

struct tConnectionTypeInfo {
    std::int32_t Id;
    QString Caption;
};
extern const std::array<tConnectionTypeInfo, 5> ConnectionTypeInfos;
// The captions of ConnectionTypeInfos as 8-bit texts, in the same order.
extern const std::array<QByteArray, 5> ConnectionTypeCaptions;
