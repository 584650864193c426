#pragma once
// Named object lists: the lists a model object keeps carry their names (the list properties they
// stand for), and the list of lists finds one by that name.

#include "core/QuilList.h"

#include <QByteArray>
#include <QString>

// An object list that keeps the name it is given.
class TQuilNamedObjectList : public TQuilList {
public:
    QString GetName() override { return FListName; }
    void SetName(const QString& name) override { FListName = name; }

private:
    QString FListName;
};

struct IQuilListOfLists : virtual IUnknown {
    ZMR_INTERFACE("{4BE9FA9A-8E8B-4FD8-A090-F16787684FD8}")
    // The first list whose name equals the name exactly; nil when none.
    virtual com::Ptr<IQuilList> FindList(const QByteArray& name) = 0;
};

// A list of IQuilList items.
class TQuilListOfLists : public TQuilNamedObjectList, public IQuilListOfLists {
public:
    com::Ptr<IQuilList> FindList(const QByteArray& name) override;

protected:
    void* GetInterface(const IID& iid) override;
};
