#pragma once
// The transfer wrapper of logical models: besides the model wrapper's lists it sorts the domains,
// rules and defaults that travel with the copied objects into "Domains", "Rules" and "Defaults", so
// a paste can find the target's namesakes for them.

#include "logical/LERIntf.h"
#include "model/CopyWrapperFactories.h"
#include "model/Model.h"
#include "model/copy/ExternalCopyWrapper.h"

struct ILERModelExternalCopyWrapper : virtual IModelExternalCopyWrapper {
    ZMR_INTERFACE("{4F0B6E51-8D2C-4A7E-9B13-6C5D2E8F1A94}")
    virtual com::Ptr<IQuilList> GetDomains() = 0;
};

// Script class "LERModelExternalCopyWrapper"; only the inherited "ModelDefID" is a member.
class TLERModelExternalCopyWrapperFactory : public TModelExternalCopyWrapperFactory {
    ZMR_QUILAO_FACTORY(TLERModelExternalCopyWrapperFactory, TModelExternalCopyWrapperFactory,
                       "LERModelExternalCopyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The logical objects register their nested children (attributes, keys, key items) with their root,
// so references to them resolve inside the wrapper as they do in a model.
class TLERModelExternalCopyWrapper : public TModelExternalCopyWrapper,
                                     public virtual ILERModelExternalCopyWrapper,
                                     public virtual IObjectRegistry {
public:
    static constexpr std::int32_t kLERObjectType = 6;

    TLERModelExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kLERObjectType; }
    std::int64_t GetInstanceSize() override { return sizeof(TLERModelExternalCopyWrapper); }

    void RemoveOwnedObject(IQuilBase* object) override;
    void AddToTypedList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListForInterface(const IID& iid) override;
    com::Ptr<IQuilList> GetDomains() override { return FDomains; }
    void RegisterObject(IQuilBase* object) override { TModelExternalCopyWrapper::RegisterObject(object); }
    com::Ptr<IQuilList> GetAllObjects() override { return GetLookup(); }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FDomains;
    com::Ptr<IQuilList> FRules;
    com::Ptr<IQuilList> FDefaults;
};
