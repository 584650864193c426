// The object steps of the SQL Server generator: triggers of tables and views, views, procedures and
// functions, each kind with its drop and create frame; roles, memberships and permissions.

#include "core/QuilLog.h"
#include "model/Base.h"
#include "physical/PERMembers.h"
#include "physical/PERUserIntf.h"
#include "physical/PERViewIntf.h"
#include "sqlgen/base/SelectionQueries.h"
#include "sqlgen/mssql/MSObjects.h"
#include "sqlgen/mssql/PERCodeGeneratorMS.h"

#include <QRegularExpression>

#include <functional>

using namespace mssqlgen;

namespace mssqlobjects {

const QString kLine = QStringLiteral("\r\n");

// What one object kind writes around its statement.
struct MSKind {
    const char* Selection;   // the model's selection property
    const char* Words;       // "views" in "-- Drop views section" and "Drop views"
    const char* Create;      // the statement member
    bool CreateTakesFlag;    // the statement member takes a Flag (0 here)
    const char* Comment;     // the description member; nullptr: none
    bool ExtendedProperties; // the object's extended properties follow
    bool Scripts;            // the before and after scripts are written
    int BeforeIndent;        // blanks in front of the before script
};

const MSKind kView = {"Views", "views", "CreateView", true, "GenerateCommentToView", true, true, 0};
const MSKind kProcedure = {
    "Procedures", "procedures", "CreateProcedure", true, "GenerateCommentToProcedure", true, true, 0};
const MSKind kFunction = {
    "Functions", "functions", "CreateFunction", true, "GenerateCommentToFunction", true, true, 0};
const MSKind kAliasType = {"DictTypes",
                           "alias data types",
                           "CreateDictionaryType",
                           false,
                           "GenerateCommentToDictUDT",
                           true,
                           false,
                           0};
const MSKind kClrType = {"UserDataTypes",
                         "user-defined types",
                         "CreateUserDataType",
                         false,
                         "GenerateCommentToDictUDT",
                         true,
                         false,
                         0};
const MSKind kDefault = {"Defaults", "defaults", "CreateDefault", false, nullptr, false, false, 0};
const MSKind kRule = {"Rules", "rules", "CreateRule", false, nullptr, false, false, 0};
const MSKind kXmlSchemas = {"XMLSchemaCollections",
                            "XML schema collections",
                            "CreateXMLSchemaCollection",
                            false,
                            nullptr,
                            false,
                            false,
                            0};
const MSKind kAssembly = {"Assemblies", "assemblies", "CreateAssembly", true, nullptr, false, false, 0};
const MSKind kSynonym = {"Synonyms", "synonyms", "CreateSynonym", false, nullptr, false, true, 10};
const MSKind kPartitionFunction = {
    "PartitionFunctions", "partition functions", "CreatePartitionFunction", false, nullptr, false, false, 0};
const MSKind kPartitionScheme = {
    "PartitionSchemes", "partition schemes", "CreatePartitionScheme", false, nullptr, false, false, 0};
const MSKind kSequence = {
    "Sequences", "sequences", "CreateSequence", false, "GenerateCommentToSequence", true, true, 0};
const MSKind kCatalog = {
    "FulltextCatalogs", "fulltext catalogs", "CreateFulltextCatalog", false, nullptr, false, false, 0};

// Whether the text, after leading white space, starts with the word AS.
bool StartsWithAs(const QString& text)
{
    int i = 0;
    while (i < text.size() && (text[i].isSpace() || text[i].unicode() < 32))
        ++i;
    if (text.size() - i < 3) return false;
    if (text.mid(i, 2).compare(QLatin1String("as"), Qt::CaseInsensitive) != 0) return false;
    const ushort next = text[i + 2].unicode();
    return next == ' ' || (next >= 9 && next <= 13);
}

// The plain name of an extended procedure as its system procedures take it: schema and name.
QString ExtendedProcedureName(TQuilAO* procedure)
{
    TQuilAO* schema = Object(procedure, "Schema");
    return (schema ? NameOf(schema) + QLatin1Char('.') : QString()) + NameOf(procedure);
}

QString Joined(const QStringList& parts)
{
    return parts.join(QStringLiteral(", "));
}

} // namespace mssqlobjects

using namespace mssqlobjects;

// ---- shared pieces ------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::ExecuteAsOption(TQuilAO* object)
{
    const QString value = Text(object, "ExecuteAs").trimmed();
    // An empty choice would leave "EXECUTE AS" without its principal: the clause is left out.
    if (value.isEmpty() || value == QLatin1String("CALLER")) return QString();
    if (value == QLatin1String("user_name"))
        return QStringLiteral("EXECUTE AS '") + Lit(Text(object, "ExecuteAsUser")) + QLatin1Char('\'');
    const QString keyword = value.toUpper();
    if (keyword == QLatin1String("SELF") || keyword == QLatin1String("OWNER"))
        return QStringLiteral("EXECUTE AS ") + keyword;
    // Any other text is a principal's name, never words of the statement.
    return QStringLiteral("EXECUTE AS '") + Lit(value) + QLatin1Char('\'');
}

QString TPERCodeGeneratorMS::ExternalName(TQuilAO* object, bool withMethod)
{
    TQuilAO* assembly = Object(object, "Assembly");
    if (!assembly) return QString();
    QString text = QStringLiteral(" EXTERNAL NAME ") + QuotedName(assembly);
    const QString className = Text(object, "AClassName");
    if (!className.isEmpty() || withMethod) text += QLatin1Char('.') + QuoteName(className);
    if (withMethod) text += QLatin1Char('.') + QuoteName(Text(object, "AMethodName"));
    return text;
}

QString TPERCodeGeneratorMS::CodeKind(TQuilAO* object, std::int32_t flag, const mssqlobjects::MSKind& kind,
                                      const QString& existence, const QString& drop, const QString& indent,
                                      const std::function<QString()>& afterStatement)
{
    QString text;
    const QString modelClass = ModelClass();
    const QString words = QString::fromLatin1(kind.Words);
    if (flag & 1) {
        if (!DropSelected(modelClass, kind.Selection) && !IgnoreSelection) return QString();
        if (flag & 2) {
            text += kLine + QStringLiteral("-- Drop ") + words + QStringLiteral(" section ") +
                    QString(51, QLatin1Char('-')) + QLatin1Char(' ') + kLine + kLine;
            Progress(QStringLiteral("Drop ") + words);
        }
        if (DropChecking && !existence.isEmpty()) text += existence + kLine + QLatin1Char('\t') + indent;
        return text + drop + GetTerminatorOnNewLine();
    }
    if (!CreateSelected(modelClass, kind.Selection) && !IgnoreSelection) return QString();
    if (flag & 2) {
        text += kLine + QStringLiteral("-- Create ") + words + QStringLiteral(" section ") +
                QString(49, QLatin1Char('-')) + kLine;
        Progress(QStringLiteral("Create ") + words);
    }
    const QString before = kind.Scripts ? Text(object, "BeforeScript") : QString();
    if (!before.isEmpty()) text += kLine + QString(kind.BeforeIndent, QLatin1Char(' ')) + before + kLine;
    const QString statement = kind.CreateTakesFlag ? Step(kind.Create, object, 0) : Step(kind.Create, object);
    // An object whose statement was left out gets no description either: it would name nothing.
    if (statement.isEmpty()) return text;
    text += kLine + statement;
    if (afterStatement) text += afterStatement();
    const bool qualified = UseQualifiedNames && Object(object, "Schema");
    if (kind.Comment && CreateComments && qualified && !Text(object, "Comments").isEmpty())
        text += kLine + kLine + Step(kind.Comment, object) + GetTerminatorOnNewLine();
    if (kind.ExtendedProperties && CreateExtendedProperties && qualified &&
        !List(object, "ExtendedProperties").empty())
        text += kLine + Step("GenerateExtendedProperties", object);
    const QString after = kind.Scripts ? Text(object, "AfterScript") : QString();
    if (!after.isEmpty()) text += kLine + kLine + after;
    return text;
}

// ---- triggers -----------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::TriggerName(TQuilAO* trigger)
{
    // A trigger lives in its table's schema: an unqualified name would name another schema's trigger.
    const QString own = GetSchema(trigger);
    return (own.isEmpty() ? GetSchema(OwnerOf(trigger)) : own) + QuotedName(trigger);
}

QString TPERCodeGeneratorMS::TriggerStatement(TQuilAO* trigger, std::int32_t flag, bool ofView)
{
    if (!trigger) return QString();
    if (Flag(trigger, "GenerateSQLOnly")) return Text(trigger, "SQL");
    QString text = (flag == 1 ? QStringLiteral("ALTER") : QStringLiteral("CREATE")) +
                   QStringLiteral(" TRIGGER ") + TriggerName(trigger);
    text += kLine + QStringLiteral("  ON ") + QuotedFullName(OwnerOf(trigger));
    QStringList options;
    if (Flag(trigger, "WithEncryption")) options << QStringLiteral("ENCRYPTION");
    const QString executeAs = ExecuteAsOption(trigger);
    if (!executeAs.isEmpty()) options << executeAs;
    if (!options.isEmpty()) text += kLine + QStringLiteral("  WITH ") + Joined(options);
    const bool append = !ofView && Flag(trigger, "WithAppend");
    if (ofView) {
        text += kLine + QStringLiteral("  INSTEAD OF");
    } else {
        // WITH APPEND goes only with FOR, whatever the firing says.
        const QString fire = Text(trigger, "Fire").trimmed();
        if (append || fire.compare(QLatin1String("FOR"), Qt::CaseInsensitive) == 0) {
            text += kLine + QStringLiteral("  FOR");
        } else if (fire == QLatin1String("INSTEAD")) {
            text += kLine + QStringLiteral("  INSTEAD OF");
        } else {
            // The firing keyword is one of a fixed list: any other text would become part of the statement.
            if (!fire.isEmpty() && fire.compare(QLatin1String("AFTER"), Qt::CaseInsensitive) != 0)
                Warn(QStringLiteral("Trigger firing unknown."),
                     QStringLiteral("The trigger \"%1\" fires \"%2\", which is not a firing of SQL Server; "
                                    "AFTER is written.")
                         .arg(NameOf(trigger), fire));
            text += kLine + QStringLiteral("  AFTER");
        }
    }
    QStringList events;
    if (Flag(trigger, "EventDelete")) events << QStringLiteral("DELETE");
    if (Flag(trigger, "EventInsert")) events << QStringLiteral("INSERT");
    if (Flag(trigger, "EventUpdate")) events << QStringLiteral("UPDATE");
    if (!events.isEmpty()) text += QLatin1Char(' ') + Joined(events);
    if (append) text += kLine + QStringLiteral("  WITH APPEND");
    if (Flag(trigger, "NotForReplication")) text += kLine + QStringLiteral("  NOT FOR REPLICATION");
    if (Flag(trigger, "CLRTrigger"))
        return text + kLine + QStringLiteral("  AS") + ExternalName(trigger, true);
    const QString body = Text(trigger, "SQL");
    if (!StartsWithAs(body)) text += kLine + QStringLiteral("  AS");
    return text + kLine + body;
}

QString TPERCodeGeneratorMS::CreateTrigger(const TMSStepArgs& a)
{
    return TriggerStatement(a.Object, a.Flag, false);
}

QString TPERCodeGeneratorMS::CreateTriggerView(const TMSStepArgs& a)
{
    return TriggerStatement(a.Object, a.Flag, true);
}

QString TPERCodeGeneratorMS::TriggersOf(TQuilAO* owner, const char* member)
{
    QString text;
    for (TQuilAO* trigger : List(owner, "Triggers"))
        if (Flag(trigger, "GenerateCode"))
            text += kLine + kLine + Step(member, trigger, 0) + GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CodeEntityTriggers(TQuilAO* table)
{
    if (!CreateSelected(table->GetScriptClassName(), "Triggers") || OrderDetail(2016) != 0) return QString();
    if (List(table, "Triggers").empty()) return QString();
    return kLine + kLine + QStringLiteral("-- Create triggers for table ") +
           LineCommentText(Text(table, "FullName")) + TriggersOf(table, "CreateTrigger");
}

QString TPERCodeGeneratorMS::CreateTriggers(const TMSStepArgs&)
{
    QString text;
    const QString modelClass = ModelClass();
    const auto tables = List(Model(), "Entities");
    if (!tables.empty() && CreateSelected(EntityClass(), "Triggers") &&
        !(OrderDetail(2016) != 1 && (CreateSelected(modelClass, "Entities") || IgnoreSelection))) {
        bool first = true;
        for (TQuilAO* table : tables) {
            if (!IsGenerated(BaseOf(table)->GetId())) continue;
            for (TQuilAO* trigger : List(table, "Triggers")) {
                if (!Flag(trigger, "GenerateCode")) continue;
                if (first) {
                    text += kLine + QStringLiteral("-- Create triggers for tables section ") +
                            QString(49, QLatin1Char('-')) + kLine;
                    Progress(QStringLiteral("Create triggers for tables"));
                    first = false;
                }
                text += kLine + Step("CreateTrigger", trigger, 0) + GetTerminatorOnNewLine();
            }
        }
        text += kLine;
    }
    const auto views = List(Model(), "Views");
    if (!views.empty() && CreateSelected(ViewClass(), "Triggers") &&
        !(OrderDetail(2032) != 1 && (CreateSelected(modelClass, "Views") || IgnoreSelection))) {
        bool first = true;
        for (auto it = views.rbegin(); it != views.rend(); ++it) {
            if (!IsGenerated(BaseOf(*it)->GetId())) continue;
            for (TQuilAO* trigger : List(*it, "Triggers")) {
                if (!Flag(trigger, "GenerateCode")) continue;
                if (first) {
                    text += kLine + QStringLiteral("-- Create triggers for views section ") +
                            QString(49, QLatin1Char('-')) + kLine;
                    Progress(QStringLiteral("Create triggers for views"));
                    first = false;
                }
                text += kLine + Step("CreateTriggerView", trigger, 0) + GetTerminatorOnNewLine();
            }
        }
        text += kLine;
    }
    return text;
}

QString TPERCodeGeneratorMS::DropTriggers(const TMSStepArgs&)
{
    QString text;
    const struct {
        const char* List;
        QString ClassName;
        const char* Words;
    } owners[] = {{"Entities", EntityClass(), "tables"}, {"Views", ViewClass(), "views"}};
    for (const auto& owner : owners) {
        const auto objects = List(Model(), owner.List);
        if (objects.empty() || !DropSelected(owner.ClassName, "Triggers")) continue;
        bool first = true;
        for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
            if (!IsGenerated(BaseOf(*it)->GetId())) continue;
            for (TQuilAO* trigger : List(*it, "Triggers")) {
                if (!Flag(trigger, "GenerateCode")) continue;
                if (first) {
                    text += kLine + QStringLiteral("-- Drop triggers for ") +
                            QString::fromLatin1(owner.Words) + QStringLiteral(" section ") +
                            QString(49, QLatin1Char('-')) + kLine;
                    Progress(QStringLiteral("Drop triggers for ") + QString::fromLatin1(owner.Words));
                    first = false;
                }
                const QString name = TriggerName(trigger);
                text += kLine;
                if (DropChecking)
                    text += QStringLiteral(
                                "if exists (select * from sys.triggers where object_id = object_id('") +
                            Lit(name) + QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsTrigger') = 1)") +
                            kLine + QLatin1Char('\t');
                text += QStringLiteral("DROP TRIGGER ") + name + GetTerminatorOnNewLine();
            }
        }
        text += kLine;
    }
    return text;
}

QString TPERCodeGeneratorMS::CodeTrigger(const TMSStepArgs& a, bool ofView)
{
    if (!a.Object || (a.Flag & 1)) return QString();
    const auto owners = List(Model(), ofView ? "Views" : "Entities");
    if (!IgnoreSelection &&
        (owners.empty() || !CreateSelected(ofView ? ViewClass() : EntityClass(), "Triggers")))
        return QString();
    QString text;
    if (a.Flag & 2) {
        text += kLine +
                QString::fromLatin1(ofView ? "-- Create triggers for views section "
                                           : "-- Create triggers for entity section ") +
                QString(49, QLatin1Char('-')) + kLine;
        Progress(QString::fromLatin1(ofView ? "Create triggers for view" : "Create triggers for entity"));
    }
    return text + kLine + Step(ofView ? "CreateTriggerView" : "CreateTrigger", a.Object, 0) +
           GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeTriggerEntity(const TMSStepArgs& a)
{
    return CodeTrigger(a, false);
}

QString TPERCodeGeneratorMS::CodeTriggerView(const TMSStepArgs& a)
{
    return CodeTrigger(a, true);
}

// ---- views --------------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateView(const TMSStepArgs& a)
{
    TQuilAO* view = a.Object;
    if (!view) return QString();
    if (Flag(view, "GenerateSQLOnly")) return Text(view, "SQL") + GetTerminatorOnNewLine();
    QString text;
    const QString comment = Text(view, "ViewComment");
    if (!comment.isEmpty()) text += comment + kLine;
    text += (a.Flag == 1 ? QStringLiteral("ALTER") : QStringLiteral("CREATE")) + QStringLiteral(" VIEW ") +
            QuotedFullName(view);
    const QString aliases = Text(view, "Aliases");
    if (!aliases.isEmpty()) text += QStringLiteral(" (") + aliases + QLatin1Char(')');
    QStringList options;
    if (Flag(view, "Encryption")) options << QStringLiteral("ENCRYPTION");
    if (Flag(view, "Schemabinding")) options << QStringLiteral("SCHEMABINDING");
    if (Flag(view, "ViewMetadata")) options << QStringLiteral("VIEW_METADATA");
    if (!options.isEmpty()) text += kLine + QStringLiteral("  WITH ") + Joined(options);
    if (Flag(view, "SelectInViewsAsText")) {
        const QString sql = Text(view, "SQL");
        text += kLine;
        if (!StartsWithAs(sql)) text += QStringLiteral(" AS") + kLine + QStringLiteral("  ");
        text += sql;
    } else {
        // The base's SELECT builder quotes through this generator's quoting (reserved words quoted
        // also when quotation is off); its expressions are checked for a terminator line here.
        const QString select = BuildViewSelect(BaseOf(view));
        CheckTerminatorLines(select);
        text += QStringLiteral(" AS") + kLine + select;
    }
    if (Flag(view, "WithCheckOption")) text += kLine + QStringLiteral("  WITH CHECK OPTION");
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeView(const TMSStepArgs& a)
{
    TQuilAO* view = a.Object;
    if (!view) return QString();
    if (!(a.Flag & 1) && !Flag(view, "SelectInViewsAsText") && !Flag(view, "GenerateSQLOnly")) {
        // A view built from its columns needs one: a SELECT without columns is no statement.
        const auto built = com::Query<IPERView>(BaseOf(view));
        const auto columns = built ? built->GetViewAttributes() : nullptr;
        if (!columns || columns->GetCount() == 0) {
            if (CreateSelected(ModelClass(), "Views") || IgnoreSelection)
                Warn(QStringLiteral("View skipped."),
                     QStringLiteral("The view \"%1\" is built from its columns but has none and is not "
                                    "generated.")
                         .arg(NameOf(view)));
            return QString();
        }
    }
    const QString name = QuotedFullName(view);
    QString text =
        CodeKind(view, a.Flag, kView,
                 QStringLiteral("if exists (select * from sys.views where object_id = object_id('") +
                     Lit(name) + QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsView') = 1)"),
                 QStringLiteral("DROP VIEW ") + name, QString());
    if ((a.Flag & 1) || text.isEmpty()) return text;
    if (CreateSelected(view->GetScriptClassName(), "Triggers") && OrderDetail(2032) == 0)
        text += TriggersOf(view, "CreateTriggerView");
    if (FindSelectedProperty(GetSelectedOTPs().get(), view->GetScriptClassName(),
                             QStringLiteral("IndexSQL"))) {
        const QString index = Text(view, "IndexSQL");
        if (!index.isEmpty()) text += kLine + kLine + index;
    }
    return text;
}

// ---- procedures ---------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateProcedure(const TMSStepArgs& a)
{
    TQuilAO* procedure = a.Object;
    if (!procedure) return QString();
    if (Flag(procedure, "GenerateSQLOnly")) return Text(procedure, "SQL") + GetTerminatorOnNewLine();
    QString text;
    const QString comment = Text(procedure, "ProcedureComment");
    if (!comment.isEmpty()) text += comment + kLine;
    const QString keyword = a.Flag == 1 ? QStringLiteral("ALTER") : QStringLiteral("CREATE");
    const QString type = Text(procedure, "ProcedureType");
    const QString arguments = Text(procedure, "ArgumentList");
    const QString executeAs = ExecuteAsOption(procedure);
    if (type == QLatin1String("SP")) {
        text += keyword + QStringLiteral(" PROCEDURE ") + QuotedFullName(procedure);
        if (!arguments.isEmpty()) text += kLine + arguments;
        QStringList options;
        if (Flag(procedure, "WithEncryption")) options << QStringLiteral("ENCRYPTION");
        if (Flag(procedure, "WithRecompile")) options << QStringLiteral("RECOMPILE");
        if (!executeAs.isEmpty()) options << executeAs;
        if (!options.isEmpty()) text += kLine + QStringLiteral(" WITH ") + Joined(options);
        if (Flag(procedure, "ForReplication")) text += kLine + QStringLiteral(" FOR REPLICATION");
        return text + kLine + Text(procedure, "SQL") + GetTerminatorOnNewLine();
    }
    if (type == QLatin1String("CLRSP")) {
        text += keyword + QStringLiteral(" PROCEDURE ") + QuotedFullName(procedure);
        if (!arguments.isEmpty()) text += kLine + arguments;
        if (!executeAs.isEmpty()) text += kLine + QStringLiteral("WITH ") + executeAs;
        return text + kLine + QStringLiteral("AS") + ExternalName(procedure, true) + GetTerminatorOnNewLine();
    }
    if (type == QLatin1String("ESP"))
        return text + QStringLiteral("sp_addextendedproc '") + Lit(ExtendedProcedureName(procedure)) +
               QStringLiteral("', '") + Lit(Text(procedure, "DLLName")) + QLatin1Char('\'') +
               GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CodeProcedure(const TMSStepArgs& a)
{
    TQuilAO* procedure = a.Object;
    if (!procedure) return QString();
    if (Text(procedure, "ProcedureType") == QLatin1String("ESP"))
        return CodeKind(procedure, a.Flag, kProcedure, QString(),
                        QStringLiteral("sp_dropextendedproc '") + Lit(ExtendedProcedureName(procedure)) +
                            QLatin1Char('\''),
                        QString());
    const QString name = QuotedFullName(procedure);
    return CodeKind(procedure, a.Flag, kProcedure,
                    QStringLiteral("if exists (select * from sys.procedures where object_id = object_id('") +
                        Lit(name) + QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsProcedure') = 1)"),
                    QStringLiteral("DROP PROCEDURE ") + name, QStringLiteral("  "));
}

// ---- functions ----------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::FunctionOrderClause(TQuilAO* function, const QString&)
{
    // From 2008 a CLR table-valued function may say how its rows come ordered.
    if (Version() < 2008 || Text(function, "FunctionType") != QLatin1String("CLRTF")) return QString();
    const QString order = Text(function, "OrderClause").trimmed();
    if (order.isEmpty()) return QString();
    return kLine + QStringLiteral("ORDER (") + order + QLatin1Char(')');
}

QString TPERCodeGeneratorMS::CreateFunction(const TMSStepArgs& a)
{
    TQuilAO* function = a.Object;
    if (!function) return QString();
    if (Flag(function, "GenerateSQLOnly")) return Text(function, "SQL") + GetTerminatorOnNewLine();
    QString text;
    const QString comment = Text(function, "FunctionComment");
    if (!comment.isEmpty()) text += comment + kLine;
    const QString keyword = a.Flag == 1 ? QStringLiteral("ALTER") : QStringLiteral("CREATE");
    const QString type = Text(function, "FunctionType");
    const QString head = QStringLiteral(" FUNCTION ") + QuotedFullName(function) + QStringLiteral(" (") +
                         Text(function, "ArgumentList") + QLatin1Char(')');
    const QString returns = Text(function, "Returns");
    const bool nullInput = Text(function, "OnNULLCallAttribute") == QLatin1String("R");
    const QString executeAs = ExecuteAsOption(function);
    if (type == QLatin1String("SF") || type == QLatin1String("TF")) {
        text += keyword + head + kLine + QStringLiteral("RETURNS ") + returns;
        QStringList options;
        if (Flag(function, "WithEncryption")) options << QStringLiteral("ENCRYPTION");
        if (Flag(function, "Schemabinding")) options << QStringLiteral("SCHEMABINDING");
        if (type == QLatin1String("SF") && nullInput) options << QStringLiteral("RETURNS NULL ON NULL INPUT");
        if (!executeAs.isEmpty()) options << executeAs;
        if (!options.isEmpty()) text += kLine + QStringLiteral(" WITH ") + Joined(options);
        return text + kLine + Text(function, "SQL") + GetTerminatorOnNewLine();
    }
    if (type == QLatin1String("CLRSF") || type == QLatin1String("CLRTF")) {
        text += keyword + head + kLine;
        text += type == QLatin1String("CLRTF")
                    ? QStringLiteral("RETURNS TABLE (") + returns + QLatin1Char(')')
                    : QStringLiteral("RETURNS ") + returns;
        QStringList options;
        if (type == QLatin1String("CLRSF") && nullInput)
            options << QStringLiteral("RETURNS NULL ON NULL INPUT");
        if (!executeAs.isEmpty()) options << executeAs;
        if (!options.isEmpty()) text += kLine + QStringLiteral("WITH ") + Joined(options);
        text += FunctionOrderClause(function, text);
        return text + kLine + QStringLiteral("AS") + ExternalName(function, true) + GetTerminatorOnNewLine();
    }
    if (type == QLatin1String("AF")) {
        text += QStringLiteral("CREATE AGGREGATE ") + QuotedFullName(function) + QStringLiteral(" (") +
                Text(function, "ArgumentList") + QLatin1Char(')') + kLine + QStringLiteral(" RETURNS ") +
                returns;
        const QString external = ExternalName(function, false);
        if (!external.isEmpty()) text += kLine + external;
        return text + GetTerminatorOnNewLine();
    }
    return text;
}

QString TPERCodeGeneratorMS::CodeFunction(const TMSStepArgs& a)
{
    TQuilAO* function = a.Object;
    if (!function) return QString();
    const bool aggregate = Text(function, "FunctionType") == QLatin1String("AF");
    const QString test =
        QStringLiteral("if exists (select * from sys.objects where object_id = object_id('") +
        Lit(GetSchema(function) + QuotedName(function)) +
        (aggregate ? QStringLiteral("') and type = 'AF')")
                   : QStringLiteral("') and type in ('FN', 'FS', 'FT', 'IF', 'TF'))"));
    return CodeKind(function, a.Flag, kFunction, test,
                    (aggregate ? QStringLiteral("DROP AGGREGATE ") : QStringLiteral("DROP FUNCTION ")) +
                        QuotedFullName(function),
                    QStringLiteral("  "));
}

// ---- types, defaults, rules and XML schema collections ------------------------------------------

namespace mssqlobjects {

// The existence test of an object looked up by its plain name (and schema) in a catalog view.
QString ByNameTest(TPERCodeGeneratorMS& g, const char* view, TQuilAO* object)
{
    QString text = QStringLiteral("if exists (select * from sys.") + QString::fromLatin1(view) +
                   QStringLiteral(" where name = '") + g.Lit(NameOf(object)) + QLatin1Char('\'');
    if (!g.GetSchema(object).isEmpty())
        text += QStringLiteral(" and schema_id = SCHEMA_ID('") + g.Lit(NameOf(Object(object, "Schema"))) +
                QStringLiteral("')");
    return text + QLatin1Char(')');
}

} // namespace mssqlobjects

QString TPERCodeGeneratorMS::CreateDictionaryType(const TMSStepArgs& a)
{
    TQuilAO* type = a.Object;
    if (!type) return QString();
    QString text = QStringLiteral("CREATE TYPE ") + QuotedFullName(type) + QStringLiteral(" FROM ");
    if (TQuilAO* dataType = Object(type, "DataType")) {
        if (GenerateRowversion && Text(dataType, "Caption") == QLatin1String("TimeStamp")) {
            text += QStringLiteral("Rowversion");
        } else {
            TQuilAOVariantList params;
            params[0] = permembers::DispatchOf(static_cast<IUnknown*>(BaseOf(type)));
            QuilAOVariant typeText;
            dataType->CallFunction(QStringLiteral("GetDataTypeAsText"), params, typeText);
            text += QuilAOVariantText(typeText);
        }
    } else if (TQuilAO* userType = Object(type, "UserDataType")) {
        text += QuotedFullName(userType);
    }
    if (Flag(type, "NotNull")) text += QStringLiteral(" NOT NULL");
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::Binding(TQuilAO* defaultObject, TQuilAO* rule, const QString& target)
{
    QString text;
    if (defaultObject) {
        text += QStringLiteral("EXEC sp_bindefault '") + Lit(QuotedFullName(defaultObject)) +
                QStringLiteral("', '") + Lit(target) + QLatin1Char('\'') + GetTerminatorOnNewLine();
        if (rule) text += kLine;
    }
    if (rule)
        text += QStringLiteral("EXEC sp_bindrule '") + Lit(QuotedFullName(rule)) + QStringLiteral("', '") +
                Lit(target) + QLatin1Char('\'') + GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CodeDictionaryType(const TMSStepArgs& a)
{
    TQuilAO* type = a.Object;
    if (!type) return QString();
    return CodeKind(type, a.Flag, kAliasType, ByNameTest(*this, "types", type),
                    QStringLiteral("DROP TYPE ") + GetSchema(type) + QuotedName(type), QString(), [&] {
                        TQuilAO* defaultObject = Object(type, "DefaultObject");
                        TQuilAO* rule = Object(type, "RuleObject");
                        if (!defaultObject && !rule) return QString();
                        return kLine + Binding(defaultObject, rule, QuotedFullName(type));
                    });
}

QString TPERCodeGeneratorMS::CreateUserDataType(const TMSStepArgs& a)
{
    TQuilAO* type = a.Object;
    if (!type) return QString();
    if (Version() >= 2008 && Flag(type, "GenerateSQLOnly"))
        return Text(type, "SQL") + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE TYPE ") + QuotedFullName(type);
    // From 2008 a type is a CLR type or a table type; a table type without columns is no statement.
    if (Version() >= 2008 && Text(type, "TType") != QLatin1String("CLR")) {
        const QString columns = Text(type, "TableTypeList");
        if (columns.trimmed().isEmpty()) {
            Warn(QStringLiteral("Table type skipped."),
                 QStringLiteral("The table type \"%1\" has no columns and is not generated.")
                     .arg(NameOf(type)));
            return QString();
        }
        return text + QStringLiteral(" AS TABLE") + kLine + QLatin1Char('(') + kLine + columns + kLine +
               QLatin1Char(')') + GetTerminatorOnNewLine();
    }
    if (TQuilAO* assembly = Object(type, "Assembly")) {
        text += kLine + QStringLiteral("EXTERNAL NAME ") + QuotedName(assembly);
        const QString className = Text(type, "AClassName");
        if (!className.isEmpty()) text += QLatin1Char('.') + QuoteName(className);
    }
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeUserDataType(const TMSStepArgs& a)
{
    TQuilAO* type = a.Object;
    if (!type) return QString();
    return CodeKind(type, a.Flag, kClrType, ByNameTest(*this, "types", type),
                    QStringLiteral("DROP TYPE ") + GetSchema(type) + QuotedName(type));
}

QString TPERCodeGeneratorMS::CreateDefault(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return QStringLiteral("CREATE DEFAULT ") + QuotedFullName(a.Object) + QStringLiteral(" AS ") +
           Text(a.Object, "Value") + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CreateRule(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return QStringLiteral("CREATE RULE ") + QuotedFullName(a.Object) + QStringLiteral(" AS ") +
           Text(a.Object, "Value") + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeDefault(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kDefault,
                    QStringLiteral("if exists (select * from sys.objects where object_id = object_id('") +
                        Lit(GetSchema(a.Object) + QuotedName(a.Object)) +
                        QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsDefault') = 1)"),
                    QStringLiteral("DROP DEFAULT ") + QuotedFullName(a.Object));
}

QString TPERCodeGeneratorMS::CodeRule(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kRule,
                    QStringLiteral("if exists (select * from sys.objects where object_id = object_id('") +
                        Lit(GetSchema(a.Object) + QuotedName(a.Object)) +
                        QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsRule') = 1)"),
                    QStringLiteral("DROP RULE ") + QuotedFullName(a.Object));
}

QString TPERCodeGeneratorMS::CreateXMLSchemaCollection(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    // The definitions keep the Unicode choice as text: any text but an empty or negative one asks for N.
    const QString prefix = Text(a.Object, "NPrefix").trimmed().toLower();
    const bool unicode = !prefix.isEmpty() && prefix != QLatin1String("0") &&
                         prefix != QLatin1String("false") && prefix != QLatin1String("no") &&
                         prefix != QLatin1String("off");
    // The schema text is a literal: its quotes are doubled like those of every other text.
    return QStringLiteral("CREATE XML SCHEMA COLLECTION ") + QuotedFullName(a.Object) +
           QStringLiteral(" AS") + kLine + (unicode ? QStringLiteral("N'") : QStringLiteral("'")) +
           Lit(Text(a.Object, "Expression")) + QLatin1Char('\'') + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeXMLSchemaCollection(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kXmlSchemas, ByNameTest(*this, "xml_schema_collections", a.Object),
                    QStringLiteral("DROP XML SCHEMA COLLECTION ") + GetSchema(a.Object) +
                        QuotedName(a.Object));
}

// ---- assemblies, synonyms, partitions and full-text catalogs ------------------------------------

QString TPERCodeGeneratorMS::CreateAssembly(const TMSStepArgs& a)
{
    TQuilAO* assembly = a.Object;
    if (!assembly) return QString();
    if (Flag(assembly, "GenerateSQLOnly")) return Text(assembly, "SQL") + GetTerminatorOnNewLine();
    const bool alter = a.Flag == 1;
    QString text = (alter ? QStringLiteral("ALTER") : QStringLiteral("CREATE")) +
                   QStringLiteral(" ASSEMBLY ") + QuotedName(assembly);
    const QString owner = Text(assembly, "Authorization");
    if (!alter && !owner.isEmpty()) text += kLine + QStringLiteral(" AUTHORIZATION ") + QuoteName(owner);
    text += kLine + QStringLiteral(" FROM ") + Text(assembly, "From");
    // The permission set is one of three keywords; anything else is left out with a warning.
    const QString permissions = Text(assembly, "PermissionSet").trimmed().toUpper();
    if (permissions == QLatin1String("SAFE") || permissions == QLatin1String("EXTERNAL_ACCESS") ||
        permissions == QLatin1String("UNSAFE"))
        text += kLine + QStringLiteral(" WITH PERMISSION_SET = ") + permissions;
    else if (!permissions.isEmpty())
        Warn(QStringLiteral("Permission set unknown."),
             QStringLiteral(
                 "The permission set \"%1\" of the assembly \"%2\" is not known and is not generated.")
                 .arg(Text(assembly, "PermissionSet"), NameOf(assembly)));
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeAssembly(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kAssembly,
                    QStringLiteral("if exists (select * from sys.assemblies where name = '") +
                        Lit(NameOf(a.Object)) + QStringLiteral("')"),
                    QStringLiteral("DROP ASSEMBLY ") + QuotedName(a.Object));
}

QString TPERCodeGeneratorMS::CreateSynonym(const TMSStepArgs& a)
{
    TQuilAO* synonym = a.Object;
    if (!synonym) return QString();
    TQuilAO* target = Object(synonym, "Object");
    const bool free = Flag(synonym, "NotInList");
    if (!target && !free) return QString();
    return QStringLiteral("CREATE SYNONYM ") + QuotedFullName(synonym) + QStringLiteral(" FOR ") +
           (free ? Text(synonym, "BaseObject") : GetSchema(target) + QuotedName(target)) +
           GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeSynonym(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kSynonym,
                    QStringLiteral("if exists (select * from sys.objects where object_id = object_id('") +
                        Lit(GetSchema(a.Object) + QuotedName(a.Object)) +
                        QStringLiteral("') and type = 'SN')"),
                    QStringLiteral("DROP SYNONYM ") + QuotedFullName(a.Object));
}

QString TPERCodeGeneratorMS::CreatePartitionFunction(const TMSStepArgs& a)
{
    TQuilAO* function = a.Object;
    if (!function) return QString();
    if (Flag(function, "GenerateSQLOnly")) return Text(function, "SQL") + GetTerminatorOnNewLine();
    return QStringLiteral("CREATE PARTITION FUNCTION ") + QuotedFullName(function) + QStringLiteral(" ( ") +
           Text(function, "InputParameter") + QStringLiteral(" )") + kLine + QStringLiteral(" AS RANGE ") +
           Text(function, "Range") + kLine + QStringLiteral(" FOR VALUES ( ") + Text(function, "Values") +
           QStringLiteral(" )") + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodePartitionFunction(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kPartitionFunction,
                    QStringLiteral("if exists (select * from sys.partition_functions where name = '") +
                        Lit(NameOf(a.Object)) + QStringLiteral("')"),
                    QStringLiteral("DROP PARTITION FUNCTION ") + QuotedName(a.Object));
}

QString TPERCodeGeneratorMS::CreatePartitionScheme(const TMSStepArgs& a)
{
    TQuilAO* scheme = a.Object;
    if (!scheme) return QString();
    if (Flag(scheme, "GenerateSQLOnly")) return Text(scheme, "SQL") + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE PARTITION SCHEME ") + QuotedFullName(scheme);
    if (TQuilAO* function = Object(scheme, "PartitionFunction"))
        text += kLine + QStringLiteral(" AS PARTITION ") + QuotedFullName(function);
    const QString filegroups = Text(scheme, "FilegroupsList");
    if (!filegroups.isEmpty())
        text += kLine + QLatin1Char(' ') + (Flag(scheme, "AllF") ? QStringLiteral("ALL ") : QString()) +
                QStringLiteral("TO ( ") + filegroups + QStringLiteral(" )");
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodePartitionScheme(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kPartitionScheme,
                    QStringLiteral("if exists (select * from sys.partition_schemes where name = '") +
                        Lit(NameOf(a.Object)) + QStringLiteral("')"),
                    QStringLiteral("DROP PARTITION SCHEME ") + QuotedName(a.Object));
}

QString TPERCodeGeneratorMS::CreateFulltextCatalog(const TMSStepArgs& a)
{
    TQuilAO* catalog = a.Object;
    if (!catalog) return QString();
    if (Flag(catalog, "GenerateSQLOnly")) return Text(catalog, "SQL") + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE FULLTEXT CATALOG ") + QuotedFullName(catalog);
    // From 2008 catalogs have neither filegroup nor path: the full-text indexes name their filegroup.
    TQuilAO* filegroup = Version() >= 2008 ? nullptr : Object(catalog, "Filegroup");
    if (filegroup)
        text += kLine + QStringLiteral(" ON FILEGROUP ") +
                (NameOf(filegroup) == QLatin1String("PRIMARY") ? QStringLiteral("[PRIMARY]")
                                                               : QuotedFullName(filegroup));
    const QString path = Version() >= 2008 ? QString() : Text(catalog, "Path");
    if (!path.isEmpty()) text += kLine + QStringLiteral(" IN PATH '") + Lit(path) + QLatin1Char('\'');
    const QString accent = Text(catalog, "AccentSensitivity").trimmed().toUpper();
    // ON and OFF are the only settings; another text would become words of the statement.
    if (accent == QLatin1String("ON") || accent == QLatin1String("OFF"))
        text += kLine + QStringLiteral(" WITH ACCENT_SENSITIVITY = ") + accent;
    if (Flag(catalog, "IsDefault")) text += kLine + QStringLiteral(" AS DEFAULT");
    const QString owner = Text(catalog, "Authorization");
    if (!owner.isEmpty()) text += kLine + QStringLiteral(" AUTHORIZATION ") + QuoteName(owner);
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeFulltextCatalog(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    return CodeKind(a.Object, a.Flag, kCatalog,
                    QStringLiteral("if exists (select * from sys.fulltext_catalogs where name = '") +
                        Lit(NameOf(a.Object)) + QStringLiteral("')"),
                    QStringLiteral("DROP FULLTEXT CATALOG ") + QuotedName(a.Object));
}

// ---- sequences ----------------------------------------------------------------------------------

QString TPERCodeGeneratorMS::CreateSequence(const TMSStepArgs& a)
{
    TQuilAO* sequence = a.Object;
    if (!sequence) return QString();
    if (Flag(sequence, "GenerateSQLOnly")) return Text(sequence, "SQL") + GetTerminatorOnNewLine();
    // The values are numbers and the type a type name: any other text would become words of the
    // statement, so it is left out with a warning.
    static const QRegularExpression integer(QStringLiteral("^[-+]?[0-9]+$"));
    static const QRegularExpression typeName(
        QStringLiteral("^[A-Za-z_][A-Za-z0-9_.\\[\\] ]*(\\(\\s*[0-9]+\\s*(,\\s*[0-9]+\\s*)?\\))?$"));
    const auto checked = [&](const char* property, const QRegularExpression& form) {
        const QString value = Text(sequence, property).trimmed();
        if (value.isEmpty() || form.match(value).hasMatch()) return value;
        Warn(QStringLiteral("Sequence option skipped."),
             QStringLiteral("The %1 \"%2\" of the sequence \"%3\" is not valid and is not generated.")
                 .arg(QString::fromLatin1(property), value, NameOf(sequence)));
        return QString();
    };
    QString text = QStringLiteral("CREATE SEQUENCE ") + QuotedFullName(sequence);
    const QString type = checked("SeqDataType", typeName);
    if (!type.isEmpty()) text += QStringLiteral(" AS ") + type;
    const QString start = checked("StartWith", integer);
    if (!start.isEmpty()) text += kLine + QStringLiteral(" START WITH ") + start;
    const QString increment = checked("IncrementBy", integer);
    if (!increment.isEmpty()) text += kLine + QStringLiteral(" INCREMENT BY ") + increment;
    const QString minimum = Flag(sequence, "NoMinValue") ? QString() : checked("MinValue", integer);
    if (Flag(sequence, "NoMinValue"))
        text += kLine + QStringLiteral(" NO MINVALUE");
    else if (!minimum.isEmpty())
        text += kLine + QStringLiteral(" MINVALUE ") + minimum;
    const QString maximum = Flag(sequence, "NoMaxValue") ? QString() : checked("MaxValue", integer);
    if (Flag(sequence, "NoMaxValue"))
        text += kLine + QStringLiteral(" NO MAXVALUE");
    else if (!maximum.isEmpty())
        text += kLine + QStringLiteral(" MAXVALUE ") + maximum;
    // A sequence cycles only when asked to: a missing NoCycle means no cycle.
    if (Value(sequence, "NoCycle").Type != QuilAOType::Empty && !FlagOrTrue(sequence, "NoCycle"))
        text += kLine + QStringLiteral(" CYCLE");
    const QString cache = Flag(sequence, "NoCache") ? QString() : checked("Cache", integer);
    if (Flag(sequence, "NoCache"))
        text += kLine + QStringLiteral(" NO CACHE");
    else if (!cache.isEmpty())
        text += kLine + QStringLiteral(" CACHE ") + cache;
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeSequence(const TMSStepArgs& a)
{
    if (!a.Object) return QString();
    const QString name = QuotedFullName(a.Object);
    return CodeKind(a.Object, a.Flag, kSequence,
                    QStringLiteral("if exists (select * from sys.sequences where object_id = object_id('") +
                        Lit(name) + QStringLiteral("'))"),
                    QStringLiteral("DROP SEQUENCE ") + name);
}

// ---- roles, memberships and permissions ---------------------------------------------------------

namespace mssqlobjects {

std::vector<TQuilAO*> Items(const com::Ptr<IQuilList>& list)
{
    std::vector<TQuilAO*> items;
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (TQuilAO* item = AO(list->Get(i).get())) items.push_back(item);
    return items;
}

// A privilege is written into the statement as it stands: only words of letters pass.
bool IsPrivilegeName(const QString& name)
{
    static const QRegularExpression words(QStringLiteral("^[A-Za-z_]+( [A-Za-z_]+)*$"));
    return words.match(name).hasMatch();
}

} // namespace mssqlobjects

void TPERCodeGeneratorMS::WriteRoles()
{
    TQuilAO* model = Model();
    QStringList* lines = GetOutputLines();
    if (!model || !lines) return;
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString modelClass = ModelClass();
    const auto rights = com::Query<IPERUserRightsModel>(BaseOf(model));
    const std::size_t groups = rights ? Items(rights->GetUserGroups()).size() : 0;
    const std::size_t users = rights ? Items(rights->GetUsers()).size() : 0;
    const bool permissions = static_cast<bool>(
        FindSelectedProperty(selection, modelClass, QStringLiteral("InstanceUserGroupRelations")));
    QString text;
    if (FindSelectedProperty(selection, modelClass, QStringLiteral("UserGroups"))) {
        if (groups > 0) {
            text +=
                kLine + QStringLiteral("-- Create roles section ") + QString(49, QLatin1Char('-')) + kLine;
            Progress(QStringLiteral("Create roles"));
        }
        text += Step("CreateRoles") + kLine;
    }
    if ((GrantUserGroupsToUG || permissions) && (groups > 0 || users > 0)) {
        text +=
            kLine + QStringLiteral("-- Grant permissions section ") + QString(49, QLatin1Char('-')) + kLine;
        Progress(QStringLiteral("Grant permissions"));
    }
    if (GrantUserGroupsToUG) text += Step("CreateGrantMembership") + kLine;
    if (permissions)
        text += Step("CreatePermission", model, GeneratePermissionsOnlyToSelectedObjectTypes ? 0 : 1);
    if (FindSelectedProperty(selection, modelClass, QStringLiteral("AfterScript"))) {
        auto* base = dynamic_cast<TBase*>(model);
        const QString after = Text(model, "AfterScript");
        text +=
            kLine + kLine + (base ? base->ResolveAppVarsWith(after, static_cast<IQuilBase*>(this)) : after);
    }
    lines->append(text);
}

QString TPERCodeGeneratorMS::CreateRoles(const TMSStepArgs&)
{
    const auto rights = com::Query<IPERUserRightsModel>(BaseOf(Model()));
    if (!rights) return QString();
    QString text;
    for (TQuilAO* group : Items(rights->GetUserGroups()))
        text += kLine + QStringLiteral("CREATE ROLE ") + QuotedName(group) + GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorMS::CreateGrantMembership(const TMSStepArgs&)
{
    const auto rights = com::Query<IPERUserRightsModel>(BaseOf(Model()));
    if (!rights) return QString();
    QString text;
    for (TQuilAO* group : Items(rights->GetUserGroups())) {
        const auto relation = com::Query<IUserGroupRelation>(BaseOf(group));
        if (!relation) continue;
        for (TQuilAO* member : Items(relation->GetChildren()))
            text += kLine + QStringLiteral("sp_addrolemember ") + QuotedName(group) + QStringLiteral(", ") +
                    QuotedName(member) + GetTerminatorOnNewLine();
    }
    return text;
}

QString TPERCodeGeneratorMS::CreatePermission(const TMSStepArgs& a)
{
    TQuilAO* object = a.Object;
    if (!object) return QString();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString modelClass = ModelClass();
    const bool entities = CreateSelected(modelClass, "Entities");
    const bool procedures = CreateSelected(modelClass, "Procedures");
    const bool functions = CreateSelected(modelClass, "Functions");
    const bool views = CreateSelected(modelClass, "Views");
    const bool groups =
        static_cast<bool>(FindSelectedProperty(selection, modelClass, QStringLiteral("UserGroups")));
    com::Ptr<IQuilList> grants;
    if (TypeOf(object) == 1017) {
        if (const auto group = com::Query<IUserGroupRelation>(BaseOf(object)))
            grants = group->GetOwnInstanceUserGroupRelations();
    } else if (const auto model = com::Query<IPERUserRightsModel>(BaseOf(object))) {
        grants = model->GetInstanceUserGroupRelations();
    } else if (const auto holder = com::Query<IPERPermissionsSupport>(BaseOf(object))) {
        grants = holder->GetInstanceUserGroupRelations();
    }
    const auto generated = [this](TQuilAO* item) { return item && IsGenerated(BaseOf(item)->GetId()); };
    QString text;
    for (TQuilAO* record : Items(grants)) {
        const auto grant = com::Query<IInstanceUserGroupRelation>(BaseOf(record));
        TQuilAO* instance = grant ? AO(grant->GetInstance().get()) : nullptr;
        TQuilAO* grantee = grant ? AO(grant->GetUserGroupRelation().get()) : nullptr;
        if (!instance || !grantee) continue;
        const std::int32_t type = TypeOf(instance);
        bool written = true;
        if (a.Flag == 0) {
            switch (type) {
            case 1017:
                written = groups;
                break;
            case 2002:
                written = entities && generated(instance);
                break;
            case 2003:
                written = entities && generated(OwnerOf(instance));
                break;
            case 2005:
                written = views && generated(instance);
                break;
            case 2015:
                written = procedures && generated(instance);
                break;
            case 2028:
                written = functions && generated(instance);
                break;
            default:
                break;
            }
        } else if (a.Flag % 2 != 0) {
            if (type == 2002 || type == 2005 || type == 2015 || type == 2028) written = generated(instance);
            if (type == 2003) written = generated(OwnerOf(instance));
        }
        if (!written) continue;
        TQuilAO* grantor = AO(grant->GetGrantor().get());
        for (TQuilAO* item : Items(grant->GetRights())) {
            const auto right = com::Query<IRight>(BaseOf(item));
            if (!right) continue;
            const auto operation = right->GetOperation();
            const QString operationName = operation ? operation->GetName() : QString();
            const bool deny = operationName.compare(QLatin1String("deny"), Qt::CaseInsensitive) == 0;
            if (!deny && operationName.compare(QLatin1String("grant"), Qt::CaseInsensitive) != 0) continue;
            const auto privilege = com::Query<IQuilBase>(right->GetPrivilege());
            const QString privilegeName = privilege ? privilege->GetName().simplified() : QString();
            if (!IsPrivilegeName(privilegeName)) {
                Warn(QStringLiteral("Permission skipped."),
                     QStringLiteral(
                         "The privilege \"%1\" granted on \"%2\" is not a privilege name and is not "
                         "generated.")
                         .arg(privilegeName, NameOf(instance)));
                continue;
            }
            text += kLine + (deny ? QStringLiteral("DENY ") : QStringLiteral("GRANT ")) + privilegeName;
            QString target = QuotedFullName(instance);
            if (type == 2003) {
                text += QLatin1Char('(') + target + QLatin1Char(')');
                target = QuotedFullName(OwnerOf(instance));
            }
            text += QStringLiteral(" ON ");
            if (type == 2024) text += QStringLiteral("SCHEMA::");
            if (type == 1017) text += QStringLiteral("ROLE::");
            text += target + QStringLiteral(" TO ") + QuoteName(NameOf(grantee));
            if (right->GetGrantOption())
                text += deny ? QStringLiteral(" CASCADE") : QStringLiteral(" WITH GRANT OPTION");
            if (grantor) text += QStringLiteral(" AS ") + QuotedName(grantor);
            text += GetTerminatorOnNewLine();
        }
    }
    return text;
}
