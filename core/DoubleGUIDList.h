#pragma once
// Pairs of GUIDs with a number and a text, looked up by either GUID. Records sit in cells of their
// own: a record FindByGUID1 or FindByGUID2 answers stays valid until it is deleted.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct TDoubleGUID {
    GUID GUID1; // the key of look-ups
    GUID GUID2;
    std::int32_t Value = 0;
    QString Text;
};

class TDoubleGUIDList {
public:
    // Appends (guid1, guid2, value) with an empty text; answers its index.
    int Add(const GUID& guid1, const GUID& guid2, std::int32_t value);
    // Gives the first record of guid1 the second GUID and the text; without one, appends
    // (guid1, guid2, 0) with the text.
    void SetSecond(const GUID& guid1, const GUID& guid2, const QString& text);
    // The stored record, read and changed in place; nil when none.
    TDoubleGUID* FindByGUID1(const GUID& id) const;
    TDoubleGUID* FindByGUID2(const GUID& id) const;
    int GetCount() const { return static_cast<int>(FItems.size()); }
    GUID GetGUID1(int index) const;
    GUID GetGUID2(int index) const;
    TDoubleGUID GetRecord(int index) const;
    QString GetText(int index) const;
    void SetGUID1(int index, const GUID& id);
    void SetGUID2(int index, const GUID& id);
    void Clear() { FItems.clear(); }

private:
    TDoubleGUID& At(int index) const;

    std::vector<std::unique_ptr<TDoubleGUID>> FItems;
};
