#include "model/ObjectNameProvider.h"

#include "core/QuilException.h"
#include "model/Base.h"
#include "model/NameSuffix.h"
#include "platform/com/Guid.h"

#include <algorithm>

QString TObjectNameProvider::MakeKey(const GUID& keyId, IQuilBase* object)
{
    if (!object) throw EQuilException(QStringLiteral("No object to name"));
    return QString::number(object->GetObjectType()) + com::GuidToString(keyId);
}

QString TObjectNameProvider::GetNewName(const GUID& keyId, IQuilBase* object, IQuilList* list)
{
    const QString key = MakeKey(keyId, object);
    const QString base = object->GetDefaultObjectName();
    std::int64_t number = 0;
    auto it = std::find_if(FKeys.begin(), FKeys.end(), [&](const auto& entry) { return entry.first == key; });
    if (it == FKeys.end()) {
        number = static_cast<std::int64_t>(GetHighestNameSuffix(list, base)) + 1;
        FKeys.emplace_back(key, number);
    } else {
        number = ++it->second;
    }
    return base + QString::number(number);
}
