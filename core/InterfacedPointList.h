#pragma once
// A point list offered through an interface, so it can be handed between objects.

#include "core/PointList.h"
#include "core/QuilInterfacedObject.h"

struct IPointList : virtual IUnknown {
    ZMR_INTERFACE("{4D320165-9BB1-49E8-B3DE-FAF7B016309D}")
    virtual int GetCount() = 0;
    virtual QPoint GetPoint(int index) = 0;
    virtual void SetPoint(int index, const QPoint& point) = 0;
    virtual void Clear() = 0;
    virtual int Add(const QPoint& point) = 0;
    virtual void Insert(int index, const QPoint& point) = 0;
    virtual void Delete(int index) = 0;
};

class TInterfacedPointList : public TQuilInterfacedObject, public IPointList {
public:
    int GetCount() override { return FList.Count(); }
    QPoint GetPoint(int index) override { return FList.GetPoint(index); }
    void SetPoint(int index, const QPoint& point) override { FList.SetPoint(index, point); }
    void Clear() override { FList.Clear(); }
    int Add(const QPoint& point) override { return FList.Add(point); }
    void Insert(int index, const QPoint& point) override { FList.Insert(index, point); }
    void Delete(int index) override { FList.Delete(index); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IPointList>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

    TPointList FList;
};
