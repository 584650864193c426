#include "model/NumberedName.h"

#include "core/QuilInterfaceList.h"
#include "model/NameSuffix.h"

#include <cstdint>
#include <limits>

QString NextNumberedName(const QString& base, IInterfaceList* items)
{
    std::int64_t number = 1;
    if (items && !base.isEmpty()) {
        for (int i = 0; i < items->GetCount(); ++i) {
            const QString text = NameSuffixTextOf(items->Get(i).get());
            if (!text.startsWith(base, Qt::CaseSensitive)) continue;
            // Decimal with an optional sign only; blanks or anything else make it no number.
            const QString rest = text.mid(base.size());
            if (rest.isEmpty() || rest.front().isSpace() || rest.back().isSpace()) continue;
            bool ok = false;
            const qlonglong value = rest.toLongLong(&ok, 10);
            if (!ok || value < number || value == std::numeric_limits<qlonglong>::max()) continue;
            number = value + 1;
        }
    }
    return base + QString::number(number);
}
