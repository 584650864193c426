// Categories on workspaces: the categories a workspace uses through its shapes and lines, and the
// legend and title shapes, which always show their model's own categories object and title.

#include "WorkSpaceFixtures.h"

#include "core/QuilList.h"
#include "model/Category.h"
#include "model/common/NoteShapes.h"
#include "model/workspace/WorkSpaceIntf.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace wstest;

namespace {

// A shape of a kind whose objects have a category.
class TCategoryShape : public TWorkSpaceShape, public virtual IWorkSpaceShapeCategory {
public:
    using TWorkSpaceShape::TWorkSpaceShape;
    std::int32_t GetObjectType() override { return kShapeType; }
    QString GetObjectTypeName() override { return QStringLiteral("CategoryShape"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    GUID GetCategoryId() override { return Category; }
    GUID Category;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IWorkSpaceShapeCategory>(this, iid)) return p;
        return TWorkSpaceShape::GetInterface(iid);
    }
};

// A line of a kind whose links have a category.
class TCategoryLine : public TWorkSpaceLine, public virtual IWorkSpaceLineCategory {
public:
    using TWorkSpaceLine::TWorkSpaceLine;
    std::int32_t GetObjectType() override { return kLineType; }
    QString GetObjectTypeName() override { return QStringLiteral("CategoryLine"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    GUID GetCategoryId() override { return Category; }
    GUID Category;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IWorkSpaceLineCategory>(this, iid)) return p;
        return TWorkSpaceLine::GetInterface(iid);
    }
};

class CategoryWorkSpaceTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        ModelServices().CommonObjectClass = nullptr;
        Model = NewModel();
        Categories = Create<TCategories>(static_cast<IQuilBase*>(Model.get()), QByteArray());
        Categories->NewId();
        Model->SetCategoriesObject(static_cast<ICategories*>(Categories.get()));
        Title = Create<TModelTitle>(static_cast<IQuilBase*>(Model.get()), QByteArray());
        Title->NewId();
        Model->SetModelTitle(static_cast<IModelTitle*>(Title.get()));
    }
    void TearDown() override
    {
        Categories = nullptr;
        Title = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<IQuilBase> NewCategory(const QString& name)
    {
        const auto category = Model->CreateNewObjectInternal(kCategoryObjectType, false, true);
        category->SetName(name);
        return category;
    }
    // A shape (or line) on the workspace that shows something of that category.
    void UseInShape(IWorkSpace* workSpace, IQuilBase* category)
    {
        const auto shape = Create<TCategoryShape>(static_cast<IQuilBase*>(workSpace), QByteArray());
        shape->Category = category ? category->GetId() : com::NullGuid;
        workSpace->GetShapes()->Add(static_cast<IWorkSpaceShape*>(shape.get()));
    }
    void UseInLine(IWorkSpace* workSpace, IQuilBase* category)
    {
        const auto line = Create<TCategoryLine>(static_cast<IQuilBase*>(workSpace), QByteArray());
        line->Category = category->GetId();
        workSpace->GetLines()->Add(static_cast<IWorkSpaceLine*>(line.get()));
    }
    static QStringList Names(IQuilList* list)
    {
        QStringList names;
        for (int i = 0; list && i < list->GetCount(); ++i)
            names << com::Query<IQuilBase>(list->Get(i))->GetName();
        return names;
    }

    com::Ptr<TWSModel> Model;
    com::Ptr<TCategories> Categories;
    com::Ptr<TModelTitle> Title;
};

TEST_F(CategoryWorkSpaceTest, CategoriesUsedOnAWorkSpaceInModelOrder)
{
    const auto red = NewCategory(QStringLiteral("Red"));
    const auto green = NewCategory(QStringLiteral("Green"));
    const auto blue = NewCategory(QStringLiteral("Blue"));
    const auto unused = NewCategory(QStringLiteral("Unused"));
    const auto shared = NewCategory(QStringLiteral("Shared"));
    const auto main = NewWorkSpace(Model.get(), QStringLiteral("Main"));
    const auto other = NewWorkSpace(Model.get(), QStringLiteral("Other"));

    // Many shapes of one category, a category only on a line, one on both, one on both workspaces;
    // the plain shape and a shape without category use none.
    UseInLine(main.get(), blue.get());
    UseInShape(main.get(), shared.get());
    UseInShape(main.get(), red.get());
    UseInShape(main.get(), red.get());
    UseInShape(main.get(), nullptr);
    UseInShape(main.get(), green.get());
    UseInLine(main.get(), green.get());
    Model->AddShapeToWorkSpace(main->GetId(), kShapeType, Model->NewEntity(QStringLiteral("E")).get(), 0, 0);
    UseInLine(other.get(), shared.get());

    struct Row {
        const char* Case;
        GUID WorkSpace;
        QStringList Expected;
    };
    const Row rows[] = {
        {"main", main->GetId(), {"Red", "Green", "Blue", "Shared"}},
        {"other", other->GetId(), {"Shared"}},
        {"no such workspace", com::CreateGuid(), {}},
        {"a category is no workspace", red->GetId(), {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        const auto used = Categories->GetCategoriesOnWorkSpace(row.WorkSpace);
        ASSERT_TRUE(used);
        EXPECT_EQ(Names(used.get()), row.Expected);
    }
    // Each answer is a new list.
    EXPECT_NE(Categories->GetCategoriesOnWorkSpace(main->GetId()).get(),
              Categories->GetCategoriesOnWorkSpace(main->GetId()).get());
    EXPECT_EQ(Categories->GetCount(), 5);
}

TEST_F(CategoryWorkSpaceTest, LegendAndTitleShapesShowTheModelsOwnObjects)
{
    const auto workSpace = NewWorkSpace(Model.get());
    const auto stranger = Model->NewEntity(QStringLiteral("Stranger"));
    struct Row {
        std::int32_t Type;
        com::Ptr<IQuilBase> Own;
        GUID Stored;
    };
    const Row rows[] = {
        {WorkSpaceObjectType::ShapeCategories, com::Query<IQuilBase>(Categories), com::CreateGuid()},
        {WorkSpaceObjectType::ShapeModelTitle, com::Query<IQuilBase>(Title), stranger->GetId()},
        {WorkSpaceObjectType::ShapeCategories, com::Query<IQuilBase>(Categories), com::NullGuid},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Type);
        const auto shape =
            com::Query<IWorkSpaceShape>(workSpace->CreateNewObjectInternal(row.Type, false, true));
        ASSERT_TRUE(shape);
        shape->SetParentBaseId(row.Stored);
        shape->AsObject()->ConsolidateReferences();
        ASSERT_TRUE(shape->GetParentBase());
        EXPECT_EQ(shape->GetParentBase()->GetId(), row.Own->GetId());
        // Found through the workspace's index under the object it really shows.
        const auto found = workSpace->FindShapeByParentBaseId(row.Own->GetId());
        ASSERT_TRUE(found);
        EXPECT_EQ(found->GetParentBase()->GetId(), row.Own->GetId());
        EXPECT_FALSE(workSpace->FindShapeByParentBaseId(stranger->GetId()));
        shape->Remove(nullptr);
    }
}

} // namespace
