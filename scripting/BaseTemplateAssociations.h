#pragma once
// What the base templates read of the associations that packages declare. The package manager
// implements these views and registers its association source at start-up; until then no template
// gets any link.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

struct IAbstractQuilAOClassDef;

// One end of a package association.
struct IBaseTemplateAssociationEnd : virtual IUnknown {
    ZMR_INTERFACE("{CE39D920-C948-4C15-9A28-536C5D207A4B}")
    // The end's own name, the property name when the role name is empty.
    virtual QString GetName() = 0;
    virtual QString GetRoleName() = 0;
    // The scripting class at this end.
    virtual QByteArray GetClassName() = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual bool GetOwned() = 0;
    virtual bool GetMany() = 0;
};

// The package that declares an association.
struct IBaseTemplatePackage : virtual IUnknown {
    ZMR_INTERFACE("{D8EC9253-F26A-4E44-95A4-AB7FA412ACB0}")
    virtual QString GetName() = 0;
    // Whether the package's items apply to models of the model definition.
    virtual bool IsVisibleFor(IUnknown* modelDef) = 0;
    // The package's own class definition of that name, or none.
    virtual com::Ptr<IAbstractQuilAOClassDef> FindClassDef(const QByteArray& className) = 0;
};

// A package association between two scripting classes.
struct IBaseTemplateAssociation : virtual IUnknown {
    ZMR_INTERFACE("{8A610A90-93A3-4C2B-A07E-5C722A143816}")
    virtual GUID GetId() = 0;
    virtual QString GetName() = 0;
    virtual bool GetExternal() = 0;
    virtual com::Ptr<IBaseTemplateAssociationEnd> GetEnd1() = 0;
    virtual com::Ptr<IBaseTemplateAssociationEnd> GetEnd2() = 0;
    virtual com::Ptr<IBaseTemplatePackage> GetPackage() = 0;
};

// The package manager's side.
struct IBaseTemplateAssociationSource : virtual IUnknown {
    ZMR_INTERFACE("{3028038D-16FE-4652-A940-E42B4EF20825}")
    // The associations of which either end has that class name (compared exactly), each once.
    virtual std::vector<com::Ptr<IBaseTemplateAssociation>>
    GetAssociationsOfClass(const QByteArray& className) = 0;
    // The most derived package class definitions of the class name that apply under the model
    // definition (none: every model definition); empty when there are none.
    virtual std::vector<com::Ptr<IAbstractQuilAOClassDef>> FindClassDefs(const QByteArray& className,
                                                                         IUnknown* modelDef) = 0;
};

// The source the template manager reads; none until the package manager registers itself.
com::Ptr<IBaseTemplateAssociationSource> GetBaseTemplateAssociationSource();
// Answers the source it replaces.
com::Ptr<IBaseTemplateAssociationSource>
SetBaseTemplateAssociationSource(IBaseTemplateAssociationSource* source);

// Offered by the class definitions of model classes: the model definition their objects are built
// on, which decides which packages' associations apply.
struct IBaseTemplateModelClassDef : virtual IUnknown {
    ZMR_INTERFACE("{7889C63E-B001-43F2-88B7-27CAD495EE78}")
    virtual com::Ptr<IUnknown> GetModelDef() = 0;
};
