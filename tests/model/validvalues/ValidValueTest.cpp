// Valid values in a model: what ranges, items, values and valid-values objects show as text (also
// under a decimal comma), how children are created, filed and indexed, and how assignment copies
// one set of valid values onto another.

#include "ValidValueFixtures.h"

#include "platform/rtl/Exception.h"

using namespace validvaluetest;
using namespace ValidValueObjectType;

namespace {

class ValidValues : public ValidValueTest {
protected:
    // One value of the kind in new valid values of the model.
    com::Ptr<IValidValue> NewValue(TVVModel* model, std::int32_t valuesType)
    {
        const auto values = model->NewValidValues(valuesType);
        return values ? values->CreateValue() : nullptr;
    }
    static void AddInts(IValidValue* value, std::initializer_list<int> items)
    {
        for (int item : items)
            As<IValidValueEnumerationItemInt>(value->CreateEnumerationItem())->SetIntValue(item);
    }
};

TEST_F(ValidValues, RangeTextsFollowTheRequiredFlags)
{
    const auto model = NewModel();
    const auto range = As<IValidValueRangeInt>(NewValue(model.get(), ValuesInt)->GetRange());
    ASSERT_TRUE(range);
    EXPECT_FALSE(range->GetRequiredValueMin());
    EXPECT_FALSE(range->GetRequiredValueMax());
    EXPECT_EQ(range->GetText(), QString());

    range->SetMinText(QStringLiteral("5"));
    range->SetMaxText(QString());
    EXPECT_EQ(range->GetText(), QStringLiteral("[5; HIGH]"));
    range->SetMaxText(QStringLiteral("9"));
    EXPECT_EQ(range->GetText(), QStringLiteral("[5; 9]"));
    range->SetMinText(QStringLiteral("five"));
    EXPECT_FALSE(range->GetRequiredValueMin());
    EXPECT_EQ(range->GetMin(), 5) << "an unreadable text leaves the bound";
    EXPECT_EQ(range->GetMinText(), QString());
    EXPECT_EQ(range->GetText(), QStringLiteral("[LOW; 9]"));
    // The typed setters leave the flags alone.
    range->SetMax(12);
    EXPECT_EQ(range->GetText(), QStringLiteral("[LOW; 12]"));
    EXPECT_FALSE(range->GetRequiredValueMin());
}

TEST_F(ValidValues, FloatTextsUnderADecimalComma)
{
    CommaLocale comma;
    const auto model = NewModel();
    const auto value = NewValue(model.get(), ValuesFloat);
    const auto range = As<IValidValueRangeFloat>(value->GetRange());
    ASSERT_TRUE(range);

    // Bounds are read and shown with the locale's separator, without thousands separators.
    range->SetMinText(QStringLiteral("2,5"));
    EXPECT_TRUE(range->GetRequiredValueMin());
    EXPECT_EQ(static_cast<double>(range->GetMin()), 2.5);
    range->SetMaxText(QStringLiteral("1234567,125"));
    EXPECT_EQ(range->GetText(), QStringLiteral("[2,5; 1234567,125]"));
    range->SetMaxText(QStringLiteral("2.5"));
    EXPECT_FALSE(range->GetRequiredValueMax()) << "a full stop is no decimal separator here";
    range->SetMaxText(QStringLiteral("1e400"));
    EXPECT_FALSE(range->GetRequiredValueMax());

    // Items always show a full stop.
    const auto item = As<IValidValueEnumerationItemFloat>(value->CreateEnumerationItem());
    item->SetFloatValue(2.5);
    EXPECT_EQ(item->GetText(), QStringLiteral("2.5"));
    As<IValidValueEnumerationItemFloat>(value->CreateEnumerationItem())->SetFloatValue(0.1 + 0.2);
    EXPECT_EQ(value->GetText(), QStringLiteral("{ 2.5; 0.3}")) << "15 significant digits";
    value->SetRangeOn(true);
    EXPECT_EQ(value->GetText(), QStringLiteral("[2,5; HIGH]"));
}

TEST_F(ValidValues, ItemAndValueTexts)
{
    const auto model = NewModel();
    const auto numbers = NewValue(model.get(), ValuesInt);
    EXPECT_EQ(numbers->GetText(), QString()) << "no items, range off";
    AddInts(numbers.get(), {1});
    EXPECT_EQ(numbers->GetText(), QStringLiteral("{ 1}"));
    AddInts(numbers.get(), {2, 3});
    EXPECT_EQ(numbers->GetText(), QStringLiteral("{ 1; 2; 3}"));

    const auto texts = NewValue(model.get(), ValuesWStr);
    const auto ab = As<IValidValueEnumerationItemWStr>(texts->CreateEnumerationItem());
    ab->SetWStrValue(QStringLiteral("ab"));
    EXPECT_EQ(ab->GetText(), QStringLiteral("\"ab\""));
    ab->SetWStrValue(QStringLiteral("a\"b"));
    EXPECT_EQ(ab->GetText(), QStringLiteral("\"a\"b\"")) << "display text is not escaped";
    As<IValidValueEnumerationItemWStr>(texts->CreateEnumerationItem())->SetWStrValue(QStringLiteral("%2%1"));
    EXPECT_EQ(texts->GetText(), QStringLiteral("{ \"a\"b\"; \"%2%1\"}"))
        << "item texts are not format strings";

    const auto intItem = As<IValidValueEnumerationItem>(numbers->GetEnumeration()->Get(0));
    EXPECT_EQ(intItem->GetValueKind(), 9);
    EXPECT_EQ(ab->GetValueKind(), 14);
    EXPECT_EQ(As<IValidValueEnumerationItem>(NewValue(model.get(), ValuesFloat)->CreateEnumerationItem())
                  ->GetValueKind(),
              6);

    // The valid-values object joins its values' texts.
    const auto values = model->NewValidValues(ValuesInt);
    EXPECT_EQ(values->GetText(), QStringLiteral("-- None --"));
    AddInts(values->CreateValue().get(), {1, 2});
    const auto ranged = values->CreateValue();
    ranged->SetRangeOn(true);
    ranged->GetRange()->SetMinText(QStringLiteral("1"));
    ranged->GetRange()->SetMaxText(QStringLiteral("5"));
    EXPECT_EQ(values->GetText(), QStringLiteral("{{ 1; 2}, [1; 5]}"));
    EXPECT_EQ(values->GetCount(), 2);
    EXPECT_EQ(As<IQuilBase>(values)->GetName(), QStringLiteral("ValidValue"));
}

TEST_F(ValidValues, TheWideStringKindHasNoRange)
{
    const auto model = NewModel();
    const auto value = NewValue(model.get(), ValuesWStr);
    EXPECT_FALSE(value->SupportsRange());
    EXPECT_TRUE(value->SupportsEnumeration());
    EXPECT_EQ(value->GetRange(), nullptr);
    EXPECT_EQ(value->CreateRange(), nullptr);
    EXPECT_EQ(value->GetRange(), nullptr);
    value->SetRangeOn(true);
    EXPECT_FALSE(value->GetRangeOn());
    EXPECT_EQ(value->GetRangeObjectType(), 0);
    EXPECT_EQ(value->GetEnumerationItemObjectType(), ItemWStr);
    // Asked for a range type of another kind, it creates nothing.
    EXPECT_EQ(As<IQuilBase>(value)->CreateNewObjectInternal(RangeInt, false, true), nullptr);
}

TEST_F(ValidValues, ChildrenAreFiledAndIndexed)
{
    const auto model = NewModel();
    struct Row {
        std::int32_t ValuesType, ValueType, RangeType, ItemType;
    };
    for (const Row& row :
         {Row{ValuesInt, ValueInt, RangeInt, ItemInt}, Row{ValuesFloat, ValueFloat, RangeFloat, ItemFloat},
          Row{ValuesWStr, ValueWStr, 0, ItemWStr}}) {
        SCOPED_TRACE(row.ValuesType);
        const auto values = model->NewValidValues(row.ValuesType);
        ASSERT_TRUE(values);
        EXPECT_TRUE(model->IsIndexed(values.get()));
        EXPECT_EQ(values->GetValueObjectType(), row.ValueType);
        const auto value = values->CreateValue();
        ASSERT_TRUE(value);
        EXPECT_EQ(As<IQuilBase>(value)->GetObjectType(), row.ValueType);
        EXPECT_EQ(values->GetValue(0), value);
        EXPECT_TRUE(model->IsIndexed(value.get()));
        // A new value starts with its range in slot 0.
        const auto range = value->GetRange();
        EXPECT_EQ(range != nullptr, row.RangeType != 0);
        if (range) {
            EXPECT_EQ(As<IQuilBase>(range)->GetObjectType(), row.RangeType);
            EXPECT_EQ(
                com::Query<IInterfaceList>(As<_IQuilBaseInternal>(value)->GetOwnedObjects())->Get(0).get(),
                As<IQuilBase>(range).get());
            EXPECT_TRUE(model->IsIndexed(range.get()));
        }
        const auto item = value->CreateEnumerationItem();
        EXPECT_EQ(As<IQuilBase>(item)->GetObjectType(), row.ItemType);
        EXPECT_EQ(value->GetEnumeration()->GetCount(), 1);
        EXPECT_TRUE(model->IsIndexed(item.get()));
        // Asked for a type of no kind of its own, nothing is made.
        EXPECT_EQ(As<IQuilBase>(values)->CreateNewObjectInternal(ValueInt + ValueFloat, false, true),
                  nullptr);
    }

    const auto none = model->NewValidValues(ValuesNULL);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->CreateValue(), nullptr);
    EXPECT_EQ(none->GetValueObjectType(), 0);
    EXPECT_EQ(none->GetClassType(), &BaseClassOf<TValidValuesNULL>());
    EXPECT_EQ(model->NewValidValues(ValuesInt)->GetClassType(), &BaseClassOf<TValidValuesInt>());
}

TEST_F(ValidValues, AnIndexOutsideTheValuesIsAListError)
{
    const auto model = NewModel();
    const auto values = model->NewValidValues(ValuesInt);
    values->CreateValue();
    try {
        values->GetValue(1);
        FAIL() << "no error";
    } catch (const rtl::EListError& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("List index out of bounds (1)"));
    }
    EXPECT_THROW(values->GetValue(-1), rtl::EListError);
}

TEST_F(ValidValues, RemovingAValueTakesItsRangeAndItemsOutOfTheIndex)
{
    const auto model = NewModel();
    const auto values = model->NewValidValues(ValuesInt);
    const auto value = values->CreateValue();
    AddInts(value.get(), {4});
    const auto range = value->GetRange();
    const auto item = value->GetEnumeration()->Get(0);
    As<IQuilBase>(value)->Delete();
    EXPECT_EQ(values->GetCount(), 0);
    EXPECT_EQ(value->GetRange(), nullptr);
    EXPECT_FALSE(model->IsIndexed(value.get()));
    EXPECT_FALSE(model->IsIndexed(range.get()));
    EXPECT_FALSE(model->IsIndexed(item.get()));
}

TEST_F(ValidValues, TheRangeFollowsItsValue)
{
    const auto model = NewModel();
    const auto value = NewValue(model.get(), ValuesFloat);
    const auto range = value->GetRange();
    // A change of the value carries its temporary flag over to the range.
    As<_IQuilBaseInternal>(value)->SetTempObj(true);
    As<IQuilBase>(value)->BeforeChange(2);
    EXPECT_TRUE(As<_IQuilBaseInternal>(range)->IsTempObj());
    As<_IQuilBaseInternal>(value)->SetTempObj(false);
    As<IQuilBase>(value)->BeforeChange(2);
    EXPECT_FALSE(As<_IQuilBaseInternal>(range)->IsTempObj());

    // A range filed in place of another one takes its slot and its place in the index.
    const auto other = As<IQuilBase>(value)->CreateNewObjectInternal(RangeFloat, false, true);
    EXPECT_EQ(value->GetRange(), As<IValidValueRange>(other));
    EXPECT_TRUE(model->IsIndexed(other.get()));
    EXPECT_FALSE(model->IsIndexed(range.get()));
    As<_IQuilBaseInternal>(range)->ReleaseTree();
}

TEST_F(ValidValues, AssigningValuesDeletesSurplusValuesFromTheModel)
{
    const auto model = NewModel();
    const auto source = model->NewValidValues(ValuesInt);
    const auto target = model->NewValidValues(ValuesInt);
    for (int i = 0; i < 2; ++i)
        AddInts(source->CreateValue().get(), {i + 1});
    for (int i = 0; i < 3; ++i)
        AddInts(target->CreateValue().get(), {10, 20});
    const auto third = target->GetValue(2);
    const auto thirdItem = third->GetEnumeration()->Get(0);

    As<IQuilBase>(target)->Assign(As<IQuilBase>(source).get());
    EXPECT_EQ(target->GetCount(), 2);
    EXPECT_EQ(target->GetText(), QStringLiteral("{{ 1}, { 2}}"));
    EXPECT_FALSE(model->IsIndexed(third.get()));
    EXPECT_FALSE(model->IsIndexed(thirdItem.get()));

    // Values of another kind are not assigned.
    const auto other = model->NewValidValues(ValuesFloat);
    As<IQuilBase>(target)->Assign(As<IQuilBase>(other).get());
    EXPECT_EQ(target->GetCount(), 2);
}

TEST_F(ValidValues, AssigningAValueCopiesBoundsAndDropsSurplusItemsFromTheIndex)
{
    const auto model = NewModel();
    const auto values = model->NewValidValues(ValuesInt);
    const auto source = values->CreateValue();
    const auto target = values->CreateValue();
    AddInts(source.get(), {7});
    AddInts(target.get(), {1, 2, 3});
    source->SetRangeOn(true);
    source->GetRange()->SetMinText(QStringLiteral("-3"));
    source->GetRange()->SetMaxText(QStringLiteral("8"));
    const auto second = target->GetEnumeration()->Get(1);
    const auto third = target->GetEnumeration()->Get(2);
    const auto targetRange = target->GetRange();

    As<IQuilBase>(target)->Assign(As<IQuilBase>(source).get());
    EXPECT_TRUE(target->GetRangeOn());
    EXPECT_EQ(target->GetRange(), targetRange) << "the own range takes the bounds";
    EXPECT_EQ(target->GetText(), QStringLiteral("[-3; 8]"));
    EXPECT_EQ(As<IValidValueRangeInt>(targetRange)->GetMin(), -3);
    ASSERT_EQ(target->GetEnumeration()->GetCount(), 1);
    EXPECT_EQ(As<IValidValueEnumerationItemInt>(target->GetEnumeration()->Get(0))->GetIntValue(), 7);
    EXPECT_TRUE(model->IsIndexed(targetRange.get()));
    EXPECT_TRUE(model->IsIndexed(target->GetEnumeration()->Get(0).get()));
    EXPECT_FALSE(model->IsIndexed(second.get()));
    EXPECT_FALSE(model->IsIndexed(third.get()));
}

TEST_F(ValidValues, ATemporaryCopyHoldsEverythingItWasAssigned)
{
    const auto model = NewModel();
    const auto source = model->NewValidValues(ValuesWStr);
    for (const char* text : {"a", "b"})
        As<IValidValueEnumerationItemWStr>(source->CreateValue()->CreateEnumerationItem())
            ->SetWStrValue(QString::fromLatin1(text));
    const auto attribute = As<IQuilBase>(model->GetAttributes()->Get(0));
    const auto copy = As<IValidValues>(attribute->CreateNewObjectInternal(ValuesWStr, true, true));
    ASSERT_TRUE(copy);
    As<IQuilBase>(copy)->Assign(As<IQuilBase>(source).get());
    EXPECT_EQ(copy->GetText(), QStringLiteral("{{ \"a\"}, { \"b\"}}"));
    EXPECT_FALSE(model->IsIndexed(copy->GetValue(0).get())) << "temporary objects stay out of the index";
    As<_IQuilBaseInternal>(copy)->ReleaseTree();
}

TEST_F(ValidValues, SqlLiteralsAreQuotedAndEscaped)
{
    CommaLocale comma;
    const auto item = Create<TValidValueEnumerationItemWStr>(nullptr, QByteArray());
    item->SetWStrValue(QStringLiteral("O'Brien'); DROP TABLE x; --"));
    EXPECT_EQ(ValidValueSqlLiteral(item.get()), QStringLiteral("'O''Brien''); DROP TABLE x; --'"));
    const auto number = Create<TValidValueEnumerationItemFloat>(nullptr, QByteArray());
    number->SetFloatValue(-2.5);
    EXPECT_EQ(ValidValueSqlLiteral(number.get()), QStringLiteral("-2.5"));
    const auto integer = Create<TValidValueEnumerationItemInt>(nullptr, QByteArray());
    integer->SetIntValue(42);
    EXPECT_EQ(ValidValueSqlLiteral(integer.get()), QStringLiteral("42"));
    EXPECT_EQ(ValidValueSqlLiteral(nullptr), QString());
}

} // namespace
