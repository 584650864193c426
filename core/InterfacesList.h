#pragma once
// Named interfaces, such as the named items a script site offers to its engines. Names match
// ignoring the case of a to z.

#include "platform/com/Com.h"

#include <QByteArray>

#include <cstdint>
#include <vector>

struct TInterfaceItem {
    QByteArray Name;
    com::Ptr<IUnknown> Intf;
    // Stored for the caller, never read by the list.
    std::uint32_t Value = 0;
};

class TInterfacesList {
public:
    TInterfacesList() = default;
    TInterfacesList(const TInterfacesList&) = delete;
    TInterfacesList& operator=(const TInterfacesList&) = delete;
    ~TInterfacesList() { Clear(); }

    // Replaces the interface and value of the item of that name, or appends a new item.
    void AddOrReplace(const QByteArray& name, IUnknown* item, std::uint32_t value);
    int IndexOf(const QByteArray& name) const;
    // Nil for "self" and "Owner" (exactly so spelt), whatever the list holds, and for absent names.
    com::Ptr<IUnknown> GetByName(const QByteArray& name) const;
    void Clear();
    int Count() const { return static_cast<int>(FItems.size()); }
    const TInterfaceItem& Item(int index) const;

private:
    std::vector<TInterfaceItem> FItems;
};
