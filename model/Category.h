#pragma once
// Categories: named, coloured groups to which the objects of a model and its to-do items are
// assigned. A model owns its categories in its list "Categories" and one categories object that
// reports on them as a whole.

#include "model/ModelObject.h"

#include <QString>

#include <array>
#include <cstdint>

struct IQuilList;

// What categories need of their model: the model's "Categories" list. Offered by model roots.
struct IModelCategories : virtual IUnknown {
    ZMR_INTERFACE("{21CA5F8C-429C-431B-BF4F-61D428DDA485}")
    virtual com::Ptr<IQuilList> GetCategories() = 0;
};

// Objects that keep to-do items; the to-do edit forms use it.
struct IToDoItemsHolder : virtual IUnknown {
    ZMR_INTERFACE("{740E5689-B7E6-4B2F-9045-8D2EBFCADA4A}")
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
};

struct ICategory : virtual IQuilBase {
    ZMR_INTERFACE("{BE972CC9-253F-4E5C-9B8D-E70699D4771A}")
    virtual com::Ptr<IQuilList> GetToDoItems() = 0;
    // Makes list itself (not a copy of its items) the category's to-do list.
    virtual void SetToDoItems(IQuilList* list) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& description) = 0;
    virtual std::int32_t GetColor() = 0;
    virtual void SetColor(std::int32_t color) = 0;
    // The model objects assigned to the category, in the order they were linked.
    virtual com::Ptr<IQuilList> GetObjects() = 0;
};

// Offered by the model objects that can belong to a category (of the model kinds).
struct ICategorySupport : virtual IUnknown {
    ZMR_INTERFACE("{2F6FCF4C-C066-439A-A078-2321CDC85F21}")
    // Nil when the object belongs to no category.
    virtual com::Ptr<ICategory> GetCategory() = 0;
    virtual void SetCategory(ICategory* category) = 0;
};

// The categories object of a model as a whole.
struct ICategories : virtual IQuilBase {
    ZMR_INTERFACE("{8D143882-3F82-458E-9B69-005A1E00D654}")
    virtual std::int32_t GetCount() = 0;
    virtual com::Ptr<IQuilList> GetCategories() = 0;
    // A new list of the model's categories that a shape or a line of the workspace with that id
    // uses, each once, in the model's order; empty when the model has no such workspace.
    virtual com::Ptr<IQuilList> GetCategoriesOnWorkSpace(const GUID& workSpaceId) = 0;
};

// Offered by the shapes of model kinds whose objects have a category.
struct IWorkSpaceShapeCategory : virtual IUnknown {
    ZMR_INTERFACE("{C367E2F1-ED55-4BFC-AB7D-A2D8B4E81ABB}")
    // The id of the category of the object the shape shows; the null GUID when it has none.
    virtual GUID GetCategoryId() = 0;
};

// Offered by the lines of model kinds whose links have a category.
struct IWorkSpaceLineCategory : virtual IUnknown {
    ZMR_INTERFACE("{7EFA6ED9-9878-43E3-A12D-598B10F8811B}")
    // The id of the category of the object the line shows; the null GUID when it has none.
    virtual GUID GetCategoryId() = 0;
};

constexpr std::int32_t kCategoryObjectType = 1006;
constexpr std::int32_t kCategoriesObjectType = 1012;
constexpr std::int32_t kToDoObjectType = 1004;
constexpr std::int32_t kWhiteColor = 0xFFFFFF;

// The colours (0x00BBGGRR) new categories take in turn.
constexpr std::array<std::int32_t, 17> kCategoryPalette = {
    0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x808080, 0xFFFFFF};

// The palette colour of a new category when the model already files count categories (the new one
// included when it is filed).
std::int32_t CategoryPaletteColor(int count);

// Script class "Category".
class TCategoryFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCategoryFactory, TModelObjectFactory, "Category")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCategory : public TModelObject, public virtual IToDoItemsHolder, public virtual ICategory {
public:
    TCategory(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCategoryFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TCategory); }
    std::int32_t GetObjectType() override { return kCategoryObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Category"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Category"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    void SetToDoItems(IQuilList* list) override;
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& description) override { FDescription = description; }
    std::int32_t GetColor() override { return FColor; }
    void SetColor(std::int32_t color) override { FColor = color; }
    com::Ptr<IQuilList> GetObjects() override { return FObjects; }

    // A to-do item goes to ToDoItems, anything else to Objects; the template linking is not used.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Then the palette colour for the number of categories the model files.
    void InitNewObject() override;
    // White, then the defaults configured for the model definition.
    void ApplyDefaultValues() override;
    // Also copies the source's to-do list (the items, not the list).
    void CopyAllProperties(IQuilBase* source) override;
    // Objects is rebuilt by the objects that refer to the category; ToDoItems is kept.
    void ClearReferenceLists() override;

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FColor = kWhiteColor;
    QString FDescription;
    com::Ptr<IQuilList> FObjects;
    com::Ptr<IQuilList> FToDoItems;
};

// The categories object of a model: fixed name, cannot be removed.
class TCategories : public TModelObject, public virtual ICategories {
public:
    using TModelObject::TModelObject;

    std::int64_t GetInstanceSize() override { return sizeof(TCategories); }
    std::int32_t GetObjectType() override { return kCategoriesObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Categories"); }
    QString GetName() override { return QStringLiteral("CategoriesObject"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    // A model's categories object stays with the model.
    void Remove(IQuilBase*) override {}

    std::int32_t GetCount() override;
    // The model's "Categories" list itself; nil outside a model that offers it.
    com::Ptr<IQuilList> GetCategories() override;
    com::Ptr<IQuilList> GetCategoriesOnWorkSpace(const GUID& workSpaceId) override;

protected:
    void* GetInterface(const IID& iid) override;
};
