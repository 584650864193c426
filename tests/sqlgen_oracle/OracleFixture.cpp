#include "tests/sqlgen_oracle/OracleFixture.h"

#include "model/Model.h"
#include "model/ModelTitle.h"
#include "model/objecttypes/SelectedOTPs.h"
#include "physical/PERMembers.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERGrant.h"
#include "physical/PERProcedureIntf.h"
#include "physical/PERUserIntf.h"
#include "tests/physical/ViewFixture.h"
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
    for (const char* entry : {"BeforeScript", "AfterScript", "UserGroups", "InstanceUserGroupRelations"})
        Select(ModelClass(), QString::fromLatin1(entry), QString());
    // The classes of the program objects take their entries from the first object of each list.
    const auto firstClass = [this](const char* list) {
        QuilAOVariant value;
        FModel->GetPropertyValueByName(QString::fromLatin1(list), value);
        const auto objects = com::Query<IQuilList>(value.DispatchValue);
        if (!objects || objects->GetCount() == 0) return QString();
        return dynamic_cast<TQuilAO*>(com::Query<IQuilBase>(objects->Get(0))->AsObject())->GetScriptClassName();
    };
    const struct {
        const char* List;
        std::initializer_list<const char*> Entries;
    } rows[] = {
        {"Views", {"Triggers"}},
        {"MaterializedViews", {"PhysicalProp", "TableProp", "IndexSQL"}},
        {"Packages", {"Specification", "BodyDefinition"}},
        {"UserDataTypes",
         {"ObjectTypeSpecification", "ObjectTypeBodyDefinition", "VarrayDefinition", "NestedTableDefinition"}},
    };
    for (const auto& row : rows) {
        const QString className = firstClass(row.List);
        if (className.isEmpty()) continue;
        for (const char* entry : row.Entries)
            Select(className, QString::fromLatin1(entry),
                   QLatin1String(entry) == QLatin1String("Triggers") ? choice : QString());
    }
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
    BuildProgramObjects(m);
    m.FixHeader();
}

void BuildProgramObjects(OracleModel& m)
{
    TPERModel* model = m.Model();
    const auto customer = com::Query<IQuilBase>(model->GetEntities()->FindByName(QStringLiteral("CUSTOMER")));
    const auto orders = com::Query<IQuilBase>(model->GetEntities()->FindByName(QStringLiteral("ORDERS")));
    const auto lines = com::Query<IQuilBase>(model->GetEntities()->FindByName(QStringLiteral("ORDER_LINES")));
    com::Ptr<IQuilBase> edition;
    QuilAOVariant editions;
    m->GetPropertyValueByName(QStringLiteral("Editions"), editions);
    if (const auto list = com::Query<IQuilList>(editions.DispatchValue); list && list->GetCount() > 0)
        edition = com::Query<IQuilBase>(list->Get(0));
    const auto inEdition = [&edition](IQuilBase* object) {
        if (edition) SetObject(object, "Edition", edition.get());
    };

    // Check constraints of a table and of a column.
    const auto tableCheck = orders->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_ORDERS_AMOUNT"));
    com::Query<IPERCheckConstraint>(tableCheck)->SetSQL(QStringLiteral("\"AMOUNT\" >= 0"));
    const auto qty = m.Column(lines.get(), QStringLiteral("QTY"));
    const auto columnCheck = qty->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_QTY"));
    com::Query<IPERCheckConstraint>(columnCheck)->SetSQL(QStringLiteral("\"QTY\" > 0"));

    // Table triggers: a row trigger on some events, and a compound one that follows it, disabled.
    const auto before = orders->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("T_ORDERS_BIU"));
    Set(before.get(), "Fire", QStringLiteral("BEFORE"));
    SetFlag(before.get(), "EventInsert", true);
    SetFlag(before.get(), "EventUpdate", true);
    Set(before.get(), "EventUpdateColumns", QStringLiteral("AMOUNT"));
    Set(before.get(), "Referencing_new", QStringLiteral("NEW_ROW"));
    SetFlag(before.get(), "EachRow", true);
    Set(before.get(), "WhenCondition", QStringLiteral("NEW_ROW.AMOUNT < 0"));
    com::Query<IPERTrigger>(before)->SetSQL(QStringLiteral("BEGIN\r\n  :NEW_ROW.AMOUNT := 0;\r\nEND;"));
    inEdition(before.get());
    const auto audit = orders->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("T_ORDERS_AUDIT"));
    Set(audit.get(), "Fire", QStringLiteral("COMPOUND"));
    SetFlag(audit.get(), "EventDelete", true);
    Set(audit.get(), "Follows", QStringLiteral("T_ORDERS_BIU"));
    SetFlag(audit.get(), "IsEnable", false);
    Set(audit.get(), "TriggerOrderingType", QStringLiteral("PRECEDES"));
    com::Query<IPERTrigger>(audit)->SetSQL(
        QStringLiteral("COMPOUND TRIGGER\r\n  BEFORE EACH ROW IS\r\n  BEGIN\r\n    NULL;\r\n  END BEFORE EACH ROW;\r\nEND;"));

    // A view built from its columns, with a hint, a read-only restriction and an INSTEAD OF trigger.
    const auto view = phystest::NewView(model, QStringLiteral("V_CUSTOMER_ORDERS"));
    const auto fromCustomer = phystest::SelectFrom(model, view.get(), customer.get());
    fromCustomer->SetAlias(QStringLiteral("C"));
    const auto fromOrders = phystest::SelectFrom(model, view.get(), orders.get());
    fromOrders->SetAlias(QStringLiteral("O"));
    phystest::AddViewColumn(view.get(), fromCustomer.get(), m.Column(customer.get(), QStringLiteral("NAME")).get());
    phystest::AddViewColumn(view.get(), fromOrders.get(), m.Column(orders.get(), QStringLiteral("AMOUNT")).get(),
                            QStringLiteral("ORDER_AMOUNT"));
    view->SetWhereText(QStringLiteral("\"C\".\"CUSTOMER_ID\" = \"O\".\"CUSTOMER_ID\""));
    const auto viewBase = com::Query<IQuilBase>(view);
    Set(viewBase.get(), "HintComment", QStringLiteral("/*+ FIRST_ROWS */"));
    SetFlag(viewBase.get(), "IsRestriction", true);
    Set(viewBase.get(), "Restriction", QStringLiteral("RO"));
    Set(viewBase.get(), "Constraint", QStringLiteral("RO_CUSTOMER_ORDERS"));
    inEdition(viewBase.get());
    const auto instead = viewBase->CreateNewObject(PERObjectType::TriggerView, QStringLiteral("T_V_CUSTOMER_ORDERS_II"));
    Set(instead.get(), "Fire", QStringLiteral("INSTEAD_OF"));
    SetFlag(instead.get(), "EventInsert", true);
    SetFlag(instead.get(), "EachRow", true);
    com::Query<IPERTrigger>(instead)->SetSQL(QStringLiteral("BEGIN\r\n  NULL;\r\nEND;"));

    // A view of its own SELECT text, forced, with aliases and a check option.
    const auto textView = phystest::NewView(model, QStringLiteral("V_CODES"));
    textView->SetSelectInViewsAsText(true);
    textView->SetSQL(QStringLiteral("SELECT \"CODE\", \"LABEL\" FROM \"CODES\" WHERE \"CODE\" > 0"));
    const auto textBase = com::Query<IQuilBase>(textView);
    SetFlag(textBase.get(), "Force", true);
    Set(textBase.get(), "Aliases", QStringLiteral("CODE, LABEL"));
    SetFlag(textBase.get(), "IsRestriction", true);
    Set(textBase.get(), "Restriction", QStringLiteral("CO"));

    // A materialized view refreshed on commit.
    const auto mview = model->CreateNewObject(PERObjectType::MaterializedView, QStringLiteral("MV_CUSTOMER_TOTALS"));
    com::Query<IPERMaterializedView>(mview)->SetSQL(
        QStringLiteral("AS SELECT \"CUSTOMER_ID\", SUM(\"AMOUNT\") \"TOTAL\" FROM \"ORDERS\" GROUP BY \"CUSTOMER_ID\""));
    Set(mview.get(), "MVPropBuildMode", QStringLiteral("IMMEDIATE"));
    Set(mview.get(), "RefreshType", QStringLiteral("FAST"));
    Set(mview.get(), "RefreshModeOn", QStringLiteral("COMMIT"));
    SetFlag(mview.get(), "RefreshUsingTrustedConstraints", true);
    Set(mview.get(), "QueryRewrite", QStringLiteral("ENABLE"));
    Set(mview.get(), "IndexSQL",
        QStringLiteral("CREATE INDEX \"IX_MV_CUSTOMER\" ON \"MV_CUSTOMER_TOTALS\" (\"CUSTOMER_ID\")\r\n/"));

    // A procedure, a function and a wrapped function.
    const auto procedure = model->CreateNewObject(PERObjectType::Procedure, QStringLiteral("P_CLEAR_ORDER"));
    Set(procedure.get(), "ArgumentList", QStringLiteral("P_ID IN NUMBER"));
    SetFlag(procedure.get(), "InvokerRights", true);
    com::Query<IPERStoredProcedure>(procedure)->SetSQL(
        QStringLiteral("AS\r\nBEGIN\r\n  DELETE FROM \"ORDERS\" WHERE \"ORDER_ID\" = P_ID;\r\nEND;"));
    inEdition(procedure.get());
    const auto function = model->CreateNewObject(PERObjectType::Function, QStringLiteral("F_CUSTOMER_TOTAL"));
    Set(function.get(), "ArgumentList", QStringLiteral("P_CUSTOMER IN NUMBER"));
    Set(function.get(), "ArgumentReturnList", QStringLiteral("NUMBER"));
    SetFlag(function.get(), "Deterministic", true);
    SetFlag(function.get(), "Noneditionable", true);
    com::Query<IPERFunction>(function)->SetSQL(
        QStringLiteral("AS\r\n  V NUMBER;\r\nBEGIN\r\n  SELECT SUM(\"AMOUNT\") INTO V FROM \"ORDERS\" WHERE "
                       "\"CUSTOMER_ID\" = P_CUSTOMER;\r\n  RETURN V;\r\nEND;"));
    const auto wrapped = model->CreateNewObject(PERObjectType::Function, QStringLiteral("F_WRAPPED"));
    SetFlag(wrapped.get(), "Wrapped", true);

    // A package with specification and body.
    const auto package = m.Custom(52000, QStringLiteral("PKG_SHOP"));
    Set(package.get(), "Specification", QStringLiteral("AS\r\n  PROCEDURE TOUCH;\r\nEND PKG_SHOP;"));
    Set(package.get(), "BodyDefinition",
        QStringLiteral("AS\r\n  PROCEDURE TOUCH IS BEGIN NULL; END;\r\nEND PKG_SHOP;"));

    // An object type and a VARRAY type.
    const auto address = model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("T_ADDRESS"));
    Set(address.get(), "TType", QStringLiteral("OT"));
    Set(address.get(), "ObjectTypeSpecification",
        QStringLiteral("AS OBJECT (\r\n  STREET VARCHAR2(60),\r\n  MEMBER FUNCTION LABEL RETURN VARCHAR2\r\n);"));
    Set(address.get(), "ObjectTypeBodyDefinition",
        QStringLiteral("AS\r\n  MEMBER FUNCTION LABEL RETURN VARCHAR2 IS BEGIN RETURN STREET; END;\r\nEND;"));
    inEdition(address.get());
    const auto codes = model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("T_CODES"));
    Set(codes.get(), "TType", QStringLiteral("VT"));
    Set(codes.get(), "VarrayDefinition", QStringLiteral("AS VARRAY(10) OF NUMBER;"));

    // A role with a member and grants on a table, a column and a function.
    const auto role = model->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("R_CLERK"));
    const auto ann = model->CreateNewObject(PERObjectType::User, QStringLiteral("U_ANN"));
    com::Query<IUserGroupRelation>(role)->LinkObject(ann.get(), QByteArray(), 1);
    ann->LinkObject(role.get(), QByteArray(), 0);
    const auto definition = com::Query<IUserRightDefSupport>(m->GetDatabaseDef());
    const auto named = [](const com::Ptr<IQuilList>& list, const char* name) {
        return com::Query<IQuilBase>(list->FindByName(QLatin1String(name)));
    };
    const auto grantOp = named(definition->GetUserRightOperations(), "Grant");
    const auto privileges = definition->GetUserRightObjectPrivileges();
    for (const char* privilege : {"SELECT", "UPDATE"})
        AddUserRight(model, customer.get(), role.get(), named(privileges, privilege).get(), grantOp.get(), nullptr);
    AddUserRight(model, m.Column(customer.get(), QStringLiteral("NOTE")).get(), ann.get(),
                 named(privileges, "UPDATE").get(), grantOp.get(), nullptr);
    const auto execute = AddUserRight(model, function.get(), ann.get(), named(privileges, "EXECUTE").get(),
                                      grantOp.get(), nullptr);
    if (const auto grant = com::Query<IInstanceUserGroupRelation>(execute))
        if (grant->GetRights()->GetCount() > 0)
            com::Query<IRight>(grant->GetRights()->Get(0))->SetGrantOption(true);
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
