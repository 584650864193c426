#include "model/workspace/WorkSpaceLine.h"

#include "scripting/InvalidCast.h"

namespace {

TWorkSpaceLine& LineOf(TQuilAO* object)
{
    return CheckedCast<TWorkSpaceLine>(object);
}

// An empty value clears the end; any other object must be a shape.
com::Ptr<IWorkSpaceShape> ShapeOfValue(const QuilAOVariant& value)
{
    IDispatch* object = value.DispatchValue.get();
    if (!object) return nullptr;
    return RequiredInterface<IWorkSpaceShape>(object);
}

using TPointGetter = std::int32_t (*)(TWorkSpaceLine& line, int index);

template <TPointGetter Get> void PointValue(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOIntegerValue(Get(LineOf(call.Object), call.Params[0].IntValue));
}

std::int32_t PointLeft(TWorkSpaceLine& line, int index)
{
    return line.GetPoint(index).x();
}

std::int32_t PointTop(TWorkSpaceLine& line, int index)
{
    return line.GetPoint(index).y();
}

std::int32_t PointLeftPx(TWorkSpaceLine& line, int index)
{
    return line.GetPointLeftPx(index);
}

std::int32_t PointTopPx(TWorkSpaceLine& line, int index)
{
    return line.GetPointTopPx(index);
}

} // namespace

void TWorkSpaceLineFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Line Shortcut"));

    // --- functions ---
    r.Function("CountPoints", "{72371629-0C78-4B0B-B7E7-211BADE4220C}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOIntegerValue(LineOf(call.Object).GetCountPoints());
               });
    r.Function("PointLeft", "{9A821CCB-B2CC-4E2D-9AB8-C1C2713B5D41}", &PointValue<&PointLeft>)
        .Param("AIndex", Integer);
    r.Function("PointTop", "{3F48151E-427A-4A8F-AC25-8561FC182806}", &PointValue<&PointTop>)
        .Param("AIndex", Integer);
    // The lower-case first letter is the name scripts use.
    r.Function("pointLeftPx", "{8C48389E-7FE7-44D7-B057-EEDABF7A9E0D}", &PointValue<&PointLeftPx>)
        .Param("AIndex", Integer);
    r.Function("PointTopPx", "{BF550949-531F-4085-B5F3-DE263E98C543}", &PointValue<&PointTopPx>)
        .Param("AIndex", Integer);

    // --- properties ---
    r.Property(
         "LockPointsInRightAngledMode", "{27D3B51B-A17B-44AD-930E-F04F9B9A5497}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(LineOf(object).GetLockPointsInRightAngledMode());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineOf(object).SetLockPointsInRightAngledMode(value.BooleanValue());
         })
        .DefaultText(QStringLiteral("False"))
        .Caption("Lock Points in Right Angled Mode")
        .Attributes({1, 3});
    r.Property(
         "RightAngledLine", "{2F4B772C-AA50-4B96-82BA-9EB213C5EBC6}", Boolean,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOBooleanValue(LineOf(object).GetRightAngledLine());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineOf(object).SetRightAngledLine(value.BooleanValue());
         })
        .DefaultText(QStringLiteral("False"))
        .Caption("Right Angled Line")
        .Attributes({1, 3});
    // Writing an end shape does not link the line into the shape's line list.
    r.Property(
         "WorkSpaceShape1", "{A11FA623-E14E-4530-8818-765844F9E781}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(LineOf(object).GetWorkSpaceShape1());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineOf(object).SetWorkSpaceShape1(ShapeOfValue(value).get());
         })
        .Caption("Workspace Shape1")
        .Attributes({1, 4, 33, 51});
    r.Property(
         "WorkSpaceShape2", "{3BC0A6AE-D400-49A6-8CA3-5A4F1826EFFA}", Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValueOf(LineOf(object).GetWorkSpaceShape2());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             LineOf(object).SetWorkSpaceShape2(ShapeOfValue(value).get());
         })
        .Caption("Workspace Shape2")
        .Attributes({1, 4, 33, 51});
}
