// The script members of workspaces, of workspaces with sub-workspaces and of workspace pages: the
// member tables as the class definitions hold them, and calls through the dispatch layer and JScript.

#include "WorkSpaceFixtures.h"

#include "core/QuilListProxy.h"
#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpacePage.h"
#include "model/workspace/WorkSpaceRecursive.h"
#include "platform/com/Guid.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/scripting/ScriptCall.h"
#include "tests/support/JScriptHost.h"
#include "tests/support/MemberTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace wstest;
using namespace scriptcall;
using namespace testsupport;

namespace {

using namespace QuilAOType;
constexpr std::int32_t F = QuilAOMemberKind::Function;
constexpr std::int32_t R = QuilAOMemberKind::Property;
constexpr bool RO = true;
constexpr bool RW = false;

// One member as a class registers it: functions with their parameters, properties with their type,
// caption, access, attributes, default text and allowed factories.
struct MemberRow {
    const char* Name;
    std::int32_t Kind;
    const char* Guid;
    std::vector<std::pair<QString, std::uint8_t>> Params;
    std::uint8_t Type = 0;
    const char* Caption = nullptr;
    bool ReadOnly = false;
    std::vector<std::int32_t> Attributes{};
    const char* DefaultText = "";
    QStringList AllowedFactories{};
};

MemberRow Function(const char* name, const char* guid, std::vector<std::pair<QString, std::uint8_t>> params)
{
    return {name, F, guid, std::move(params)};
}

MemberRow Property(const char* name, const char* guid, std::uint8_t type, const char* caption, bool readOnly,
                   std::vector<std::int32_t> attributes, const char* defaultText = "",
                   QStringList allowed = {})
{
    return {
        name, R, guid, {}, type, caption, readOnly, std::move(attributes), defaultText, std::move(allowed)};
}

void ExpectMembers(TBase& object, const std::vector<MemberRow>& expected)
{
    const auto members = OwnMembersOf(object);
    ASSERT_EQ(members.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const MemberRow& row = expected[i];
        const auto& member = members[i];
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(member->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(member->GetKind(), row.Kind);
        EXPECT_EQ(com::GuidToString(member->GetId()), QString::fromLatin1(row.Guid));
        if (row.Kind == F) {
            EXPECT_EQ(ParamsOf(member.get()), row.Params);
            continue;
        }
        const auto property = com::Query<IQuilAOProperty>(member);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        EXPECT_EQ(property->GetDefaultValueText(), QString::fromLatin1(row.DefaultText));
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
        EXPECT_EQ(com::Query<_IQuilAOProperty>(property)->GetAllowedFactories(), row.AllowedFactories);
    }
}

// A workspace of the base class itself, so that its class definition is the one of "WorkSpace".
template <class Base> class TPlain : public Base {
public:
    using Base::Base;
    bool IsShapeType(std::int32_t) override { return false; }
    bool IsLineType(std::int32_t) override { return false; }
};

class WorkSpaceMembersTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        Model = NewModel();
    }
    IQuilBase* ModelBase() { return static_cast<IQuilBase*>(Model.get()); }
    template <class T> com::Ptr<T> Loose()
    {
        const auto object = Create<T>(ModelBase(), QByteArray());
        Loosened.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(object.get())));
        return object;
    }
    void TearDown() override
    {
        for (const auto& object : Loosened)
            com::Query<_IQuilBaseInternal>(object)->ReleaseTree();
        Loosened.clear();
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<TWSModel> Model;
    std::vector<com::Ptr<IQuilBase>> Loosened;
};

TEST_F(WorkSpaceMembersTest, PageMembers)
{
    const auto page = Loose<TWorkSpacePage>();
    EXPECT_EQ(page->GetClassDef()->GetFactoryName(), QStringLiteral("Workspace Page"));
    ExpectMembers(
        *page,
        {
            Property("Height", "{FAF0C94F-6268-4B16-9EA0-BF5A4E7D1D2C}", Integer, "Height", RW, {1, 31}),
            Property("MarginLeft", "{64DBE00B-534C-453A-9112-2BFFE95E03D4}", Integer, "Margin Left", RW,
                     {1, 31}),
            Property("MarginRight", "{8712CEBC-00D3-4614-BF6B-5DFFF967CE20}", Integer, "Margin Right", RW,
                     {1, 31}),
            Property("MarginTop", "{0271DBC2-D986-49E8-BA7B-F8F18EE1F734}", Integer, "Margin Top", RW,
                     {1, 31}),
            Property("MarginBottom", "{E2924408-6C95-47C0-96E7-6B974FFDDC7C}", Integer, "Margin Bottom", RW,
                     {1, 31}),
            Property("Zoom", "{6D27A256-B763-4125-A1CE-B8E37AD338C7}", Integer, "Zoom", RW, {1, 43}),
            Property("FitToPage", "{B3DE3742-350E-4C4A-A508-0AA00E5D0479}", Boolean, "Fit to Page", RW,
                     {1, 43}),
            Property("Orientation", "{C28A847B-83BB-4B40-93A6-425CDC01BB93}", Integer, "Orientation", RW,
                     {1, 43}),
            Property("Width", "{EE741101-FFFB-42DB-AFD0-D8798E3FC93B}", Integer, "Width", RW, {1, 31}),
            Property("HeightDec", "{3F971214-CDDA-4F8E-B2D4-D21674543844}", Integer, "Height Decimal", RW,
                     {1}),
            Property("WidthDec", "{A41DD44F-6E27-4960-AC69-F22B7A6FF0DA}", Integer, "Width Decimal", RW, {1}),
            Property("MarginBottomDec", "{AC25CBDD-D830-4E92-9DAB-143AF5AA2F60}", Integer,
                     "Margin Bottom Decimal", RW, {1}),
            Property("MarginLeftDec", "{38934991-8080-4714-A486-BFEC8D1E52FD}", Integer, "MarginLeftDec", RW,
                     {1}),
            Property("MarginRightDec", "{2643A81A-A6CE-4CC7-BADC-264A70DE6515}", Integer,
                     "Margin Right Decimal", RW, {1}),
            Property("MarginTopDec", "{A891CD60-3898-4E46-847C-D60A85679058}", Integer, "Margin Top Decimal",
                     RW, {1}),
        });
}

const std::vector<MemberRow>& WorkSpaceRows()
{
    static const std::vector<MemberRow> rows = {
        Function("NewWorkSpaceShape", "{5239B1EF-C33B-475E-BE7E-6368A9D10369}",
                 {{"AObjectType", Integer}, {"AParentBase", Dispatch}}),
        Function("NewWorkSpaceLine", "{845491EE-F400-4889-8C01-4444E31BFE0D}",
                 {{"AParentBase", Dispatch},
                  {"ALineObjectType", Integer},
                  {"AShape1", Dispatch},
                  {"AShape2", Dispatch}}),
        Function("CreateWorkspaceLineByParentobject", "{969153D3-D2F0-4B98-9963-FBA27EEC4BD7}",
                 {{"ALinkObj", Dispatch}, {"ALineObjectType", Integer}}),
        Function("NewWorkSpaceLineInternal", "{94D63F5F-897B-4D6B-A01F-97435DE16F5C}",
                 {{"AParentBase", Dispatch},
                  {"AObjectType", Integer},
                  {"AShape1", Dispatch},
                  {"AShape2", Dispatch}}),
        Function("AcceptSizeForGenerateERD", "{E38E293D-BB74-4799-B36A-95A5BF17BF32}", {}),
        Property("PenWidth", "{5398A9CC-A4C1-4C9D-86D4-49A09469FAE5}", Integer, "Pen Width", RW, {1, 43}),
        Property("PenColor", "{23111F83-DBB7-4D28-A9C0-608E9CE96C70}", Integer, "Pen Color", RW, {1, 43}),
        Property("BrushColor", "{25819630-947F-4974-AE57-1BACF11A5892}", Integer, "Brush Color", RW, {1, 43}),
        Property("FontCharset", "{DBCCB225-37C4-43D0-A3C3-EC2A8B390327}", Integer, "Font Charset", RW,
                 {1, 43}),
        Property("FontColor", "{93F7D807-5C03-45A7-913B-8B703E0D274B}", Integer, "Font Color", RW, {1, 43}),
        Property("FontSize", "{3C1370CD-A3A1-42E0-8E33-1BD15E6D60D6}", Integer, "Font Size", RW, {1, 31, 43}),
        Property("FontName", "{DFAAF502-D5E6-42E8-ACDF-DE121DFF7BEF}", String, "Font Name", RW, {1, 43}),
        Property("FontStyle", "{3FCC67E9-82F5-477E-ACFA-2561F6B4FF4A}", Integer, "Font Style", RW, {1, 43}),
        Property("BackgroundColor", "{BD3CBAEE-D323-4D3C-AE97-E2E9EB78042B}", Integer, "Background Color", RW,
                 {1, 43}),
        Property("RecalculateSize", "{4C17ECBC-5EB0-4432-80BC-E58BEBC7ACF6}", Boolean, "Recalculate Size", RW,
                 {1, 43}),
        Property("FullBackground", "{2DA0254E-9971-448A-A3FC-E4CFB67C823F}", Boolean, "Full Background", RW,
                 {1, 43}),
        Property("Shadow", "{D0F8D6AA-18AA-4FE6-8D08-A3455424D754}", Boolean, "Shadow", RW, {1, 43}),
        Property("DisplayLineNames", "{1558C5EF-13CE-4AAA-88F2-0BE51495CCE5}", Boolean, "Display Line Names",
                 RW, {1, 43}),
        Property("FontHeight", "{179FC194-D777-4078-AF21-8DF8C681529B}", Integer, "Font Height", RW, {1}),
        Property("RightAngledLines", "{39125EC4-5088-41C7-A3A9-FA852B6CDF30}", Boolean, "Right Angled Lines",
                 RW, {31, 43}),
        Property("Grid", "{64640DB5-7F7A-4872-8478-AE0451C841CC}", Boolean, "Grid", RW, {1}),
        Property("GridVisible", "{FB8040DA-1B00-448C-8409-FC9EFB261735}", Boolean, "Grid Visible", RW, {1}),
        Property("GridSize", "{84AAC5F1-4F91-4A63-9C3D-56C542F94E91}", Integer, "Grid Size", RW, {1}),
        Property("Description", "{D54818AD-CDFC-4136-AFE1-D56F5D7ECA47}", WideString, "Description", RW,
                 {1, 43, 48}),
        Property("MinLeftPx", "{2C500E04-E7BB-4A95-B855-00C4FE9A9A80}", Integer, "MinLeftPx", RO, {}),
        Property("MinTopPx", "{7A7F808A-B335-402A-AA0B-03ED3316BC64}", Integer, "MinTopPx", RO, {}),
        Property("EndType1", "{0280EF2B-582E-4E02-9715-BBA65066849F}", Integer, "EndType1", RW, {1, 3, 43}),
        Property("EndType2", "{99B0753D-99E3-4710-8464-A5871588F6EE}", Integer, "EndType2", RW, {1, 3, 43}),
        Property("LockPointsInRightAngledMode", "{AD7FBCDA-9C53-4E1D-A4E1-82D1D5676919}", Boolean,
                 "Lock Points in Right Angled Mode", RW, {31, 43}, "false"),
        Property("ShapeList", "{63C4F9BE-97DB-4717-A30C-697AD6EC0FAA}", Dispatch, "Shape List", RO,
                 {1, 2, 43}),
        Property("LineList", "{1AB2F255-1089-47E8-B134-DBB92E6FF25E}", Dispatch, "Line List", RO, {1, 2, 43}),
        Property("Page", "{B3048EC5-235A-46D0-889C-CE09A75398C4}", Dispatch, "Page", RW, {1, 43}, "",
                 {QStringLiteral("TWorkSpacePageFactory")}),
    };
    return rows;
}

TEST_F(WorkSpaceMembersTest, WorkSpaceMembers)
{
    const auto workSpace = Loose<TPlain<TWorkSpace>>();
    EXPECT_EQ(workSpace->GetScriptClassName(), QStringLiteral("WorkSpace"));
    EXPECT_EQ(workSpace->GetClassDef()->GetFactoryName(), QStringLiteral("TWorkSpaceFactory"));
    ExpectMembers(*workSpace, WorkSpaceRows());
}

TEST_F(WorkSpaceMembersTest, WorkSpaceRecursiveAddsItsListOnTopOfTheWorkSpaceMembers)
{
    const auto workSpace = Loose<TPlain<TWorkSpaceRecursive>>();
    EXPECT_EQ(workSpace->GetScriptClassName(), QStringLiteral("WorkSpaceRecursive"));
    EXPECT_EQ(workSpace->GetClassDef()->GetFactoryName(), QStringLiteral("TWorkSpaceRecursiveFactory"));
    ExpectMembers(*workSpace, {Property("Workspaces", "{1D3EB787-CDA1-43E4-8462-4AEBEAA6937A}", Dispatch,
                                        "Workspaces", RO, {2})});
    // The workspace members come first, inherited, in their own order.
    std::vector<QString> names;
    const auto list = workSpace->GetClassDef()->GetMemberList();
    bool started = false;
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(list->Get(i));
        started = started || member->GetName() == QStringLiteral("NewWorkSpaceShape");
        if (started && member->GetInherited()) names.push_back(member->GetName());
    }
    std::vector<QString> expected;
    for (const MemberRow& row : WorkSpaceRows())
        expected.push_back(QString::fromLatin1(row.Name));
    EXPECT_EQ(names, expected);
}

// ---- calls ------------------------------------------------------------------------------------------

IDispatch* DispatchFace(IUnknown* object)
{
    return com::Query<IDispatch>(object).get();
}

// A workspace with two entities shown by one shape each and a link between them.
class WorkSpaceCallsTest : public WorkSpaceMembersTest {
protected:
    void SetUp() override
    {
        WorkSpaceMembersTest::SetUp();
        WorkSpace = NewWorkSpace(Model.get());
        Object = DispatchFace(static_cast<IQuilBase*>(WorkSpace.get()));
        E1 = Model->NewEntity(QStringLiteral("E1"));
        E2 = Model->NewEntity(QStringLiteral("E2"));
        Link = Model->NewLink(E1.get(), E2.get());
        S1 = WorkSpace->NewWorkSpaceShape(kShapeType, E1.get());
        S2 = WorkSpace->NewWorkSpaceShape(kShapeType, E2.get());
    }
    void TearDown() override
    {
        S1 = S2 = nullptr;
        E1 = E2 = Link = nullptr;
        WorkSpace = nullptr;
        WorkSpaceMembersTest::TearDown();
    }

    static VARIANT Of(IUnknown* object) { return VARIANT::Dispatch(DispatchFace(object)); }

    com::Ptr<TWSWorkSpace> WorkSpace;
    IDispatch* Object = nullptr;
    com::Ptr<IQuilBase> E1, E2, Link;
    com::Ptr<IWorkSpaceShape> S1, S2;
};

TEST_F(WorkSpaceCallsTest, FontSizeWritesTheFontHeightInTenthsOfAMillimetre)
{
    struct Case {
        std::int32_t Points;
        std::int32_t Height;
    };
    // 10 pt is 35.28, 8 pt 28.224; 0.5 / 3.528 tenths round to the even neighbour.
    for (const Case c : {Case{10, -35}, Case{8, -28}, Case{12, -42}, Case{0, 0}, Case{-2, 7}}) {
        SCOPED_TRACE(c.Points);
        ASSERT_EQ(Put(Object, QStringLiteral("FontSize"), VARIANT::I4(c.Points)).Code, S_OK);
        EXPECT_EQ(WorkSpace->GetFontHeight(), c.Height);
        EXPECT_EQ(IntOf(Get(Object, QStringLiteral("FontHeight"))), c.Height);
    }
    WorkSpace->SetFontHeight(-28);
    EXPECT_EQ(IntOf(Get(Object, QStringLiteral("FontSize"))), 8);
}

TEST_F(WorkSpaceCallsTest, FormatMembersReadAndWriteTheWorkSpace)
{
    ASSERT_EQ(Put(Object, QStringLiteral("FontName"), VARIANT::Bstr(QStringLiteral("Tahoma"))).Code, S_OK);
    EXPECT_EQ(WorkSpace->GetFontName(), QByteArray("Tahoma"));
    ASSERT_EQ(Put(Object, QStringLiteral("FontStyle"), VARIANT::I4(5)).Code, S_OK);
    EXPECT_TRUE(WorkSpace->GetFontBold());
    EXPECT_TRUE(WorkSpace->GetFontUnderline());
    ASSERT_EQ(Put(Object, QStringLiteral("Description"), VARIANT::Bstr(QStringLiteral("Übersicht"))).Code,
              S_OK);
    EXPECT_EQ(WorkSpace->GetDescription(), QStringLiteral("Übersicht"));
    ASSERT_EQ(Put(Object, QStringLiteral("RightAngledLines"), VARIANT::Bool(true)).Code, S_OK);
    EXPECT_TRUE(WorkSpace->GetRightAngledLines());
    WorkSpace->SetBackgroundColor(static_cast<std::int32_t>(0xFF00000F));
    EXPECT_EQ(static_cast<std::uint32_t>(IntOf(Get(Object, QStringLiteral("BackgroundColor")))), 0xFF00000Fu);
    EXPECT_EQ(IntOf(Get(Object, QStringLiteral("MinLeftPx"))), WorkSpace->GetMinLeftPx());
    EXPECT_NE(Put(Object, QStringLiteral("MinLeftPx"), VARIANT::I4(3)).Code, S_OK) << "read-only";
}

TEST_F(WorkSpaceCallsTest, MinimumPixelsOfAnEmptyWorkSpaceAreZero)
{
    const auto empty = NewWorkSpace(Model.get(), QStringLiteral("Empty"));
    IDispatch* object = DispatchFace(static_cast<IQuilBase*>(empty.get()));
    EXPECT_EQ(IntOf(Get(object, QStringLiteral("MinLeftPx"))), 0);
    EXPECT_EQ(IntOf(Get(object, QStringLiteral("MinTopPx"))), 0);
}

TEST_F(WorkSpaceCallsTest, PageReadsTheSlotAndTakesOnlyPages)
{
    const auto page = WorkSpace->GetPage();
    ASSERT_TRUE(page);
    EXPECT_EQ(com::Identity(DispatchOf(Get(Object, QStringLiteral("Page")))), com::Identity(page.get()));

    EXPECT_NE(Put(Object, QStringLiteral("Page"), Of(E1.get())).Code, S_OK) << "an entity is no page";
    EXPECT_EQ(WorkSpace->GetPage().get(), page.get());

    const auto other = Loose<TWorkSpacePage>();
    other->SetZoom(42);
    ASSERT_EQ(Put(Object, QStringLiteral("Page"), Of(static_cast<IQuilBase*>(other.get()))).Code, S_OK);
    EXPECT_EQ(com::Query<IWorkSpacePage>(WorkSpace->GetPage())->GetZoom(), 42);

    ASSERT_EQ(Put(Object, QStringLiteral("Page"), VARIANT::Dispatch(nullptr)).Code, S_OK);
    EXPECT_FALSE(WorkSpace->GetPage());
    WorkSpace->SetPage(page.get());
}

// Scripts reach the lists through list proxies; behind them are the workspace's lists themselves.
TEST_F(WorkSpaceCallsTest, ListsAreTheWorkSpacesOwnLists)
{
    const auto listBehind = [this](const char* member) {
        const Outcome out = Get(Object, QString::fromLatin1(member));
        const auto proxy = com::Query<IQuilListProxy>(DispatchOf(out));
        return proxy ? com::Identity(proxy->GetList().get()) : nullptr;
    };
    EXPECT_EQ(listBehind("ShapeList"), com::Identity(WorkSpace->GetShapes().get()));
    EXPECT_EQ(listBehind("LineList"), com::Identity(WorkSpace->GetLines().get()));
    EXPECT_EQ(listBehind("Workspaces"), com::Identity(WorkSpace->GetWorkSpaces().get()));
}

TEST_F(WorkSpaceCallsTest, LineByParentObjectDrawsALinkOnce)
{
    const Outcome first = Call(Object, QStringLiteral("CreateWorkspaceLineByParentobject"),
                               {Of(Link.get()), VARIANT::I4(kLineType)});
    const auto line = com::Query<IWorkSpaceLine>(DispatchOf(first));
    ASSERT_TRUE(line);
    EXPECT_EQ(WorkSpace->GetLineCount(), 1);
    EXPECT_EQ(com::Identity(line->GetParentBase().get()), com::Identity(Link.get()));

    const Outcome second = Call(Object, QStringLiteral("CreateWorkspaceLineByParentobject"),
                                {Of(Link.get()), VARIANT::I4(kLineType)});
    EXPECT_EQ(second.Code, S_OK);
    EXPECT_NE(second.Result.vt, VT_DISPATCH);
    EXPECT_EQ(WorkSpace->GetLineCount(), 1);

    EXPECT_NE(Call(Object, QStringLiteral("CreateWorkspaceLineByParentobject"),
                   {Of(E1.get()), VARIANT::I4(kLineType)})
                  .Code,
              S_OK)
        << "an entity is no link";
}

TEST_F(WorkSpaceCallsTest, NewLineJoinsTheShapesOfTheLinksEnds)
{
    for (const char* member : {"NewWorkSpaceLine", "NewWorkSpaceLineInternal"}) {
        SCOPED_TRACE(member);
        const int before = WorkSpace->GetLineCount();
        const Outcome out = Call(Object, QString::fromLatin1(member),
                                 {Of(Link.get()), VARIANT::I4(kLineType), Of(S1.get()), Of(S2.get())});
        ASSERT_TRUE(com::Query<IWorkSpaceLine>(DispatchOf(out)));
        EXPECT_EQ(WorkSpace->GetLineCount(), before + 1);

        const Outcome swapped = Call(Object, QString::fromLatin1(member),
                                     {Of(Link.get()), VARIANT::I4(kLineType), Of(S2.get()), Of(S1.get())});
        EXPECT_NE(swapped.Code, S_OK);
        EXPECT_TRUE(swapped.Info.bstrDescription.contains(QStringLiteral("Line can't be created!")))
            << swapped.Info.bstrDescription.toStdString();
        EXPECT_EQ(WorkSpace->GetLineCount(), before + 1);
    }
}

// Lines may only join shapes of their own workspace; a script that passes anything else gets an
// error that says which argument is wrong, and nothing is created.
TEST_F(WorkSpaceCallsTest, NewLineRefusesShapesThatAreMissingOrOnAnotherWorkSpace)
{
    const auto other = NewWorkSpace(Model.get(), QStringLiteral("Other"));
    const auto foreign = other->NewWorkSpaceShape(kShapeType, E2.get());
    struct Case {
        const char* Name;
        VARIANT Link, Shape1, Shape2;
        const char* Message;
    };
    const Case cases[] = {
        {"foreign shape", Of(Link.get()), Of(S1.get()), Of(foreign.get()), "Shape (AShape2)"},
        {"missing shape", Of(Link.get()), VARIANT::Dispatch(nullptr), Of(S2.get()),
         "Shape (AShape1) is missing."},
        {"missing link", VARIANT::Dispatch(nullptr), Of(S1.get()), Of(S2.get()),
         "Link object (AParentBase) is missing."},
        {"entity as shape", Of(Link.get()), Of(E1.get()), Of(S2.get()), "Interface not supported"},
        {"entity as link", Of(E1.get()), Of(S1.get()), Of(S2.get()), "Interface not supported"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Outcome out = Call(Object, QStringLiteral("NewWorkSpaceLine"),
                                 {c.Link, VARIANT::I4(kLineType), c.Shape1, c.Shape2});
        EXPECT_NE(out.Code, S_OK);
        EXPECT_TRUE(out.Info.bstrDescription.contains(QString::fromLatin1(c.Message)))
            << out.Info.bstrDescription.toStdString();
        EXPECT_EQ(WorkSpace->GetLineCount(), 0);
        EXPECT_EQ(other->GetLineCount(), 0);
    }
}

TEST_F(WorkSpaceCallsTest, AccessorsOfAnotherClassRaiseTheInvalidCast)
{
    const auto page = WorkSpace->GetPage();
    com::Ptr<_IQuilAOProperty> penWidth;
    const auto list = WorkSpace->GetClassDef()->GetMemberList();
    for (int i = 0; i < list->GetCount(); ++i)
        if (const auto member = com::Query<IQuilAOMember>(list->Get(i)); member->GetName() == "PenWidth")
            penWidth = com::Query<_IQuilAOProperty>(member);
    ASSERT_TRUE(penWidth);
    QuilAOVariant value;
    EXPECT_THROW(penWidth->GetGetter()(nullptr, page->AsObject(), value), EInvalidCast);
}

TEST_F(WorkSpaceCallsTest, ScriptsDrawThroughTheMembers)
{
    jscripthost::Engine engine({{QStringLiteral("WS"), com::Ptr<IUnknown>(Object)},
                                {QStringLiteral("E1"), com::Ptr<IUnknown>(DispatchFace(E1.get()))},
                                {QStringLiteral("Link"), com::Ptr<IUnknown>(DispatchFace(Link.get()))}});
    ASSERT_EQ(engine.Parse(
                  QStringLiteral("function font() { WS.FontSize = 10; return WS.FontHeight; }\n"
                                 "function shape() { var s = WS.NewWorkSpaceShape(%1, E1);"
                                 "  return s.ObjectType; }\n"
                                 "function twice() { var a = WS.CreateWorkspaceLineByParentobject(Link, %2);"
                                 "  var b = WS.CreateWorkspaceLineByParentobject(Link, %2);"
                                 "  return (a ? 'line' : 'none') + '/' + (b ? 'line' : 'none'); }\n"
                                 "function size() { return WS.AcceptSizeForGenerateERD(); }")
                      .arg(kShapeType)
                      .arg(kLineType)),
              S_OK);
    EXPECT_EQ(engine.CallText(QStringLiteral("font")), QStringLiteral("-35"));
    EXPECT_EQ(engine.CallText(QStringLiteral("shape")), QString::number(kShapeType));
    EXPECT_EQ(WorkSpace->GetShapeCount(), 3);
    EXPECT_EQ(engine.CallText(QStringLiteral("twice")), QStringLiteral("line/none"));
    EXPECT_EQ(engine.CallText(QStringLiteral("size")), QStringLiteral("true"));
    EXPECT_TRUE(engine.Errors().empty());
}

} // namespace
