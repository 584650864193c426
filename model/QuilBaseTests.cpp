#include "model/QuilBaseTests.h"

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "model/Category.h"
#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/RootBaseIntf.h"
#include "model/common/ToDo.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "platform/com/Guid.h"
#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateLink.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOProperty.h"

#include <QStringList>

#include <algorithm>
#include <set>

namespace {

QString ClassOf(IUnknown* object)
{
    const auto scripting = com::Query<IQuilAO>(object);
    return scripting ? scripting->GetScriptClassName() : QString();
}

QString NameOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? base->GetName() : QString();
}

bool SameObjects(IUnknown* a, IUnknown* b)
{
    return a && b && com::Identity(a) == com::Identity(b);
}

bool HasAttributes(IQuilAOProperty* property, std::initializer_list<std::int32_t> attributes)
{
    if (!property || (property->GetDataType() & 0x7F) != QuilAOType::Dispatch) return false;
    return std::all_of(attributes.begin(), attributes.end(),
                       [property](std::int32_t a) { return property->HasAttribute(a); });
}

struct TPropertyValue {
    com::Ptr<IQuilAOProperty> Property;
    QuilAOVariant Value;
};

// The object-typed properties of the object that have the attributes, with their values.
std::vector<TPropertyValue> PropertiesWith(IQuilBase* object, std::initializer_list<std::int32_t> attributes)
{
    std::vector<TPropertyValue> result;
    const auto scripting = com::Query<IQuilAO>(object);
    const auto properties = com::Query<IPropertyList>(object);
    for (int i = 0; scripting && properties && i < properties->GetPropertyCount(); ++i) {
        const auto property = properties->GetPropertyDef(i);
        if (!HasAttributes(property.get(), attributes)) continue;
        TPropertyValue entry{property, {}};
        scripting->GetPropertyValueByIndex(i, entry.Value);
        result.push_back(std::move(entry));
    }
    return result;
}

com::Ptr<IQuilList> ListOfValue(const QuilAOVariant& value)
{
    if (value.Type == QuilAOType::Dispatch && value.DispatchValue) {
        if (const auto proxy = com::Query<IQuilListProxy>(value.DispatchValue)) return proxy->GetList();
        return com::Query<IQuilList>(value.DispatchValue);
    }
    if (value.Type == QuilAOType::List && value.ListValue) return com::Query<IQuilList>(value.ListValue);
    return nullptr;
}

// The value of the named property of the object; an empty value when it has none.
QuilAOVariant PropertyValue(IUnknown* object, const QString& name)
{
    QuilAOVariant value;
    const auto scripting = com::Query<IQuilAO>(object);
    const auto properties = com::Query<IPropertyList>(object);
    for (int i = 0; scripting && properties && i < properties->GetPropertyCount(); ++i)
        if (const auto property = properties->GetPropertyDef(i);
            property && property->GetName().compare(name, Qt::CaseInsensitive) == 0) {
            scripting->GetPropertyValueByIndex(i, value);
            break;
        }
    return value;
}

TBase* TBaseOf(IUnknown* object)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->AsObject() : nullptr;
}

bool ListFindsById(IQuilList* list, IQuilBase* object)
{
    if (!list || !object) return false;
    const GUID id = object->GetId();
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(list->Get(i)); item && item->GetId() == id) return true;
    return false;
}

} // namespace

// ---- suites -------------------------------------------------------------------------------------------

void TQuilTestSuite::AddTests()
{
    AddCase<TQuilAloneGrObjects>();
    AddCase<TCategoryTest>();
}

void TBaseTestSuite::AddTests()
{
    TQuilTestSuite::AddTests();
    AddCase<TQuilBaseTest>();
}

// ---- TQuilBaseTest ------------------------------------------------------------------------------------

void TQuilBaseTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TQuilBaseTest>(
        tests,
        {
            {"TestExistenceOfObjects", &TQuilBaseTest::TestExistenceOfObjects},
            {"TestExistenceOfObjectsInNoOwnedLists", &TQuilBaseTest::TestExistenceOfObjectsInNoOwnedLists},
            {"TestExistenceOfOwner", &TQuilBaseTest::TestExistenceOfOwner},
            {"TestDuplicityOfObject", &TQuilBaseTest::TestDuplicityOfObject},
            {"TestPairingOfOwner", &TQuilBaseTest::TestPairingOfOwner},
            {"TestPairingObjects", &TQuilBaseTest::TestPairingObjects},
            {"TestCorrectnessOfBaseTemplate", &TQuilBaseTest::TestCorrectnessOfBaseTemplate},
            {"TestRepletenessPropertyIQuilList", &TQuilBaseTest::TestRepletenessPropertyIQuilList},
            {"TestWorkSpaceShapeOwner", &TQuilBaseTest::TestWorkSpaceShapeOwner},
            {"TestDuplicityOfObjectInList", &TQuilBaseTest::TestDuplicityOfObjectInList},
            {"TestHashLists", &TQuilBaseTest::TestHashLists},
            {"CheckItemUniqueness", &TQuilBaseTest::CheckItemUniqueness},
            {"TestDestroyObjects", &TQuilBaseTest::TestDestroyObjects},
        });
    TQuilTestCase::AppendTests(tests);
}

void TQuilBaseTest::TestExistenceOfObjects()
{
    for (const auto& object : GetAllObjects())
        Check(object != nullptr, QStringLiteral("Object is nil"));
}

void TQuilBaseTest::TestExistenceOfObjectsInNoOwnedLists()
{
    for (const auto& object : GetAllObjects())
        for (const auto& [property, value] : PropertiesWith(object.get(), {cp_store, cp_list})) {
            const auto list = ListOfValue(value);
            for (int i = 0; list && i < list->GetCount(); ++i)
                Check(com::Query<IQuilBase>(list->Get(i)) != nullptr,
                      QStringLiteral("Parent Object %1.%2, Property %3, object is nil, ")
                          .arg(ClassOf(object.get()), NameOf(object.get()), property->GetName()));
        }
}

void TQuilBaseTest::TestExistenceOfOwner()
{
    for (const auto& object : GetAllObjects()) {
        if (com::Query<IQuilRootBase>(object)) continue;
        Check(object->GetOwner() != nullptr,
              QStringLiteral("%1.%2 Owner is NIL").arg(ClassOf(object.get()), NameOf(object.get())));
    }
}

void TQuilBaseTest::CheckIdsUnique(const TQuilObjects& objects, const QString& listName)
{
    std::vector<std::pair<QString, std::size_t>> ids;
    ids.reserve(objects.size());
    for (std::size_t i = 0; i < objects.size(); ++i)
        ids.emplace_back(com::GuidToString(objects[i]->GetId()), i);
    std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    bool duplicates = false;
    for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
        if (ids[i].first != ids[i + 1].first) continue;
        duplicates = true;
        IQuilBase* first = objects[ids[i].second].get();
        IQuilBase* second = objects[ids[i + 1].second].get();
        Check(false,
              QStringLiteral("Identical id for objects Class %1, Object \"%2\" and Class %3, Object \"%4\".")
                  .arg(ClassOf(first), NameOf(first), ClassOf(second), NameOf(second)));
    }
    if (duplicates)
        Check(false, QStringLiteral("List %1, Two objects with the same ID exist!").arg(listName));
}

void TQuilBaseTest::TestDuplicityOfObject()
{
    CheckIdsUnique(GetAllObjects(), QString());
}

void TQuilBaseTest::CheckOwners(IQuilBase* object, std::vector<IUnknown*>& path)
{
    path.push_back(com::Identity(object));
    const auto checkItem = [&](IQuilBase* item) {
        Check(SameObjects(item->GetOwner().get(), object),
              QStringLiteral("%1.%2Owner is not identical").arg(ClassOf(item), NameOf(item)));
        if (std::find(path.begin(), path.end(), com::Identity(item)) == path.end()) CheckOwners(item, path);
    };
    for (const auto& [property, value] : PropertiesWith(object, {cp_store})) {
        if (property->HasAttribute(cp_LinkOnly)) continue;
        if (property->HasAttribute(cp_list)) {
            const auto list = ListOfValue(value);
            for (int i = 0; list && i < list->GetCount(); ++i) {
                const auto item = com::Query<IQuilBase>(list->Get(i));
                Check(item != nullptr, QStringLiteral("Object = nil"));
                if (item) checkItem(item.get());
            }
        } else if (const auto item = com::Query<IQuilBase>(value.DispatchValue)) {
            checkItem(item.get());
        }
    }
    path.pop_back();
}

void TQuilBaseTest::TestPairingOfOwner()
{
    if (!FRoot) return;
    std::vector<IUnknown*> path;
    CheckOwners(FRoot.get(), path);
    if (!com::Query<IModel>(FRoot)) return;
    const auto holder = com::Query<IToDoItemsHolder>(FRoot);
    const auto items = holder ? holder->GetToDoItems() : nullptr;
    if (!items || items->GetCount() == 0) return;
    std::set<GUID> ids;
    for (const auto& object : GetAllObjects())
        ids.insert(object->GetId());
    for (int i = 0; i < items->GetCount(); ++i) {
        const auto item = com::Query<IToDO>(items->Get(i));
        const auto assigned = item ? item->GetObject() : nullptr;
        if (!assigned) continue;
        Check(
            ids.count(assigned->GetId()) != 0,
            QStringLiteral("ObjectAssigned to ToDo \"%1\" is not exists in Model.").arg(NameOf(item.get())));
    }
}

void TQuilBaseTest::TestPairingObjects()
{
    for (const auto& object : GetAllObjects()) {
        TBase* base = TBaseOf(object.get());
        const auto tpl = base ? base->GetClassTemplate() : nullptr;
        for (int l = 0; tpl && l < tpl->GetLinkCount(); ++l) {
            const auto link = tpl->GetLink(l);
            const auto opposite = link ? link->GetOpposite() : nullptr;
            if (!link || !opposite || link->GetOwned() || opposite->GetOwned()) continue;
            const QString name = QString::fromLatin1(link->GetTargetPropertyName());
            const QString back = QString::fromLatin1(link->GetPropertyName());
            if (name.isEmpty() || back.isEmpty()) continue;
            const QuilAOVariant value = PropertyValue(object.get(), name);
            if (const auto list = ListOfValue(value)) {
                for (int i = 0; i < list->GetCount(); ++i) {
                    const auto item = com::Query<IQuilBase>(list->Get(i));
                    if (!item) continue;
                    const QuilAOVariant backValue = PropertyValue(item.get(), back);
                    if (ListOfValue(backValue)) continue;
                    Check(SameObjects(backValue.DispatchValue.get(), object.get()),
                          QStringLiteral(
                              "Object \"%1.%2\" has a back link \"%3\" to object \"%4.%5\". However, main "
                              "link  \"%6\" of object \"%7.%8\" is missing.")
                              .arg(ClassOf(object.get()), NameOf(object.get()), name, ClassOf(item.get()),
                                   NameOf(item.get()), back, ClassOf(item.get()), NameOf(item.get())));
                }
            } else if (const auto held = com::Query<IQuilBase>(value.DispatchValue)) {
                const auto backList = ListOfValue(PropertyValue(held.get(), back));
                if (!backList) continue;
                Check(ListFindsById(backList.get(), object.get()),
                      QStringLiteral(
                          "Nonpaired objects \"%1.%2\" and\"%3.%4\", property \"%5\". Back link is missing.")
                          .arg(ClassOf(object.get()), NameOf(object.get()), ClassOf(held.get()),
                               NameOf(held.get()), name));
            }
        }
    }
}

void TQuilBaseTest::TestCorrectnessOfBaseTemplate()
{
    for (const auto& object : GetAllObjects()) {
        TBase* base = TBaseOf(object.get());
        const auto tpl = base ? base->GetClassTemplate() : nullptr;
        for (int l = 0; tpl && l < tpl->GetLinkCount(); ++l) {
            const auto link = tpl->GetLink(l);
            if (!link || link->GetOwned() || link->GetMany()) continue;
            const QString name = QString::fromLatin1(link->GetTargetPropertyName());
            const QuilAOVariant value = PropertyValue(object.get(), name);
            if (value.Type != QuilAOType::Dispatch || !value.DispatchValue) continue;
            Check(
                com::Query<IQuilBase>(value.DispatchValue) != nullptr,
                QStringLiteral("Object should support IQuilBase, Template = %1 Propertyname = %2, NextBase =")
                    .arg(QString::fromLatin1(tpl->GetName()), name));
        }
    }
}

void TQuilBaseTest::TestRepletenessPropertyIQuilList()
{
    for (const auto& object : GetAllObjects())
        for (const auto& [property, value] : PropertiesWith(object.get(), {cp_store, cp_list})) {
            const bool present = value.DispatchValue || value.ListValue;
            Check(present, QStringLiteral("Class %1, Object %2, property %3, is NIL")
                               .arg(ClassOf(object.get()), NameOf(object.get()), property->GetName()));
            if (!present) continue;
            Check(ListOfValue(value) != nullptr,
                  QStringLiteral("Class %1, Object %2, property %3, cpr.Original is NIL")
                      .arg(ClassOf(object.get()), NameOf(object.get()), property->GetName()));
        }
}

void TQuilBaseTest::TestWorkSpaceShapeOwner()
{
    for (const auto& object : GetAllObjects()) {
        const auto shape = com::Query<IWorkSpaceObject>(object);
        if (!shape) continue;
        const auto shown = shape->GetParentBase();
        Check(shown != nullptr, QStringLiteral("Parentbase = nil"));
        if (shown)
            Check(shown->GetId() == shape->GetParentBaseId(), QStringLiteral("ParetBase.ID <> ParentBaseID"));
    }
}

bool TQuilBaseTest::CheckListForDuplicates(IQuilList* list, IQuilBase* owner, const QString& listName)
{
    bool duplicates = false;
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(list->Get(i));
        if (!item) {
            Check(false, QStringLiteral("Object \"%1:%2\", List \"%3\", index \"%4\" is nil.")
                             .arg(ClassOf(owner), NameOf(owner), listName, QString::number(i)));
            return duplicates;
        }
        if (com::Query<IQuilLinkObject>(item) || com::Query<IWorkSpaceLine>(item)) continue;
        const GUID id = item->GetId();
        for (int k = i + 1; k < list->GetCount(); ++k) {
            const auto other = com::Query<IQuilBase>(list->Get(k));
            if (!other || other->GetId() != id) continue;
            Check(false, QStringLiteral("Identical id for objects %1 and %2")
                             .arg(NameOf(item.get()), NameOf(other.get())));
            duplicates = true;
            break;
        }
    }
    return duplicates;
}

void TQuilBaseTest::TestDuplicityOfObjectInList()
{
    for (const auto& object : GetAllObjects()) {
        const auto internal = com::Query<_IQuilBaseInternal>(object);
        for (const auto& lists : internal ? ListsOfList(internal->GetOwnedLists().get())
                                          : std::vector<com::Ptr<IInterfaceList>>{}) {
            const auto list = com::Query<IQuilList>(lists);
            const QString name = list ? list->GetName() : QString();
            if (CheckListForDuplicates(list.get(), object.get(), name))
                Check(false,
                      QStringLiteral("Object \"%1.%2\", List \"%3\", \rTwo objects with the same ID exists")
                          .arg(ClassOf(object.get()), NameOf(object.get()), name));
        }
        for (const auto& [property, value] : PropertiesWith(object.get(), {cp_store, cp_list, cp_LinkOnly})) {
            const auto list = ListOfValue(value);
            if (CheckListForDuplicates(list.get(), object.get(), property->GetName()))
                Check(false, QStringLiteral("Object \"%1.%2\", List \"%3\", Property \"%4\", \rTwo objects "
                                            "with the same ID exists")
                                 .arg(ClassOf(object.get()), NameOf(object.get()), list->GetName(),
                                      property->GetName()));
        }
    }
}

void TQuilBaseTest::TestHashLists()
{
    for (const auto& object : GetAllObjects())
        for (const auto& [property, value] : PropertiesWith(object.get(), {cp_store, cp_list})) {
            const auto list = ListOfValue(value);
            for (int i = 0; list && i < list->GetCount(); ++i) {
                const auto item = com::Query<IQuilBase>(list->Get(i));
                if (!item) continue;
                const auto found = com::Query<IQuilBase>(list->GetById(item->GetId()));
                Check(
                    found && found->GetId() == item->GetId(),
                    QStringLiteral("Owner object %1.%2, Property %3, object %4.%5 probably has invalid hash")
                        .arg(ClassOf(object.get()), NameOf(object.get()), property->GetName(),
                             ClassOf(item.get()), NameOf(item.get())));
            }
        }
}

void TQuilBaseTest::TestDestroyObjects()
{
    for (const auto& [object, property, owner] : CollectObjectsBeingDeleted(FRoot.get())) {
        const QString path =
            owner ? QStringLiteral("%1.%2").arg(ClassOf(owner.get()), NameOf(owner.get())) : QString();
        Check(false, QStringLiteral("Object \"%1.%2\" in object \"%3.%4\" is already destroyed")
                         .arg(ClassOf(object.get()), NameOf(object.get()), path,
                              property ? property->GetName() : QString()));
    }
}

// ---- TQuilAloneGrObjects --------------------------------------------------------------------------------

void TQuilAloneGrObjects::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TQuilAloneGrObjects>(tests,
                                     {
                                         {"TestEllipsed", &TQuilAloneGrObjects::TestEllipsed},
                                         {"TestQuadrangle", &TQuilAloneGrObjects::TestQuadrangle},
                                         {"TestSimpleText", &TQuilAloneGrObjects::TestSimpleText},
                                         {"TestLabelEllipsed", &TQuilAloneGrObjects::TestLabelEllipsed},
                                         {"TestLabelQudrangle", &TQuilAloneGrObjects::TestLabelQudrangle},
                                         {"TestNoteLine", &TQuilAloneGrObjects::TestNoteLine},
                                     });
    TQuilTestCase::AppendTests(tests);
}

void TQuilAloneGrObjects::CheckGraphicObjects(std::int32_t objectType, std::int32_t shapeType)
{
    const TQuilObjects shapes = GetObjectsOfType(shapeType);
    for (const auto& object : GetObjectsOfType(objectType)) {
        const GUID id = object->GetId();
        const bool shown = std::any_of(shapes.begin(), shapes.end(), [&id](const auto& shape) {
            const auto diagramObject = com::Query<IWorkSpaceObject>(shape);
            return diagramObject && diagramObject->GetParentBaseId() == id;
        });
        Check(shown, QStringLiteral("Graphical object \"%1.%2\" of ID \"%3\" doesn't have a shortcut.")
                         .arg(ClassOf(object.get()), NameOf(object.get()), com::GuidToString(id)));
    }
}

void TQuilAloneGrObjects::TestEllipsed()
{
    CheckGraphicObjects(ModelObjectType::Ellipse, WorkSpaceObjectType::ShapeEllipse);
}

void TQuilAloneGrObjects::TestQuadrangle()
{
    CheckGraphicObjects(ModelObjectType::Rectangle, WorkSpaceObjectType::ShapeRectangle);
}

void TQuilAloneGrObjects::TestSimpleText()
{
    CheckGraphicObjects(ModelObjectType::SimpleText, WorkSpaceObjectType::ShapeSimpleText);
}

void TQuilAloneGrObjects::TestLabelEllipsed()
{
    CheckGraphicObjects(ModelObjectType::LabelEllipse, WorkSpaceObjectType::ShapeLabelEllipse);
}

void TQuilAloneGrObjects::TestLabelQudrangle()
{
    CheckGraphicObjects(ModelObjectType::LabelQuadrangle, WorkSpaceObjectType::ShapeLabelQuadrangle);
}

void TQuilAloneGrObjects::TestNoteLine()
{
    CheckGraphicObjects(ModelObjectType::NoteLine, WorkSpaceObjectType::LineNote);
}

// ---- TCategoryTest ----------------------------------------------------------------------------------------

void TCategoryTest::AppendTests(std::vector<TTestEntry>& tests)
{
    AddOwnTests<TCategoryTest>(tests, {{"TestBackLink", &TCategoryTest::TestBackLink}});
    TQuilTestCase::AppendTests(tests);
}

void TCategoryTest::TestBackLink()
{
    for (const auto& object : GetObjectsOfType(ModelObjectType::Category)) {
        const auto category = com::Query<ICategory>(object);
        const auto members = category ? category->GetObjects() : nullptr;
        for (int i = 0; members && i < members->GetCount(); ++i) {
            const auto member = com::Query<IQuilBase>(members->Get(i));
            if (!member) continue;
            const auto held =
                com::Query<IQuilBase>(PropertyValue(member.get(), QStringLiteral("Category")).DispatchValue);
            Check(held && held->GetId() == object->GetId(),
                  QStringLiteral("Object \"%1.%2\" does not have a backlink to category \"%3\".")
                      .arg(ClassOf(member.get()), NameOf(member.get()), NameOf(object.get())));
        }
    }
}
