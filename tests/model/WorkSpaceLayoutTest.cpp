// The layout operations of workspaces: what reaches the layout engines, how their answers are
// written back, and that each layout is one undo step and one batch of diagram notices, also when
// it fails. The engines are doubles with fixed answers installed in the layout hooks.

#include "WorkSpaceFixtures.h"

#include "core/MessageSender.h"
#include "core/QuilException.h"
#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "model/ModelBaseServices.h"
#include "model/workspace/AutoLayoutIntf.h"
#include "platform/com/Guid.h"

#include <QPoint>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>
#include <tuple>

using namespace wstest;

namespace {

// ---- engine doubles -------------------------------------------------------------------------------

struct TPlaced {
    QString Id;
    std::int32_t Left;
    std::int32_t Top;
};

// What the tree engines were given, and what they answer. Without fixed results every entity of an
// engine is answered at (area left + 1000 * its index in that engine, area top).
struct TTreeScript {
    int Created = 0;
    TAutoLayoutRect Area;
    std::vector<std::tuple<QString, std::int32_t, std::int32_t>> Entities;
    std::vector<std::pair<QString, QString>> Relations;
    std::int32_t Direction = -1;
    int Executions = 0;
    std::optional<std::vector<TPlaced>> Results;
    bool FailExecute = false;
    bool FailResults = false;
};

TTreeScript& TreeScript()
{
    static TTreeScript script;
    return script;
}

class TFixedItem : public com::Object<IAutoLayoutItem> {
public:
    explicit TFixedItem(TPlaced placed) : FPlaced(std::move(placed)) {}
    void GetId(QString& id) override { id = FPlaced.Id; }
    std::int32_t GetLeft() override { return FPlaced.Left; }
    std::int32_t GetTop() override { return FPlaced.Top; }
    std::int32_t GetWidth() override { return 0; }
    std::int32_t GetHeight() override { return 0; }

private:
    TPlaced FPlaced;
};

class TTreeEngineDouble : public com::Object<IAutoLayoutEngine, IAutoLayoutDirection> {
public:
    void AddEntity(const QString& id, std::int32_t width, std::int32_t height) override
    {
        TreeScript().Entities.emplace_back(id, width, height);
        FIds.push_back(id);
    }
    void AddRelation(const QString& id1, const QString& id2) override
    {
        TreeScript().Relations.emplace_back(id1, id2);
    }
    void Clear() override {}
    bool Execute() override
    {
        if (TreeScript().FailExecute) throw std::runtime_error("execute failed");
        ++TreeScript().Executions;
        return true;
    }
    void SetArea(const TAutoLayoutRect& area) override
    {
        TreeScript().Area = area;
        FArea = area;
    }
    com::Ptr<IInterfaceList> GetResults() override
    {
        auto& script = TreeScript();
        if (script.FailResults) throw EQuilInternalException(QStringLiteral("no results"));
        std::vector<TPlaced> placed;
        if (script.Results) {
            placed = *script.Results;
        } else {
            for (std::size_t i = 0; i < FIds.size(); ++i)
                placed.push_back({FIds[i], FArea.Left + 1000 * static_cast<std::int32_t>(i), FArea.Top});
        }
        com::Ptr<IInterfaceList> list(Create<TQuilInterfaceList>().get());
        for (const auto& p : placed)
            list->Add(static_cast<IAutoLayoutItem*>(new TFixedItem(p)));
        return list;
    }
    void SetSpacing(std::int32_t) override {}
    std::int32_t GetDirection() override { return TreeScript().Direction; }
    void SetDirection(std::int32_t value) override { TreeScript().Direction = value; }

private:
    // The entities of this run: the script gathers those of every engine made in a test.
    std::vector<QString> FIds;
    TAutoLayoutRect FArea;
};

struct TAlphabeticScript {
    TAutoLayoutRect Area;
    struct TShape {
        GUID Id;
        QString Text;
        std::int32_t ObjectType;
        std::int32_t Width;
        std::int32_t Height;
    };
    std::vector<TShape> Shapes;
    int Arranged = 0;
    bool FailItems = false;
};

TAlphabeticScript& AlphabeticScript()
{
    static TAlphabeticScript script;
    return script;
}

// Answers the shapes in the order added, each at (area left + 1000 * its index, area top + 5).
class TAlphabeticDouble : public com::Object<IAlphabeticAutoLayout> {
public:
    void SetArea(const TAutoLayoutRect& area) override { AlphabeticScript().Area = area; }
    TAutoLayoutRect GetArea() override { return AlphabeticScript().Area; }
    void AddShape(const GUID& id, const QString& text, std::int32_t objectType, std::int32_t width,
                  std::int32_t height) override
    {
        AlphabeticScript().Shapes.push_back({id, text, objectType, width, height});
    }
    void Arrange() override { ++AlphabeticScript().Arranged; }
    int Count() override { return static_cast<int>(AlphabeticScript().Shapes.size()); }
    std::optional<TAlphabeticAutoLayoutPlacement> Item(int index) override
    {
        const auto& script = AlphabeticScript();
        // One shape is placed before the failure, so a failure leaves a half-done layout.
        if (script.FailItems && index > 0) throw EQuilInternalException(QStringLiteral("no item"));
        if (index < 0 || index >= Count()) return std::nullopt;
        const auto& shape = script.Shapes[index];
        return TAlphabeticAutoLayoutPlacement{shape.Id, script.Area.Left + 1000 * index, script.Area.Top + 5,
                                              shape.Width, shape.Height};
    }
};

// Every run of a lines tree: its direction, the shape ids it was given and, at that moment, the
// Left of each; the double gives each line that ends at one of the shapes one point (7, 7).
struct TLinesRun {
    std::int32_t Direction;
    std::vector<GUID> ShapeIds;
    std::vector<std::int32_t> Lefts;
};

std::vector<TLinesRun>& LinesRuns()
{
    static std::vector<TLinesRun> runs;
    return runs;
}

bool& LinesTreeFails()
{
    static bool fails = false;
    return fails;
}

class TLinesTreeDouble : public com::Object<IAutoLayoutLinesTree> {
public:
    explicit TLinesTreeDouble(std::int32_t direction) : FDirection(direction) {}
    void Run(IQuilList* shapes) override
    {
        if (LinesTreeFails()) throw EQuilInternalException(QStringLiteral("routing failed"));
        TLinesRun run{FDirection, {}, {}};
        for (int i = 0; shapes && i < shapes->GetCount(); ++i) {
            const auto shape = com::Query<IWorkSpaceShape>(shapes->Get(i));
            if (!shape) continue;
            run.ShapeIds.push_back(shape->GetId());
            run.Lefts.push_back(shape->GetShapeLeft());
            const auto lines = com::Query<IInterfaceList>(shape->GetLineList());
            for (int k = 0; lines && k < lines->GetCount(); ++k)
                if (const auto line = com::Query<IWorkSpaceLine>(lines->Get(k));
                    line && line->GetCountPoints() == 0)
                    line->AddPoint(QPoint(7, 7));
        }
        LinesRuns().push_back(run);
    }

private:
    std::int32_t FDirection;
};

// ---- a shape with a caption -----------------------------------------------------------------------

class TCaptionShape : public TWSShapeOf<WorkSpaceObjectType::ShapeRectangle>, public virtual ICaptionSupport {
public:
    using TWSShapeOf::TWSShapeOf;
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& caption) override { FCaption = caption; }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ICaptionSupport>(this, iid)) return p;
        return TWSShapeOf::GetInterface(iid);
    }

private:
    QString FCaption;
};

const TBaseClass* LayoutTestObjectClass(std::int32_t objectType)
{
    if (objectType == WorkSpaceObjectType::ShapeRectangle) return &BaseClassOf<TCaptionShape>();
    return WorkSpaceTestObjectClass(objectType);
}

// ---- diagram notices ------------------------------------------------------------------------------

struct TNotice {
    GUID ObjectId;
    GUID OwnerId;
    GUID TransactionId;
    std::int32_t Kind;
};

class TNoticeSink : public com::Object<IObjectEventSink> {
public:
    void ObjectEvent(const GUID&, const GUID& objectId, const GUID& ownerId, const GUID& transactionId,
                     std::int32_t kind, std::uint8_t, std::int32_t) override
    {
        Notices.push_back({objectId, ownerId, transactionId, kind});
        if (FailOnKind == kind) throw EQuilInternalException(QStringLiteral("view failed"));
    }
    std::vector<std::int32_t> Kinds() const
    {
        std::vector<std::int32_t> kinds;
        for (const auto& n : Notices)
            kinds.push_back(n.Kind);
        return kinds;
    }
    std::vector<TNotice> Notices;
    // A diagram view that fails on this notice kind.
    std::optional<std::int32_t> FailOnKind;
};

constexpr std::int32_t DiagramNoticeWorkSpaceChanged = 8;
const std::vector<std::int32_t> kOneBatch{0, DiagramNoticeWorkSpaceChanged, 1};

// ---- the fixture ----------------------------------------------------------------------------------

class WorkSpaceLayoutTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        ModelServices().CommonObjectClass = &LayoutTestObjectClass;
        TreeScript() = TTreeScript();
        AlphabeticScript() = TAlphabeticScript();
        LinesRuns().clear();
        LinesTreeFails() = false;
        InstallEngines();
        Notices = new TNoticeSink;
    }

    void TearDown() override
    {
        for (const auto& [point, cookie] : FAdvised)
            point->Unadvise(cookie);
        FAdvised.clear();
        AutoLayoutServices() = TAutoLayoutServices();
        Notices = nullptr;
        // The base counts the objects left alive: drop this fixture's references first.
        Shapes.clear();
        Entities.clear();
        WS = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    static void InstallEngines()
    {
        auto& services = AutoLayoutServices();
        services.CreateTreeEngine = [] {
            ++TreeScript().Created;
            return com::Ptr<IAutoLayoutEngine>(new TTreeEngineDouble);
        };
        services.CreateAlphabeticLayout = [] {
            return com::Ptr<IAlphabeticAutoLayout>(new TAlphabeticDouble);
        };
        services.CreateLinesTreeTopDown = [] {
            return com::Ptr<IAutoLayoutLinesTree>(new TLinesTreeDouble(AutoLayoutDirection::TopDown));
        };
        services.CreateLinesTreeLeftRight = [] {
            return com::Ptr<IAutoLayoutLinesTree>(new TLinesTreeDouble(AutoLayoutDirection::LeftRight));
        };
    }

    // Listens to the diagram notices of the model with Notices.
    void ListenToNotices(TModel* model)
    {
        const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
        ASSERT_TRUE(container);
        com::Ptr<IConnectionPoint> point;
        ASSERT_EQ(container->FindConnectionPoint(IID_OF(IObjectEventSink), point), S_OK);
        std::uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(static_cast<IObjectEventSink*>(Notices.get()), cookie), S_OK);
        FAdvised.push_back({point, cookie});
    }

    // A model with a workspace and the four entities A, B, C, D drawn at (0, 0) with distinct sizes.
    void MakeDiagram()
    {
        Model = NewModel();
        WS = NewWorkSpace(Model.get());
        for (const char* name : {"A", "B", "C", "D"}) {
            const auto entity = Model->NewEntity(QString::fromLatin1(name));
            Entities.push_back(entity);
            const auto shape = WS->NewWorkSpaceShape(kShapeType, entity.get());
            shape->SetWidth(100 + 10 * static_cast<std::int32_t>(Shapes.size()));
            shape->SetHeight(50 + static_cast<std::int32_t>(Shapes.size()));
            Shapes.push_back(shape);
        }
    }

    // A drawn link from shape i to shape j with two points.
    com::Ptr<IWorkSpaceLine> Connect(int i, int j)
    {
        const auto link = Model->NewLink(Entities[i].get(), Entities[j].get());
        const auto line = WS->NewWorkSpaceLine(link.get(), kLineType, Shapes[i].get(), Shapes[j].get());
        line->AddPoint(QPoint(1, 2));
        line->AddPoint(QPoint(3, 4));
        return line;
    }

    com::Ptr<IQuilList> ListOf(std::initializer_list<IUnknown*> items)
    {
        com::Ptr<IQuilList> list(Create<TQuilList>().get());
        for (auto* item : items)
            list->Add(item);
        return list;
    }

    com::Ptr<IQuilList> ShapeList(std::initializer_list<int> indexes)
    {
        com::Ptr<IQuilList> list(Create<TQuilList>().get());
        for (int i : indexes)
            list->Add(Shapes[i].get());
        return list;
    }

    QString IdText(int shape) const { return com::GuidToString(Shapes[shape]->GetId()); }
    QPoint At(int shape) const { return QPoint(Shapes[shape]->GetShapeLeft(), Shapes[shape]->GetShapeTop()); }

    // A step of its own after the operation: it must not fall into a step the operation left open.
    void ExpectLaterStepIsItsOwn()
    {
        const GUID tx = Model->BeginTransaction(QStringLiteral("Later"));
        Model->NewEntity("Later")->BeforeChange(1);
        Model->EndTransaction(tx);
        EXPECT_EQ(HistoryOf(Model.get())->GetUndoCaption(), QStringLiteral("Undo Later"));
    }

    com::Ptr<TNoticeSink> Notices;
    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> WS;
    std::vector<com::Ptr<IQuilBase>> Entities;
    std::vector<com::Ptr<IWorkSpaceShape>> Shapes;

private:
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> FAdvised;
};

} // namespace

// ---- the tree layout of a set of shapes -----------------------------------------------------------

TEST_F(WorkSpaceLayoutTest, MiniLayoutFeedsTheTreeEngineTheListedShapesAndTheLinesAmongThem)
{
    MakeDiagram();
    Connect(0, 1); // both ends listed: a relation
    Connect(1, 2); // one end outside the list: no relation
    Connect(2, 3); // neither end listed
    Connect(1, 0); // listed, reversed: a relation in the line's own direction

    // The list holds a line too; only shapes take part.
    const auto list = ShapeList({1, 0});
    list->Add(WS->GetLine(0).get());
    WS->MiniAutoLayout(100, 200, 3000, 4000, list.get(), 1);

    const auto& script = TreeScript();
    EXPECT_EQ(script.Area.Left, 100);
    EXPECT_EQ(script.Area.Top, 200);
    EXPECT_EQ(script.Area.Right, 3100);
    EXPECT_EQ(script.Area.Bottom, 4200);
    using E = std::tuple<QString, std::int32_t, std::int32_t>;
    EXPECT_EQ(script.Entities, (std::vector<E>{E{IdText(1), 110, 51}, E{IdText(0), 100, 50}}));
    EXPECT_TRUE(IdText(0).startsWith('{') && IdText(0) == IdText(0).toUpper());
    using R = std::pair<QString, QString>;
    EXPECT_EQ(script.Relations, (std::vector<R>{R{IdText(0), IdText(1)}, R{IdText(1), IdText(0)}}));
    EXPECT_EQ(script.Direction, 1);
    EXPECT_EQ(script.Executions, 1);
}

TEST_F(WorkSpaceLayoutTest, MiniLayoutMovesTheShapesClearsTheirLinesAndArrangesLinesByMode)
{
    struct Case {
        std::int32_t Mode;
        std::optional<std::int32_t> LinesDirection;
    };
    for (const Case& c : {Case{0, AutoLayoutDirection::TopDown}, Case{1, AutoLayoutDirection::LeftRight},
                          Case{2, std::nullopt}, Case{-1, std::nullopt}}) {
        SCOPED_TRACE(c.Mode);
        Entities.clear();
        Shapes.clear();
        LinesRuns().clear();
        MakeDiagram();
        const auto inside = Connect(0, 1);
        const auto toOutside = Connect(1, 2);
        const auto outside = Connect(2, 3);
        Shapes[2]->SetShapeLeft(77);

        WS->MiniAutoLayout(100, 200, 3000, 4000, ShapeList({0, 1}).get(), c.Mode);

        EXPECT_EQ(At(0), QPoint(100, 200));
        EXPECT_EQ(At(1), QPoint(1100, 200));
        EXPECT_EQ(At(2), QPoint(77, 0)) << "a shape outside the list stays";
        EXPECT_EQ(outside->GetCountPoints(), 2) << "a line away from the moved shapes keeps its points";
        if (c.LinesDirection) {
            ASSERT_EQ(LinesRuns().size(), 1u);
            const auto& run = LinesRuns().front();
            EXPECT_EQ(run.Direction, *c.LinesDirection);
            EXPECT_EQ(run.ShapeIds, (std::vector<GUID>{Shapes[0]->GetId(), Shapes[1]->GetId()}));
            EXPECT_EQ(run.Lefts, (std::vector<std::int32_t>{100, 1100})) << "lines are routed after the move";
            // Cleared, then drawn again by the lines tree.
            EXPECT_EQ(inside->GetCountPoints(), 1);
            EXPECT_EQ(toOutside->GetCountPoints(), 1);
        } else {
            EXPECT_TRUE(LinesRuns().empty());
            EXPECT_EQ(inside->GetCountPoints(), 0);
            EXPECT_EQ(toOutside->GetCountPoints(), 0) << "a line to a shape outside the list is cleared too";
        }
    }
}

TEST_F(WorkSpaceLayoutTest, AnswersThatNameNoShapeOfTheListMoveNothing)
{
    MakeDiagram();
    TreeScript().Results = std::vector<TPlaced>{
        {IdText(2), 500, 500},                        // a shape of the workspace, but not listed
        {QStringLiteral("not a guid"), 600, 600},     // unreadable
        {com::GuidToString(com::CreateGuid()), 1, 1}, // no shape at all
        {IdText(0), 900, 900},
    };
    WS->MiniAutoLayout(0, 0, 1000, 1000, ShapeList({0, 1}).get(), 2);
    EXPECT_EQ(At(0), QPoint(900, 900));
    EXPECT_EQ(At(1), QPoint(0, 0));
    EXPECT_EQ(At(2), QPoint(0, 0));
}

TEST_F(WorkSpaceLayoutTest, AnAreaAtTheEndOfTheCoordinateRangeDoesNotWrapAround)
{
    MakeDiagram();
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    WS->MiniAutoLayout(big - 10, -20, 100, std::numeric_limits<std::int32_t>::min(), ShapeList({0}).get(), 2);
    EXPECT_EQ(TreeScript().Area.Right, big);
    EXPECT_EQ(TreeScript().Area.Bottom, std::numeric_limits<std::int32_t>::min());
}

// ---- the alphabetic layout ------------------------------------------------------------------------

TEST_F(WorkSpaceLayoutTest, AlphabeticLayoutSortsByNameOrByCaptionWhereAShapeHasOne)
{
    static std::int32_t sortBy;
    AutoLayoutServices().AlphabeticalAutolayoutType = [] { return sortBy; };
    for (const std::int32_t setting : {0, 1, 2}) {
        SCOPED_TRACE(setting);
        sortBy = setting;
        AlphabeticScript() = TAlphabeticScript();
        Entities.clear();
        Shapes.clear();
        MakeDiagram();
        const auto rectangle = Model->NewCommonObject(ModelObjectType::Rectangle);
        rectangle->SetName(QStringLiteral("Box"));
        const auto boxShape = WS->NewWorkSpaceShape(WorkSpaceObjectType::ShapeRectangle, rectangle.get());
        boxShape->SetWidth(33);
        boxShape->SetHeight(44);
        com::Query<ICaptionSupport>(boxShape)->SetCaption(QStringLiteral("Caption of box"));

        WS->AlphabeticAutoLayout(10, 20, 500, 600, ListOf({Shapes[1].get(), boxShape.get()}).get());

        const auto& script = AlphabeticScript();
        EXPECT_EQ(script.Area.Left, 10);
        EXPECT_EQ(script.Area.Top, 20);
        EXPECT_EQ(script.Area.Right, 510);
        EXPECT_EQ(script.Area.Bottom, 620);
        ASSERT_EQ(script.Shapes.size(), 2u);
        EXPECT_EQ(script.Shapes[0].Id, Shapes[1]->GetId());
        EXPECT_EQ(script.Shapes[0].Text, QStringLiteral("B")) << "an entity shape has no caption";
        EXPECT_EQ(script.Shapes[0].ObjectType, kShapeType);
        EXPECT_EQ(script.Shapes[1].Text,
                  setting == 1 ? QStringLiteral("Caption of box") : QStringLiteral("Box"));
        EXPECT_EQ(script.Shapes[1].ObjectType, WorkSpaceObjectType::ShapeRectangle);
        EXPECT_EQ(script.Shapes[1].Width, 33);
        EXPECT_EQ(script.Shapes[1].Height, 44);
        EXPECT_EQ(script.Arranged, 1);
    }
}

TEST_F(WorkSpaceLayoutTest, AlphabeticLayoutMovesTheShapesAndLeavesTheirLinesWithoutPoints)
{
    MakeDiagram();
    const auto moved = Connect(0, 1);
    const auto away = Connect(2, 3);
    WS->AlphabeticAutoLayout(10, 20, 5000, 600, ShapeList({1, 0}).get());
    EXPECT_EQ(At(1), QPoint(10, 25));
    EXPECT_EQ(At(0), QPoint(1010, 25));
    EXPECT_EQ(moved->GetCountPoints(), 0);
    EXPECT_EQ(away->GetCountPoints(), 2);
    EXPECT_TRUE(LinesRuns().empty()) << "no line arrangement follows";
}

// ---- one undo step and one batch ------------------------------------------------------------------

namespace {

struct TLayoutOperation {
    const char* Caption;
    std::function<void(TWorkSpace&, IQuilList*)> Run;
};

const TLayoutOperation kLayouts[] = {
    {"Mini Autolayout",
     [](TWorkSpace& ws, IQuilList* shapes) { ws.MiniAutoLayout(100, 100, 5000, 5000, shapes, 0); }},
    {"Alphabetic Autolayout",
     [](TWorkSpace& ws, IQuilList* shapes) { ws.AlphabeticAutoLayout(100, 100, 5000, 5000, shapes); }},
};

} // namespace

TEST_F(WorkSpaceLayoutTest, EachLayoutIsOneUndoStepAndOneBatchOfDiagramNotices)
{
    for (const auto& operation : kLayouts) {
        SCOPED_TRACE(operation.Caption);
        Entities.clear();
        Shapes.clear();
        MakeDiagram();
        const auto line = Connect(0, 1);
        Shapes[0]->SetShapeLeft(5);
        Shapes[1]->SetShapeTop(6);
        const auto history = HistoryOf(Model.get());
        const int stepsBefore = history->GetSnapshotCount();
        Notices->Notices.clear();
        ListenToNotices(Model.get());

        operation.Run(*WS, ShapeList({0, 1}).get());
        EXPECT_EQ(history->GetSnapshotCount(), stepsBefore + 1);
        EXPECT_FALSE(history->IsRecording());
        EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo ") + operation.Caption);
        operation.Run(*WS, ShapeList({0, 1}).get());
        EXPECT_EQ(history->GetSnapshotCount(), stepsBefore + 2);

        ASSERT_EQ(Notices->Kinds(), (std::vector<std::int32_t>{0, 8, 1, 0, 8, 1}));
        const auto& n = Notices->Notices;
        EXPECT_FALSE(n[0].TransactionId.isNull());
        EXPECT_EQ(n[1].TransactionId, n[0].TransactionId);
        EXPECT_EQ(n[2].TransactionId, n[0].TransactionId);
        EXPECT_NE(n[3].TransactionId, n[0].TransactionId) << "a new transaction id per run";
        EXPECT_EQ(n[1].ObjectId, WS->GetId());

        history->Undo();
        history->Undo();
        EXPECT_EQ(At(0), QPoint(5, 0));
        EXPECT_EQ(At(1), QPoint(0, 6));
        EXPECT_EQ(line->GetCountPoints(), 2) << "undo brings the line's points back";
        ExpectLaterStepIsItsOwn();
    }
}

TEST_F(WorkSpaceLayoutTest, AFailureInsideALayoutStillEndsTheBatchAndTheUndoStep)
{
    struct Case {
        const char* Name;
        std::function<void()> Arm;
        std::function<void(TWorkSpace&, IQuilList*)> Run;
    };
    const Case cases[] = {
        {"results", [] { TreeScript().FailResults = true; }, kLayouts[0].Run},
        {"line routing", [] { LinesTreeFails() = true; }, kLayouts[0].Run},
        {"alphabetic items", [] { AlphabeticScript().FailItems = true; }, kLayouts[1].Run},
        {"a view on the change notice", [&] { Notices->FailOnKind = DiagramNoticeWorkSpaceChanged; },
         kLayouts[1].Run},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TreeScript() = TTreeScript();
        AlphabeticScript() = TAlphabeticScript();
        LinesTreeFails() = false;
        Notices->FailOnKind.reset();
        Entities.clear();
        Shapes.clear();
        MakeDiagram();
        Notices->Notices.clear();
        ListenToNotices(Model.get());
        c.Arm();

        EXPECT_THROW(c.Run(*WS, ShapeList({0, 1}).get()), EQuilInternalException);

        EXPECT_EQ(Notices->Kinds(), kOneBatch) << "the views redraw what moved before the failure";
        EXPECT_FALSE(HistoryOf(Model.get())->IsRecording());
        ExpectLaterStepIsItsOwn();
    }
}

TEST_F(WorkSpaceLayoutTest, AnEngineFailingBeforeTheWriteBackOpensNoStepAndMovesNothing)
{
    MakeDiagram();
    Shapes[0]->SetShapeLeft(5);
    ListenToNotices(Model.get());
    TreeScript().FailExecute = true;
    EXPECT_THROW(WS->MiniAutoLayout(0, 0, 100, 100, ShapeList({0}).get(), 0), std::runtime_error);
    EXPECT_TRUE(Notices->Notices.empty());
    EXPECT_EQ(At(0), QPoint(5, 0));
    ExpectLaterStepIsItsOwn();
}

TEST_F(WorkSpaceLayoutTest, WithoutEnginesNothingMovesAndNothingIsAnnounced)
{
    MakeDiagram();
    const auto line = Connect(0, 1);
    Shapes[0]->SetShapeLeft(5);
    const auto history = HistoryOf(Model.get());
    const int stepsBefore = history->GetSnapshotCount();
    ListenToNotices(Model.get());
    AutoLayoutServices() = TAutoLayoutServices();

    WS->MiniAutoLayout(100, 100, 100, 100, ShapeList({0, 1}).get(), 0);
    WS->AlphabeticAutoLayout(100, 100, 100, 100, ShapeList({0, 1}).get());
    WS->ArrangeLinesTopDown();
    WS->ArrangeLinesLeftRight(ShapeList({0}).get());

    EXPECT_EQ(At(0), QPoint(5, 0));
    EXPECT_EQ(line->GetCountPoints(), 2);
    EXPECT_TRUE(Notices->Notices.empty());
    EXPECT_EQ(history->GetSnapshotCount(), stepsBefore);
}

// ---- line arrangements ----------------------------------------------------------------------------

TEST_F(WorkSpaceLayoutTest, LineArrangementsRunTheirTreeOverTheGivenOrAllShapes)
{
    MakeDiagram();
    const std::vector<GUID> all{Shapes[0]->GetId(), Shapes[1]->GetId(), Shapes[2]->GetId(),
                                Shapes[3]->GetId()};
    const std::vector<GUID> some{Shapes[2]->GetId()};
    const auto list = ShapeList({2});
    struct Case {
        std::function<void()> Run;
        std::int32_t Direction;
        std::vector<GUID> Ids;
    };
    const Case cases[] = {
        {[&] { WS->ArrangeLinesTopDown(); }, AutoLayoutDirection::TopDown, all},
        {[&] { WS->ArrangeLinesTopDown(list.get()); }, AutoLayoutDirection::TopDown, some},
        {[&] { WS->ArrangeLinesLeftRight(); }, AutoLayoutDirection::LeftRight, all},
        {[&] { WS->ArrangeLinesLeftRight(list.get()); }, AutoLayoutDirection::LeftRight, some},
    };
    const auto history = HistoryOf(Model.get());
    const int stepsBefore = history->GetSnapshotCount();
    ListenToNotices(Model.get());
    for (const auto& c : cases) {
        LinesRuns().clear();
        c.Run();
        ASSERT_EQ(LinesRuns().size(), 1u);
        EXPECT_EQ(LinesRuns().front().Direction, c.Direction);
        EXPECT_EQ(LinesRuns().front().ShapeIds, c.Ids);
    }
    EXPECT_TRUE(Notices->Notices.empty()) << "the layout that calls them announces the batch";
    EXPECT_EQ(history->GetSnapshotCount(), stepsBefore);
}

// ---- completing a workspace -----------------------------------------------------------------------

TEST_F(WorkSpaceLayoutTest, CompletingWithALinkDrawsBothEndsAndTheLineLaidOutTopDownInOneStep)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto a = Model->NewEntity("A");
    const auto b = Model->NewEntity("B");
    const auto link = Model->NewLink(a.get(), b.get());
    const auto history = HistoryOf(Model.get());
    const int stepsBefore = history->GetSnapshotCount();
    Listen(Model.get());
    ListenToNotices(Model.get());

    WS->CompleteWorkSpace(ListOf({link.get()}).get(), TWorkSpaceArea{30, 40, 2000, 1000});

    ASSERT_EQ(WS->GetShapeCount(), 2);
    ASSERT_EQ(WS->GetLineCount(), 1);
    const auto sa = WS->FindShapeByParentBaseId(a->GetId());
    const auto sb = WS->FindShapeByParentBaseId(b->GetId());
    ASSERT_TRUE(sa && sb);
    EXPECT_EQ(WS->GetLine(0)->GetParentBase().get(), link.get());
    EXPECT_EQ(WS->GetLine(0)->GetWorkSpaceShape1().get(), sa.get());
    // The area reaches the tree layout; the double places the new shapes along its top.
    EXPECT_EQ(TreeScript().Area.Left, 30);
    EXPECT_EQ(TreeScript().Area.Top, 40);
    EXPECT_EQ(TreeScript().Area.Right, 2030);
    EXPECT_EQ(TreeScript().Area.Bottom, 1040);
    EXPECT_EQ(TreeScript().Direction, AutoLayoutDirection::TopDown);
    EXPECT_EQ(TreeScript().Relations.size(), 1u);
    EXPECT_EQ(QPoint(sa->GetShapeLeft(), sa->GetShapeTop()), QPoint(30, 40));
    EXPECT_EQ(QPoint(sb->GetShapeLeft(), sb->GetShapeTop()), QPoint(1030, 40));
    ASSERT_EQ(LinesRuns().size(), 1u);
    EXPECT_EQ(LinesRuns().front().Direction, AutoLayoutDirection::TopDown);
    EXPECT_EQ(Notices->Kinds(), kOneBatch);
    // The new shapes and the line are announced.
    int created = 0;
    for (const auto& m : Sink->Messages)
        if (m.Kind == ObjectMessageKind::Created) ++created;
    EXPECT_EQ(created, 3);

    EXPECT_EQ(history->GetSnapshotCount(), stepsBefore + 1);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo Complete Workspace"));
    history->Undo();
    EXPECT_EQ(WS->GetShapeCount(), 0);
    EXPECT_EQ(WS->GetLineCount(), 0);
}

TEST_F(WorkSpaceLayoutTest, CompletingDrawsListedObjectsAgainButOnlyMissingLinkEnds)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto a = Model->NewEntity("A");
    const auto b = Model->NewEntity("B");
    const auto c = Model->NewEntity("C");
    const auto ab = Model->NewLink(a.get(), b.get());
    const auto bc = Model->NewLink(b.get(), c.get());
    WS->NewWorkSpaceShape(kShapeType, a.get());
    WS->NewWorkSpaceShape(kShapeType, b.get());

    WS->CompleteWorkSpace(ListOf({b.get(), ab.get(), bc.get()}).get(), TWorkSpaceArea{0, 0, 1000, 1000});

    EXPECT_EQ(WS->GetShapesOfObject(a->GetId())->GetCount(), 1);
    EXPECT_EQ(WS->GetShapesOfObject(b->GetId())->GetCount(), 2) << "a listed object is drawn again";
    EXPECT_EQ(WS->GetShapesOfObject(c->GetId())->GetCount(), 1) << "a missing end is drawn";
    EXPECT_EQ(WS->GetLineCount(), 2);
    // Only the new shapes are laid out: the second shape of B and the shape of C.
    const auto secondB = com::Query<IWorkSpaceShape>(WS->GetShapesOfObject(b->GetId())->Get(1));
    const auto shapeC = WS->FindShapeByParentBaseId(c->GetId());
    using E = std::tuple<QString, std::int32_t, std::int32_t>;
    EXPECT_EQ(TreeScript().Entities, (std::vector<E>{E{com::GuidToString(secondB->GetId()), 0, 0},
                                                     E{com::GuidToString(shapeC->GetId()), 0, 0}}));
}

TEST_F(WorkSpaceLayoutTest, CompletingWithNothingToDrawRunsNoLayoutButFillsRelationships)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto a = Model->NewEntity("A");
    const auto other = NewWorkSpace(Model.get(), QStringLiteral("Other"));
    // A link to an object the kind does not draw: that end stays missing, so is the line.
    const auto undrawable = Model->NewLink(a.get(), other.get());
    const auto history = HistoryOf(Model.get());
    const int stepsBefore = history->GetSnapshotCount();
    ListenToNotices(Model.get());

    struct Case {
        const char* Name;
        com::Ptr<IQuilList> Objects;
        int Shapes;
    };
    const Case cases[] = {
        {"empty list", ListOf({}), 0},
        {"no list", nullptr, 0},
        {"objects the kind does not draw", ListOf({Model.get(), other.get()}), 0},
        {"a link with an undrawable end", ListOf({undrawable.get()}), 1},
    };
    int shapes = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto fills = WS->WorkTransactions.size();
        WS->CompleteWorkSpace(c.Objects.get(), TWorkSpaceArea{0, 0, 100, 100});
        shapes += c.Shapes;
        EXPECT_EQ(WS->GetShapeCount(), shapes);
        EXPECT_EQ(WS->GetLineCount(), 0);
        EXPECT_EQ(WS->WorkTransactions.size(), fills + 1) << "relationships are filled in every case";
        EXPECT_FALSE(history->IsRecording());
    }
    EXPECT_EQ(TreeScript().Created, 1) << "only the shape of the drawable end is laid out";
    EXPECT_EQ(Notices->Kinds(), kOneBatch);
    EXPECT_EQ(history->GetSnapshotCount(), stepsBefore + 1);
}

TEST_F(WorkSpaceLayoutTest, AFailedCompletionClosesItsUndoStep)
{
    Model = NewModel();
    WS = NewWorkSpace(Model.get());
    const auto a = Model->NewEntity("A");
    WS->FailWork = true;
    EXPECT_THROW(WS->CompleteWorkSpace(ListOf({a.get()}).get(), TWorkSpaceArea{0, 0, 100, 100}),
                 EQuilInternalException);
    EXPECT_EQ(WS->GetShapeCount(), 1);
    EXPECT_FALSE(HistoryOf(Model.get())->IsRecording());
    ExpectLaterStepIsItsOwn();
}
