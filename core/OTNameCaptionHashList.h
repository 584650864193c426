#pragma once
// Object types with their name, caption and implementing class, in 501 buckets (the type modulo
// 500). The first entry of a type stays; adding the type again changes nothing. Each operation
// takes the table's lock, so registrations from several threads do not tear a bucket.

#include "platform/com/Object.h"

#include <QMutex>
#include <QString>

#include <array>
#include <cstdint>
#include <typeinfo>
#include <vector>

// The class that implements an object type.
using TQuilClassRef = const std::type_info*;

struct IOTNameCaptionItem : virtual IUnknown {
    ZMR_INTERFACE("{6C3856F7-D361-4FAE-B269-58EE9004F410}")
    virtual QString GetCaption() = 0;
    virtual QString GetName() = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual TQuilClassRef GetClassRef() = 0;
    virtual void SetCaption(const QString& caption) = 0;
    virtual void SetName(const QString& name) = 0;
    virtual void SetObjectType(std::int32_t objectType) = 0;
    virtual void SetClassRef(TQuilClassRef classRef) = 0;
};

class TOTNameCaptionItem : public com::Object<IOTNameCaptionItem> {
public:
    TOTNameCaptionItem(std::int32_t objectType, const QString& name, const QString& caption,
                       TQuilClassRef classRef)
        : FObjectType(objectType), FName(name), FCaption(caption), FClassRef(classRef)
    {
    }

    QString GetCaption() override { return FCaption; }
    QString GetName() override { return FName; }
    std::int32_t GetObjectType() override { return FObjectType; }
    TQuilClassRef GetClassRef() override { return FClassRef; }
    void SetCaption(const QString& caption) override { FCaption = caption; }
    void SetName(const QString& name) override { FName = name; }
    void SetObjectType(std::int32_t objectType) override { FObjectType = objectType; }
    void SetClassRef(TQuilClassRef classRef) override { FClassRef = classRef; }

private:
    std::int32_t FObjectType;
    QString FName;
    QString FCaption;
    TQuilClassRef FClassRef;
};

struct IOTNameCaptionHashList : virtual IUnknown {
    ZMR_INTERFACE("{8A3721F5-A507-4629-ABC6-C550ECF003CA}")
};

class TOTNameCaptionHashList : public com::Object<IOTNameCaptionHashList> {
public:
    static constexpr int kBucketCount = 501;

    // Nothing when the type is present already. Object types are positive; a negative one raises
    // "List index out of bounds (%d)" with its bucket.
    void AddObjectType(std::int32_t objectType, const QString& name, const QString& caption,
                       TQuilClassRef classRef);
    bool Contains(std::int32_t objectType) const;
    // Empty when the type is absent.
    QString GetCaption(std::int32_t objectType) const;
    // Nil when the type is absent.
    TQuilClassRef GetClass(std::int32_t objectType) const;
    int GetBucketCount() const { return kBucketCount - 1; }

private:
    // The first item of the type, or nil; the caller holds the lock.
    IOTNameCaptionItem* FindLocked(std::int32_t objectType) const;

    mutable QMutex FLock;
    std::array<std::vector<com::Ptr<IOTNameCaptionItem>>, kBucketCount> FBuckets;
};
