// The table steps of the SQL Server generator: tables and columns, check constraints, keys, indexes,
// full-text indexes, relationships, descriptions and extended properties.

#include "core/QuilLog.h"
#include "physical/PERMembers.h"
#include "sqlgen/base/SelectionQueries.h"
#include "sqlgen/mssql/MSObjects.h"
#include "sqlgen/mssql/PERCodeGeneratorMS.h"

#include <QRegularExpression>

#include <algorithm>

using namespace mssqlgen;

namespace mssqltables {

const QString kNl = QStringLiteral("\r\n");

// The object whose data type and type properties a column takes: its domain, else itself.
TQuilAO* TypeObject(TQuilAO* column)
{
    TQuilAO* domain = Object(column, "Domain");
    return domain ? domain : column;
}

// A column property with an override flag: the column's own when "<name>_override" is on.
TQuilAO* OverrideSource(TQuilAO* column, const char* name)
{
    const QByteArray flag = QByteArray(name) + "_override";
    return Flag(column, flag.constData()) ? column : TypeObject(column);
}

QString DataTypeCaption(TQuilAO* typeObject)
{
    TQuilAO* type = Object(typeObject, "DataType");
    return type ? Text(type, "Caption") : QString();
}

bool HasItems(TQuilAO* object, const char* list)
{
    return !List(object, list).empty();
}

TQuilAO* OwnerTable(TQuilAO* object)
{
    return OwnerOf(object);
}

QString Expand(TQuilAO* object, const char* name)
{
    // Texts are written as the user wrote them; macro expansion is not available to the generators.
    return Text(object, name);
}

// The placement of a filegroup: [PRIMARY] whatever the quotation, other names as quoted.
QString FilegroupName(TPERCodeGeneratorMS& g, TQuilAO* filegroup)
{
    const QString name = NameOf(filegroup);
    return name == QLatin1String("PRIMARY") ? QStringLiteral("[PRIMARY]") : g.QuoteName(name);
}

// The entries of a change list (a string list object): its lines, "name=value" or bare.
QStringList ChangeEntries(TQuilAO* changes)
{
    if (!changes) return QStringList();
    QString text = Text(changes, "Text");
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString ChangeEntry(TQuilAO* changes, const QString& name)
{
    for (const QString& entry : ChangeEntries(changes))
        if (entry.startsWith(name + QLatin1Char('='))) return entry.mid(name.size() + 1);
    return QString();
}

} // namespace mssqltables

using namespace mssqltables;

// ---- tables -------------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CodeEntity(const TMSStepArgs& a)
{
    TQuilAO* table = a.Object;
    if (!table) return QString();
    const QString modelClass = ModelClass();
    if (a.Flag & 1) {
        if (!DropSelected(modelClass, "Entities") && !IgnoreSelection) return QString();
        return DropTableStatement(table, a.Flag);
    }
    if (!CreateSelected(modelClass, "Entities") && !IgnoreSelection) return QString();
    QString text = CreateTableBlock(table, a.Flag);
    QString bindings;
    for (TQuilAO* column : List(table, "Attributes")) {
        const QString binding = Step("BindDefaultRule", column);
        if (binding.isEmpty()) continue;
        if (bindings.isEmpty()) bindings += kNl;
        bindings += binding + kNl;
    }
    text += bindings;
    text += CodeEntityDescriptions(table);
    text += CodeEntityExtendedProperties(table);
    const QString after = Expand(table, "AfterScript");
    if (!after.isEmpty()) text += kNl + kNl + after;
    text += CodeEntityIndexes(table);
    text += CodeEntityKeys(table);
    text += CodeEntityFulltextIndex(table);
    text += CodeEntityTriggers(table);
    return text;
}

QString TPERCodeGeneratorMS::DropTableStatement(TQuilAO* table, std::int32_t flag)
{
    QString text;
    if (flag & 2) {
        text += kNl + QStringLiteral("-- Drop tables section ") + QString(51, QLatin1Char('-')) + kNl + kNl;
        Progress(QStringLiteral("Drop tables"));
    }
    const QString name = QuotedFullName(table);
    if (DropChecking)
        text += QStringLiteral("if exists (select * from sys.tables where object_id = object_id('") +
                Lit(name) + QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsUserTable') = 1)") + kNl +
                QLatin1Char('\t');
    return text + QStringLiteral("DROP TABLE ") + name + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CreateTableBlock(TQuilAO* table, std::int32_t flag)
{
    QString text;
    if (flag & 2) {
        text += kNl + QStringLiteral("-- Create tables section ") + QString(49, QLatin1Char('-')) + kNl;
        Progress(QStringLiteral("Create tables"));
    }
    const QString before = Expand(table, "BeforeScript");
    if (!before.isEmpty()) text += kNl + before + kNl;
    text += kNl + QStringLiteral("-- Table ") + LineCommentText(Text(table, "FullName")) + kNl + kNl;
    text += StepTable(table, QString(), nullptr);
    Progress(QStringLiteral(" - table ") + QuotedFullName(table));
    text += Step("DisabledCheckConstraint", table);
    return text;
}

QString TPERCodeGeneratorMS::CreateTable(const TMSStepArgs& a)
{
    TQuilAO* table = a.Object;
    if (!table) return QString();
    const bool renamed = !a.Text.isEmpty();
    QString text = QStringLiteral("CREATE TABLE ");
    text += renamed ? GetSchema(table) + QuoteName(a.Text) : QuotedFullName(table);
    text += kNl + QLatin1Char('(');
    const auto columns = List(table, "Attributes");
    for (std::size_t i = 0; i < columns.size(); ++i) {
        text += kNl + QLatin1Char(' ') + StepAttribute(columns[i], a.Changes, !renamed);
        if (i + 1 < columns.size()) text += QLatin1Char(',');
    }
    if (!renamed) {
        for (TQuilAO* check : List(table, "CheckConstraints")) {
            if (!Flag(check, "GenerateCode")) continue;
            const QString body = Text(check, "AsText");
            if (body.isEmpty()) continue;
            if (!columns.empty()) text += QLatin1Char(',') + kNl;
            text += QStringLiteral("  CONSTRAINT ") + QuotedName(check) + QStringLiteral(" CHECK");
            if (Flag(check, "NotForReplication")) text += QStringLiteral(" NOT FOR REPLICATION");
            text += QStringLiteral(" (") + body + QLatin1Char(')');
        }
    }
    TQuilAO* filestreamKey = nullptr;
    if (Version() >= 2008) {
        TQuilAOVariantList params;
        params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(table)));
        QuilAOVariant found;
        CallFunction(QStringLiteral("KeyForFilestreamDetector"), params, found);
        filestreamKey = found.DispatchValue ? AO(found.DispatchValue.get()) : nullptr;
        if (filestreamKey) {
            const bool primary = Flag(filestreamKey, "IsPrimaryKey");
            text += QLatin1Char(',') + kNl + QLatin1Char(' ') +
                    Step(primary ? "CreatePrimaryKey_core" : "CreateAlternateKey_core", filestreamKey);
        }
    }
    const QString tableClass = table->GetScriptClassName();
    if (OrderDetail(2010) == 2 && IsCreateAnyKeysSelected(GetSelectedOTPs().get(), tableClass)) {
        for (TQuilAO* key : List(table, "Keys")) {
            if (!IsKeyGenerable(key)) continue;
            if (Flag(key, "IsPrimaryKey")) {
                if (IsCreatePrimaryKeysSelected(GetSelectedOTPs().get(), tableClass))
                    text += QLatin1Char(',') + kNl + QLatin1Char(' ') + Step("CreatePrimaryKey_core", key);
            } else if (IsCreateAlternateKeysSelected(GetSelectedOTPs().get(), tableClass)) {
                text += QLatin1Char(',') + kNl + QLatin1Char(' ') + Step("CreateAlternateKey_core", key);
            }
        }
    }
    text += kNl + QLatin1Char(')');
    text += DataSpaceClause(table, false, true, a.Changes);
    if (Version() >= 2008) {
        const QString compression = CompressionOption(table);
        if (!compression.isEmpty()) text += kNl + QStringLiteral("WITH (") + compression + QLatin1Char(')');
    }
    return text + GetTerminatorOnNewLine();
}

// The ON clause of a table, key or index: a filegroup when RBDataSpace is 1, else a partition scheme.
// The table form starts at the line, the key and index forms with a blank; a table quotes its
// partition column.
QString TPERCodeGeneratorMS::DataSpaceClause(TQuilAO* object, bool indexForm, bool quoteColumn,
                                             TQuilAO* changes)
{
    const QString on = indexForm ? QStringLiteral(" ON ") : QStringLiteral("ON ");
    QString text;
    const bool table = !indexForm;
    if (Int(object, "RBDataSpace") == 1) {
        if (TQuilAO* filegroup = Object(object, "Filegroup"))
            text += kNl + on + FilegroupName(*this, filegroup);
        if (table)
            if (TQuilAO* textGroup = Object(object, "TextFilegroupDisp"))
                text += kNl + QStringLiteral("TEXTIMAGE_ON ") + FilegroupName(*this, textGroup);
        if (Version() >= 2008)
            if (TQuilAO* stream = Object(object, "FilestreamFilegroup"))
                text += kNl + (table ? QStringLiteral("FILESTREAM_ON ") : QStringLiteral(" FILESTREAM_ON ")) +
                        QuotedName(stream);
        return text;
    }
    const QStringList entries = ChangeEntries(changes);
    bool flagEntry = false;
    bool bareFlag = false;
    for (const QString& entry : entries) {
        if (entry == QLatin1String("FLAG_PartitionScheme")) bareFlag = true;
        if (entry.startsWith(QLatin1String("FLAG_PartitionScheme="))) flagEntry = true;
    }
    if (TQuilAO* scheme = Object(object, "PartitionScheme"))
        if (!(table && flagEntry)) {
            const QString column = Text(object, "PartitionColumnName");
            text += kNl + on + QuotedName(scheme) + QLatin1Char('(') +
                    (quoteColumn ? QuoteName(column) : column) + QLatin1Char(')');
        }
    if (Version() >= 2008)
        if (TQuilAO* stream = Object(object, "FilestreamPartitionScheme"))
            if (!(table && bareFlag))
                text += kNl + (table ? QStringLiteral("FILESTREAM_ON ") : QStringLiteral(" FILESTREAM_ON ")) +
                        QuotedName(stream);
    return text;
}

QString TPERCodeGeneratorMS::CompressionOption(TQuilAO* object)
{
    if (Flag(object, "IsPartitionCompression")) {
        QString text = Text(object, "PartitionCompression");
        while (!text.isEmpty() && text.back().isSpace())
            text.chop(1);
        return text;
    }
    const QString type = Text(object, "CompressionType").trimmed();
    // An empty type is no compression, as NONE is.
    if (type.isEmpty() || type == QLatin1String("NONE")) return QString();
    return QStringLiteral("DATA_COMPRESSION = ") + type;
}

QString TPERCodeGeneratorMS::CreateAttribute(const TMSStepArgs& a)
{
    TQuilAO* column = a.Object;
    if (!column) return QString();
    TQuilAO* typeObject = TypeObject(column);
    TQuilAO* dataType = Object(typeObject, "DataType");
    const QString caption = dataType ? Text(dataType, "Caption") : QString();
    const bool v2008 = Version() >= 2008;
    QString text = QuotedName(column);
    bool computed = false;
    bool persisted = false;
    bool columnSet = false;
    if (dataType) {
        const bool rowversion = GenerateRowversion && caption == QLatin1String("TimeStamp");
        if (rowversion) text += QStringLiteral(" Rowversion");
        const bool noType = caption == QLatin1String("Computed Column") ||
                            (v2008 && caption == QLatin1String("Xml Column_Set"));
        if (!rowversion && !noType) {
            TQuilAOVariantList params;
            params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(typeObject)));
            QuilAOVariant typeText;
            dataType->CallFunction(QStringLiteral("GetDataTypeAsText"), params, typeText);
            text += QLatin1Char(' ') + QuilAOVariantText(typeText);
        }
        if (caption == QLatin1String("XML")) {
            TQuilAO* source = OverrideSource(column, "XMLSchemaCollection");
            if (TQuilAO* collection = Object(source, "XMLSchemaCollection")) {
                text += QStringLiteral(" (");
                if (Text(source, "XMLContentDocument") == QLatin1String("DOCUMENT"))
                    text += QStringLiteral("DOCUMENT ");
                text += QuotedFullName(collection) + QLatin1Char(')');
            }
        }
        if (caption == QLatin1String("Computed Column")) {
            TQuilAO* source = OverrideSource(column, "ComputedColumn");
            computed = true;
            persisted = Flag(source, "PersistedComputed");
            text += QStringLiteral(" AS ") + Text(source, "ComputedColumn");
            if (persisted) text += QStringLiteral(" PERSISTED");
        } else if (v2008 && caption == QLatin1String("Xml Column_Set")) {
            text += QStringLiteral(" XML COLUMN_SET FOR ALL_SPARSE_COLUMNS");
            columnSet = true;
        } else {
            if (v2008 && caption == QLatin1String("VarBinary(max)") && Flag(column, "Filestream"))
                text += QStringLiteral(" FILESTREAM");
            const QString collate = Text(OverrideSource(column, "Collate"), "Collate");
            if (!collate.isEmpty()) text += QStringLiteral(" COLLATE ") + collate;
        }
    }
    if (!dataType && !Object(typeObject, "UserDataType") && !Object(typeObject, "DictType"))
        Warn(QStringLiteral("Column without data type."),
             QStringLiteral("The column \"%1\" has no data type; its definition is not valid.")
                 .arg(NameOf(column)));
    for (const auto& [property, entryPrefix] :
         {std::pair<const char*, const char*>{"UserDataType", "U."}, {"DictType", "D."}}) {
        TQuilAO* type = Object(typeObject, property);
        if (!type) continue;
        const QString replaced =
            ChangeEntry(a.Changes, QString::fromLatin1(entryPrefix) +
                                       BaseOf(column)->GetId().toString(QUuid::WithBraces).toUpper());
        text += QLatin1Char(' ') +
                (replaced.isEmpty() ? QuotedFullName(type) : GetSchema(type) + QuoteName(replaced));
    }
    const QString defaultValue = Text(column, "DefaultValueAsText");
    if (!Flag(column, "IsDefaultObject") && !defaultValue.isEmpty()) {
        const QString constraint = Text(column, "DefaultConstraintName");
        if (!constraint.isEmpty()) text += QStringLiteral(" CONSTRAINT ") + QuoteName(constraint);
        text += QStringLiteral(" DEFAULT ") + defaultValue;
    }
    TQuilAO* identity = OverrideSource(column, "Identity");
    if (Flag(identity, "Identity")) {
        text += QStringLiteral(" IDENTITY");
        QString seed = Text(identity, "IdentitySeed").trimmed();
        QString increment = Text(identity, "IdentityIncrement").trimmed();
        if (!seed.isEmpty() || !increment.isEmpty()) {
            if (seed.isEmpty()) seed = QStringLiteral("1");
            if (increment.isEmpty()) increment = QStringLiteral("1");
            text += QLatin1Char('(') + seed + QLatin1Char(',') + increment + QLatin1Char(')');
        }
        if (Flag(identity, "IdentityNotForReplication")) text += QStringLiteral(" NOT FOR REPLICATION");
    }
    if (Flag(OverrideSource(column, "RowGuidCol"), "RowGuidCol")) text += QStringLiteral(" ROWGUIDCOL");
    if (v2008 && Flag(column, "Sparse") && dataType) {
        // Compared with the captions the definitions give their types.
        static const QStringList noSparse = {"Geography", "Geometry",  "Image",           "NText",
                                             "Text",      "TimeStamp", "Computed Column", "Xml Column_Set"};
        if (!noSparse.contains(caption)) text += QStringLiteral(" SPARSE");
    }
    if (!columnSet) {
        if (!computed)
            text += Flag(column, "NotNull") ? QStringLiteral(" NOT NULL") : QStringLiteral(" NULL");
        else if (persisted && Flag(column, "NotNull"))
            text += QStringLiteral(" NOT NULL");
    }
    if (a.Check) text += Step("GenerateCheckConstraints", column);
    return text;
}

QString TPERCodeGeneratorMS::DisabledCheckConstraint(const TMSStepArgs& a)
{
    TQuilAO* table = a.Object;
    if (!table) return QString();
    std::vector<TQuilAO*> checks = List(table, "CheckConstraints");
    for (TQuilAO* column : List(table, "Attributes"))
        for (TQuilAO* check : List(column, "CheckConstraints"))
            checks.push_back(check);
    QString text;
    for (TQuilAO* check : checks) {
        if (!Flag(check, "DisabledConstraint")) continue;
        if (text.isEmpty()) text += kNl + kNl;
        text += QStringLiteral("ALTER TABLE ") + QuotedFullName(table) +
                QStringLiteral(" NOCHECK CONSTRAINT ") + QuotedName(check) + GetTerminatorOnNewLine() + kNl;
    }
    return text;
}

QString TPERCodeGeneratorMS::GenerateCheckConstraints(const TMSStepArgs& a)
{
    TQuilAO* owner = a.Object;
    if (!owner) return QString();
    const std::int32_t type = TypeOf(owner);
    if (type != 2002 && type != 2003) return QString();
    std::vector<TQuilAO*> checks = List(owner, "CheckConstraints");
    if (type == 2003)
        if (TQuilAO* domain = Object(owner, "Domain"))
            for (TQuilAO* check : List(domain, "CheckConstraints"))
                checks.push_back(check);
    QString text;
    for (TQuilAO* check : checks) {
        if (!Flag(check, "GenerateCode")) continue;
        const QString body = Text(check, "AsText");
        if (body.isEmpty()) continue;
        text += kNl + QString(8, QLatin1Char(' '));
        const QString name = NameOf(check);
        if (TypeOf(check) == 2031 || OwnerOf(check) != owner) {
            if (GenerateCheckConstraintDomainNames && !name.isEmpty())
                text += QStringLiteral("CONSTRAINT ") + QuoteName(name) + QLatin1Char(' ');
        } else if (!name.isEmpty()) {
            text += QStringLiteral("CONSTRAINT ") + QuotedName(check) + QLatin1Char(' ');
        }
        text += QStringLiteral("CHECK");
        if (Flag(check, "NotForReplication")) text += QStringLiteral(" NOT FOR REPLICATION");
        text += QStringLiteral(" (") + body + QLatin1Char(')');
    }
    return text;
}

QString TPERCodeGeneratorMS::BindDefaultRule(const TMSStepArgs& a)
{
    TQuilAO* column = a.Object;
    if (!column) return QString();
    // A plain default value belongs to the column definition; only a default object is bound.
    TQuilAO* defaultObject = Flag(column, "IsDefaultObject") ? Object(column, "Default") : nullptr;
    TQuilAO* rule = Object(column, "RuleObject");
    if (!defaultObject && !rule) return QString();
    return Binding(defaultObject, rule,
                   QuotedFullName(OwnerTable(column)) + QLatin1Char('.') + QuotedName(column));
}

QString TPERCodeGeneratorMS::CodeEntityDescriptions(TQuilAO* table)
{
    if (!CreateComments || !UseQualifiedNames || !Object(table, "Schema")) return QString();
    QString text;
    if (!Expand(table, "Comments").isEmpty())
        text += kNl + kNl + Step("GenerateCommentToTable", table) + GetTerminatorOnNewLine();
    for (TQuilAO* column : List(table, "Attributes"))
        if (!Expand(column, "Comments").isEmpty())
            text += kNl + Step("GenerateCommentToTColumn", column) + GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CodeEntityExtendedProperties(TQuilAO* table)
{
    if (!CreateExtendedProperties || !UseQualifiedNames || !Object(table, "Schema")) return QString();
    QString text;
    if (HasItems(table, "ExtendedProperties")) text += kNl + Step("GenerateExtendedProperties", table);
    // A column's properties are written also when its table has none of its own.
    for (TQuilAO* column : List(table, "Attributes"))
        if (HasItems(column, "ExtendedProperties")) text += kNl + Step("GenerateExtendedProperties", column);
    return text;
}

// ---- keys ---------------------------------------------------------------------------------------

bool TPERCodeGeneratorMS::IsKeyGenerable(TQuilAO* key)
{
    if (!Flag(key, "GenerateCode") || !HasItems(key, "KeyItems")) return false;
    if (Version() < 2008) return true;
    TQuilAO* table = OwnerTable(key);
    if (!table) return true;
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(table)));
    QuilAOVariant found;
    CallFunction(QStringLiteral("KeyForFilestreamDetector"), params, found);
    TQuilAO* filestreamKey = found.DispatchValue ? AO(found.DispatchValue.get()) : nullptr;
    return filestreamKey != key;
}

TQuilAO* TPERCodeGeneratorMS::KeyForFilestream(TQuilAO* table)
{
    if (!table || Version() < 2008) return nullptr;
    bool filestream = false;
    TQuilAO* rowGuid = nullptr;
    for (TQuilAO* column : List(table, "Attributes")) {
        if (Flag(column, "Filestream")) filestream = true;
        if (!rowGuid) {
            TQuilAO* typeObject = TypeObject(column);
            TQuilAO* dict = Object(typeObject, "DictType");
            TQuilAO* dataType = Object(typeObject, "DataType");
            if (dict && Object(dict, "UserDataType")) continue;
            if (dict) dataType = Object(dict, "DataType");
            if (dataType && Text(dataType, "Caption") == QLatin1String("UniqueIdentifier") &&
                Flag(column, "RowGuidCol"))
                rowGuid = column;
        }
        if (filestream && rowGuid) break;
    }
    if (!filestream || !rowGuid) return nullptr;
    for (TQuilAO* key : List(table, "Keys")) {
        if (!Flag(key, "GenerateCode")) continue;
        const auto items = List(key, "KeyItems");
        if (items.size() == 1 && Object(items.front(), "Attribute") == rowGuid) return key;
    }
    return nullptr;
}

QString TPERCodeGeneratorMS::CreateKey_core(const TMSStepArgs& a)
{
    TQuilAO* key = a.Object;
    if (!key) return QString();
    QString text;
    const auto items = List(key, "KeyItems");
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == 0) text += QLatin1Char('(');
        TQuilAO* column = Object(items[i], "Attribute");
        text += column ? QuotedName(column) : QuotedName(items[i]);
        if (Flag(items[i], "SortDescending")) text += QStringLiteral(" DESC");
        text += i + 1 < items.size() ? QStringLiteral(",") : QStringLiteral(")");
    }
    const QString options = IndexOptions(key, 0, true);
    if (!options.isEmpty()) text += kNl + QStringLiteral(" WITH (") + options + QLatin1Char(')');
    return text + DataSpaceClause(key, true, false, nullptr);
}

// The WITH options of a key or index: FILLFACTOR with PAD_INDEX and IGNORE_DUP_KEY on one line,
// every further option on a line of its own. A lock option is written only when it is off.
QString TPERCodeGeneratorMS::IndexOptions(TQuilAO* object, std::int32_t flag, bool relational)
{
    QString options;
    const auto next = [&options](bool sameLine) {
        if (!options.isEmpty()) options += sameLine ? QStringLiteral(", ") : QStringLiteral(",") + kNl;
    };
    const QString fillFactor = Text(object, "FillFactor").trimmed();
    if (!fillFactor.isEmpty()) {
        if (Flag(object, "PadIndex")) options += QStringLiteral("PAD_INDEX = ON, ");
        options += QStringLiteral("FILLFACTOR = ") + fillFactor;
    }
    if (relational && Flag(object, "Ignore_dup_key")) {
        next(true);
        options += QStringLiteral("IGNORE_DUP_KEY = ON");
    }
    if (Flag(object, "StatisticsNorecompute")) {
        next(false);
        options += QStringLiteral("STATISTICS_NORECOMPUTE = ON");
    }
    if (!FlagOrTrue(object, "AllowRowLocks")) {
        next(false);
        options += QStringLiteral("ALLOW_ROW_LOCKS = OFF");
    }
    if (!FlagOrTrue(object, "AllowPageLocks")) {
        next(false);
        options += QStringLiteral("ALLOW_PAGE_LOCKS = OFF");
    }
    const QString more = Text(object, "IndexOptions").trimmed();
    if (!more.isEmpty()) {
        next(false);
        options += more;
    }
    if (flag == 1) {
        next(false);
        options += QStringLiteral("DROP_EXISTING = ON");
    }
    if (relational && Version() >= 2008) {
        const QString compression = CompressionOption(object);
        if (!compression.isEmpty()) {
            next(false);
            options += compression;
        }
    }
    return options;
}

QString TPERCodeGeneratorMS::CreatePrimaryKey_core(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    QString text = QStringLiteral("CONSTRAINT ") + QuotedName(a.Object) + QStringLiteral(" PRIMARY KEY ");
    if (!FlagOrTrue(a.Object, "Clustered")) text += QStringLiteral("NONCLUSTERED ");
    return text + Step("CreateKey_core", a.Object);
}

QString TPERCodeGeneratorMS::CreateAlternateKey_core(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    QString text = QStringLiteral("CONSTRAINT ") + QuotedName(a.Object) + QStringLiteral(" UNIQUE ");
    if (Flag(a.Object, "Clustered")) {
        // A table has one clustered index: a clustered primary key keeps it.
        bool taken = false;
        for (TQuilAO* key : List(OwnerTable(a.Object), "Keys"))
            taken = taken || (key != a.Object && Flag(key, "IsPrimaryKey") && IsKeyGenerable(key) &&
                              FlagOrTrue(key, "Clustered"));
        if (!taken) text += QStringLiteral("CLUSTERED ");
    }
    return text + Step("CreateKey_core", a.Object);
}

QString TPERCodeGeneratorMS::CreatePrimaryKey(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return QStringLiteral("ALTER TABLE ") + QuotedFullName(OwnerTable(a.Object)) + QStringLiteral(" ADD ") +
           Step("CreatePrimaryKey_core", a.Object);
}

QString TPERCodeGeneratorMS::CreateAlternateKey(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return QStringLiteral("ALTER TABLE ") + QuotedFullName(OwnerTable(a.Object)) + QStringLiteral(" ADD ") +
           Step("CreateAlternateKey_core", a.Object);
}

QString TPERCodeGeneratorMS::KeyDescriptionAndProperties(TQuilAO* key, TQuilAO* table)
{
    QString text;
    const bool schema = UseQualifiedNames && Object(table, "Schema");
    if (CreateComments && schema && !Expand(key, "Comments").isEmpty())
        text += kNl + Step("GenerateCommentToTKey", key) + GetTerminatorOnNewLine();
    if (CreateExtendedProperties && schema && HasItems(key, "ExtendedProperties"))
        text += kNl + Step("GenerateExtendedProperties", key);
    return text;
}

QString TPERCodeGeneratorMS::CodeEntityKeys(TQuilAO* table)
{
    const QString tableClass = table->GetScriptClassName();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    if (!IsCreateAnyKeysSelected(selection, tableClass)) return QString();
    const std::int32_t place = OrderDetail(2010);
    const auto keys = List(table, "Keys");
    QString text;
    if (place == 0) {
        const bool ahead = PrimaryKeyAhead(table);
        bool any = false;
        for (TQuilAO* key : keys)
            any = any || (IsKeyGenerable(key) && !(ahead && Flag(key, "IsPrimaryKey")));
        if (any)
            text += kNl + kNl + QStringLiteral("-- Add keys for table ") +
                    LineCommentText(Text(table, "FullName"));
        for (bool primary : {true, false}) {
            if (primary && ahead) continue;
            if (primary ? !IsCreatePrimaryKeysSelected(selection, tableClass)
                        : !IsCreateAlternateKeysSelected(selection, tableClass))
                continue;
            for (TQuilAO* key : keys)
                if (IsKeyGenerable(key) && Flag(key, "IsPrimaryKey") == primary)
                    text += kNl + kNl + Step(primary ? "CreatePrimaryKey" : "CreateAlternateKey", key) +
                            GetTerminatorOnNewLine();
        }
    }
    if (place == 0 || place == 2)
        for (TQuilAO* key : keys)
            if (Flag(key, "GenerateCode") && HasItems(key, "KeyItems"))
                text += KeyDescriptionAndProperties(key, table);
    return text;
}

QString TPERCodeGeneratorMS::CreateKeys(const TMSStepArgs&)
{
    const auto tables = List(Model(), "Entities");
    if (tables.empty()) return QString();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString tableClass = EntityClass();
    QString text;
    bool heading = false;
    for (TQuilAO* table : tables) {
        if (!IsGenerated(BaseOf(table)->GetId())) continue;
        for (bool primary : {true, false}) {
            if (primary ? !IsCreatePrimaryKeysSelected(selection, tableClass)
                        : !IsCreateAlternateKeysSelected(selection, tableClass))
                continue;
            // The primary key of a table with a spatial index came with its indexes.
            const bool moved = primary && PrimaryKeyAhead(table);
            for (TQuilAO* key : List(table, "Keys")) {
                if (!IsKeyGenerable(key) || Flag(key, "IsPrimaryKey") != primary) continue;
                const QString statement =
                    moved ? QString()
                          : kNl + Step(primary ? "CreatePrimaryKey" : "CreateAlternateKey", key) +
                                GetTerminatorOnNewLine();
                const QString described = statement + KeyDescriptionAndProperties(key, table);
                if (described.isEmpty()) continue;
                if (!heading) {
                    text += kNl + QStringLiteral("-- Create keys for tables section ") +
                            QString(49, QLatin1Char('-')) + kNl;
                    Progress(QStringLiteral("Create keys for tables"));
                    heading = true;
                }
                text += described;
            }
        }
    }
    return text + kNl;
}

QString TPERCodeGeneratorMS::DropKeys(const TMSStepArgs&)
{
    const auto tables = List(Model(), "Entities");
    if (tables.empty()) return QString();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString tableClass = EntityClass();
    QString text;
    bool heading = false;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        TQuilAO* table = *it;
        if (!IsGenerated(BaseOf(table)->GetId())) continue;
        for (bool primary : {true, false}) {
            if (primary ? !IsDropPrimaryKeysSelected(selection, tableClass)
                        : !IsDropAlternateKeysSelected(selection, tableClass))
                continue;
            for (TQuilAO* key : List(table, "Keys")) {
                if (!Flag(key, "GenerateCode") || !HasItems(key, "KeyItems") ||
                    Flag(key, "IsPrimaryKey") != primary)
                    continue;
                if (!heading) {
                    text += kNl + QStringLiteral("-- Drop keys for tables section ") +
                            QString(49, QLatin1Char('-')) + kNl;
                    Progress(QStringLiteral("Drop keys for tables"));
                    heading = true;
                }
                text += kNl;
                const QString tableName = QuotedFullName(table);
                if (DropChecking)
                    text +=
                        QStringLiteral("if exists (select * from sys.indexes where object_id = object_id('") +
                        Lit(tableName) + QStringLiteral("') and INDEXPROPERTY(object_id, '") +
                        Lit(NameOf(key)) + QStringLiteral("', 'IndexID') = index_id)") + kNl +
                        QLatin1Char('\t');
                text += QStringLiteral("ALTER TABLE ") + tableName + QStringLiteral(" DROP CONSTRAINT ") +
                        QuotedName(key) + GetTerminatorOnNewLine();
            }
        }
    }
    return text + kNl;
}

// ---- indexes ------------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateIndex(const TMSStepArgs& a)
{
    TQuilAO* index = a.Object;
    if (!index) return QString();
    TQuilAO* first = nullptr;
    for (TQuilAO* item : List(index, "IndexItems"))
        if ((first = Object(item, "Attribute"))) break;
    if (!first) return QString();
    if (Version() >= 2012) {
        const QString kind = Text(index, "IndexTypeMS");
        if (kind == QLatin1String("RELATIONAL")) return Step("CreateIndexRelational", index, a.Flag);
        if (kind == QLatin1String("XML")) return Step("CreateIndexXML", index, a.Flag);
        if (kind == QLatin1String("SPATIAL")) return Step("CreateIndexSpatial", index, a.Flag);
        if (kind == QLatin1String("COLUMNSTORE")) {
            QStringList columns;
            for (TQuilAO* item : List(index, "IndexItems"))
                if (TQuilAO* column = Object(item, "Attribute")) columns << QuotedName(column);
            QString text = QStringLiteral("CREATE COLUMNSTORE INDEX ") + QuotedName(index) +
                           QStringLiteral(" ON ") + QuotedFullName(OwnerTable(index)) + QStringLiteral(" (") +
                           columns.join(QLatin1Char(',')) + QLatin1Char(')');
            QString options = Text(index, "IndexOptions").trimmed();
            if (a.Flag == 1)
                options += (options.isEmpty() ? QString() : QStringLiteral(",") + kNl) +
                           QStringLiteral("DROP_EXISTING = ON");
            if (!options.isEmpty()) text += kNl + QStringLiteral(" WITH (") + options + QLatin1Char(')');
            return text + DataSpaceClause(index, true, false, nullptr);
        }
    }
    const QString caption = DataTypeCaption(TypeObject(first));
    if (caption == QLatin1String("XML")) return Step("CreateIndexXML", index, a.Flag);
    if (Version() >= 2008 && (caption == QLatin1String("Geometry") || caption == QLatin1String("Geography")))
        return Step("CreateIndexSpatial", index, a.Flag);
    return Step("CreateIndexRelational", index, a.Flag);
}

bool TPERCodeGeneratorMS::IsSpatialIndex(TQuilAO* index)
{
    if (!Flag(index, "GenerateCode")) return false;
    const auto items = List(index, "IndexItems");
    TQuilAO* column = items.empty() ? nullptr : Object(items.front(), "Attribute");
    if (!column) return false;
    const QString caption = DataTypeCaption(TypeObject(column));
    return caption == QLatin1String("Geometry") || caption == QLatin1String("Geography");
}

bool TPERCodeGeneratorMS::PrimaryKeyAhead(TQuilAO* table)
{
    const std::int32_t keyPlace = OrderDetail(2010);
    const std::int32_t indexPlace = OrderDetail(2012);
    if (Version() < 2008 || (keyPlace != 0 && keyPlace != 1)) return false;
    // The key moves only where the step that writes the indexes runs, so it is never lost: after
    // each table, or in the indexes section when the keys have their own section too.
    if (!CreateSelected(table->GetScriptClassName(), "Indexes")) return false;
    if (indexPlace == 0 && !CreateSelected(ModelClass(), "Entities") && !IgnoreSelection) return false;
    if (indexPlace != 0 && !(indexPlace == 1 && keyPlace == 1)) return false;
    for (TQuilAO* index : List(table, "Indexes"))
        if (IsSpatialIndex(index)) return true;
    return false;
}

QString TPERCodeGeneratorMS::CreateIndexSpatial(const TMSStepArgs& a)
{
    TQuilAO* index = a.Object;
    if (!index) return QString();
    QStringList columns;
    for (TQuilAO* item : List(index, "IndexItems"))
        if (TQuilAO* column = Object(item, "Attribute")) columns << QuotedName(column);
    if (columns.isEmpty()) return QString();
    QString text = QStringLiteral("CREATE SPATIAL INDEX ") + QuotedName(index) + QStringLiteral(" ON ") +
                   QuotedFullName(OwnerTable(index)) + QStringLiteral(" (") + columns.join(QLatin1Char(',')) +
                   QLatin1Char(')');
    // The option values are numbers and grid densities: any other text would become words of the
    // statement, so it is left out with a warning.
    const auto skipped = [&](const char* option, const QString& value) {
        Warn(QStringLiteral("Spatial index option skipped."),
             QStringLiteral("The %1 value \"%2\" of the index \"%3\" is not valid and is not generated.")
                 .arg(QString::fromLatin1(option), value, NameOf(index)));
    };
    const auto number = [](const QString& value) {
        bool ok = false;
        value.toDouble(&ok);
        return ok;
    };
    QStringList options;
    QStringList box;
    for (const char* name : {"SpatialXmin", "SpatialYmin", "SpatialXmax", "SpatialYmax"})
        box << Text(index, name).trimmed();
    if (!box.contains(QString())) {
        if (std::all_of(box.begin(), box.end(), number))
            options << QStringLiteral("BOUNDING_BOX = (") + box.join(QStringLiteral(", ")) + QLatin1Char(')');
        else
            skipped("BOUNDING_BOX", box.join(QStringLiteral(", ")));
    }
    QStringList levels;
    QStringList named;
    bool valid = true;
    for (int level = 1; level <= 4; ++level) {
        const QString value = Text(index, QStringLiteral("SpatialLevel%1").arg(level).toLatin1().constData())
                                  .trimmed()
                                  .toUpper();
        levels << value;
        if (value.isEmpty()) continue;
        if (value != QLatin1String("LOW") && value != QLatin1String("MEDIUM") &&
            value != QLatin1String("HIGH"))
            valid = false;
        named << QStringLiteral("LEVEL_%1 = ").arg(level) + value;
    }
    // Empty levels would leave empty places in the list: the levels given are named instead.
    if (!valid)
        skipped("GRIDS", levels.join(QStringLiteral(", ")));
    else if (named.size() == 4)
        options << QStringLiteral("GRIDS = (") + levels.join(QStringLiteral(", ")) + QLatin1Char(')');
    else if (!named.isEmpty())
        options << QStringLiteral("GRIDS = (") + named.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString cells = Text(index, "SpatialCellsPerObject").trimmed();
    if (!cells.isEmpty() && cells != QLatin1String("16")) {
        if (number(cells))
            options << QStringLiteral("CELLS_PER_OBJECT = ") + cells;
        else
            skipped("CELLS_PER_OBJECT", cells);
    }
    const QString rest = IndexOptions(index, a.Flag, false);
    if (!rest.isEmpty()) options << rest;
    if (!options.isEmpty())
        text += kNl + QStringLiteral(" WITH (") + options.join(QLatin1Char(',') + kNl) + QLatin1Char(')');
    TQuilAO* filegroup = Object(index, "Filegroup");
    if (Int(index, "RBDataSpace") == 1 && filegroup)
        text += kNl + QStringLiteral(" ON ") + FilegroupName(*this, filegroup);
    return text;
}

QString TPERCodeGeneratorMS::CreateIndexRelational(const TMSStepArgs& a)
{
    TQuilAO* index = a.Object;
    if (!index) return QString();
    QString text = QStringLiteral("CREATE ");
    if (Flag(index, "Unique")) text += QStringLiteral("UNIQUE ");
    if (Flag(index, "Clustered")) text += QStringLiteral("CLUSTERED ");
    text += QStringLiteral("INDEX ") + QuotedName(index) + QStringLiteral(" ON ") +
            QuotedFullName(OwnerTable(index)) + QStringLiteral(" (");
    QStringList items;
    for (TQuilAO* item : List(index, "IndexItems")) {
        TQuilAO* column = Object(item, "Attribute");
        if (!column) continue;
        items << QuotedName(column) + (Flag(item, "SortDescending") ? QStringLiteral(" DESC") : QString());
    }
    text += items.join(QLatin1Char(',')) + QLatin1Char(')');
    const QString include = Text(index, "IncludeCols").trimmed();
    if (!include.isEmpty()) text += kNl + QStringLiteral(" INCLUDE (") + include + QLatin1Char(')');
    if (Version() >= 2008) {
        const QString predicate = Text(index, "Predicate").trimmed();
        if (!predicate.isEmpty()) text += kNl + QStringLiteral(" WHERE ") + predicate;
    }
    const QString options = IndexOptions(index, a.Flag, true);
    if (!options.isEmpty()) text += kNl + QStringLiteral(" WITH (") + options + QLatin1Char(')');
    return text + DataSpaceClause(index, true, false, nullptr);
}

QString TPERCodeGeneratorMS::CreateIndexXML(const TMSStepArgs& a)
{
    TQuilAO* index = a.Object;
    if (!index) return QString();
    const QString using_ = Text(index, "UsingXMLIndex").trimmed();
    QString text = QStringLiteral("CREATE ") +
                   (using_.isEmpty() ? QStringLiteral("PRIMARY XML ") : QStringLiteral("XML ")) +
                   QStringLiteral("INDEX ") + QuotedName(index) + QStringLiteral(" ON ") +
                   QuotedFullName(OwnerTable(index)) + QStringLiteral(" (");
    QStringList items;
    for (TQuilAO* item : List(index, "IndexItems"))
        if (TQuilAO* column = Object(item, "Attribute")) items << QuotedName(column);
    text += items.join(QLatin1Char(',')) + QLatin1Char(')');
    if (!using_.isEmpty())
        text += kNl + QStringLiteral(" USING XML INDEX ") + QuoteName(using_) + QStringLiteral(" FOR ") +
                Text(index, "TypeSecXMLIndex");
    const QString options = IndexOptions(index, a.Flag, false);
    if (!options.isEmpty()) text += kNl + QStringLiteral(" WITH (") + options + QLatin1Char(')');
    return text;
}

QString TPERCodeGeneratorMS::CodeEntityIndexes(TQuilAO* table)
{
    if (!CreateSelected(table->GetScriptClassName(), "Indexes") || OrderDetail(2012) != 0) return QString();
    const auto indexes = List(table, "Indexes");
    QString text;
    bool any = false;
    for (TQuilAO* index : indexes)
        any = any || (Flag(index, "GenerateCode") && HasItems(index, "IndexItems"));
    // A table with a spatial index needs its primary key before the index.
    if (PrimaryKeyAhead(table)) {
        text += kNl + kNl + QStringLiteral("-- Add primary key for table ") +
                LineCommentText(Text(table, "FullName"));
        if (IsCreatePrimaryKeysSelected(GetSelectedOTPs().get(), table->GetScriptClassName()))
            for (TQuilAO* key : List(table, "Keys"))
                if (IsKeyGenerable(key) && Flag(key, "IsPrimaryKey"))
                    text += kNl + kNl + Step("CreatePrimaryKey", key) + GetTerminatorOnNewLine();
    }
    if (any)
        text += kNl + kNl + QStringLiteral("-- Create indexes for table ") +
                LineCommentText(Text(table, "FullName"));
    for (TQuilAO* index : indexes) {
        if (!Flag(index, "GenerateCode")) continue;
        const QString statement = Step("CreateIndex", index, 0);
        if (statement.isEmpty()) {
            Warn(QStringLiteral("Index skipped."),
                 QStringLiteral("The index \"%1\" has no columns and is not generated.").arg(NameOf(index)));
            continue;
        }
        text += kNl + kNl + statement + GetTerminatorOnNewLine();
    }
    const bool schema = UseQualifiedNames && Object(table, "Schema");
    for (TQuilAO* index : indexes)
        if (CreateComments && schema && Flag(index, "GenerateCode") && !Expand(index, "Comments").isEmpty())
            text += kNl + Step("GenerateCommentToTIndex", index) + GetTerminatorOnNewLine();
    for (TQuilAO* index : indexes)
        if (CreateExtendedProperties && schema && Flag(index, "GenerateCode") &&
            HasItems(index, "ExtendedProperties"))
            text += kNl + Step("GenerateExtendedProperties", index);
    return text;
}

QString TPERCodeGeneratorMS::CreateIndexes(const TMSStepArgs&)
{
    const auto tables = List(Model(), "Entities");
    QString text;
    if (!tables.empty() && CreateSelected(EntityClass(), "Indexes") &&
        !(OrderDetail(2012) != 1 && (CreateSelected(ModelClass(), "Entities") || IgnoreSelection))) {
        bool heading = false;
        const bool primaryKeys = IsCreatePrimaryKeysSelected(GetSelectedOTPs().get(), EntityClass());
        for (TQuilAO* table : tables) {
            if (!IsGenerated(BaseOf(table)->GetId())) continue;
            const bool schema = UseQualifiedNames && Object(table, "Schema");
            // With the keys in their own section too, a spatial index needs its table's primary key
            // here, before the index.
            if (OrderDetail(2010) == 1 && primaryKeys && PrimaryKeyAhead(table)) {
                if (!heading) {
                    text += kNl + QStringLiteral("-- Create indexes for tables section ") +
                            QString(49, QLatin1Char('-')) + kNl;
                    Progress(QStringLiteral("Create indexes for tables"));
                    heading = true;
                }
                text += kNl + QStringLiteral("-- Add primary key for table ") +
                        LineCommentText(Text(table, "FullName")) + QStringLiteral(" with Spatial Index");
                for (TQuilAO* key : List(table, "Keys"))
                    if (IsKeyGenerable(key) && Flag(key, "IsPrimaryKey"))
                        text += kNl + Step("CreatePrimaryKey", key) + GetTerminatorOnNewLine();
                text += kNl;
            }
            for (TQuilAO* index : List(table, "Indexes")) {
                if (!Flag(index, "GenerateCode")) continue;
                const QString statement = Step("CreateIndex", index, 0);
                if (statement.isEmpty()) {
                    Warn(QStringLiteral("Index skipped."),
                         QStringLiteral("The index \"%1\" has no columns and is not generated.")
                             .arg(NameOf(index)));
                    continue;
                }
                if (!heading) {
                    text += kNl + QStringLiteral("-- Create indexes for tables section ") +
                            QString(49, QLatin1Char('-')) + kNl;
                    Progress(QStringLiteral("Create indexes for tables"));
                    heading = true;
                }
                text += kNl + statement + GetTerminatorOnNewLine();
                if (CreateComments && schema && !Expand(index, "Comments").isEmpty())
                    text += kNl + Step("GenerateCommentToTIndex", index) + GetTerminatorOnNewLine();
                if (CreateExtendedProperties && schema && HasItems(index, "ExtendedProperties"))
                    text += kNl + Step("GenerateExtendedProperties", index);
            }
        }
        text += kNl;
    }
    // View indexes come with the views of physical models.
    return text;
}

QString TPERCodeGeneratorMS::DropIndexes(const TMSStepArgs&)
{
    const auto tables = List(Model(), "Entities");
    QString text;
    bool heading = false;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        TQuilAO* table = *it;
        if (!IsGenerated(BaseOf(table)->GetId())) continue;
        for (TQuilAO* index : List(table, "Indexes")) {
            if (!Flag(index, "GenerateCode")) continue;
            if (!heading) {
                text +=
                    kNl + QStringLiteral("-- Drop indexes section ") + QString(49, QLatin1Char('-')) + kNl;
                Progress(QStringLiteral("Drop indexes"));
                heading = true;
            }
            text += kNl;
            const QString tableName = QuotedFullName(table);
            if (DropChecking)
                text += QStringLiteral("if exists (select * from sys.indexes where object_id = object_id('") +
                        Lit(tableName) + QStringLiteral("') and INDEXPROPERTY(object_id, '") +
                        Lit(NameOf(index)) + QStringLiteral("', 'IndexID') = index_id)") + kNl +
                        QLatin1Char('\t');
            text += QStringLiteral("DROP INDEX ") + QuotedName(index) + QStringLiteral(" ON ") + tableName +
                    DropIndexMoveClause(table, index) + GetTerminatorOnNewLine();
        }
    }
    return text + kNl;
}

QString TPERCodeGeneratorMS::DropIndexMoveClause(TQuilAO* table, TQuilAO* index)
{
    if (!Flag(index, "Clustered")) return QString();
    const auto space = [this](TQuilAO* object) {
        if (Int(object, "RBDataSpace") == 1) {
            TQuilAO* filegroup = Object(object, "Filegroup");
            if (!filegroup) return QString();
            return NameOf(filegroup) == QLatin1String("PRIMARY") ? QStringLiteral("[PRIMARY]")
                                                                 : QuoteName(NameOf(filegroup));
        }
        TQuilAO* scheme = Object(object, "PartitionScheme");
        return scheme ? QuoteName(NameOf(scheme)) + QLatin1Char('(') +
                            QuoteName(Text(object, "PartitionColumnName")) + QLatin1Char(')')
                      : QString();
    };
    const auto stream = [this](TQuilAO* object) {
        if (Version() < 2008) return QString();
        TQuilAO* target = Object(object, Int(object, "RBDataSpace") == 1 ? "FilestreamFilegroup"
                                                                         : "FilestreamPartitionScheme");
        return target ? QuoteName(NameOf(target)) : QString();
    };
    const QString tableSpace = space(table);
    const QString tableStream = stream(table);
    const bool moveSpace = tableSpace != space(index);
    const bool moveStream = tableStream != stream(index);
    if (!moveSpace && !moveStream) return QString();
    QString text = kNl + QStringLiteral("  WITH (");
    if (moveSpace)
        text +=
            QStringLiteral("MOVE TO ") + (tableSpace.isEmpty() ? QStringLiteral("[default]") : tableSpace);
    if (moveStream)
        text += (moveSpace ? QStringLiteral(",") + kNl + QStringLiteral("  ") : QString()) +
                QStringLiteral("FILESTREAM_ON ") +
                (tableStream.isEmpty() ? QStringLiteral("[default]") : tableStream);
    return text + QLatin1Char(')');
}

// ---- full-text indexes --------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateFulltextIndex(const TMSStepArgs& a)
{
    TQuilAO* object = a.Object;
    if (!object) return QString();
    QString text = QStringLiteral("CREATE FULLTEXT INDEX ON ") + QuotedFullName(object);
    const QString columns = Text(object, "ColumnList").trimmed();
    if (!columns.isEmpty()) text += kNl + QStringLiteral("  (") + columns + QLatin1Char(')');
    text += kNl + QStringLiteral("  KEY INDEX ") + QuoteName(Text(object, "IndexName"));
    TQuilAO* catalog = Object(object, "FulltextCatalog");
    TQuilAO* filegroup = Version() >= 2008 ? Object(object, "FulltextIndexFilegroup") : nullptr;
    if (filegroup) {
        text += kNl + QStringLiteral("    ON (") +
                (catalog ? QuotedName(catalog) + QStringLiteral(", ") : QString()) +
                QStringLiteral("FILEGROUP ") + FilegroupName(*this, filegroup) + QLatin1Char(')');
    } else if (catalog) {
        text += kNl + QStringLiteral("    ON ") + QuotedName(catalog);
    }
    static const QHash<QString, QString> tracking = {
        {"MANUAL", "MANUAL"}, {"AUTO", "AUTO"}, {"OFF", "OFF"}, {"OFFNP", "OFF, NO POPULATION"}};
    const QString change = Text(object, "ChangeTracking").trimmed();
    const auto found = tracking.find(change);
    bool withWritten = false;
    if (found != tracking.end()) {
        text += kNl + QStringLiteral("  WITH CHANGE_TRACKING ") +
                (Version() >= 2008 ? QStringLiteral("= ") : QString()) + found.value();
        withWritten = true;
    } else if (!change.isEmpty()) {
        Warn(QStringLiteral("Change tracking skipped."),
             QStringLiteral(
                 "The change tracking \"%1\" of the full-text index of \"%2\" is not known and is not "
                 "generated.")
                 .arg(change, NameOf(object)));
    }
    if (Version() >= 2008) {
        QString stoplist;
        if (Flag(object, "FIStoplistOFF"))
            stoplist = QStringLiteral("OFF");
        else if (TQuilAO* list = Object(object, "Stoplist"))
            stoplist = QuotedName(list);
        else
            stoplist = QStringLiteral("SYSTEM");
        // Without a change-tracking option the stop list opens the WITH clause itself.
        text += withWritten ? QStringLiteral(",") + kNl + QStringLiteral("       STOPLIST = ")
                            : kNl + QStringLiteral("  WITH STOPLIST = ");
        text += stoplist;
    }
    return text;
}

QString TPERCodeGeneratorMS::CodeEntityFulltextIndex(TQuilAO* table)
{
    if (!CreateFulltextIndexes || Text(table, "IndexName").trimmed().isEmpty() || OrderDetail(2012) == 1 ||
        OrderDetail(2010) == 1)
        return QString();
    return kNl + kNl + QStringLiteral("-- Create fulltext index for table ") +
           LineCommentText(Text(table, "FullName")) + kNl + kNl + Step("CreateFulltextIndex", table) +
           GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CreateFulltextIndexesSection()
{
    QString text;
    const bool tablesCarry = OrderDetail(2012) != 1 && OrderDetail(2010) != 1 &&
                             (CreateSelected(ModelClass(), "Entities") || IgnoreSelection);
    if (!tablesCarry) {
        bool heading = false;
        for (TQuilAO* table : List(Model(), "Entities")) {
            if (!IsGenerated(BaseOf(table)->GetId()) || Text(table, "IndexName").trimmed().isEmpty())
                continue;
            if (!heading) {
                text += kNl + QStringLiteral("-- Create fulltext indexes for tables section ") +
                        QString(49, QLatin1Char('-')) + kNl;
                Progress(QStringLiteral("Create fulltext indexes for tables"));
                heading = true;
            }
            text += kNl + Step("CreateFulltextIndex", table) + GetTerminatorOnNewLine();
        }
        if (heading) text += kNl;
    }
    return text;
}

QString TPERCodeGeneratorMS::DropFulltextIndexesFunc(const TMSStepArgs&)
{
    const auto tables = List(Model(), "Entities");
    QString text;
    bool heading = false;
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        TQuilAO* table = *it;
        if (!IsGenerated(BaseOf(table)->GetId()) || Text(table, "IndexName").trimmed().isEmpty()) continue;
        if (!heading) {
            text += kNl + QStringLiteral("-- Drop fulltext indexes section ") +
                    QString(49, QLatin1Char('-')) + kNl;
            Progress(QStringLiteral("Drop fulltext indexes"));
            heading = true;
        }
        text += kNl;
        const QString name = QuotedFullName(table);
        if (DropChecking)
            text += QStringLiteral(
                        "if exists (select * from sys.fulltext_indexes where object_id = object_id('") +
                    Lit(name) + QStringLiteral("'))") + kNl + QLatin1Char('\t');
        text += QStringLiteral("DROP FULLTEXT INDEX ON ") + name + GetTerminatorOnNewLine();
    }
    return text + kNl;
}

// ---- relationships ------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateRelation(const TMSStepArgs& a)
{
    TQuilAO* relation = a.Object;
    if (!relation) return QString();
    TQuilAO* child = Object(relation, "ChildEntity");
    TQuilAO* parent = Object(relation, "ParentEntity");
    QStringList childColumns;
    QStringList parentColumns;
    for (TQuilAO* item : List(relation, "ForeignKeys")) {
        TQuilAO* from = Object(item, "AttrChild");
        TQuilAO* to = Object(item, "AttrParent");
        if (!from || !to) continue;
        childColumns << QuotedName(from);
        parentColumns << QuotedName(to);
    }
    if (childColumns.isEmpty()) {
        Warn(QStringLiteral("Relationship skipped."),
             QStringLiteral("The relationship \"%1\" has no foreign-key columns and is not generated.")
                 .arg(NameOf(relation)));
        return QString();
    }
    QString text = QStringLiteral("ALTER TABLE ") + QuotedFullName(child) + QStringLiteral(" ADD ");
    // A constraint name takes no schema.
    if (GenerateConstraintNames)
        text += QStringLiteral("CONSTRAINT ") + QuotedName(relation) + QLatin1Char(' ');
    text += QStringLiteral("FOREIGN KEY (") + childColumns.join(QStringLiteral(", ")) +
            QStringLiteral(") REFERENCES ") + QuotedFullName(parent) + QStringLiteral(" (") +
            parentColumns.join(QStringLiteral(", ")) + QLatin1Char(')');
    static const char* const actions[] = {nullptr, "NO ACTION", "CASCADE", "SET NULL", "SET DEFAULT"};
    const std::int32_t update = Int(relation, "RefIntegrityParentUpdate");
    const std::int32_t remove = Int(relation, "RefIntegrityParentDelete");
    if (update >= 1 && update <= 4)
        text += QStringLiteral(" ON UPDATE ") + QString::fromLatin1(actions[update]);
    if (remove >= 1 && remove <= 4)
        text += QStringLiteral(" ON DELETE ") + QString::fromLatin1(actions[remove]);
    if (Flag(relation, "NotForReplication")) text += QStringLiteral(" NOT FOR REPLICATION");
    text += GetTerminatorOnNewLine();
    if (Flag(relation, "DisabledConstraint") && GenerateConstraintNames && !NameOf(relation).isEmpty())
        text += kNl + QStringLiteral("ALTER TABLE ") + QuotedFullName(child) +
                QStringLiteral(" NOCHECK CONSTRAINT ") + QuotedName(relation) + GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CodeRelation(const TMSStepArgs& a)
{
    TQuilAO* relation = a.Object;
    if (!relation || (a.Flag & 1)) return QString();
    if (!CreateSelected(ModelClass(), "Relations") && !IgnoreSelection) return QString();
    const QString statement = Step("CreateRelation", relation);
    QString text;
    if (a.Flag & 2) {
        text += kNl + QStringLiteral("-- Create relationships section ") + QString(49, QLatin1Char('-')) +
                QLatin1Char(' ') + kNl;
        Progress(QStringLiteral("Create relationships"));
    }
    if (statement.isEmpty()) return text;
    text += kNl + statement;
    TQuilAO* child = Object(relation, "ChildEntity");
    const bool schema = UseQualifiedNames && child && Object(child, "Schema");
    if (CreateComments && schema && !Expand(relation, "Comments").isEmpty())
        text += kNl + kNl + Step("GenerateCommentToRelation", relation) + GetTerminatorOnNewLine();
    if (CreateExtendedProperties && schema && HasItems(relation, "ExtendedProperties"))
        text += kNl + Step("GenerateExtendedProperties", relation);
    return text;
}

QString TPERCodeGeneratorMS::DropRelations(const TMSStepArgs&)
{
    const auto relations = List(Model(), "Relations");
    QString text;
    bool heading = false;
    for (auto it = relations.rbegin(); it != relations.rend(); ++it) {
        TQuilAO* relation = *it;
        if (!IsRelationGenerated(relation)) continue;
        TQuilAO* child = Object(relation, "ChildEntity");
        if (!heading) {
            text +=
                kNl + QStringLiteral("-- Drop relationships section ") + QString(49, QLatin1Char('-')) + kNl;
            Progress(QStringLiteral("Drop relationships"));
            heading = true;
        }
        text += kNl;
        if (DropChecking)
            text +=
                QStringLiteral("if exists (select * from sys.foreign_keys where object_id = object_id('") +
                Lit(GetSchema(child) + QuotedName(relation)) +
                QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsForeignKey') = 1)") + kNl +
                QLatin1Char('\t');
        text += QStringLiteral("ALTER TABLE ") + QuotedFullName(child) + QStringLiteral(" DROP CONSTRAINT ") +
                QuotedName(relation) + GetTerminatorOnNewLine();
    }
    return text + kNl;
}

// ---- descriptions and extended properties -------------------------------------------------------

QString TPERCodeGeneratorMS::GenerateComment(const TMSStepArgs& a, const char* member)
{
    TQuilAO* object = a.Object;
    if (!object) return QString();
    const QString name = QString::fromLatin1(member);
    TQuilAO* level1 = object;
    const char* level1Type = "TABLE";
    const char* level2Type = nullptr;
    if (name == QLatin1String("GenerateCommentToTColumn") ||
        name == QLatin1String("GenerateCommentToTIndex") || name == QLatin1String("GenerateCommentToTKey")) {
        level1 = OwnerTable(object);
        level2Type = name.endsWith(QLatin1String("Column"))  ? "COLUMN"
                     : name.endsWith(QLatin1String("Index")) ? "INDEX"
                                                             : "CONSTRAINT";
    } else if (name == QLatin1String("GenerateCommentToRelation")) {
        level1 = Object(object, "ChildEntity");
        level2Type = "CONSTRAINT";
    } else if (name == QLatin1String("GenerateCommentToDictUDT")) {
        level1Type = "TYPE";
    } else if (name == QLatin1String("GenerateCommentToSequence")) {
        level1Type = "SEQUENCE";
    } else if (name == QLatin1String("GenerateCommentToView")) {
        level1Type = "VIEW";
    } else if (name == QLatin1String("GenerateCommentToProcedure")) {
        level1Type = "PROCEDURE";
    } else if (name == QLatin1String("GenerateCommentToFunction")) {
        level1Type = Text(object, "FunctionType") == QLatin1String("AF") ? "AGGREGATE" : "FUNCTION";
    }
    TQuilAO* schema = level1 ? Object(level1, "Schema") : nullptr;
    if (!schema) return QString();
    QString text = QStringLiteral("EXEC sp_addextendedproperty 'MS_Description', '") +
                   Lit(Expand(object, "Comments")) + QStringLiteral("', 'SCHEMA', '") + Lit(NameOf(schema)) +
                   QStringLiteral("', '") + QString::fromLatin1(level1Type) + QStringLiteral("', '") +
                   Lit(NameOf(level1));
    if (level2Type)
        return text + QStringLiteral("', '") + QString::fromLatin1(level2Type) + QStringLiteral("', '") +
               Lit(NameOf(object)) + QLatin1Char('\'');
    return text + QStringLiteral("', NULL, NULL");
}

QString TPERCodeGeneratorMS::GenerateExtendedProperties(const TMSStepArgs& a)
{
    TQuilAO* object = a.Object;
    if (!object) return QString();
    TQuilAO* level1 = object;
    QString level1Type;
    QString level2Type;
    switch (TypeOf(object)) {
    case 2002:
    case 52208:
        level1Type = QStringLiteral("TABLE");
        break;
    case 2003:
    case 2010:
    case 2012:
        level1 = OwnerTable(object);
        level1Type = QStringLiteral("TABLE");
        level2Type = TypeOf(object) == 2003   ? QStringLiteral("COLUMN")
                     : TypeOf(object) == 2010 ? QStringLiteral("CONSTRAINT")
                                              : QStringLiteral("INDEX");
        if (TypeOf(object) == 2012 && TypeOf(level1) == 2005) level1Type = QStringLiteral("VIEW");
        break;
    case 2004:
        level1 = Object(object, "ChildEntity");
        level1Type = QStringLiteral("TABLE");
        level2Type = QStringLiteral("CONSTRAINT");
        break;
    case 2005:
        level1Type = QStringLiteral("VIEW");
        break;
    case 2007:
    case 2008:
        level1Type = QStringLiteral("TYPE");
        break;
    case 2015:
        level1Type = QStringLiteral("PROCEDURE");
        break;
    case 2028:
        level1Type = Text(object, "FunctionType") == QLatin1String("AF") ? QStringLiteral("AGGREGATE")
                                                                         : QStringLiteral("FUNCTION");
        break;
    case 51000:
        level1Type = QStringLiteral("SEQUENCE");
        break;
    default:
        return QString();
    }
    TQuilAO* schema = level1 ? Object(level1, "Schema") : nullptr;
    if (!schema || NameOf(schema).isEmpty()) return QString();
    QString text;
    for (TQuilAO* property : List(object, "ExtendedProperties")) {
        text += kNl + QStringLiteral("EXEC sp_addextendedproperty") + kNl + QStringLiteral("  @name=N'") +
                Lit(NameOf(property)) + QStringLiteral("', @value=N'") + Lit(Text(property, "Value")) +
                QStringLiteral("',") + kNl + QStringLiteral("  @level0type=N'SCHEMA', @level0name=N'") +
                Lit(NameOf(schema)) + QStringLiteral("',") + kNl + QStringLiteral("  @level1type=N'") +
                level1Type + QStringLiteral("', @level1name=N'") + Lit(NameOf(level1)) + QLatin1Char('\'');
        if (!level2Type.isEmpty())
            text += QLatin1Char(',') + kNl + QStringLiteral("  @level2type=N'") + level2Type +
                    QStringLiteral("', @level2name=N'") + Lit(NameOf(object)) + QLatin1Char('\'');
        text += GetTerminatorOnNewLine();
    }
    return text;
}

// ---- file tables --------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateFileTable(const TMSStepArgs& a)
{
    TQuilAO* table = a.Object;
    if (!table) return QString();
    QString text = QStringLiteral("CREATE TABLE ") +
                   (a.Text.isEmpty() ? QuotedFullName(table) : GetSchema(table) + QuoteName(a.Text)) +
                   QStringLiteral(" AS FileTable");
    if (TQuilAO* filegroup = Object(table, "Filegroup"))
        text += kNl + QStringLiteral("ON ") + FilegroupName(*this, filegroup);
    if (TQuilAO* filestream = Object(table, "FilestreamFilegroup"))
        text += kNl + QStringLiteral("FILESTREAM_ON ") + FilegroupName(*this, filestream);
    QStringList options;
    const QString directory = Text(table, "FileTableDirectory");
    if (!directory.isEmpty())
        options << QStringLiteral("FILETABLE_DIRECTORY = '") + Lit(directory) + QLatin1Char('\'');
    // A collation is a name of letters, digits and underscores: any other text would become words of
    // the statement.
    const QString collation = Text(table, "FileTableCollateFilename").trimmed();
    static const QRegularExpression collationName(QStringLiteral("^[A-Za-z0-9_]+$"));
    if (collationName.match(collation).hasMatch())
        options << QStringLiteral("FILETABLE_COLLATE_FILENAME = ") + collation;
    else if (!collation.isEmpty())
        Warn(
            QStringLiteral("File table option skipped."),
            QStringLiteral("The collation \"%1\" of the file table \"%2\" is not a collation name and is not "
                           "generated.")
                .arg(collation, NameOf(table)));
    const struct {
        const char* Option;
        const char* Property;
    } names[] = {
        {"FILETABLE_PRIMARY_KEY_CONSTRAINT_NAME = ", "FileTablePrimaryKeyConstraintName"},
        {"FILETABLE_STREAMID_UNIQUE_CONSTRAINT_NAME = ", "FileTableStreamidUniqueConstraintName"},
        {"FILETABLE_FULLPATH_UNIQUE_CONSTRAINT_NAME = ", "FileTableFullpathUniqueConstraintName"},
    };
    for (const auto& name : names) {
        const QString value = Text(table, name.Property).trimmed();
        if (!value.isEmpty()) options << QString::fromLatin1(name.Option) + QuoteName(value);
    }
    if (!options.isEmpty()) {
        // Only the directory option starts on a line of its own.
        QString joined = directory.isEmpty() ? QString() : kNl + QStringLiteral("  ");
        joined += options.join(QStringLiteral(",") + kNl + QStringLiteral("  "));
        text += kNl + QStringLiteral(" WITH (") + joined + QLatin1Char(')');
    }
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeFileTable(const TMSStepArgs& a)
{
    TQuilAO* table = a.Object;
    if (!table) return QString();
    const QString modelClass = ModelClass();
    const QString name = QuotedFullName(table);
    QString text;
    if (a.Flag & 1) {
        if (!DropSelected(modelClass, "FileTables") && !IgnoreSelection) return QString();
        if (a.Flag & 2) {
            text += kNl + QStringLiteral("-- Drop filetables section ") + QString(51, QLatin1Char('-')) +
                    QLatin1Char(' ') + kNl + kNl;
            Progress(QStringLiteral("Drop filetables"));
        }
        if (DropChecking)
            text += QStringLiteral("if exists (select * from sys.tables where object_id = object_id('") +
                    Lit(name) + QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsUserTable') = 1)") + kNl +
                    QLatin1Char('\t');
        return text + QStringLiteral("DROP TABLE ") + name + GetTerminatorOnNewLine();
    }
    if (!CreateSelected(modelClass, "FileTables") && !IgnoreSelection) return QString();
    if (a.Flag & 2) {
        text += kNl + QStringLiteral("-- Create filetables section ") + QString(49, QLatin1Char('-')) + kNl;
        Progress(QStringLiteral("Create filetables"));
    }
    const QString before = Expand(table, "BeforeScript");
    if (!before.isEmpty()) text += kNl + before + kNl;
    const QString fullName = LineCommentText(Text(table, "FullName"));
    TQuilAOVariantList params;
    params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(table)));
    params[1] = QuilAOWideStringValue(QString());
    QuilAOVariant result;
    CallFunction(QStringLiteral("CreateFileTable"), params, result);
    text += kNl + QStringLiteral("-- FileTable ") + fullName + kNl + kNl + QuilAOVariantText(result);
    Progress(QStringLiteral(" - filetable ") + name);
    const bool schema = UseQualifiedNames && Object(table, "Schema");
    if (CreateComments && schema && !Expand(table, "Comments").isEmpty())
        text += kNl + kNl + Step("GenerateCommentToTable", table) + GetTerminatorOnNewLine();
    if (CreateExtendedProperties && schema && HasItems(table, "ExtendedProperties"))
        text += kNl + Step("GenerateExtendedProperties", table);
    const QString after = Expand(table, "AfterScript");
    if (!after.isEmpty()) text += kNl + kNl + after;
    const QString tableClass = table->GetScriptClassName();
    const struct {
        const char* Property;
        const char* Caption;
        bool EvenEmpty;
    } pieces[] = {
        {"SQLIndexes", "-- Create indexes for filetable ", true},
        {"SQLKeys", "-- Add keys for filetable ", true},
        {"SQLTriggers", "-- Create triggers for filetable ", false},
        {"SQLPermissions", "-- Create permission for filetable ", false},
    };
    for (const auto& piece : pieces) {
        if (!CreateSelected(tableClass, piece.Property)) continue;
        const QString sql = Text(table, piece.Property);
        if (sql.isEmpty() && !piece.EvenEmpty) continue;
        if (!sql.isEmpty()) text += kNl + kNl + QString::fromLatin1(piece.Caption) + fullName;
        text += kNl + kNl + sql;
    }
    return text;
}
