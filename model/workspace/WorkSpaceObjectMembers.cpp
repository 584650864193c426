// The script members of diagram objects ("WorkSpaceObject") and shapes ("WorkSpaceShape"). The
// accessors read and write the stored fields directly: no undo record, no notification, and the
// colours are the stored ones, not those a subclass may take from the shown object.

#include "model/workspace/WorkSpaceObject.h"
#include "model/workspace/WorkSpaceShape.h"

#include "platform/com/Guid.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"

#include <type_traits>

namespace {

template <class T> T* Checked(TQuilAO* object)
{
    return &CheckedCast<T>(object);
}

TWorkSpaceObject* ObjectOf(TQuilAO* object)
{
    return Checked<TWorkSpaceObject>(object);
}

TWorkSpaceShape* ShapeOf(TQuilAO* object)
{
    return Checked<TWorkSpaceShape>(object);
}

// Integer and flag fields, read and written as they are. Owner is the class that holds the field.
template <class Owner, auto Field> void GetInt(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOIntegerValue(static_cast<std::int32_t>(Checked<Owner>(object)->*Field));
}

template <class Owner, auto Field> void SetInt(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    auto& field = Checked<Owner>(object)->*Field;
    field = static_cast<std::remove_reference_t<decltype(field)>>(value.IntValue);
}

template <class Owner, auto Field> void GetBool(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(Checked<Owner>(object)->*Field);
}

template <class Owner, auto Field> void SetBool(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    Checked<Owner>(object)->*Field = value.BooleanValue();
}

// GUID text in the registry form; the null GUID when nothing is attached.
void GetParentBaseID(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(com::GuidToString(ObjectOf(object)->GetParentBaseId()));
}

void SetParentBaseID(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    const QString text = QuilAOVariantText(value);
    GUID id;
    if (!com::TryParseGuid(text, id))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(text));
    ObjectOf(object)->SetParentBaseId(id);
}

} // namespace

void TWorkSpaceObjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using O = TWorkSpaceObject;
    // The factory name is the class caption; a derived level's registration replaces it.
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TWorkSpaceObjectFactory"));

    r.Property("ParentBaseID", "{2E92CA81-D86D-4594-B828-67EDE6E10AB5}", String, &GetParentBaseID,
               &SetParentBaseID)
        .Caption("Parent Base Id")
        .Attributes({1, 34});
    r.Property("PenWidth", "{BF0828C2-52D2-45C4-B0E4-3961F53EF0AF}", Integer, &GetInt<O, &O::FPenWidth>,
               &SetInt<O, &O::FPenWidth>)
        .Caption("Pen Width")
        .Attributes({1, 43});
    r.Property("PenColor", "{9C4EFDEB-E535-463B-B9BF-2FE4DBA08B2F}", Integer, &GetInt<O, &O::FPenColor>,
               &SetInt<O, &O::FPenColor>)
        .Caption("Pen Color")
        .Attributes({1, 43});
    r.Property("BrushColor", "{CD6CB1DD-DAD7-4CBC-BAFB-9A791B6CE748}", Integer, &GetInt<O, &O::FBrushColor>,
               &SetInt<O, &O::FBrushColor>)
        .Caption("Brush Color")
        .Attributes({1, 43});
    r.Property("FontCharset", "{36DB2646-0A51-4738-98AE-C877D115276B}", Integer, &GetInt<O, &O::FFontCharset>,
               &SetInt<O, &O::FFontCharset>)
        .Caption("Font Charset")
        .Attributes({1, 43});
    r.Property("FontColor", "{68126CCC-B7FF-40C7-B9F7-4A06A0A3593B}", Integer, &GetInt<O, &O::FFontColor>,
               &SetInt<O, &O::FFontColor>)
        .Caption("Font Color")
        .Attributes({1, 43});
    // Obsolete: read from older files, no longer written.
    r.Property(
         "FontSize", "{8387B623-5EBE-4EF5-AFC4-CCDC39FFAE09}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(O::FontHeightToSize(ObjectOf(object)->GetFontHeight()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ObjectOf(object)->SetFontHeight(O::FontSizeToHeight(value.IntValue));
         })
        .Caption("Font Size")
        .Attributes({1, 31});
    r.Property(
         "FontName", "{308BFFB1-8743-4339-B6EF-2C9D960E7695}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOStringValue(rtl::FromAnsi(ObjectOf(object)->GetFontName()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ObjectOf(object)->SetFontName(rtl::ToAnsi(QuilAOVariantText(value)));
         })
        .Caption("Font Name")
        .Attributes({1, 43});
    r.Property("FontStyle", "{B2328C5A-CBF8-4DB7-85FA-CFEEE71C3190}", Integer, &GetInt<O, &O::FFontStyle>,
               &SetInt<O, &O::FFontStyle>)
        .Caption("Font Style")
        .Attributes({1, 43});
    r.Property("FormatLocked", "{1FB68CE7-362E-47F2-98B6-B080451A17E4}", Boolean,
               &GetBool<O, &O::FFormatLocked>, &SetBool<O, &O::FFormatLocked>)
        .Caption("Format Locked")
        .Attributes({1, 43});
    r.Property("FontHeight", "{7AC43E5A-9680-4B35-8977-E47BA42550E7}", Integer, &GetInt<O, &O::FFontHeight>,
               &SetInt<O, &O::FFontHeight>)
        .Caption("Font Height")
        .Attributes({1, 43});
    r.Property("ZOrder", "{59C09F62-5B73-466A-B305-5177C5DA1A9E}", Integer, &GetInt<O, &O::FZOrder>,
               &SetInt<O, &O::FZOrder>)
        .Caption("ZOrder")
        .DefaultText(QStringLiteral("0"))
        .Attributes({1, 3, 43});
    r.Property("ParentBase", "{A5A4C124-A984-43FC-8EC3-EE7AD57CED86}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(ObjectOf(object)->GetParentBase().get());
               })
        .Caption("Parent Base")
        .ReadOnly();
}

void TWorkSpaceShapeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using S = TWorkSpaceShape;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Shape Shortcut"));

    r.Property("Top", "{193E53DA-5A2A-4A13-AFA9-5A68C3009B49}", Integer, &GetInt<S, &S::FTop>,
               &SetInt<S, &S::FTop>)
        .Caption("Top")
        .Attributes({1, 43});
    r.Property("Left", "{5868CA41-2D7E-4F46-83AD-B74421FEBDFA}", Integer, &GetInt<S, &S::FLeft>,
               &SetInt<S, &S::FLeft>)
        .Caption("Left")
        .Attributes({1, 43});
    r.Property("z", "{46B4221A-F627-40B5-B074-6C6BBE406788}", Integer, &GetInt<S, &S::FZ>, &SetInt<S, &S::FZ>)
        .Caption("z")
        .Attributes({1});
    r.Property("Width", "{DB4C4406-448C-4A54-9ACB-852C1BAAAFAA}", Integer, &GetInt<S, &S::FWidth>,
               &SetInt<S, &S::FWidth>)
        .Caption("Width")
        .Attributes({1, 43});
    r.Property("Height", "{7D47E7E0-104B-4736-B10A-66D9268049F1}", Integer, &GetInt<S, &S::FHeight>,
               &SetInt<S, &S::FHeight>)
        .Caption("Height")
        .Attributes({1, 43});
    r.Property("dz", "{8469DBCE-F68A-429C-B429-D7573A9555F6}", Integer, &GetInt<S, &S::FDz>,
               &SetInt<S, &S::FDz>)
        .Caption("dz")
        .Attributes({1});
    // Two names for the one flag.
    r.Property("RecalculateSizes", "{C6D044FB-8890-4829-BA7F-B8AAF1157260}", Boolean,
               &GetBool<S, &S::FRecalculateSize>, &SetBool<S, &S::FRecalculateSize>)
        .Caption("Recalculate Size")
        .Attributes({1, 43});
    r.Property("UseWorkSpaceRecalculateSizes", "{3BFAF11D-21C3-4C35-A8AE-2AF3B2454A04}", Boolean,
               &GetBool<S, &S::FRecalculateSize>, &SetBool<S, &S::FRecalculateSize>)
        .Caption("Use Workspace Recalculate Size")
        .Attributes({1});
    r.Property("LeftPx", "{6732C2B4-A057-4723-B499-B8161C002FBA}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(ShapeOf(object)->GetLeftPx());
               })
        .Caption("LeftPx")
        .ReadOnly();
    r.Property("TopPx", "{0699043C-E2E5-4FF7-8774-0854643D9346}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(ShapeOf(object)->GetTopPx());
               })
        .Caption("Top Pixels")
        .ReadOnly();
    r.Property("WidthPx", "{ED1E4FF0-1200-46DB-AB3E-8D2B7566ACCB}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(ShapeOf(object)->GetWidthPx());
               })
        .Caption("Width Pixels")
        .ReadOnly();
    r.Property("HeightPx", "{C5EDA103-FC57-48E5-BB9A-985DF4910B98}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(ShapeOf(object)->GetHeightPx());
               })
        .Caption("Height Pixels")
        .ReadOnly();
    r.Property("Shadow", "{4C31C61E-FB6C-43D0-9347-4525582EAAE8}", Boolean, &GetBool<S, &S::FShadow>,
               &SetBool<S, &S::FShadow>)
        .Caption("Shadow")
        .Attributes({1, 43});
    r.Property("FullBackground", "{8DEF0B36-93AB-41E9-9C67-C04CF39749DB}", Boolean,
               &GetBool<S, &S::FFullBackground>, &SetBool<S, &S::FFullBackground>)
        .Caption("Full Background")
        .Attributes({1, 43});
    r.Property("LineList", "{ED132CFB-DC29-4622-99BF-9604B5F0F06E}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValueOf(ShapeOf(object)->GetLineList().get());
               })
        .Caption("Line List")
        .ReadOnly()
        .Attributes({1, 2, 4});
}
