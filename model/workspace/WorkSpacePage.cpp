#include "model/workspace/WorkSpacePage.h"

#include "scripting/MemberAccessors.h"
#include "scripting/QuilAOProperty.h"

#include <algorithm>
#include <cstdint>

namespace {

IWorkSpacePage* PageOf(TQuilAO* object)
{
    return dynamic_cast<IWorkSpacePage*>(object);
}

using TIntSetter = void (IWorkSpacePage::*)(std::int32_t);

// The older members take whole millimetres; the page keeps tenths. Saturates instead of
// overflowing on values no paper has.
template <TIntSetter Set> void SetMillimetres(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    const std::int64_t tenths = std::int64_t(value.IntValue) * 10;
    const std::int64_t limited = std::clamp<std::int64_t>(tenths, INT32_MIN, INT32_MAX);
    (PageOf(object)->*Set)(static_cast<std::int32_t>(limited));
}

void GetFitToPage(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(PageOf(object)->GetFitToPage());
}

void SetFitToPage(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    PageOf(object)->SetFitToPage(value.BooleanValue());
}

} // namespace

TWorkSpacePage::TWorkSpacePage(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    // Also a page that its workspace makes itself can be copied (for undo).
    FBaseClass = &BaseClassOf<TWorkSpacePage>();
}

void* TWorkSpacePage::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IWorkSpacePage>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilAOClassDef> TWorkSpacePage::CreateClassDef(const QString& key)
{
    com::Ptr<IQuilAOClassDef> classDef = TBase::CreateClassDef(key);
    if (auto* typed = dynamic_cast<TBaseClassDef*>(classDef.get())) typed->SetObjectType(GetObjectType());
    return classDef;
}

void TWorkSpacePage::SetPaperDefaults()
{
    FMarginLeft = DefaultMarginLeft;
    FMarginRight = DefaultMarginRight;
    FMarginTop = DefaultMarginTop;
    FMarginBottom = DefaultMarginBottom;
    FFitToPage = false;
    FWidth = DefaultWidth;
    FHeight = DefaultHeight;
    FOrientation = 0;
    FZoom = DefaultZoom;
}

void TWorkSpacePage::ApplyDefaultValues()
{
    TBase::ApplyDefaultValues();
    SetPaperDefaults();
}

void TWorkSpacePage::ClearPropertyValue(IQuilAOProperty* property)
{
    if (!property) return;
    const QString name = property->GetName();
    if (name.compare(QLatin1String("HeightDec"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("WidthDec"), Qt::CaseInsensitive) == 0)
        return;
    TBase::ClearPropertyValue(property);
}

// ---- script members ----------------------------------------------------------------------------

void TWorkSpacePageFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    // The class caption.
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Workspace Page"));

    using T = IWorkSpacePage;
    r.Property("Height", "{FAF0C94F-6268-4B16-9EA0-BF5A4E7D1D2C}", Integer, &IntegerGetter<&T::GetPageHeight>,
               &SetMillimetres<&T::SetPageHeight>)
        .Caption("Height")
        .Attributes({1, 31});
    r.Property("MarginLeft", "{64DBE00B-534C-453A-9112-2BFFE95E03D4}", Integer,
               &IntegerGetter<&T::GetMarginLeft>, &SetMillimetres<&T::SetMarginLeft>)
        .Caption("Margin Left")
        .Attributes({1, 31});
    r.Property("MarginRight", "{8712CEBC-00D3-4614-BF6B-5DFFF967CE20}", Integer,
               &IntegerGetter<&T::GetMarginRight>, &SetMillimetres<&T::SetMarginRight>)
        .Caption("Margin Right")
        .Attributes({1, 31});
    r.Property("MarginTop", "{0271DBC2-D986-49E8-BA7B-F8F18EE1F734}", Integer,
               &IntegerGetter<&T::GetMarginTop>, &SetMillimetres<&T::SetMarginTop>)
        .Caption("Margin Top")
        .Attributes({1, 31});
    r.Property("MarginBottom", "{E2924408-6C95-47C0-96E7-6B974FFDDC7C}", Integer,
               &IntegerGetter<&T::GetMarginBottom>, &SetMillimetres<&T::SetMarginBottom>)
        .Caption("Margin Bottom")
        .Attributes({1, 31});
    r.Property("Zoom", "{6D27A256-B763-4125-A1CE-B8E37AD338C7}", Integer, &IntegerGetter<&T::GetZoom>,
               &IntegerSetter<&T::SetZoom>)
        .Caption("Zoom")
        .Attributes({1, 43});
    r.Property("FitToPage", "{B3DE3742-350E-4C4A-A508-0AA00E5D0479}", Boolean, &GetFitToPage, &SetFitToPage)
        .Caption("Fit to Page")
        .Attributes({1, 43});
    r.Property("Orientation", "{C28A847B-83BB-4B40-93A6-425CDC01BB93}", Integer,
               &IntegerGetter<&T::GetOrientation>, &IntegerSetter<&T::SetOrientation>)
        .Caption("Orientation")
        .Attributes({1, 43});
    r.Property("Width", "{EE741101-FFFB-42DB-AFD0-D8798E3FC93B}", Integer, &IntegerGetter<&T::GetPageWidth>,
               &SetMillimetres<&T::SetPageWidth>)
        .Caption("Width")
        .Attributes({1, 31});
    r.Property("HeightDec", "{3F971214-CDDA-4F8E-B2D4-D21674543844}", Integer,
               &IntegerGetter<&T::GetPageHeight>, &IntegerSetter<&T::SetPageHeight>)
        .Caption("Height Decimal")
        .Attributes({1});
    r.Property("WidthDec", "{A41DD44F-6E27-4960-AC69-F22B7A6FF0DA}", Integer,
               &IntegerGetter<&T::GetPageWidth>, &IntegerSetter<&T::SetPageWidth>)
        .Caption("Width Decimal")
        .Attributes({1});
    r.Property("MarginBottomDec", "{AC25CBDD-D830-4E92-9DAB-143AF5AA2F60}", Integer,
               &IntegerGetter<&T::GetMarginBottom>, &IntegerSetter<&T::SetMarginBottom>)
        .Caption("Margin Bottom Decimal")
        .Attributes({1});
    r.Property("MarginLeftDec", "{38934991-8080-4714-A486-BFEC8D1E52FD}", Integer,
               &IntegerGetter<&T::GetMarginLeft>, &IntegerSetter<&T::SetMarginLeft>)
        .Caption("MarginLeftDec")
        .Attributes({1});
    r.Property("MarginRightDec", "{2643A81A-A6CE-4CC7-BADC-264A70DE6515}", Integer,
               &IntegerGetter<&T::GetMarginRight>, &IntegerSetter<&T::SetMarginRight>)
        .Caption("Margin Right Decimal")
        .Attributes({1});
    r.Property("MarginTopDec", "{A891CD60-3898-4E46-847C-D60A85679058}", Integer,
               &IntegerGetter<&T::GetMarginTop>, &IntegerSetter<&T::SetMarginTop>)
        .Caption("Margin Top Decimal")
        .Attributes({1});
}
