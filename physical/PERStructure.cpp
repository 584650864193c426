#include "physical/PERStructure.h"

#include "model/persistence/ModelFileServices.h"
#include "packages/PackageManagerIntf.h"
#include "packages/ProtoTypeList.h"
#include "packages/items/DatabaseType.h"
#include "packages/items/ModelDef.h"
#include "physical/CodeGenerator.h"
#include "physical/PERAttribute.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDataType.h"
#include "physical/PERDatabaseDef.h"
#include "physical/PERDictType.h"
#include "physical/PERDomain.h"
#include "physical/PEREntity.h"
#include "physical/PERForeignKey.h"
#include "physical/PERIndex.h"
#include "physical/PERIntf.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERModel.h"
#include "physical/PERProcedure.h"
#include "physical/PERRelation.h"
#include "physical/PERRenamerLog.h"
#include "physical/PERSchema.h"
#include "physical/PERSynonym.h"
#include "physical/PERUser.h"
#include "physical/PERUserDataType.h"
#include "physical/PERView.h"
#include "physical/PERWorkSpace.h"
#include "physical/Verificator.h"
#include "physical/WorkingSet.h"

#include <map>

namespace {

std::map<std::int32_t, const TBaseClass*>& Classes()
{
    static std::map<std::int32_t, const TBaseClass*> classes;
    return classes;
}

std::map<std::int32_t, TPEREditObjectCreator>& EditObjects()
{
    static std::map<std::int32_t, TPEREditObjectCreator> creators;
    return creators;
}

const TModelDefClass kPERDatabaseDefClass{
    &BaseClassOf<TPERDatabaseDef>(), [] { return QStringLiteral("Physical Model"); }, [] { return false; }};

// The classes of this unit by object type.
void RegisterOwnClasses()
{
    using namespace PERObjectType;
    RegisterPERClass(UserDataType, &BaseClassOf<TPERUserDataType>());
    RegisterPERClass(DataType, &BaseClassOf<TPERDataType>());
    RegisterPERClass(DatabaseDef, &BaseClassOf<TPERDatabaseDef>());
    RegisterPERClass(Schema, &BaseClassOf<TPERSchema>());
    RegisterPERClass(Synonym, &BaseClassOf<TPERSynonym>());
    RegisterPERClass(RenamerLog, &BaseClassOf<TPERRenamerLog>());
    RegisterPERClass(PERObjectType::Verificator, &BaseClassOf<TPERVerificator>());
    RegisterPERClass(1043, &BaseClassOf<TPERVerificator>());
    RegisterPERClass(1080, &BaseClassOf<TWorkingSet>());
    RegisterPERClass(Entity, &BaseClassOf<TPEREntity>());
    RegisterPERClass(Attribute, &BaseClassOf<TPERAttribute>());
    RegisterPERClass(KeyConstraint, &BaseClassOf<TPERKeyConstraint>());
    RegisterPERClass(KeyConstraintItem, &BaseClassOf<TPERKeyConstraintItem>());
    RegisterPERClass(Index, &BaseClassOf<TPERIndex>());
    RegisterPERClass(IndexItem, &BaseClassOf<TPERIndexItem>());
    RegisterPERClass(Relation, &BaseClassOf<TPERRelation>());
    RegisterPERClass(ForeignKey, &BaseClassOf<TPERForeignKey>());
    RegisterPERClass(Domain, &BaseClassOf<TPERDomain>());
    RegisterPERClass(DictType, &BaseClassOf<TPERDictType>());
    RegisterPERClass(Default, &BaseClassOf<TPERDefault>());
    RegisterPERClass(Rule, &BaseClassOf<TPERRule>());
    RegisterPERClass(CheckConstraintEntity, &BaseClassOf<TPERCheckConstraintEntity>());
    RegisterPERClass(CheckConstraintAttribute, &BaseClassOf<TPERCheckConstraintAttribute>());
    RegisterPERClass(CheckConstraintDomain, &BaseClassOf<TPERCheckConstraintDomain>());
    RegisterPERViewClasses();
    RegisterPERRoutineClasses();
    RegisterPERUserClasses();
    RegisterPERWorkSpaceClasses();
}

} // namespace

std::int32_t DatabaseTypeOfDefinition(IModelDef* definition)
{
    const auto packaged = com::Query<IPackageModelDef>(definition);
    const auto type = packaged ? com::Query<IDatabaseType>(packaged->GetDatabaseType()) : nullptr;
    return type ? type->GetIndex() : 0;
}

const TBaseClass* PERClassOf(std::int32_t objectType)
{
    if (Classes().empty()) RegisterOwnClasses();
    const auto found = Classes().find(objectType);
    return found != Classes().end() ? found->second : nullptr;
}

void RegisterPERClass(std::int32_t objectType, const TBaseClass* cls)
{
    if (cls)
        Classes()[objectType] = cls;
    else
        Classes().erase(objectType);
}

TPEREditObjectCreator PEREditObjectCreatorOf(std::int32_t objectType)
{
    const auto found = EditObjects().find(objectType);
    return found != EditObjects().end() ? found->second : nullptr;
}

void RegisterPEREditObject(std::int32_t objectType, TPEREditObjectCreator creator)
{
    if (creator)
        EditObjects()[objectType] = creator;
    else
        EditObjects().erase(objectType);
}

void RegisterPhysicalStructures()
{
    if (Classes().empty()) RegisterOwnClasses();
    if (!ModelFileServices().DatabaseType) ModelFileServices().DatabaseType = &DatabaseTypeOfDefinition;
    RegisterPERModelFileServices();
    if (!ModelFileServices().Functions) ModelFileServices().Functions = &PERFunctionsOf;
    const auto prototypes =
        PackageManager ? com::Query<IProtoTypeListS>(PackageManager->GetPrototypes()) : nullptr;
    if (prototypes && !prototypes->FindClass(PERObjectType::DatabaseDef))
        prototypes->Add(PERObjectType::DatabaseDef, &kPERDatabaseDefClass);
}
