#pragma once
// A GUID list offered through an interface, so it can be handed between objects.

#include "core/GuidList.h"
#include "core/QuilInterfacedObject.h"

struct IGUIDList : virtual IUnknown {
    ZMR_INTERFACE("{ED08FFB5-4636-4C70-A60F-3595DBFB2BA8}")
    virtual void Clear() = 0;
    virtual int GetCount() = 0;
    virtual GUID GetGUID(int index) = 0;
    virtual int IndexOf(const GUID& id) = 0;
    // Answers the stored copy.
    virtual GUID* Add(const GUID& id) = 0;
    virtual void Delete(int index) = 0;
};

class TInterfacedGUIDList : public TQuilInterfacedObject, public IGUIDList {
public:
    void Clear() override { FList.Clear(); }
    int GetCount() override { return FList.Count(); }
    GUID GetGUID(int index) override { return FList.GetGUID(index); }
    int IndexOf(const GUID& id) override { return FList.IndexOfGUID(id); }
    GUID* Add(const GUID& id) override { return FList.AddGUID(id); }
    void Delete(int index) override { FList.Delete(index); }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IGUIDList>(this, iid)) return p;
        return TQuilInterfacedObject::GetInterface(iid);
    }

    TGuidList FList;
};
