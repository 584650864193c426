// Valid values go through the model XML and binary files with their ranges (bounds and Required
// flags) and enumerations, under a locale with a decimal comma: the files keep numbers with a full
// stop and the model read back shows the same valid values.

#include "ValidValueFixtures.h"

#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "tests/support/XmlLint.h"

#include <QFile>

using namespace validvaluetest;
using namespace ValidValueObjectType;

namespace {

QByteArray ValidValueFileReadBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ValidValueFiles : public ValidValueTest {
protected:
    TVVModel* Keep(const com::Ptr<IQuilBase>& model)
    {
        if (!model) return nullptr;
        Kept.push_back(model);
        return dynamic_cast<TVVModel*>(model.get());
    }

    QString SaveXml(TVVModel* model, const QString& name)
    {
        const QString fileName = PathOf(name);
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(model), fileName));
        const auto lint = testsupport::XmlLint(fileName);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        return QString::fromUtf8(ValidValueFileReadBytes(fileName));
    }

    // The texts of every attribute's valid values, in order.
    static QStringList Texts(TVVModel* model)
    {
        QStringList texts;
        const auto attributes = model->GetAttributes();
        for (int i = 0; i < attributes->GetCount(); ++i) {
            const auto values = dynamic_cast<TVVAttribute*>(attributes->Get(i).get())->GetValidValues();
            texts << (values ? values->GetText() : QStringLiteral("<none>"));
        }
        return texts;
    }

    // Integer values with a full range, a half range and an enumeration; float values with
    // fractional bounds and items; wide-string items with quotes, markup and non-Latin text; the
    // empty kind.
    com::Ptr<TVVModel> NewFilledModel()
    {
        const auto model = NewModel();
        const auto ints = model->NewValidValues(ValuesInt);
        const auto full = ints->CreateValue();
        full->SetRangeOn(true);
        full->GetRange()->SetMinText(QStringLiteral("-5"));
        full->GetRange()->SetMaxText(QStringLiteral("2147483647"));
        const auto half = ints->CreateValue();
        half->SetRangeOn(true);
        half->GetRange()->SetMaxText(QStringLiteral("9"));
        const auto listed = ints->CreateValue();
        for (int item : {3, -1, 0})
            As<IValidValueEnumerationItemInt>(listed->CreateEnumerationItem())->SetIntValue(item);
        // A range that is off still keeps its bounds.
        listed->GetRange()->SetMinText(QStringLiteral("1"));

        const auto floats = model->NewValidValues(ValuesFloat);
        const auto fractional = floats->CreateValue();
        fractional->SetRangeOn(true);
        fractional->GetRange()->SetMinText(QStringLiteral("2,5"));
        fractional->GetRange()->SetMaxText(QStringLiteral("-0,125"));
        const auto items = floats->CreateValue();
        for (double item : {2.5, 1e-7, 123456.789})
            As<IValidValueEnumerationItemFloat>(items->CreateEnumerationItem())->SetFloatValue(item);

        const auto texts = model->NewValidValues(ValuesWStr)->CreateValue();
        for (const QString& item : {QStringLiteral("O'Brien"), QStringLiteral("<a & \"b\">"),
                                    QStringLiteral("\u00C5ngstr\u00F6m \u4E2D")})
            As<IValidValueEnumerationItemWStr>(texts->CreateEnumerationItem())->SetWStrValue(item);

        model->NewValidValues(ValuesNULL);
        return model;
    }
};

const QStringList kExpectedTexts = {
    QStringLiteral("{[-5; 2147483647], [LOW; 9], { 3; -1; 0}}"),
    QStringLiteral("{[2,5; -0,125], { 2.5; 1e-07; 123456.789}}"),
    QStringLiteral("{{ \"O'Brien\"; \"<a & \"b\">\"; \"\u00C5ngstr\u00F6m \u4E2D\"}}"),
    QStringLiteral("-- None --"),
};

TEST_F(ValidValueFiles, XmlKeepsRangesAndEnumerationsWithFullStops)
{
    CommaLocale comma;
    const auto model = NewFilledModel();
    ASSERT_EQ(Texts(model.get()), kExpectedTexts);
    const QString text = SaveXml(model.get(), QStringLiteral("values.zxl"));
    EXPECT_TRUE(text.contains(QStringLiteral("<Min>2.5</Min>"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<Max>-0.125</Max>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<Value>123456.789</Value>")));
    EXPECT_FALSE(text.contains(QStringLiteral("2,5")));
    EXPECT_TRUE(text.contains(QStringLiteral("<RequiredValueMin>1</RequiredValueMin>")));

    auto* loaded = Keep(LoadModelXmlFile(nullptr, PathOf(QStringLiteral("values.zxl"))));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Texts(loaded), kExpectedTexts);

    // Bounds of a range that is off, and the range's place in slot 0, come back too.
    const auto ints = dynamic_cast<TVVAttribute*>(loaded->GetAttributes()->Get(0).get())->GetValidValues();
    const auto listed = ints->GetValue(2);
    const auto range = As<IValidValueRangeInt>(listed->GetRange());
    ASSERT_TRUE(range);
    EXPECT_TRUE(range->GetRequiredValueMin());
    EXPECT_EQ(range->GetMin(), 1);
    EXPECT_FALSE(range->GetRequiredValueMax());
    EXPECT_TRUE(loaded->IsIndexed(range.get()));
    EXPECT_TRUE(loaded->IsIndexed(listed->GetEnumeration()->Get(2).get()));

    // Saved again, the file is the same.
    EXPECT_EQ(SaveXml(loaded, QStringLiteral("again.zxl")).toStdString(), text.toStdString());
}

TEST_F(ValidValueFiles, BinaryFilesGiveBackTheSameValues)
{
    CommaLocale comma;
    const auto model = NewFilledModel();
    const QString text = SaveXml(model.get(), QStringLiteral("direct.zxl"));
    const QString binary = PathOf(QStringLiteral("values.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(model.get()), binary));
    const QByteArray bytes = ValidValueFileReadBytes(binary);
    EXPECT_FALSE(bytes.contains("2,5"));
    EXPECT_TRUE(bytes.contains("-0.125"));

    auto* loaded = Keep(LoadModelBinaryFile(nullptr, binary));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(Texts(loaded), kExpectedTexts);
    EXPECT_EQ(SaveXml(loaded, QStringLiteral("direct.zxl")).toStdString(), text.toStdString());
}

} // namespace
