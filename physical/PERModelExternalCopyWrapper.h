#pragma once
// The transfer wrapper of physical models: besides the model wrapper's lists it sorts the objects
// that travel with the copied ones into "PERObjects" (physical objects: domains, dictionary types,
// user data types, defaults...) and "UserGroupRelations" (users and groups), so a paste can find the
// target's namesakes for them. Custom objects it reads are physical custom objects.

#include "model/CopyWrapperFactories.h"
#include "model/copy/ExternalCopyWrapper.h"

struct IPERModelExternalCopyWrapper : virtual IModelExternalCopyWrapper {
    ZMR_INTERFACE("{22DEC338-2599-4A28-8C6E-61F455C40ACF}")
    virtual com::Ptr<IQuilList> GetPERObjects() = 0;
};

// Script class "PERModelExternalCopyWrapper"; only the inherited members.
class TPERModelExternalCopyWrapperFactory : public TModelExternalCopyWrapperFactory {
    ZMR_QUILAO_FACTORY(TPERModelExternalCopyWrapperFactory, TModelExternalCopyWrapperFactory,
                       "PERModelExternalCopyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERModelExternalCopyWrapper : public TModelExternalCopyWrapper,
                                     public virtual IPERModelExternalCopyWrapper {
public:
    static constexpr std::int32_t kPERObjectType = 4;

    TPERModelExternalCopyWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    std::int32_t GetObjectType() override { return kPERObjectType; }
    std::int64_t GetInstanceSize() override { return sizeof(TPERModelExternalCopyWrapper); }

    void RemoveOwnedObject(IQuilBase* object) override;
    // Users and groups to "UserGroupRelations", physical objects (but custom objects) to
    // "PERObjects".
    void AddToTypedList(IQuilBase* object) override;
    com::Ptr<IQuilList> GetListForInterface(const IID& iid) override;
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override;

    com::Ptr<IQuilList> GetPERObjects() override { return FPERObjects; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilList> FPERObjects;
    com::Ptr<IQuilList> FUserGroupRelations;
};
