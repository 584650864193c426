// Categories of a model: palette colours of new categories, defaults, the lists of assigned objects
// and to-do items, copying and repair, and the categories object.

#include "ModelObjectFixtures.h"

#include "core/QuilList.h"
#include "model/Category.h"

#include <gtest/gtest.h>

using namespace modelobjtest;

namespace {

// The fixture model with a "Categories" list, as model roots offer it to categories.
class TCategoryModel : public TMOModel, public IModelCategories {
public:
    using TMOModel::TMOModel;
    com::Ptr<IQuilList> GetCategories() override { return Categories; }
    com::Ptr<IQuilList> Categories{Create<TQuilList>().get()};

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelCategories>(this, iid)) return p;
        return TMOModel::GetInterface(iid);
    }
};

// A to-do item as far as categories care: its object type.
class TFakeToDo : public TModelObject {
public:
    using TModelObject::TModelObject;
    std::int32_t GetObjectType() override { return kToDoObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("ToDo"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class CategoryTest : public ModelObjectTest {
protected:
    void SetUp() override
    {
        ModelObjectTest::SetUp();
        com::Query<_IQuilBaseInternal>(Model)->ReleaseTree();
        const auto model = Create<TCategoryModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->SetHistoryManager(History.get());
        model->SetName(QStringLiteral("Shop"));
        CatModel = model.get();
        Model = model;
    }
    void TearDown() override
    {
        // Categories refer to their model; the list is the model's to empty.
        CatModel->Categories->Clear();
        ModelObjectTest::TearDown();
    }

    // A category as the model makes one: filed first, then initialised.
    com::Ptr<TCategory> NewCategory()
    {
        auto category = Create<TCategory>(ModelBase(), QByteArray());
        category->NewId();
        CatModel->Categories->Add(static_cast<ICategory*>(category.get()));
        category->InitNewObject();
        return category;
    }
    com::Ptr<TCategory> TempCategory()
    {
        auto category = Create<TCategory>(ModelBase(), QByteArray());
        category->SetTempObj(true);
        category->InitNewObject();
        return category;
    }

    TCategoryModel* CatModel = nullptr;
};

TEST(CategoryPalette, ColourForTheNumberOfCategories)
{
    const std::vector<std::pair<int, std::int32_t>> cases = {
        {-1, 0x000080}, {0, 0x000080},  {1, 0x008000},  {2, 0x008080},  {3, 0x800000},
        {15, 0x808080}, {16, 0xFFFFFF}, {17, 0x000080}, {18, 0x008000}, {34, 0x000080}};
    for (const auto& [count, colour] : cases)
        EXPECT_EQ(CategoryPaletteColor(count), colour) << count;
}

TEST_F(CategoryTest, NewCategoriesTakeThePaletteInTurn)
{
    std::vector<std::int32_t> colours;
    for (int i = 0; i < 18; ++i)
        colours.push_back(NewCategory()->GetColor());
    EXPECT_EQ(colours[0], 0x008000);
    EXPECT_EQ(colours[1], 0x008080);
    EXPECT_EQ(colours[2], 0x800000);
    EXPECT_EQ(colours[15], 0xFFFFFF);
    EXPECT_EQ(colours[16], 0x000080);
    EXPECT_EQ(colours[17], 0x008000);
}

TEST_F(CategoryTest, TemporaryCategoryCountsOnlyTheFiledOnes)
{
    EXPECT_EQ(TempCategory()->GetColor(), 0x000080);
    NewCategory();
    NewCategory();
    EXPECT_EQ(TempCategory()->GetColor(), 0x008080);
}

TEST_F(CategoryTest, CategoryOutsideAModelWithCategoriesTakesTheFirstColour)
{
    const auto category = Create<TCategory>(nullptr, QByteArray());
    category->SetTempObj(true);
    category->InitNewObject();
    EXPECT_EQ(category->GetColor(), 0x000080);
}

TEST_F(CategoryTest, ConstructionAndDefaults)
{
    const auto category = Create<TCategory>(ModelBase(), QByteArray());
    EXPECT_EQ(category->GetColor(), kWhiteColor);
    EXPECT_TRUE(category->GetDescription().isEmpty());
    EXPECT_EQ(category->GetObjectType(), 1006);
    EXPECT_EQ(category->GetDefaultObjectName(), QStringLiteral("Category"));
    EXPECT_EQ(category->GetObjects()->GetName(), QStringLiteral("Objects"));
    EXPECT_EQ(category->GetToDoItems()->GetName(), QStringLiteral("ToDoItems"));
    EXPECT_EQ(category->GetScriptClassName(), QStringLiteral("Category"));

    category->SetColor(0x123456);
    category->ApplyDefaultValues();
    EXPECT_EQ(category->GetColor(), kWhiteColor) << "defaults reset the colour to white";
}

TEST_F(CategoryTest, ListsAreFiledAmongTheNotOwnedLists)
{
    const auto category = NewCategory();
    const auto lists = category->GetNotOwnedLists();
    const auto has = [&](IQuilList* list) {
        for (int i = 0; i < lists->GetCount(); ++i)
            if (com::Identity(lists->Get(i).get()) == com::Identity(list)) return true;
        return false;
    };
    EXPECT_TRUE(has(category->GetObjects().get()));
    EXPECT_TRUE(has(category->GetToDoItems().get()));
    EXPECT_TRUE(modelobjtest::Same(ListOf(category.get(), "Objects").get(), category->GetObjects().get()));
}

TEST_F(CategoryTest, ToDoItemsAndObjectsGoToTheirOwnLists)
{
    const auto category = NewCategory();
    category->SetName(QStringLiteral("Hot"));
    const auto entity = NewEntity(QStringLiteral("Orders"));
    const auto note = Model->CreateNewObject(modelobjtest::kNoteType, QStringLiteral("N"));
    const auto todo = Create<TFakeToDo>(ModelBase(), QByteArray());
    IQuilBase* todoBase = todo.get();
    History->Calls.clear();

    category->LinkObject(entity.get(), QByteArray(), 0);
    category->LinkObject(todoBase, QByteArray(), 0);
    category->LinkObject(note.get(), QByteArray(), 0);
    category->LinkObject(entity.get(), QByteArray(), 0);
    ASSERT_EQ(category->GetObjects()->GetCount(), 3);
    EXPECT_EQ(category->GetToDoItems()->GetCount(), 1);
    EXPECT_TRUE(modelobjtest::Same(category->GetToDoItems()->Get(0).get(), todoBase));
    EXPECT_TRUE(modelobjtest::Same(category->GetObjects()->Get(1).get(), note.get()));

    // Removal takes the last occurrence, from the list of the object's kind.
    category->RemoveObjectLink(entity.get(), 0);
    ASSERT_EQ(category->GetObjects()->GetCount(), 2);
    EXPECT_TRUE(modelobjtest::Same(category->GetObjects()->Get(0).get(), entity.get()));
    EXPECT_TRUE(modelobjtest::Same(category->GetObjects()->Get(1).get(), note.get()));
    category->RemoveObjectLink(todoBase, 0);
    EXPECT_EQ(category->GetToDoItems()->GetCount(), 0);
    EXPECT_EQ(category->GetObjects()->GetCount(), 2);
    // An object that is not there leaves the lists alone.
    category->RemoveObjectLink(todoBase, 0);
    EXPECT_EQ(category->GetObjects()->GetCount(), 2);

    // Every link and unlink is recorded as a modification of the category.
    EXPECT_EQ(History->Calls.filter(QStringLiteral("RecordChange Hot 2")).size(), 7)
        << History->Calls.join(u'\n').toStdString();
}

TEST_F(CategoryTest, RepairEmptiesObjectsButKeepsToDoItems)
{
    const auto category = NewCategory();
    const auto todo = Create<TFakeToDo>(ModelBase(), QByteArray());
    category->LinkObject(NewEntity(QStringLiteral("A")).get(), QByteArray(), 0);
    category->LinkObject(todo.get(), QByteArray(), 0);
    category->ClearReferenceLists();
    EXPECT_EQ(category->GetObjects()->GetCount(), 0);
    EXPECT_EQ(category->GetToDoItems()->GetCount(), 1);
}

TEST_F(CategoryTest, CopyTakesTheToDoItemsAsANewList)
{
    const auto source = NewCategory();
    const auto target = NewCategory();
    const auto first = Create<TFakeToDo>(ModelBase(), QByteArray());
    const auto second = Create<TFakeToDo>(ModelBase(), QByteArray());
    const auto stale = Create<TFakeToDo>(ModelBase(), QByteArray());
    source->LinkObject(first.get(), QByteArray(), 0);
    source->LinkObject(second.get(), QByteArray(), 0);
    target->LinkObject(stale.get(), QByteArray(), 0);
    source->SetColor(0x00FF00);
    source->SetDescription(QStringLiteral("Hot"));

    target->CopyAllProperties(static_cast<ICategory*>(source.get()));
    ASSERT_EQ(target->GetToDoItems()->GetCount(), 2);
    EXPECT_TRUE(
        modelobjtest::Same(target->GetToDoItems()->Get(0).get(), static_cast<IQuilBase*>(first.get())));
    EXPECT_TRUE(
        modelobjtest::Same(target->GetToDoItems()->Get(1).get(), static_cast<IQuilBase*>(second.get())));
    EXPECT_FALSE(modelobjtest::Same(target->GetToDoItems().get(), source->GetToDoItems().get()));

    // Copying a category onto itself keeps its items.
    source->CopyAllProperties(static_cast<ICategory*>(source.get()));
    EXPECT_EQ(source->GetToDoItems()->GetCount(), 2);
}

TEST_F(CategoryTest, SetToDoItemsTakesTheListItself)
{
    const auto category = NewCategory();
    const com::Ptr<IQuilList> list(Create<TQuilList>().get());
    category->SetToDoItems(list.get());
    EXPECT_EQ(category->GetToDoItems().get(), list.get());
    const auto todo = Create<TFakeToDo>(ModelBase(), QByteArray());
    category->LinkObject(todo.get(), QByteArray(), 0);
    EXPECT_EQ(list->GetCount(), 1);
    list->Clear();
}

TEST_F(CategoryTest, ScriptMembers)
{
    const auto category = NewCategory();
    QuilAOVariant value;
    category->SetPropertyValueByName(QStringLiteral("Color"), QuilAOIntegerValue(0x0000FF));
    EXPECT_EQ(category->GetColor(), 0x0000FF);
    category->SetPropertyValueByName(QStringLiteral("Description"),
                                     QuilAOWideStringValue(QStringLiteral("Ä")));
    category->GetPropertyValueByName(QStringLiteral("Description"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("Ä"));

    category->LinkObject(NewEntity(QStringLiteral("A")).get(), QByteArray(), 0);
    category->GetPropertyValueByName(QStringLiteral("Objects"), value);
    EXPECT_TRUE(value.DispatchValue);
    EXPECT_TRUE(modelobjtest::Same(ListOf(category.get(), "Objects").get(), category->GetObjects().get()));
    EXPECT_TRUE(
        modelobjtest::Same(ListOf(category.get(), "ToDoItems").get(), category->GetToDoItems().get()));
}

TEST_F(CategoryTest, CategoriesObjectReportsTheModelsCategories)
{
    const auto categories = Create<TCategories>(ModelBase(), QByteArray());
    EXPECT_EQ(categories->GetCount(), 0);
    NewCategory();
    NewCategory();
    EXPECT_EQ(categories->GetCount(), 2);
    EXPECT_EQ(categories->GetCategories().get(), CatModel->Categories.get());
    EXPECT_EQ(categories->GetObjectType(), 1012);

    categories->SetName(QStringLiteral("Other"));
    EXPECT_EQ(categories->GetName(), QStringLiteral("CategoriesObject"));

    // Removing it does nothing.
    categories->Remove(nullptr);
    EXPECT_FALSE(categories->IsDeleted());
    EXPECT_TRUE(History->Calls.filter(QStringLiteral("CategoriesObject")).isEmpty());
}

TEST_F(CategoryTest, CategoriesObjectOutsideAModelIsEmpty)
{
    const auto categories = Create<TCategories>(nullptr, QByteArray());
    EXPECT_EQ(categories->GetCount(), 0);
    EXPECT_FALSE(categories->GetCategories());
}

} // namespace
