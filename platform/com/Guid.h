#pragma once
// GUID text in the registry form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case.

#include <QString>
#include <QUuid>

namespace com {

inline const QUuid NullGuid{};

QString GuidToString(const QUuid& guid);
// Strict: exactly the braced registry form (either case of hexadecimal digits); false otherwise.
bool TryParseGuid(QStringView text, QUuid& guid);
// The registry form of a GUID as 8-bit text.
QByteArray GuidToAnsi(const QUuid& guid);
QUuid CreateGuid();
// The name-based (version 5) GUID of a text in the program's fixed namespace; for ids given as text
// that is not valid GUID text.
QUuid NameGuid(const QString& name);

} // namespace com
