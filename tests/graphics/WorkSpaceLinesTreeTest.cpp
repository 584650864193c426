// The lines tree on real workspace shapes and lines. The workspace test model of the model tests
// is compiled into this executable here, since only this file uses it.
#include "tests/model/ModelRootFixtures.cpp"
#include "tests/model/WorkSpaceFixtures.cpp"

#include "core/QuilList.h"
#include "graphics/layout/AutolayoutLinesTree.h"

#include <QPoint>

namespace {

using wstest::kLineType;
using wstest::kShapeType;
using wstest::TWSModel;
using wstest::TWSWorkSpace;

class WorkSpaceLinesTreeTest : public wstest::WorkSpaceTest {
protected:
    // The base class checks that the model trees went completely: let go of them first.
    void TearDown() override
    {
        Entities.clear();
        WS = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<IWorkSpaceShape> AddShape(const QString& name, std::int32_t left, std::int32_t top,
                                       std::int32_t width, std::int32_t height)
    {
        const auto entity = Model->NewEntity(name);
        Entities.push_back(entity);
        const auto shape = WS->NewWorkSpaceShape(kShapeType, entity.get());
        shape->SetShapeLeft(left);
        shape->SetShapeTop(top);
        shape->SetWidth(width);
        shape->SetHeight(height);
        return shape;
    }
    com::Ptr<IWorkSpaceLine> Connect(const com::Ptr<IWorkSpaceShape>& from,
                                     const com::Ptr<IWorkSpaceShape>& to)
    {
        const auto link = Model->NewLink(from->GetParentBase().get(), to->GetParentBase().get());
        const auto line = WS->NewWorkSpaceLine(link.get(), kLineType, from.get(), to.get());
        line->ClearPoints();
        return line;
    }
    static std::vector<QPoint> PointsOf(IWorkSpaceLine* line)
    {
        std::vector<QPoint> points;
        for (int i = 0; i < line->GetCountPoints(); ++i)
            points.push_back(line->GetPoint(i));
        return points;
    }
    static com::Ptr<IQuilList> ListOf(std::initializer_list<IUnknown*> items)
    {
        com::Ptr<IQuilList> list(Create<TQuilList>().get());
        for (auto* item : items)
            list->Add(item);
        return list;
    }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> WS;
    std::vector<com::Ptr<IQuilBase>> Entities;
};

TEST_F(WorkSpaceLinesTreeTest, RoutesTheLinesOfTheArrangedShapesOnly)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto parent = AddShape("Parent", 0, 0, 300, 100);
    const auto child = AddShape("Child", 0, 300, 300, 100);
    const auto aside = AddShape("Aside", 1000, 0, 100, 100);
    const auto far = AddShape("Far", 1000, 1000, 100, 100);
    const auto down = Connect(parent, child);
    const auto across = Connect(parent, aside);
    const auto elsewhere = Connect(aside, far);
    elsewhere->AddPoint(QPoint(1, 2));
    elsewhere->AddPoint(QPoint(3, 4));

    Create<TAutolayoutLinesTreeTopDown>()->Run(ListOf({parent.get(), child.get(), Entities[0].get()}).get());

    EXPECT_EQ(PointsOf(down.get()), (std::vector<QPoint>{{150, 100}, {150, 200}, {150, 200}, {150, 300}}));
    // The shape outside the list is no level of the tree: a default route to it.
    EXPECT_EQ(PointsOf(across.get()), (std::vector<QPoint>{{300, 50}, {650, 50}, {650, 50}, {1000, 50}}));
    EXPECT_EQ(PointsOf(elsewhere.get()), (std::vector<QPoint>{{1, 2}, {3, 4}}));
}

TEST_F(WorkSpaceLinesTreeTest, LeftRightTreeWritesItsRoutes)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto parent = AddShape("Parent", 0, 0, 100, 300);
    const auto child = AddShape("Child", 300, 200, 100, 100);
    const auto line = Connect(child, parent);
    const auto loop = Connect(parent, parent);

    Create<TAutolayoutLinesTreeLeftRight>()->Run(ListOf({parent.get(), child.get()}).get());

    EXPECT_EQ(PointsOf(line.get()), (std::vector<QPoint>{{300, 250}, {200, 250}, {200, 150}, {100, 150}}));
    EXPECT_EQ(PointsOf(loop.get()).size(), 5u);
}

} // namespace
