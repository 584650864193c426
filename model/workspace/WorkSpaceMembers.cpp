// The script members of workspaces and of workspaces that hold sub-workspaces.

#include "model/workspace/WorkSpace.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "model/workspace/WorkSpacePageIntf.h"
#include "model/workspace/WorkSpaceRecursive.h"

#include "core/QuilException.h"
#include "model/LinkObject.h"
#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOProperty.h"

namespace {

IWorkSpace& WorkSpaceOf(TQuilAO* object)
{
    return CheckedCast<IWorkSpace>(object);
}

IWorkSpace& WorkSpaceOf(rScriptingParams& call)
{
    return WorkSpaceOf(call.Object);
}

// An object argument read as IQuilBase: nil for an empty value, the interface-cast error for an
// object that is not one.
com::Ptr<IQuilBase> BaseArgument(const QuilAOVariant& value)
{
    IDispatch* object = value.DispatchValue.get();
    return object ? RequiredInterface<IQuilBase>(object) : nullptr;
}

// A shape argument of a line operation. Lines may only join shapes of their own workspace, so a
// missing shape, or one that lies on another workspace, is refused before anything is created.
com::Ptr<IQuilBase> ShapeArgument(IWorkSpace& workSpace, const QuilAOVariant& value, const char* name)
{
    const auto shape = BaseArgument(value);
    if (!shape) throw EQuilException(QStringLiteral("Shape (%1) is missing.").arg(QLatin1String(name)));
    const GUID id = RequiredInterface<IWorkSpaceShape>(shape)->GetId();
    if (!workSpace.FindShapeById(id))
        throw EQuilException(QStringLiteral("Shape (%1) %2 is not on workspace \"%3\".")
                                 .arg(QLatin1String(name), com::GuidToString(id), workSpace.GetName()));
    return shape;
}

// The link a line operation draws; the operations compare its ends, so it must be given.
com::Ptr<IQuilBase> LinkArgument(const QuilAOVariant& value)
{
    const auto link = BaseArgument(value);
    if (!link) throw EQuilException(QStringLiteral("Link object (AParentBase) is missing."));
    RequiredInterface<IQuilLinkObject>(link);
    return link;
}

using TNewLine = com::Ptr<IWorkSpaceLine> (IWorkSpace::*)(IQuilBase*, std::int32_t, IQuilBase*, IQuilBase*);

template <TNewLine New> void NewLine(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    IWorkSpace& workSpace = WorkSpaceOf(call);
    const auto link = LinkArgument(call.Params[0]);
    const auto shape1 = ShapeArgument(workSpace, call.Params[2], "AShape1");
    const auto shape2 = ShapeArgument(workSpace, call.Params[3], "AShape2");
    result = QuilAODispatchValueOf(
        (workSpace.*New)(link.get(), call.Params[1].IntValue, shape1.get(), shape2.get()).get());
}

// Field accessors by IWorkSpace getter and setter.
using TIntGet = std::int32_t (IWorkSpace::*)();
using TIntSet = void (IWorkSpace::*)(std::int32_t);
using TBoolGet = bool (IWorkSpace::*)();
using TBoolSet = void (IWorkSpace::*)(bool);

template <TIntGet Get> void GetInt(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue((WorkSpaceOf(object).*Get)());
}

template <TIntSet Set> void SetInt(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (WorkSpaceOf(object).*Set)(value.IntValue);
}

template <TBoolGet Get> void GetBool(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue((WorkSpaceOf(object).*Get)());
}

template <TBoolSet Set> void SetBool(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    (WorkSpaceOf(object).*Set)(value.BooleanValue());
}

} // namespace

void TWorkSpaceFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using W = IWorkSpace;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());

    // --- functions ---
    r.Function("NewWorkSpaceShape", "{5239B1EF-C33B-475E-BE7E-6368A9D10369}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   const auto shown = BaseArgument(call.Params[1]);
                   result = QuilAODispatchValueOf(
                       WorkSpaceOf(call).NewWorkSpaceShape(call.Params[0].IntValue, shown.get()).get());
               })
        .Param("AObjectType", Integer)
        .Param("AParentBase", Dispatch);
    r.Function("NewWorkSpaceLine", "{845491EE-F400-4889-8C01-4444E31BFE0D}", &NewLine<&W::NewWorkSpaceLine>)
        .Param("AParentBase", Dispatch)
        .Param("ALineObjectType", Integer)
        .Param("AShape1", Dispatch)
        .Param("AShape2", Dispatch);
    r.Function("CreateWorkspaceLineByParentobject", "{969153D3-D2F0-4B98-9963-FBA27EEC4BD7}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   IWorkSpace& workSpace = WorkSpaceOf(call);
                   // A missing link draws nothing; an object that is not a link is a cast error.
                   const auto link = BaseArgument(call.Params[0]);
                   if (!link) return;
                   RequiredInterface<IQuilLinkObject>(link);
                   if (const auto line =
                           workSpace.CreateWorkspaceLineByParentobject(link.get(), call.Params[1].IntValue))
                       result = QuilAODispatchValueOf(line.get());
               })
        .Param("ALinkObj", Dispatch)
        .Param("ALineObjectType", Integer);
    r.Function("NewWorkSpaceLineInternal", "{94D63F5F-897B-4D6B-A01F-97435DE16F5C}",
               &NewLine<&W::NewWorkSpaceLineInternal>)
        .Param("AParentBase", Dispatch)
        .Param("AObjectType", Integer)
        .Param("AShape1", Dispatch)
        .Param("AShape2", Dispatch);
    r.Function("AcceptSizeForGenerateERD", "{E38E293D-BB74-4799-B36A-95A5BF17BF32}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOBooleanValue(WorkSpaceOf(call).AcceptSizeForGenerateERD());
               });

    // --- properties ---
    r.Property("PenWidth", "{5398A9CC-A4C1-4C9D-86D4-49A09469FAE5}", Integer, &GetInt<&W::GetPenWidth>,
               &SetInt<&W::SetPenWidth>)
        .Caption("Pen Width")
        .Attributes({1, 43});
    r.Property("PenColor", "{23111F83-DBB7-4D28-A9C0-608E9CE96C70}", Integer, &GetInt<&W::GetPenColor>,
               &SetInt<&W::SetPenColor>)
        .Caption("Pen Color")
        .Attributes({1, 43});
    r.Property("BrushColor", "{25819630-947F-4974-AE57-1BACF11A5892}", Integer, &GetInt<&W::GetBrushColor>,
               &SetInt<&W::SetBrushColor>)
        .Caption("Brush Color")
        .Attributes({1, 43});
    r.Property("FontCharset", "{DBCCB225-37C4-43D0-A3C3-EC2A8B390327}", Integer, &GetInt<&W::GetFontCharset>,
               &SetInt<&W::SetFontCharset>)
        .Caption("Font Charset")
        .Attributes({1, 43});
    r.Property("FontColor", "{93F7D807-5C03-45A7-913B-8B703E0D274B}", Integer, &GetInt<&W::GetFontColor>,
               &SetInt<&W::SetFontColor>)
        .Caption("Font Color")
        .Attributes({1, 43});
    // Obsolete: read from older files only. Reading answers the size in points of FontHeight, as the
    // same member of workspace objects does.
    r.Property(
         "FontSize", "{3C1370CD-A3A1-42E0-8E33-1BD15E6D60D6}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value =
                 QuilAOIntegerValue(TWorkSpaceObject::FontHeightToSize(WorkSpaceOf(object).GetFontHeight()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WorkSpaceOf(object).SetFontHeight(TWorkSpaceObject::FontSizeToHeight(value.IntValue));
         })
        .Caption("Font Size")
        .Attributes({1, 31, 43});
    r.Property(
         "FontName", "{DFAAF502-D5E6-42E8-ACDF-DE121DFF7BEF}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(rtl::FromAnsi(WorkSpaceOf(object).GetFontName()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WorkSpaceOf(object).SetFontName(rtl::ToAnsi(QuilAOVariantText(value)));
         })
        .Caption("Font Name")
        .Attributes({1, 43});
    r.Property(
         "FontStyle", "{3FCC67E9-82F5-477E-ACFA-2561F6B4FF4A}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(static_cast<std::int32_t>(WorkSpaceOf(object).GetFontStyle()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WorkSpaceOf(object).SetFontStyle(static_cast<std::uint32_t>(value.IntValue));
         })
        .Caption("Font Style")
        .Attributes({1, 43});
    r.Property("BackgroundColor", "{BD3CBAEE-D323-4D3C-AE97-E2E9EB78042B}", Integer,
               &GetInt<&W::GetBackgroundColor>, &SetInt<&W::SetBackgroundColor>)
        .Caption("Background Color")
        .Attributes({1, 43});
    r.Property("RecalculateSize", "{4C17ECBC-5EB0-4432-80BC-E58BEBC7ACF6}", Boolean,
               &GetBool<&W::GetRecalculateSize>, &SetBool<&W::SetRecalculateSize>)
        .Caption("Recalculate Size")
        .Attributes({1, 43});
    r.Property("FullBackground", "{2DA0254E-9971-448A-A3FC-E4CFB67C823F}", Boolean,
               &GetBool<&W::GetFullBackground>, &SetBool<&W::SetFullBackground>)
        .Caption("Full Background")
        .Attributes({1, 43});
    r.Property("Shadow", "{D0F8D6AA-18AA-4FE6-8D08-A3455424D754}", Boolean, &GetBool<&W::GetShadow>,
               &SetBool<&W::SetShadow>)
        .Caption("Shadow")
        .Attributes({1, 43});
    r.Property("DisplayLineNames", "{1558C5EF-13CE-4AAA-88F2-0BE51495CCE5}", Boolean,
               &GetBool<&W::GetDisplayLineNames>, &SetBool<&W::SetDisplayLineNames>)
        .Caption("Display Line Names")
        .Attributes({1, 43});
    r.Property("FontHeight", "{179FC194-D777-4078-AF21-8DF8C681529B}", Integer, &GetInt<&W::GetFontHeight>,
               &SetInt<&W::SetFontHeight>)
        .Caption("Font Height")
        .Attributes({1});
    r.Property("RightAngledLines", "{39125EC4-5088-41C7-A3A9-FA852B6CDF30}", Boolean,
               &GetBool<&W::GetRightAngledLines>, &SetBool<&W::SetRightAngledLines>)
        .Caption("Right Angled Lines")
        .Attributes({31, 43});
    r.Property("Grid", "{64640DB5-7F7A-4872-8478-AE0451C841CC}", Boolean, &GetBool<&W::GetGrid>,
               &SetBool<&W::SetGrid>)
        .Caption("Grid")
        .Attributes({1});
    r.Property("GridVisible", "{FB8040DA-1B00-448C-8409-FC9EFB261735}", Boolean, &GetBool<&W::GetGridVisible>,
               &SetBool<&W::SetGridVisible>)
        .Caption("Grid Visible")
        .Attributes({1});
    r.Property("GridSize", "{84AAC5F1-4F91-4A63-9C3D-56C542F94E91}", Integer, &GetInt<&W::GetGridSize>,
               &SetInt<&W::SetGridSize>)
        .Caption("Grid Size")
        .Attributes({1});
    r.Property(
         "Description", "{D54818AD-CDFC-4136-AFE1-D56F5D7ECA47}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(WorkSpaceOf(object).GetDescription());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             WorkSpaceOf(object).SetDescription(QuilAOVariantText(value));
         })
        .Caption("Description")
        .Attributes({1, 43, 48});
    r.Property("MinLeftPx", "{2C500E04-E7BB-4A95-B855-00C4FE9A9A80}", Integer, &GetInt<&W::GetMinLeftPx>)
        .Caption("MinLeftPx")
        .ReadOnly();
    r.Property("MinTopPx", "{7A7F808A-B335-402A-AA0B-03ED3316BC64}", Integer, &GetInt<&W::GetMinTopPx>)
        .Caption("MinTopPx")
        .ReadOnly();
    r.Property("EndType1", "{0280EF2B-582E-4E02-9715-BBA65066849F}", Integer, &GetInt<&W::GetEndType1>,
               &SetInt<&W::SetEndType1>)
        .Caption("EndType1")
        .Attributes({1, 3, 43});
    r.Property("EndType2", "{99B0753D-99E3-4710-8464-A5871588F6EE}", Integer, &GetInt<&W::GetEndType2>,
               &SetInt<&W::SetEndType2>)
        .Caption("EndType2")
        .Attributes({1, 3, 43});
    r.Property("LockPointsInRightAngledMode", "{AD7FBCDA-9C53-4E1D-A4E1-82D1D5676919}", Boolean,
               &GetBool<&W::GetLockPointsInRightAngledMode>, &SetBool<&W::SetLockPointsInRightAngledMode>)
        .Caption("Lock Points in Right Angled Mode")
        .DefaultText("false")
        .Attributes({31, 43});
    r.Property("ShapeList", "{63C4F9BE-97DB-4717-A30C-697AD6EC0FAA}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(WorkSpaceOf(object).GetShapes().get());
               })
        .Caption("Shape List")
        .ReadOnly()
        .Attributes({1, 2, 43});
    r.Property("LineList", "{1AB2F255-1089-47E8-B134-DBB92E6FF25E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(WorkSpaceOf(object).GetLines().get());
               })
        .Caption("Line List")
        .ReadOnly()
        .Attributes({1, 2, 43});
    r.Property(
         "Page", "{B3048EC5-235A-46D0-889C-CE09A75398C4}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(WorkSpaceOf(object).GetPage().get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             IWorkSpace& workSpace = WorkSpaceOf(object);
             IDispatch* page = value.DispatchValue.get();
             workSpace.SetPage(page ? RequiredInterface<IWorkSpacePage>(page).get() : nullptr);
         })
        .Caption("Page")
        .AllowedFactories({"TWorkSpacePageFactory"})
        .Attributes({1, 43});
}

void TWorkSpaceRecursiveFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    // Reading only: the owned list, not this member, stores the sub-workspaces.
    r.Property("Workspaces", "{1D3EB787-CDA1-43E4-8462-4AEBEAA6937A}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValueOf(CheckedCast<IWorkSpaceRecursive>(object).GetWorkSpaces().get());
               })
        .Caption("Workspaces")
        .ReadOnly()
        .Attributes({2});
}
