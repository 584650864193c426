#include "logical/LERTest.h"

#include "core/QuilList.h"
#include "logical/LERIntf.h"
#include "logical/LERModel.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"

#include <set>

namespace {

QString LERNameOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetName() : QString();
}

QString LERClassOf(IUnknown* object)
{
    const auto scripting = com::Query<IQuilAO>(object);
    return scripting ? scripting->GetScriptClassName() : QString();
}

bool IsSame(IUnknown* a, IUnknown* b)
{
    return a && b && com::Identity(a) == com::Identity(b);
}

// Whether the list holds the object itself.
bool Holds(IQuilList* list, IUnknown* object)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (IsSame(list->Get(i).get(), object)) return true;
    return false;
}

template <class I> std::vector<com::Ptr<I>> OfType(TQuilTestCase& test, std::int32_t objectType)
{
    std::vector<com::Ptr<I>> result;
    for (const auto& object : test.GetObjectsOfType(objectType))
        if (auto typed = com::Query<I>(object)) result.push_back(std::move(typed));
    return result;
}

} // namespace

// ---- the suite --------------------------------------------------------------------------------------

void TLERTestSuite::AddTests()
{
    TQuilTestSuite::AddTests();
    AddCase<TLERAttributeTest>();
    AddCase<TLERDefaultTest>();
    AddCase<TLERDomainTest>();
    AddCase<TLEREntityTest>();
    AddCase<TLERInheritanceTest>();
    AddCase<TLERKeyTest>();
    AddCase<TLERKeyItemTest>();
    AddCase<TLERModelDefTest>();
    AddCase<TLERModelTest>();
    AddCase<TLERRelationTest>();
    AddCase<TLERRuleTest>();
    AddCase<TLERInheritanceChildLinkTest>();
    AddCase<TLERInheritanceParentLinkTest>();
    AddCase<TLERWorkSpaceShapeEntityTest>();
    AddCase<TLERWorkSpaceShapeInheritanceTest>();
    AddCase<TLERWorkSpaceLineRelationTest>();
    AddCase<TLERWorkSpaceLineInheritanceChildTest>();
    AddCase<TLERWorkSpaceLineInheritanceParentTest>();
    AddCase<TLERBaseTest>();
}

com::Ptr<IUnknown> TLERModel::CreateTestSuite()
{
    return com::Ptr<IUnknown>(NewTestSuite<TLERTestSuite>(static_cast<IQuilBase*>(this)).get());
}

// ---- attributes -------------------------------------------------------------------------------------

void TLERAttributeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERAttributeTest;
    AddOwnTests<T>(tests, {{"TestExistsDataType", &T::TestExistsDataType},
                           {"TestExitsDomain", &T::TestExitsDomain},
                           {"TestExistsKeyItems", &T::TestExistsKeyItems},
                           {"TestExistsKeyRules", &T::TestExistsKeyRules},
                           {"TestAssignmentTypes", &T::TestAssignmentTypes},
                           {"TestPairingDomain", &T::TestPairingDomain}});
    TLERTest::AppendTests(tests);
}

void TLERAttributeTest::TestExistsDataType()
{
    for (const auto& attribute : OfType<ILERAttribute>(*this, LERObjectType::Attribute))
        Check(attribute->GetDataType() || attribute->GetDomain(),
              QStringLiteral("DataType or Domain is not assigned"));
}

void TLERAttributeTest::TestExitsDomain()
{
    for (const auto& attribute : OfType<ILERAttribute>(*this, LERObjectType::Attribute))
        if (attribute->GetDomain())
            Check(!attribute->GetDefault(), QStringLiteral("Default and Domain are assigned together"));
}

void TLERAttributeTest::TestExistsKeyItems()
{
    for (const auto& attribute : OfType<ILERAttribute>(*this, LERObjectType::Attribute))
        Check(attribute->GetUniqueIdentifierItems() != nullptr,
              QStringLiteral("List UniqueIdentifiertems is not assigned"));
}

void TLERAttributeTest::TestAssignmentTypes()
{
    for (const auto& attribute : OfType<ILERAttribute>(*this, LERObjectType::Attribute)) {
        const bool dataType = attribute->GetDataType() != nullptr;
        const bool domain = attribute->GetDomain() != nullptr;
        const auto owner = attribute->GetOwner();
        const QString name = QStringLiteral("%1.%2").arg(LERNameOf(owner.get()), attribute->GetName());
        if (dataType && domain)
            Check(false, QStringLiteral("Attribute \"%1\" has been assigned more types (data type, domain)")
                             .arg(name));
        else if (!dataType && !domain)
            Check(false, QStringLiteral("Attribute \"%1\" has not been assigned any type (data type, domain)")
                             .arg(name));
    }
}

void TLERAttributeTest::TestPairingDomain()
{
    for (const auto& attribute : OfType<ILERAttribute>(*this, LERObjectType::Attribute)) {
        const auto domain = attribute->GetDomain();
        if (!domain) continue;
        const auto attributes = domain->GetAttributes();
        const bool linked = attributes && attributes->GetById(attribute->GetId()) != nullptr;
        const auto owner = attribute->GetOwner();
        Check(linked,
              QStringLiteral("Domain \"%1\" doesn't have a link to attribute \"%2.%3\" to which it has been "
                             "assigned.")
                  .arg(LERNameOf(domain.get()), LERNameOf(owner.get()), attribute->GetName()));
    }
}

// ---- defaults, domains, rules ----------------------------------------------------------------------------

void TLERDefaultTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERDefaultTest;
    AddOwnTests<T>(tests, {{"TestExistsAttributes", &T::TestExistsAttributes},
                           {"TestExistsDomains", &T::TestExistsDomains}});
    TLERTest::AppendTests(tests);
}

void TLERDefaultTest::TestExistsAttributes()
{
    for (const auto& value : OfType<ILERDefault>(*this, LERObjectType::Default))
        Check(value->GetAttributes() != nullptr, QStringLiteral("List Attributes is not assigned"));
}

void TLERDefaultTest::TestExistsDomains()
{
    for (const auto& value : OfType<ILERDefault>(*this, LERObjectType::Default))
        Check(value->GetDomains() != nullptr, QStringLiteral("List Domains is not assigned"));
}

void TLERDomainTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERDomainTest;
    AddOwnTests<T>(tests, {{"TestExistsDataType", &T::TestExistsDataType},
                           {"TestExistsDefault", &T::TestExistsDefault},
                           {"TestExistsRules", &T::TestExistsRules},
                           {"TestExistsAttributes", &T::TestExistsAttributes}});
    TLERTest::AppendTests(tests);
}

void TLERDomainTest::TestExistsDataType()
{
    for (const auto& domain : OfType<ILERDomain>(*this, LERObjectType::Domain))
        Check(domain->GetDataType() != nullptr, QStringLiteral("DataType is not assigned"));
}

void TLERDomainTest::TestExistsAttributes()
{
    for (const auto& domain : OfType<ILERDomain>(*this, LERObjectType::Domain))
        Check(domain->GetAttributes() != nullptr, QStringLiteral("List Attributes is not assigned"));
}

void TLERRuleTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERRuleTest;
    AddOwnTests<T>(tests, {{"TestExistsAttributes", &T::TestExistsAttributes},
                           {"TestExistsDomains", &T::TestExistsDomains}});
    TLERTest::AppendTests(tests);
}

void TLERRuleTest::TestExistsAttributes()
{
    for (const auto& rule : OfType<ILERRule>(*this, LERObjectType::Rule))
        Check(rule->GetRuleItems() != nullptr, QStringLiteral("List Attributes is not assigned"));
}

// ---- entities, keys, inheritances -------------------------------------------------------------------------

void TLEREntityTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLEREntityTest;
    AddOwnTests<T>(tests, {{"TestPairingPrimaryKey", &T::TestPairingPrimaryKey},
                           {"TestExistsRelations", &T::TestExistsRelations},
                           {"TestExistsInheritancesChild", &T::TestExistsInheritancesChild},
                           {"TestExistsInheritancesParent", &T::TestExistsInheritancesParent}});
    TLERTest::AppendTests(tests);
}

void TLEREntityTest::TestPairingPrimaryKey()
{
    for (const auto& entity : OfType<ILEREntity>(*this, LERObjectType::Entity))
        if (const auto key = entity->GetPrimaryIdentifier())
            Check(IsSame(key->GetOwner().get(), entity.get()),
                  QStringLiteral("Primary key is not owned key"));
}

void TLEREntityTest::TestExistsRelations()
{
    for (const auto& entity : OfType<ILEREntity>(*this, LERObjectType::Entity))
        Check(entity->GetRelations() != nullptr, QStringLiteral("List Relations is not assigned"));
}

void TLEREntityTest::TestExistsInheritancesChild()
{
    for (const auto& entity : OfType<ILEREntity>(*this, LERObjectType::Entity))
        Check(entity->GetInheritancesChild() != nullptr,
              QStringLiteral("List InheritancesChild is not assigned"));
}

void TLEREntityTest::TestExistsInheritancesParent()
{
    for (const auto& entity : OfType<ILEREntity>(*this, LERObjectType::Entity))
        Check(entity->GetInheritancesParent() != nullptr,
              QStringLiteral("List InheritancesParent is not assigned"));
}

void TLERInheritanceTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERInheritanceTest;
    AddOwnTests<T>(tests, {{"TestExistsChildLinks", &T::TestExistsChildLinks},
                           {"TestExistsParentLink", &T::TestExistsParentLink}});
    TLERTest::AppendTests(tests);
}

void TLERInheritanceTest::TestExistsChildLinks()
{
    for (const auto& inheritance : OfType<ILERInheritance>(*this, LERObjectType::Inheritance))
        Check(inheritance->GetChildLinks() != nullptr, QStringLiteral("List ChildLinks is not assigned"));
}

void TLERInheritanceTest::TestExistsParentLink()
{
    for (const auto& inheritance : OfType<ILERInheritance>(*this, LERObjectType::Inheritance))
        Check(inheritance->GetParentLink() != nullptr, QStringLiteral("ParentLink is not assigned"));
}

void TLERKeyTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERKeyTest>(tests, {{"TestExistsKeyItems", &TLERKeyTest::TestExistsKeyItems}});
    TLERTest::AppendTests(tests);
}

void TLERKeyTest::TestExistsKeyItems()
{
    for (const auto& key : OfType<ILERUniqueIdentifier>(*this, LERObjectType::UniqueIdentifier))
        Check(key->GetItems() != nullptr, QStringLiteral("List UniqueIdentifiertems is not assigned"));
}

void TLERKeyItemTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERKeyItemTest>(tests, {{"TestExistsAttribute", &TLERKeyItemTest::TestExistsAttribute}});
    TLERTest::AppendTests(tests);
}

void TLERKeyItemTest::TestExistsAttribute()
{
    for (const auto& item : OfType<ILERUniqueIdentifierItem>(*this, LERObjectType::UniqueIdentifierItem))
        Check(item->GetAttribute() != nullptr, QStringLiteral("Attribute is not assigned"));
}

// ---- the model
// ---------------------------------------------------------------------------------------------

void TLERModelDefTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERModelDefTest>(tests, {{"TestExistsDataTypes", &TLERModelDefTest::TestExistsDataTypes}});
    TLERTest::AppendTests(tests);
}

void TLERModelDefTest::TestExistsDataTypes()
{
    for (const auto& object : GetObjectsOfType(LERObjectType::ModelDef)) {
        const auto container = com::Query<ILERDataTypesContainer>(object);
        Check(container && container->GetDataTypes(), QStringLiteral("List DataTypes is not assigned"));
    }
}

void TLERModelTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TLERModelTest;
    AddOwnTests<T>(tests, {{"TestExistsModelDef", &T::TestExistsModelDef},
                           {"TestKonzistenceGlobalList", &T::TestKonzistenceGlobalList}});
    TLERTest::AppendTests(tests);
}

void TLERModelTest::TestExistsModelDef()
{
    if (!com::Query<ILERModel>(FRoot)) return;
    const auto model = com::Query<IModel>(FRoot);
    Check(model && model->GetModelDef(), QStringLiteral("ModelDef is not assigned"));
}

void TLERModelTest::TestKonzistenceGlobalList()
{
    const auto registry = com::Query<IObjectRegistry>(FRoot);
    const auto index = registry ? registry->GetAllObjects() : nullptr;
    if (!index) return;
    const auto skipped = [](IQuilBase* object) {
        const std::int32_t type = object->GetObjectType();
        return type == LERObjectType::DataType || type == LERObjectType::Model;
    };
    // The tree: what the persistent properties own, and what the model's own collection holds
    // beyond them (objects the model owns outside its properties).
    TQuilObjects tree;
    CollectOwnedObjects(FRoot.get(), tree);
    std::set<GUID> treeIds;
    for (const auto& object : tree)
        treeIds.insert(object->GetId());
    const auto internal = com::Query<_IQuilBaseInternal>(FRoot);
    const auto collected = internal ? internal->CollectObjects() : nullptr;
    for (int i = 0; collected && i < collected->GetCount(); ++i)
        if (auto object = com::Query<IQuilBase>(collected->Get(i));
            object && treeIds.insert(object->GetId()).second)
            tree.push_back(std::move(object));

    for (int i = 0; i < index->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(index->Get(i));
        if (!object) continue;
        Check(index->GetById(object->GetId()) != nullptr,
              QStringLiteral("ID of Object %1 in globallist does not correspond with ID of this object.")
                  .arg(object->GetName()));
    }
    for (int i = 0; i < index->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(index->Get(i));
        if (!object || skipped(object.get())) continue;
        Check(treeIds.count(object->GetId()) != 0,
              QStringLiteral("Object %1.%2 (%3) is in globallist, but isn't in the model.")
                  .arg(LERClassOf(object.get()), object->GetName(), com::GuidToString(object->GetId())));
    }
    for (const auto& object : tree) {
        if (skipped(object.get())) continue;
        Check(index->GetById(object->GetId()) != nullptr,
              QStringLiteral("Object %1.%2 is in model, but isn't in the globallist")
                  .arg(LERClassOf(object.get()), object->GetName()));
    }
}

// ---- links
// -------------------------------------------------------------------------------------------------

void TLERRelationTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERRelationTest>(tests, {{"TestPairingEnties", &TLERRelationTest::TestPairingEnties}});
    TLERTest::AppendTests(tests);
}

void TLERRelationTest::TestPairingEnties()
{
    for (const auto& relation : GetObjectsOfType(LERObjectType::Relation)) {
        const auto link = com::Query<IQuilLinkObject>(relation);
        const auto parent = link ? com::Query<ILEREntity>(link->GetO1()) : nullptr;
        const auto child = link ? com::Query<ILEREntity>(link->GetO2()) : nullptr;
        const QString name = relation->GetName();
        Check(parent != nullptr, QStringLiteral("Parent in relation \"%1\" is not assigned").arg(name));
        Check(child != nullptr, QStringLiteral("Child in relation \"%1\" is not assigned").arg(name));
        if (!parent || !child) continue;
        Check(Holds(parent->GetRelations().get(), relation.get()),
              QStringLiteral("Entity \"%1\"(parent) has not link to relation \"%2\"")
                  .arg(parent->GetName(), name));
        Check(Holds(child->GetRelations().get(), relation.get()),
              QStringLiteral("Entity \"%1\"(child) has not link to relation \"%2\"")
                  .arg(child->GetName(), name));
    }
}

void TLERInheritanceChildLinkTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERInheritanceChildLinkTest>(
        tests, {{"TestPairingInheritance", &TLERInheritanceChildLinkTest::TestPairingInheritance}});
    TLERTest::AppendTests(tests);
}

void TLERInheritanceChildLinkTest::TestPairingInheritance()
{
    for (const auto& link : OfType<ILERInheritanceChildLink>(*this, LERObjectType::InheritanceChildLink)) {
        const auto inheritance = link->GetInheritance();
        const auto entity = link->GetEntity();
        Check(inheritance != nullptr, QStringLiteral("Inheritance is not assigned"));
        Check(entity != nullptr, QStringLiteral("Entity is not assigned"));
        if (!inheritance || !entity) continue;
        Check(Holds(inheritance->GetChildLinks().get(), link.get()),
              QStringLiteral("Inheritance \"%1\"(child) has not link to InheritanceChildLink \"%2\"")
                  .arg(inheritance->GetName(), link->GetName()));
        Check(Holds(entity->GetInheritancesChild().get(), link.get()),
              QStringLiteral("Entity \"%1\"(parent) has not link to InheritanceChildLink \"%2\"")
                  .arg(entity->GetName(), link->GetName()));
    }
}

void TLERInheritanceParentLinkTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERInheritanceParentLinkTest>(
        tests, {{"TestPairingInheritance", &TLERInheritanceParentLinkTest::TestPairingInheritance}});
    TLERTest::AppendTests(tests);
}

void TLERInheritanceParentLinkTest::TestPairingInheritance()
{
    for (const auto& link : OfType<ILERInheritanceParentLink>(*this, LERObjectType::InheritanceParentLink)) {
        const auto inheritance = link->GetInheritance();
        const auto entity = link->GetEntity();
        Check(inheritance != nullptr, QStringLiteral("Inheritance is not assigned"));
        Check(entity != nullptr, QStringLiteral("Entity is not assigned"));
        if (!inheritance || !entity) continue;
        Check(IsSame(inheritance->GetParentLink().get(), link.get()),
              QStringLiteral("Inheritance \"%1\"(child) has not link to InheritanceParentLink \"%2\"")
                  .arg(inheritance->GetName(), link->GetName()));
        Check(Holds(entity->GetInheritancesParent().get(), link.get()),
              QStringLiteral("Entity \"%1\"(parent) has not link to InheritanceParentLink \"%2\"")
                  .arg(entity->GetName(), link->GetName()));
    }
}

// ---- diagram objects
// ----------------------------------------------------------------------------------------

void TLERWorkSpaceObjects::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERWorkSpaceObjects>(
        tests, {{"TestPairingParentBase", &TLERWorkSpaceObjects::TestPairingParentBase}});
    TLERTest::AppendTests(tests);
}

void TLERWorkSpaceObjects::TestPairingParentBase()
{
    for (const auto& object : OfType<IWorkSpaceObject>(*this, GetTestedObjectType()))
        Check(object->GetParentBase() != nullptr, QStringLiteral("ParentBase is not assigned"));
}

void TLERWorkSpaceLine::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TLERWorkSpaceLine>(tests,
                                   {{"TestPairingLinkObject", &TLERWorkSpaceLine::TestPairingLinkObject}});
    TLERWorkSpaceObjects::AppendTests(tests);
}

void TLERWorkSpaceLine::TestPairingLinkObject()
{
    for (const auto& line : OfType<IWorkSpaceLine>(*this, GetTestedObjectType())) {
        const auto shown = line->GetParentBase();
        if (!shown) continue;
        const auto link = com::Query<IQuilLinkObject>(shown);
        Check(link != nullptr, QStringLiteral("ParentBase is not QuilLinkObject"));
        if (!link) continue;
        const auto shape1 = line->GetWorkSpaceShape1();
        const auto shape2 = line->GetWorkSpaceShape2();
        Check(shape1 != nullptr, QStringLiteral("Shape1 is not assigned"));
        Check(shape2 != nullptr, QStringLiteral("Shape2 is not assigned"));
        if (!shape1 || !shape2) continue;
        const auto object1 = shape1->GetParentBase();
        const auto object2 = shape2->GetParentBase();
        Check(object1 != nullptr, QStringLiteral("Shape1 has not assigned ParentBase"));
        Check(object2 != nullptr, QStringLiteral("Shape2 has not assigned ParentBase"));
        if (!object1 || !object2) continue;
        Check(IsSame(object1.get(), link->GetO1().get()),
              QStringLiteral("Shape1 is assigned to wrong Shape"));
        Check(IsSame(object2.get(), link->GetO2().get()),
              QStringLiteral("Shape2 is assigned to wrong Shape"));
    }
}
