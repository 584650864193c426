#pragma once
// Hands out default names for new objects ("Category3", "ToDo12"): the object's default name
// followed by a running number kept per object type and key object (the model or project that owns
// the name space). Numbers keep rising while the provider lives, even after objects are deleted or
// renamed; the first number of a key continues above those already used in the target list.
// Nothing is saved: a reloaded owner starts from its lists again.

#include "platform/com/Com.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>

struct IQuilBase;
struct IQuilList;

class TObjectNameProvider {
public:
    TObjectNameProvider() = default;
    TObjectNameProvider(const TObjectNameProvider&) = delete;
    TObjectNameProvider& operator=(const TObjectNameProvider&) = delete;

    // The next default name for object; list is the list in which the name must be new (nil: none).
    // The base is read from the object at every call, the counter belongs to the key, so classes of
    // one object type share a counter.
    QString GetNewName(const GUID& keyId, IQuilBase* object, IQuilList* list);
    // The object type in decimal followed by the key id as registry GUID text.
    static QString MakeKey(const GUID& keyId, IQuilBase* object);
    void Reset() { FKeys.clear(); }
    // Answers the highest number used after a base in a list when a key starts; GetHighestNameSuffix
    // when not set.
    using THighestSuffix = std::function<std::int32_t(IQuilList* list, const QString& base)>;
    void SetHighestSuffix(THighestSuffix highest) { FHighest = std::move(highest); }

private:
    // Key -> last number given. The numbers are 64-bit, so a counter that starts at the top of the
    // 32-bit range goes on rising instead of wrapping to a negative number.
    QHash<QString, std::int64_t> FKeys;
    THighestSuffix FHighest;
};
