#pragma once
// An object's stored properties by name. Readers match each stored value to its property and take
// the item out, so a name that occurs twice matches the properties in their order.

#include "scripting/QuilAOProperty.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct IQuilAOPropertyList;

class TNamePropertyItem {
public:
    com::Ptr<IQuilAOProperty> Prop;
    QString Name;
    // The property's position in the object's property list.
    std::int32_t Index = 0;
};

class TNamePropertyList {
public:
    // Answers whether the object stores the property (the object's IsStoredProperty).
    using TIsStored = std::function<bool(IQuilAOProperty*)>;

    // Appends, in list order, every property the object stores.
    void Fill(IQuilAOPropertyList* properties, const TIsStored& isStored);
    void Clear() { FItems.clear(); }
    int Count() const { return static_cast<int>(FItems.size()); }
    // Raises rtl::EListError for a position outside the list.
    TNamePropertyItem& Items(int index);
    // Removes the first item of exactly this name and answers its Index; -1 when there is none.
    std::int32_t Extract(const QString& name);

private:
    std::vector<std::unique_ptr<TNamePropertyItem>> FItems;
};
