// Putting selected shapes and lines of one logical workspace onto another: same positions, sizes and
// points, one undo step "Model Complete", inheritances brought whole, and no undo step left open
// when the copying fails.

#include "LERFixtures.h"

#include "core/QuilList.h"
#include "logical/LERInheritance.h"
#include "logical/LERModelCompleteManager.h"
#include "model/HistoryManagerIntf.h"

#include <stdexcept>

namespace lertest {
namespace {

class TFailingCompleteManager : public TLERModelCompleteManager {
public:
    void CopyAll() override
    {
        TLERModelCompleteManager::CopyAll();
        throw std::runtime_error("out of memory");
    }
};

class LERModelCompleteTest : public LogicalTest {
protected:
    void SetUp() override
    {
        LogicalTest::SetUp();
        Model = NewModel();
        Source = NewWorkSpace(Model.get(), true, QStringLiteral("Main"));
        Customer = NewEntity(Model.get(), QStringLiteral("Customer"));
        Order = NewEntity(Model.get(), QStringLiteral("Order"));
        Places = NewRelation(Model.get(), Customer.get(), Order.get());
        Vip = NewEntity(Model.get(), QStringLiteral("Vip"));
        Gold = NewEntity(Model.get(), QStringLiteral("Gold"));
        Inheritance = Model->CreateInheritance(Customer.get(), Vip.get());
        Model->CreateChildInheritance(Inheritance.get(), Gold.get());
        CustomerShape = Source->FindShapeByParentBaseId(Customer->GetId());
        OrderShape = Source->FindShapeByParentBaseId(Order->GetId());
        PlacesLine = Source->FindLineByParentBaseId(Places->GetId());
        InheritanceShape = Source->FindShapeByParentBaseId(Inheritance->GetId());
        ASSERT_TRUE(CustomerShape && OrderShape && PlacesLine && InheritanceShape);
        CustomerShape->SetShapeLeft(40);
        CustomerShape->SetShapeTop(50);
        CustomerShape->SetWidth(160);
        OrderShape->SetShapeLeft(500);
        OrderShape->SetShapeTop(70);
        OrderShape->SetHeight(90);
        PlacesLine->ClearPoints();
        for (const QPoint point : {QPoint(200, 80), QPoint(350, 80), QPoint(350, 100), QPoint(500, 100)})
            PlacesLine->AddPoint(point);
        Target = NewWorkSpace(Model.get(), false, QStringLiteral("Target"));
        History = com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(Model.get()))->GetHistoryManager();
    }

    void Complete(IModelCompleteManager* manager, std::initializer_list<IQuilBase*> selection)
    {
        manager->SetModel(Model.get());
        manager->SetSourceWorkspace(Source.get());
        manager->SetTargetWorkspace(Target.get());
        for (IQuilBase* object : selection)
            manager->GetObjectIds()->Add(object->GetId());
        manager->Execute(false);
    }

    void Complete(std::initializer_list<IQuilBase*> selection)
    {
        const auto manager = CreateModelCompleteManagerFor(Model.get());
        ASSERT_TRUE(dynamic_cast<TLERModelCompleteManager*>(manager.get()));
        Complete(manager.get(), selection);
    }

    // The target's shape of the object.
    com::Ptr<IWorkSpaceShape> Placed(IQuilBase* object)
    {
        return Target->FindShapeByParentBaseId(object->GetId());
    }

    com::Ptr<TLERModel> Model;
    com::Ptr<TLERWorkSpace> Source;
    com::Ptr<TLERWorkSpace> Target;
    com::Ptr<TLEREntity> Customer, Order, Vip, Gold;
    com::Ptr<IQuilBase> Places;
    com::Ptr<ILERInheritance> Inheritance;
    com::Ptr<IWorkSpaceShape> CustomerShape, OrderShape, InheritanceShape;
    com::Ptr<IWorkSpaceLine> PlacesLine;
    com::Ptr<IHistoryManager> History;
};

TEST_F(LERModelCompleteTest, TwoShapesAndTheirLineArriveAsTheyAreInOneUndoStep)
{
    Complete({CustomerShape.get(), OrderShape.get(), PlacesLine.get()});
    ASSERT_EQ(Target->GetShapeCount(), 2);
    ASSERT_EQ(Target->GetLineCount(), 1);
    for (const auto& source : {CustomerShape, OrderShape}) {
        const auto placed = Placed(source->GetParentBase().get());
        ASSERT_TRUE(placed);
        EXPECT_EQ(placed->GetShapeLeft(), source->GetShapeLeft());
        EXPECT_EQ(placed->GetShapeTop(), source->GetShapeTop());
        EXPECT_EQ(placed->GetWidth(), source->GetWidth());
        EXPECT_EQ(placed->GetHeight(), source->GetHeight());
    }
    const auto line = Target->GetLine(0);
    EXPECT_EQ(line->GetParentBaseId(), Places->GetId());
    EXPECT_TRUE(com::Identity(line->GetWorkSpaceShape1().get()) ==
                com::Identity(Placed(Customer.get()).get()));
    ASSERT_EQ(line->GetCountPoints(), PlacesLine->GetCountPoints());
    for (int i = 0; i < line->GetCountPoints(); ++i)
        EXPECT_EQ(line->GetPoint(i), PlacesLine->GetPoint(i));

    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo Model Complete"));
    EXPECT_FALSE(History->IsRecording());
    History->Undo();
    EXPECT_EQ(Target->GetShapeCount(), 0);
    EXPECT_EQ(Target->GetLineCount(), 0);
    EXPECT_EQ(Source->GetShapeCount(), 5);
}

TEST_F(LERModelCompleteTest, ALineAloneBringsItsEndShapesAndAShapeTwiceIsPlacedOnce)
{
    Complete({PlacesLine.get(), OrderShape.get(), OrderShape.get()});
    EXPECT_EQ(Target->GetShapeCount(), 2);
    EXPECT_EQ(Target->GetLineCount(), 1);
    ASSERT_TRUE(Placed(Customer.get()));
    EXPECT_EQ(Placed(Customer.get())->GetShapeLeft(), 40);
}

TEST_F(LERModelCompleteTest, AnInheritanceShapeBringsItsLinesAndEntities)
{
    Complete({InheritanceShape.get()});
    EXPECT_EQ(Target->GetShapeCount(), 4);
    for (IQuilBase* entity : {static_cast<IQuilBase*>(Customer.get()), static_cast<IQuilBase*>(Vip.get()),
                              static_cast<IQuilBase*>(Gold.get())})
        EXPECT_TRUE(Placed(entity)) << entity->GetName().toStdString();
    // The parent line, both child lines, and the relationship the target fills in among the
    // placed entities is not there: Order was not placed.
    EXPECT_EQ(Target->GetLineCount(), 3);
}

TEST_F(LERModelCompleteTest, OneChildLineBringsTheParentLineAndAParentLineEveryChildLine)
{
    const auto vipLink = com::Query<IQuilBase>(Inheritance->GetChildLinks()->Get(0));
    const auto childLine = Source->FindLineByParentBaseId(vipLink->GetId());
    ASSERT_TRUE(childLine);
    Complete({childLine.get()});
    EXPECT_TRUE(Placed(Customer.get()));
    EXPECT_TRUE(Placed(Vip.get()));
    EXPECT_TRUE(Placed(Inheritance.get()));
    // The inheritance shape placed for the line brings the other child along.
    EXPECT_TRUE(Placed(Gold.get()));
    EXPECT_EQ(Target->GetLineCount(), 3);

    const auto parentLine = Source->FindLineByParentBaseId(Inheritance->GetParentLink()->GetId());
    ASSERT_TRUE(parentLine);
    const auto again = NewWorkSpace(Model.get(), false, QStringLiteral("Again"));
    Target = again;
    Complete({parentLine.get()});
    EXPECT_TRUE(Placed(Gold.get()));
    EXPECT_TRUE(Placed(Vip.get()));
    EXPECT_EQ(Target->GetLineCount(), 3);
}

TEST_F(LERModelCompleteTest, AFailureEndsTheUndoStepWithWhatWasPlaced)
{
    const auto manager = Create<TFailingCompleteManager>();
    EXPECT_THROW(Complete(manager.get(), {CustomerShape.get()}), std::runtime_error);
    EXPECT_FALSE(History->IsRecording());
    EXPECT_EQ(Target->GetShapeCount(), 1);
    EXPECT_EQ(History->GetUndoCaption(), QStringLiteral("Undo Model Complete"));
    History->Undo();
    EXPECT_EQ(Target->GetShapeCount(), 0);
}

} // namespace
} // namespace lertest
