#pragma once
// sqlfluff's parser as the judge of column types of the platforms without a server in the tests: one
// run per dialect over one CREATE TABLE per type text.

#include <QString>
#include <QStringList>

namespace dbdefstest {

struct FluffVerdict {
    bool ran = false;     // sqlfluff ran and printed a parse tree
    QString output;       // its output, for the failure message
    QStringList rejected; // the texts it could not parse, in the order given
};

// Parses "CREATE TABLE x (c <text>);" for every text. An unparsable statement may swallow the
// statements after it, so the run is repeated over the rest after each one it rejects.
FluffVerdict ParseColumnTypes(const QString& dialect, const QStringList& texts);

} // namespace dbdefstest
