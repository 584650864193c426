#include "core/OTNameCaptionHashList.h"

#include "platform/rtl/Exception.h"

IOTNameCaptionItem* TOTNameCaptionHashList::FindLocked(std::int32_t objectType) const
{
    if (objectType < 0) return nullptr;
    for (const auto& item : FBuckets[objectType % GetBucketCount()])
        if (item->GetObjectType() == objectType) return item.get();
    return nullptr;
}

void TOTNameCaptionHashList::AddObjectType(std::int32_t objectType, const QString& name,
                                           const QString& caption, TQuilClassRef classRef)
{
    const int bucket = objectType % GetBucketCount();
    if (bucket < 0) throw rtl::EListError::IndexOutOfBounds(bucket);
    QMutexLocker lock(&FLock);
    if (FindLocked(objectType)) return;
    FBuckets[bucket].push_back(
        com::Ptr<IOTNameCaptionItem>(new TOTNameCaptionItem(objectType, name, caption, classRef)));
}

bool TOTNameCaptionHashList::Contains(std::int32_t objectType) const
{
    QMutexLocker lock(&FLock);
    return FindLocked(objectType) != nullptr;
}

QString TOTNameCaptionHashList::GetCaption(std::int32_t objectType) const
{
    QMutexLocker lock(&FLock);
    IOTNameCaptionItem* item = FindLocked(objectType);
    return item ? item->GetCaption() : QString();
}

TQuilClassRef TOTNameCaptionHashList::GetClass(std::int32_t objectType) const
{
    QMutexLocker lock(&FLock);
    IOTNameCaptionItem* item = FindLocked(objectType);
    return item ? item->GetClassRef() : nullptr;
}
