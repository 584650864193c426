#include "ModelTestClasses.h"

#include "scripting/PropertyFunctions.h"

#include "core/DateTools.h"
#include "core/QuilLog.h"
#include "platform/rtl/Exception.h"

#include <QLocale>

#include <clocale>

using namespace modeltest;

namespace {

// Runs a test under a locale with a decimal comma and day-first dates, as a German user has.
class CommaLocale {
public:
    CommaLocale() : FQt(QLocale()), FC(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    ~CommaLocale()
    {
        QLocale::setDefault(FQt);
        std::setlocale(LC_ALL, FC.c_str());
    }

private:
    QLocale FQt;
    std::string FC;
};

const char* kDocument = "<Model><Table><Count>42</Count><Width>3.25</Width><Big>1e3</Big>"
                        "<Created>2024-02-29T10:30:00</Created><Day>29/2/2024</Day>"
                        "<Flag>true</Flag><Minus>-1</Minus><Off>0</Off><Label>Caf\xc3\xa9</Label>"
                        "<Empty/><Bad>3,25</Bad></Table></Model>";

msxml::Node Table(msxml::Document& document)
{
    EXPECT_TRUE(document.LoadXml(QString::fromUtf8(kDocument))) << document.ParseError().toStdString();
    return document.DocumentElement().FirstChild();
}

class PropertyFunctionsTest : public ModelTest {};

} // namespace

TEST_F(PropertyFunctionsTest, ReadsEveryTypeTheSameInEveryLocale)
{
    CommaLocale locale;
    msxml::Document document;
    const msxml::Node table = Table(document);
    QuilAOVariant v;
    ReadXmlPropertyValue("Count", table, QuilAOType::Integer, v);
    EXPECT_EQ(v.Type, QuilAOType::Integer);
    EXPECT_EQ(v.IntValue, 42);
    ReadXmlPropertyValue("Width", table, QuilAOType::Real, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 3.25);
    ReadXmlPropertyValue("Big", table, QuilAOType::Real, v);
    EXPECT_DOUBLE_EQ(v.FloatValue, 1000.0);
    ReadXmlPropertyValue("Created", table, QuilAOType::Date, v);
    EXPECT_EQ(DateTimeToQDateTime(v.FloatValue), QDateTime(QDate(2024, 2, 29), QTime(10, 30)));
    ReadXmlPropertyValue("Day", table, QuilAOType::Date, v);
    EXPECT_EQ(DateTimeToQDateTime(v.FloatValue).date(), QDate(2024, 2, 29));
    for (const auto& [name, expected] : {std::pair{"Flag", true}, {"Minus", true}, {"Off", false}}) {
        v.IntValue = expected ? 0 : 1;
        ReadXmlPropertyValue(name, table, QuilAOType::Boolean, v);
        EXPECT_EQ(v.BooleanValue(), expected) << name;
    }
    ReadXmlPropertyValue("Label", table, QuilAOType::WideString, v);
    EXPECT_EQ(v.WideValue, QStringLiteral("Caf\u00e9"));
    ReadXmlPropertyValue("Label", table, QuilAOType::String, v);
    EXPECT_EQ(v.AnsiValue, QByteArray("Caf\xe9"));
    v.WideValue = QStringLiteral("old");
    ReadXmlPropertyValue("Empty", table, QuilAOType::WideString, v);
    EXPECT_EQ(v.WideValue, QString());
}

TEST_F(PropertyFunctionsTest, MalformedTextsRaiseTheConversionError)
{
    CommaLocale locale;
    msxml::Document document;
    const msxml::Node table = Table(document);
    QuilAOVariant v;
    // A decimal comma is the user's form, never the file's.
    EXPECT_THROW(ReadXmlPropertyValue("Bad", table, QuilAOType::Real, v), rtl::EConvertError);
    EXPECT_EQ(v.Type, QuilAOType::Real);
    EXPECT_THROW(ReadXmlPropertyValue("Label", table, QuilAOType::Integer, v), rtl::EConvertError);
    EXPECT_THROW(ReadXmlPropertyValue("Label", table, QuilAOType::Boolean, v), rtl::EConvertError);
    EXPECT_THROW(ReadXmlPropertyValue("Label", table, QuilAOType::Date, v), rtl::EConvertError);
    EXPECT_THROW(ReadXmlPropertyValue("Empty", table, QuilAOType::Integer, v), rtl::EConvertError);
}

TEST_F(PropertyFunctionsTest, MissingElementKeepsTheDefaultAndWarns)
{
    msxml::Document document;
    const msxml::Node table = Table(document);
    struct Case {
        std::uint8_t type;
        QuilAOVariant value;
        QString shown;
    };
    QuilAOVariant yes = QuilAOBooleanValue(true);
    QuilAOVariant no = QuilAOBooleanValue(false);
    QuilAOVariant real;
    real.Type = QuilAOType::Real;
    real.FloatValue = 2.5;
    for (Case c :
         {Case{QuilAOType::Boolean, yes, "-1"}, Case{QuilAOType::Boolean, no, "0"},
          Case{QuilAOType::Integer, QuilAOIntegerValue(7), "7"}, Case{QuilAOType::Real, real, "2.5"}}) {
        const int logged = GlobalLog->GetCount();
        ReadXmlPropertyValue("Height", table, c.type, c.value);
        ASSERT_EQ(GlobalLog->GetCount(), logged + 1);
        EXPECT_EQ(GlobalLog->GetShortText(logged), QStringLiteral("Property \"Height\" can't be set!"));
        EXPECT_EQ(GlobalLog->GetLongText(logged),
                  QStringLiteral("XML node of the property not found in the document: \r\nTable/Height\r\n"
                                 "The default value \"%1\" will be used for the property.")
                      .arg(c.shown));
        EXPECT_EQ(GlobalLog->GetCategory(logged), 1020);
        EXPECT_EQ(GlobalLog->GetMessageType(logged), 3);
    }
}

TEST_F(PropertyFunctionsTest, LinkAndUnlinkAListProperty)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    const auto other = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Order"));
    const auto attribute = other->CreateNewObject(kAttributeType, QStringLiteral("Id"));
    auto* base = com::Query<_IQuilBaseInternal>(entity)->AsObject();
    const auto list = base->GetListProperty("Watchers");
    com::Ptr<IQuilAOProperty> property;
    for (int i = 0; i < base->GetPropertyCount(); ++i)
        if (base->GetPropertyDef(i)->GetName() == QStringLiteral("Watchers"))
            property = base->GetPropertyDef(i);
    ASSERT_TRUE(property);

    LinkObjectToProperty(property.get(), base, attribute.get());
    ASSERT_EQ(list->GetCount(), 1);
    UnlinkObjectFromProperty(property.get(), base, other.get()); // not in the list
    EXPECT_EQ(list->GetCount(), 1);
    UnlinkObjectFromProperty(property.get(), base, attribute.get());
    EXPECT_EQ(list->GetCount(), 0);

    com::Ptr<IQuilAOProperty> found;
    EXPECT_FALSE(FindObjectProperty(base, "Comment", found));    // a string property
    EXPECT_FALSE(FindObjectProperty(base, "Attributes", found)); // owned, no reference
    EXPECT_FALSE(FindObjectProperty(base, "NoSuchMember", found));
    EXPECT_FALSE(found);
    ASSERT_TRUE(FindObjectProperty(base, "Watchers", found));
    EXPECT_EQ(found.get(), property.get());
    model->ReleaseTree();
}
