#include "model/ObjectNameProvider.h"

#include "core/QuilException.h"
#include "model/Base.h"
#include "model/NameSuffix.h"
#include "platform/com/Guid.h"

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
    const auto it = FKeys.find(key);
    if (it == FKeys.end()) {
        number =
            static_cast<std::int64_t>(FHighest ? FHighest(list, base) : GetHighestNameSuffix(list, base)) + 1;
        FKeys.insert(key, number);
    } else {
        number = ++it.value();
    }
    return base + QString::number(number);
}
