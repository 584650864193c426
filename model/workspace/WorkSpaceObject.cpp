#include "model/workspace/WorkSpaceObject.h"

#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"

#include <cmath>
#include <cstdlib>

namespace {

// The 0.1 mm mapping: a tenth of a millimetre is pixelsPerInch / 254 pixels, origins at 0. The
// result is rounded half to even, like the floating-point rounding of the platform.
std::int32_t LoMetricToPixels(std::int32_t value, std::int32_t pixelsPerInch)
{
    const double pixels = static_cast<double>(pixelsPerInch) / 254.0 * static_cast<double>(value);
    return static_cast<std::int32_t>(std::abs(std::nearbyint(pixels)));
}

void ScreenPixelsPerInch(std::int32_t& x, std::int32_t& y)
{
    x = 96;
    y = 96;
    if (const auto hook = WorkSpaceObjectServices().ScreenPixelsPerInch) hook(x, y);
}

} // namespace

TWorkSpaceObjectServices& WorkSpaceObjectServices()
{
    static TWorkSpaceObjectServices services;
    return services;
}

void* TWorkSpaceObject::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IWorkSpaceObject, IWorkSpaceObjectParentId, IStoredParentBaseId>(this, iid))
        return p;
    return TModelObject::GetInterface(iid);
}

void TWorkSpaceObject::SetParentBase(IQuilBase* object)
{
    FParentBase = object;
    FParentBaseId = object ? object->GetId() : com::NullGuid;
}

GUID TWorkSpaceObject::GetParentBaseId()
{
    return FParentBase ? FParentBase->GetId() : com::NullGuid;
}

std::int32_t TWorkSpaceObject::GetParentBaseObjectType()
{
    // Nothing shown has no type; asking is not an error.
    return FParentBase ? FParentBase->GetObjectType() : 0;
}

void TWorkSpaceObject::SetStyleFlag(std::uint32_t flag, bool value)
{
    if (value)
        FFontStyle |= flag;
    else
        FFontStyle &= ~flag;
}

void TWorkSpaceObject::ReleaseReferences()
{
    TModelObject::ReleaseReferences();
    FParentBase = nullptr;
}

void TWorkSpaceObject::Assign(IQuilBase* source)
{
    const auto other = com::Query<IWorkSpaceObject>(source);
    if (!other) throw rtl::EIntfCastError();
    FParentBaseId = other->GetParentBaseId();
}

void TWorkSpaceObject::CopyAllProperties(IQuilBase* source)
{
    const auto other = com::Query<IWorkSpaceObject>(source);
    if (!other) throw rtl::EIntfCastError();
    TModelObject::CopyAllProperties(source);
    // The reference only: the stored id came with the "ParentBaseID" property.
    FParentBase = other->GetParentBase();
}

void TWorkSpaceObject::ConsolidateReferences()
{
    TModelObject::ConsolidateReferences();
    com::Ptr<IQuilBase> shown;
    if (const auto root = GetRoot(); root && !FParentBaseId.isNull())
        shown = root->FindObjectById(FParentBaseId);
    SetParentBase(shown.get());
}

std::int32_t TWorkSpaceObject::LoMetricToPixelsX(std::int32_t value)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    ScreenPixelsPerInch(x, y);
    return LoMetricToPixels(value, x);
}

std::int32_t TWorkSpaceObject::LoMetricToPixelsY(std::int32_t value)
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    ScreenPixelsPerInch(x, y);
    return LoMetricToPixels(value, y);
}

std::int32_t TWorkSpaceObject::FontHeightToSize(std::int32_t height)
{
    return -static_cast<std::int32_t>(std::nearbyint(static_cast<double>(height) / 3.528));
}

std::int32_t TWorkSpaceObject::FontSizeToHeight(std::int32_t size)
{
    return -static_cast<std::int32_t>(std::nearbyint(static_cast<double>(size) * 3.528));
}

// ---- workspace format ------------------------------------------------------------------------------

com::Ptr<IWorkSpace> TWorkSpaceObject::GetWorkSpace()
{
    return com::Query<IWorkSpace>(FOwner);
}

com::Ptr<IWorkSpace> TWorkSpaceObject::CheckedWorkSpace()
{
    auto workSpace = GetWorkSpace();
    if (!workSpace) throw rtl::EIntfCastError();
    return workSpace;
}

template <class Source, class Visit> void TWorkSpaceObject::VisitFormatValues(Visit&& visit)
{
    visit(FPenWidth, &Source::GetPenWidth);
    visit(FPenColor, &Source::GetPenColor);
    visit(FBrushColor, &Source::GetBrushColor);
    visit(FFontCharset, &Source::GetFontCharset);
    visit(FFontColor, &Source::GetFontColor);
    visit(FFontHeight, &Source::GetFontHeight);
    visit(FFontName, &Source::GetFontName);
    visit(FFontStyle, &Source::GetFontStyle);
    // A style that was partly customised still follows the defaults in the flags left alone.
    struct Flag {
        std::uint32_t Bit;
        bool (Source::*Get)();
    };
    const Flag flags[] = {{WorkSpaceFontStyle::Bold, &Source::GetFontBold},
                          {WorkSpaceFontStyle::Italic, &Source::GetFontItalic},
                          {WorkSpaceFontStyle::Underline, &Source::GetFontUnderline},
                          {WorkSpaceFontStyle::StrikeOut, &Source::GetFontStrikeOut}};
    for (const auto& flag : flags) {
        bool value = (FFontStyle & flag.Bit) != 0;
        visit(value, flag.Get);
        SetStyleFlag(flag.Bit, value);
    }
}

void TWorkSpaceObject::BeforeWorkSpaceFormatChange(IWorkSpace*, bool force)
{
    if (FFormatLocked) return;
    // The object's own workspace still has the old defaults; the new one is not consulted.
    const auto current = CheckedWorkSpace();
    bool follows = false;
    VisitFormatValues<IWorkSpace>([&](auto& field, auto get) {
        if (field == (current.get()->*get)()) follows = true;
    });
    if (!follows && !force) return;
    BeforeChange(2);
    BeforeChange(4);
}

void TWorkSpaceObject::ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace)
{
    if (FFormatLocked) return;
    if (!newWorkSpace) throw rtl::EIntfCastError();
    const auto current = CheckedWorkSpace();
    VisitFormatValues<IWorkSpace>([&](auto& field, auto get) {
        if (field == (current.get()->*get)()) field = (newWorkSpace->*get)();
    });
}

void TWorkSpaceObject::TakeWorkSpaceFormat()
{
    const auto workSpace = CheckedWorkSpace();
    VisitFormatValues<IWorkSpace>([&](auto& field, auto get) { field = (workSpace.get()->*get)(); });
}

void TWorkSpaceObject::TakeFormatFromObject(IWorkSpaceObject* other)
{
    if (!other) throw rtl::EIntfCastError();
    VisitFormatValues<IWorkSpaceObject>([&](auto& field, auto get) { field = (other->*get)(); });
    FZOrder = other->GetZOrder();
}
