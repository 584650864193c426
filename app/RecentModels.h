#pragma once
// The recent models the program reopens: "recentFiles.ini", one section per entry with the keys
// "FileName" and "AutoOpen". Entries with a blank file name are skipped.

#include <QString>

#include <vector>

struct TRecentModel {
    QString FileName;
    bool AutoOpen = false;
};

class TRecentModels {
public:
    // Reads the file; a missing or unreadable file gives no entries.
    void LoadFromIni(const QString& fileName);
    const std::vector<TRecentModel>& Items() const { return FItems; }
    void Add(const TRecentModel& item) { FItems.push_back(item); }
    void Clear() { FItems.clear(); }

private:
    std::vector<TRecentModel> FItems;
};
