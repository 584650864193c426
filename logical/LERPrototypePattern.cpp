#include "logical/LERPrototypePattern.h"

#include "logical/LERAttribute.h"
#include "logical/LERDataType.h"
#include "logical/LERDefault.h"
#include "logical/LERDomain.h"
#include "logical/LEREntity.h"
#include "logical/LERInheritance.h"
#include "logical/LERRelation.h"
#include "logical/LERRule.h"
#include "logical/LERUniqueIdentifier.h"
#include "logical/LERWorkSpace.h"
#include "logical/LERWorkSpaceLines.h"
#include "logical/LERWorkSpaceShapes.h"

const TBaseClass* LogicalClassOf(std::int32_t objectType)
{
    switch (objectType) {
    case LERObjectType::DataType:
        return &BaseClassOf<TLERDataType>();
    case LERObjectType::Entity:
        return &BaseClassOf<TLEREntity>();
    case LERObjectType::Relation:
        return &BaseClassOf<TLERRelation>();
    case LERObjectType::Inheritance:
        return &BaseClassOf<TLERInheritance>();
    case LERObjectType::Attribute:
        return &BaseClassOf<TLERAttribute>();
    case LERObjectType::Rule:
        return &BaseClassOf<TLERRule>();
    case LERObjectType::Domain:
        return &BaseClassOf<TLERDomain>();
    case LERObjectType::Default:
        return &BaseClassOf<TLERDefault>();
    case LERObjectType::UniqueIdentifier:
        return &BaseClassOf<TLERUniqueIdentifier>();
    case LERObjectType::UniqueIdentifierItem:
        return &BaseClassOf<TLERUniqueIdentifierItem>();
    case LERObjectType::InheritanceParentLink:
        return &BaseClassOf<TLERInheritanceParentLink>();
    case LERObjectType::InheritanceChildLink:
        return &BaseClassOf<TLERInheritanceChildLink>();
    case LERObjectType::WorkSpace:
        return &BaseClassOf<TLERWorkSpace>();
    case LERObjectType::ShapeEntity:
        return &BaseClassOf<TLERWorkSpaceShapeEntity>();
    case LERObjectType::LineRelation:
        return &BaseClassOf<TLERWorkSpaceLineRelation>();
    case LERObjectType::ShapeInheritance:
        return &BaseClassOf<TLERWorkSpaceShapeInheritance>();
    case LERObjectType::LineInheritanceParent:
        return &BaseClassOf<TLERWorkSpaceLineInheritanceParent>();
    case LERObjectType::LineInheritanceChild:
        return &BaseClassOf<TLERWorkSpaceLineInheritanceChild>();
    default:
        return nullptr;
    }
}

const TBaseClass* TLERPrototypePattern::GetClassForType(std::int32_t objectType)
{
    // Data types belong to the model definition, not to copies of model objects.
    const TBaseClass* cls = objectType == LERObjectType::DataType ? nullptr : LogicalClassOf(objectType);
    return cls ? cls : TModelPrototypePattern::GetClassForType(objectType);
}
