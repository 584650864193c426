// Columns on the four type sources (platform data type, user data type, dictionary type, domain):
// the texts they show and generate, what they fall back to when a type object goes, how a change of
// type replaces the old source, and what the model repairs after loading.

#include "TableFixture.h"

#include "core/QuilLog.h"
#include "model/persistence/FormatterModelXML.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDictType.h"
#include "physical/PERDomain.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

using namespace phystest;

namespace {

class DictionaryTypesTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        Model = NewModel();
        Varchar = TypeNamed(QStringLiteral("varchar(%P1)"));
        Numeric = TypeNamed(QStringLiteral("numeric(%P1,%P2)"));
        Money = com::Query<IPERUserDataType>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money")));
        DName = com::Query<IPERDictType>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_NAME")));
        DName->SetDataType(Varchar.get());
        DName->SetDataTypeParam1(QStringLiteral("30"));
        DomAmount = com::Query<IPERDomain>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_AMOUNT")));
        com::Query<IPERDataTypeOwnerItem>(DomAmount)->SetDataType(Numeric.get());
        DomAmount->SetDataTypeParam1(QStringLiteral("12"));
        DomAmount->SetDataTypeParam2(QStringLiteral("4"));
        DomName = com::Query<IPERDomain>(
            AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_NAME")));
        com::Query<IQuilBase>(DomName)->SetLinkedObject("DictType", com::Query<IQuilBase>(DName).get());
        Table = NewTable(Model.get(), QStringLiteral("T"), {});
    }

    com::Ptr<IPERDataType> TypeNamed(const QString& name)
    {
        return com::Query<IPERDataType>(Definition()->GetDataTypes()->FindByName(name));
    }

    // A new column of the table on the source, through ChangeDataType.
    com::Ptr<TPERAttribute> ColumnOn(const QString& name, IUnknown* source)
    {
        const auto column = Table->CreateNewObject(PERObjectType::Attribute, name);
        auto attribute = com::Ptr<TPERAttribute>(dynamic_cast<TPERAttribute*>(column->AsObject()));
        EXPECT_TRUE(attribute->ChangeDataType(com::Query<IQuilBase>(source).get())) << name.toStdString();
        return attribute;
    }

    static QString QuotedFullName(IUnknown* object)
    {
        return com::Query<IPERBase>(object)->GetQuotedFullNameFor(nullptr);
    }

    com::Ptr<TPERModel> Model;
    com::Ptr<IPERDataType> Varchar;
    com::Ptr<IPERDataType> Numeric;
    com::Ptr<IPERUserDataType> Money;
    com::Ptr<IPERDictType> DName;
    com::Ptr<IPERDomain> DomAmount;
    com::Ptr<IPERDomain> DomName;
    com::Ptr<IPEREntity> Table;
};

QStringList LogTextsSince(int from)
{
    QStringList texts;
    for (std::int32_t i = from; i < GlobalLog->GetCount(); ++i)
        texts << GlobalLog->GetShortText(i);
    return texts;
}

} // namespace

TEST_F(DictionaryTypesTest, EachTypeSourceGivesItsDisplayAndSqlText)
{
    struct Case {
        const char* Column;
        IUnknown* Source;
        const char* Param1;
        QString Display;
        QString Sql;
    };
    const Case cases[] = {
        {"PLAIN", Varchar.get(), "40", "varchar(40)", "varchar(40)"},
        {"USER", Money.get(), nullptr, "money", QuotedFullName(Money.get())},
        {"DICT", DName.get(), nullptr, "varchar(30)", QuotedFullName(DName.get())},
        {"AMOUNT", DomAmount.get(), nullptr, "numeric(12,4)", "numeric(12,4)"},
        // A domain on a dictionary type is written by the dictionary type's name.
        {"NAMED", DomName.get(), nullptr, "varchar(30)", QuotedFullName(DName.get())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Column);
        const auto column = ColumnOn(QLatin1String(c.Column), c.Source);
        if (c.Param1) column->SetDataTypeParam1(QLatin1String(c.Param1));
        EXPECT_EQ(column->GetDataTypeText(0), c.Display);
        EXPECT_EQ(column->GetDataTypeAsTextFor(nullptr), c.Sql);
        EXPECT_TRUE(com::SameObject(column->GetDataTypeObject().get(), c.Source));
    }
    // The dictionary type and user data type names are quoted, not expanded.
    EXPECT_TRUE(QuotedFullName(DName.get()).contains(QStringLiteral("D_NAME")));
    // Flag 1 asks for the object's own name.
    EXPECT_EQ(DName->GetDataTypeText(1), QStringLiteral("D_NAME"));
    EXPECT_EQ(DomName->GetDataTypeText(1), QStringLiteral("DOM_NAME"));
    // A domain on a dictionary type shows the dictionary type's text, whatever its own values.
    DomName->SetDataTypeParam1(QStringLiteral("99"));
    EXPECT_EQ(DomName->GetDataTypeText(0), QStringLiteral("varchar(30)"));
    // The root of a domain on a dictionary type on a user data type is the user data type.
    const auto onUser = com::Query<IPERDictType>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_MONEY")));
    onUser->SetDataType(nullptr);
    onUser->SetUserDataType(Money.get());
    const auto domain = com::Query<IPERDomain>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_MONEY")));
    com::Query<IQuilBase>(domain)->SetLinkedObject("DictType", com::Query<IQuilBase>(onUser).get());
    EXPECT_TRUE(com::SameObject(com::Query<IPERRootDataType>(domain)->GetRootDataType().get(), Money.get()));
}

TEST_F(DictionaryTypesTest, ATypeSourceWithoutATypeGivesNoTextAndTheValidityPassNamesTheColumn)
{
    const auto empty = com::Query<IPERDictType>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_EMPTY")));
    empty->SetDataType(nullptr);
    const auto bare = com::Query<IPERDomain>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_EMPTY")));
    bare->SetDataType(static_cast<IQuilBase*>(nullptr));
    for (IPERDictType* dict : {empty.get()}) {
        EXPECT_EQ(dict->GetDataTypeText(0), QString());
        EXPECT_EQ(dict->GetDataTypeAsText(nullptr, false), QString());
        EXPECT_FALSE(dict->GetTypeObject());
    }
    EXPECT_EQ(bare->GetDataTypeText(0), QString());
    EXPECT_EQ(bare->GetDataTypeAsText(nullptr, false), QString());
    EXPECT_FALSE(bare->GetTypeObject());
    EXPECT_EQ(com::Query<IPERDataTypeProvider>(bare)->GetDataTypeParamByIndex(2), QStringLiteral("Error"));

    const auto column = ColumnOn(QStringLiteral("C"), bare.get());
    EXPECT_EQ(column->GetDataTypeText(0), QString());
    EXPECT_EQ(column->GetDataTypeAsTextFor(nullptr), QString());
    const int from = GlobalLog->GetCount();
    column->CheckValidity();
    const QStringList log = LogTextsSince(from);
    EXPECT_EQ(log.filter(QStringLiteral("\"T.C\"")).size(), 1) << log.join(QLatin1Char('\n')).toStdString();
    // The domain's display texts never carry an error marker into SQL.
    EXPECT_FALSE(column->GetDataTypeText(0).contains(QStringLiteral("error"), Qt::CaseInsensitive));
}

TEST_F(DictionaryTypesTest, ChangeDataTypeLeavesOneSourceAndTheNewOneInUse)
{
    const auto column = ColumnOn(QStringLiteral("C"), Money.get());
    EXPECT_EQ(Money->GetAttributes()->GetCount(), 1);
    ASSERT_TRUE(column->ChangeDataType(com::Query<IQuilBase>(DName).get()));
    ASSERT_TRUE(column->ChangeDataType(com::Query<IQuilBase>(DomAmount).get()));
    // Only the domain is left; the others no longer list the column.
    EXPECT_FALSE(column->GetUserDataType());
    EXPECT_FALSE(column->GetDictType());
    EXPECT_FALSE(column->GetDataType());
    EXPECT_TRUE(com::SameObject(column->GetDomain().get(), DomAmount.get()));
    EXPECT_EQ(Money->GetAttributes()->GetCount(), 0);
    EXPECT_EQ(DName->GetAttributes()->GetCount(), 0);
    EXPECT_EQ(DomAmount->GetAttributes()->GetCount(), 1);
    EXPECT_EQ(column->GetDataTypeText(0), QStringLiteral("numeric(12,4)"));
    // Back to a platform type: the domain lets the column go and the default parameter applies.
    ASSERT_TRUE(column->ChangeDataType(com::Query<IQuilBase>(Varchar).get()));
    EXPECT_FALSE(column->GetDomain());
    EXPECT_EQ(DomAmount->GetAttributes()->GetCount(), 0);
    EXPECT_EQ(column->GetDataTypeText(0), QStringLiteral("varchar(50)"));
    // The same change again keeps one entry in the target's list.
    ASSERT_TRUE(column->ChangeDataType(com::Query<IQuilBase>(DName).get()));
    ASSERT_TRUE(column->ChangeDataType(com::Query<IQuilBase>(DName).get()));
    EXPECT_EQ(DName->GetAttributes()->GetCount(), 1);
    // Nil and objects that are no type source change nothing.
    EXPECT_FALSE(column->ChangeDataType(nullptr));
    EXPECT_FALSE(column->ChangeDataType(Table.get()));
    EXPECT_TRUE(com::SameObject(column->GetDictType().get(), DName.get()));
}

TEST_F(DictionaryTypesTest, RemovedTypeObjectsLeaveTheirTypeBehind)
{
    const auto onUser = ColumnOn(QStringLiteral("U"), Money.get());
    const auto onDict = ColumnOn(QStringLiteral("D"), DName.get());
    const auto onDomain = ColumnOn(QStringLiteral("A"), DomAmount.get());
    const auto onNamed = ColumnOn(QStringLiteral("N"), DomName.get());
    const auto dictOnUser = com::Query<IPERDictType>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_MONEY")));
    dictOnUser->SetDataType(nullptr);
    com::Query<IQuilBase>(dictOnUser)->SetLinkedObject("UserDataType", com::Query<IQuilBase>(Money).get());

    com::Query<IQuilBase>(Money)->Delete();
    EXPECT_TRUE(com::SameObject(onUser->GetDataType().get(), Model->GetDefaultDataType().get()));
    EXPECT_TRUE(com::SameObject(dictOnUser->GetDataType().get(), Model->GetDefaultDataType().get()));

    com::Query<IQuilBase>(DName)->Delete();
    EXPECT_TRUE(com::SameObject(onDict->GetDataType().get(), Varchar.get()));
    EXPECT_EQ(onDict->GetDataTypeText(0), QStringLiteral("varchar(30)"));
    EXPECT_TRUE(com::SameObject(DomName->GetDataType().get(), Varchar.get()));
    EXPECT_EQ(onNamed->GetDataTypeText(0), QStringLiteral("varchar(30)"));

    com::Query<IQuilBase>(DomAmount)->Delete();
    EXPECT_FALSE(onDomain->GetDomain());
    EXPECT_TRUE(com::SameObject(onDomain->GetDataType().get(), Numeric.get()));
    EXPECT_EQ(onDomain->GetDataTypeText(0), QStringLiteral("numeric(12,4)"));
}

TEST_F(DictionaryTypesTest, TheValidityPassKeepsOneTypePerCarrier)
{
    // Set through the plain setters, which clear nothing.
    DName->SetUserDataType(Money.get());
    com::Query<IQuilBase>(Money)->LinkObject(com::Query<IQuilBase>(DName).get(), {}, 0);
    com::Query<IQuilBaseReferenceUpkeep>(DName)->CheckValidity();
    EXPECT_FALSE(DName->GetUserDataType());
    EXPECT_TRUE(DName->GetDataType());
    EXPECT_EQ(Money->GetDictTypes()->GetCount(), 0) << "the loser keeps no stale back reference";

    DomName->SetDataType(com::Query<IQuilBase>(Varchar).get());
    EXPECT_TRUE(DomName->GetDictType()) << "the plain setter leaves the dictionary type";
    DomName->SetDataTypeParam1(QStringLiteral("7"));
    com::Query<IQuilBaseReferenceUpkeep>(DomName)->CheckValidity();
    EXPECT_FALSE(DomName->GetDictType());
    EXPECT_EQ(DName->GetDomains()->GetCount(), 0);
    EXPECT_EQ(DomName->GetDataTypeText(0), QStringLiteral("varchar(7)"));

    // A domain on a dictionary type drops its own parameter values.
    const auto onDict = com::Query<IPERDomain>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_D")));
    com::Query<IQuilBase>(onDict)->LinkObject(com::Query<IQuilBase>(DName).get(), {}, 0);
    onDict->SetDataTypeParam1(QStringLiteral("5"));
    com::Query<IQuilBaseReferenceUpkeep>(onDict)->CheckValidity();
    EXPECT_EQ(onDict->GetDataTypeParam1(), QString());

    // A new domain and a new dictionary type rest on the model's default type with its defaults.
    EXPECT_FALSE(onDict->GetDataType());
    const auto fresh = com::Query<IPERDictType>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_NEW")));
    EXPECT_TRUE(com::SameObject(fresh->GetDataType().get(), Model->GetDefaultDataType().get()));
}

TEST_F(DictionaryTypesTest, TypeObjectsAndTheirLinksComeBackFromAFile)
{
    ColumnOn(QStringLiteral("N"), DomName.get());
    ColumnOn(QStringLiteral("A"), DomAmount.get());
    const auto rule =
        com::Query<IPERRule>(AsBase(Model.get())->CreateNewObject(PERObjectType::Rule, QStringLiteral("R")));
    rule->SetValue(QStringLiteral("VALUE > 0"));
    const auto check = com::Query<IQuilBase>(DomAmount)->CreateNewObject(PERObjectType::CheckConstraintDomain,
                                                                         QStringLiteral("CK"));
    check->SetLinkedObject("Rule", com::Query<IQuilBase>(rule).get());
    const auto value = com::Query<IPERDefault>(
        AsBase(Model.get())->CreateNewObject(PERObjectType::Default, QStringLiteral("DF")));
    value->SetValue(QStringLiteral("0"));
    com::Query<IQuilBase>(DomAmount)->SetLinkedObject("Default", com::Query<IQuilBase>(value).get());
    com::Query<IPERBase>(DomAmount)->SetBeforeScript(QStringLiteral("-- before"));

    const QString path = testsupport::TempPath(QStringLiteral("models/dictionary.zxp"));
    ASSERT_TRUE(
        SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(Model.get())), path));
    const auto lint = testsupport::XmlLint(path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    const auto loaded = LoadModelXmlFile(nullptr, path);
    Keep(loaded.get());
    const auto model = AsPERModel(loaded.get());
    ASSERT_TRUE(model);
    const auto domain = com::Query<IPERDomain>(model->GetDomains()->FindByName(QStringLiteral("DOM_AMOUNT")));
    const auto named = com::Query<IPERDomain>(model->GetDomains()->FindByName(QStringLiteral("DOM_NAME")));
    const auto dict = com::Query<IPERDictType>(model->GetDictTypes()->FindByName(QStringLiteral("D_NAME")));
    ASSERT_TRUE(domain && named && dict);
    EXPECT_EQ(domain->GetDataTypeText(0), QStringLiteral("numeric(12,4)"));
    EXPECT_EQ(domain->GetDefaultValueAsText(), QStringLiteral("0"));
    EXPECT_EQ(com::Query<IPERBase>(domain)->GetBeforeScript(), QStringLiteral("-- before"));
    EXPECT_EQ(NamesOf(domain->GetAttributes().get()), QStringList{"A"});
    EXPECT_TRUE(com::SameObject(named->GetDictType().get(), dict.get()));
    EXPECT_EQ(NamesOf(dict->GetDomains().get()), QStringList{"DOM_NAME"});
    const auto table = com::Query<IPEREntity>(model->GetEntities()->FindByName(QStringLiteral("T")));
    const auto column = com::Query<IPERAttribute>(table->FindAttributeByName(QStringLiteral("N")));
    EXPECT_EQ(column->GetDataTypeText(0), QStringLiteral("varchar(30)"));
    const auto constraint = com::Query<IPERCheckConstraint>(domain->GetCheckConstraints()->Get(0));
    ASSERT_TRUE(constraint);
    EXPECT_EQ(constraint->GetAsText(), QStringLiteral("VALUE > 0"));
    const auto back = com::Query<IPERRule>(model->GetRules()->FindByName(QStringLiteral("R")));
    EXPECT_EQ(back->GetCheckConstraints()->GetCount(), 1);
}
