#include "metamodel/MDClass.h"

#include "core/QuilList.h"
#include "metamodel/MDAssociation.h"
#include "metamodel/MDMembers.h"
#include "model/Model.h"
#include "platform/com/Guid.h"

#include <set>

using namespace mdmembers;

namespace {

constexpr std::int32_t kMDClassNoteLineType = 1003;
constexpr std::int32_t kMDClassToDoType = 1004;
constexpr std::int32_t kMDClassCategoryType = 1006;
constexpr std::int32_t kMDWhite = 16777215;
constexpr int kParentSlot = 0;
constexpr int kCategorySlot = 1;

com::Ptr<IQuilList> NewMDObjectList()
{
    return com::Ptr<IQuilList>(Create<TQuilList>().get());
}

void AddMDClassLinkOnce(IQuilList* list, IQuilBase* object)
{
    if (list && object && list->IndexOfId(object->GetId()) < 0) list->Add(object);
}

void AppendMDItems(IQuilList* target, IQuilList* source)
{
    for (int i = 0; source && i < source->GetCount(); ++i)
        target->Add(source->Get(i).get());
}

} // namespace

QString MDClassIdMemberGuid()
{
    return com::GuidToString(com::NameGuid(QStringLiteral("{9271VUZ3-26CD-432C-A767-5AA45C2DE622}")));
}

TMDClass::TMDClass(IQuilBase* owner, const QByteArray& scriptClassName) : TMDBase(owner, scriptClassName)
{
    FAssociations = NewMDList(FNotOwnedLists.get(), QStringLiteral("Associations"));
    FNoteLines = NewMDList(FNotOwnedLists.get(), QStringLiteral("Note lines"));
    FProperties = NewMDList(FOwnedLists.get(), QStringLiteral("Properties"));
    FMethods = NewMDList(FOwnedLists.get(), QStringLiteral("Methods"));
    FChildGeneralizations = NewMDList(FNotOwnedLists.get(), QStringLiteral("ChildGeneralizations"));
    FToDoItems = NewMDList(FNotOwnedLists.get(), QStringLiteral("ToDoItems"));
    PutMDSlot(FNotOwnedObjects.get(), kParentSlot, nullptr);
    PutMDSlot(FNotOwnedObjects.get(), kCategorySlot, nullptr);
}

void* TMDClass::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICopyExtended, ICategorySupport, IToDoItemsHolder, IMDClassInheritance,
                                     IMDClass>(this, iid))
        return p;
    return TMDBase::GetInterface(iid);
}

// ---- children ---------------------------------------------------------------------------------------

com::Ptr<IQuilBase> TMDClass::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    switch (objectType) {
    case kMDClassToDoType:
        if (const TBaseClass* cls = CommonModelObjectClass(objectType))
            return CreateObjectOfClass(*cls, temp, init, factoryName);
        return nullptr;
    case MDObjectType::Property:
        return CreateObjectOfClass(BaseClassOf<TMDProperty>(), temp, init, factoryName);
    case MDObjectType::Method:
        return CreateObjectOfClass(BaseClassOf<TMDMethod>(), temp, init, factoryName);
    default:
        return nullptr;
    }
}

QString TMDClass::GenerateNameInRoot(IQuilBase* object)
{
    const std::int32_t type = object ? object->GetObjectType() : 0;
    if (type == MDObjectType::Property) return QStringLiteral("Property%1").arg(++FPropertyNameCounter);
    if (type == MDObjectType::Method) return QStringLiteral("Method%1").arg(++FMethodNameCounter);
    return TMDBase::GenerateNameInRoot(object);
}

QString TMDClass::GenerateChildName(IQuilBase* child)
{
    const std::int32_t type = child ? child->GetObjectType() : 0;
    if (type == MDObjectType::Property || type == MDObjectType::Method) return GenerateNameInRoot(child);
    return TMDBase::GenerateChildName(child);
}

void TMDClass::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    if (object->GetObjectType() == MDObjectType::Property) FProperties->Add(object);
    if (object->GetObjectType() == MDObjectType::Method) FMethods->Add(object);
    RegisterInMDModel(object);
}

// ---- links ------------------------------------------------------------------------------------------

void TMDClass::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t flags)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case kMDClassNoteLineType:
        AddMDClassLinkOnce(FNoteLines.get(), object);
        break;
    case kMDClassToDoType:
        AddMDClassLinkOnce(FToDoItems.get(), object);
        break;
    case kMDClassCategoryType:
        SetCategory(com::Query<ICategory>(object).get());
        break;
    case MDObjectType::Association:
        AddMDClassLinkOnce(FAssociations.get(), object);
        break;
    case MDObjectType::Generalization: {
        // Without a link kind the end the class is at decides: O1 is the parent, O2 the child.
        std::int32_t kind = flags;
        if (kind == 0)
            if (const auto link = com::Query<IQuilLinkObject>(object)) {
                const auto o1 = link->GetO1();
                const auto o2 = link->GetO2();
                kind = o1 && o1->GetId() == GetId() ? 1 : o2 && o2->GetId() == GetId() ? 2 : 0;
            }
        if (kind == 1) AddChildGeneralization(object);
        if (kind == 2) LinkParentGeneralization(object);
        break;
    }
    default:
        break;
    }
}

void TMDClass::DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag)
{
    if (!object) {
        if (flag == kMDClassCategoryType) SetCategory(nullptr);
        return;
    }
    switch (object->GetObjectType()) {
    case kMDClassNoteLineType:
        FNoteLines->Remove(object);
        break;
    case kMDClassToDoType:
        FToDoItems->Remove(object);
        break;
    case kMDClassCategoryType:
        SetCategory(nullptr);
        break;
    case MDObjectType::Association:
        FAssociations->Remove(object);
        break;
    case MDObjectType::Generalization: {
        const auto parent = GetParentGeneralization();
        if (parent && parent->GetId() == object->GetId())
            ClearParentGeneralization();
        else
            RemoveChildGeneralization(object);
        break;
    }
    default:
        TMDBase::DoRemoveObjectLink(object, name, flag);
        break;
    }
}

com::Ptr<IMDGeneralization> TMDClass::GetParentGeneralization()
{
    return com::Query<IMDGeneralization>(MDSlot(FNotOwnedObjects.get(), kParentSlot));
}

void TMDClass::SetParentGeneralization(IMDGeneralization* value)
{
    PutMDSlot(FNotOwnedObjects.get(), kParentSlot, value);
}

void TMDClass::LinkParentGeneralization(IUnknown* object)
{
    SetParentGeneralization(com::Query<IMDGeneralization>(object).get());
}

void TMDClass::AddChildGeneralization(IQuilBase* object)
{
    AddMDClassLinkOnce(FChildGeneralizations.get(), object);
}

void TMDClass::RemoveChildGeneralization(IQuilBase* object)
{
    if (object) FChildGeneralizations->Remove(object);
}

com::Ptr<ICategory> TMDClass::GetCategory()
{
    return com::Query<ICategory>(MDSlot(FNotOwnedObjects.get(), kCategorySlot));
}

void TMDClass::SetCategory(ICategory* category)
{
    PutMDSlot(FNotOwnedObjects.get(), kCategorySlot, category);
}

std::int32_t TMDClass::GetCategoryColor()
{
    const auto category = GetCategory();
    return category ? category->GetColor() : kMDWhite;
}

// ---- lifecycle --------------------------------------------------------------------------------------

void TMDClass::InitNewObject()
{
    TMDBase::InitNewObject();
    FExternal = true;
    FClassID = com::CreateGuid();
}

void TMDClass::ConsolidateReferences()
{
    FPropertyNameCounter = MDHighestSuffix(FProperties.get(), QStringLiteral("Property"));
    FMethodNameCounter = MDHighestSuffix(FMethods.get(), QStringLiteral("Method"));
    TMDBase::ConsolidateReferences();
}

void TMDClass::AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager* copyManager)
{
    if (copyManager && !copyManager->GetExternal() && FOwner) FOwner->ObjectCreated(Self());
    if (auto* model = dynamic_cast<TModel*>(GetRoot() ? GetRoot()->AsObject() : nullptr))
        SetName(model->MakeUniqueObjectName(Self(), original ? original->GetName() : GetName()));
}

// ---- hierarchy --------------------------------------------------------------------------------------

com::Ptr<IMDClass> TMDClass::GetParentClass()
{
    const auto link = com::Query<IQuilLinkObject>(GetParentGeneralization());
    return link ? com::Query<IMDClass>(link->GetO1()) : nullptr;
}

std::vector<com::Ptr<IMDClass>> TMDClass::Ancestors()
{
    std::vector<com::Ptr<IMDClass>> chain;
    std::set<GUID> seen{GetId()};
    for (auto parent = GetParentClass(); parent && seen.insert(parent->GetId()).second;
         parent = parent->GetParentClass())
        chain.push_back(parent);
    return chain;
}

void TMDClass::CollectProperties(IQuilList* list)
{
    AppendMDItems(list, FProperties.get());
    for (const auto& ancestor : Ancestors())
        AppendMDItems(list, ancestor->GetProperties().get());
}

void TMDClass::CollectMethods(IQuilList* list)
{
    AppendMDItems(list, FMethods.get());
    for (const auto& ancestor : Ancestors())
        AppendMDItems(list, ancestor->GetMethods().get());
}

std::int32_t TMDClass::CountDynamicProperties()
{
    const auto countOwn = [](IQuilList* properties) {
        std::int32_t count = 0;
        for (int i = 0; properties && i < properties->GetCount(); ++i)
            if (const auto property = com::Query<IMDProperty>(properties->Get(i));
                property && property->GetDynamic())
                ++count;
        return count;
    };
    std::int32_t count = countOwn(FProperties.get());
    for (const auto& ancestor : Ancestors())
        count += countOwn(ancestor->GetProperties().get());
    return count;
}

void TMDClass::RenumberProperties()
{
    const auto parent = com::Query<IMDClassInheritance>(GetParentClass());
    std::int32_t number = parent ? parent->CountDynamicProperties() + 1 : 1;
    for (int i = 0; i < FProperties->GetCount(); ++i) {
        const auto property = com::Query<IMDProperty>(FProperties->Get(i));
        const auto numbered = com::Query<IMDPropertyNumber>(property);
        if (!property || !numbered || property->GetConstantName().trimmed().isEmpty()) continue;
        numbered->SetPropertyNumber(number++);
    }
}

com::Ptr<IQuilList> TMDClass::GetInheritedProperties()
{
    auto list = NewMDObjectList();
    for (const auto& ancestor : Ancestors())
        AppendMDItems(list.get(), ancestor->GetProperties().get());
    return list;
}

com::Ptr<IQuilList> TMDClass::GetInheritedMethods()
{
    auto list = NewMDObjectList();
    for (const auto& ancestor : Ancestors())
        AppendMDItems(list.get(), ancestor->GetMethods().get());
    return list;
}

com::Ptr<IQuilList> TMDClass::GetAllProperties()
{
    auto list = NewMDObjectList();
    AppendMDItems(list.get(), FProperties.get());
    for (int i = 0; i < FAssociations->GetCount(); ++i) {
        const auto association = com::Query<IMDAssociation>(FAssociations->Get(i));
        const auto ends = com::Query<IQuilLinkObject>(association);
        if (!association || !ends) continue;
        const auto o1 = ends->GetO1();
        const bool isO1 = o1 && o1->GetId() == GetId();
        if (isO1 ? !association->GetNavigable2() : !association->GetNavigable1()) continue;
        const auto property = Create<TMDAssociationProperty>(static_cast<IMDClass*>(this), association.get());
        AppendMDItems(property->GetAttributes().get(),
                      (isO1 ? association->GetAttributes1() : association->GetAttributes2()).get());
        list->Add(static_cast<IMDProperty*>(property.get()));
    }
    return list;
}

bool TMDClass::HasExternalMemberOfPackage(const GUID& packageId)
{
    const auto properties = GetAllProperties();
    for (int i = 0; i < properties->GetCount(); ++i)
        if (const auto member = com::Query<IMDMember>(properties->Get(i)))
            if (member->GetExternal() && member->GetQuilPackageID() == packageId) return true;
    for (int i = 0; i < FMethods->GetCount(); ++i)
        if (const auto member = com::Query<IMDMember>(FMethods->Get(i)))
            if (member->GetExternal() && member->GetQuilPackageID() == packageId) return true;
    return false;
}

bool TMDClass::HasExternalMemberOfModelPackage()
{
    const auto model = MDModelOf(Self());
    return model && HasExternalMemberOfPackage(model->GetPackageID());
}

// ---- script members ---------------------------------------------------------------------------------

void TMDClassFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using C = IMDClass;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TMDClassFactory"));
    r.Function("GetAllProperties", "{6098921A-383A-4C42-8534-900BED680EA6}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = MDDispatchOf(RequiredInterface<IMDClass>(call.Object)->GetAllProperties());
               });
    r.Property("OT", "{E848C6E5-5DE7-4DFC-AEF5-F895A1621595}", Integer, &MDIntGet<C, &C::GetOT>,
               &MDIntSet<C, &C::SetOT>)
        .Attributes({cp_store});
    r.Property("FactoryClassName", "{D375A8FD-A815-4478-8184-D8A1C14C22C8}", String,
               &MDAnsiGet<C, &C::GetFactoryClassName>, &MDAnsiSet<C, &C::SetFactoryClassName>)
        .Attributes({cp_store});
    r.Property(
         "CountReferences", "{F643B279-BFC9-44EC-BE8F-3E5909585022}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(RequiredInterface<IMDClass>(object)->GetCountReferences() != 0);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             std::int32_t number = 0;
             if (MDIntegerOf(value, number))
                 RequiredInterface<IMDClass>(object)->SetCountReferences(
                     static_cast<std::uint8_t>(number & 0xFF));
         })
        .Attributes({cp_store});
    r.Property("MDInterfaceName", "{C6B560B2-4C22-4F06-854C-FBE904F6BFB7}", String,
               &MDAnsiGet<C, &C::GetMDInterfaceName>, &MDAnsiSet<C, &C::SetMDInterfaceName>)
        .Attributes({cp_store});
    r.Property("UseTLB", "{53DD3EF2-C6C1-43C3-9ED7-1A0C74529823}", Boolean, &MDBoolGet<C, &C::GetUseTLB>,
               &MDBoolSet<C, &C::SetUseTLB>)
        .Attributes({cp_store});
    r.Property("Description", "{67BC694C-FAD8-4444-83F0-AE518CD1304C}", WideString,
               &MDWideGet<C, &C::GetDescription>, &MDWideSet<C, &C::SetDescription>)
        .Attributes({cp_store});
    r.Property("Notes", "{CE3AF7F0-15F1-4D81-8B22-474626478F9D}", WideString, &MDWideGet<C, &C::GetNotes>,
               &MDWideSet<C, &C::SetNotes>)
        .Attributes({cp_store});
    r.Property("ClassID", MDClassIdMemberGuid(), String, &MDGuidGet<C, &C::GetClassID>,
               &MDGuidSet<C, &C::SetClassID>)
        .Attributes({cp_store, cp_NotForCopy});
    r.Property("External", "{0CB9DC83-E4BF-4331-8530-4761E611ACEB}", Boolean, &MDBoolGet<C, &C::GetExternal>,
               &MDBoolSet<C, &C::SetExternal>)
        .Attributes({cp_store});
    r.Property("DefaultName", "{B207EE04-C199-4902-AF71-CBE1EF67DCA1}", WideString,
               &MDWideGet<C, &C::GetDefaultName>, &MDWideSet<C, &C::SetDefaultName>)
        .Attributes({cp_store});
    r.Property("Abstract", "{DA17B4A1-36CF-4D22-AE2D-6E859C944232}", Boolean, &MDBoolGet<C, &C::GetAbstract>,
               &MDBoolSet<C, &C::SetAbstract>)
        .Caption("Abstract")
        .Attributes({cp_store});
    r.Property("QuilAOClassCaption", "{F4EC7EE6-D06E-4EFC-81DC-7159C25D6FF1}", WideString,
               &MDWideGet<C, &C::GetQuilAOClassCaption>, &MDWideSet<C, &C::SetQuilAOClassCaption>)
        .Caption("QuilAOClassCaption")
        .Attributes({cp_store, cp_editable});
    r.Property("Associations", "{055E0FC0-09F7-4F7D-9D4F-C38D03D093C8}", Dispatch,
               &MDListGet<C, &C::GetAssociations>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly});
    r.Property(
         "ParentGeneralization", "{B227FD8C-68A1-4225-AB99-AA7D464BDCFB}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = MDDispatchOf(RequiredInterface<IMDClass>(object)->GetParentGeneralization());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto generalization = MDArgAs<IMDGeneralization>(value);
             RequiredInterface<IMDClass>(object)->SetParentGeneralization(generalization.get());
         })
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindInside});
    r.Property("Methods", "{AB47D20B-1C47-4038-B77F-1D8BF9BF5CD0}", Dispatch, &MDListGet<C, &C::GetMethods>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("Properties", "{D57B0FA6-983C-4CBB-BD36-921059B4A953}", Dispatch,
               &MDListGet<C, &C::GetProperties>)
        .ReadOnly()
        .Attributes({cp_store, cp_list});
    r.Property("ChildGeneralizations", "{FC5F16C1-65B7-491F-9108-FB10889FFB61}", Dispatch,
               &MDListGet<C, &C::GetChildGeneralizations>)
        .ReadOnly()
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
    r.Property(
         "Category", "{091C8299-513F-47F2-9B6B-5D6DD3F00A31}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = MDDispatchOf(RequiredInterface<ICategorySupport>(object)->GetCategory());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             const auto category = MDArgAs<ICategory>(value);
             RequiredInterface<ICategorySupport>(object)->SetCategory(category.get());
         })
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
    r.Property("ToDoItems", "{D4EAD197-7315-4C6B-8C39-8F43672A1F8A}", Dispatch,
               &MDListGet<C, &C::GetToDoItems>)
        .ReadOnly()
        .Caption("To Do")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned});
}
