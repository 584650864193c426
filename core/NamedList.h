#pragma once
// A list of named objects (INamedObject) with a most-recently-used cache of name look-ups. Names in
// its interface are 8-bit text; they match ignoring the case of a to z unless the list is made
// case-sensitive.

#include "core/QuilInterfaceList.h"

#include <QByteArray>
#include <QString>

#include <vector>

struct T2xWStringAndIntRec {
    QString Name;
    QString Key;
    int Index = 0;
};

// The cache of a named list: (name, key, index) entries.
class T2xWStringAndIntList {
public:
    void Add(const T2xWStringAndIntRec& entry) { FItems.push_back(entry); }
    void Insert(int position, const T2xWStringAndIntRec& entry);
    void Delete(int position);
    void Clear() { FItems.clear(); }
    int GetIndex(int position) const;
    void SetIndex(int position, int index);
    int Count() const { return static_cast<int>(FItems.size()); }
    const T2xWStringAndIntRec& At(int position) const;

private:
    std::vector<T2xWStringAndIntRec> FItems;
};

struct INamedList : virtual IInterfaceList {
    ZMR_INTERFACE("{1C3027F9-486A-48C5-883D-35E506DFE920}")
    // FindNext from position 0: the position found, or -1.
    virtual int IndexOfName(const QByteArray& name) = 0;
    virtual com::Ptr<IUnknown> FindByName(const QByteArray& name) = 0;
    // The first item named name at or after position; position becomes its index, or Count when
    // nothing follows (a position already past the end stays as it is).
    virtual com::Ptr<IUnknown> FindNext(const QByteArray& name, int& position) = 0;
    virtual void SetCaseSensitive(bool caseSensitive) = 0;
};

class TNamedList : public TQuilInterfaceList, public INamedList {
public:
    // Every change of the slots keeps the cache in step, so a cached name always names the item at
    // its cached index.
    int Add(IUnknown* item) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, IUnknown* item) override;
    void Put(int index, IUnknown* item) override;
    void Exchange(int index1, int index2) override;
    void SetCount(int count) override;

    int IndexOfName(const QByteArray& name) override;
    com::Ptr<IUnknown> FindByName(const QByteArray& name) override;
    com::Ptr<IUnknown> FindNext(const QByteArray& name, int& position) override;
    void SetCaseSensitive(bool caseSensitive) override { FCaseSensitive = caseSensitive; }

    const T2xWStringAndIntList& NameCache() const { return FNameCache; }

protected:
    void* GetInterface(const IID& iid) override;
    // Appends the cache entry of a named item at index; nothing for a nil or unnamed item.
    void CacheItem(IUnknown* item, int index);

    T2xWStringAndIntList FNameCache;
    bool FCaseSensitive = false;
};
