#pragma once
// Wide-text string lists whose strings each carry an owned attachment: a GUID, or one counted
// interface reference. Deleting a string frees its attachment; the strings stay in the order added.

#include "core/ListIndex.h"
#include "platform/com/Com.h"

#include <QString>

#include <utility>
#include <vector>

template <class TAttachment> class TTntStringList {
public:
    TTntStringList() = default;
    TTntStringList(const TTntStringList&) = delete;
    TTntStringList& operator=(const TTntStringList&) = delete;
    virtual ~TTntStringList() = default;

    int Count() const { return static_cast<int>(FItems.size()); }
    QString Get(int index) const { return At(index).first; }
    void Delete(int index)
    {
        CheckListIndex(index, Count());
        FItems.erase(FItems.begin() + index);
    }
    void Clear() { FItems.clear(); }

protected:
    int Append(const QString& text, TAttachment attachment)
    {
        FItems.emplace_back(text, std::move(attachment));
        return Count() - 1;
    }
    const std::pair<QString, TAttachment>& At(int index) const
    {
        CheckListIndex(index, Count());
        return FItems[index];
    }

private:
    std::vector<std::pair<QString, TAttachment>> FItems;
};

class TTntGuidStringList : public TTntStringList<GUID> {
public:
    // Answers the index of the new string.
    int Add(const QString& text, const GUID& id) { return Append(text, id); }
    GUID GetGUID(int index) const { return At(index).second; }
};

class TTntInterfaceStringList : public TTntStringList<com::Ptr<IUnknown>> {
public:
    // The string holds one reference to the interface; answers its index.
    int AddInterface(const QString& text, IUnknown* item) { return Append(text, com::Ptr<IUnknown>(item)); }
    com::Ptr<IUnknown> GetInterface(int index) const { return At(index).second; }
};
