#include "editing/EditObjectRegistration.h"

#include "editing/project/ProjectEditObject.h"
#include "editing/shared/CategoryEditObjects.h"
#include "editing/shared/ModelTitleEditObject.h"
#include "editing/shared/NoteEditObjects.h"
#include "editing/shared/SmallEditObjects.h"
#include "editing/shared/ToDoItemsEditObject.h"
#include "model/Category.h"
#include "model/EditObjectFactories.h"
#include "model/Model.h"
#include "model/workspace/WorkSpacePageIntf.h"

namespace {

template <class T> com::Ptr<IUnknown> AsUnknown(const com::Ptr<T>& edit)
{
    return com::Ptr<IUnknown>(static_cast<IQuilEditObject*>(edit.get()));
}

// The edit object of a single object owned by its parent.
template <class T> void RegisterOwned(std::int32_t objectType)
{
    RegisterEditObjectFactory(0, objectType, [](IQuilBase*, IQuilBase* object) {
        return AsUnknown(CreateEditObject<T>(object, object->GetOwner().get()));
    });
}

template <class T> void RegisterList(std::int32_t itemType)
{
    RegisterListEditObjectFactory(0, itemType, [](IQuilBase* owner, IQuilList* list) {
        return AsUnknown(CreateEditObject<T>(owner, list));
    });
}

constexpr std::int32_t kOwnedTypes[] = {ModelObjectType::Note,
                                        ModelObjectType::ToDo,
                                        ModelObjectType::Verificator,
                                        ModelObjectType::CodeGenerator,
                                        ModelObjectType::Image,
                                        ModelObjectType::SimpleText,
                                        ModelObjectType::LabelQuadrangle,
                                        ModelObjectType::LabelEllipse,
                                        ModelObjectType::ModelTitle,
                                        ModelObjectType::Category,
                                        kWorkSpacePageObjectType};

} // namespace

void InstallEditObjectFactories()
{
    RegisterOwned<TNoteEditObject>(ModelObjectType::Note);
    RegisterOwned<TToDoItemEditObject>(ModelObjectType::ToDo);
    RegisterOwned<TModelVerificationStructEditObject>(ModelObjectType::Verificator);
    RegisterOwned<TCodeGeneratorEditObject>(ModelObjectType::CodeGenerator);
    RegisterOwned<TImageEditObject>(ModelObjectType::Image);
    RegisterOwned<TSimpleTextEditObject>(ModelObjectType::SimpleText);
    RegisterOwned<TLabelQuadrangleEditObject>(ModelObjectType::LabelQuadrangle);
    RegisterOwned<TLabelEllipseEditObject>(ModelObjectType::LabelEllipse);
    RegisterOwned<TWorkSpacePageEditObject>(kWorkSpacePageObjectType);
    RegisterEditObjectFactory(0, ModelObjectType::ModelTitle, [](IQuilBase* root, IQuilBase* title) {
        return AsUnknown(CreateEditObject<TModelTitleEditObject>(title, root));
    });
    // Navigable over the model's categories.
    RegisterEditObjectFactory(0, ModelObjectType::Category, [](IQuilBase* root, IQuilBase* category) {
        const auto categories = com::Query<IModelCategories>(root);
        return AsUnknown(CreateEditObject<TCategoryEditObject>(
            category, category->GetOwner().get(), categories ? categories->GetCategories().get() : nullptr));
    });
    RegisterList<TCategoriesEditObject>(ModelObjectType::Category);
    RegisterList<TToDoItemsEditObject>(ModelObjectType::ToDo);
    RegisterProjectEditObjects();
}

void UninstallEditObjectFactories()
{
    for (const std::int32_t type : kOwnedTypes)
        RegisterEditObjectFactory(0, type, {});
    RegisterListEditObjectFactory(0, ModelObjectType::Category, {});
    RegisterListEditObjectFactory(0, ModelObjectType::ToDo, {});
    UnregisterProjectEditObjects();
}
