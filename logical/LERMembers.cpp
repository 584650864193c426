#include "logical/LERMembers.h"

#include "model/Category.h"
#include "model/ModelBaseServices.h"

namespace lermembers {

TQuilAOMemberRegistrar::PropertyEntry& RegisterCaption(TQuilAOMemberRegistrar& r, const char* guid)
{
    return r
        .Property(
            "Caption", guid, QuilAOType::WideString,
            [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                value = QuilAOWideStringValue(FaceOf<ICaptionSupport>(object)->GetCaption());
            },
            [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                FaceOf<ICaptionSupport>(object)->SetCaption(QuilAOVariantText(value));
            })
        .Caption("Caption")
        .Attributes({cp_store, cp_Feature});
}

TQuilAOMemberRegistrar::PropertyEntry& RegisterToDoItems(TQuilAOMemberRegistrar& r, const char* guid,
                                                         const char* toDoFactory)
{
    return r
        .Property("ToDoItems", guid, QuilAOType::Dispatch,
                  [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                      value = DispatchOf(FaceOf<IToDoItemsHolder>(object)->GetToDoItems());
                  })
        .Caption("To Do")
        .Attributes({cp_store, cp_list, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned})
        .AllowedFactories({toDoFactory});
}

TQuilAOMemberRegistrar::PropertyEntry& RegisterCategory(TQuilAOMemberRegistrar& r, const char* guid)
{
    return r
        .Property(
            "Category", guid, QuilAOType::Dispatch,
            [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                value = DispatchOf(FaceOf<ICategorySupport>(object)->GetCategory());
            },
            [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
                FaceOf<ICategorySupport>(object)->SetCategory(ArgAs<ICategory>(value).get());
            })
        .Caption("Category")
        .Attributes({cp_store, cp_LinkOnly, cp_CopyAutoFindOutside, cp_CopyNoOwned, cp_ComparatorAtomic})
        .AllowedFactories({"TCategoryFactory"});
}

} // namespace lermembers
