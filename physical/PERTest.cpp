#include "physical/PERTest.h"

#include "core/QuilList.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/common/GraphicObject.h"
#include "model/common/NoteLine.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "physical/CodeGenerator.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERLists.h"
#include "physical/PERModel.h"
#include "physical/PERTestGeometry.h"
#include "physical/PERUserIntf.h"
#include "physical/PERViewIntf.h"
#include "platform/com/Guid.h"

#include <QSet>

namespace {

// The list holds an entry with the object's id.
bool HoldsId(IQuilList* list, IUnknown* object)
{
    return list && object && list->GetById(IdOf(object));
}

template <class I> std::vector<com::Ptr<I>> ObjectsOf(TQuilTestCase& test, std::int32_t objectType)
{
    std::vector<com::Ptr<I>> result;
    for (const auto& object : test.GetObjectsOfType(objectType))
        if (auto typed = com::Query<I>(object)) result.push_back(std::move(typed));
    return result;
}

QString NameOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetName() : QString();
}

QString TestedOwnerName(IQuilBase* object)
{
    return object ? NameOf(object->GetOwner().get()) : QString();
}

// The type a column names itself: its data type, else its user data type, dictionary type or domain.
com::Ptr<IQuilBase> DirectTypeOf(IPERAttribute* a)
{
    if (const auto type = a->GetDataType()) return com::Query<IQuilBase>(type);
    if (const auto type = a->GetUserDataType()) return com::Query<IQuilBase>(type);
    if (auto type = a->GetDictType()) return type;
    return a->GetDomain();
}

QString ClassNameOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->AsObject()->GetClassNameStr() : QString();
}

} // namespace

// ---- the suite ---------------------------------------------------------------------------------------

void TPERTestSuite::AddTests()
{
    TBaseTestSuite::AddTests();
    AddCase<TPEREntityTest>();
    AddCase<TPERAttributeTest>();
    AddCase<TPERIndexItemTest>();
    AddCase<TRelationshipTest>();
    AddCase<TPERUserDataTypeTest>();
    AddCase<TPERDictTypeTest>();
    AddCase<TPERDomainTest>();
    AddCase<TPERModelTest>();
    AddCase<TPERKeyConstraintTest>();
    AddCase<TPERWorkSpaceTest>();
    AddCase<TPERWorkSpaceRelationTest>();
    AddCase<TPERCheckConstraintTest>();
    AddCase<TPERForeignKeyTest>();
    AddCase<TPERDataTypeTest>();
    AddCase<TInstanceUserGroupRelationTest>();
    AddCase<TRightTest>();
    AddCase<TPERKeyConstraintItemTest>();
    AddCase<TPERNoteLineTest>();
    AddCase<TPERGeneratorTest>();
    AddCase<TPERWorkSpaceShapeTest>();
    AddCase<TPERViewAttributeTest>();
    AddCase<TPERViewAttributeOrderTest>();
    AddCase<TPERViewAttributeGroupTest>();
    AddCase<TPERViewTest>();
    AddCase<TPERViewRelationTests>();
}

com::Ptr<IUnknown> NewPERTestSuite(IQuilBase* model)
{
    return com::Ptr<IUnknown>(NewTestSuite<TPERTestSuite>(model).get());
}

// ---- the model ---------------------------------------------------------------------------------------

void TPERModelTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERModelTest;
    AddOwnTests<T>(tests, {{"ModelDefExists", &T::ModelDefExists},
                           {"TestConsistenceGlobalList", &T::TestConsistenceGlobalList}});
    TPERTest::AppendTests(tests);
}

void TPERModelTest::ModelDefExists()
{
    const auto model = com::Query<IPERModel>(GetRoot());
    Check(model && model->GetDatabaseDef(), QStringLiteral("DatabaseDef = nil"));
}

void TPERModelTest::TestConsistenceGlobalList()
{
    const auto registry = com::Query<IObjectRegistry>(GetRoot());
    const auto global = registry ? registry->GetAllObjects() : nullptr;
    if (!global) return;
    // The collected tree; an object of the index is also found among what the model owns through
    // its single slots (its title, its renamer log), which the collected tree leaves out.
    const auto internal = com::Query<_IQuilBaseInternal>(GetRoot());
    const auto tree = internal ? internal->CollectObjects() : NewPERList(QStringLiteral("Tree"));
    // The owned ids in a set: a plain list looks an id up entry by entry, which over a large model
    // makes the test quadratic. The index itself is hashed by the ids it was given.
    QSet<QUuid> ownedIds;
    for (int i = 0; i < tree->GetCount(); ++i)
        ownedIds.insert(IdOf(tree->Get(i).get()));
    for (const auto& object : GetAllObjects())
        ownedIds.insert(object->GetId());
    const auto skipped = [](IQuilBase* object) {
        const std::int32_t type = object->GetObjectType();
        return type == PERObjectType::DataType || type == PERObjectType::Model;
    };
    for (int i = 0; i < global->GetCount(); ++i) {
        const auto object = ItemAs<IQuilBase>(global.get(), i);
        if (!object) continue;
        // An object whose id changed after it was indexed is no longer found under it.
        CheckThat(HoldsId(global.get(), object.get()), [&] {
            return QStringLiteral("Object %1 has a different ID in globallist").arg(object->GetName());
        });
        if (skipped(object.get())) continue;
        CheckThat(ownedIds.contains(object->GetId()), [&] {
            return QStringLiteral("Object %1.%2 exists in globallist but not in model")
                .arg(ClassNameOf(object.get()), object->GetName());
        });
    }
    for (int i = 0; i < tree->GetCount(); ++i) {
        const auto object = ItemAs<IQuilBase>(tree.get(), i);
        if (!object || skipped(object.get())) continue;
        CheckThat(HoldsId(global.get(), object.get()), [&] {
            return QStringLiteral("Object %1.%2 exists in model but not in globallist.")
                .arg(ClassNameOf(object.get()), object->GetName());
        });
    }
}

// ---- tables --------------------------------------------------------------------------------------------

void TPEREntityTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPEREntityTest;
    AddOwnTests<T>(tests, {{"TestPrimaryKeyExists", &T::TestPrimaryKeyExists},
                           {"TestPairingRelationships", &T::TestPairingRelationships}});
    TPERTest::AppendTests(tests);
}

void TPEREntityTest::TestPrimaryKeyExists()
{
    for (const auto& entity : ObjectsOf<IPEREntity>(*this, PERObjectType::Entity))
        CheckThat(entity->GetPK() != nullptr,
                  [&] { return QStringLiteral("Entity %1 has no primary key").arg(entity->GetName()); });
}

void TPEREntityTest::TestPairingRelationships()
{
    for (const auto& entity : ObjectsOf<IPEREntity>(*this, PERObjectType::Entity)) {
        const auto relations = entity->GetRelations();
        for (int i = 0; relations && i < relations->GetCount(); ++i) {
            const auto link = ItemAs<IQuilLinkObject>(relations.get(), i);
            Check(link && (SameObject(link->GetO1().get(), entity.get()) ||
                           SameObject(link->GetO2().get(), entity.get())),
                  QString());
        }
    }
}

// ---- columns -------------------------------------------------------------------------------------------

void TPERAttributeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERAttributeTest;
    AddOwnTests<T>(tests,
                   {{"TestExistenceDataTypes", &T::TestExistenceDataTypes},
                    {"TestParametersDataTypes", &T::TestParametersDataTypes},
                    {"TestAssignmentTypes", &T::TestAssignmentTypes},
                    {"TestPairingFK", &T::TestPairingFK},
                    {"TestPairingIndexItems", &T::TestPairingIndexItems},
                    {"TestPairingUserDataTypes", &T::TestPairingUserDataTypes},
                    {"TestFkNames", &T::TestFkNames},
                    {"TestSingleUniqueConstraint", &T::TestSingleUniqueConstraint},
                    {"TestMigratedAndKeepForeignKey", &T::TestMigratedAndKeepForeignKey},
                    {"TestPairingDictTypes", &T::TestPairingDictTypes},
                    {"TestPairingDomain", &T::TestPairingDomain},
                    {"TestChildAttributesConsistentDataType", &T::TestChildAttributesConsistentDataType}});
    TPERTest::AppendTests(tests);
}

void TPERAttributeTest::TestExistenceDataTypes()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute))
        CheckThat(a->GetDataType() || a->GetUserDataType() || a->GetDomain() || a->GetDictType(),
                  [&] { return QStringLiteral("No data type has been assigned to %1.").arg(a->GetName()); });
}

void TPERAttributeTest::TestParametersDataTypes()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        com::Ptr<IPERDataTypeCommonParams> governing = com::Query<IPERDataTypeCommonParams>(a->GetDataType());
        if (!governing) governing = com::Query<IPERDataTypeCommonParams>(a->GetUserDataType());
        const bool first = governing && governing->HasParam1();
        const bool second = governing && governing->HasParam2();
        const auto check = [&](bool allowed, const QString& text, const char* which) {
            CheckThat(allowed || text.trimmed().isEmpty(), [&] {
                return QStringLiteral(
                           "Attribute %1 in entity %2, %3 is not empty although it should be. It contains %4")
                    .arg(a->GetName(), TestedOwnerName(a.get()), QLatin1String(which), text);
            });
        };
        check(first, a->GetDataTypeParam1(), "param1");
        check(second, a->GetDataTypeParam2(), "param2");
    }
}

void TPERAttributeTest::TestAssignmentTypes()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const int count = (a->GetDataType() ? 1 : 0) + (a->GetDictType() ? 1 : 0) + (a->GetDomain() ? 1 : 0) +
                          (a->GetUserDataType() ? 1 : 0);
        const QString name = TestedOwnerName(a.get()) + QLatin1Char('.') + a->GetName();
        if (count >= 1)
            CheckThat(count == 1, [&] {
                return QStringLiteral("Attribute \"%1\" has been assigned more types (data type, domain...)")
                    .arg(name);
            });
        else
            Check(false,
                  QStringLiteral("Attribute \"%1\" has not been assigned any type (data type, domain...)")
                      .arg(name));
    }
}

void TPERAttributeTest::TestPairingFK()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto items = a->GetKeyConstraintItems();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i);
            CheckThat(item && SameObject(item->GetAttribute().get(), a.get()), [&] {
                return QStringLiteral(
                           "Ent %1,Attr %2, Attr.KeyConstraintItems and KeyConstraintItem.Attribute are "
                           "not paired properly")
                    .arg(TestedOwnerName(a.get()), a->GetName());
            });
        }
        const auto asChild = a->GetRelationFKItems();
        for (int i = 0; asChild && i < asChild->GetCount(); ++i) {
            const auto fk = ItemAs<IPERForeignKey>(asChild.get(), i);
            Check(fk && SameObject(fk->GetChildAttribute().get(), a.get()),
                  QStringLiteral("Wrong pairing of Attr.FkForeigKeys and fk.AttrChild."));
        }
        const auto asParent = a->GetRelationPKItems();
        for (int i = 0; asParent && i < asParent->GetCount(); ++i) {
            const auto fk = ItemAs<IPERForeignKey>(asParent.get(), i);
            Check(fk && SameObject(fk->GetParentAttribute().get(), a.get()),
                  QStringLiteral("Wrong pairing of Attr.PkForeigKeys and fk.AttrParent"));
        }
    }
}

void TPERAttributeTest::TestPairingIndexItems()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto items = a->GetIndexItems();
        for (int i = 0; items && i < items->GetCount(); ++i) {
            const auto item = ItemAs<IPERKeyRelationItem>(items.get(), i);
            Check(item && SameObject(item->GetAttribute().get(), a.get()),
                  QStringLiteral("Error during pairing of Attribute and IndexItem."));
        }
    }
}

void TPERAttributeTest::TestPairingUserDataTypes()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto type = a->GetUserDataType();
        if (!type) continue;
        CheckThat(HoldsId(type->GetAttributes().get(), a.get()), [&] {
            return QStringLiteral("Error during pairing of Attribute \"%1\"(entity %2) and User Data Type")
                .arg(a->GetName(), TestedOwnerName(a.get()));
        });
    }
}

void TPERAttributeTest::TestFkNames()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto asParent = a->GetRelationPKItems();
        const auto old = com::Query<IPEROldNameSupport>(a);
        if (!asParent || asParent->GetCount() == 0 || !old) continue;
        CheckThat(a->GetName() == old->GetOldName(), [&] {
            return QStringLiteral("Entity %1, Attribute %2, Name <> OldName")
                .arg(TestedOwnerName(a.get()), a->GetName());
        });
    }
}

void TPERAttributeTest::TestSingleUniqueConstraint()
{
    // The unique constraint is the column's key (its registered member "KeyConstraint").
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const bool hasKey = a->GetKeyConstraint() != nullptr;
        if (a->GetUnique())
            CheckThat(hasKey, [&] {
                return QStringLiteral("Attribute \"%1\" in entity \"%2\" is Unique but property "
                                      "UniqueConstraint is nil.")
                    .arg(a->GetName(), TestedOwnerName(a.get()));
            });
        else
            CheckThat(!hasKey, [&] {
                return QStringLiteral("Attribute \"%1\" in entity \"%2\" is not Unique but property "
                                      "UniqueConstraint isn't nil.")
                    .arg(a->GetName(), TestedOwnerName(a.get()));
            });
    }
}

void TPERAttributeTest::TestMigratedAndKeepForeignKey()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto asChild = a->GetRelationFKItems();
        if (a->GetKeepForeignKey() || !asChild || asChild->GetCount() == 0) continue;
        CheckThat(a->GetMigrated(), [&] {
            return QStringLiteral("Property \"KeepForeignKey\"  and property \"Migrated\" have not been set "
                                  "for attribute \"%1.%2\".")
                .arg(TestedOwnerName(a.get()), a->GetName());
        });
    }
}

void TPERAttributeTest::TestPairingDictTypes()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto type = com::Query<IPERDictType>(a->GetDictType());
        if (!type) continue;
        CheckThat(HoldsId(type->GetAttributes().get(), a.get()), [&] {
            return QStringLiteral(
                       "Attribute \"%1\", DictType \"%2\", in DictType, there is no reference to attribute")
                .arg(a->GetName(), type->GetName());
        });
    }
}

void TPERAttributeTest::TestPairingDomain()
{
    for (const auto& a : ObjectsOf<IPERAttribute>(*this, PERObjectType::Attribute)) {
        const auto domain = com::Query<IPERDomain>(a->GetDomain());
        if (domain) Check(HoldsId(domain->GetAttributes().get(), a.get()), QString());
    }
}

void TPERAttributeTest::TestChildAttributesConsistentDataType()
{
    for (const auto& fk : ObjectsOf<IPERForeignKey>(*this, PERObjectType::ForeignKey)) {
        const auto child = fk->GetChildAttribute();
        const auto parent = fk->GetParentAttribute();
        if (!child || !parent) continue;
        const auto names = [&](const char* text) {
            return QString::fromLatin1(text).arg(child->GetName(), TestedOwnerName(child.get()),
                                                 parent->GetName(), TestedOwnerName(parent.get()));
        };
        // A column without a root type has no type to agree with: reported as a different one.
        const auto childRoot = com::Query<IPERRootDataType>(child)
                                   ? com::Query<IPERRootDataType>(child)->GetRootDataType()
                                   : nullptr;
        const auto parentRoot = com::Query<IPERRootDataType>(parent)
                                    ? com::Query<IPERRootDataType>(parent)->GetRootDataType()
                                    : nullptr;
        const auto migrated = com::Query<IPERDataType>(parentRoot);
        const bool sameType = childRoot && parentRoot &&
                              (childRoot->GetId() == parentRoot->GetId() ||
                               (migrated && childRoot->GetId() == migrated->GetFkMigrateId()));
        CheckThat(sameType, [&] {
            return names("Child Attribute \"%1\" of Entity \"%2\" has a different data type from Parent "
                         "Attribute \"%3\" of Entity \"%4\".");
        });
        const auto direct = DirectTypeOf(child.get());
        if (!direct || direct->GetObjectType() != PERObjectType::DataType) continue;
        CheckThat(child->GetDataTypeParam1() == parent->GetDataTypeParam1() &&
                      child->GetDataTypeParam2() == parent->GetDataTypeParam2(),
                  [&] {
                      return names(
                          "Child Attribute \"%1\" of Entity \"%2\" has different data type parameters "
                          "from Parent Attribute \"%3\" of Entity \"%4\".");
                  });
    }
}

// ---- relationships -------------------------------------------------------------------------------------

void TRelationshipTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TRelationshipTest;
    AddOwnTests<T>(tests, {{"TestIdent_NoIdentRelationships", &T::TestIdent_NoIdentRelationships},
                           {"TestRelationShips", &T::TestRelationShips},
                           {"TestPairingRelationshipsAndEntities", &T::TestPairingRelationshipsAndEntities},
                           {"TestRangeRegIntegrity", &T::TestRangeRegIntegrity},
                           {"TestSelfRelationShiptIndentifying", &T::TestSelfRelationShiptIndentifying},
                           {"TestKeyBackLink", &T::TestKeyBackLink}});
    TPERTest::AppendTests(tests);
}

void TRelationshipTest::TestIdent_NoIdentRelationships()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto child = r->GetChildEntity();
        if (!r->GetIdentifying() || !child) continue;
        const auto key = child->GetPK();
        const auto fks = r->GetForeignKeys();
        for (int i = 0; fks && i < fks->GetCount(); ++i) {
            const auto fk = ItemAs<IPERForeignKey>(fks.get(), i);
            const auto attribute = fk ? fk->GetChildAttribute() : nullptr;
            if (!attribute) continue;
            CheckThat(key && key->FindItemByAttributeId(attribute->GetId()), [&] {
                return QStringLiteral(
                           "Ident. relationship %1. In entity %2, attr %3 should be in PK but it is not.")
                    .arg(r->GetName(), child->GetName(), attribute->GetName());
            });
        }
    }
}

void TRelationshipTest::TestRelationShips()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto link = com::Query<IQuilLinkObject>(r);
        const auto parent = link->GetO1();
        const auto child = link->GetO2();
        const QString name = r->GetName();
        Check(parent != nullptr, QStringLiteral("%1 O1 = nil").arg(name));
        Check(child != nullptr, QStringLiteral("%1 O2 = nil").arg(name));
        const auto key = r->GetKey();
        Check(key != nullptr, QStringLiteral("%1 Relationship.Key = nil").arg(name));
        const auto fks = r->GetForeignKeys();
        if (key) {
            Check(SameObject(key->GetOwner().get(), parent.get()),
                  QStringLiteral("Relationship key is not of parent entity."));
            CheckThat((fks ? fks->GetCount() : 0) == key->GetItems()->GetCount(), [&] {
                return QStringLiteral(
                           "Rel %1, number of ForeignKeys and number of PK.KeyItems do not correspond")
                    .arg(name);
            });
        }
        for (int i = 0; fks && i < fks->GetCount(); ++i) {
            const auto fk = ItemAs<IPERForeignKey>(fks.get(), i);
            if (!fk) continue;
            const auto childAttribute = fk->GetChildAttribute();
            const auto parentAttribute = fk->GetParentAttribute();
            const auto item = fk->GetKeyItem();
            Check(childAttribute != nullptr,
                  QStringLiteral("Rel %1, AttrChild doesn't exist in FK.").arg(name));
            Check(parentAttribute != nullptr,
                  QStringLiteral("Rel %1, AttrParent doesn't exist in FK").arg(name));
            Check(item != nullptr,
                  QStringLiteral("Rel %1, KeyConstraintItem doesn't exist in FK.").arg(name));
            if (!childAttribute || !parentAttribute || !item) continue;
            CheckThat(SameObject(parentAttribute->GetOwner().get(), parent.get()), [&] {
                return QStringLiteral("Rel %1, fk.AttrParent does not belong to correct entity").arg(name);
            });
            CheckThat(SameObject(childAttribute->GetOwner().get(), child.get()), [&] {
                return QStringLiteral("Rel %1, fk.AttrChild does not belong to correct entity.").arg(name);
            });
            Check(HoldsId(parentAttribute->GetRelationPKItems().get(), fk.get()),
                  QStringLiteral("Fk is not listed among FkForeignKeys in Pk.AttrParent"));
            Check(HoldsId(childAttribute->GetRelationFKItems().get(), fk.get()),
                  QStringLiteral("Fk is not listed among PkForeignKeys in Fk.AttrChild."));
            if (key)
                CheckThat(key->FindItemByAttributeId(parentAttribute->GetId()) != nullptr, [&] {
                    return QStringLiteral("Relationship %1, Atrributes in FK are not paired by defined key "
                                          "\rFk ParentAttr.Name %2")
                        .arg(name, parentAttribute->GetName());
                });
        }
    }
}

void TRelationshipTest::TestPairingRelationshipsAndEntities()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto link = com::Query<IQuilLinkObject>(r);
        for (const auto& end : {link->GetO1(), link->GetO2()}) {
            const auto entity = com::Query<IPEREntity>(end);
            Check(entity && HoldsId(entity->GetRelations().get(), r.get()), QString());
        }
    }
}

void TRelationshipTest::TestRangeRegIntegrity()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto message = [&](const char* what) {
            return QStringLiteral("Relationship, \"%1\", referencial integrity %2 is out of range")
                .arg(r->GetFormattedName(), QLatin1String(what));
        };
        CheckThat(r->GetRefIntegrityParentUpdate() < 5, [&] { return message("parent update"); });
        CheckThat(r->GetRefIntegrityParentDelete() < 5, [&] { return message("parent delete"); });
        CheckThat(r->GetRefIntegrityChildInsert() < 2, [&] { return message("child insert"); });
        CheckThat(r->GetRefIntegrityChildUpdate() < 2, [&] { return message("child update"); });
    }
}

void TRelationshipTest::TestSelfRelationShiptIndentifying()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto link = com::Query<IQuilLinkObject>(r);
        if (!SameObject(link->GetO1().get(), link->GetO2().get())) continue;
        CheckThat(!r->GetIdentifying(), [&] {
            return QStringLiteral("Self-relationship \"%1\" is identifying.").arg(r->GetName());
        });
    }
}

void TRelationshipTest::TestKeyBackLink()
{
    for (const auto& r : ObjectsOf<IPERRelation>(*this, PERObjectType::Relation)) {
        const auto key = r->GetKey();
        if (!key) continue;
        const bool isIndex = key->GetObjectType() == PERObjectType::Index;
        CheckThat(HoldsId(key->GetRelations().get(), r.get()), [&] {
            return QStringLiteral("Link from %1 \"%2.%3\" to Relation \"%4\" is missing")
                .arg(isIndex ? QStringLiteral("Index") : QStringLiteral("Key"), TestedOwnerName(key.get()),
                     key->GetName(), r->GetName());
        });
    }
}

// ---- foreign keys, keys and their items -----------------------------------------------------------------

void TPERForeignKeyTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERForeignKeyTest;
    AddOwnTests<T>(
        tests, {{"TestAttrExists", &T::TestAttrExists}, {"TestPairingIndexItem", &T::TestPairingIndexItem}});
    TPERTest::AppendTests(tests);
}

void TPERForeignKeyTest::TestAttrExists()
{
    for (const auto& fk : ObjectsOf<IPERForeignKey>(*this, PERObjectType::ForeignKey)) {
        CheckThat(fk->GetChildAttribute() != nullptr, [&] {
            return QStringLiteral("Relationship %1, fk.AttrChild = nil").arg(TestedOwnerName(fk.get()));
        });
        CheckThat(fk->GetParentAttribute() != nullptr, [&] {
            return QStringLiteral("Relationship %1, fk.AttrParent = nil").arg(TestedOwnerName(fk.get()));
        });
    }
}

void TPERForeignKeyTest::TestPairingIndexItem()
{
    for (const auto& fk : ObjectsOf<IPERForeignKey>(*this, PERObjectType::ForeignKey)) {
        const auto item = fk->GetKeyItem();
        const auto list = item ? item->GetForeignKeys() : nullptr;
        if (!list) continue;
        CheckThat(HoldsId(list.get(), fk.get()), [&] {
            return QStringLiteral("Relationship %1, IPERForeignKey and IPERKeyRelationItem are not paired.")
                .arg(TestedOwnerName(fk.get()));
        });
    }
}

void TPERKeyConstraintTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERKeyConstraintTest;
    AddOwnTests<T>(tests,
                   {{"TestAttributes", &T::TestAttributes},
                    {"TestKeyConstraintItemsAssignAttribute", &T::TestKeyConstraintItemsAssignAttribute},
                    {"TestKeyConstraintItems", &T::TestKeyConstraintItems},
                    {"TestVisibleKey", &T::TestVisibleKey},
                    {"TestDuplicityKeyItems", &T::TestDuplicityKeyItems}});
    TPERTest::AppendTests(tests);
}

void TPERKeyConstraintTest::TestAttributes()
{
    for (const auto& item : ObjectsOf<IPERKeyRelationItem>(*this, PERObjectType::KeyConstraintItem))
        Check(item->GetAttribute() != nullptr,
              QStringLiteral("KeyConstraintItem has not been assigned any attribute"));
}

void TPERKeyConstraintTest::TestKeyConstraintItemsAssignAttribute()
{
    for (const auto& item : ObjectsOf<IPERKeyRelationItem>(*this, PERObjectType::KeyConstraintItem)) {
        const auto key = item->GetOwner();
        CheckThat(item->GetAttribute() != nullptr, [&] {
            return QStringLiteral(
                       "KeyConstraintItem is not assigned to any attribute. Enitity \"%1\" Key \"%2\".")
                .arg(TestedOwnerName(key.get()), NameOf(key.get()));
        });
    }
}

void TPERKeyConstraintTest::TestKeyConstraintItems()
{
    for (const auto& item : ObjectsOf<IPERKeyRelationItem>(*this, PERObjectType::KeyConstraintItem)) {
        const auto key = item->GetOwner();
        const auto attribute = item->GetAttribute();
        if (!key || !attribute) continue;
        CheckThat(SameObject(attribute->GetOwner().get(), key->GetOwner().get()), [&] {
            return QStringLiteral(
                       "Entity \"%1\", KeyConstraintItem is assigned to another entity than attribute \"%2\"")
                .arg(TestedOwnerName(key.get()), attribute->GetName());
        });
    }
}

void TPERKeyConstraintTest::TestVisibleKey()
{
    for (const auto& key : ObjectsOf<IPERKeyConstraint>(*this, PERObjectType::KeyConstraint))
        CheckThat(!key->GetInVisible() || key->GetKeyItemCount() == 0, [&] {
            return QStringLiteral("Invisible Key \"%1.%2\" has items.")
                .arg(TestedOwnerName(key.get()), key->GetName());
        });
}

void TPERKeyConstraintTest::TestDuplicityKeyItems()
{
    for (const auto& key : ObjectsOf<IPERKeyConstraint>(*this, PERObjectType::KeyConstraint)) {
        const int count = key->GetKeyItemCount();
        for (int i = 0; i < count; ++i) {
            const auto item = key->GetKeyItem(i);
            if (!item) continue;
            const auto attribute = item->GetAttribute();
            bool same = false;
            bool sameAttribute = false;
            for (int j = i + 1; j < count; ++j) {
                const auto other = key->GetKeyItem(j);
                if (!other) continue;
                same = same || other->GetId() == item->GetId();
                const auto otherAttribute = other->GetAttribute();
                sameAttribute = sameAttribute || (attribute && otherAttribute &&
                                                  attribute->GetId() == otherAttribute->GetId());
            }
            CheckThat(!same, [&] {
                return QStringLiteral("Item %1 is more than one in key %2.%3.")
                    .arg(NameOf(attribute.get()), TestedOwnerName(key.get()), key->GetName());
            });
            CheckThat(!sameAttribute, [&] {
                return QStringLiteral("Item with same attribute %1 is more than one in key %2.%3.")
                    .arg(NameOf(attribute.get()), TestedOwnerName(key.get()), key->GetName());
            });
        }
    }
}

void TPERKeyConstraintItemTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERKeyConstraintItemTest;
    AddOwnTests<T>(tests, {{"TestForeignKeys", &T::TestForeignKeys}});
    TPERTest::AppendTests(tests);
}

void TPERKeyConstraintItemTest::TestForeignKeys()
{
    for (const auto& item : ObjectsOf<IPERKeyRelationItem>(*this, PERObjectType::KeyConstraintItem)) {
        const auto key = item->GetOwner();
        const auto entity = key ? key->GetOwner() : nullptr;
        const auto fks = item->GetForeignKeys();
        for (int i = 0; fks && i < fks->GetCount(); ++i) {
            const auto fk = ItemAs<IQuilBase>(fks.get(), i);
            const auto relation = com::Query<IPERRelation>(fk ? fk->GetOwner() : nullptr);
            CheckThat(relation && SameObject(relation->GetParentEntity().get(), entity.get()), [&] {
                return QStringLiteral("Entity \"%1\", Relationship \"%2\", KeyConstraintItem \"%3\", "
                                      "KeyConstraintItem.fk is not tied to parent entity")
                    .arg(NameOf(entity.get()), NameOf(relation.get()), NameOf(item->GetAttribute().get()));
            });
        }
    }
}

void TPERIndexItemTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERIndexItemTest;
    AddOwnTests<T>(tests, {{"TestExistenceAttribute", &T::TestExistenceAttribute}});
    TPERTest::AppendTests(tests);
}

void TPERIndexItemTest::TestExistenceAttribute()
{
    for (const auto& item : ObjectsOf<IPERKeyRelationItem>(*this, PERObjectType::IndexItem)) {
        const auto index = item->GetOwner();
        CheckThat(item->GetAttribute() != nullptr, [&] {
            return QStringLiteral("Index \"%1\" of Entity \"%2\" has unassigned attribute in index item.")
                .arg(NameOf(index.get()), TestedOwnerName(index.get()));
        });
    }
}

// ---- data types --------------------------------------------------------------------------------------

void TPERDataTypeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERDataTypeTest;
    AddOwnTests<T>(tests, {{"CheckDefaultValues", &T::CheckDefaultValues}});
    TPERTest::AppendTests(tests);
}

void TPERDataTypeTest::CheckDefaultValues()
{
    const auto model = com::Query<IPERModel>(GetRoot());
    const auto types = model ? model->GetDataTypes() : nullptr;
    for (int i = 0; types && i < types->GetCount(); ++i) {
        const auto type = ItemAs<IPERDataTypeCommonParams>(types.get(), i);
        if (!type) continue;
        const QString name = type->GetName();
        const auto message = [&](const char* text) { return QString::fromLatin1(text).arg(name); };
        if (type->IsParam1Numeric() && type->HasParam1()) {
            const int max = type->GetParam1Max().toInt(), min = type->GetParam1Min().toInt();
            const int def = type->GetParam1Default().toInt();
            CheckThat(max >= 0, [&] { return message("DataType %1, Param1Max < 0"); });
            CheckThat(max >= min, [&] { return message("DataType %1, Param1Max < Maram1Min"); });
            CheckThat(def <= max, [&] { return message("DataType %1, Param1Default > Param1Max"); });
            CheckThat(def >= min, [&] { return message("DataType %1, Param1Default < Param1Min"); });
        }
        if (type->IsParam2Numeric() && type->HasParam2()) {
            const int max = type->GetParam2Max().toInt(), min = type->GetParam2Min().toInt();
            const int def = type->GetParam2Default().toInt();
            CheckThat(max > 0, [&] { return message("DataType %1, Param2Max <= 0"); });
            CheckThat(max >= min, [&] { return message("DataType %1, Param2Max < Maram2Min"); });
            CheckThat(def <= max, [&] { return message("DataType %1, Param2Default > Param2Max"); });
            CheckThat(def >= min, [&] { return message("DataType %1, Param2Default < Param2Min"); });
        }
    }
}

// ---- grants and rights ---------------------------------------------------------------------------------

void TInstanceUserGroupRelationTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TInstanceUserGroupRelationTest;
    AddOwnTests<T>(
        tests, {{"TestInstance", &T::TestInstance}, {"TestUserGroupRelation", &T::TestUserGroupRelation}});
    TPERTest::AppendTests(tests);
}

void TInstanceUserGroupRelationTest::TestInstance()
{
    for (const auto& grant :
         ObjectsOf<IInstanceUserGroupRelation>(*this, PERObjectType::InstanceUserGroupRelation)) {
        const auto instance = grant->GetInstance();
        Check(instance != nullptr, QStringLiteral("InstanceUserGroupRelation.Instance = nil"));
        if (!instance) continue;
        const auto permissions = com::Query<IPERPermissionsSupport>(instance);
        const auto list = permissions ? permissions->GetInstanceUserGroupRelations() : nullptr;
        if (instance->GetObjectType() == PERObjectType::Entity)
            Check(HoldsId(list.get(), grant.get()),
                  QStringLiteral("Wrong pairing between PEREntity & InstanceUserGroupRelation"));
        else if (instance->GetObjectType() == PERObjectType::Attribute)
            Check(HoldsId(list.get(), grant.get()),
                  QStringLiteral("Wrong pairing between PERAttribute & InstanceUserGroupRelation"));
    }
}

void TInstanceUserGroupRelationTest::TestUserGroupRelation()
{
    for (const auto& grant :
         ObjectsOf<IInstanceUserGroupRelation>(*this, PERObjectType::InstanceUserGroupRelation)) {
        const auto grantee = grant->GetUserGroupRelation();
        Check(grantee != nullptr, QStringLiteral("InstanceUserGroupRelation.UserGroupRelation = nil"));
        if (!grantee) continue;
        Check(HoldsId(grantee->GetInstanceUserGroupRelations().get(), grant.get()),
              QStringLiteral("Wrong pairing between UserGroupRelation & InstanceUserGroupRelation"));
    }
}

void TRightTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TRightTest;
    AddOwnTests<T>(tests, {{"TestUserRightObjectPrivilege", &T::TestUserRightObjectPrivilege},
                           {"TestUserRightOperation", &T::TestUserRightOperation}});
    TPERTest::AppendTests(tests);
}

void TRightTest::TestUserRightObjectPrivilege()
{
    for (const auto& right : ObjectsOf<IRight>(*this, PERObjectType::Right))
        Check(right->GetPrivilege() != nullptr, QStringLiteral("Right.UserRightObjectPrivilege = nil"));
}

void TRightTest::TestUserRightOperation()
{
    for (const auto& right : ObjectsOf<IRight>(*this, PERObjectType::Right))
        Check(right->GetOperation() != nullptr, QStringLiteral("Right.UserRightOperation = nil"));
}

void TPERCheckConstraintTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERCheckConstraintTest;
    AddOwnTests<T>(
        tests, {{"TestCheckConstraintExistsWrongObjectType", &T::TestCheckConstraintExistsWrongObjectType},
                {"TestRelationShipConsistency", &T::TestRelationShipConsistency}});
    TPERTest::AppendTests(tests);
}

void TPERCheckConstraintTest::TestCheckConstraintExistsWrongObjectType()
{
    for (const auto& object : GetAllObjects()) {
        if (!object || object->GetObjectType() != PERObjectType::CheckConstraint) continue;
        const auto owner = object->GetOwner();
        if (owner)
            Check(false, QStringLiteral("Object %1.%2, owner = %3 has a forbidden OT TOTPERCheckConstraint")
                             .arg(ClassNameOf(object.get()), object->GetName(), owner->GetName()));
        else
            Check(false, QStringLiteral("Object %1.%2 has a forbidden OT TOTPERCheckConstraint")
                             .arg(ClassNameOf(object.get()), object->GetName()));
    }
}

void TPERCheckConstraintTest::TestRelationShipConsistency()
{
    for (const auto& key : ObjectsOf<IPERKeyRelation>(*this, PERObjectType::KeyConstraint)) {
        const auto relations = key->GetRelations();
        for (int i = 0; relations && i < relations->GetCount(); ++i) {
            const auto relation = ItemAs<IPERRelation>(relations.get(), i);
            CheckThat(relation && SameObject(relation->GetKey().get(), key.get()), [&] {
                return QStringLiteral(
                           "Key %1.%2 refers to relationship %3, but the relationship doesn't refer to the "
                           "key. The reference is redundant.")
                    .arg(TestedOwnerName(key.get()), key->GetName(), NameOf(relation.get()));
            });
        }
    }
}

// ---- views ---------------------------------------------------------------------------------------------

void TPERViewAttributeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERViewAttributeTest;
    AddOwnTests<T>(tests, {{"TestAssignAttributeSource", &T::TestAssignAttributeSource},
                           {"TestPairingAttributeOrder", &T::TestPairingAttributeOrder},
                           {"TestPairingAttributesGroup", &T::TestPairingAttributesGroup},
                           {"TestPairingAttributeSources", &T::TestPairingAttributeSources},
                           {"TestPairingViewRelations", &T::TestPairingViewRelations}});
    TPERTest::AppendTests(tests);
}

void TPERViewAttributeTest::TestAssignAttributeSource()
{
    for (const auto& column : ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute))
        if (column->GetRelation())
            CheckThat(column->GetAttribute() != nullptr, [&] {
                return QStringLiteral("Missing attribute source in view %1 attribute")
                    .arg(TestedOwnerName(column.get()));
            });
}

void TPERViewAttributeTest::TestPairingAttributeOrder()
{
    for (const auto& column : ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute)) {
        const auto item = com::Query<IPERViewAttributeWrapper>(column->GetViewAttributeOrder());
        if (!item) continue;
        CheckThat(item->GetAttribute() != nullptr, [&] {
            return QStringLiteral(
                       "Backlink is missing between View Attribute Order Source \"%1\" and View Attribute "
                       "\"%2.%3\".")
                .arg(item->GetName(), TestedOwnerName(column.get()), column->GetName());
        });
    }
}

void TPERViewAttributeTest::TestPairingAttributesGroup()
{
    for (const auto& column : ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute)) {
        const auto item = com::Query<IPERViewAttributeWrapper>(column->GetViewAttributeGroup());
        if (!item) continue;
        CheckThat(item->GetAttribute() != nullptr, [&] {
            return QStringLiteral(
                       "Backlink is missing between View Attribute Group Source \"%1\" and View Attribute "
                       "\"%2.%3\".")
                .arg(item->GetName(), TestedOwnerName(column.get()), column->GetName());
        });
    }
}

void TPERViewAttributeTest::TestPairingAttributeSources()
{
    for (const auto& column : ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute)) {
        const auto source = column->GetAttribute();
        if (!source) continue;
        CheckThat(HoldsId(source->GetViewAttributes().get(), column.get()), [&] {
            return QStringLiteral(
                       "Backlink is missing between View Attribute Source \"%1\" and View Attribute "
                       "\"%2.%3\".")
                .arg(source->GetName(), TestedOwnerName(column.get()), column->GetName());
        });
    }
}

void TPERViewAttributeTest::TestPairingViewRelations()
{
    for (const auto& column : ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute)) {
        const auto relation = column->GetRelation();
        if (!relation) continue;
        CheckThat(HoldsId(relation->GetViewAttributes().get(), column.get()), [&] {
            return QStringLiteral(
                       "Backlink is missing between View Relation \"%1\" and View Attribute \"%2.%3\".")
                .arg(relation->GetName(), TestedOwnerName(column.get()), column->GetName());
        });
    }
}

namespace {

// Both clause items: the item has its column, and the column names an item of this kind.
void CheckClauseItems(TPERTest& test, std::int32_t type, const char* kind,
                      const std::function<void(bool, const std::function<QString()>&)>& check)
{
    for (const auto& item : test.GetObjectsOfType(type)) {
        const auto wrapper = com::Query<IPERViewAttributeWrapper>(item);
        if (!wrapper) continue;
        const auto column = wrapper->GetAttribute();
        check(column != nullptr, [&] {
            return QStringLiteral("View Attribute %1 \"%2\" has not assigned View Attribute. View \"%3\"")
                .arg(QLatin1String(kind), item->GetName(), TestedOwnerName(item.get()));
        });
        if (!column) continue;
        const auto own = type == PERObjectType::ViewAttributeOrderBy ? column->GetViewAttributeOrder()
                                                                     : column->GetViewAttributeGroup();
        check(own != nullptr, [&] {
            return QStringLiteral(
                       "Link is missing between View Attribute \"%1\" and View Attribute %2 Item in View "
                       "\"%3\".")
                .arg(column->GetName(), QLatin1String(kind), TestedOwnerName(item.get()));
        });
    }
}

} // namespace

void TPERViewAttributeOrderTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERViewAttributeOrderTest;
    AddOwnTests<T>(tests, {{"TestPairingViewAttributes", &T::TestPairingViewAttributes}});
    TPERTest::AppendTests(tests);
}

void TPERViewAttributeOrderTest::TestPairingViewAttributes()
{
    CheckClauseItems(
        *this, PERObjectType::ViewAttributeOrderBy, "Order",
        [this](bool condition, const std::function<QString()>& message) { CheckThat(condition, message); });
}

void TPERViewAttributeGroupTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERViewAttributeGroupTest;
    AddOwnTests<T>(tests, {{"TestPairingViewAttributes", &T::TestPairingViewAttributes}});
    TPERTest::AppendTests(tests);
}

void TPERViewAttributeGroupTest::TestPairingViewAttributes()
{
    CheckClauseItems(
        *this, PERObjectType::ViewAttributeGroup, "Group",
        [this](bool condition, const std::function<QString()>& message) { CheckThat(condition, message); });
}

void TPERViewTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERViewTest;
    AddOwnTests<T>(tests, {{"TestUniqueSourceAttributes", &T::TestUniqueSourceAttributes}});
    TPERTest::AppendTests(tests);
}

void TPERViewTest::TestUniqueSourceAttributes()
{
    const auto columns = ObjectsOf<IPERViewAttribute>(*this, PERObjectType::ViewAttribute);
    for (size_t i = 0; i < columns.size(); ++i)
        for (size_t j = i + 1; j < columns.size(); ++j) {
            const auto& first = columns[i];
            const auto& second = columns[j];
            if (!SameObject(first->GetOwner().get(), second->GetOwner().get())) continue;
            const auto a = first->GetAttribute();
            const auto b = second->GetAttribute();
            if (!a || !b) continue;
            CheckThat(a->GetId() != b->GetId(), [&] {
                return QStringLiteral("Duplicity Attribute \"%1\" Source in \"%2\".")
                    .arg(first->GetName(), TestedOwnerName(first.get()));
            });
        }
}

void TPERViewRelationTests::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERViewRelationTests;
    AddOwnTests<T>(tests, {{"TestExistEndObjs", &T::TestExistEndObjs},
                           {"TEstPairingAttributes", &T::TEstPairingAttributes}});
    TPERTest::AppendTests(tests);
}

void TPERViewRelationTests::TestExistEndObjs()
{
    for (const auto& relation : ObjectsOf<IPERRelationView>(*this, PERObjectType::RelationView)) {
        const auto link = com::Query<IQuilLinkObject>(relation);
        for (const auto& end : {link->GetO1(), link->GetO2()}) {
            const auto internal = com::Query<_IQuilBaseInternal>(end);
            CheckThat(end && internal && internal->GetDeleteState() == 0 && end->GetOwner(), [&] {
                return QStringLiteral("View Relation %1 has not valid end object!!!")
                    .arg(relation->GetName());
            });
        }
    }
}

void TPERViewRelationTests::TEstPairingAttributes()
{
    for (const auto& relation : ObjectsOf<IPERRelationView>(*this, PERObjectType::RelationView)) {
        const auto columns = relation->GetViewAttributes();
        for (int i = 0; columns && i < columns->GetCount(); ++i) {
            const auto column = ItemAs<IPERViewAttribute>(columns.get(), i);
            CheckThat(column && SameObject(column->GetRelation().get(), relation.get()), [&] {
                return QStringLiteral(
                           "Viewr Relation \"%1\" has reference to view attrribute \"%2\". Attribute has "
                           "not reference to relation.")
                    .arg(relation->GetName(), NameOf(column.get()));
            });
        }
    }
}

// ---- note lines and code generators ------------------------------------------------------------------

void TPERNoteLineTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERNoteLineTest;
    AddOwnTests<T>(tests, {{"TestPairingNoteLines", &T::TestPairingNoteLines}});
    TPERTest::AppendTests(tests);
}

namespace {

// The note lines the end's kind keeps: its "NoteLines" list, or that of a note or drawing object.
com::Ptr<IQuilList> NoteLinesKeptBy(IQuilBase* end)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(end))
        if (auto list = internal->GetListProperty(QByteArrayLiteral("NoteLines"))) return list;
    return TNoteLineLinks::NoteLinesOf(end);
}

} // namespace

void TPERNoteLineTest::TestPairingNoteLines()
{
    const QString message = QStringLiteral("NoteLine has not been assigned to any object.");
    for (const auto& object : GetObjectsOfType(kNoteLineObjectType)) {
        const auto line = com::Query<IQuilLinkObject>(object);
        if (!line) continue;
        for (const auto& end : {line->GetO1(), line->GetO2()}) {
            Check(end != nullptr, message);
            // An end whose kind keeps no list of note lines cannot list the line either.
            if (end) Check(HoldsId(NoteLinesKeptBy(end.get()).get(), object.get()), message);
        }
    }
}

void TPERGeneratorTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERGeneratorTest;
    AddOwnTests<T>(tests, {{"TestListSelected", &T::TestListSelected}});
    TPERTest::AppendTests(tests);
}

void TPERGeneratorTest::TestListSelected()
{
    auto* model = dynamic_cast<TModel*>(GetRoot()->AsObject());
    const auto generators = model ? model->GetCodeGenerators() : nullptr;
    for (int g = 0; generators && g < generators->GetCount(); ++g) {
        const auto generator = ItemAs<IQuilBase>(generators.get(), g);
        auto* code = generator ? dynamic_cast<TCodeGenerator*>(generator->AsObject()) : nullptr;
        const auto selected = code ? code->GetSelectedObjects() : nullptr;
        if (!selected) continue;
        const int count = selected->GetCount();
        for (int i = 0; i < count; ++i) {
            const GUID id = IdOf(selected->Get(i).get());
            int times = 0;
            for (int j = 0; j < count && times < 2; ++j)
                if (IdOf(selected->Get(j).get()) == id) ++times;
            CheckThat(times < 2, [&] {
                return QStringLiteral("Selected object %1 with ID %2 appears in the list more times")
                    .arg(NameOf(selected->Get(i).get()), com::GuidToString(id));
            });
        }
        for (int i = 0; i < count; ++i) {
            const GUID id = IdOf(selected->Get(i).get());
            CheckThat(GetRoot()->FindObjectById(id) != nullptr, [&] {
                return QStringLiteral("Selected object with ID %1 doesn't exist in the model")
                    .arg(com::GuidToString(id));
            });
        }
    }
}

// ---- user data types, dictionary types and domains -----------------------------------------------------

namespace {

// Every item of the list names the expected type through get; items of another kind are skipped.
template <class I, class Get> bool AllNameType(IQuilList* list, IQuilBase* type, Get&& get)
{
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto item = com::Query<I>(list->Get(i));
        if (item && IdOf(get(item.get()).get()) != IdOf(type)) return false;
    }
    return true;
}

com::Ptr<IQuilBase> AttributeUserDataType(IPERAttribute* a)
{
    return com::Query<IQuilBase>(a->GetUserDataType());
}

// The model's user data types, dictionary types or domains, read from the model's own lists.
template <class I>
std::vector<com::Ptr<I>> ModelTypesOf(IQuilBase* root, com::Ptr<IQuilList> (IPERModel::*get)())
{
    std::vector<com::Ptr<I>> result;
    const auto model = com::Query<IPERModel>(root);
    const auto list = model ? (model.get()->*get)() : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (auto typed = com::Query<I>(list->Get(i))) result.push_back(std::move(typed));
    return result;
}

} // namespace

void TPERUserDataTypeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERUserDataTypeTest;
    AddOwnTests<T>(tests, {{"TestPairingAttributes", &T::TestPairingAttributes},
                           {"TestPairingDictTypes", &T::TestPairingDictTypes},
                           {"TestPairingDomains", &T::TestPairingDomains}});
    TPERTest::AppendTests(tests);
}

void TPERUserDataTypeTest::TestPairingAttributes()
{
    for (const auto& type : ModelTypesOf<IPERUserDataType>(GetRoot().get(), &IPERModel::GetUserDataTypes))
        Check(AllNameType<IPERAttribute>(type->GetAttributes().get(), type.get(), &AttributeUserDataType),
              QString());
}

void TPERUserDataTypeTest::TestPairingDictTypes()
{
    for (const auto& type : ModelTypesOf<IPERUserDataType>(GetRoot().get(), &IPERModel::GetUserDataTypes))
        Check(AllNameType<IPERDictType>(
                  type->GetDictTypes().get(), type.get(),
                  [](IPERDictType* d) { return com::Query<IQuilBase>(d->GetUserDataType()); }),
              QString());
}

void TPERUserDataTypeTest::TestPairingDomains()
{
    for (const auto& type : ModelTypesOf<IPERUserDataType>(GetRoot().get(), &IPERModel::GetUserDataTypes))
        Check(AllNameType<IPERDomain>(
                  type->GetDomains().get(), type.get(),
                  [](IPERDomain* d) { return com::Query<IQuilBase>(d->GetUserDataType()); }),
              QString());
}

namespace {

// The parameter texts of a carrier of a platform data type are blank where the type has none.
template <class Test, class Carrier>
void CheckParamsOfDataType(Test& test, Carrier* carrier, const QString& prefix)
{
    const auto governing = com::Query<IPERDataTypeCommonParams>(carrier->GetDataType());
    if (!governing) return;
    const auto check = [&](bool allowed, const QString& text, const char* which) {
        test.CheckThatFor(allowed || text.trimmed().isEmpty(), [&] {
            return QStringLiteral("%1 %2, %3 is not empty although it should be. It contains %4")
                .arg(prefix, carrier->GetName(), QLatin1String(which), text);
        });
    };
    check(governing->HasParam1(), carrier->GetDataTypeParam1(), "param1");
    check(governing->HasParam2(), carrier->GetDataTypeParam2(), "param2");
}

} // namespace

void TPERDictTypeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERDictTypeTest;
    AddOwnTests<T>(tests, {{"TestDataType", &T::TestDataType},
                           {"TestPairingAttributes", &T::TestPairingAttributes},
                           {"TestPairingDomains", &T::TestPairingDomains},
                           {"TestPairingUserDataType", &T::TestPairingUserDataType}});
    TPERTest::AppendTests(tests);
}

void TPERDictTypeTest::TestDataType()
{
    for (const auto& type : ModelTypesOf<IPERDictType>(GetRoot().get(), &IPERModel::GetDictTypes)) {
        const bool dataType = type->GetDataType() != nullptr;
        const bool userType = type->GetUserDataType() != nullptr;
        CheckThat(dataType || userType, [&] {
            return QStringLiteral("Neither data type, nor user data type has been assigned to %1.")
                .arg(type->GetName());
        });
        Check(!(dataType && userType), QStringLiteral("Data type as well as user data type are assigned"));
        CheckParamsOfDataType(*this, type.get(), QStringLiteral("Dictionary type"));
    }
}

void TPERDictTypeTest::TestPairingAttributes()
{
    for (const auto& type : ModelTypesOf<IPERDictType>(GetRoot().get(), &IPERModel::GetDictTypes))
        Check(AllNameType<IPERAttribute>(type->GetAttributes().get(), type.get(),
                                         [](IPERAttribute* a) { return a->GetDictType(); }),
              QString());
}

void TPERDictTypeTest::TestPairingDomains()
{
    for (const auto& type : ModelTypesOf<IPERDictType>(GetRoot().get(), &IPERModel::GetDictTypes))
        Check(AllNameType<IPERDomain>(type->GetDomains().get(), type.get(),
                                      [](IPERDomain* d) { return com::Query<IQuilBase>(d->GetDictType()); }),
              QString());
}

void TPERDictTypeTest::TestPairingUserDataType()
{
    for (const auto& type : ModelTypesOf<IPERDictType>(GetRoot().get(), &IPERModel::GetDictTypes)) {
        const auto userType = type->GetUserDataType();
        if (!userType) continue;
        CheckThat(HoldsId(userType->GetDictTypes().get(), type.get()), [&] {
            return QStringLiteral("Error during pairing of Dictionary type \"%1\" and User Data Type")
                .arg(type->GetName());
        });
    }
}

void TPERDomainTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERDomainTest;
    AddOwnTests<T>(tests, {{"TestDataType", &T::TestDataType},
                           {"TestPairingAttributes", &T::TestPairingAttributes},
                           {"TestPairingDictType", &T::TestPairingDictType},
                           {"TestPairingUserDataType", &T::TestPairingUserDataType}});
    TPERTest::AppendTests(tests);
}

void TPERDomainTest::TestDataType()
{
    for (const auto& domain : ModelTypesOf<IPERDomain>(GetRoot().get(), &IPERModel::GetDomains)) {
        Check(domain->GetDataType() || domain->GetUserDataType() || domain->GetDictType(),
              QStringLiteral("No data type, user data type or dictionary type has been assigned."));
        CheckParamsOfDataType(*this, domain.get(), QStringLiteral("Domain"));
    }
}

void TPERDomainTest::TestPairingAttributes()
{
    for (const auto& domain : ModelTypesOf<IPERDomain>(GetRoot().get(), &IPERModel::GetDomains))
        Check(AllNameType<IPERAttribute>(domain->GetAttributes().get(), domain.get(),
                                         [](IPERAttribute* a) { return a->GetDomain(); }),
              QString());
}

void TPERDomainTest::TestPairingDictType()
{
    for (const auto& domain : ModelTypesOf<IPERDomain>(GetRoot().get(), &IPERModel::GetDomains)) {
        const auto type = domain->GetDictType();
        if (type) Check(HoldsId(type->GetDomains().get(), domain.get()), QString());
    }
}

void TPERDomainTest::TestPairingUserDataType()
{
    for (const auto& domain : ModelTypesOf<IPERDomain>(GetRoot().get(), &IPERModel::GetDomains)) {
        const auto type = domain->GetUserDataType();
        if (!type) continue;
        CheckThat(HoldsId(type->GetDomains().get(), domain.get()), [&] {
            return QStringLiteral("Error during pairing of Domain \"%1\" and User Data Type")
                .arg(domain->GetName());
        });
    }
}

// ---- diagrams ----------------------------------------------------------------------------------------

namespace {

// The rectangle of a shape as the line-end check reads it.
TShapeBounds BoundsOf(IWorkSpaceShape* shape)
{
    return TShapeBounds{shape->GetShapeLeft(), shape->GetShapeTop(), shape->GetWidth(), shape->GetHeight()};
}

} // namespace

void TPERWorkSpaceTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERWorkSpaceTest;
    AddOwnTests<T>(tests, {{"TestWorkSpaceLine", &T::TestWorkSpaceLine},
                           {"TestWorkSpaceObjectBaseId", &T::TestWorkSpaceObjectBaseId},
                           {"TestWorkSpaceShape", &T::TestWorkSpaceShape}});
    TPERTest::AppendTests(tests);
}

void TPERWorkSpaceTest::TestWorkSpaceLine()
{
    for (const auto& workSpace : ObjectsOf<IWorkSpace>(*this, PERObjectType::WorkSpace)) {
        const auto lines = workSpace->GetLines();
        for (int i = 0; lines && i < lines->GetCount(); ++i) {
            const auto line = ItemAs<IWorkSpaceLine>(lines.get(), i);
            if (!line) continue;
            CheckThat(line->GetWorkSpaceShape2() != nullptr, [&] {
                return QStringLiteral("Workspaceline \"%1\" in Workspace \"%2\" does not have Shape2")
                    .arg(line->GetName(), workSpace->GetName());
            });
            CheckThat(line->GetWorkSpaceShape1() != nullptr, [&] {
                return QStringLiteral("Workspaceline \"%1\" in Workspace \"%2\" does not have Shape1")
                    .arg(line->GetName(), workSpace->GetName());
            });
            CheckThat(line->GetParentBase() != nullptr, [&] {
                return QStringLiteral("Workspaceline %1 in Workspace \"%2\" does not have ParentBase")
                    .arg(line->GetName(), workSpace->GetName());
            });
        }
    }
}

void TPERWorkSpaceTest::TestWorkSpaceObjectBaseId()
{
    const auto check = [this](IQuilList* list) {
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto object = ItemAs<IWorkSpaceObject>(list, i);
            const auto shown = object ? object->GetParentBase() : nullptr;
            const auto stored = com::Query<IStoredParentBaseId>(object);
            if (!shown || !stored) continue;
            CheckThat(shown->GetId() == stored->GetStoredParentBaseId(), [&] {
                return QStringLiteral("ParentBase = \"%1\".\"%2\", ParentBaseID <> ParentBase.Id")
                    .arg(ClassNameOf(shown.get()), shown->GetName());
            });
        }
    };
    for (const auto& workSpace : ObjectsOf<IWorkSpace>(*this, PERObjectType::WorkSpace)) {
        check(workSpace->GetLines().get());
        check(workSpace->GetShapes().get());
    }
}

void TPERWorkSpaceTest::TestWorkSpaceShape()
{
    for (const auto& workSpace : ObjectsOf<IWorkSpace>(*this, PERObjectType::WorkSpace)) {
        const auto shapes = workSpace->GetShapes();
        for (int i = 0; shapes && i < shapes->GetCount(); ++i) {
            const auto shape = ItemAs<IWorkSpaceShape>(shapes.get(), i);
            if (!shape) continue;
            CheckThat(shape->GetParentBase() != nullptr, [&] {
                return QStringLiteral("Workspaceshape \"%1\" in Workspace \"%2\" does not have ParentBase")
                    .arg(shape->GetName(), workSpace->GetName());
            });
        }
    }
}

void TPERWorkSpaceRelationTest::AppendTests(std::vector<TTestEntry>& tests)
{
    using T = TPERWorkSpaceRelationTest;
    AddOwnTests<T>(tests,
                   {{"LinesOnShapes", &T::LinesOnShapes}, {"TestParentObjects", &T::TestParentObjects}});
    TPERTest::AppendTests(tests);
}

void TPERWorkSpaceRelationTest::LinesOnShapes()
{
    // A point on an edge's extension beyond a corner is not on the shape: the line would end in the
    // open.
    for (const auto& line : ObjectsOf<IWorkSpaceLine>(*this, PERObjectType::LineRelation)) {
        const int count = line->GetCountPoints();
        if (count == 0) continue;
        const auto checkEnd = [&](IWorkSpaceShape* shape, const QPoint& point) {
            if (!shape) return; // a missing shape is the workspace test's finding
            const TShapeBounds bounds = BoundsOf(shape);
            CheckThat(IsOnShapeEdge(point, bounds),
                      [&] { return LineNotOnEdgeMessage(line->GetName(), shape->GetName(), point, bounds); });
        };
        checkEnd(line->GetWorkSpaceShape1().get(), line->GetPoint(0));
        checkEnd(line->GetWorkSpaceShape2().get(), line->GetPoint(count - 1));
    }
}

void TPERWorkSpaceRelationTest::TestParentObjects()
{
    for (const auto& line : ObjectsOf<IWorkSpaceLine>(*this, PERObjectType::LineRelation)) {
        const auto shown = line->GetParentBase();
        if (!shown) continue;
        if (shown->GetObjectType() != PERObjectType::Relation) {
            Check(false,
                  QStringLiteral("Object %1 should be of type IPERRelation but it's not. It has OT %2.")
                      .arg(shown->GetName())
                      .arg(shown->GetObjectType()));
            continue;
        }
        const auto link = com::Query<IQuilLinkObject>(shown);
        const auto parent = link ? link->GetO1() : nullptr;
        const auto child = link ? link->GetO2() : nullptr;
        CheckThat(parent != nullptr, [&] {
            return QStringLiteral("Relationship %1 has not been assigned a parent entity.")
                .arg(shown->GetName());
        });
        CheckThat(child != nullptr, [&] {
            return QStringLiteral("Relationship %1 has not been assigned a child entity.")
                .arg(shown->GetName());
        });
        if (!parent || !child) continue;
        const auto shape1 = line->GetWorkSpaceShape1();
        const auto shape2 = line->GetWorkSpaceShape2();
        CheckThat(shape1 != nullptr, [&] {
            return QStringLiteral("Relationship %1 has not been assigned a parent entity shape.")
                .arg(line->GetName());
        });
        CheckThat(shape2 != nullptr, [&] {
            return QStringLiteral("Relationship %1 has not been assigned a child entity shape.")
                .arg(line->GetName());
        });
        if (!shape1 || !shape2) continue;
        CheckThat(SameObject(shape1->GetParentBase().get(), parent.get()), [&] {
            return QStringLiteral("Relationship %1, Parent shape does not match entity %2, \rWorkSpaceLine "
                                  "connects wrong "
                                  "objects")
                .arg(line->GetName(), parent->GetName());
        });
        CheckThat(SameObject(shape2->GetParentBase().get(), child.get()), [&] {
            return QStringLiteral(
                       "Relationship %1, Child shape does not match entity %2\rWorkSpaceLine connects wrong "
                       "objects")
                .arg(line->GetName(), child->GetName());
        });
    }
}

void TPERWorkSpaceShapeTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TPERWorkSpaceShapeTest>(tests,
                                        {{"TestParentObject", &TPERWorkSpaceShapeTest::TestParentObject}});
    TPERTest::AppendTests(tests);
}

void TPERWorkSpaceShapeTest::TestParentObject()
{
    for (const std::int32_t type : {PERObjectType::ShapeEntity, WorkSpaceObjectType::ShapeNote})
        for (const auto& shape : ObjectsOf<IWorkSpaceShape>(*this, type))
            CheckThat(shape->GetParentBase() != nullptr, [&] {
                return QStringLiteral("Shape \"%1\" has not been assigned a parent base object")
                    .arg(shape->GetName());
            });
}
