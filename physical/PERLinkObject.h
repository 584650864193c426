#pragma once
// TPERLinkObject: the base of the physical objects that join two objects (relationships and view
// relationships): what every physical object has (TPERObjectBase), without SQL texts around it.

#include "model/LinkObject.h"
#include "physical/PERObjectBase.h"

// Script class "PERLinkObject" (script class name "Link Object").
class TPERLinkObjectFactory : public TLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TPERLinkObjectFactory, TLinkObjectFactory, "PERLinkObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERLinkObject : public TPERObjectBase<TLinkObject>, public virtual IPERLinkObjectBase {
public:
    using TPERObjectBase<TLinkObject>::TPERObjectBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERLinkObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERLinkObject); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetFormattedLinkName() override { return ApplyNameFormat(); }
    // The shared operations, for this interface too.
    QString GetQuotedFullName() override { return TPERObjectBase::GetQuotedFullName(); }
    QString GetQuotedName() override { return TPERObjectBase::GetQuotedName(); }
    QString GetNotes() override { return TPERObjectBase::GetNotes(); }
    void SetNotes(const QString& notes) override { TPERObjectBase::SetNotes(notes); }
    QString GetComments() override { return TPERObjectBase::GetComments(); }
    void SetComments(const QString& comments) override { TPERObjectBase::SetComments(comments); }
    QString GetQuotedNameFor(IUnknown* generator) override
    {
        return TPERObjectBase::GetQuotedNameFor(generator);
    }
    QString GetQuotedFullNameFor(IUnknown* generator) override
    {
        return TPERObjectBase::GetQuotedFullNameFor(generator);
    }

protected:
    void* GetInterface(const IID& iid) override;
};
