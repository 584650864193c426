// The user's data-type conversion exceptions file ("DataTypeConversion.zxn"), read as a conversion
// between two definitions reads it.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "physical/PERDataTypeConversion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace conversionexceptionsfuzz {

void SetUp()
{
    QDir().mkpath(QFileInfo(GetConversionExceptionsFileName()).absolutePath());
}

void TearDown()
{
    QFile::remove(GetConversionExceptionsFileName());
}

void Read(const QByteArray& input)
{
    QFile file(GetConversionExceptionsFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(input);
    file.close();
    std::vector<TConversionException> exceptions;
    LoadConversionExceptions(exceptions);
    // What a conversion asks of each entry.
    for (const auto& exception : exceptions) exception.Matches(exception.IDDataType, GUID(), GUID());
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds) << "<DataTypeConversionException>" << "<IDDestinationDatabaseType>"
                                        << "<IDDestinationModelDefID>" << "<Code>" << "<Param1>";
}

const bool registered = RegisterFuzzTarget({"conversion_exceptions", &SetUp, &TearDown, &Read, &Words});

} // namespace conversionexceptionsfuzz
