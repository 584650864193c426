#pragma once
// Valid values: the values a model element may take, either a closed range (each bound optional)
// or an enumeration of allowed literals, in an integer, a floating-point and a wide-string kind.
// An owner keeps one valid-values object; it holds valid values, and each valid value holds a range
// (owned-objects slot 0) and an enumeration list, with RangeOn choosing which of the two applies.

#include "model/Base.h"
#include "scripting/QuilAOVariant.h"

#include <QString>

#include <cstdint>

struct IQuilList;

namespace ValidValueObjectType {
constexpr std::int32_t RangeInt = 1050;
constexpr std::int32_t RangeFloat = 1051;
constexpr std::int32_t ItemInt = 1052;
constexpr std::int32_t ItemFloat = 1053;
constexpr std::int32_t ItemWStr = 1054;
constexpr std::int32_t ValueInt = 1055;
constexpr std::int32_t ValueFloat = 1056;
constexpr std::int32_t ValueWStr = 1057;
constexpr std::int32_t ValuesInt = 1058;
constexpr std::int32_t ValuesFloat = 1059;
constexpr std::int32_t ValuesWStr = 1060;
constexpr std::int32_t ValuesNULL = 1061;
} // namespace ValidValueObjectType

// The accessors store or read the field only: no undo history, no change notification.
struct IValidValueRange : virtual IUnknown {
    ZMR_INTERFACE("{87BFB1F9-C312-47BF-909E-584472CDF24E}")
    // "[min; max]", "[min; HIGH]", "[LOW; max]" or empty, as the Required flags say.
    virtual QString GetText() = 0;
    virtual bool GetRequiredValueMin() = 0;
    virtual void SetRequiredValueMin(bool required) = 0;
    virtual bool GetRequiredValueMax() = 0;
    virtual void SetRequiredValueMax(bool required) = 0;
    // The bound as text when it is required, else empty.
    virtual QString GetMinText() = 0;
    // Stores the parsed bound; the bound is required exactly when the text parsed.
    virtual void SetMinText(const QString& text) = 0;
    virtual QString GetMaxText() = 0;
    virtual void SetMaxText(const QString& text) = 0;
};

struct IValidValueRangeInt : virtual IValidValueRange {
    ZMR_INTERFACE("{38BDFAE0-0EFF-465C-938A-F70D22187F68}")
    virtual std::int32_t GetMin() = 0;
    virtual void SetMin(std::int32_t value) = 0;
    virtual std::int32_t GetMax() = 0;
    virtual void SetMax(std::int32_t value) = 0;
};

struct IValidValueRangeFloat : virtual IValidValueRange {
    ZMR_INTERFACE("{3B307DE6-597F-4B69-8927-3699A5391D0C}")
    virtual long double GetMin() = 0;
    virtual void SetMin(long double value) = 0;
    virtual long double GetMax() = 0;
    virtual void SetMax(long double value) = 0;
};

// Value kinds of the editing grids' cells.
namespace ValidValueKind {
constexpr std::int32_t Float = 6;
constexpr std::int32_t Integer = 9;
constexpr std::int32_t Text = 14;
} // namespace ValidValueKind

struct IValidValueEnumerationItem : virtual IUnknown {
    ZMR_INTERFACE("{1F407208-AC59-417B-9A16-B958AC2A8E19}")
    virtual QString GetText() = 0;
    virtual std::int32_t GetValueKind() = 0;
    virtual QuilAOVariant GetValue() = 0;
    virtual void SetValue(const QuilAOVariant& value) = 0;
};

struct IValidValueEnumerationItemInt : virtual IValidValueEnumerationItem {
    ZMR_INTERFACE("{F6680CC1-2FC1-45B9-985D-792C74AF14AC}")
    virtual std::int32_t GetIntValue() = 0;
    virtual void SetIntValue(std::int32_t value) = 0;
};

struct IValidValueEnumerationItemFloat : virtual IValidValueEnumerationItem {
    ZMR_INTERFACE("{0401002F-1B0F-46E9-96EB-CE709956E001}")
    virtual double GetFloatValue() = 0;
    virtual void SetFloatValue(double value) = 0;
};

struct IValidValueEnumerationItemWStr : virtual IValidValueEnumerationItem {
    ZMR_INTERFACE("{2B412F96-FF47-42F3-8E3B-F2FCFCAC507E}")
    virtual QString GetWStrValue() = 0;
    virtual void SetWStrValue(const QString& value) = 0;
};

struct IValidValue : virtual IUnknown {
    ZMR_INTERFACE("{BD7D872D-2CA1-4DF9-94CC-3318B739D9C1}")
    // Always false for the kinds without a range.
    virtual bool GetRangeOn() = 0;
    virtual void SetRangeOn(bool on) = 0;
    virtual com::Ptr<IValidValueRange> GetRange() = 0;
    // Keeps the range in owned-objects slot 0.
    virtual void SetRange(IValidValueRange* range) = 0;
    virtual com::Ptr<IQuilList> GetEnumeration() = 0;
    // The range's text when RangeOn, else "{ a; b; c}" over the items (empty without items).
    virtual QString GetText() = 0;
    virtual bool SupportsRange() = 0;
    virtual bool SupportsEnumeration() = 0;
    // A new item of the kind; a non-temporary one is appended to the enumeration.
    virtual com::Ptr<IValidValueEnumerationItem> CreateEnumerationItem() = 0;
    virtual std::int32_t GetRangeObjectType() = 0;
    virtual std::int32_t GetEnumerationItemObjectType() = 0;
    // A new range of the kind kept as the range; nil for the kinds without one.
    virtual com::Ptr<IValidValueRange> CreateRange() = 0;
};

struct IValidValues : virtual IUnknown {
    ZMR_INTERFACE("{51C49FDE-CC01-4A05-B18C-B3A6A3260C75}")
    virtual std::int32_t GetCount() = 0;
    // Raises the list's "List index out of bounds (%d)" outside 0..Count-1.
    virtual com::Ptr<IValidValue> GetValue(std::int32_t index) = 0;
    virtual com::Ptr<IQuilList> GetValues() = 0;
    // A new value of the kind, named by default and announced.
    virtual com::Ptr<IValidValue> CreateValue() = 0;
    // The class of the implementing object: callers tell the kind by it.
    virtual const TBaseClass* GetClassType() = 0;
    virtual std::int32_t GetValueObjectType() = 0;
    // "-- None --" without values, else "{" + the values' texts joined by ", " + "}".
    virtual QString GetText() = 0;
};
