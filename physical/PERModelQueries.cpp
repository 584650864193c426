// The physical model's refreshes after object messages, its queries for forms and verification and
// the choice of an object's edit object with the list the form navigates through.

#include "core/QuilException.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/EditObjectFactories.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "physical/PERMigrationSettings.h"
#include "physical/PERModel.h"
#include "physical/PERUserIntf.h"
#include "physical/PERViewIntf.h"
#include "scripting/QuilAOProperty.h"

namespace {

constexpr std::int32_t kPERDatabaseObjectType = 53000;

// Every object held by the object's list properties that carry the codes 1, 4, 55 and 2.
std::vector<com::Ptr<IQuilBase>> PERListedObjects(IQuilBase* object)
{
    std::vector<com::Ptr<IQuilBase>> found;
    TBase* base = object ? object->AsObject() : nullptr;
    if (!base) return found;
    for (int i = 0; i < base->GetPropertyCount(); ++i) {
        const auto property = base->GetPropertyDef(i);
        if (!property || property->GetDataType() != QuilAOType::Dispatch) continue;
        if (!property->HasAttribute(1) || !property->HasAttribute(4) || !property->HasAttribute(55) ||
            !property->HasAttribute(2))
            continue;
        const auto list = base->GetListProperty(property->GetName().toLatin1());
        for (int e = 0; list && e < list->GetCount(); ++e)
            if (const auto item = com::Query<IQuilBase>(list->Get(e))) found.push_back(item);
    }
    return found;
}

void PERAnnounceModified(IQuilBase* object)
{
    if (object) object->NotifyRootKind(ObjectMessageKind::Changed);
}

void PERAnnounceList(IQuilList* list)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        PERAnnounceModified(com::Query<IQuilBase>(list->Get(i)).get());
}

bool PERIsShownTable(std::int32_t type)
{
    return type == PERObjectType::Entity || type == PERObjectType::View ||
           type == PERObjectType::MaterializedView;
}

} // namespace

TPERModelServices& PERModelServices()
{
    static TPERModelServices services;
    return services;
}

std::int32_t TPERModel::GetFullNameMode()
{
    const auto definition = GetDatabaseDef();
    return definition ? definition->GetFullNameMode() : 0;
}

void TPERModel::HandleObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                    const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                    std::int32_t parameter)
{
    TModel::HandleObjectMessage(sender, objectId, ownerId, transactionId, objectType, kind, parameter);
    const std::int32_t fullNameMode = GetFullNameMode();
    const bool qualifier = (objectType == PERObjectType::User && fullNameMode == 1) ||
                           (objectType == PERObjectType::Schema && fullNameMode == 2) ||
                           (objectType == kPERDatabaseObjectType && fullNameMode == 3);
    if (kind == ObjectMessageKind::Removed || kind == ObjectMessageKind::Removing) {
        const bool handled = objectType == PERObjectType::Attribute || objectType == PERObjectType::Index ||
                             objectType == PERObjectType::ViewAttribute || qualifier;
        if (!handled) return;
    }
    const auto workSpaces = AllWorkSpaces();
    const auto notifyShapes = [&](const GUID& id) {
        for (const auto& workSpace : workSpaces)
            workSpace->NotifyShapesOfObject(id, ObjectMessageKind::Changed);
    };
    const auto announceViewColumns = [&](IPERViewAttributeSource* source) {
        if (source && kind == ObjectMessageKind::Changed) PERAnnounceList(source->GetViewAttributes().get());
    };
    switch (objectType) {
    case PERObjectType::Entity:
    case PERObjectType::View:
    case PERObjectType::MaterializedView:
        notifyShapes(objectId);
        break;
    case PERObjectType::Attribute:
        notifyShapes(ownerId);
        announceViewColumns(com::Query<IPERViewAttributeSource>(FindObjectById(objectId)).get());
        break;
    case PERObjectType::ViewAttribute:
        notifyShapes(ownerId);
        announceViewColumns(com::Query<IPERViewAttributeSource>(FindObjectById(objectId)).get());
        break;
    case PERObjectType::Relation:
        for (const auto& workSpace : workSpaces)
            workSpace->NotifyLinesOfObject(objectId, ObjectMessageKind::Changed);
        break;
    case PERObjectType::KeyConstraint:
        notifyShapes(ownerId);
        break;
    case PERObjectType::Index:
        if (kind != ObjectMessageKind::Removing) notifyShapes(ownerId);
        break;
    case PERObjectType::User:
    case PERObjectType::Schema:
    case kPERDatabaseObjectType: {
        if (!qualifier) break;
        // The objects the qualifier names get their full names again.
        const auto found = FindObjectById(objectId);
        if (!found) break;
        for (const auto& object : PERListedObjects(found.get()))
            PERAnnounceModified(object.get());
        // A user's memberships show its name too: the groups it belongs to refresh.
        if (const auto user = com::Query<IUser>(found)) PERAnnounceList(user->GetParents().get());
        break;
    }
    default:
        break;
    }
}

com::Ptr<IQuilList> TPERModel::GetQualifiedObjects(const GUID& id, std::int32_t objectType)
{
    com::Ptr<IQuilBase> qualifier;
    if (objectType == PERObjectType::User)
        qualifier = com::Query<IQuilBase>(FUsers->GetById(id));
    else if (objectType == PERObjectType::Schema)
        qualifier = com::Query<IQuilBase>(FSchemas->GetById(id));
    else if (objectType == kPERDatabaseObjectType)
        qualifier = FindObjectById(id);
    const auto internal = com::Query<_IQuilBaseInternal>(qualifier);
    if (!internal) return nullptr;
    const auto result = Create<TQuilList>();
    const auto lists = internal->GetNotOwnedLists();
    for (int l = 0; lists && l < lists->GetCount(); ++l) {
        const auto list = com::Query<IQuilList>(lists->Get(l));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const auto object = com::Query<IQuilBase>(list->Get(i));
            if (object && PERIsShownTable(object->GetObjectType())) result->Add(object.get());
        }
    }
    return com::Ptr<IQuilList>(result.get());
}

QList<GUID> TPERModel::GetShapesUsing(std::int32_t typeObjectType, const GUID& id, const GUID& workSpaceId)
{
    QList<GUID> shapes;
    const auto workSpace = FindWorkSpaceById(workSpaceId);
    if (!workSpace) return shapes;
    const auto uses = [&](IPERAttribute* column) -> bool {
        com::Ptr<IQuilBase> type;
        switch (typeObjectType) {
        case PERObjectType::Domain:
            type = column->GetDomain();
            break;
        case PERObjectType::UserDataType:
            type = com::Query<IQuilBase>(column->GetUserDataType());
            break;
        case PERObjectType::DictType:
            type = column->GetDictType();
            break;
        default:
            break;
        }
        return type && type->GetId() == id;
    };
    for (int i = 0; i < workSpace->GetShapeCount(); ++i) {
        const auto shape = workSpace->GetShape(i);
        if (!shape || shape->GetObjectType() != PERObjectType::ShapeEntity) continue;
        const auto table = com::Query<IPEREntity>(shape->GetParentBase());
        const auto columns = table ? table->GetAttributes() : nullptr;
        bool used = false;
        for (int c = 0; !used && columns && c < columns->GetCount(); ++c)
            if (const auto column = com::Query<IPERAttribute>(columns->Get(c))) used = uses(column.get());
        if (used && !shapes.contains(shape->GetId())) shapes << shape->GetId();
    }
    return shapes;
}

com::Ptr<IQuilList> TPERModel::GetEditNavigationList(IQuilBase* object)
{
    using namespace PERObjectType;
    if (!object) return nullptr;
    const auto owner = object->GetOwner();
    const auto ownerList = [&](auto getter) -> com::Ptr<IQuilList> { return getter(owner.get()); };
    switch (object->GetObjectType()) {
    case Attribute:
        return ownerList([](IQuilBase* o) {
            const auto table = com::Query<IPEREntity>(o);
            return table ? table->GetAttributes() : nullptr;
        });
    case KeyConstraint:
        return ownerList([](IQuilBase* o) {
            const auto table = com::Query<IPEREntity>(o);
            return table ? table->GetKeys() : nullptr;
        });
    case Index:
        return ownerList([](IQuilBase* o) {
            const auto table = com::Query<IPEREntity>(o);
            return table ? table->GetIndexes() : nullptr;
        });
    case TriggerEntity:
    case TriggerView:
    case CheckConstraintEntity:
    case CheckConstraintAttribute:
    case CheckConstraintDomain:
    case ViewAttribute: {
        // The list of the owner that holds the object.
        const auto internal = com::Query<_IQuilBaseInternal>(owner);
        const auto lists = internal ? internal->GetOwnedLists() : nullptr;
        for (int l = 0; lists && l < lists->GetCount(); ++l) {
            const auto list = com::Query<IQuilList>(lists->Get(l));
            if (list && list->IndexOfId(object->GetId()) >= 0) return list;
        }
        return nullptr;
    }
    case DataType: {
        const auto definition = GetDatabaseDef();
        return definition ? definition->GetDataTypes() : nullptr;
    }
    case PERObjectType::Verificator:
    case 1043:
        return GetVerificators();
    case PERObjectType::CodeGenerator:
        return GetCodeGenerators();
    case PERObjectType::Model:
    case InstanceUserGroupRelation:
        return nullptr;
    default: {
        IQuilList* list = CollectionOf(object->GetObjectType());
        return com::Ptr<IQuilList>(list);
    }
    }
}

com::Ptr<IUnknown> TPERModel::CreateEditObjectById(const GUID& id)
{
    if (auto edit = TModel::CreateEditObjectById(id)) return edit;
    const auto object = FindObjectById(id);
    if (!object) return nullptr;
    throw EQuilInternalException(
        QStringLiteral("Error in TPERModel.CreateSingleEditObject, EditObject = nil"));
}

com::Ptr<IUnknown> TPERModel::CreateWorkSpaceEditObject(const GUID& workSpaceId)
{
    const auto workSpace = com::Query<IQuilBase>(FindWorkSpaceById(workSpaceId));
    if (!workSpace)
        throw EQuilException(
            QStringLiteral("Workspace has not been found!"),
            QStringLiteral(
                "It's not possible to find selected workspace in model, edit will not be allowed."),
            1025, 5, 0);
    return CreateRegisteredEditObject(GetModelKind(), Self(), workSpace.get());
}

bool TPERModel::NullAttributesAllowedInPK()
{
    return AllowNullAttributesInPK() && PERMigrationSettings().AllowNullAttributesInKeys;
}

bool TPERModel::NullAttributesAllowedInAK()
{
    return AllowNullAttributesInAK() && PERMigrationSettings().AllowNullAttributesInKeys;
}

void TPERModel::SynchronizeForeignKeyDataTypes()
{
    for (int i = 0; i < FRelations->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(FRelations->Get(i));
        const auto keys = relation ? relation->GetForeignKeys() : nullptr;
        for (int k = 0; keys && k < keys->GetCount(); ++k)
            if (const auto key = com::Query<IPERForeignKey>(keys->Get(k)))
                key->SynchronizeChildAttribute(true);
    }
}
