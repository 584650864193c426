#include "model/Category.h"

#include "core/QuilList.h"
#include "model/QuilListOfLists.h"
#include "model/workspace/WorkSpaceIntf.h"

namespace {

com::Ptr<IQuilList> NewList(const QString& name)
{
    com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
    list->SetName(name);
    return list;
}

ICategory* CategoryOf(TQuilAO* object)
{
    return dynamic_cast<ICategory*>(object);
}

com::Ptr<IQuilList> CategoriesOfRoot(TBase* object)
{
    const auto model = com::Query<IModelCategories>(object->GetRoot());
    return model ? model->GetCategories() : nullptr;
}

// Removes the last entry that is object itself.
void RemoveLast(IQuilList* list, IQuilBase* object)
{
    if (!list || !object) return;
    const auto wanted = com::Identity(object);
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        if (com::Identity(list->Get(i).get()) == wanted) {
            list->Delete(i);
            return;
        }
    }
}

} // namespace

std::int32_t CategoryPaletteColor(int count)
{
    if (count <= 0) return kCategoryPalette[0];
    return kCategoryPalette[static_cast<std::size_t>(count) % kCategoryPalette.size()];
}

// ---- TCategory ---------------------------------------------------------------------------------

TCategory::TCategory(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Category"));
    FObjects = NewList(QStringLiteral("Objects"));
    FColor = kWhiteColor;
    FToDoItems = NewList(QStringLiteral("ToDoItems"));
    FNotOwnedLists->Add(FObjects.get());
    FNotOwnedLists->Add(FToDoItems.get());
}

void* TCategory::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IToDoItemsHolder, ICategory>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

void TCategory::SetToDoItems(IQuilList* list)
{
    if (list == FToDoItems.get()) return;
    // The not-owned lists name the list that is in use, so the tree's clean-up reaches it.
    if (FToDoItems) FNotOwnedLists->Remove(FToDoItems.get());
    FToDoItems = list;
    if (FToDoItems) FNotOwnedLists->Add(FToDoItems.get());
}

void TCategory::LinkObject(IQuilBase* object, const QByteArray&, std::int32_t)
{
    if (!object) return;
    BeforeChange(2);
    const auto list = object->GetObjectType() == kToDoObjectType ? FToDoItems : FObjects;
    if (list) list->Add(object);
}

void TCategory::DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t)
{
    if (!object) return;
    BeforeChange(2);
    RemoveLast(object->GetObjectType() == kToDoObjectType ? FToDoItems.get() : FObjects.get(), object);
}

void TCategory::InitNewObject()
{
    TModelObject::InitNewObject();
    const auto categories = CategoriesOfRoot(this);
    FColor = CategoryPaletteColor(categories ? categories->GetCount() : 0);
}

void TCategory::ApplyDefaultValues()
{
    FColor = kWhiteColor;
    TModelObject::ApplyDefaultValues();
}

void TCategory::CopyAllProperties(IQuilBase* source)
{
    TModelObject::CopyAllProperties(source);
    const auto other = com::Query<ICategory>(source);
    if (!other || !FToDoItems) return;
    const auto items = other->GetToDoItems();
    // Copying from oneself must not empty the list it reads.
    if (items.get() == FToDoItems.get()) return;
    FToDoItems->Clear();
    if (!items) return;
    for (int i = 0; i < items->GetCount(); ++i)
        FToDoItems->Add(items->Get(i).get());
}

void TCategory::ClearReferenceLists()
{
    TModelObject::ClearReferenceLists();
    if (FObjects) FObjects->Clear();
}

// ---- TCategories -------------------------------------------------------------------------------

void* TCategories::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICategories>(this, iid)) return p;
    return TModelObject::GetInterface(iid);
}

std::int32_t TCategories::GetCount()
{
    const auto categories = CategoriesOfRoot(this);
    return categories ? categories->GetCount() : 0;
}

com::Ptr<IQuilList> TCategories::GetCategories()
{
    return CategoriesOfRoot(this);
}

namespace {

// Whether an object of the list (a shape or a line) shows something of the category with that id;
// Query is the category query of the kind of diagram object.
template <class Query> bool ListUsesCategory(IQuilList* list, const GUID& categoryId)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (const auto query = com::Query<Query>(list->Get(i)); query && query->GetCategoryId() == categoryId)
            return true;
    return false;
}

} // namespace

com::Ptr<IQuilList> TCategories::GetCategoriesOnWorkSpace(const GUID& workSpaceId)
{
    com::Ptr<IQuilList> used(Create<TQuilList>().get());
    const auto root = GetRoot();
    const auto workSpace = root ? com::Query<IWorkSpace>(root->FindObjectById(workSpaceId)) : nullptr;
    const auto categories = GetCategories();
    if (!workSpace || !categories) return used;
    const auto shapes = workSpace->GetShapes();
    const auto lines = workSpace->GetLines();
    for (int i = 0; i < categories->GetCount(); ++i) {
        const auto category = com::Query<IQuilBase>(categories->Get(i));
        if (!category) continue;
        const GUID id = category->GetId();
        if (ListUsesCategory<IWorkSpaceShapeCategory>(shapes.get(), id) ||
            ListUsesCategory<IWorkSpaceLineCategory>(lines.get(), id))
            used->Add(category.get());
    }
    return used;
}

// ---- script members ----------------------------------------------------------------------------

void TCategoryFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Category"));
    // "Color" shows the default text "White" to users; it is not registered as the member's default
    // value text, since the default-value step of new objects would assign that text to the colour.
    r.Property(
         "Color", "{91FE6842-A662-440F-A73B-2FD95C01A80A}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(CategoryOf(object)->GetColor());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CategoryOf(object)->SetColor(value.IntValue);
         })
        .Caption("Color")
        .Attributes({1, 43});
    r.Property(
         "Description", "{22A27435-FDBF-410C-9888-BEBB97471BD7}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(CategoryOf(object)->GetDescription());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CategoryOf(object)->SetDescription(QuilAOVariantText(value));
         })
        .Caption("Description")
        .Attributes({1, 43});
    r.Property("Objects", "{DF815AE0-02AC-412B-906F-A6D04581E3B5}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(CategoryOf(object)->GetObjects());
               })
        .Caption("Objects")
        .ReadOnly()
        .Attributes({1, 2, 4, 51});
    r.Property("ToDoItems", "{750EEF7D-D0D3-4367-87D4-5E41C7202554}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(CategoryOf(object)->GetToDoItems());
               })
        .Attributes({1, 2, 4})
        .AllowedFactories({"TToDoFactory"});
}
