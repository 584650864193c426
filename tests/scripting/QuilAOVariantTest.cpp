#include "scripting/QuilAOVariant.h"

#include "core/QuilException.h"
#include "platform/com/Object.h"
#include "platform/rtl/CodePage.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <cmath>
#include <limits>

namespace {

struct QuilAOVariantTestObject : com::Object<IDispatch> {};

int QuilAOVariantRefCount(IUnknown* object)
{
    object->AddRef();
    return object->Release();
}

VARIANT Raw(VARTYPE type, std::uint64_t bits = 0)
{
    VARIANT v;
    v.vt = type;
    v.ullVal = bits;
    return v;
}

// A record that holds something in every field, to see what a conversion keeps or drops.
QuilAOVariant Busy(IDispatch* object)
{
    QuilAOVariant v;
    v.Type = QuilAOType::Integer;
    v.AnsiValue = "old";
    v.WideValue = QStringLiteral("old");
    v.DispatchValue = object;
    v.IntValue = 99;
    v.FloatValue = 9.5;
    return v;
}

QuilAOVariant Make(std::uint8_t type)
{
    QuilAOVariant v;
    v.Type = type;
    return v;
}

const QString kWide =
    QStringLiteral("Gr\u00FC\u00DFe \u20AC \u4E2D"); // the last character lacks a code page byte

} // namespace

TEST(QuilAOVariant, FreshRecordIsEmptyAndCopiesCountTheirReferences)
{
    const QuilAOVariant fresh;
    EXPECT_EQ(fresh.Type, QuilAOType::Empty);
    EXPECT_EQ(fresh.IntValue, 0);
    EXPECT_EQ(fresh.FloatValue, 0.0);
    EXPECT_FALSE(fresh.DispatchValue);
    EXPECT_FALSE(fresh.ListValue);

    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    com::Ptr<TQuilInterfacedList> list = Create<TQuilInterfacedList>();
    {
        QuilAOVariant l;
        l.Type = QuilAOType::List;
        l.ListValue = list.get();
        const QuilAOVariant copy = l;
        EXPECT_EQ(copy.ListValue.get(), static_cast<IQuilInterfacedList*>(list.get()));
        EXPECT_EQ(list->RefCount(), 3);
        ResetQuilAOVariant(l);
        EXPECT_EQ(list->RefCount(), 2);
    }
    EXPECT_EQ(list->RefCount(), 1);
    {
        QuilAOVariant a;
        a.Type = QuilAOType::Dispatch;
        a.DispatchValue = object.get();
        TQuilAOVariantList params;
        params[0] = a;
        params[1] = a;
        EXPECT_EQ(QuilAOVariantRefCount(object.get()), 4);
    }
    EXPECT_EQ(QuilAOVariantRefCount(object.get()), 1);
}

TEST(QuilAOVariant, ResetAndClear)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    QuilAOVariant v = Busy(object.get());
    ResetQuilAOVariant(v);
    EXPECT_EQ(v.Type, QuilAOType::Unknown);
    EXPECT_TRUE(v.AnsiValue.isEmpty());
    EXPECT_TRUE(v.WideValue.isEmpty());
    EXPECT_FALSE(v.DispatchValue);
    EXPECT_EQ(v.IntValue, 0);
    EXPECT_EQ(v.FloatValue, 0.0);
    EXPECT_EQ(QuilAOVariantRefCount(object.get()), 1);

    v = Busy(object.get());
    ClearVariant(v);
    EXPECT_EQ(v.Type, QuilAOType::Empty);
    EXPECT_EQ(v.IntValue, 0);
    EXPECT_TRUE(v.AnsiValue.isEmpty());
    EXPECT_FALSE(v.DispatchValue);
    EXPECT_EQ(v.WideValue, QStringLiteral("old")); // clearing leaves the wide text
}

TEST(QuilAOVariant, TypeNamesAndTexts)
{
    const struct {
        int code;
        const char* name; // nullptr: the name is left as it was
        const char* text;
    } cases[] = {
        {0, nullptr, "unknown"},   {1, "Null", "NULL"},         {2, "Integer", "integer"},
        {3, "Real", "real"},       {4, "Date", "date"},         {5, "String", "string"},
        {6, "Boolean", "boolean"}, {7, "Dispatch", "dispatch"}, {8, nullptr, "unknown"},
        {9, "Variant", "variant"}, {10, "List", "list"},        {11, "WideString", "widestring"},
        {12, nullptr, "unknown"},  {255, nullptr, "unknown"},   {-1, nullptr, "unknown"},
    };
    for (const auto& c : cases) {
        QByteArray name = "unchanged";
        QuilAODataTypeName(c.code, name);
        EXPECT_EQ(name, QByteArray(c.name ? c.name : "unchanged")) << c.code;
        EXPECT_EQ(QuilAODataTypeText(c.code), QString::fromLatin1(c.text)) << c.code;
    }
}

TEST(QuilAOVariant, TypeFromNameIgnoresCase)
{
    const struct {
        const char* name;
        std::uint8_t code;
    } cases[] = {
        {"INTEGER", 2}, {"integer", 2},  {"WideString", 11}, {"String", 5},  {"real", 3},
        {"Boolean", 6}, {"dispatch", 7}, {"DATE", 4},        {"Variant", 9}, {"null", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QuilAODataTypeFromName(QString::fromLatin1(c.name)), c.code) << c.name;
}

TEST(QuilAOVariant, UnknownTypeNameRaises)
{
    for (const char* name : {"List", "Lista", "", "Integer ", "unknown"}) {
        try {
            QuilAODataTypeFromName(QString::fromLatin1(name));
            ADD_FAILURE() << "accepted " << name;
        } catch (const EQuilInternalException& e) {
            EXPECT_EQ(e.Code, 1002);
            EXPECT_EQ(e.ErrorText,
                      QStringLiteral("Invalid parameter type \"%1\"!").arg(QString::fromLatin1(name)));
        }
    }
}

TEST(QuilAOVariant, VarTypeToDataType)
{
    const struct {
        VARTYPE vt;
        std::uint8_t code;
    } cases[] = {
        {VT_EMPTY, 0},
        {VT_NULL, 1},
        {VT_I2, 2},
        {VT_I4, 2},
        {VT_R4, 3},
        {VT_R8, 3},
        {VT_DECIMAL, 3},
        {VT_DATE, 4},
        {VT_BSTR, 11},
        {VT_DISPATCH, 7},
        {VT_BOOL, 6},
        {VT_VARIANT, 9},
        {VT_BYREF | VT_VARIANT, 9},
        {VT_CY, 8},
        {VT_UNKNOWN, 8},
        {VT_ERROR, 8},
        {VT_I1, 8},
        {VT_UI4, 8},
        {VT_I8, 8},
        {VT_BYREF | VT_I4, 8},
        {VT_BYREF | VT_BSTR, 8},
        {VT_ARRAY | VT_VARIANT, 8},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VarTypeToQuilAODataType(c.vt), c.code) << c.vt;
}

TEST(QuilAOVariant, DirectArguments)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    VARIANT i2 = Raw(VT_I2), r4 = Raw(VT_R4), dec = Raw(VT_DECIMAL), falseBool = Raw(VT_BOOL);
    i2.iVal = -1;
    r4.fltVal = 2.5f;
    dec.decVal = DECIMAL{0, 1, 0, 0, 15}; // 1.5
    falseBool.boolVal = 0;
    VARIANT oddTrue = Raw(VT_BOOL);
    oddTrue.boolVal = 0x0100; // any non-zero 16-bit value is true, not only its low byte

    const struct {
        VARIANT arg;
        std::uint8_t type;
        std::int32_t intValue;
        double floatValue;
    } cases[] = {
        {i2, 2, -1, 9.5},
        {VARIANT::I4(123456), 2, 123456, 9.5},
        {r4, 3, 99, 2.5},
        {VARIANT::R8(-0.25), 3, 99, -0.25},
        {dec, 3, 99, 1.5},
        {VARIANT::Date(45000.75), 4, 99, 45000.75},
        {VARIANT::Bool(true), 6, 1, 9.5},
        {falseBool, 6, 0, 9.5},
        {oddTrue, 6, 1, 9.5},
        {Raw(VT_CY, 5), 8, 99, 9.5},
        {Raw(VT_I8, 5), 8, 99, 9.5},
        {VARIANT::ByRef(VT_I4, nullptr), 8, 99, 9.5},
    };
    for (const auto& c : cases) {
        QuilAOVariant v = Busy(nullptr);
        ArgToQuilAOVariant(c.arg, v);
        EXPECT_EQ(v.Type, c.type) << com::VarTypeName(c.arg.vt).toStdString();
        EXPECT_EQ(v.IntValue, c.intValue) << com::VarTypeName(c.arg.vt).toStdString();
        EXPECT_DOUBLE_EQ(v.FloatValue, c.floatValue) << com::VarTypeName(c.arg.vt).toStdString();
    }

    QuilAOVariant v = Busy(nullptr);
    ArgToQuilAOVariant(VARIANT::Bstr(kWide), v);
    EXPECT_EQ(v.Type, QuilAOType::WideString);
    EXPECT_EQ(v.WideValue, kWide);
    EXPECT_EQ(v.AnsiValue, QByteArray("Gr\xFC\xDF"
                                      "e \x80 ?"));

    ArgToQuilAOVariant(VARIANT::Dispatch(object.get()), v);
    EXPECT_EQ(v.Type, QuilAOType::Dispatch);
    EXPECT_EQ(v.DispatchValue.get(), static_cast<IDispatch*>(object.get()));
    EXPECT_EQ(QuilAOVariantRefCount(object.get()), 2);
}

TEST(QuilAOVariant, EmptyAndNullArgumentsResetTheRecord)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    for (const VARIANT& arg : {VARIANT(), VARIANT::Null()}) {
        QuilAOVariant v = Busy(object.get());
        ArgToQuilAOVariant(arg, v);
        EXPECT_EQ(v.Type, arg.vt == VT_NULL ? QuilAOType::Null : QuilAOType::Empty);
        EXPECT_TRUE(v.AnsiValue.isEmpty());
        EXPECT_TRUE(v.WideValue.isEmpty());
        EXPECT_FALSE(v.DispatchValue);
        EXPECT_EQ(v.IntValue, 0);
        EXPECT_EQ(QuilAOVariantRefCount(object.get()), 1);
    }
}

TEST(QuilAOVariant, ByReferenceArguments)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    VARIANT i2 = Raw(VT_I2), r4 = Raw(VT_R4);
    i2.iVal = -1;
    r4.fltVal = 0.5f;
    const struct {
        VARIANT target;
        std::uint8_t type;
        std::int32_t intValue;
        double floatValue;
    } cases[] = {
        {i2, 2, -1, 9.5},
        {VARIANT::I4(7), 2, 7, 9.5},
        {r4, 3, 99, 0.5},
        {VARIANT::R8(3.25), 3, 99, 3.25},
        {VARIANT::Date(45000.5), 4, 99, 45000.5},
        {VARIANT::Bool(true), 6, 1, 9.5},
        {VARIANT(), 0, 0, 0},
        {VARIANT::Null(), 1, 0, 0},
        // No code of their own: the record stays as it was.
        {Raw(VT_CY, 1), 2, 99, 9.5},
        {Raw(VT_DECIMAL), 2, 99, 9.5},
        {VARIANT::ByRef(VT_I4, nullptr), 2, 99, 9.5},
    };
    for (const auto& c : cases) {
        VARIANT target = c.target;
        QuilAOVariant v = Busy(nullptr);
        ArgToQuilAOVariant(VARIANT::ByRef(VT_VARIANT, &target), v);
        EXPECT_EQ(v.Type, c.type) << com::VarTypeName(c.target.vt).toStdString();
        EXPECT_EQ(v.IntValue, c.intValue) << com::VarTypeName(c.target.vt).toStdString();
        EXPECT_DOUBLE_EQ(v.FloatValue, c.floatValue) << com::VarTypeName(c.target.vt).toStdString();
    }

    // A variable's text comes in as String, a direct text as WideString; both fill both texts.
    VARIANT text = VARIANT::Bstr(kWide);
    QuilAOVariant v;
    ArgToQuilAOVariant(VARIANT::ByRef(VT_VARIANT, &text), v);
    EXPECT_EQ(v.Type, QuilAOType::String);
    EXPECT_EQ(v.WideValue, kWide);
    EXPECT_EQ(v.AnsiValue, rtl::ToAnsi(kWide));

    VARIANT dispatch = VARIANT::Dispatch(object.get());
    ArgToQuilAOVariant(VARIANT::ByRef(VT_VARIANT, &dispatch), v);
    EXPECT_EQ(v.Type, QuilAOType::Dispatch);
    EXPECT_EQ(v.DispatchValue.get(), static_cast<IDispatch*>(object.get()));

    QuilAOVariant missing = Busy(nullptr);
    ArgToQuilAOVariant(VARIANT::ByRef(VT_VARIANT, nullptr), missing);
    EXPECT_EQ(missing.Type, QuilAOType::Unknown);
}

TEST(QuilAOVariant, FromGeneralVariant)
{
    VARIANT i1 = Raw(VT_I1), ui2 = Raw(VT_UI2), i8 = Raw(VT_I8), cy = Raw(VT_CY);
    i1.cVal = -8;
    ui2.uiVal = 60000;
    i8.llVal = -100000;
    cy.cyVal.int64 = 25000; // 2.5
    VARIANT ui8 = Raw(VT_UI8, 1);
    const struct {
        VARIANT variant;
        std::uint8_t type;
        std::int32_t intValue;
        double floatValue;
    } cases[] = {
        {VARIANT(), 0, 0, 0},
        {VARIANT::Null(), 1, 0, 0},
        {i1, 2, -8, 0},
        {ui2, 2, 60000, 0},
        {i8, 2, -100000, 0},
        {VARIANT::I4(5), 2, 5, 0},
        {cy, 3, 0, 2.5},
        {VARIANT::R8(1.25), 3, 0, 1.25},
        {VARIANT::Date(2.5), 4, 0, 2.5},
        {VARIANT::Bool(true), 6, 1, 0},
        {ui8, 8, 0, 0},
        {Raw(VT_DECIMAL), 8, 0, 0},
        {Raw(VT_INT, 3), 8, 0, 0},
        {VARIANT::ByRef(VT_I4, nullptr), 8, 0, 0},
    };
    for (const auto& c : cases) {
        QuilAOVariant v = Busy(nullptr);
        VariantToQuilAOVariant(c.variant, v);
        EXPECT_EQ(v.Type, c.type) << com::VarTypeName(c.variant.vt).toStdString();
        EXPECT_EQ(v.IntValue, c.intValue) << com::VarTypeName(c.variant.vt).toStdString();
        EXPECT_DOUBLE_EQ(v.FloatValue, c.floatValue) << com::VarTypeName(c.variant.vt).toStdString();
        EXPECT_TRUE(v.AnsiValue.isEmpty()); // the record is reset first
    }

    VARIANT stringArg = VARIANT::Bstr(kWide);
    stringArg.vt = VT_STRING_ARG;
    for (const VARIANT& text : {VARIANT::Bstr(kWide), stringArg}) {
        QuilAOVariant v;
        VariantToQuilAOVariant(text, v);
        EXPECT_EQ(v.Type, QuilAOType::WideString);
        EXPECT_EQ(v.WideValue, kWide);
        EXPECT_EQ(v.AnsiValue, rtl::ToAnsi(kWide));
    }
    QuilAOVariant v;
    VariantToQuilAOVariant(VARIANT::AnsiString("caf\xE9 \x80"), v);
    EXPECT_EQ(v.Type, QuilAOType::WideString);
    EXPECT_EQ(v.AnsiValue, QByteArray("caf\xE9 \x80"));
    EXPECT_EQ(v.WideValue, QStringLiteral("caf\u00E9 \u20AC"));

    VARIANT big = Raw(VT_UI4);
    big.ulVal = 0xFFFFFFFFu;
    EXPECT_THROW(VariantToQuilAOVariant(big, v), rtl::EConvertError);
}

TEST(QuilAOVariant, ToArgument)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    const struct {
        std::uint8_t type;
        VARTYPE vt;
    } cases[] = {
        {0, VT_EMPTY},    {1, VT_NULL},  {2, VT_I4},        {3, VT_R8},      {4, VT_DATE},
        {5, VT_BSTR},     {6, VT_BOOL},  {7, VT_DISPATCH},  {8, VT_UNKNOWN}, {9, VT_UNKNOWN},
        {10, VT_UNKNOWN}, {11, VT_BSTR}, {200, VT_UNKNOWN},
    };
    for (const auto& c : cases) {
        QuilAOVariant v = Busy(object.get());
        v.Type = c.type;
        v.AnsiValue = "caf\xE9";
        v.WideValue = kWide;
        v.IntValue = 0x101; // a Boolean reads only the low byte
        VARIANT arg = VARIANT::Bstr(QStringLiteral("stale"));
        QuilAOVariantToArg(v, arg);
        ASSERT_EQ(arg.vt, c.vt) << int(c.type);
        switch (c.vt) {
        case VT_I4:
            EXPECT_EQ(arg.lVal, 0x101);
            break;
        case VT_R8:
            EXPECT_EQ(arg.dblVal, 9.5);
            break;
        case VT_DATE:
            EXPECT_EQ(arg.date, 9.5);
            break;
        case VT_BOOL:
            EXPECT_EQ(arg.boolVal, VARIANT_TRUE);
            break;
        case VT_DISPATCH:
            EXPECT_EQ(arg.pdispVal.get(), static_cast<IDispatch*>(object.get()));
            break;
        case VT_BSTR:
            EXPECT_EQ(arg.bstrVal, c.type == 5 ? QStringLiteral("caf\u00E9") : kWide);
            break;
        default:
            EXPECT_TRUE(arg.bstrVal.isNull()) << int(c.type);
            break;
        }
    }

    QuilAOVariant falseValue = Make(QuilAOType::Boolean);
    falseValue.IntValue = 0x100;
    VARIANT arg;
    QuilAOVariantToArg(falseValue, arg);
    EXPECT_EQ(arg.boolVal, VARIANT_FALSE);

    // An empty text goes as no string at all.
    for (std::uint8_t type : {QuilAOType::String, QuilAOType::WideString}) {
        QuilAOVariantToArg(Make(type), arg);
        EXPECT_EQ(arg.vt, VT_BSTR);
        EXPECT_TRUE(arg.bstrVal.isNull());
    }
}

TEST(QuilAOVariant, ToOleVariantLeavesCodesItCannotCarry)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    for (std::uint8_t type : {0, 1, 4, 8, 9, 10, 12}) {
        QuilAOVariant v = Busy(object.get());
        v.Type = type;
        VARIANT target = VARIANT::I4(77);
        QuilAOVariantToOleVariant(v, target);
        EXPECT_EQ(target.vt, VT_I4) << int(type);
        EXPECT_EQ(target.lVal, 77) << int(type);
    }

    QuilAOVariant v = Busy(object.get());
    v.AnsiValue = "caf\xE9";
    v.WideValue = kWide;
    v.IntValue = 1;
    const struct {
        std::uint8_t type;
        VARTYPE vt;
    } cases[] = {{2, VT_I4}, {3, VT_R8}, {5, VT_BSTR}, {6, VT_BOOL}, {7, VT_DISPATCH}, {11, VT_BSTR}};
    for (const auto& c : cases) {
        v.Type = c.type;
        VARIANT target;
        QuilAOVariantToOleVariant(v, target);
        EXPECT_EQ(target.vt, c.vt) << int(c.type);
        switch (c.type) {
        case 2:
            EXPECT_EQ(target.lVal, 1);
            break;
        case 3:
            EXPECT_EQ(target.dblVal, 9.5);
            break;
        case 5:
            EXPECT_EQ(target.bstrVal, QStringLiteral("caf\u00E9"));
            break;
        case 6:
            EXPECT_EQ(target.boolVal, VARIANT_TRUE);
            break;
        case 7:
            EXPECT_EQ(target.pdispVal.get(), static_cast<IDispatch*>(object.get()));
            break;
        case 11:
            EXPECT_EQ(target.bstrVal, kWide);
            break;
        }
    }
}

TEST(QuilAOVariant, ToGeneralVariant)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    for (std::uint8_t type : {0, 1, 8, 9, 10}) {
        VARIANT target = VARIANT::I4(77);
        QuilAOVariantToVariant(Make(type), target);
        EXPECT_EQ(target.vt, VT_I4) << int(type);
    }

    VARIANT target;
    QuilAOVariant dispatch = Make(QuilAOType::Dispatch);
    QuilAOVariantToVariant(dispatch, target);
    EXPECT_EQ(target.vt, VT_NULL); // no object
    dispatch.DispatchValue = object.get();
    QuilAOVariantToVariant(dispatch, target);
    EXPECT_EQ(target.vt, VT_DISPATCH);
    EXPECT_EQ(target.pdispVal.get(), static_cast<IDispatch*>(object.get()));

    // Two texts that agree give wide text, even where the 8-bit text lost characters.
    QuilAOVariant text = Make(QuilAOType::String);
    text.WideValue = kWide;
    text.AnsiValue = rtl::ToAnsi(kWide);
    QuilAOVariantToVariant(text, target);
    EXPECT_EQ(target.vt, VT_BSTR);
    EXPECT_EQ(target.bstrVal, kWide);

    // Set only through its 8-bit text, a String stays 8-bit.
    text.WideValue.clear();
    text.AnsiValue = "caf\xE9";
    QuilAOVariantToVariant(text, target);
    EXPECT_EQ(target.vt, VT_ANSI_STRING);
    EXPECT_EQ(target.ansiVal, QByteArray("caf\xE9"));

    QuilAOVariant wide = Make(QuilAOType::WideString);
    wide.WideValue = kWide;
    wide.AnsiValue = "other";
    QuilAOVariantToVariant(wide, target);
    EXPECT_EQ(target.vt, VT_BSTR);
    EXPECT_EQ(target.bstrVal, kWide);

    QuilAOVariant boolean = Make(QuilAOType::Boolean);
    boolean.IntValue = 1;
    QuilAOVariantToVariant(boolean, target);
    EXPECT_EQ(target.vt, VT_BOOL);
    EXPECT_EQ(target.boolVal, VARIANT_TRUE);
}

TEST(QuilAOVariant, DateBecomesXmlSchemaText)
{
    QuilAOVariant date = Make(QuilAOType::Date);
    date.FloatValue = 45000.75; // 2023-03-15 18:00 local time
    VARIANT target;
    QuilAOVariantToVariant(date, target);
    ASSERT_EQ(target.vt, VT_BSTR);
    const QString text = target.bstrVal;
    EXPECT_TRUE(text.startsWith(QStringLiteral("2023-03-15T18:00:00"))) << text.toStdString();
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    ASSERT_TRUE(parsed.isValid()) << text.toStdString();
    EXPECT_EQ(parsed.toLocalTime(), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));

    VARIANT ole = VARIANT::I4(1);
    QuilAOVariantToOleVariant(date, ole);
    EXPECT_EQ(ole.vt, VT_I4);
}

TEST(QuilAOVariant, Equality)
{
    com::Ptr<QuilAOVariantTestObject> first(new QuilAOVariantTestObject), second(new QuilAOVariantTestObject);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto value = [](std::uint8_t type, std::int32_t i, double f, const char* ansi, const char* wide,
                    IDispatch* object) {
        QuilAOVariant v = Make(type);
        v.IntValue = i;
        v.FloatValue = f;
        v.AnsiValue = ansi;
        v.WideValue = QString::fromLatin1(wide);
        v.DispatchValue = object;
        return v;
    };
    IDispatch* a = first.get();
    IDispatch* b = second.get();
    const struct {
        QuilAOVariant x, y;
        bool equal;
    } cases[] = {
        {value(0, 1, 1, "a", "a", a), value(0, 2, 2, "b", "b", b), true},  // Empty
        {value(1, 1, 1, "a", "a", a), value(1, 2, 2, "b", "b", b), true},  // Null
        {value(9, 1, 1, "a", "a", a), value(9, 1, 1, "a", "a", a), false}, // Variant
        {value(8, 1, 1, "a", "a", a), value(8, 1, 1, "a", "a", a), false},
        {value(10, 1, 1, "a", "a", a), value(10, 1, 1, "a", "a", a), false},
        {value(2, 5, 1, "", "", a), value(2, 5, 2, "x", "y", b), true},
        {value(2, 5, 1, "", "", a), value(3, 5, 1, "", "", a), false}, // types differ
        {value(2, 5, 0, "", "", a), value(2, 6, 0, "", "", a), false},
        {value(3, 0, 1.5, "", "", a), value(3, 1, 1.5, "", "", b), true},
        {value(4, 0, 1.5, "", "", a), value(4, 0, 1.25, "", "", a), false},
        {value(3, 0, nan, "", "", a), value(3, 0, nan, "", "", a), true},
        {value(3, 0, nan, "", "", a), value(3, 0, 1.0, "", "", a), false},
        {value(5, 0, 0, "abc", "x", a), value(5, 0, 0, "abc", "y", b), true}, // String: 8-bit text
        {value(5, 0, 0, "abc", "x", a), value(5, 0, 0, "ABC", "x", a), false},
        {value(11, 0, 0, "x", "abc", a), value(11, 0, 0, "y", "abc", a), true}, // WideString: wide text
        {value(11, 0, 0, "x", "abc", a), value(11, 0, 0, "x", "abC", a), false},
        {value(6, 0x201, 0, "", "", a), value(6, 0x301, 0, "", "", a), true}, // Boolean: low byte
        {value(6, 1, 0, "", "", a), value(6, 0, 0, "", "", a), false},
        {value(7, 0, 0, "", "", a), value(7, 1, 0, "", "", a), true},
        {value(7, 0, 0, "", "", a), value(7, 0, 0, "", "", b), false},
    };
    int row = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(QuilAOVariantEquals(c.x, c.y), c.equal) << "row " << row;
        EXPECT_EQ(QuilAOVariantEquals(c.y, c.x), c.equal) << "row " << row;
        ++row;
    }
}

TEST(QuilAOVariant, ArgumentRoundTrip)
{
    com::Ptr<QuilAOVariantTestObject> object(new QuilAOVariantTestObject);
    QuilAOVariant values[5] = {Make(2), Make(3), Make(11), Make(6), Make(7)};
    values[0].IntValue = -42;
    values[1].FloatValue = 1e300;
    values[2].WideValue = kWide;
    values[3].IntValue = 1;
    values[4].DispatchValue = object.get();
    for (const QuilAOVariant& original : values) {
        VARIANT arg;
        QuilAOVariantToArg(original, arg);
        QuilAOVariant back;
        ArgToQuilAOVariant(arg, back);
        EXPECT_TRUE(QuilAOVariantEquals(original, back)) << int(original.Type);
    }
}
