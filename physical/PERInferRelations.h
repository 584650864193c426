#pragma once
// The relationship inference of a physical workspace ("Infer Relationships"): among the tables
// shown on the workspace, a key of one table whose columns all reappear, by name (or the child
// name mask) and fitting data type, as plain columns of another table (in none of its keys)
// becomes a non-identifying relationship over those existing columns. Keys already related to
// that table are left alone, so a second run finds nothing.

#include "physical/PERIntf.h"
#include "physical/PERWorkSpaceIntf.h"

#include <QList>

class TPERModel;

class TInterferRelationsManager {
public:
    TInterferRelationsManager(TPERModel& model, IPERWorkSpace* workSpace);

    // Finds the candidates and creates their relationships as one undo step; nothing (and no undo
    // step) without candidates. Answers how many relationships were created.
    int Execute();
    void Clear();

    // Whether the table's columns cover every item of the key (for tests and the candidates).
    static bool Covers(IPEREntity* child, IQuilBase* key);

private:
    struct TInterferRelItem {
        com::Ptr<IQuilBase> Key;
        com::Ptr<IPEREntity> Child;
    };

    TPERModel& FModel;
    com::Ptr<IPERWorkSpace> FWorkSpace;
    QList<com::Ptr<IPEREntity>> FEntities;
    QList<TInterferRelItem> FItems;
};
