#include "ModelObjectFixtures.h"
#include "ModelTestClasses.h"

#include "core/QuilFormatterException.h"
#include "core/SixBitEncoding.h"
#include "model/FormatterTBaseXML.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilDispInterfacedList.h"
#include "tests/support/FixtureAssociations.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <libxml/tree.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <map>

namespace modeltest {

namespace {

constexpr std::int32_t kShopType = 2101;
constexpr std::int32_t kTableType = 2102;
constexpr std::int32_t kColumnType = 2103;

// ---- a small model of every property kind the formatter knows ------------------------------------

// A text list for the List property kind.
class TTextList : public TQuilDispInterfacedList {
public:
    TQuilDispInterfacedListProxyClass GetProxyClass() override
    {
        return [](IQuilDispInterfacedList*) { return com::Ptr<IDispatch>(); };
    }
    int AddText(const QString& text) override
    {
        Texts << text;
        return static_cast<int>(Texts.size()) - 1;
    }
    QString GetItemText(int index) override { return Texts.value(index); }
    int GetCount() override { return static_cast<int>(Texts.size()); }
    QStringList Texts;
};

class TXmlShopFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TXmlShopFactory, TBaseFactory, "XmlShop")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TXmlTableFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TXmlTableFactory, TBaseFactory, "XmlTable")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TXmlColumnFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TXmlColumnFactory, TBaseFactory, "XmlColumn")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TXmlColumn : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TXmlColumnFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kColumnType; }
    QString GetObjectTypeName() override { return QStringLiteral("Column"); }
};

class TXmlTable : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TXmlTableFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kTableType; }
    QString GetObjectTypeName() override { return QStringLiteral("Table"); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType == kColumnType)
            return CreateObjectOfClass(BaseClassOf<TXmlColumn>(), temp, init, factoryName);
        RaiseCannotCreateInternal(objectType);
        return nullptr;
    }

    // Extra data below the object's element, through the serializer the formatter hands over.
    void SaveExtraData(IUnknown* writer) override
    {
        const auto serializer = com::Query<IQuilSerializer>(writer);
        serializer->BeginElement(QStringLiteral("Extra"));
        serializer->WriteInteger(QStringLiteral("Hits"), Hits);
        serializer->WriteWideString(QStringLiteral("Label"), Label);
        serializer->EndElement();
    }
    void LoadExtraData(IUnknown* reader) override
    {
        const auto deserializer = com::Query<IQuilDeserializer>(reader);
        deserializer->MoveToChild("Extra");
        Hits = deserializer->ReadInteger("Hits");
        Label = deserializer->ReadWideString("Label");
        deserializer->MoveToParent();
    }
    void AfterLoad() override { ++AfterLoadCalls; }

    std::int32_t Hits = 0;
    QString Label;
    int AfterLoadCalls = 0;
};

class TXmlShop : public TTestObject {
public:
    explicit TXmlShop(IQuilBase* owner = nullptr, const QByteArray& name = QByteArray())
        : TTestObject(owner, name)
    {
        SetDefaultObjectName(QStringLiteral("Shop"));
        Tags = Create<TTextList>();
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TXmlShopFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kShopType; }
    QString GetObjectTypeName() override { return QStringLiteral("Shop"); }
    com::Ptr<IQuilBase> GetRoot() override { return com::Ptr<IQuilBase>(Self()); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;

    QuilAOVariant Mood; // the Variant property
    com::Ptr<TTextList> Tags;
};

com::Ptr<IQuilBase> TXmlShop::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    if (objectType == kTableType)
        return CreateObjectOfClass(BaseClassOf<TXmlTable>(), temp, init, factoryName);
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

void ListProperty(TQuilAOMemberRegistrar& r, const char* name, const char* guid, bool references)
{
    if (references)
        r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({1, 2, 4});
    else
        r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({1, 2});
}

void TXmlShopFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    ListProperty(r, "Tables", "{4B000000-0000-0000-0000-000000000001}", false);
    ListProperty(r, "Drafts", "{4B000000-0000-0000-0000-000000000002}", false); // stays empty
    r.Property("Scale", "{4B000000-0000-0000-0000-000000000003}", QuilAOType::Real).Dynamic().Attributes({1});
    r.Property("Width", "{4B000000-0000-0000-0000-000000000004}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1, 40});
    r.Property("Secret", "{4B000000-0000-0000-0000-000000000005}", QuilAOType::String)
        .Dynamic()
        .Attributes({1, 9});
    r.Property("Transient", "{4B000000-0000-0000-0000-000000000006}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1, 31});
    r.Property(
         "Mood", "{4B000000-0000-0000-0000-000000000007}", QuilAOType::Variant,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = static_cast<TXmlShop*>(object)->Mood;
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             static_cast<TXmlShop*>(object)->Mood = value;
         })
        .Attributes({1});
    r.Property("Tags", "{4B000000-0000-0000-0000-000000000008}", QuilAOType::List,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOVariant();
                   value.Type = QuilAOType::List;
                   value.ListValue = static_cast<TXmlShop*>(object)->Tags.get();
               })
        .Attributes({1});
    r.Property("Ratio", "{4B000000-0000-0000-0000-000000000009}", QuilAOType::Real).Dynamic().Attributes({1});
}

void TXmlTableFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    ListProperty(r, "Columns", "{4B000000-0000-0000-0000-000000000011}", false);
    ListProperty(r, "Watchers", "{4B000000-0000-0000-0000-000000000012}", true);
    r.Property("Comment", "{4B000000-0000-0000-0000-000000000013}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1});
    r.Property("Code", "{4B000000-0000-0000-0000-000000000014}", QuilAOType::String)
        .Dynamic()
        .Attributes({1});
    r.Property("Active", "{4B000000-0000-0000-0000-000000000015}", QuilAOType::Boolean)
        .Dynamic()
        .Attributes({1});
    r.Property("Body", "{4B000000-0000-0000-0000-000000000016}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1, 9});
    r.Property("Size", "{4B000000-0000-0000-0000-000000000017}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1});
    r.Property("Keep", "{4B000000-0000-0000-0000-000000000018}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1, 31});
}

void TXmlColumnFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    ListProperty(r, "WatchedTables", "{4B000000-0000-0000-0000-000000000021}", true);
    r.Property("Partner", "{4B000000-0000-0000-0000-000000000022}", QuilAOType::Dispatch)
        .Dynamic()
        .Attributes({1, 4});
    r.Property("Length", "{4B000000-0000-0000-0000-000000000023}", QuilAOType::Integer)
        .Dynamic()
        .Attributes({1});
}

// ---- the associations of these classes, beside those of the shared test model ---------------------

const testsupport::AssociationSpec kShopAssociations[] = {
    {"{4C000000-0000-0000-0000-000000000001}",
     "ShopTables",
     {"XmlShop", kShopType, "Shop", true, false},
     {"XmlTable", kTableType, "Tables", false, true}},
    {"{4C000000-0000-0000-0000-000000000002}",
     "TableColumns",
     {"XmlTable", kTableType, "Table", true, false},
     {"XmlColumn", kColumnType, "Columns", false, true}},
    {"{4C000000-0000-0000-0000-000000000003}",
     "TableWatchers",
     {"XmlTable", kTableType, "WatchedTables", false, true},
     {"XmlColumn", kColumnType, "Watchers", false, true}},
};

// ---- helpers ---------------------------------------------------------------------------------------

QuilAOVariant Value(IQuilAO* object, const char* name)
{
    QuilAOVariant value;
    object->GetPropertyValueByName(QString::fromLatin1(name), value);
    return value;
}

void SetReal(IQuilAO* object, const char* name, double number)
{
    QuilAOVariant value;
    value.Type = QuilAOType::Real;
    value.FloatValue = number;
    object->SetPropertyValueByName(QString::fromLatin1(name), value);
}

com::Ptr<IQuilList> ListOf(TBase* object, const char* name)
{
    return object->GetListProperty(name);
}

template <class T> com::Ptr<T> Item(TBase* object, const char* list, int index)
{
    const auto item = ListOf(object, list)->Get(index);
    return com::Ptr<T>(dynamic_cast<T*>(com::Query<IQuilBase>(item)->AsObject()));
}

QString ReadFile(const QString& fileName)
{
    QFile file(fileName);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << fileName.toStdString();
    return QString::fromUtf8(file.readAll());
}

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QString Fixture(const char* name)
{
    return QStringLiteral(ZMR_FIXTURES_DIR "/objectxml/") + QString::fromLatin1(name);
}

class XmlFormatterTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        static bool installed = false;
        if (!installed) {
            installed = true;
            // Answers for the classes above and hands every other class to the source it replaces.
            const com::Ptr<testsupport::FixturePackages> shop(
                new testsupport::FixturePackages(kShopAssociations, GetBaseTemplateAssociationSource()));
            SetBaseTemplateAssociationSource(shop.get());
        }
        FPreviousUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    }
    void TearDown() override
    {
        for (const auto& shop : Shops)
            shop->DismantleTree();
        Shops.clear();
        rtl::SetUiPort(std::move(FPreviousUi));
        ModelTest::TearDown();
    }

    rtl::ScriptedUiPort& Ui() { return static_cast<rtl::ScriptedUiPort&>(rtl::Ui()); }

    com::Ptr<TXmlShop> NewShop()
    {
        const auto shop = Create<TXmlShop>();
        shop->NewId();
        shop->CreateTemplateLists();
        shop->SetHistoryManager(History.get());
        Shops.push_back(shop);
        return shop;
    }

    template <class T> com::Ptr<T> NewChild(TBase* owner, std::int32_t type, const char* name)
    {
        const auto child = owner->CreateNewObject(type, QString::fromLatin1(name));
        return com::Ptr<T>(dynamic_cast<T*>(child->AsObject()));
    }

    // A shop with every kind of property filled, and references that point forwards and backwards
    // in document order.
    com::Ptr<TXmlShop> SampleShop()
    {
        const auto shop = NewShop();
        shop->SetName(QStringLiteral("Corner & <Shop>"));
        SetReal(shop.get(), "Scale", 0.5);
        SetReal(shop.get(), "Ratio", 1e-6);
        shop->SetPropertyValueByName(QStringLiteral("Width"), QuilAOIntegerValue(120));
        shop->SetPropertyValueByName(QStringLiteral("Secret"), QuilAOStringValue(QStringLiteral("a ]]> b")));
        shop->SetPropertyValueByName(QStringLiteral("Transient"), QuilAOIntegerValue(7));
        shop->Mood = QuilAOIntegerValue(42);
        shop->Tags->Texts = QStringList{QStringLiteral("red"), QString(), QStringLiteral("blue & green")};

        const auto orders = NewChild<TXmlTable>(shop.get(), kTableType, "Orders");
        const auto items = NewChild<TXmlTable>(shop.get(), kTableType, "Items");
        orders->SetPropertyValueByName(QStringLiteral("Comment"),
                                       QuilAOWideStringValue(QStringLiteral("line 1\r\nline 2\r\nÄ€")));
        orders->SetPropertyValueByName(QStringLiteral("Code"), QuilAOStringValue(QStringLiteral("ORD")));
        orders->SetPropertyValueByName(QStringLiteral("Active"), QuilAOBooleanValue(true));
        orders->SetPropertyValueByName(QStringLiteral("Body"),
                                       QuilAOWideStringValue(QStringLiteral("SELECT 1 -- \"x\" <y>")));
        orders->SetPropertyValueByName(QStringLiteral("Size"), QuilAOIntegerValue(-3));
        orders->Hits = 5;
        orders->Label = QStringLiteral("front");
        items->SetPropertyValueByName(QStringLiteral("Body"),
                                      QuilAOWideStringValue(QStringLiteral("bell\x07 and ]]>")));

        const auto id = NewChild<TXmlColumn>(orders.get(), kColumnType, "OrderId");
        const auto total = NewChild<TXmlColumn>(orders.get(), kColumnType, "Total");
        const auto sku = NewChild<TXmlColumn>(items.get(), kColumnType, "Sku");
        id->SetPropertyValueByName(QStringLiteral("Length"), QuilAOIntegerValue(10));
        // Forward: Orders watches a column of Items, written later; backward: Sku's partner.
        ListOf(orders.get(), "Watchers")->Add(static_cast<IQuilBase*>(sku.get()));
        ListOf(sku.get(), "WatchedTables")->Add(static_cast<IQuilBase*>(orders.get()));
        id->SetPropertyValueByName(QStringLiteral("Partner"),
                                   QuilAODispatchValue(items->GetDispatch().get()));
        sku->SetPropertyValueByName(QStringLiteral("Partner"),
                                    QuilAODispatchValue(orders->GetDispatch().get()));
        (void)total;
        return shop;
    }

    // Saves the shop compactly and answers the text of the file.
    QString SaveCompact(TXmlShop* shop, const QString& fileName)
    {
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->Serialize(shop);
        EXPECT_TRUE(formatter->SaveToFile(fileName));
        return ReadFile(fileName);
    }

    com::Ptr<TXmlShop> LoadShop(const QString& fileName)
    {
        const auto formatter = Create<TFormatterTBaseXML>();
        EXPECT_TRUE(formatter->LoadFromFile(fileName));
        const auto shop = NewShop();
        formatter->DeserializeInto(shop.get());
        return shop;
    }

    std::vector<com::Ptr<TXmlShop>> Shops;

private:
    std::unique_ptr<rtl::UiPort> FPreviousUi;
};

// ---- round trips ---------------------------------------------------------------------------------------

TEST_F(XmlFormatterTest, SavedModelReloadsIntoAnEqualTreeAndSavesToTheSameText)
{
    const auto shop = SampleShop();
    const QString first = testsupport::TempPath(QStringLiteral("shop.xml"));
    const QString text = SaveCompact(shop.get(), first);
    const auto lint = testsupport::XmlLint(first);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")));
    EXPECT_TRUE(text.contains(QStringLiteral("<XmlShop ObjectType=\"2101\" QuilAOName=\"XmlShop\" "
                                             "QuilAOCaption=\"TXmlShopFactory\" Version=\"1.20\">")))
        << text.toStdString();

    const auto loaded = LoadShop(first);
    const QString second = testsupport::TempPath(QStringLiteral("shop2.xml"));
    EXPECT_EQ(SaveCompact(loaded.get(), second), text);

    // The same objects in the same lists, with their ids and values.
    EXPECT_EQ(loaded->GetId(), shop->GetId());
    EXPECT_EQ(loaded->GetName(), QStringLiteral("Corner & <Shop>"));
    EXPECT_EQ(Value(loaded.get(), "Scale").FloatValue, 0.5);
    EXPECT_EQ(Value(loaded.get(), "Ratio").FloatValue, 1e-6);
    EXPECT_EQ(QuilAOVariantText(Value(loaded.get(), "Secret")), QStringLiteral("a ]]> b"));
    EXPECT_EQ(Value(loaded.get(), "Transient").IntValue, 0) << "attribute 31 is never written";
    EXPECT_EQ(loaded->Mood.Type, QuilAOType::Integer);
    EXPECT_EQ(loaded->Mood.IntValue, 42);
    EXPECT_EQ(loaded->Tags->Texts,
              (QStringList{QStringLiteral("red"), QString(), QStringLiteral("blue & green")}));
    ASSERT_EQ(ListOf(loaded.get(), "Tables")->GetCount(), 2);
    const auto orders = Item<TXmlTable>(loaded.get(), "Tables", 0);
    const auto items = Item<TXmlTable>(loaded.get(), "Tables", 1);
    EXPECT_EQ(orders->GetName(), QStringLiteral("Orders"));
    EXPECT_EQ(QuilAOVariantText(Value(orders.get(), "Comment")), QStringLiteral("line 1\r\nline 2\r\nÄ€"));
    EXPECT_EQ(QuilAOVariantText(Value(orders.get(), "Body")), QStringLiteral("SELECT 1 -- \"x\" <y>"));
    EXPECT_EQ(QuilAOVariantText(Value(items.get(), "Body")), QStringLiteral("bell\x07 and ]]>"));
    EXPECT_TRUE(Value(orders.get(), "Active").BooleanValue());
    EXPECT_EQ(Value(orders.get(), "Size").IntValue, -3);
    EXPECT_EQ(orders->Hits, 5);
    EXPECT_EQ(orders->Label, QStringLiteral("front"));
    EXPECT_EQ(orders->AfterLoadCalls, 2) << "once when read, once by AfterLoadOwned";
    ASSERT_EQ(ListOf(orders.get(), "Columns")->GetCount(), 2);
    const auto id = Item<TXmlColumn>(orders.get(), "Columns", 0);
    const auto sku = Item<TXmlColumn>(items.get(), "Columns", 0);
    EXPECT_EQ(id->GetOwner()->GetId(), orders->GetId());

    // References point at the reloaded objects, forwards and backwards.
    ASSERT_EQ(ListOf(orders.get(), "Watchers")->GetCount(), 1);
    EXPECT_EQ(com::Identity(ListOf(orders.get(), "Watchers")->Get(0).get()),
              com::Identity(static_cast<IQuilBase*>(sku.get())));
    ASSERT_EQ(ListOf(sku.get(), "WatchedTables")->GetCount(), 1);
    EXPECT_EQ(com::Identity(ListOf(sku.get(), "WatchedTables")->Get(0).get()),
              com::Identity(static_cast<IQuilBase*>(orders.get())));
    EXPECT_EQ(com::Identity(Value(id.get(), "Partner").DispatchValue.get()),
              com::Identity(items->GetDispatch().get()));
    EXPECT_EQ(com::Identity(Value(sku.get(), "Partner").DispatchValue.get()),
              com::Identity(orders->GetDispatch().get()));
}

TEST_F(XmlFormatterTest, IndentedAndCompactFormsLoadToTheSameTree)
{
    const auto shop = SampleShop();
    const QString compactFile = testsupport::TempPath(QStringLiteral("compact.xml"));
    const QString compact = SaveCompact(shop.get(), compactFile);

    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->SetIndentedOutput(true);
    formatter->Serialize(shop.get());
    const QString indentedFile = testsupport::TempPath(QStringLiteral("indented.xml"));
    ASSERT_TRUE(formatter->SaveToFile(indentedFile));
    const auto lint = testsupport::XmlLint(indentedFile);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    QFile file(indentedFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<XmlShop "));
    // Line feeds only end lines or stand inside texts.
    EXPECT_FALSE(QString::fromUtf8(bytes).contains(QRegularExpression(QStringLiteral("[^\r;]\n"))));
    EXPECT_TRUE(bytes.contains("\r\n\t<Name>Corner &amp; &lt;Shop&gt;</Name>\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n\t\t\t<Columns>\r\n\t\t\t\t<XmlColumn ObjectType=\"2103\""))
        << bytes.toStdString();
    // A property whose value holds a character-data section ends its line after the section.
    EXPECT_TRUE(bytes.contains("\t<Secret>\r\n<![CDATA[a ]]]]><![CDATA[") ||
                bytes.contains("<Secret Encrypted=\"true\">\r\n<![CDATA["))
        << bytes.toStdString();

    const auto loaded = LoadShop(indentedFile);
    EXPECT_EQ(SaveCompact(loaded.get(), testsupport::TempPath(QStringLiteral("again.xml"))), compact);
}

TEST_F(XmlFormatterTest, IndentedWriterKeepsAttributesOfEmptyElementsAndEscapesThem)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    ASSERT_NO_THROW(
        formatter->LoadFromText(QStringLiteral("<A><B x=\"1 &amp; &lt;2&gt; &quot;q&quot;\"/><C>t</C></A>")));
    EXPECT_EQ(
        formatter->GetIndentedText().toStdString(),
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<A>\r\n\t<B x=\"1 &amp; &lt;2> &quot;q&quot;\"/>"
            "\r\n\t<C>t</C></A>")
            .toStdString())
        << "an end tag joins the pending line";
}

TEST_F(XmlFormatterTest, TextsThatCannotBeCharacterDataAreStoredInSixBits)
{
    const auto shop = NewShop();
    const QString odd = QStringLiteral("x]]>y\x01z");
    shop->SetPropertyValueByName(QStringLiteral("Secret"), QuilAOStringValue(odd));
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(shop.get());
    const QString xml = formatter->GetXML();
    EXPECT_TRUE(xml.contains(QStringLiteral("<Secret Encrypted=\"true\"><![CDATA[") + SixBitEncodeWide(odd) +
                             QStringLiteral("]]></Secret>")))
        << xml.toStdString();

    const auto loaded = NewShop();
    formatter->LoadFromText(xml);
    formatter->DeserializeInto(loaded.get());
    EXPECT_EQ(QuilAOVariantText(Value(loaded.get(), "Secret")), odd);
}

TEST_F(XmlFormatterTest, LineBreaksReadBackAsCrLf)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    const auto shop = NewShop();
    const auto table = NewChild<TXmlTable>(shop.get(), kTableType, "T");
    formatter->LoadFromText(
        QStringLiteral("<XmlTable ObjectType=\"2102\"><Comment>a&#13;b\nc&#13;\nd\u2028e</Comment>"
                       "<Code>a&#13;b\nc</Code></XmlTable>"));
    formatter->DeserializeInto(table.get());
    EXPECT_EQ(QuilAOVariantText(Value(table.get(), "Comment")), QStringLiteral("a\r\nb\r\nc\r\nd\r\ne"));
    EXPECT_EQ(QuilAOVariantText(Value(table.get(), "Code")), QStringLiteral("a\r\nb\r\nc"));
}

TEST_F(XmlFormatterTest, MissingPropertiesAreResetUnlessNeverWritten)
{
    const auto shop = NewShop();
    const auto table = NewChild<TXmlTable>(shop.get(), kTableType, "T");
    table->SetPropertyValueByName(QStringLiteral("Comment"), QuilAOWideStringValue(QStringLiteral("old")));
    table->SetPropertyValueByName(QStringLiteral("Active"), QuilAOBooleanValue(true));
    table->SetPropertyValueByName(QStringLiteral("Size"), QuilAOIntegerValue(9));
    table->SetPropertyValueByName(QStringLiteral("Keep"), QuilAOIntegerValue(4));
    const auto formatter = Create<TFormatterTBaseXML>();
    // An unknown element is ignored, and so is a second element of a known name.
    formatter->LoadFromText(QStringLiteral("<XmlTable ObjectType=\"2102\"><Name>N</Name><Unknown>1</Unknown>"
                                           "<Code>C1</Code><Code>C2</Code></XmlTable>"));
    formatter->DeserializeInto(table.get());
    EXPECT_EQ(table->GetName(), QStringLiteral("N"));
    EXPECT_EQ(QuilAOVariantText(Value(table.get(), "Code")), QStringLiteral("C1"));
    EXPECT_EQ(QuilAOVariantText(Value(table.get(), "Comment")), QString());
    EXPECT_FALSE(Value(table.get(), "Active").BooleanValue());
    EXPECT_EQ(Value(table.get(), "Size").IntValue, 0);
    EXPECT_EQ(Value(table.get(), "Keep").IntValue, 4);
}

TEST_F(XmlFormatterTest, SizesFollowTheTextHeight)
{
    struct Case {
        int screen, stored, value, written;
    } const cases[] = {{16, 13, 100, 81}, {13, 13, 100, 100}, {13, 16, 100, 123}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        const auto shop = NewShop();
        shop->SetPropertyValueByName(QStringLiteral("Width"), QuilAOIntegerValue(c.value));
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->SetScreenTextHeight(c.screen);
        formatter->SetStoredTextHeight(c.stored);
        formatter->Serialize(shop.get());
        EXPECT_TRUE(formatter->GetXML().contains(QStringLiteral("<Width>%1</Width>").arg(c.written)));
        const auto loaded = NewShop();
        formatter->DeserializeInto(loaded.get());
        EXPECT_EQ(Value(loaded.get(), "Width").IntValue, c.value);
    }
}

TEST_F(XmlFormatterTest, EmptyListsAreLeftOutOfModelFilesButKeptInSettingsFiles)
{
    const auto shop = NewShop();
    const auto model = Create<TFormatterTBaseXML>();
    model->Serialize(shop.get());
    EXPECT_FALSE(model->GetXML().contains(QStringLiteral("<Drafts")));
    const auto config = Create<TFormatterTBaseXMLConfig>();
    config->Serialize(shop.get());
    EXPECT_TRUE(config->GetXML().contains(QStringLiteral("<Drafts/>")));
}

TEST_F(XmlFormatterTest, RealsUseTheGeneralFormat)
{
    struct Case {
        double value;
        const char* text;
    } const cases[] = {{1e-6, "1E-6"},
                       {0.00001, "0.00001"},
                       {123.456, "123.456"},
                       {-2.5, "-2.5"},
                       {1e20, "1E20"},
                       {123456789012345.0, "123456789012345"},
                       {1.5e15, "1.5E15"},
                       {1.0 / 3, "0.333333333333333"},
                       {0, "0"}};
    for (const auto& c : cases) {
        const auto shop = NewShop();
        SetReal(shop.get(), "Ratio", c.value);
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->Serialize(shop.get());
        EXPECT_TRUE(
            formatter->GetXML().contains(QStringLiteral("<Ratio>%1</Ratio>").arg(QLatin1String(c.text))))
            << c.text << " in " << formatter->GetXML().toStdString();
    }
}

TEST_F(XmlFormatterTest, VariantValuesKeepTheirType)
{
    struct Case {
        QuilAOVariant value;
        const char* xml;
    };
    QuilAOVariant date;
    date.Type = QuilAOType::Date;
    date.FloatValue = 46000.5;
    const Case cases[] = {{QuilAOIntegerValue(-7), "Variant=\"Integer\">-7<"},
                          {QuilAOStringValue(QStringLiteral("s")), "Variant=\"String\">s<"},
                          {QuilAOWideStringValue(QStringLiteral("w€")), "Variant=\"WideString\">w€<"},
                          {QuilAOBooleanValue(true), "Variant=\"Boolean\">1<"},
                          {date, "Variant=\"Date\">"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        const auto shop = NewShop();
        shop->Mood = c.value;
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->Serialize(shop.get());
        EXPECT_TRUE(formatter->GetXML().contains(QString::fromUtf8(c.xml)))
            << formatter->GetXML().toStdString();
        const auto loaded = NewShop();
        formatter->DeserializeInto(loaded.get());
        EXPECT_EQ(loaded->Mood.Type, c.value.Type);
        EXPECT_TRUE(QuilAOVariantEquals(loaded->Mood, c.value) ||
                    std::abs(loaded->Mood.FloatValue - c.value.FloatValue) < 1e-6);
    }
    // An empty variant writes no element.
    const auto shop = NewShop();
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(shop.get());
    EXPECT_FALSE(formatter->GetXML().contains(QStringLiteral("<Mood")));
}

TEST_F(XmlFormatterTest, ANewObjectIsFiledInItsOwner)
{
    const auto shop = NewShop();
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromText(
        QStringLiteral("<XmlTable ObjectType=\"2102\" QuilAOName=\"XmlTable\"><Name>Fresh</Name>"
                       "<Columns><XmlColumn ObjectType=\"2103\"><Name>C</Name></XmlColumn></Columns>"
                       "</XmlTable>"));
    const auto object = formatter->Deserialize(shop.get());
    ASSERT_TRUE(object);
    ASSERT_EQ(ListOf(shop.get(), "Tables")->GetCount(), 1);
    const auto table = Item<TXmlTable>(shop.get(), "Tables", 0);
    EXPECT_EQ(com::Identity(table.get()), com::Identity(object.get()));
    EXPECT_EQ(table->GetName(), QStringLiteral("Fresh"));
    EXPECT_EQ(Item<TXmlColumn>(table.get(), "Columns", 0)->GetName(), QStringLiteral("C"));
}

// ---- errors of outside input ------------------------------------------------------------------------

TEST_F(XmlFormatterTest, MalformedOrHostileTextGivesAFormatterError)
{
    const char* const texts[] = {
        "",
        "<A>",
        "<A></B>",
        "not xml at all",
        "<?xml version=\"1.0\"?><!DOCTYPE A [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
        "<XmlTable ObjectType=\"2102\"><Comment>&b;&b;&b;</Comment></XmlTable>",
        "<!DOCTYPE A SYSTEM \"file:///etc/passwd\"><A/>",
        "<!DOCTYPE A [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><A>&x;</A>",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        const auto formatter = Create<TFormatterTBaseXML>();
        EXPECT_THROW(formatter->LoadFromText(QString::fromUtf8(text)), EQuilFormatterException);
        EXPECT_THROW(formatter->LoadFromTextChecked(QString::fromUtf8(text)), EQuilFormatterException);
        const QString file = testsupport::TempPath(QStringLiteral("bad.xml"));
        WriteFile(file, text);
        try {
            formatter->LoadFromFile(file);
            ADD_FAILURE() << "no error";
        } catch (const EQuilFormatterException& e) {
            EXPECT_EQ(e.ErrorText, QStringLiteral("Error during loading of XML document %1.").arg(file));
            EXPECT_TRUE(e.Details.contains(QStringLiteral("\r\nError number: "))) << e.Details.toStdString();
            EXPECT_EQ(e.Code, 1020);
        }
        // Nothing of a failed document is used.
        const auto shop = NewShop();
        EXPECT_THROW(formatter->DeserializeInto(shop.get()), EQuilFormatterException);
    }
}

TEST_F(XmlFormatterTest, DeeplyNestedDocumentIsRefusedWithoutCrashing)
{
    QString text;
    for (int i = 0; i < 100000; ++i)
        text += QStringLiteral("<Columns>");
    const auto formatter = Create<TFormatterTBaseXML>();
    EXPECT_THROW(formatter->LoadFromText(text), EQuilFormatterException);
}

TEST_F(XmlFormatterTest, BadValuesEndTheReadWithAClearError)
{
    const auto shop = NewShop();
    const auto table = NewChild<TXmlTable>(shop.get(), kTableType, "T");
    const auto column = NewChild<TXmlColumn>(table.get(), kColumnType, "C");
    const auto read = [&](TBase* object, const QString& xml) {
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->LoadFromText(xml);
        formatter->DeserializeInto(object);
    };
    // The word true is no stored Boolean.
    try {
        read(table.get(), QStringLiteral("<XmlTable ObjectType=\"2102\"><Active>true</Active></XmlTable>"));
        ADD_FAILURE() << "no error";
    } catch (const QuilAO_Exception& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("The Value of property can't be set!"));
        EXPECT_EQ(e.Details, QStringLiteral("Expression \"true\" can't be converted to boolean value."));
    }
    try {
        read(shop.get(),
             QStringLiteral("<XmlShop ObjectType=\"2101\"><Mood Variant=\"Money\">1</Mood></XmlShop>"));
        ADD_FAILURE() << "no error";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Invalid parameter type \"Money\"!"));
        EXPECT_EQ(e.Code, 1002);
    }
    EXPECT_THROW(
        read(table.get(), QStringLiteral("<XmlTable ObjectType=\"2102\"><Size>12x</Size></XmlTable>")),
        rtl::EConvertError);
    EXPECT_THROW(
        read(shop.get(), QStringLiteral("<XmlShop ObjectType=\"2101\"><Ratio>1,5</Ratio></XmlShop>")),
        rtl::EConvertError);
    EXPECT_THROW(
        read(column.get(),
             QStringLiteral("<XmlColumn ObjectType=\"2103\"><Partner><Id>nope</Id></Partner></XmlColumn>")),
        EQuilFormatterException);
    EXPECT_THROW(
        read(table.get(),
             QStringLiteral("<XmlTable ObjectType=\"2102\"><Watchers><Id>{1}</Id></Watchers></XmlTable>")),
        EQuilFormatterException);
    // A child without an object type, or of a type the owner cannot hold.
    EXPECT_THROW(read(shop.get(),
                      QStringLiteral("<XmlShop ObjectType=\"2101\"><Tables><XmlTable/></Tables></XmlShop>")),
                 EQuilFormatterException);
    EXPECT_THROW(read(shop.get(),
                      QStringLiteral(
                          "<XmlShop ObjectType=\"2101\"><Tables><X ObjectType=\"abc\"/></Tables></XmlShop>")),
                 EQuilFormatterException);
    EXPECT_ANY_THROW(read(
        shop.get(),
        QStringLiteral("<XmlShop ObjectType=\"2101\"><Tables><X ObjectType=\"2103\"/></Tables></XmlShop>")));
    // An empty reference records nothing.
    EXPECT_NO_THROW(
        read(column.get(), QStringLiteral("<XmlColumn ObjectType=\"2103\"><Partner/></XmlColumn>")));
}

TEST_F(XmlFormatterTest, InvalidCharactersAreReplacedOnlyWhenTheUserAgrees)
{
    const QString file = testsupport::TempPath(QStringLiteral("damaged.xml"));
    WriteFile(file,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><XmlTable ObjectType=\"2102\" Version=\"1.20\">"
              "<Comment>a\x01z</Comment></XmlTable>");
    const auto formatter = Create<TFormatterTBaseXML>();
    Ui().PushAnswer(rtl::mrNo);
    try {
        formatter->LoadFromFile(file);
        ADD_FAILURE() << "no error";
    } catch (const EQuilFormatterException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Error during loading of XML document %1.").arg(file));
    }
    ASSERT_EQ(Ui().Asked().size(), 1u);
    EXPECT_EQ(Ui().Asked()[0].type, rtl::MsgDlgType::Warning);
    EXPECT_EQ(Ui().Asked()[0].buttons, rtl::mbYes | rtl::mbNo);
    EXPECT_TRUE(Ui().Asked()[0].text.startsWith(
        QStringLiteral("XML document %1 contains invalid characters").arg(file)));

    Ui().PushAnswer(rtl::mrYes);
    ASSERT_TRUE(formatter->LoadFromFile(file));
    EXPECT_EQ(formatter->GetLastFileName(), file);
    const auto shop = NewShop();
    const auto table = NewChild<TXmlTable>(shop.get(), kTableType, "T");
    formatter->DeserializeInto(table.get());
    EXPECT_EQ(QuilAOVariantText(Value(table.get(), "Comment")), QStringLiteral("a z"));
}

TEST_F(XmlFormatterTest, SavingReportsReadOnlyFilesAndFailedWrites)
{
    const auto shop = NewShop();
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(shop.get());

    const QString readOnly = testsupport::TempPath(QStringLiteral("locked.xml"));
    WriteFile(readOnly, "old");
    QFile::setPermissions(readOnly, QFile::ReadOwner);
    EXPECT_FALSE(formatter->SaveToFile(readOnly));
    ASSERT_EQ(Ui().Asked().size(), 1u);
    EXPECT_EQ(Ui().Asked()[0].text,
              QStringLiteral("Error during saving file \"%1\". File is read only.").arg(readOnly));
    QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(ReadFile(readOnly), QStringLiteral("old"));

    // A plain file where the folder should be.
    const QString missingFolder = readOnly + QStringLiteral("/shop.xml");
    try {
        formatter->SaveToFile(missingFolder);
        ADD_FAILURE() << "no error";
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("Error during saving file \"%1\".").arg(missingFolder));
        EXPECT_FALSE(e.Details.isEmpty());
    }
}

// ---- documents of older versions ------------------------------------------------------------------

// An owner that records what the reader asks it to create.
class RecordingOwner : public com::Object<IQuilBaseSerializable> {
public:
    GUID GetId() override { return {}; }
    void SetId(const GUID&) override {}
    com::Ptr<IQuilBaseSerializable> CreateObjectForLoading(std::int32_t objectType,
                                                           const QByteArray& className) override
    {
        Types.push_back(objectType);
        ClassNames.push_back(className);
        return com::Ptr<IQuilBaseSerializable>(new RecordingOwner);
    }
    std::int32_t GetObjectType() override { return 0; }
    QString GetScriptClassName() override { return QStringLiteral("Owner"); }
    QByteArray GetScriptClassNameA() override { return {}; }
    bool IsStoredProperty(IQuilAOProperty*) override { return true; }
    void AddLoadedChild(IUnknown*) override { ++Filed; }
    std::vector<std::int32_t> Types;
    std::vector<QByteArray> ClassNames;
    int Filed = 0;
};

TEST_F(XmlFormatterTest, LegacyDocumentsFollowTheRulesOfTheirVersion)
{
    struct Case {
        const char* file;
        const char* version;
        std::int32_t type;
        const char* className;
    } const cases[] = {
        {"no-version-factory-name.xml", "0.1", 52000, "PERModel"},
        {"v0.2-factory-name-suffix.xml", "0.2", 51001, "FooBar"},
        {"v0.3-renumbered.xml", "0.3", 52400, "Diagram"},
        {"v0.4-kept-type.xml", "0.4", 2128, "Kept"},
        {"v0.5-default-class.xml", "0.5", 1501, ""},
        {"v0.6-mysql51.xml", "0.6", 7538, ""},
        {"v0.6-other-database.xml", "0.6", 7520, "PhysModel"},
        {"v0.7-mysql50.xml", "0.7", 7520, "PhysModel"},
        {"v1.20-current.xml", "1.20", 2128, "Current"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto formatter = Create<TFormatterTBaseXML>();
        ASSERT_TRUE(formatter->LoadFromFile(Fixture(c.file)));
        EXPECT_EQ(formatter->GetVersion(), QByteArray(c.version));
        EXPECT_EQ(formatter->GetIsCurrentVersion(), QByteArray(c.version) == "1.20");
        const com::Ptr<RecordingOwner> owner(new RecordingOwner);
        formatter->Deserialize(owner.get());
        ASSERT_EQ(owner->Types.size(), 1u);
        EXPECT_EQ(owner->Types[0], c.type);
        EXPECT_EQ(owner->ClassNames[0], QByteArray(c.className));
        EXPECT_EQ(owner->Filed, 1);
    }
}

TEST_F(XmlFormatterTest, DeserializerWalksTheElementsBelowTheObject)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromText(QStringLiteral("<O><Extra><N>12</N><S>caf\u00e9</S></Extra><Bad>x</Bad></O>"));
    const auto reader = Create<TQuilXMLDeserializer>();
    reader->SetNode(xmlDocGetRootElement(formatter->GetDocument()));
    EXPECT_EQ(reader->GetChildCount(), 2);
    reader->MoveToChild("Missing");
    EXPECT_EQ(reader->GetChildCount(), 2) << "stays on the object";
    EXPECT_THROW(reader->ReadInteger("Bad"), rtl::EConvertError);
    reader->MoveToChild("Extra");
    EXPECT_EQ(reader->ReadInteger("N"), 12);
    EXPECT_EQ(reader->ReadInteger("Missing"), 0);
    EXPECT_EQ(reader->ReadWideString("S"), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(reader->ReadString("S"), QByteArray("caf\xe9"));
    EXPECT_EQ(reader->GetXML(), QStringLiteral("<Extra><N>12</N><S>caf\u00e9</S></Extra>"));
    reader->MoveToChildIndex(1);
    EXPECT_EQ(reader->GetXML(), QStringLiteral("<S>caf\u00e9</S>"));
    reader->MoveToParent();
    reader->MoveToParent();
    EXPECT_EQ(reader->GetChildCount(), 2);
    reader->MoveToParent();
    EXPECT_EQ(reader->GetChildCount(), 2) << "the document element has no element above it";
}

TEST_F(XmlFormatterTest, ANewDocumentAfterAnOldOneIsWrittenInTheCurrentVersion)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    ASSERT_TRUE(formatter->LoadFromFile(Fixture("no-version-factory-name.xml")));
    EXPECT_EQ(formatter->GetVersion(), QByteArray("0.1"));
    formatter->Reset();
    EXPECT_EQ(formatter->GetVersion(), QByteArray("1.20"));
    formatter->Serialize(NewShop().get());
    const QString file = testsupport::TempPath(QStringLiteral("after-old.xml"));
    ASSERT_TRUE(formatter->SaveToFile(file));
    EXPECT_TRUE(ReadFile(file).contains(QStringLiteral("Version=\"1.20\"")));
}

// An owner whose children of one type exist already and are only loaded.
class PartialOwner : public RecordingOwner, public IQuilBasePartiallySerializable {
public:
    HRESULT QueryInterface(const IID& iid, void** object) override
    {
        if (iid == IID_OF(IQuilBasePartiallySerializable)) {
            *object = static_cast<IQuilBasePartiallySerializable*>(this);
            AddRef();
            return S_OK;
        }
        return RecordingOwner::QueryInterface(iid, object);
    }
    std::int32_t AddRef() override { return RecordingOwner::AddRef(); }
    std::int32_t Release() override { return RecordingOwner::Release(); }
    bool IsCreatedOnLoad(std::int32_t objectType) override { return objectType != 7; }
    com::Ptr<IQuilBaseSerializable> FindChildForLoad(std::int32_t objectType, const GUID& id,
                                                     const QByteArray& className) override
    {
        Found.push_back({objectType, id, className});
        return id == Known ? Existing : nullptr;
    }
    struct Request {
        std::int32_t type;
        GUID id;
        QByteArray className;
    };
    std::vector<Request> Found;
    GUID Known = com::CreateGuid();
    com::Ptr<IQuilBaseSerializable> Existing{new RecordingOwner};
};

TEST_F(XmlFormatterTest, ExistingChildrenOfAPartiallySerializableOwnerAreLoadedNotFiled)
{
    const com::Ptr<PartialOwner> owner(new PartialOwner);
    const auto read = [&](const QString& xml) {
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->LoadFromText(xml);
        return formatter->Deserialize(static_cast<IQuilBaseSerializable*>(owner.get()));
    };
    const QString known = com::GuidToString(owner->Known);
    EXPECT_EQ(read(QStringLiteral("<X ObjectType=\"7\" QuilAOName=\"K\"><Id>%1</Id></X>").arg(known)).get(),
              owner->Existing.get());
    ASSERT_EQ(owner->Found.size(), 1u);
    EXPECT_EQ(owner->Found[0].type, 7);
    EXPECT_EQ(owner->Found[0].className, QByteArray("K"));
    EXPECT_EQ(owner->Filed, 0);
    EXPECT_TRUE(owner->Types.empty());

    // Not found: created and filed as usual; other types are not asked about.
    read(QStringLiteral("<X ObjectType=\"7\"><Id>%1</Id></X>").arg(com::GuidToString(com::CreateGuid())));
    read(QStringLiteral("<X ObjectType=\"8\"/>"));
    EXPECT_EQ(owner->Found.size(), 2u);
    EXPECT_EQ(owner->Types, (std::vector<std::int32_t>{7, 8}));
    EXPECT_EQ(owner->Filed, 2);
    EXPECT_THROW(read(QStringLiteral("<X ObjectType=\"7\"/>")), EQuilFormatterException);
}

} // namespace

} // namespace modeltest

// ---- link objects and custom objects -------------------------------------------------------------------

namespace modelobjtest {

namespace {

// The fixture model with its owned lists stored, as a model file keeps them.
class TStoredMOModel : public TMOModel {
public:
    using TMOModel::TMOModel;
    bool IsStoredProperty(IQuilAOProperty* property) override
    {
        return TMOModel::IsStoredProperty(property) || (property && property->HasAttribute(2));
    }
};

class XmlFormatterModelObjectTest : public ModelObjectTest {
protected:
    void TearDown() override
    {
        for (const auto& model : Models)
            com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        Models.clear();
        ModelObjectTest::TearDown();
    }

    com::Ptr<TStoredMOModel> NewStoredModel()
    {
        const auto model = Create<TStoredMOModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->SetHistoryManager(History.get());
        model->SetName(QStringLiteral("Stored"));
        Models.push_back(model);
        return model;
    }

    static QString Save(TStoredMOModel* model, const QString& fileName)
    {
        const auto formatter = Create<TFormatterTBaseXML>();
        formatter->Serialize(static_cast<IQuilBaseSerializable*>(model));
        EXPECT_TRUE(formatter->SaveToFile(fileName));
        QFile file(fileName);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll());
    }

    std::vector<com::Ptr<TStoredMOModel>> Models;
};

TEST_F(XmlFormatterModelObjectTest, LinkObjectsAndCustomObjectsRoundTrip)
{
    const auto model = NewStoredModel();
    IQuilBase* root = static_cast<IQuilBase*>(model.get());
    const auto a = root->CreateNewObject(kEntityType, QStringLiteral("A"));
    const auto b = root->CreateNewObject(kEntityType, QStringLiteral("B"));
    const auto relation = root->CreateLinkObjectNotify(a.get(), b.get(), nullptr, kRelationType);
    ASSERT_TRUE(relation);
    const auto user = root->CreateNewObject(kUserKindType, QStringLiteral("U"));
    ASSERT_TRUE(com::Query<IQuilCustomObject>(user));
    ListOf(a.get(), "Watchers")->Add(user.get());

    const QString first = testsupport::TempPath(QStringLiteral("links.xml"));
    const QString text = Save(model.get(), first);
    const auto lint = testsupport::XmlLint(first);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<O1><Id>%1</Id></O1>").arg(com::GuidToString(a->GetId()))))
        << text.toStdString();

    const auto loaded = NewStoredModel();
    {
        const auto formatter = Create<TFormatterTBaseXML>();
        ASSERT_TRUE(formatter->LoadFromFile(first));
        formatter->DeserializeInto(static_cast<IQuilBaseSerializable*>(loaded.get()));
    }
    EXPECT_EQ(Save(loaded.get(), testsupport::TempPath(QStringLiteral("links2.xml"))), text);

    IQuilBase* loadedRoot = static_cast<IQuilBase*>(loaded.get());
    const auto loadedA = loadedRoot->FindObjectById(a->GetId());
    const auto loadedB = loadedRoot->FindObjectById(b->GetId());
    const auto loadedRelation = com::Query<IQuilLinkObject>(loadedRoot->FindObjectById(relation->GetId()));
    const auto loadedUser = loadedRoot->FindObjectById(user->GetId());
    ASSERT_TRUE(loadedA && loadedB && loadedRelation && loadedUser);
    EXPECT_NE(com::Identity(loadedA.get()), com::Identity(a.get()));
    EXPECT_TRUE(Same(loadedRelation->GetO1().get(), loadedA.get()));
    EXPECT_TRUE(Same(loadedRelation->GetO2().get(), loadedB.get()));
    EXPECT_TRUE(Holds(loadedA.get(), "Relations", com::Query<IQuilBase>(loadedRelation).get()));
    EXPECT_TRUE(Holds(loadedB.get(), "Relations", com::Query<IQuilBase>(loadedRelation).get()));
    EXPECT_TRUE(com::Query<IQuilCustomObject>(loadedUser));
    EXPECT_EQ(loadedUser->GetObjectType(), kUserKindType);
    EXPECT_EQ(loadedUser->GetName(), QStringLiteral("U"));
    EXPECT_TRUE(Holds(loadedA.get(), "Watchers", loadedUser.get()));
}

} // namespace

} // namespace modelobjtest
