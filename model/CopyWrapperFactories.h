#pragma once
// The script classes of the copy machinery's transfer wrappers: "ExtraInfoWrapper" shows the object
// a carried-along wrapper holds, "ExternalCopyWrapper" the copied items and the root they came from,
// and "ModelExternalCopyWrapper" adds the model definition of that root. The wrappers themselves are
// reached through their interfaces (model/CopyManagerIntf.h); an object without the interface its
// class needs raises rtl::EIntfCastError.

#include "model/Base.h"

class TExtraInfoWrapperFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TExtraInfoWrapperFactory, TBaseFactory, "ExtraInfoWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TExternalCopyWrapperFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TExternalCopyWrapperFactory, TBaseFactory, "ExternalCopyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TModelExternalCopyWrapperFactory : public TExternalCopyWrapperFactory {
    ZMR_QUILAO_FACTORY(TModelExternalCopyWrapperFactory, TExternalCopyWrapperFactory,
                       "ModelExternalCopyWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};
