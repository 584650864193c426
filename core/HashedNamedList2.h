#pragma once
// Named objects (INamedObject) hashed by their upper-cased 8-bit name into 501 bucket lists
// (rotate-and-xor hash modulo 500; the last bucket stays empty). An item is addressed by
// (bucket, index in bucket).

#include "core/QuilInterfaceList.h"
#include "platform/com/Object.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct IHashedNamedList : virtual IUnknown {
    ZMR_INTERFACE("{9BA1D1C5-854B-4089-BC89-93C33808BBA4}")
    virtual com::Ptr<IUnknown> FindByName(const QByteArray& name) = 0;
};

class THashedNamedList2 : public com::Object<IHashedNamedList> {
public:
    static constexpr int kBucketCount = 501;

    THashedNamedList2();
    ~THashedNamedList2() override;

    virtual int Hash(const QByteArray& text) const;
    // Keyed by the item's upper name, or by its name upper-cased (a to z) when the upper name is
    // empty; answers the index in its bucket.
    int Add(IUnknown* item);
    int AddToBucket(IUnknown* item, int bucket);
    // The name is upper-cased (a to z) and looked for in its bucket.
    com::Ptr<IUnknown> FindByName(const QByteArray& name) override;
    // Upper-cases the name; a bucket of -1 becomes the name's bucket. Answers IndexInBucket.
    int FindIndex(const QByteArray& name, int& bucket);
    // The index of the first item of the bucket whose key is the name as given; -1 when none.
    int IndexInBucket(int bucket, const QByteArray& name);
    com::Ptr<IInterfaceList> GetBucket(int index) const;
    // The modulus of the hash; the table holds one bucket more.
    int GetBucketCount() const { return kBucketCount - 1; }
    virtual void DeleteFromBucket(int bucket, int index);

    // The look-up key of a named item: its upper name, or its name upper-cased when that is empty.
    static QString KeyOf(INamedObject* item);

protected:
    // Empties and frees every bucket, from the last to the first.
    virtual void FreeBuckets();
    TQuilInterfaceList& Bucket(int index) const;

    std::vector<com::Ptr<TQuilInterfaceList>> FBuckets;
};
