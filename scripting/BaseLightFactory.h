#pragma once
// The minimal scripting factory "BaseLight": objects that only have a name, read and written through
// their IQuilBaseCore.

#include "scripting/QuilAOScripting.h"

class TQuilAO;

class TBaseLightFactory : public TQuilAOScriptingFactory {
    ZMR_QUILAO_FACTORY(TBaseLightFactory, TQuilAOScriptingFactory, "BaseLight")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
    // The name scripts see; descendants (selected-property factories) answer differently. Raises
    // rtl::EIntfCastError when the object has no IQuilBaseCore.
    virtual QString GetLightObjectName(TQuilAO* object);
};
