// The object steps of the SQL Server generator: triggers of tables and views, views, procedures and
// functions, each kind with its drop and create frame.

#include "core/QuilLog.h"
#include "sqlgen/base/SelectionQueries.h"
#include "sqlgen/mssql/MSObjects.h"
#include "sqlgen/mssql/PERCodeGeneratorMS.h"

using namespace mssqlgen;

namespace mssqlobjects {

const QString kLine = QStringLiteral("\r\n");

// What one object kind writes around its statement.
struct MSKind {
    const char* Selection;   // the model's selection property
    const char* Words;       // "views" in "-- Drop views section"
    const char* LogWords;    // "views" in "Drop views"
    const char* Create;      // the statement member
    const char* Comment;     // the description member
};

const MSKind kView = {"Views", "views", "views", "CreateView", "GenerateCommentToView"};
const MSKind kProcedure = {"Procedures", "procedures", "procedures", "CreateProcedure",
                           "GenerateCommentToProcedure"};
const MSKind kFunction = {"Functions", "functions", "functions", "CreateFunction", "GenerateCommentToFunction"};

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
                                      const QString& existence, const QString& drop, const QString& indent)
{
    const MSKind* info = &kind;
    QString text;
    const QString modelClass = ModelClass();
    if (flag & 1) {
        if (!DropSelected(modelClass, info->Selection) && !IgnoreSelection) return QString();
        if (flag & 2) {
            text += kLine + QStringLiteral("-- Drop ") + QString::fromLatin1(info->Words) +
                    QStringLiteral(" section ") + QString(51, QLatin1Char('-')) + QLatin1Char(' ') + kLine + kLine;
            Progress(QStringLiteral("Drop ") + QString::fromLatin1(info->LogWords));
        }
        if (DropChecking && !existence.isEmpty()) text += existence + kLine + QLatin1Char('\t') + indent;
        return text + drop + GetTerminatorOnNewLine();
    }
    if (!CreateSelected(modelClass, info->Selection) && !IgnoreSelection) return QString();
    if (flag & 2) {
        text += kLine + QStringLiteral("-- Create ") + QString::fromLatin1(info->Words) +
                QStringLiteral(" section ") + QString(49, QLatin1Char('-')) + kLine;
        Progress(QStringLiteral("Create ") + QString::fromLatin1(info->LogWords));
    }
    const QString before = Text(object, "BeforeScript");
    if (!before.isEmpty()) text += kLine + before + kLine;
    text += kLine + Step(info->Create, object, 0);
    const bool qualified = UseQualifiedNames && Object(object, "Schema");
    if (CreateComments && qualified && !Text(object, "Comments").isEmpty())
        text += kLine + kLine + Step(info->Comment, object) + GetTerminatorOnNewLine();
    if (CreateExtendedProperties && qualified && !List(object, "ExtendedProperties").empty())
        text += kLine + Step("GenerateExtendedProperties", object);
    const QString after = Text(object, "AfterScript");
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
    if (Flag(trigger, "CLRTrigger")) return text + kLine + QStringLiteral("  AS") + ExternalName(trigger, true);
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
        !(OrderDetail(2016) != 1 && CreateSelected(modelClass, "Entities"))) {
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
        !(OrderDetail(2032) != 1 && CreateSelected(modelClass, "Views"))) {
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
                    text += kLine + QStringLiteral("-- Drop triggers for ") + QString::fromLatin1(owner.Words) +
                            QStringLiteral(" section ") + QString(49, QLatin1Char('-')) + kLine;
                    Progress(QStringLiteral("Drop triggers for ") + QString::fromLatin1(owner.Words));
                    first = false;
                }
                const QString name = TriggerName(trigger);
                text += kLine;
                if (DropChecking)
                    text += QStringLiteral("if exists (select * from sys.triggers where object_id = object_id('") +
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
    if (!IgnoreSelection && (owners.empty() || !CreateSelected(ofView ? ViewClass() : EntityClass(), "Triggers")))
        return QString();
    QString text;
    if (a.Flag & 2) {
        text += kLine + QString::fromLatin1(ofView ? "-- Create triggers for views section "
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
    const QString sql = Text(view, "SQL");
    text += kLine;
    if (!StartsWithAs(sql)) text += QStringLiteral(" AS") + kLine + QStringLiteral("  ");
    text += sql;
    if (Flag(view, "WithCheckOption")) text += kLine + QStringLiteral("  WITH CHECK OPTION");
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorMS::CodeView(const TMSStepArgs& a)
{
    TQuilAO* view = a.Object;
    if (!view) return QString();
    if (!(a.Flag & 1) && !Flag(view, "SelectInViewsAsText") && !Flag(view, "GenerateSQLOnly")) {
        // A view built from its columns needs the generator base's SELECT builder; without it the
        // statement would have no body.
        if (CreateSelected(ModelClass(), "Views") || IgnoreSelection)
            Warn(QStringLiteral("View skipped."),
                 QStringLiteral("The view \"%1\" is built from its columns; only views written as SQL text "
                                "are generated.")
                     .arg(NameOf(view)));
        return QString();
    }
    const QString name = QuotedFullName(view);
    QString text = CodeKind(
        view, a.Flag, kView,
        QStringLiteral("if exists (select * from sys.views where object_id = object_id('") + Lit(name) +
            QStringLiteral("') and OBJECTPROPERTY(object_id, 'IsView') = 1)"),
        QStringLiteral("DROP VIEW ") + name, QString());
    if ((a.Flag & 1) || text.isEmpty()) return text;
    if (CreateSelected(view->GetScriptClassName(), "Triggers") && OrderDetail(2032) == 0)
        text += TriggersOf(view, "CreateTriggerView");
    if (FindSelectedProperty(GetSelectedOTPs().get(), view->GetScriptClassName(), QStringLiteral("IndexSQL"))) {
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

QString TPERCodeGeneratorMS::FunctionOrderClause(TQuilAO*, const QString&)
{
    return QString();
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
        text += type == QLatin1String("CLRTF") ? QStringLiteral("RETURNS TABLE (") + returns + QLatin1Char(')')
                                               : QStringLiteral("RETURNS ") + returns;
        QStringList options;
        if (type == QLatin1String("CLRSF") && nullInput) options << QStringLiteral("RETURNS NULL ON NULL INPUT");
        if (!executeAs.isEmpty()) options << executeAs;
        if (!options.isEmpty()) text += kLine + QStringLiteral("WITH ") + Joined(options);
        text += FunctionOrderClause(function, text);
        return text + kLine + QStringLiteral("AS") + ExternalName(function, true) + GetTerminatorOnNewLine();
    }
    if (type == QLatin1String("AF")) {
        text += QStringLiteral("CREATE AGGREGATE ") + QuotedFullName(function) + QStringLiteral(" (") +
                Text(function, "ArgumentList") + QLatin1Char(')') + kLine + QStringLiteral(" RETURNS ") + returns;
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
    const QString test = QStringLiteral("if exists (select * from sys.objects where object_id = object_id('") +
                         Lit(GetSchema(function) + QuotedName(function)) +
                         (aggregate ? QStringLiteral("') and type = 'AF')")
                                    : QStringLiteral("') and type in ('FN', 'FS', 'FT', 'IF', 'TF'))"));
    return CodeKind(function, a.Flag, kFunction, test,
                    (aggregate ? QStringLiteral("DROP AGGREGATE ") : QStringLiteral("DROP FUNCTION ")) +
                        QuotedFullName(function),
                    QStringLiteral("  "));
}
