#pragma once
// The package manager's template links as the base-template manager reads them: each link item an
// association, each of its ends an association end, its package the declaring package, and the
// most derived external class definitions as the classes at the other end.

#include "scripting/BaseTemplateAssociations.h"

#include "platform/com/Object.h"

struct IPackageManager;

class TPackageTemplateAssociations : public com::Object<IBaseTemplateAssociationSource> {
public:
    // Reads the global package manager at every call; none: no associations.
    std::vector<com::Ptr<IBaseTemplateAssociation>>
    GetAssociationsOfClass(const QByteArray& className) override;
    std::vector<com::Ptr<IAbstractQuilAOClassDef>> FindClassDefs(const QByteArray& className,
                                                                 IUnknown* modelDef) override;
};

// Start-up: the base templates learn the associations of the loaded packages.
void RegisterPackageTemplateAssociations();
void UnregisterPackageTemplateAssociations();
