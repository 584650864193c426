#include "core/HashedNamedList2.h"

#include "core/ListIndex.h"
#include "platform/rtl/CodePage.h"

#include <bit>
#include <cstdint>
#include <cstdlib>

namespace {

com::Ptr<INamedObject> HashedNamedItem(IUnknown* item)
{
    com::Ptr<INamedObject> named = com::Query<INamedObject>(item);
    if (!named) throw rtl::EIntfCastError();
    return named;
}

} // namespace

THashedNamedList2::THashedNamedList2()
{
    FBuckets.reserve(kBucketCount);
    for (int i = 0; i < kBucketCount; ++i)
        FBuckets.push_back(Create<TQuilInterfaceList>());
}

THashedNamedList2::~THashedNamedList2()
{
    THashedNamedList2::FreeBuckets();
}

void THashedNamedList2::FreeBuckets()
{
    for (int i = static_cast<int>(FBuckets.size()) - 1; i >= 0; --i) {
        FBuckets[i]->Clear();
        FBuckets.pop_back();
    }
}

TQuilInterfaceList& THashedNamedList2::Bucket(int index) const
{
    CheckListIndex(index, static_cast<qsizetype>(FBuckets.size()));
    return *FBuckets[index];
}

int THashedNamedList2::Hash(const QByteArray& text) const
{
    std::uint32_t h = 0;
    for (const char c : text)
        h = std::rotl(h, 2) ^ static_cast<unsigned char>(c);
    return std::abs(static_cast<std::int32_t>(h) % 500);
}

QString THashedNamedList2::KeyOf(INamedObject* item)
{
    const QString upper = item->GetUpperName();
    return upper.isEmpty() ? rtl::AnsiAsciiUpper(item->GetName()) : upper;
}

int THashedNamedList2::Add(IUnknown* item)
{
    const QByteArray key = rtl::ToAnsi(KeyOf(HashedNamedItem(item).get()));
    return Bucket(Hash(key)).Add(item);
}

int THashedNamedList2::AddToBucket(IUnknown* item, int bucket)
{
    return Bucket(bucket).Add(item);
}

com::Ptr<IUnknown> THashedNamedList2::FindByName(const QByteArray& name)
{
    int bucket = -1;
    const int index = FindIndex(name, bucket);
    return index < 0 ? nullptr : Bucket(bucket).Get(index);
}

int THashedNamedList2::FindIndex(const QByteArray& name, int& bucket)
{
    const QByteArray upper = rtl::AsciiUpper(name);
    if (bucket == -1) bucket = Hash(upper);
    return IndexInBucket(bucket, upper);
}

int THashedNamedList2::IndexInBucket(int bucket, const QByteArray& name)
{
    TQuilInterfaceList& list = Bucket(bucket);
    const QString wanted = rtl::FromAnsi(name);
    for (int i = 0; i < list.GetCount(); ++i) {
        const com::Ptr<IUnknown> item = list.Get(i);
        if (item && KeyOf(HashedNamedItem(item.get()).get()) == wanted) return i;
    }
    return -1;
}

com::Ptr<IInterfaceList> THashedNamedList2::GetBucket(int index) const
{
    return com::Ptr<IInterfaceList>(&Bucket(index));
}

void THashedNamedList2::DeleteFromBucket(int bucket, int index)
{
    Bucket(bucket).Delete(index);
}
