#pragma once
// Link objects: model objects whose meaning is a connection between two other objects, their ends
// O1 and O2 (relationships, note lines, inheritance links...). A link is owned like any model
// object and refers to its ends without owning them; the ends file the link in their own reference
// lists. When an end goes away the link removes itself, and a link found without valid ends after
// loading deletes itself.
//
// The ends are the first two entries of the link's not-owned objects; either may be nil while the
// link is being built.

#include "core/QuilInterfacedObject.h"
#include "model/ModelGenerableObject.h"

struct IQuilLinkObject : virtual IUnknown {
    ZMR_INTERFACE("{09610068-150D-47BD-9488-05E4C403E3E1}")
    virtual com::Ptr<IQuilBase> GetO1() = 0;
    // Only replaces the end: no history record, no message, nothing filed at the end.
    virtual void SetO1(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilBase> GetO2() = 0;
    virtual void SetO2(IQuilBase* object) = 0;
};

// Script class "LinkObject": the two ends "O1" and "O2".
class TLinkObjectFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TLinkObjectFactory, TBaseFactory, "LinkObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TLinkObject : public TModelGenerableObject, public virtual IQuilLinkObject {
public:
    TLinkObject(IQuilBase* owner, const QByteArray& scriptClassName);
    explicit TLinkObject(TBase::EmptyTag tag) : TModelGenerableObject(tag) {}

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLinkObjectFactory::StaticClass();
    }

    com::Ptr<IQuilBase> GetO1() override { return End(0); }
    void SetO1(IQuilBase* object) override { SetEnd(0, object); }
    com::Ptr<IQuilBase> GetO2() override { return End(1); }
    void SetO2(IQuilBase* object) override { SetEnd(1, object); }

    // Removal caused by an end going away also takes the link out of its owner and out of both ends.
    void Remove(IQuilBase* sender) override;
    // An end going away removes the link; any other object is only unlinked.
    void UnlinkObject(IQuilBase* object) override;
    // Raises when an end is missing (O2 is tested first).
    void CheckOwnership() override;
    // The names of O1, O2 and the link, without separators.
    QString GetDisplayName() override;
    // After loading: a link without two live ends logs and deletes itself.
    bool CheckValidity() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilBase> End(int index);
    void SetEnd(int index, IQuilBase* object);
};

// The diagram line id that model code hands to a new link (as its tag object), so that the line the
// diagram adds for the link gets that id.
struct _ILinkObjectInternalParams : virtual IUnknown {
    ZMR_INTERFACE("{F630937F-C165-4FC8-9989-7833820D5E2E}")
    virtual GUID GetLineId() = 0;
    virtual void SetLineId(const GUID& id) = 0;
};

class _TLinkObjectInternalParams : public TQuilInterfacedObject, public _ILinkObjectInternalParams {
public:
    GUID GetLineId() override { return FLineId; }
    void SetLineId(const GUID& id) override { FLineId = id; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FLineId;
};
