#include "app/RecentModels.h"

#include <QFile>
#include <QTextStream>

// A plain reader: values are taken as they stand (Windows paths keep their backslashes).
void TRecentModels::LoadFromIni(const QString& fileName)
{
    FItems.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) return;
    QTextStream in(&file);
    bool inSection = false;
    TRecentModel current;
    const auto flush = [&] {
        if (inSection && !current.FileName.trimmed().isEmpty()) FItems.push_back(current);
        current = TRecentModel();
    };
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u';')) continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            flush();
            inSection = true;
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (!inSection || eq < 0) continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key.compare(QLatin1String("FileName"), Qt::CaseInsensitive) == 0)
            current.FileName = value;
        else if (key.compare(QLatin1String("AutoOpen"), Qt::CaseInsensitive) == 0)
            current.AutoOpen =
                value == QLatin1String("1") || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
    flush();
}
