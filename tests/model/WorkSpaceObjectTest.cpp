// The workspace object base: the shown object and its stored id, the font style flags, how the
// format follows the defaults of the workspace, the 0.1 mm to pixel and font size conversions, and
// the script members of diagram objects and shapes as their class definitions list them.

#include "WorkSpaceFixtures.h"

#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceShape.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/MemberTables.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace wstest;

namespace {

// A diagram object of no particular kind; its pen colour comes from elsewhere, as subclasses may
// take it from the shown object.
class TProbeObject : public TWorkSpaceObject {
public:
    using TWorkSpaceObject::TWorkSpaceObject;
    std::int32_t GetObjectType() override { return 7801; }
    QString GetObjectTypeName() override { return QStringLiteral("Probe"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int32_t GetLeft() override { return 0; }
    std::int32_t GetRight() override { return 0; }
    std::int32_t GetTop() override { return 0; }
    std::int32_t GetBottom() override { return 0; }
    std::int32_t GetPenColor() override { return 0xABCDEF; }
};

// A shape that records the undo kinds it announces instead of recording them.
class TProbeShape : public TWorkSpaceShape {
public:
    using TWorkSpaceShape::TWorkSpaceShape;
    std::int32_t GetObjectType() override { return 7802; }
    QString GetObjectTypeName() override { return QStringLiteral("Probe Shape"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    void BeforeChange(std::uint8_t kind) override { Kinds.push_back(kind); }
    std::vector<std::uint8_t> Kinds;
};

// Every format value of a workspace, to set the defaults of one in a line.
struct Defaults {
    std::int32_t PenWidth = 1;
    std::int32_t PenColor = 0;
    std::int32_t BrushColor = 0xFFFFFF;
    std::int32_t FontCharset = 238;
    std::int32_t FontColor = 0;
    std::int32_t FontHeight = -28;
    QByteArray FontName = "Arial";
    std::uint32_t FontStyle = 0;
    bool Shadow = false;
    bool FullBackground = false;
    bool RecalculateSize = false;
};

void SetDefaults(IWorkSpace* workSpace, const Defaults& d)
{
    workSpace->SetPenWidth(d.PenWidth);
    workSpace->SetPenColor(d.PenColor);
    workSpace->SetBrushColor(d.BrushColor);
    workSpace->SetFontCharset(d.FontCharset);
    workSpace->SetFontColor(d.FontColor);
    workSpace->SetFontHeight(d.FontHeight);
    workSpace->SetFontName(d.FontName);
    workSpace->SetFontStyle(d.FontStyle);
    workSpace->SetShadow(d.Shadow);
    workSpace->SetFullBackground(d.FullBackground);
    workSpace->SetRecalculateSize(d.RecalculateSize);
}

Defaults FormatOf(TWorkSpaceShape& shape)
{
    return {shape.GetPenWidth(),       shape.TWorkSpaceObject::GetPenColor(),
            shape.GetBrushColor(),     shape.GetFontCharset(),
            shape.GetFontColor(),      shape.GetFontHeight(),
            shape.GetFontName(),       shape.GetFontStyle(),
            shape.GetShadow(),         shape.GetFullBackground(),
            shape.GetRecalculateSize()};
}

void ExpectFormat(TWorkSpaceShape& shape, const Defaults& d)
{
    const Defaults f = FormatOf(shape);
    EXPECT_EQ(f.PenWidth, d.PenWidth);
    EXPECT_EQ(f.PenColor, d.PenColor);
    EXPECT_EQ(f.BrushColor, d.BrushColor);
    EXPECT_EQ(f.FontCharset, d.FontCharset);
    EXPECT_EQ(f.FontColor, d.FontColor);
    EXPECT_EQ(f.FontHeight, d.FontHeight);
    EXPECT_EQ(f.FontName, d.FontName);
    EXPECT_EQ(f.FontStyle, d.FontStyle);
    EXPECT_EQ(f.Shadow, d.Shadow);
    EXPECT_EQ(f.FullBackground, d.FullBackground);
    EXPECT_EQ(f.RecalculateSize, d.RecalculateSize);
}

com::Ptr<IQuilAOProperty> WorkSpaceObjectPropertyOf(TBase& object, const QString& name)
{
    const auto list = object.GetClassDef()->GetMemberList();
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(list->Get(i));
        if (member && member->GetName() == name) return com::Query<IQuilAOProperty>(member);
    }
    return nullptr;
}

QuilAOVariant Read(TBase& object, const QString& name)
{
    QuilAOVariant value;
    object.GetPropertyValueByName(name, value);
    return value;
}

void Write(TBase& object, const QString& name, const QuilAOVariant& value)
{
    object.SetPropertyValueByName(name, value);
}

class WorkSpaceObjectTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        Model = NewModel();
        Space = NewWorkSpace(Model.get());
    }
    void TearDown() override
    {
        WorkSpaceObjectServices() = TWorkSpaceObjectServices();
        Space = nullptr;
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    IQuilBase* SpaceBase() { return static_cast<IQuilBase*>(Space.get()); }
    // Owned by the workspace but not filed in its lists: the format operations only need the owner.
    com::Ptr<TProbeShape> NewProbeShape() { return Create<TProbeShape>(SpaceBase(), QByteArray()); }
    com::Ptr<TProbeObject> NewProbeObject() { return Create<TProbeObject>(SpaceBase(), QByteArray()); }
    // A second workspace of the model, whose defaults are assigned to the first.
    com::Ptr<TWSWorkSpace> NewSource() { return NewWorkSpace(Model.get(), QStringLiteral("Source")); }

    com::Ptr<TWSModel> Model;
    com::Ptr<TWSWorkSpace> Space;
};

// ---- the shown object ----------------------------------------------------------------------------------

TEST_F(WorkSpaceObjectTest, AttachingRecordsTheIdAndDetachingClearsIt)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto object = NewProbeObject();
    object->SetParentBase(entity.get());
    EXPECT_EQ(object->GetParentBase().get(), entity.get());
    EXPECT_EQ(object->GetParentBaseId(), entity->GetId());
    EXPECT_EQ(object->GetStoredParentBaseId(), entity->GetId());
    EXPECT_EQ(object->GetParentBaseObjectType(), wstest::kEntityType);

    object->SetParentBase(nullptr);
    EXPECT_FALSE(object->GetParentBase());
    EXPECT_EQ(object->GetParentBaseId(), com::NullGuid);
    EXPECT_EQ(object->GetStoredParentBaseId(), com::NullGuid);
    EXPECT_EQ(object->GetParentBaseObjectType(), 0);
}

TEST_F(WorkSpaceObjectTest, AStoredIdAloneIsNotTheShownObject)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto object = NewProbeObject();
    object->SetParentBaseId(entity->GetId());
    EXPECT_EQ(object->GetParentBaseId(), com::NullGuid);
    EXPECT_EQ(object->GetStoredParentBaseId(), entity->GetId());
    EXPECT_EQ(com::Query<IStoredParentBaseId>(object)->GetStoredParentBaseId(), entity->GetId());
}

TEST_F(WorkSpaceObjectTest, ConsolidationAttachesTheStoredObjectOrForgetsAnUnknownId)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    struct Case {
        const char* Name;
        GUID Stored;
        IQuilBase* Attached;
    };
    const std::vector<Case> cases = {
        {"known id", entity->GetId(), entity.get()},
        {"unknown id", com::CreateGuid(), nullptr},
        {"null id", com::NullGuid, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto shape = Space->NewWorkSpaceShape(kShapeType, nullptr);
        shape->SetParentBaseId(c.Stored);
        com::Query<IQuilBaseSerializableExtended>(shape)->ConsolidateReferences();
        EXPECT_EQ(shape->GetParentBase().get(), c.Attached);
        EXPECT_EQ(shape->GetParentBaseId(), c.Attached ? c.Attached->GetId() : com::NullGuid);
        EXPECT_EQ(com::Query<IStoredParentBaseId>(shape)->GetStoredParentBaseId(),
                  c.Attached ? c.Attached->GetId() : com::NullGuid);
    }
}

TEST_F(WorkSpaceObjectTest, AssignTakesTheShownIdWithoutAttaching)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto source = NewProbeObject();
    source->SetParentBase(entity.get());
    const auto target = NewProbeObject();
    target->Assign(source.get());
    EXPECT_FALSE(target->GetParentBase());
    EXPECT_EQ(target->GetStoredParentBaseId(), entity->GetId());
    EXPECT_THROW(target->Assign(entity.get()), rtl::EIntfCastError);
}

TEST_F(WorkSpaceObjectTest, CopyingAllPropertiesAttachesTheSourcesObject)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto source = NewProbeObject();
    source->SetParentBase(entity.get());
    source->SetPenWidth(3);
    const auto target = NewProbeObject();
    target->CopyAllProperties(source.get());
    EXPECT_EQ(target->GetParentBase().get(), entity.get());
    EXPECT_EQ(target->GetStoredParentBaseId(), entity->GetId());
    EXPECT_EQ(target->GetPenWidth(), 3);
}

TEST_F(WorkSpaceObjectTest, ReleasingReferencesDropsTheShownObject)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto object = NewProbeObject();
    object->SetParentBase(entity.get());
    object->ReleaseReferences();
    EXPECT_FALSE(object->GetParentBase());
}

TEST_F(WorkSpaceObjectTest, DiagramObjectsKeepTheirNamesAndNeverDeleteTheShownObject)
{
    const auto object = NewProbeObject();
    object->SetName(QStringLiteral("Kept"));
    object->ResetNameToDefault();
    EXPECT_EQ(object->GetName(), QStringLiteral("Kept"));
    EXPECT_FALSE(object->DeletesShownObject());
    EXPECT_FALSE(object->IsSpecialShape());
}

// ---- font style flags -------------------------------------------------------------------------------------

TEST_F(WorkSpaceObjectTest, SingleFlagSettersLeaveTheOtherFlags)
{
    const auto object = NewProbeObject();
    struct Step {
        void (IWorkSpaceObject::*Set)(bool);
        bool Value;
        std::uint32_t Style;
    };
    using I = IWorkSpaceObject;
    const std::vector<Step> steps = {
        {&I::SetFontBold, true, 1},      {&I::SetFontItalic, true, 3},     {&I::SetFontStrikeOut, false, 3},
        {&I::SetFontUnderline, true, 7}, {&I::SetFontBold, false, 6},      {&I::SetFontStrikeOut, true, 14},
        {&I::SetFontItalic, false, 12},  {&I::SetFontUnderline, false, 8}, {&I::SetFontStrikeOut, false, 0},
    };
    IWorkSpaceObject* face = object.get();
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        (face->*steps[i].Set)(steps[i].Value);
        const std::uint32_t style = steps[i].Style;
        EXPECT_EQ(face->GetFontStyle(), style);
        EXPECT_EQ(face->GetFontBold(), (style & 1) != 0);
        EXPECT_EQ(face->GetFontItalic(), (style & 2) != 0);
        EXPECT_EQ(face->GetFontUnderline(), (style & 4) != 0);
        EXPECT_EQ(face->GetFontStrikeOut(), (style & 8) != 0);
    }
}

// ---- following the workspace defaults ---------------------------------------------------------------------

TEST_F(WorkSpaceObjectTest, TakingTheWorkspaceFormatCopiesEveryDefaultEvenWhenLocked)
{
    const Defaults d{4, 0x010203, 0x040506, 1, 0x070809, -42, "Courier", 5, true, true, true};
    SetDefaults(Space.get(), d);
    const auto shape = NewProbeShape();
    shape->SetFormatLocked(true);
    shape->TakeWorkSpaceFormat();
    ExpectFormat(*shape, d);
    EXPECT_TRUE(shape->IsFormatLocked());
}

TEST_F(WorkSpaceObjectTest, ANewShapeOfTheWorkspaceTakesItsFormat)
{
    const Defaults d{2, 0x0000FF, 0x00FF00, 0, 0xFF0000, -35, "Tahoma", 2, true, false, true};
    SetDefaults(Space.get(), d);
    const auto shape = Space->NewWorkSpaceShape(kShapeType, nullptr);
    ExpectFormat(*dynamic_cast<TWorkSpaceShape*>(shape->AsObject()), d);
    EXPECT_EQ(shape->GetZOrder(), 0);
}

TEST_F(WorkSpaceObjectTest, AFormatChangeReplacesTheValuesThatStillFollowTheOldDefaults)
{
    const Defaults old{1, 0x000000, 0xFFFFFF, 238, 0x000000, -28, "Arial", 1, false, false, false};
    const Defaults next{2, 0x0000FF, 0x00FF00, 0, 0x00FFFF, -35, "Tahoma", 2, true, true, true};
    struct Case {
        const char* Name;
        std::function<void(TProbeShape&)> Prepare;
        bool Force;
        std::function<Defaults()> Expected;
        std::vector<std::uint8_t> Kinds;
    };
    const std::vector<Case> cases = {
        {"untouched values all follow", [](TProbeShape&) {}, false, [&] { return next; }, {2, 4}},
        {"a changed pen colour stays, the brush follows",
         [](TProbeShape& s) { s.SetPenColor(0x123456); },
         false,
         [&] {
             Defaults e = next;
             e.PenColor = 0x123456;
             return e;
         },
         {2, 4}},
        // Bold plus underline against the old bold and the new italic: bold goes, italic comes,
        // the customised underline stays.
        {"a partly customised style follows in the untouched flags",
         [](TProbeShape& s) { s.SetFontStyle(1 | 4); },
         false,
         [&] {
             Defaults e = next;
             e.FontStyle = 2 | 4;
             return e;
         },
         {2, 4}},
        {"a locked format stays and records nothing",
         [](TProbeShape& s) { s.SetFormatLocked(true); },
         true,
         [&] { return old; },
         {}},
        {"a changed font name and shadow stay",
         [](TProbeShape& s) {
             s.SetFontName("Verdana");
             s.SetShadow(true);
         },
         false,
         [&] {
             Defaults e = next;
             e.FontName = "Verdana";
             return e;
         },
         {2, 4}},
        {"the shape switches follow without recording",
         [](TProbeShape& s) {
             s.SetPenWidth(9);
             s.SetPenColor(1);
             s.SetBrushColor(2);
             s.SetFontCharset(3);
             s.SetFontColor(4);
             s.SetFontHeight(-50);
             s.SetFontName("Courier");
             s.SetFontStyle(1 ^ 15);
         },
         false,
         [&] {
             Defaults e{9, 1, 2, 3, 4, -50, "Courier", 1 ^ 15, true, true, true};
             return e;
         },
         {}},
    };
    const auto source = NewSource();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        SetDefaults(Space.get(), old);
        SetDefaults(source.get(), next);
        const auto shape = NewProbeShape();
        shape->TakeWorkSpaceFormat();
        c.Prepare(*shape);
        shape->BeforeWorkSpaceFormatChange(source.get(), c.Force);
        shape->ApplyWorkSpaceFormatChange(source.get());
        ExpectFormat(*shape, c.Expected());
        EXPECT_EQ(shape->Kinds, c.Kinds);
    }
}

TEST_F(WorkSpaceObjectTest, OnlyAValueEqualToTheCurrentDefaultOrForceRecordsTheUndoStep)
{
    const Defaults old{1, 0x000000, 0xFFFFFF, 238, 0x000000, -28, "Arial", 15, false, false, false};
    SetDefaults(Space.get(), old);
    const auto source = NewSource();
    for (const bool force : {false, true}) {
        SCOPED_TRACE(force);
        const auto shape = NewProbeShape();
        // Nothing equals the old defaults; the shape switches do not count.
        shape->SetPenWidth(9);
        shape->SetPenColor(1);
        shape->SetBrushColor(2);
        shape->SetFontCharset(3);
        shape->SetFontColor(4);
        shape->SetFontHeight(-50);
        shape->SetFontName("Courier");
        shape->SetFontStyle(0);
        shape->BeforeWorkSpaceFormatChange(source.get(), force);
        const std::vector<std::uint8_t> expected =
            force ? std::vector<std::uint8_t>{2, 4} : std::vector<std::uint8_t>{};
        EXPECT_EQ(shape->Kinds, expected);
    }
}

TEST_F(WorkSpaceObjectTest, AssigningAnotherWorkspaceCarriesTheNewDefaultsToItsShapes)
{
    const auto shape = Space->NewWorkSpaceShape(kShapeType, nullptr);
    shape->SetPenColor(0x123456);
    const std::int32_t oldBrush = Space->GetBrushColor();
    const auto source = NewSource();
    source->SetBrushColor(oldBrush ^ 0x00FF00);
    source->SetPenColor(0x0000FF);
    Space->AssignFrom(source.get());
    EXPECT_EQ(shape->GetBrushColor(), oldBrush ^ 0x00FF00);
    EXPECT_EQ(shape->GetPenColor(), 0x123456);
}

TEST_F(WorkSpaceObjectTest, FormatOperationsNeedAWorkspaceOwner)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto shape = Create<TProbeShape>(entity.get(), QByteArray());
    EXPECT_THROW(shape->TakeWorkSpaceFormat(), rtl::EIntfCastError);
    EXPECT_THROW(shape->ApplyWorkSpaceFormatChange(Space.get()), rtl::EIntfCastError);
}

TEST_F(WorkSpaceObjectTest, TakingTheFormatOfAnotherObjectCopiesTheZOrderButNotTheLock)
{
    const Defaults d{4, 0x010203, 0x040506, 1, 0x070809, -42, "Courier", 5, true, true, false};
    const auto from = NewProbeShape();
    SetDefaults(Space.get(), d);
    from->TakeWorkSpaceFormat();
    from->SetZOrder(5);
    from->SetFormatLocked(true);
    const auto to = NewProbeShape();
    to->SetRecalculateSize(true);
    to->TakeFormatFromObject(from.get());
    Defaults expected = d;
    // The shape takes shadow and background, not the size switch.
    expected.RecalculateSize = true;
    ExpectFormat(*to, expected);
    EXPECT_EQ(to->GetZOrder(), 5);
    EXPECT_FALSE(to->IsFormatLocked());
    EXPECT_TRUE(to->IsZOrderAssigned());
}

TEST_F(WorkSpaceObjectTest, AShapeTakesTheFormatOfShapesOnly)
{
    const auto line = Space->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
    line->SetZOrder(-3);
    const auto shape = NewProbeShape();
    EXPECT_THROW(shape->TakeFormatFromObject(line.get()), rtl::EIntfCastError);
    // A plain diagram object takes any diagram object's format.
    const auto object = NewProbeObject();
    object->TakeFormatFromObject(line.get());
    EXPECT_EQ(object->GetZOrder(), -3);
}

// ---- conversions
// -------------------------------------------------------------------------------------------

TEST_F(WorkSpaceObjectTest, TenthsOfAMillimetreToPixels)
{
    struct Case {
        std::int32_t PixelsPerInch;
        std::int32_t Value;
        std::int32_t Pixels;
    };
    // At 127 DPI a tenth of a millimetre is half a pixel, so halves show the rounding to even.
    const std::vector<Case> cases = {
        {96, 0, 0},   {96, 254, 96}, {96, 1000, 378}, {96, -100, 38},   {96, 1, 0},
        {96, 2, 1},   {96, 5, 2},    {127, 1, 0},     {127, 3, 2},      {127, 5, 2},
        {127, -3, 2}, {127, -7, 4},  {120, 254, 120}, {120, -254, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.PixelsPerInch << " DPI, " << c.Value);
        static std::int32_t dpi;
        dpi = c.PixelsPerInch;
        WorkSpaceObjectServices().ScreenPixelsPerInch = [](std::int32_t& x, std::int32_t& y) { x = y = dpi; };
        EXPECT_EQ(TWorkSpaceObject::LoMetricToPixelsX(c.Value), c.Pixels);
        EXPECT_EQ(TWorkSpaceObject::LoMetricToPixelsY(c.Value), c.Pixels);
    }
    // Without a screen the display counts as 96 DPI.
    WorkSpaceObjectServices() = TWorkSpaceObjectServices();
    EXPECT_EQ(TWorkSpaceObject::LoMetricToPixelsX(254), 96);
    EXPECT_EQ(TWorkSpaceObject::LoMetricToPixelsY(-254), 96);
}

TEST_F(WorkSpaceObjectTest, ThePixelMembersOfAShapeConvertItsGeometry)
{
    const auto shape = NewProbeShape();
    shape->SetShapeLeft(254);
    shape->SetShapeTop(-508);
    shape->SetWidth(1000);
    shape->SetHeight(100);
    const std::vector<std::pair<const char*, std::int32_t>> expected = {
        {"LeftPx", 96}, {"TopPx", 192}, {"WidthPx", 378}, {"HeightPx", 38}};
    for (const auto& [name, pixels] : expected)
        EXPECT_EQ(Read(*shape, QString::fromLatin1(name)).IntValue, pixels) << name;
}

TEST_F(WorkSpaceObjectTest, FontSizeInPointsAndFontHeightInTenthsOfAMillimetre)
{
    const auto object = NewProbeObject();
    // Height to size: -round(height / 3.528).
    const std::vector<std::pair<std::int32_t, std::int32_t>> sizes = {{-35, 10}, {-28, 8}, {-42, 12}, {0, 0},
                                                                      {35, -10}, {-2, 1},  {-1, 0}};
    for (const auto& [height, size] : sizes) {
        object->SetFontHeight(height);
        EXPECT_EQ(Read(*object, QStringLiteral("FontSize")).IntValue, size) << height;
    }
    // Size to height: -round(size * 3.528).
    const std::vector<std::pair<std::int32_t, std::int32_t>> heights = {{10, -35}, {12, -42}, {8, -28},
                                                                        {0, 0},    {1, -4},   {72, -254}};
    for (const auto& [size, height] : heights) {
        Write(*object, QStringLiteral("FontSize"), QuilAOIntegerValue(size));
        EXPECT_EQ(object->GetFontHeight(), height) << size;
    }
}

// ---- script members
// ------------------------------------------------------------------------------------------

struct WorkSpaceObjectMemberRow {
    const char* Name;
    const char* Guid;
    std::uint8_t Type;
    bool ReadOnly;
    const char* Default;
    const char* Caption;
    std::vector<std::int32_t> Attributes;
};

// The rows, in registration order, from the member named like the first row on.
void WorkSpaceObjectExpectMembers(TBase& object, const std::vector<WorkSpaceObjectMemberRow>& expected)
{
    const auto list = object.GetClassDef()->GetMemberList();
    int first = 0;
    while (first < list->GetCount() &&
           com::Query<IQuilAOMember>(list->Get(first))->GetName() != QString::fromLatin1(expected[0].Name))
        ++first;
    ASSERT_LE(first + static_cast<int>(expected.size()), list->GetCount());
    for (size_t i = 0; i < expected.size(); ++i) {
        const auto& row = expected[i];
        SCOPED_TRACE(row.Name);
        const auto property = com::Query<IQuilAOProperty>(list->Get(first + static_cast<int>(i)));
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetName(), QString::fromLatin1(row.Name));
        EXPECT_EQ(com::GuidToString(property->GetId()), QString::fromLatin1(row.Guid));
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        EXPECT_EQ(property->GetDefaultValueText(), QString::fromLatin1(row.Default));
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(testsupport::AttributesOf(property.get()), row.Attributes);
    }
}

const std::vector<WorkSpaceObjectMemberRow>& ObjectMembers()
{
    using namespace QuilAOType;
    static const std::vector<WorkSpaceObjectMemberRow> rows = {
        {"ParentBaseID",
         "{2E92CA81-D86D-4594-B828-67EDE6E10AB5}",
         String,
         false,
         "",
         "Parent Base Id",
         {1, 34}},
        {"PenWidth", "{BF0828C2-52D2-45C4-B0E4-3961F53EF0AF}", Integer, false, "", "Pen Width", {1, 43}},
        {"PenColor", "{9C4EFDEB-E535-463B-B9BF-2FE4DBA08B2F}", Integer, false, "", "Pen Color", {1, 43}},
        {"BrushColor", "{CD6CB1DD-DAD7-4CBC-BAFB-9A791B6CE748}", Integer, false, "", "Brush Color", {1, 43}},
        {"FontCharset",
         "{36DB2646-0A51-4738-98AE-C877D115276B}",
         Integer,
         false,
         "",
         "Font Charset",
         {1, 43}},
        {"FontColor", "{68126CCC-B7FF-40C7-B9F7-4A06A0A3593B}", Integer, false, "", "Font Color", {1, 43}},
        {"FontSize", "{8387B623-5EBE-4EF5-AFC4-CCDC39FFAE09}", Integer, false, "", "Font Size", {1, 31}},
        {"FontName", "{308BFFB1-8743-4339-B6EF-2C9D960E7695}", String, false, "", "Font Name", {1, 43}},
        {"FontStyle", "{B2328C5A-CBF8-4DB7-85FA-CFEEE71C3190}", Integer, false, "", "Font Style", {1, 43}},
        {"FormatLocked",
         "{1FB68CE7-362E-47F2-98B6-B080451A17E4}",
         Boolean,
         false,
         "",
         "Format Locked",
         {1, 43}},
        {"FontHeight", "{7AC43E5A-9680-4B35-8977-E47BA42550E7}", Integer, false, "", "Font Height", {1, 43}},
        {"ZOrder", "{59C09F62-5B73-466A-B305-5177C5DA1A9E}", Integer, false, "0", "ZOrder", {1, 3, 43}},
        {"ParentBase", "{A5A4C124-A984-43FC-8EC3-EE7AD57CED86}", Dispatch, true, "", "Parent Base", {}},
    };
    return rows;
}

TEST_F(WorkSpaceObjectTest, DiagramObjectMembersUnderTheirClassCaption)
{
    const auto object = NewProbeObject();
    EXPECT_EQ(object->GetClassDef()->GetName(), QStringLiteral("WorkSpaceObject"));
    EXPECT_EQ(object->GetClassDef()->GetFactoryName(), QStringLiteral("TWorkSpaceObjectFactory"));
    WorkSpaceObjectExpectMembers(*object, ObjectMembers());
    const auto list = object->GetClassDef()->GetMemberList();
    EXPECT_EQ(com::Query<IQuilAOMember>(list->Get(list->GetCount() - 1))->GetName(),
              QStringLiteral("ParentBase"));
}

TEST_F(WorkSpaceObjectTest, ShapeMembersFollowThoseOfDiagramObjectsUnderTheShapeCaption)
{
    using namespace QuilAOType;
    const auto shape = NewProbeShape();
    EXPECT_EQ(shape->GetClassDef()->GetName(), QStringLiteral("WorkSpaceShape"));
    EXPECT_EQ(shape->GetClassDef()->GetFactoryName(), QStringLiteral("Shape Shortcut"));
    std::vector<WorkSpaceObjectMemberRow> rows = ObjectMembers();
    const std::vector<WorkSpaceObjectMemberRow> own = {
        {"Top", "{193E53DA-5A2A-4A13-AFA9-5A68C3009B49}", Integer, false, "", "Top", {1, 43}},
        {"Left", "{5868CA41-2D7E-4F46-83AD-B74421FEBDFA}", Integer, false, "", "Left", {1, 43}},
        {"z", "{46B4221A-F627-40B5-B074-6C6BBE406788}", Integer, false, "", "z", {1}},
        {"Width", "{DB4C4406-448C-4A54-9ACB-852C1BAAAFAA}", Integer, false, "", "Width", {1, 43}},
        {"Height", "{7D47E7E0-104B-4736-B10A-66D9268049F1}", Integer, false, "", "Height", {1, 43}},
        {"dz", "{8469DBCE-F68A-429C-B429-D7573A9555F6}", Integer, false, "", "dz", {1}},
        {"RecalculateSizes",
         "{C6D044FB-8890-4829-BA7F-B8AAF1157260}",
         Boolean,
         false,
         "",
         "Recalculate Size",
         {1, 43}},
        {"UseWorkSpaceRecalculateSizes",
         "{3BFAF11D-21C3-4C35-A8AE-2AF3B2454A04}",
         Boolean,
         false,
         "",
         "Use Workspace Recalculate Size",
         {1}},
        {"LeftPx", "{6732C2B4-A057-4723-B499-B8161C002FBA}", Integer, true, "", "LeftPx", {}},
        {"TopPx", "{0699043C-E2E5-4FF7-8774-0854643D9346}", Integer, true, "", "Top Pixels", {}},
        {"WidthPx", "{ED1E4FF0-1200-46DB-AB3E-8D2B7566ACCB}", Integer, true, "", "Width Pixels", {}},
        {"HeightPx", "{C5EDA103-FC57-48E5-BB9A-985DF4910B98}", Integer, true, "", "Height Pixels", {}},
        {"Shadow", "{4C31C61E-FB6C-43D0-9347-4525582EAAE8}", Boolean, false, "", "Shadow", {1, 43}},
        {"FullBackground",
         "{8DEF0B36-93AB-41E9-9C67-C04CF39749DB}",
         Boolean,
         false,
         "",
         "Full Background",
         {1, 43}},
        {"LineList", "{ED132CFB-DC29-4622-99BF-9604B5F0F06E}", Dispatch, true, "", "Line List", {1, 2, 4}},
    };
    rows.insert(rows.end(), own.begin(), own.end());
    WorkSpaceObjectExpectMembers(*shape, rows);
}

TEST_F(WorkSpaceObjectTest, ParentBaseIdReadsRegistryTextAndRejectsOtherText)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto object = NewProbeObject();
    EXPECT_EQ(QString::fromLatin1(Read(*object, QStringLiteral("ParentBaseID")).AnsiValue),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    object->SetParentBase(entity.get());
    EXPECT_EQ(QString::fromLatin1(Read(*object, QStringLiteral("ParentBaseID")).AnsiValue),
              com::GuidToString(entity->GetId()));

    // Writing stores the id only; consolidation attaches later.
    const auto loaded = NewProbeObject();
    Write(*loaded, QStringLiteral("ParentBaseID"), QuilAOStringValue(com::GuidToString(entity->GetId())));
    EXPECT_EQ(loaded->GetStoredParentBaseId(), entity->GetId());
    EXPECT_FALSE(loaded->GetParentBase());
    EXPECT_THROW(
        Write(*loaded, QStringLiteral("ParentBaseID"), QuilAOStringValue(QStringLiteral("CUSTOMER"))),
        rtl::EConvertError);
    EXPECT_EQ(loaded->GetStoredParentBaseId(), entity->GetId());
}

TEST_F(WorkSpaceObjectTest, ColourMembersReadTheStoredColours)
{
    const auto object = NewProbeObject();
    object->SetPenColor(0x112233);
    EXPECT_EQ(object->GetPenColor(), 0xABCDEF);
    EXPECT_EQ(Read(*object, QStringLiteral("PenColor")).IntValue, 0x112233);
}

TEST_F(WorkSpaceObjectTest, MembersReadAndWriteTheFields)
{
    const auto shape = NewProbeShape();
    struct Case {
        const char* Name;
        std::int32_t Value;
        std::function<std::int32_t(TProbeShape&)> Field;
    };
    const std::vector<Case> cases = {
        {"PenWidth", 3, [](TProbeShape& s) { return s.GetPenWidth(); }},
        {"BrushColor", 0x0A0B0C, [](TProbeShape& s) { return s.GetBrushColor(); }},
        {"FontCharset", 204, [](TProbeShape& s) { return s.GetFontCharset(); }},
        {"FontColor", 0x0C0B0A, [](TProbeShape& s) { return s.GetFontColor(); }},
        {"FontStyle", 9, [](TProbeShape& s) { return static_cast<std::int32_t>(s.GetFontStyle()); }},
        {"FontHeight", -40, [](TProbeShape& s) { return s.GetFontHeight(); }},
        {"ZOrder", 7, [](TProbeShape& s) { return s.GetZOrder(); }},
        {"Top", 11, [](TProbeShape& s) { return s.GetShapeTop(); }},
        {"Left", -12, [](TProbeShape& s) { return s.GetShapeLeft(); }},
        {"z", 13, [](TProbeShape& s) { return s.GetZ(); }},
        {"Width", 14, [](TProbeShape& s) { return s.GetWidth(); }},
        {"Height", 15, [](TProbeShape& s) { return s.GetHeight(); }},
        {"dz", 16, [](TProbeShape& s) { return s.GetDz(); }},
        {"FormatLocked", 1, [](TProbeShape& s) { return s.IsFormatLocked() ? 1 : 0; }},
        {"Shadow", 1, [](TProbeShape& s) { return s.GetShadow() ? 1 : 0; }},
        {"FullBackground", 1, [](TProbeShape& s) { return s.GetFullBackground() ? 1 : 0; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QuilAOVariant value = QuilAOIntegerValue(c.Value);
        Write(*shape, QString::fromLatin1(c.Name), value);
        EXPECT_EQ(c.Field(*shape), c.Value);
        EXPECT_EQ(Read(*shape, QString::fromLatin1(c.Name)).IntValue, c.Value);
    }
    Write(*shape, QStringLiteral("FontName"), QuilAOStringValue(QStringLiteral("Courier New")));
    EXPECT_EQ(shape->GetFontName(), QByteArray("Courier New"));
}

TEST_F(WorkSpaceObjectTest, BothRecalculateMembersShareOneFlag)
{
    const auto shape = NewProbeShape();
    for (const bool value : {false, true, false}) {
        for (const char* writer : {"RecalculateSizes", "UseWorkSpaceRecalculateSizes"}) {
            Write(*shape, QString::fromLatin1(writer), QuilAOBooleanValue(value));
            EXPECT_EQ(shape->GetRecalculateSize(), value) << writer;
            EXPECT_EQ(Read(*shape, QStringLiteral("RecalculateSizes")).BooleanValue(), value);
            EXPECT_EQ(Read(*shape, QStringLiteral("UseWorkSpaceRecalculateSizes")).BooleanValue(), value);
        }
    }
}

TEST_F(WorkSpaceObjectTest, ObjectMembersReachTheShownObjectAndTheLines)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto shape = NewProbeShape();
    EXPECT_FALSE(Read(*shape, QStringLiteral("ParentBase")).DispatchValue);
    shape->SetParentBase(entity.get());
    EXPECT_EQ(com::Identity(Read(*shape, QStringLiteral("ParentBase")).DispatchValue.get()),
              com::Identity(entity.get()));
    // Scripts see the list through its script proxy.
    const QuilAOVariant lines = Read(*shape, QStringLiteral("LineList"));
    EXPECT_EQ(lines.Type, QuilAOType::Dispatch);
    EXPECT_TRUE(lines.DispatchValue);
}

TEST_F(WorkSpaceObjectTest, AMemberCalledForAnotherClassRaisesTheInvalidCast)
{
    const auto entity = Model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto shape = NewProbeShape();
    for (const char* name : {"PenWidth", "ParentBaseID", "Left", "LineList"}) {
        SCOPED_TRACE(name);
        const auto getter =
            com::Query<_IQuilAOProperty>(WorkSpaceObjectPropertyOf(*shape, QString::fromLatin1(name)))
                ->GetGetter();
        ASSERT_NE(getter, nullptr);
        QuilAOVariant value;
        EXPECT_THROW(getter(nullptr, entity->AsObject(), value), EInvalidCast);
    }
}

} // namespace
