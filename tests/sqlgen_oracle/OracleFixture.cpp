#include "tests/sqlgen_oracle/OracleFixture.h"

#include "model/Model.h"
#include "model/ModelTitle.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PERMembers.h"
#include "tests/physical/TableFixture.h"
#include "tests/support/SilentUi.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>

namespace oratest {

const char* const kVersions[5] = {"OR9", "OR10", "OR11", "OR11R2", "OR12"};

TPERDatabaseDef* OracleDefinition(const QString& abbrev)
{
    for (TPERDatabaseDef* definition : dbdefstest::ShippedDefinitions().Definitions)
        if (definition->GetAbbrev() == abbrev) return definition;
    return nullptr;
}

namespace {

TQuilAO& ScriptingOf(IQuilBase* object)
{
    return *dynamic_cast<TQuilAO*>(object->AsObject());
}

} // namespace

void Set(IQuilBase* object, const char* name, const QString& text)
{
    ScriptingOf(object).SetPropertyValueByName(QString::fromLatin1(name), QuilAOWideStringValue(text));
}

void SetFlag(IQuilBase* object, const char* name, bool value)
{
    ScriptingOf(object).SetPropertyValueByName(QString::fromLatin1(name), QuilAOBooleanValue(value));
}

void SetObject(IQuilBase* object, const char* name, IQuilBase* value)
{
    ScriptingOf(object).SetPropertyValueByName(QString::fromLatin1(name), permembers::DispatchOf(value));
}

OracleModel::OracleModel(const QString& abbrev) : FModel(OracleDefinition(abbrev))
{
    const auto generator = FModel->GetDefaultCodeGenerator();
    FGenerator = generator ? dynamic_cast<TPERCodeGeneratorOR*>(generator->AsObject()) : nullptr;
}

QString OracleModel::ModelClass() const
{
    return FModel->GetScriptClassName();
}

QString OracleModel::TableClass() const
{
    const auto entities = FModel->GetEntities();
    return entities && entities->GetCount() > 0
               ? dynamic_cast<TQuilAO*>(com::Query<IQuilBase>(entities->Get(0))->AsObject())->GetScriptClassName()
               : QString();
}

void OracleModel::Select(const QString& className, const QString& property, const QString& value)
{
    if (!FGenerator->GetSelectedOTPs()) FGenerator->CreateSelectedOTPs();
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(FGenerator->GetSelectedOTPs())->AsObject());
    selection->FindOrCreateClassContainer(className)->FindOrCreateProperty(property)->SetValue(value);
}

void OracleModel::SelectAll(const QString& choice)
{
    for (const char* list : {"Entities", "Relations", "Sequences", "Editions", "Views", "MaterializedViews",
                             "UserDataTypes", "Synonyms", "Procedures", "Functions", "Packages", "Directories", "Javas"})
        Select(ModelClass(), QString::fromLatin1(list), choice);
    const QString table = TableClass();
    const QString keys = choice == QLatin1String("Create") ? QStringLiteral("Create All Keys")
                                                           : QStringLiteral("Drop and Create All Keys");
    Select(table, QStringLiteral("Keys"), keys);
    for (const char* entry : {"Indexes", "Triggers"})
        Select(table, QString::fromLatin1(entry), choice);
    for (const char* entry : {"PhysicalProp", "TableProp", "InnerScript"})
        Select(table, QString::fromLatin1(entry), QString());
    for (const char* entry : {"BeforeScript", "AfterScript"})
        Select(ModelClass(), QString::fromLatin1(entry), QString());
}

com::Ptr<IQuilBase> OracleModel::Table(const QString& name, const QStringList& columns)
{
    const auto table = phystest::NewTable(FModel.operator->(), name, columns);
    return com::Query<IQuilBase>(table);
}

com::Ptr<IQuilBase> OracleModel::Column(IQuilBase* table, const QString& name)
{
    return com::Query<IQuilBase>(com::Query<IPEREntity>(table)->FindAttributeByName(name));
}

com::Ptr<IQuilBase> OracleModel::Key(IQuilBase* table, const QString& name, const QStringList& columns,
                                     bool primary)
{
    const auto key = com::Query<IQuilBase>(table)->CreateNewObject(PERObjectType::KeyConstraint, name);
    phystest::AddKeyColumns(key.get(), columns);
    if (primary) com::Query<IPERKeyConstraint>(key)->SetPK();
    return key;
}

com::Ptr<IQuilBase> OracleModel::Index(IQuilBase* table, const QString& name, const QStringList& columns)
{
    const auto index = table->CreateNewObject(PERObjectType::Index, name);
    for (const QString& columnName : columns) {
        const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
        const auto column = com::Query<IPEREntity>(table)->FindAttributeByName(columnName);
        com::Query<IPERKeyRelationItem>(item)->SetAttribute(column.get());
        column->LinkObject(item.get(), QByteArray(), 0);
    }
    return index;
}

com::Ptr<IQuilBase> OracleModel::Relation(IQuilBase* parent, IQuilBase* child, const QString& name)
{
    const auto relation = phystest::Relate(FModel.operator->(), com::Query<IPEREntity>(parent).get(),
                                           com::Query<IPEREntity>(child).get(), false);
    const auto base = com::Query<IQuilBase>(relation);
    base->SetName(name);
    return base;
}

com::Ptr<IQuilBase> OracleModel::Custom(std::int32_t objectType, const QString& name)
{
    return FModel->CreateNewObject(objectType, name);
}

void OracleModel::Type(IQuilBase* column, const QString& typeName, const QString& param1, const QString& param2)
{
    const auto types = FModel->GetDataTypes();
    for (int i = 0; i < types->GetCount(); ++i) {
        const auto type = com::Query<IPERDataType>(types->Get(i));
        if (!type || com::Query<IQuilBase>(type)->GetName() != typeName) continue;
        const auto attribute = com::Query<IPERAttribute>(column);
        attribute->SetDataType(type.get());
        attribute->SetDataTypeParam1(param1);
        attribute->SetDataTypeParam2(param2);
        return;
    }
    ADD_FAILURE() << "no data type " << typeName.toStdString();
}

void OracleModel::FixHeader()
{
    auto* root = dynamic_cast<TModel*>(FModel->AsObject());
    const auto title = com::Query<IModelTitle>(root->GetModelTitle());
    title->SetModelName(QStringLiteral("Shop"));
    title->SetAuthor(QStringLiteral("Ann */ DROP TABLE x; --"));
    title->SetCreatedDate(46000.0);
    title->SetModifiedDate(46001.0);
}

void BuildRichModel(OracleModel& m)
{
    const auto sequence = m.Custom(51000, QStringLiteral("SEQ_CUSTOMER"));
    Set(sequence.get(), "StartWith", QStringLiteral("100"));
    QuilAOVariant editions;
    m->GetPropertyValueByName(QStringLiteral("Editions"), editions);
    if (editions.DispatchValue) {
        const auto edition = m.Custom(52002, QStringLiteral("E_V2"));
        Set(edition.get(), "ParentEdition", QStringLiteral("ORA$BASE"));
        Set(m.Model(), "DefaultEdition", QStringLiteral("ORA$BASE"));
    }

    const auto customer = m.Table(QStringLiteral("CUSTOMER"), {"CUSTOMER_ID", "NAME", "NOTE", "SECRET"});
    const auto id = m.Column(customer.get(), QStringLiteral("CUSTOMER_ID"));
    m.Type(id.get(), QStringLiteral("Integer"));
    com::Query<IPERAttribute>(id)->SetNotNull(true);
    SetObject(id.get(), "Sequence", sequence.get());
    const auto name = m.Column(customer.get(), QStringLiteral("NAME"));
    m.Type(name.get(), QStringLiteral("Varchar2(%p1 %p2)"), QStringLiteral("60"), QStringLiteral("CHAR"));
    com::Query<IPERAttribute>(name)->SetNotNull(true);
    Set(name.get(), "ConstraintNotNullName", QStringLiteral("NN_CUSTOMER_NAME"));
    const auto note = m.Column(customer.get(), QStringLiteral("NOTE"));
    m.Type(note.get(), QStringLiteral("Varchar2(%p1 %p2)"), QStringLiteral("200"), QStringLiteral("BYTE"));
    com::Query<IPERNotesSupport>(note)->SetComments(QStringLiteral("Customer's own note"));
    const auto secret = m.Column(customer.get(), QStringLiteral("SECRET"));
    m.Type(secret.get(), QStringLiteral("Raw(%p1)"), QStringLiteral("16"));
    Set(secret.get(), "Encrypt", QStringLiteral("USING 'AES256'"));
    SetFlag(secret.get(), "Hidden", true);
    com::Query<IPERNotesSupport>(customer)->SetComments(QStringLiteral("Who buys; it's us"));
    m.Key(customer.get(), QStringLiteral("PK_CUSTOMER"), {"CUSTOMER_ID"}, true);
    m.Key(customer.get(), QStringLiteral("AK_CUSTOMER_NAME"), {"NAME"}, false);
    const auto noteIndex = m.Index(customer.get(), QStringLiteral("IX_CUSTOMER_NOTE"), {"NOTE"});
    SetFlag(noteIndex.get(), "Bitmap", true);
    Set(noteIndex.get(), "Indexing", QStringLiteral("PARTIAL"));

    const auto orders = m.Table(QStringLiteral("ORDERS"), {"ORDER_ID", "AMOUNT", "TOTAL"});
    const auto orderId = m.Column(orders.get(), QStringLiteral("ORDER_ID"));
    m.Type(orderId.get(), QStringLiteral("Integer"));
    com::Query<IPERAttribute>(orderId)->SetNotNull(true);
    SetFlag(orderId.get(), "Identity", true);
    Set(orderId.get(), "IdentityGeneratedType", QStringLiteral("BY_DEFAULT"));
    const auto amount = m.Column(orders.get(), QStringLiteral("AMOUNT"));
    m.Type(amount.get(), QStringLiteral("Number(%p1,%p2)"), QStringLiteral("10"), QStringLiteral("2"));
    com::Query<IPERAttribute>(amount)->SetDefaultValue(QStringLiteral("0"));
    SetFlag(amount.get(), "DefaultOnNull", true);
    const auto total = m.Column(orders.get(), QStringLiteral("TOTAL"));
    m.Type(total.get(), QStringLiteral("Number"));
    SetFlag(total.get(), "IsVirtualColumn", true);
    Set(total.get(), "VirtualColumnExpression", QStringLiteral("AMOUNT * 2"));
    m.Key(orders.get(), QStringLiteral("PK_ORDERS"), {"ORDER_ID"}, true);
    const auto toCustomer = m.Relation(customer.get(), orders.get(), QStringLiteral("FK_ORDERS_CUSTOMER"));
    com::Query<IPERRelation>(toCustomer)->SetRefIntegrityParentDelete(2);
    SetFlag(toCustomer.get(), "CreateIndexToFK", true);

    const auto lines = m.Table(QStringLiteral("ORDER_LINES"), {"LINE_NO", "QTY"});
    for (const char* column : {"LINE_NO", "QTY"}) m.Type(m.Column(lines.get(), column).get(), QStringLiteral("Integer"));
    com::Query<IPERAttribute>(m.Column(lines.get(), QStringLiteral("LINE_NO")))->SetNotNull(true);
    m.Key(lines.get(), QStringLiteral("PK_ORDER_LINES"), {"LINE_NO"}, true);
    Set(lines.get(), "TableProp", QStringLiteral("partition  by reference\t(FK_LINES_ORDERS)"));
    const auto toOrders = m.Relation(orders.get(), lines.get(), QStringLiteral("FK_LINES_ORDERS"));
    SetFlag(toOrders.get(), "Deferrable", true);
    SetFlag(toOrders.get(), "Disable", true);

    const auto codes = m.Table(QStringLiteral("CODES"), {"CODE", "LABEL"});
    m.Type(m.Column(codes.get(), QStringLiteral("CODE")).get(), QStringLiteral("Integer"));
    m.Type(m.Column(codes.get(), QStringLiteral("LABEL")).get(), QStringLiteral("Date"));
    m.Key(codes.get(), QStringLiteral("PK_CODES"), {"CODE"}, true);
    Set(codes.get(), "PhysicalProp", QStringLiteral("organization\r\n  index"));

    const auto synonym = com::Query<IQuilBase>(m->CreateNewObject(PERObjectType::Synonym, QStringLiteral("CUST")));
    SetObject(synonym.get(), "TargetObject", customer.get());
    SetFlag(synonym.get(), "Public", true);
    const auto directory = m.Custom(52001, QStringLiteral("DATA_DIR"));
    Set(directory.get(), "PathName", QStringLiteral("/data/it's"));

    const auto work = m.Table(QStringLiteral("TMP_WORK"), {"WORK_ID"});
    m.Type(m.Column(work.get(), QStringLiteral("WORK_ID")).get(), QStringLiteral("Integer"));
    SetFlag(work.get(), "GlobalTemp", true);
    SetFlag(work.get(), "TempPreserve", true);
    Set(work.get(), "InnerScript", QStringLiteral("CONSTRAINT CK_WORK CHECK (WORK_ID > 0)"));
    m.FixHeader();
}

QString OracleModel::Generate()
{
    const QString folder = testsupport::TempPath(QStringLiteral("oracle"));
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/script.sql");
    QFile::remove(file);
    FGenerator->GenerateToFile(file);
    return QString::fromUtf8(testsupport::ReadFile(file));
}

void OracleTest::SetUp()
{
    FUi = rtl::SetUiPort(std::make_unique<testsupport::SilentUi>());
    dbdefstest::ShippedDefinitions();
    RegisterOracleCodeGenerators();
}

void OracleTest::TearDown()
{
    rtl::SetUiPort(std::move(FUi));
}

QStringList Statements(const QString& script)
{
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QStringLiteral("\r\n"))) {
        if (line == QLatin1String("/")) {
            if (!current.trimmed().isEmpty()) statements << current.trimmed();
            current.clear();
            continue;
        }
        if (line.trimmed().startsWith(QLatin1String("--")) || line.trimmed().isEmpty()) continue;
        current += line + QLatin1Char('\n');
    }
    return statements;
}

} // namespace oratest
