#include "tests/sqlgen_mssql/SqlServerFixture.h"

#include "core/QuilException.h"
#include "model/ModelTitle.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PEREntity.h"
#include "physical/PERGrant.h"
#include "physical/PERIndex.h"
#include "physical/PERKeyConstraint.h"
#include "physical/PERRelation.h"
#include "physical/PERUserIntf.h"
#include "platform/com/Guid.h"
#include "tests/physical/ViewFixture.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace mssqltest {

namespace {

IQuilAO* Scripting(IQuilBase* object)
{
    return object ? object->AsObject() : nullptr;
}

com::Ptr<IPERDataType> TypeNamed(TPERModel* model, const QString& caption)
{
    const auto definition = com::Query<IPERDatabaseDef>(model->GetModelDef());
    const auto types = definition ? definition->GetDataTypes() : nullptr;
    for (int i = 0; types && i < types->GetCount(); ++i) {
        const auto type = com::Query<IPERDataType>(types->Get(i));
        if (type && type->GetCaption() == caption) return type;
    }
    return nullptr;
}

TPERModel* ModelOf(IQuilBase* object)
{
    const auto root = object->GetRoot();
    return root ? dynamic_cast<TPERModel*>(root->AsObject()) : nullptr;
}

} // namespace

void SetText(IQuilBase* object, const char* name, const QString& value)
{
    Scripting(object)->SetPropertyValueByName(QString::fromLatin1(name), QuilAOWideStringValue(value));
}

void SetFlag(IQuilBase* object, const char* name, bool value)
{
    Scripting(object)->SetPropertyValueByName(QString::fromLatin1(name), QuilAOBooleanValue(value));
}

void SetInt(IQuilBase* object, const char* name, int value)
{
    Scripting(object)->SetPropertyValueByName(QString::fromLatin1(name), QuilAOIntegerValue(value));
}

void SetObject(IQuilBase* object, const char* name, IQuilBase* value)
{
    Scripting(object)->SetPropertyValueByName(QString::fromLatin1(name), QuilAODispatchValueOf(value));
}

com::Ptr<IQuilBase> AddColumn(IQuilBase* table, const QString& name, const QString& caption,
                              const QString& param1, const QString& param2)
{
    const auto column = table->CreateNewObject(PERObjectType::Attribute, name);
    const auto type = TypeNamed(ModelOf(table), caption);
    EXPECT_TRUE(type) << caption.toStdString();
    if (type) SetObject(column.get(), "DataType", com::Query<IQuilBase>(type).get());
    if (!param1.isEmpty()) SetText(column.get(), "DataTypeParam1", param1);
    if (!param2.isEmpty()) SetText(column.get(), "DataTypeParam2", param2);
    return column;
}

com::Ptr<IQuilBase> ColumnNamed(IQuilBase* table, const QString& name)
{
    const auto entity = com::Query<IPEREntity>(table);
    return com::Query<IQuilBase>(entity->FindAttributeByName(name));
}

namespace {

void AddKeyItems(IQuilBase* key, IQuilBase* table, const QStringList& columns)
{
    const auto constraint = com::Query<IPERKeyConstraint>(key);
    for (const QString& column : columns)
        constraint->AddAttribute(com::Query<IPERAttribute>(ColumnNamed(table, column)).get());
}

} // namespace

com::Ptr<IQuilBase> PrimaryKey(IQuilBase* table, const QString& name, const QStringList& columns)
{
    const auto key = com::Query<IQuilBase>(com::Query<IPEREntity>(table)->GetPK());
    key->SetName(name);
    AddKeyItems(key.get(), table, columns);
    return key;
}

com::Ptr<IQuilBase> AddKey(IQuilBase* table, const QString& name, const QStringList& columns)
{
    const auto key = table->CreateNewObject(PERObjectType::KeyConstraint, name);
    AddKeyItems(key.get(), table, columns);
    return key;
}

com::Ptr<IQuilBase> AddIndex(IQuilBase* table, const QString& name, const QStringList& columns)
{
    const auto index = table->CreateNewObject(PERObjectType::Index, name);
    for (const QString& name : columns) {
        const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
        const auto column = ColumnNamed(table, name);
        com::Query<IPERKeyRelationItem>(item)->SetAttribute(com::Query<IPERAttribute>(column).get());
        column->LinkObject(item.get(), QByteArray(), 0);
    }
    return index;
}

com::Ptr<IQuilBase> AddExtendedProperty(IQuilBase* owner, const QString& name, const QString& value)
{
    // Through the public path: the owner makes the child its definition declares and files it.
    com::Ptr<IQuilBase> property;
    try {
        property = owner->CreateNewObject(PERObjectType::ExtendedProperty, name);
    } catch (const EQuilException& e) {
        ADD_FAILURE() << name.toStdString() << ": " << e.Details.toStdString();
    }
    EXPECT_TRUE(property) << name.toStdString();
    if (!property) return nullptr;
    QuilAOVariant list;
    owner->AsObject()->GetPropertyValueByName(QStringLiteral("ExtendedProperties"), list);
    const auto items = com::Query<IQuilList>(list.DispatchValue);
    EXPECT_TRUE(items && items->IndexOfId(property->GetId()) >= 0) << name.toStdString();
    com::Query<IPERExtendedProperty>(property)->SetValue(value);
    return property;
}

void SqlServerTest::SetUp()
{
    ASSERT_FALSE(dbdefstest::ShippedDefinitions().Definitions.empty());
    RegisterSqlServerCodeGenerators();
    OldUi = rtl::SetUiPort(std::make_unique<dbdefstest::SilentUi>());
}

void SqlServerTest::TearDown()
{
    Models.clear();
    UnregisterSqlServerCodeGenerators();
    rtl::SetUiPort(std::move(OldUi));
}

TPERModel* SqlServerTest::NewModel(const char* definitionId)
{
    TPERDatabaseDef* definition = dbdefstest::DefinitionWithId(QString::fromLatin1(definitionId));
    EXPECT_TRUE(definition) << definitionId;
    if (!definition) return nullptr;
    Models.push_back(std::make_unique<dbdefstest::TNewModel>(definition));
    return Models.back()->operator->();
}

TPERCodeGeneratorMS* SqlServerTest::GeneratorOf(TPERModel* model)
{
    const auto generator = model->GetDefaultCodeGenerator();
    return generator ? dynamic_cast<TPERCodeGeneratorMS*>(generator->AsObject()) : nullptr;
}

com::Ptr<IQuilBase> SqlServerTest::AddTable(TPERModel* model, const QString& name, IQuilBase* schema)
{
    const auto table =
        static_cast<IQuilBase*>(static_cast<TModel*>(model))->CreateNewObject(PERObjectType::Entity, name);
    if (schema) SetObject(table.get(), "Schema", schema);
    return table;
}

com::Ptr<IQuilBase> SqlServerTest::AddSchema(TPERModel* model, const QString& name)
{
    return static_cast<IQuilBase*>(static_cast<TModel*>(model))->CreateNewObject(PERObjectType::Schema, name);
}

void SqlServerTest::Choose(TPERModel* model, const QString& classPrefix, const QString& property,
                           const QString& value)
{
    auto* generator = GeneratorOf(model);
    auto* selection =
        dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
    const QString abbrev = QString::fromLatin1(model->GetModelDef()->GetAbbrev());
    selection->FindOrCreateClassContainer(classPrefix + abbrev)
        ->FindOrCreateProperty(property)
        ->SetValue(value);
}

com::Ptr<IQuilBase> SqlServerTest::Relate(TPERModel* model, IQuilBase* parent, IQuilBase* child,
                                          const QString& name)
{
    const auto relation =
        model->CreateLinkObjectNotify(parent, child, nullptr, PERObjectType::NonIdentifyingRelation);
    relation->SetName(name);
    return relation;
}

TPERModel* SqlServerTest::RichModel(const char* definitionId)
{
    TPERModel* model = NewModel(definitionId);
    if (!model) return nullptr;
    const bool v2008 = QString::fromLatin1(definitionId) != QLatin1String(kMS05);
    // Fixed dates, so the header compares.
    const auto title = model->GetModelTitle();
    if (const auto block = com::Query<IModelTitle>(title)) {
        block->SetCreatedDate(46000.0);
        block->SetModifiedDate(46001.0);
    }
    SetText(title.get(), "Project", QStringLiteral("Shop"));
    SetText(title.get(), "Author", QStringLiteral("Modeller"));
    const auto dbo = AddSchema(model, QStringLiteral("dbo"));
    const auto sales = AddSchema(model, QStringLiteral("sales"));

    const auto customer = AddTable(model, QStringLiteral("Customer"), sales.get());
    SetText(customer.get(), "Comments", QStringLiteral("People who buy; it's the customer's record"));
    const auto id = AddColumn(customer.get(), QStringLiteral("CustomerId"), QStringLiteral("Int"));
    SetFlag(id.get(), "NotNull", true);
    SetFlag(id.get(), "Identity", true);
    SetText(id.get(), "IdentitySeed", QStringLiteral("100"));
    const auto name = AddColumn(customer.get(), QStringLiteral("Name"), QStringLiteral("NVarChar(x)"),
                                QStringLiteral("100"));
    SetFlag(name.get(), "NotNull", true);
    SetText(name.get(), "Collate", QStringLiteral("Latin1_General_CI_AS"));
    SetText(name.get(), "Comments", QStringLiteral("Full name"));
    const auto created = AddColumn(customer.get(), QStringLiteral("Created"), QStringLiteral("DateTime"));
    SetText(created.get(), "DefaultValue", QStringLiteral("getdate()"));
    SetText(created.get(), "DefaultConstraintName", QStringLiteral("DF_Customer_Created"));
    SetFlag(created.get(), "NotNull", true);
    const auto code =
        AddColumn(customer.get(), QStringLiteral("Code"), QStringLiteral("Char(x)"), QStringLiteral("10"));
    const auto label = AddColumn(customer.get(), QStringLiteral("Label"), QStringLiteral("Computed Column"));
    SetText(label.get(), "ComputedColumn", QStringLiteral("(Name + N' ' + Code)"));
    const auto stored =
        AddColumn(customer.get(), QStringLiteral("NameLength"), QStringLiteral("Computed Column"));
    SetText(stored.get(), "ComputedColumn", QStringLiteral("len(Name)"));
    SetFlag(stored.get(), "PersistedComputed", true);
    SetFlag(stored.get(), "NotNull", true);
    const auto guid = AddColumn(customer.get(), QStringLiteral("RowId"), QStringLiteral("UniqueIdentifier"));
    SetFlag(guid.get(), "RowGuidCol", true);
    SetFlag(guid.get(), "NotNull", true);
    SetText(guid.get(), "DefaultValue", QStringLiteral("newid()"));
    AddExtendedProperty(customer.get(), QStringLiteral("Owner"), QStringLiteral("Sales' team"));
    AddExtendedProperty(name.get(), QStringLiteral("Mask"), QStringLiteral("none"));
    PrimaryKey(customer.get(), QStringLiteral("PK_Customer"), {QStringLiteral("CustomerId")});
    const auto alternate =
        AddKey(customer.get(), QStringLiteral("AK_Customer_Code"), {QStringLiteral("Code")});
    SetText(alternate.get(), "FillFactor", QStringLiteral("90"));
    SetFlag(alternate.get(), "PadIndex", true);
    SetFlag(alternate.get(), "Ignore_dup_key", true);
    SetFlag(alternate.get(), "StatisticsNorecompute", true);
    SetText(alternate.get(), "Comments", QStringLiteral("Codes are unique"));
    const auto byCreated =
        AddIndex(customer.get(), QStringLiteral("IX_Customer_Created"), {QStringLiteral("Created")});
    SetFlag(com::Query<IQuilBase>(com::Query<IPERKeyRelation>(byCreated)->GetItems()->Get(0)).get(),
            "SortDescending", true);
    SetText(byCreated.get(), "IncludeCols", QStringLiteral("Name"));
    SetFlag(byCreated.get(), "AllowPageLocks", false);
    if (v2008) {
        SetText(byCreated.get(), "Predicate", QStringLiteral("Created > '20000101'"));
        SetText(byCreated.get(), "CompressionType", QStringLiteral("PAGE"));
        SetText(customer.get(), "CompressionType", QStringLiteral("ROW"));
    }
    AddExtendedProperty(byCreated.get(), QStringLiteral("Purpose"), QStringLiteral("recent customers"));
    SetText(customer.get(), "IndexName", QStringLiteral("PK_Customer"));
    SetText(customer.get(), "ColumnList", QStringLiteral("Name"));
    SetText(customer.get(), "ChangeTracking", QStringLiteral("OFFNP"));

    const auto order = AddTable(model, QStringLiteral("Order"), dbo.get());
    const auto orderId = AddColumn(order.get(), QStringLiteral("OrderId"), QStringLiteral("BigInt"));
    SetFlag(orderId.get(), "NotNull", true);
    SetFlag(orderId.get(), "Identity", true);
    SetFlag(orderId.get(), "IdentityNotForReplication", true);
    const auto document = AddColumn(order.get(), QStringLiteral("Document"), QStringLiteral("XML"));
    const auto amount = AddColumn(order.get(), QStringLiteral("Amount"), QStringLiteral("Decimal(x,y)"),
                                  QStringLiteral("12"), QStringLiteral("2"));
    SetText(amount.get(), "DefaultValue", QStringLiteral("0"));
    AddExtendedProperty(amount.get(), QStringLiteral("Unit"), QStringLiteral("EUR"));
    // A column check and a table check.
    com::Query<IPERCheckConstraint>(
        amount->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_Order_Amount")))
        ->SetSQL(QStringLiteral("Amount >= 0"));
    com::Query<IPERCheckConstraint>(
        customer->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_Customer_Code")))
        ->SetSQL(QStringLiteral("len(Code) = 10"));
    const auto primary = PrimaryKey(order.get(), QStringLiteral("PK_Order"), {QStringLiteral("OrderId")});
    SetFlag(primary.get(), "Clustered", false);
    SetFlag(primary.get(), "AllowRowLocks", false);
    AddIndex(order.get(), QStringLiteral("XML_Order_Document"), {QStringLiteral("Document")});
    const auto clustered =
        AddIndex(order.get(), QStringLiteral("IX_Order_Amount"), {QStringLiteral("Amount")});
    SetFlag(clustered.get(), "Clustered", true);
    SetFlag(clustered.get(), "Unique", false);

    const auto relation = Relate(model, customer.get(), order.get(), QStringLiteral("FK_Order_Customer"));
    SetInt(relation.get(), "RefIntegrityParentDelete", 2);
    SetInt(relation.get(), "RefIntegrityParentUpdate", 1);
    SetText(relation.get(), "Comments", QStringLiteral("Each order's customer"));
    AddExtendedProperty(relation.get(), QStringLiteral("Checked"), QStringLiteral("nightly"));
    const auto line = AddTable(model, QStringLiteral("OrderLine"), dbo.get());
    AddColumn(line.get(), QStringLiteral("Position"), QStringLiteral("SmallInt"));
    SetFlag(ColumnNamed(line.get(), QStringLiteral("Position")).get(), "NotNull", true);
    const auto lineRelation = Relate(model, order.get(), line.get(), QStringLiteral("FK_OrderLine_Order"));
    SetFlag(lineRelation.get(), "NotForReplication", true);
    SetFlag(lineRelation.get(), "DisabledConstraint", true);
    SetInt(lineRelation.get(), "RefIntegrityParentDelete", 3);
    PrimaryKey(line.get(), QStringLiteral("PK_OrderLine"), {QStringLiteral("Position")});
    AddRoutines(model, dbo.get(), sales.get(), customer.get(), order.get());
    AddTypesAndStorage(model, dbo.get(), sales.get(), customer.get());
    AddRoles(model, sales.get(), customer.get(), order.get());
    if (v2008) {
        // A spatial index: the table's primary key comes before it.
        const auto store = AddTable(model, QStringLiteral("Store"), dbo.get());
        const auto storeId = AddColumn(store.get(), QStringLiteral("StoreId"), QStringLiteral("Int"));
        SetFlag(storeId.get(), "NotNull", true);
        AddColumn(store.get(), QStringLiteral("Location"), QStringLiteral("Geography"));
        PrimaryKey(store.get(), QStringLiteral("PK_Store"), {QStringLiteral("StoreId")});
        const auto spatial =
            AddIndex(store.get(), QStringLiteral("SIX_Store_Location"), {QStringLiteral("Location")});
        for (const char* level : {"SpatialLevel1", "SpatialLevel2", "SpatialLevel3", "SpatialLevel4"})
            SetText(spatial.get(), level, QStringLiteral("MEDIUM"));
        SetText(spatial.get(), "SpatialLevel4", QStringLiteral("HIGH"));
        SetText(spatial.get(), "SpatialCellsPerObject", QStringLiteral("64"));
        SetText(spatial.get(), "IndexTypeMS", QStringLiteral("SPATIAL"));
        // FILESTREAM data: its table needs the one-column key of its row-GUID column, written inside
        // CREATE TABLE.
        const auto scan = AddTable(model, QStringLiteral("Scan"), dbo.get());
        const auto scanId = AddColumn(scan.get(), QStringLiteral("ScanId"), QStringLiteral("Int"));
        SetFlag(scanId.get(), "NotNull", true);
        const auto rowId = AddColumn(scan.get(), QStringLiteral("RowId"), QStringLiteral("UniqueIdentifier"));
        SetFlag(rowId.get(), "RowGuidCol", true);
        SetFlag(rowId.get(), "NotNull", true);
        const auto content =
            AddColumn(scan.get(), QStringLiteral("Content"), QStringLiteral("VarBinary(max)"));
        SetFlag(content.get(), "Filestream", true);
        PrimaryKey(scan.get(), QStringLiteral("PK_Scan"), {QStringLiteral("ScanId")});
        AddKey(scan.get(), QStringLiteral("AK_Scan_RowId"), {QStringLiteral("RowId")});
    }
    if (v2008) {
        // A table type and a CLR table-valued function whose rows come ordered.
        const auto lines =
            AddObject(model, PERObjectType::UserDataType, QStringLiteral("OrderLines"), dbo.get());
        SetText(lines.get(), "TType", QStringLiteral("TABLE"));
        SetText(lines.get(), "TableTypeList",
                QStringLiteral("  Position smallint NOT NULL,\r\n  Amount decimal(12, 2)"));
        const auto shapes = AddObject(model, PERObjectType::Function, QStringLiteral("Shapes"), dbo.get());
        SetText(shapes.get(), "FunctionType", QStringLiteral("CLRTF"));
        SetText(shapes.get(), "ArgumentList", QStringLiteral("@kind int"));
        SetText(shapes.get(), "Returns", QStringLiteral("Id int, Area float"));
        SetText(shapes.get(), "OrderClause", QStringLiteral("Id ASC"));
        QuilAOVariant assemblies;
        model->GetPropertyValueByName(QStringLiteral("Assemblies"), assemblies);
        SetObject(shapes.get(), "Assembly",
                  com::Query<IQuilBase>(com::Query<IQuilList>(assemblies.DispatchValue)->Get(0)).get());
        SetText(shapes.get(), "AClassName", QStringLiteral("Geo.Functions"));
        SetText(shapes.get(), "AMethodName", QStringLiteral("Shapes"));
    }
    if (QString::fromLatin1(definitionId) == QLatin1String(kMS12)) {
        const auto columnStore = AddIndex(order.get(), QStringLiteral("CS_Order"),
                                          {QStringLiteral("Amount"), QStringLiteral("CustomerId")});
        SetText(columnStore.get(), "IndexTypeMS", QStringLiteral("COLUMNSTORE"));
        // A file table in its own directory, its SQL pieces partly empty.
        const auto documents = AddObject(model, 52208, QStringLiteral("Documents"), sales.get());
        SetText(documents.get(), "FileTableDirectory", QStringLiteral("O'Neil docs"));
        SetText(documents.get(), "FileTableCollateFilename", QStringLiteral("Latin1_General_CI_AS"));
        SetText(documents.get(), "FileTablePrimaryKeyConstraintName", QStringLiteral("PK_Documents"));
        SetText(documents.get(), "Comments", QStringLiteral("Scanned orders"));
        SetText(documents.get(), "SQLPermissions",
                QStringLiteral("GRANT SELECT ON sales.Documents TO Clerk\r\ngo"));
        AddExtendedProperty(documents.get(), QStringLiteral("Source"), QStringLiteral("scanner"));
        for (const char* piece : {"SQLIndexes", "SQLKeys", "SQLTriggers", "SQLPermissions"})
            Choose(model, QStringLiteral("PERFileTable"), QString::fromLatin1(piece),
                   QStringLiteral("Create"));
        const auto numbers = AddObject(model, 51000, QStringLiteral("OrderNumbers"), sales.get());
        SetText(numbers.get(), "StartWith", QStringLiteral("1000"));
        SetText(numbers.get(), "IncrementBy", QStringLiteral("10"));
        SetText(numbers.get(), "Cache", QStringLiteral("50"));
        SetText(numbers.get(), "Comments", QStringLiteral("Order numbers"));
    }
    return model;
}

com::Ptr<IQuilBase> SqlServerTest::AddObject(TPERModel* model, std::int32_t type, const QString& name,
                                             IQuilBase* schema)
{
    const auto object = static_cast<IQuilBase*>(static_cast<TModel*>(model))->CreateNewObject(type, name);
    if (schema) SetObject(object.get(), "Schema", schema);
    return object;
}

void SqlServerTest::AddRoutines(TPERModel* model, IQuilBase* dbo, IQuilBase* sales, IQuilBase* customer,
                                IQuilBase* order)
{
    // Table triggers: an AFTER trigger with its own AS, an INSTEAD OF trigger run as a named user.
    const auto audit =
        customer->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("TR_Customer_Audit"));
    SetObject(audit.get(), "Schema", sales);
    SetFlag(audit.get(), "EventUpdate", true);
    SetFlag(audit.get(), "NotForReplication", true);
    SetText(audit.get(), "SQL", QStringLiteral("AS\r\nBEGIN\r\n  SET NOCOUNT ON\r\nEND"));
    const auto guard = order->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("TR_Order_Guard"));
    SetObject(guard.get(), "Schema", dbo);
    SetText(guard.get(), "Fire", QStringLiteral("INSTEAD"));
    SetFlag(guard.get(), "EventInsert", false);
    SetFlag(guard.get(), "EventDelete", true);
    SetFlag(guard.get(), "WithEncryption", true);
    SetText(guard.get(), "ExecuteAs", QStringLiteral("user_name"));
    SetText(guard.get(), "ExecuteAsUser", QStringLiteral("O'Brien"));
    SetText(guard.get(), "SQL", QStringLiteral("  RAISERROR ('Orders are not deleted', 16, 1)"));

    const auto recent = AddObject(model, PERObjectType::View, QStringLiteral("RecentCustomer"), sales);
    SetFlag(recent.get(), "SelectInViewsAsText", true);
    SetText(recent.get(), "Aliases", QStringLiteral("CustomerId, Name"));
    SetFlag(recent.get(), "Schemabinding", true);
    SetFlag(recent.get(), "WithCheckOption", true);
    SetText(recent.get(), "SQL",
            QStringLiteral("SELECT CustomerId, Name FROM sales.Customer WHERE Created > '20200101'"));
    SetText(recent.get(), "Comments", QStringLiteral("Customers since 2020"));
    AddExtendedProperty(recent.get(), QStringLiteral("Refresh"), QStringLiteral("none"));
    const auto instead =
        recent->CreateNewObject(PERObjectType::TriggerView, QStringLiteral("TR_RecentCustomer"));
    SetObject(instead.get(), "Schema", sales);
    SetText(instead.get(), "SQL", QStringLiteral("BEGIN\r\n  RETURN\r\nEND"));
    // A view built from its columns: two sources with aliases, a column alias, a condition and TOP.
    const auto built = phystest::NewView(model, QStringLiteral("CustomerOrders"));
    SetObject(com::Query<IQuilBase>(built).get(), "Schema", sales);
    const auto fromCustomer = phystest::SelectFrom(model, com::Query<IQuilBase>(built).get(), customer);
    fromCustomer->SetAlias(QStringLiteral("C"));
    const auto fromOrder = phystest::SelectFrom(model, com::Query<IQuilBase>(built).get(), order);
    fromOrder->SetAlias(QStringLiteral("O"));
    phystest::AddViewColumn(built.get(), fromCustomer.get(),
                            ColumnNamed(customer, QStringLiteral("Name")).get());
    phystest::AddViewColumn(built.get(), fromOrder.get(), ColumnNamed(order, QStringLiteral("Amount")).get(),
                            QStringLiteral("Total"));
    built->SetWhereText(QStringLiteral("C.CustomerId = O.CustomerId"));
    SetFlag(com::Query<IQuilBase>(built).get(), "Top", true);
    SetText(com::Query<IQuilBase>(built).get(), "TopExpression", QStringLiteral("10"));
    SetText(com::Query<IQuilBase>(built).get(), "Comments", QStringLiteral("Orders with their buyer's name"));
    const auto plain = AddObject(model, PERObjectType::View, QStringLiteral("OrderTotal"), dbo);
    SetFlag(plain.get(), "SelectInViewsAsText", true);
    SetFlag(plain.get(), "ViewMetadata", true);
    SetFlag(plain.get(), "Encryption", true);
    SetText(plain.get(), "SQL", QStringLiteral("  AS SELECT OrderId, Amount FROM dbo.[Order]"));

    const auto place = AddObject(model, PERObjectType::Procedure, QStringLiteral("PlaceOrder"), dbo);
    SetText(place.get(), "ArgumentList", QStringLiteral("  @CustomerId int,\r\n  @Amount decimal(12, 2)"));
    SetFlag(place.get(), "WithRecompile", true);
    SetText(place.get(), "ExecuteAs", QStringLiteral("OWNER"));
    SetText(place.get(), "SQL", QStringLiteral("AS\r\nINSERT INTO dbo.[Order] (Amount) VALUES (@Amount)"));
    SetText(place.get(), "Comments", QStringLiteral("Places an order"));
    AddExtendedProperty(place.get(), QStringLiteral("Audited"), QStringLiteral("it's logged"));
    const auto cleanup = AddObject(model, PERObjectType::Procedure, QStringLiteral("Cleanup"), sales);
    SetText(cleanup.get(), "ExecuteAs", QString());
    SetText(cleanup.get(), "SQL", QStringLiteral("AS\r\nDELETE FROM sales.Customer WHERE Code IS NULL"));

    const auto total = AddObject(model, PERObjectType::Function, QStringLiteral("OrderCount"), sales);
    SetText(total.get(), "ArgumentList", QStringLiteral("@CustomerId int"));
    SetText(total.get(), "Returns", QStringLiteral("int"));
    SetText(total.get(), "OnNULLCallAttribute", QStringLiteral("R"));
    SetFlag(total.get(), "Schemabinding", true);
    SetText(total.get(), "SQL", QStringLiteral("AS\r\nBEGIN\r\n  RETURN 0\r\nEND"));
    AddExtendedProperty(total.get(), QStringLiteral("Kind"), QStringLiteral("scalar"));
    const auto lines = AddObject(model, PERObjectType::Function, QStringLiteral("LargeOrders"), dbo);
    SetText(lines.get(), "FunctionType", QStringLiteral("TF"));
    SetText(lines.get(), "ArgumentList", QStringLiteral("@Minimum decimal(12, 2)"));
    SetText(lines.get(), "Returns", QStringLiteral("TABLE"));
    SetText(lines.get(), "SQL",
            QStringLiteral("AS\r\nRETURN (SELECT OrderId FROM dbo.[Order] WHERE Amount >= @Minimum)"));
}

void SqlServerTest::AddTypesAndStorage(TPERModel* model, IQuilBase* dbo, IQuilBase* sales,
                                       IQuilBase* customer)
{
    const auto zero = AddObject(model, PERObjectType::Default, QStringLiteral("DF_Zero"), dbo);
    SetText(zero.get(), "Value", QStringLiteral("0"));
    const auto positive = AddObject(model, PERObjectType::Rule, QStringLiteral("R_Positive"), dbo);
    SetText(positive.get(), "Value", QStringLiteral("@value >= 0"));
    const auto quantity = AddObject(model, PERObjectType::DictType, QStringLiteral("Quantity"), sales);
    SetObject(quantity.get(), "DataType",
              com::Query<IQuilBase>(TypeNamed(model, QStringLiteral("Int"))).get());
    SetFlag(quantity.get(), "NotNull", true);
    SetObject(quantity.get(), "DefaultObject", zero.get());
    SetObject(quantity.get(), "RuleObject", positive.get());
    SetText(quantity.get(), "Comments", QStringLiteral("Counts of items"));
    const auto code = ColumnNamed(customer, QStringLiteral("Code"));
    SetObject(code.get(), "RuleObject", positive.get());

    const auto assembly = AddObject(model, 52203, QStringLiteral("Geo'Lib"), nullptr);
    SetText(assembly.get(), "From", QStringLiteral("'C:\\lib\\geo.dll'"));
    SetText(assembly.get(), "PermissionSet", QStringLiteral("SAFE"));
    SetText(assembly.get(), "Authorization", QStringLiteral("dbo"));
    const auto point = AddObject(model, PERObjectType::UserDataType, QStringLiteral("Point"), dbo);
    SetObject(point.get(), "Assembly", assembly.get());
    SetText(point.get(), "AClassName", QStringLiteral("Geo.Point"));
    const auto distance = AddObject(model, PERObjectType::Function, QStringLiteral("Distance"), dbo);
    SetText(distance.get(), "FunctionType", QStringLiteral("CLRSF"));
    SetText(distance.get(), "ArgumentList", QStringLiteral("@a float, @b float"));
    SetText(distance.get(), "Returns", QStringLiteral("float"));
    SetObject(distance.get(), "Assembly", assembly.get());
    SetText(distance.get(), "AClassName", QStringLiteral("Geo.Functions"));
    SetText(distance.get(), "AMethodName", QStringLiteral("Distance"));
    const auto import = AddObject(model, PERObjectType::Procedure, QStringLiteral("ImportShapes"), dbo);
    SetText(import.get(), "ProcedureType", QStringLiteral("CLRSP"));
    SetText(import.get(), "ArgumentList", QStringLiteral("@path nvarchar(260)"));
    SetObject(import.get(), "Assembly", assembly.get());
    SetText(import.get(), "AClassName", QStringLiteral("Geo.Procedures"));
    SetText(import.get(), "AMethodName", QStringLiteral("Import"));

    const auto collection = AddObject(model, 52202, QStringLiteral("OrderSchema"), dbo);
    SetText(collection.get(), "NPrefix", QStringLiteral("N"));
    SetText(collection.get(), "Expression",
            QStringLiteral("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
                           "<xsd:element name=\"note\" type=\"xsd:string\" fixed=\"it's\"/></xsd:schema>"));
    const auto byYear = AddObject(model, 52201, QStringLiteral("PF_Year"), nullptr);
    SetText(byYear.get(), "InputParameter", QStringLiteral("int"));
    SetText(byYear.get(), "Range", QStringLiteral("RIGHT"));
    SetText(byYear.get(), "Values", QStringLiteral("2020, 2021, 2022"));
    const auto years = AddObject(model, 52200, QStringLiteral("PS_Year"), nullptr);
    SetObject(years.get(), "PartitionFunction", byYear.get());
    SetFlag(years.get(), "AllF", true);
    SetText(years.get(), "FilegroupsList", QStringLiteral("[PRIMARY]"));
    const auto catalog = AddObject(model, 52204, QStringLiteral("ShopCatalog"), nullptr);
    SetText(catalog.get(), "Path", QStringLiteral("C:\\fts\\O'Neil"));
    SetText(catalog.get(), "AccentSensitivity", QStringLiteral("OFF"));
    SetFlag(catalog.get(), "IsDefault", true);
    SetText(catalog.get(), "Authorization", QStringLiteral("dbo"));
    const auto buyer = AddObject(model, PERObjectType::Synonym, QStringLiteral("Buyer"), dbo);
    SetObject(buyer.get(), "Target", customer);
    const auto remote = AddObject(model, PERObjectType::Synonym, QStringLiteral("RemoteStock"), dbo);
    SetFlag(remote.get(), "NotInList", true);
    SetText(remote.get(), "BaseObject", QStringLiteral("Warehouse.dbo.Stock"));
    SetText(remote.get(), "BeforeScript", QStringLiteral("-- the warehouse database is linked"));
}

void SqlServerTest::AddRoles(TPERModel* model, IQuilBase* sales, IQuilBase* customer, IQuilBase* order)
{
    auto* root = static_cast<IQuilBase*>(static_cast<TModel*>(model));
    const auto clerk = root->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Clerk"));
    const auto manager = root->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("Manager"));
    const auto ann = root->CreateNewObject(PERObjectType::User, QStringLiteral("Ann"));
    for (IQuilBase* member : {ann.get(), manager.get()}) {
        clerk->LinkObject(member, QByteArray(), 1);
        member->LinkObject(clerk.get(), QByteArray(), 0);
    }
    const auto definition = com::Query<IUserRightDefSupport>(model->GetModelDef());
    const auto named = [](const com::Ptr<IQuilList>& list, const char* name) {
        return com::Query<IQuilBase>(list->FindByName(QLatin1String(name)));
    };
    const auto grant = named(definition->GetUserRightOperations(), "Grant");
    const auto deny = named(definition->GetUserRightOperations(), "Deny");
    const auto privilege = [&](const char* name) {
        return named(definition->GetUserRightObjectPrivileges(), name);
    };
    const auto withOption = [](const com::Ptr<IQuilBase>& record) {
        const auto relation = com::Query<IInstanceUserGroupRelation>(record);
        ASSERT_TRUE(relation && relation->GetRights()->GetCount() > 0);
        com::Query<IRight>(relation->GetRights()->Get(0))->SetGrantOption(true);
    };
    for (const char* name : {"SELECT", "INSERT"})
        EXPECT_TRUE(AddUserRight(root, customer, clerk.get(), privilege(name).get(), grant.get(), nullptr));
    EXPECT_TRUE(AddUserRight(root, ColumnNamed(customer, QStringLiteral("Name")).get(), ann.get(),
                             privilege("UPDATE").get(), grant.get(), nullptr));
    const auto denial = AddUserRight(root, order, ann.get(), privilege("DELETE").get(), deny.get(), nullptr);
    withOption(denial);
    QuilAOVariant procedures;
    model->GetPropertyValueByName(QStringLiteral("Procedures"), procedures);
    const auto place = com::Query<IQuilBase>(
        com::Query<IQuilList>(procedures.DispatchValue)->FindByName(QStringLiteral("PlaceOrder")));
    const auto execute =
        AddUserRight(root, place.get(), clerk.get(), privilege("EXECUTE").get(), grant.get(), manager.get());
    withOption(execute);
    EXPECT_TRUE(AddUserRight(root, sales, manager.get(), privilege("SELECT").get(), grant.get(), nullptr));
    EXPECT_TRUE(
        AddUserRight(root, clerk.get(), manager.get(), privilege("CONTROL").get(), grant.get(), nullptr));
    model->SetAfterScript(QStringLiteral("-- after the model"));
}

QString SqlServerTest::Generate(TPERModel* model)
{
    static int run = 0;
    const QString file = testsupport::TempPath(QStringLiteral("mssql%1.sql").arg(++run));
    GeneratorOf(model)->GenerateToFile(file);
    return QString::fromUtf8(testsupport::ReadFile(file));
}

QStringList Statements(const QString& script)
{
    QStringList statements;
    QString current;
    for (const QString& line : script.split(QStringLiteral("\r\n"))) {
        if (line.trimmed().compare(QLatin1String("go"), Qt::CaseInsensitive) == 0) {
            if (!current.trimmed().isEmpty()) statements << current.trimmed();
            current.clear();
            continue;
        }
        current += line + QLatin1Char('\n');
    }
    if (!current.trimmed().isEmpty()) statements << current.trimmed();
    return statements;
}

FluffResult ParseTsql(const QStringList& statements)
{
    FluffResult result;
    const QString folder =
        testsupport::TempPath(QStringLiteral("fluff%1").arg(QRandomGenerator::global()->generate()));
    QDir().mkpath(folder);
    QStringList files;
    for (int i = 0; i < statements.size(); ++i) {
        files << folder + QStringLiteral("/s%1.sql").arg(i, 4, 10, QLatin1Char('0'));
        testsupport::WriteFile(files.back(), (statements[i] + QLatin1Char('\n')).toUtf8());
    }
    QProcess fluff;
    fluff.setProcessChannelMode(QProcess::MergedChannels);
    fluff.start(QStringLiteral("/usr/bin/python3"),
                QStringList{QStringLiteral(ZMR_FIXTURES_DIR "/../sqlgen_mssql/tsql_parse.py")} + files);
    if (!fluff.waitForFinished(600000)) {
        result.Output = QStringLiteral("sqlfluff did not run: ") + fluff.errorString();
        return result;
    }
    result.Output = QString::fromUtf8(fluff.readAll());
    int answered = 0;
    for (const QString& line : result.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList words = line.split(QLatin1Char(' '));
        const int index = words.size() >= 2 ? files.indexOf(words[1]) : -1;
        if (index < 0) continue;
        ++answered;
        if (words[0] != QLatin1String("ok")) result.Rejected << statements[index];
    }
    result.Ran = fluff.exitCode() == 0 && answered == statements.size();
    return result;
}

} // namespace mssqltest
