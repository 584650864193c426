// The Oracle generator's statements of the program objects: triggers of tables and views, views and
// materialized views, procedures, functions and packages, user data types, roles with their
// memberships and object permissions, and the CHECK clauses of tables and columns.

#include "sqlgen/oracle/PERCodeGeneratorOR.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/Base.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERIntf.h"
#include "physical/PERMembers.h"
#include "physical/PERProcedureIntf.h"
#include "physical/PERUserIntf.h"
#include "physical/PERViewIntf.h"
#include "sqlgen/base/SelectionQueries.h"

#include <QMap>
#include <QRegularExpression>

using namespace oracle;
using namespace permembers;

namespace {

const QString kObjBreak = QStringLiteral("\r\n");

int ObjCount(const com::Ptr<IQuilList>& list)
{
    return list ? list->GetCount() : 0;
}

com::Ptr<IQuilBase> ObjAt(const com::Ptr<IQuilList>& list, int index)
{
    return com::Query<IQuilBase>(list->Get(index));
}

// The object's "GenerateCode" flag; objects without one are generated.
bool ObjGenerates(IQuilBase* object)
{
    TQuilAO* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    if (!scripting) return false;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QStringLiteral("GenerateCode"), value);
    return value.Type == QuilAOType::Empty || value.BooleanValue();
}

QString ObjClassName(IQuilBase* object)
{
    TQuilAO* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    return scripting ? scripting->GetScriptClassName() : QString();
}

TQuilAOVariantList ObjArgs(std::initializer_list<QuilAOVariant> values)
{
    TQuilAOVariantList params;
    int i = 0;
    for (const QuilAOVariant& value : values)
        params[i++] = value;
    return params;
}

QuilAOVariant ObjValue(IQuilBase* object)
{
    return DispatchOf(object);
}

QuilAOVariant IntValue(std::int32_t value)
{
    return QuilAOIntegerValue(value);
}

QString Simplified(const QString& text)
{
    return text.simplified().toUpper();
}

QString SqlOf(IQuilBase* object)
{
    if (const auto trigger = com::Query<IPERTrigger>(object)) return trigger->GetSQL();
    if (const auto view = com::Query<IPERView>(object)) return view->GetSQL();
    if (const auto mview = com::Query<IPERMaterializedView>(object)) return mview->GetSQL();
    if (const auto procedure = com::Query<IPERStoredProcedure>(object)) return procedure->GetSQL();
    if (const auto function = com::Query<IPERFunction>(object)) return function->GetSQL();
    return Text(object, "SQL");
}

bool SqlOnly(IQuilBase* object)
{
    if (const auto trigger = com::Query<IPERTrigger>(object)) return trigger->GetGenerateSQLOnly();
    if (const auto view = com::Query<IPERView>(object)) return view->GetGenerateSQLOnly();
    if (const auto mview = com::Query<IPERMaterializedView>(object)) return mview->GetGenerateSQLOnly();
    if (const auto procedure = com::Query<IPERStoredProcedure>(object))
        return procedure->GetGenerateSQLOnly();
    if (const auto function = com::Query<IPERFunction>(object)) return function->GetGenerateSQLOnly();
    return Flag(object, "GenerateSQLOnly");
}

com::Ptr<IQuilList> TriggersOf(IQuilBase* owner)
{
    if (const auto entity = com::Query<IPEREntity>(owner)) return entity->GetTriggers();
    if (const auto view = com::Query<IPERView>(owner)) return view->GetTriggers();
    return nullptr;
}

QString Hyphens(int count)
{
    return QString(count, QLatin1Char('-'));
}

} // namespace

// ---- checks of short properties ---------------------------------------------------------------------

QString TPERCodeGeneratorOR::CheckedNames(IQuilBase* object, const char* property, const QString& value,
                                          bool list)
{
    // Plain names (optionally owner-qualified) or names in quotation marks without a line break or
    // a quotation mark of their own.
    static const QString name = QStringLiteral(R"((?:[A-Za-z][A-Za-z0-9_$#]*|"[^"\r\n]+"))");
    static const QString qualified = name + QStringLiteral(R"((?:\s*\.\s*)") + name + QStringLiteral(")?");
    static const QRegularExpression one(QStringLiteral("^\\s*") + qualified + QStringLiteral("\\s*$"));
    static const QRegularExpression many(QStringLiteral("^\\s*") + qualified +
                                         QStringLiteral("(?:\\s*,\\s*") + qualified +
                                         QStringLiteral(")*\\s*$"));
    if ((list ? many : one).match(value).hasMatch()) return value.trimmed();
    throw EQuilException(QStringLiteral("The property \"%1\" of \"%2\" must be %3, not \"%4\".")
                             .arg(QString::fromLatin1(property), object ? object->GetName() : QString(),
                                  list ? QStringLiteral("a list of names") : QStringLiteral("a name"),
                                  CommentText(value)));
}

QString TPERCodeGeneratorOR::CheckedBody(IQuilBase* object, const char* property, const QString& text)
{
    for (const QString& line : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n"))))
        if (line.trimmed() == QLatin1String("/"))
            throw EQuilException(
                QStringLiteral(
                    "The %1 of \"%2\" holds a line with \"/\" alone, which would end its statement there.")
                    .arg(QString::fromLatin1(property), object ? object->GetName() : QString()));
    return text;
}

namespace {

// "Fire" is one of the trigger timings; any other text stops the run.
QString CheckedTiming(IQuilBase* trigger, const QString& fire)
{
    const QString word = Simplified(fire);
    for (const char* allowed : {"", "BEFORE", "AFTER", "INSTEAD OF", "INSTEAD_OF", "COMPOUND", "FOR"})
        if (word == QLatin1String(allowed)) return word;
    throw EQuilException(
        QStringLiteral("The property \"Fire\" of \"%1\" must be a trigger timing, not \"%2\".")
            .arg(trigger ? trigger->GetName() : QString(), CommentText(fire)));
}

// An optimizer hint is one comment of the form /*+ ... */ on one line.
QString CheckedHint(IQuilBase* view, const QString& hint)
{
    const QString text = hint.trimmed();
    const bool ok = text.startsWith(QLatin1String("/*+")) && text.endsWith(QLatin1String("*/")) &&
                    text.size() >= 5 && !text.mid(3, text.size() - 5).contains(QLatin1String("*/")) &&
                    !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n'));
    if (ok) return text;
    throw EQuilException(QStringLiteral("The property \"HintComment\" of \"%1\" must be one optimizer hint "
                                        "/*+ ... */ on one line, not \"%2\".")
                             .arg(view ? view->GetName() : QString(), CommentText(hint)));
}

// A privilege is one or more words of letters and underscores.
QString CheckedPrivilege(IQuilBase* grant, const QString& privilege)
{
    static const QRegularExpression words(QStringLiteral(R"(^[A-Za-z_]+(?: [A-Za-z_]+)*$)"));
    const QString text = privilege.simplified();
    if (words.match(text).hasMatch()) return text;
    throw EQuilException(QStringLiteral("The privilege \"%1\" of \"%2\" is not a privilege name.")
                             .arg(CommentText(privilege), grant ? grant->GetName() : QString()));
}

} // namespace

// ---- triggers -------------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::TriggerEvents(IQuilBase* trigger, bool updateColumns)
{
    QStringList events;
    if (Flag(trigger, "EventDelete")) events << QStringLiteral("DELETE");
    if (Flag(trigger, "EventInsert")) events << QStringLiteral("INSERT");
    if (Flag(trigger, "EventUpdate")) {
        QString update = QStringLiteral("UPDATE");
        const QString columns = Text(trigger, "EventUpdateColumns");
        if (updateColumns && !columns.trimmed().isEmpty())
            update += QStringLiteral(" OF ") + CheckedNames(trigger, "EventUpdateColumns", columns, true);
        events << update;
    }
    return events.isEmpty() ? QString() : QStringLiteral(" ") + events.join(QStringLiteral(" OR "));
}

QString TPERCodeGeneratorOR::TriggerReferencing(IQuilBase* trigger, bool parent)
{
    QString list;
    const struct {
        const char* Property;
        const char* Words;
    } rows[] = {{"Referencing_old", " OLD AS "},
                {"Referencing_new", " NEW AS "},
                {"Referencing_parent", " PARENT AS "}};
    for (const auto& row : rows) {
        if (!parent && QLatin1String(row.Property) == QLatin1String("Referencing_parent")) continue;
        const QString alias = Text(trigger, row.Property);
        if (!alias.trimmed().isEmpty())
            list += QString::fromLatin1(row.Words) + CheckedNames(trigger, row.Property, alias, false);
    }
    return list.isEmpty() ? QString() : kObjBreak + QStringLiteral(" REFERENCING") + list;
}

QString TPERCodeGeneratorOR::TriggerTiming(IQuilBase* trigger, bool view)
{
    const QString fire = CheckedTiming(trigger, Text(trigger, "Fire"));
    const int level = Level();
    if (view) {
        if (level < 2) return QStringLiteral("  INSTEAD OF");
        if (fire == QLatin1String("COMPOUND")) return QStringLiteral("  FOR");
        if (level < 3 || fire == QLatin1String("INSTEAD_OF") || fire == QLatin1String("INSTEAD OF") ||
            fire.isEmpty())
            return QStringLiteral("  INSTEAD OF");
        return QStringLiteral("  ") + fire;
    }
    if (level >= 2 && fire == QLatin1String("COMPOUND")) return QStringLiteral("  FOR");
    return QStringLiteral("  ") + (fire == QLatin1String("INSTEAD_OF") ? QStringLiteral("INSTEAD OF") : fire);
}

QString TPERCodeGeneratorOR::TriggerBody(IQuilBase* trigger)
{
    return CheckedBody(trigger, "SQL", Resolve(trigger, SqlOf(trigger)));
}

namespace {

// The ordering, crossedition and DISABLE lines of Oracle 11 on.
QString TriggerOrdering(TPERCodeGeneratorOR& generator, IQuilBase* trigger)
{
    QString text;
    const int level = generator.Level();
    if (level >= 3 && Flag(trigger, "IsCrosseditionTrigger")) {
        const QString type = Text(trigger, "CrosseditionTriggerType");
        text += kObjBreak + QStringLiteral(" ") +
                (type == QLatin1String("FORWARD")   ? QStringLiteral("FORWARD ")
                 : type == QLatin1String("REVERSE") ? QStringLiteral("REVERSE ")
                                                    : QString()) +
                QStringLiteral("CROSSEDITION");
    }
    const QString follows = Text(trigger, "Follows");
    if (!follows.trimmed().isEmpty()) {
        const bool precedes = level >= 3 && Text(trigger, "TriggerOrderingType") == QLatin1String("PRECEDES");
        text += kObjBreak + (precedes ? QStringLiteral(" PRECEDES ") : QStringLiteral(" FOLLOWS ")) +
                generator.CheckedNames(trigger, "Follows", follows, true);
    }
    if (!Flag(trigger, "IsEnable")) text += kObjBreak + QStringLiteral(" DISABLE");
    return text;
}

} // namespace

QString TPERCodeGeneratorOR::CreateTrigger(IQuilBase* trigger, std::int32_t flag)
{
    if (SqlOnly(trigger)) return Resolve(trigger, SqlOf(trigger));
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   (Level() >= 3 ? EditionableWord(trigger) : QString()) + QStringLiteral("TRIGGER ") +
                   QualifiedName(trigger);
    text += kObjBreak + TriggerTiming(trigger, false) + TriggerEvents(trigger, true);
    text += kObjBreak + QStringLiteral("  ON ") + QualifiedName(trigger->GetOwner().get());
    text += TriggerReferencing(trigger, false);
    if (Flag(trigger, "EachRow")) text += kObjBreak + QStringLiteral(" FOR EACH ROW");
    if (Level() >= 2) text += TriggerOrdering(*this, trigger);
    const QString condition = Text(trigger, "WhenCondition");
    if (!condition.isEmpty())
        text += kObjBreak + QStringLiteral(" WHEN (") + CheckedBody(trigger, "WhenCondition", condition) +
                QStringLiteral(")");
    return text + kObjBreak + QStringLiteral("  ") + TriggerBody(trigger);
}

QString TPERCodeGeneratorOR::CreateTriggerView(IQuilBase* trigger, std::int32_t flag)
{
    if (SqlOnly(trigger)) return Resolve(trigger, SqlOf(trigger));
    const int level = Level();
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   (level >= 3 ? EditionableWord(trigger) : QString()) + QStringLiteral("TRIGGER ") +
                   QualifiedName(trigger);
    text += kObjBreak + TriggerTiming(trigger, true) + TriggerEvents(trigger, level >= 3);
    text += kObjBreak + QStringLiteral("  ON");
    const QString nested = Text(trigger, "NestedTableColumn");
    if (!nested.trimmed().isEmpty())
        text += QStringLiteral(" NESTED TABLE ") + Quote(nested) + QStringLiteral(" OF");
    text += QStringLiteral(" ") + QualifiedName(trigger->GetOwner().get());
    text += TriggerReferencing(trigger, true);
    if (level >= 3) {
        const QString fire = Simplified(Text(trigger, "Fire"));
        if (Flag(trigger, "EachRow") && (fire == QLatin1String("AFTER") || fire == QLatin1String("BEFORE")))
            text += kObjBreak + QStringLiteral(" FOR EACH ROW");
    }
    if (level >= 2) text += TriggerOrdering(*this, trigger);
    if (level >= 3) {
        const QString condition = Text(trigger, "WhenCondition");
        if (!condition.isEmpty())
            text += kObjBreak + QStringLiteral(" WHEN (") + CheckedBody(trigger, "WhenCondition", condition) +
                    QStringLiteral(")");
    }
    return text + kObjBreak + QStringLiteral("  ") + TriggerBody(trigger);
}

QString TPERCodeGeneratorOR::CreateTriggers()
{
    QString text;
    const QString model = ModelClass();
    const QString entityClass = FirstClassOf("Entities");
    if (!entityClass.isEmpty() && IsCreateOrReplaceSelected(entityClass, QStringLiteral("Triggers")) &&
        !(OrderDetail(2016) != 1 && IsCreateSelected(model, QStringLiteral("Entities")))) {
        const std::int32_t flag = IsOrReplaceSelected(entityClass, QStringLiteral("Triggers")) ? 1 : 0;
        const auto entities = ModelList("Entities");
        bool header = false;
        for (int e = 0; e < ObjCount(entities); ++e) {
            const auto entity = ObjAt(entities, e);
            if (!IsGenerated(entity->GetId())) continue;
            const auto triggers = TriggersOf(entity.get());
            for (int i = 0; i < ObjCount(triggers); ++i) {
                const auto trigger = ObjAt(triggers, i);
                if (!ObjGenerates(trigger.get())) continue;
                if (!header) {
                    header = true;
                    text += kObjBreak + QStringLiteral("-- Create triggers for tables section ") +
                            Hyphens(49) + kObjBreak;
                    Progress(QStringLiteral("Create triggers for tables"));
                }
                text += kObjBreak + EditionSwitch(trigger.get(), 1, 0) +
                        Step("CreateTrigger", ObjArgs({ObjValue(trigger.get()), IntValue(flag)})) +
                        GetTerminatorOnNewLine() + EditionSwitch(trigger.get(), 2, 0);
            }
        }
        text += kObjBreak;
    }
    const QString viewClass = FirstClassOf("Views");
    if (!viewClass.isEmpty() && IsCreateOrReplaceSelected(viewClass, QStringLiteral("Triggers")) &&
        !(OrderDetail(2032) != 1 && IsCreateOrReplaceSelected(model, QStringLiteral("Views")))) {
        const std::int32_t flag = IsOrReplaceSelected(viewClass, QStringLiteral("Triggers")) ? 1 : 0;
        const auto views = ModelList("Views");
        bool header = false;
        for (int v = ObjCount(views) - 1; v >= 0; --v) {
            const auto view = ObjAt(views, v);
            if (!IsGenerated(view->GetId())) continue;
            const auto triggers = TriggersOf(view.get());
            for (int i = 0; i < ObjCount(triggers); ++i) {
                const auto trigger = ObjAt(triggers, i);
                if (!ObjGenerates(trigger.get())) continue;
                if (!header) {
                    header = true;
                    text += kObjBreak + QStringLiteral("-- Create triggers for views section ") +
                            Hyphens(49) + kObjBreak;
                    Progress(QStringLiteral("Create triggers for views"));
                }
                text += kObjBreak + EditionSwitch(trigger.get(), 1, 0) +
                        Step("CreateTriggerView", ObjArgs({ObjValue(trigger.get()), IntValue(flag)})) +
                        GetTerminatorOnNewLine() + EditionSwitch(trigger.get(), 2, 0);
            }
        }
        text += kObjBreak;
    }
    return text;
}

QString TPERCodeGeneratorOR::DropTriggers()
{
    QString text;
    const struct {
        const char* List;
        const char* Words;
    } kinds[] = {{"Entities", "tables"}, {"Views", "views"}};
    for (const auto& kind : kinds) {
        const QString className = FirstClassOf(kind.List);
        if (className.isEmpty() || !IsDropSelected(className, QStringLiteral("Triggers"))) continue;
        const auto owners = ModelList(kind.List);
        bool header = false;
        for (int o = ObjCount(owners) - 1; o >= 0; --o) {
            const auto owner = ObjAt(owners, o);
            if (!IsGenerated(owner->GetId())) continue;
            const auto triggers = TriggersOf(owner.get());
            for (int i = 0; i < ObjCount(triggers); ++i) {
                const auto trigger = ObjAt(triggers, i);
                if (!ObjGenerates(trigger.get())) continue;
                if (!header) {
                    header = true;
                    const QString words = QString::fromLatin1(kind.Words);
                    text += kObjBreak + QStringLiteral("-- Drop triggers for ") + words +
                            QStringLiteral(" section ") + Hyphens(49) + kObjBreak;
                    Progress(QStringLiteral("Drop triggers for ") + words);
                }
                text += kObjBreak + EditionSwitch(trigger.get(), 1, 0) + QStringLiteral("DROP TRIGGER ") +
                        QualifiedName(trigger.get()) + GetTerminatorOnNewLine() +
                        EditionSwitch(trigger.get(), 2, 0);
            }
        }
        text += kObjBreak;
    }
    return text;
}

QString TPERCodeGeneratorOR::CreateTableTriggers(IQuilBase* entity)
{
    const QString entityClass = ObjClassName(entity);
    const auto triggers = TriggersOf(entity);
    if (!IsCreateOrReplaceSelected(entityClass, QStringLiteral("Triggers")) || OrderDetail(2016) != 0 ||
        ObjCount(triggers) == 0)
        return QString();
    const std::int32_t flag = IsOrReplaceSelected(entityClass, QStringLiteral("Triggers")) ? 1 : 0;
    const auto per = com::Query<IPERBase>(entity);
    const QString name = Level() >= 3 && per ? per->GetFullName() : GetFullName(entity);
    QString text =
        kObjBreak + kObjBreak + QStringLiteral("-- Create triggers for table ") + CommentText(name);
    for (int i = 0; i < ObjCount(triggers); ++i) {
        const auto trigger = ObjAt(triggers, i);
        if (!ObjGenerates(trigger.get())) continue;
        text += kObjBreak + kObjBreak + EditionSwitch(trigger.get(), 1, 0) +
                Step("CreateTrigger", ObjArgs({ObjValue(trigger.get()), IntValue(flag)})) +
                GetTerminatorOnNewLine() + EditionSwitch(trigger.get(), 2, 0);
    }
    return text;
}

QString TPERCodeGeneratorOR::CreateViewTriggers(IQuilBase* view)
{
    const QString viewClass = ObjClassName(view);
    if (!IsCreateOrReplaceSelected(viewClass, QStringLiteral("Triggers")) || OrderDetail(2032) != 0)
        return QString();
    const std::int32_t flag = IsOrReplaceSelected(viewClass, QStringLiteral("Triggers")) ? 1 : 0;
    QString text;
    const auto triggers = TriggersOf(view);
    for (int i = 0; i < ObjCount(triggers); ++i) {
        const auto trigger = ObjAt(triggers, i);
        if (!ObjGenerates(trigger.get())) continue;
        text += kObjBreak + kObjBreak + EditionSwitch(trigger.get(), 1, 0) +
                Step("CreateTriggerView", ObjArgs({ObjValue(trigger.get()), IntValue(flag)})) +
                GetTerminatorOnNewLine() + EditionSwitch(trigger.get(), 2, 0);
    }
    return text;
}

QString TPERCodeGeneratorOR::CodeTrigger(IQuilBase* trigger, std::int32_t flag, bool view)
{
    if (flag & 1) return QString();
    const QString ownerClass = FirstClassOf(view ? "Views" : "Entities");
    const bool selected =
        !ownerClass.isEmpty() && IsCreateOrReplaceSelected(ownerClass, QStringLiteral("Triggers"));
    if (!selected && !IgnoreSelection) return QString();
    QString text;
    const QString words = view ? QStringLiteral("view") : QStringLiteral("entity");
    if (flag & 2) {
        text += kObjBreak + QStringLiteral("-- Create triggers for ") + words + QStringLiteral(" section ") +
                Hyphens(49) + kObjBreak;
        Progress(QStringLiteral("Create triggers for ") + words);
    }
    const std::int32_t orReplace =
        !ownerClass.isEmpty() && IsOrReplaceSelected(ownerClass, QStringLiteral("Triggers")) ? 1 : 0;
    return text + kObjBreak +
           Step(view ? "CreateTriggerView" : "CreateTrigger",
                ObjArgs({ObjValue(trigger), IntValue(orReplace)})) +
           GetTerminatorOnNewLine();
}

// ---- views -----------------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::GetViewSelectPrefix(IQuilBase* view)
{
    const QString hint = Text(view, "HintComment");
    const QString prefix = TPERCodeGeneratorExt::GetViewSelectPrefix(view);
    return hint.trimmed().isEmpty() ? prefix : CheckedHint(view, hint) + QStringLiteral(" ") + prefix;
}

QString TPERCodeGeneratorOR::ViewQuery(IQuilBase* view, bool& built)
{
    const auto per = com::Query<IPERView>(view);
    built = !(per && per->GetSelectInViewsAsText());
    // The built SELECT holds names and clause texts as stored: a line with "/" alone would end it.
    if (built) return QStringLiteral(" AS") + kObjBreak + CheckedBody(view, "SELECT", BuildViewSelect(view));
    const QString text = CheckedBody(view, "SQL", Resolve(view, per->GetSQL()));
    const QString start = text.trimmed();
    if (start.left(2).compare(QLatin1String("as"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(" ") + text;
    return QStringLiteral(" AS") + kObjBreak + QStringLiteral("  ") + text;
}

QString TPERCodeGeneratorOR::ViewRestriction(IQuilBase* view, bool constraintAfterReadOnly)
{
    if (!Flag(view, "IsRestriction")) return QString();
    const QString restriction = Text(view, "Restriction");
    const QString constraint = Text(view, "Constraint");
    const QString named =
        constraint.isEmpty() ? QString() : QStringLiteral(" CONSTRAINT ") + Quote(constraint);
    if (restriction == QLatin1String("RO"))
        return kObjBreak + QStringLiteral("  WITH READ ONLY") + (constraintAfterReadOnly ? named : QString());
    if (restriction == QLatin1String("CO")) return kObjBreak + QStringLiteral("  WITH CHECK OPTION") + named;
    return QString();
}

QString TPERCodeGeneratorOR::CreateView(IQuilBase* view, std::int32_t flag)
{
    if (SqlOnly(view)) return Resolve(view, SqlOf(view)) + GetTerminatorOnNewLine();
    const int level = Level();
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString());
    if (Flag(view, "Force")) text += QStringLiteral("FORCE ");
    if (level >= 3 && Flag(view, "Editioning")) text += QStringLiteral("EDITIONING ");
    text += EditionableWord(view) + QStringLiteral("VIEW ") + QualifiedName(view);
    const QString aliases = Text(view, "Aliases");
    if (!aliases.trimmed().isEmpty())
        text += QStringLiteral("(") + CheckedNames(view, "Aliases", aliases, true) + QStringLiteral(")");
    const QString clause = Text(view, "ObjXmlClause");
    if (!clause.isEmpty())
        text += kObjBreak + QStringLiteral("  ") + CheckedBody(view, "ObjXmlClause", clause) + kObjBreak;
    if (level >= 4 && Flag(view, "FunctionsInvokerRights"))
        text += kObjBreak + QStringLiteral("  BEQUEATH CURRENT_USER");
    bool built = false;
    text += ViewQuery(view, built);
    const QString limit = Text(view, "RowLimitingClause");
    if (level >= 4 && built && !limit.isEmpty())
        text += kObjBreak + CheckedBody(view, "RowLimitingClause", limit);
    text += ViewRestriction(view, level >= 3);
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CodeView(IQuilBase* view, std::int32_t flag)
{
    const auto create = [this, view](std::int32_t orReplace) {
        return Step("CreateView", ObjArgs({ObjValue(view), IntValue(orReplace)}));
    };
    QString text =
        CodeListedWith(view, flag, "Views", QStringLiteral("views"),
                       QStringLiteral("DROP VIEW ") + QualifiedName(view), create, true, true, true);
    const bool created = IsCreateOrReplaceSelected(ModelClass(), QStringLiteral("Views")) || IgnoreSelection;
    if (!(flag & 1) && created) text += CreateViewTriggers(view);
    return text;
}

// ---- materialized views ----------------------------------------------------------------------------

QString TPERCodeGeneratorOR::GetMaterializedViewRefreshClause(IQuilBase* view)
{
    if (Flag(view, "NeverRefresh")) return kObjBreak + QStringLiteral("NEVER REFRESH");
    const QString type = Text(view, "RefreshType");
    const QString mode = Text(view, "RefreshModeOn");
    const QString start = Text(view, "RefreshIntervalStartWith");
    const QString next = Text(view, "RefreshIntervalNext");
    const QString with = Text(view, "RefreshWith");
    const QString more = Text(view, "RefreshProp");
    if (type.isEmpty() && mode.isEmpty() && start.isEmpty() && next.isEmpty() && with.isEmpty() &&
        more.isEmpty())
        return QString();
    QString text = kObjBreak + QStringLiteral("REFRESH");
    for (const char* word : {"FORCE", "FAST", "COMPLETE"})
        if (type == QLatin1String(word)) text += kObjBreak + QStringLiteral("  ") + QLatin1String(word);
    for (const char* word : {"DEMAND", "COMMIT"})
        if (mode == QLatin1String(word)) text += kObjBreak + QStringLiteral("  ON ") + QLatin1String(word);
    if (!start.isEmpty())
        text += kObjBreak + QStringLiteral("  START WITH ") +
                CheckedBody(view, "RefreshIntervalStartWith", start);
    if (!next.isEmpty())
        text += kObjBreak + QStringLiteral("  NEXT ") + CheckedBody(view, "RefreshIntervalNext", next);
    if (with == QLatin1String("PRIMARY_KEY")) text += kObjBreak + QStringLiteral("  WITH PRIMARY KEY");
    if (with == QLatin1String("ROWID")) text += kObjBreak + QStringLiteral("  WITH ROWID");
    if (Level() >= 1 && Flag(view, "RefreshUsingTrustedConstraints"))
        text += kObjBreak + QStringLiteral("  USING TRUSTED CONSTRAINTS");
    if (!more.isEmpty()) text += kObjBreak + CheckedBody(view, "RefreshProp", more);
    return text;
}

QString TPERCodeGeneratorOR::CreateMaterializedView(IQuilBase* view)
{
    if (SqlOnly(view)) return Resolve(view, SqlOf(view)) + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE MATERIALIZED VIEW ") + QualifiedName(view);
    const QString aliases = Text(view, "Aliases");
    if (!aliases.trimmed().isEmpty())
        text += QStringLiteral("(") + CheckedNames(view, "Aliases", aliases, true) + QStringLiteral(")");
    const QString prebuilt = Text(view, "PrebuiltTablePrecision");
    const QString viewClass = ObjClassName(view);
    if (!prebuilt.isEmpty()) {
        text += kObjBreak + QStringLiteral("ON PREBUILT TABLE");
        if (prebuilt == QLatin1String("PT_WITH")) text += QStringLiteral(" WITH REDUCED PRECISION");
        if (prebuilt == QLatin1String("PT_WITHOUT")) text += QStringLiteral(" WITHOUT REDUCED PRECISION");
    } else {
        if (HasSelectedEntry(viewClass, QStringLiteral("PhysicalProp"))) {
            if (const auto tablespace = Object(view, "Tablespace"))
                text += kObjBreak + QStringLiteral("TABLESPACE ") + QuotedName(tablespace.get());
            const QString physical = Resolve(view, Text(view, "PhysicalProp"));
            if (!physical.isEmpty()) text += kObjBreak + CheckedBody(view, "PhysicalProp", physical);
        }
        if (HasSelectedEntry(viewClass, QStringLiteral("TableProp"))) {
            const QString properties = Resolve(view, Text(view, "TableProp"));
            if (!properties.isEmpty()) text += kObjBreak + CheckedBody(view, "TableProp", properties);
            const QString build = Text(view, "MVPropBuildMode");
            if (build == QLatin1String("IMMEDIATE")) text += kObjBreak + QStringLiteral("BUILD IMMEDIATE");
            if (build == QLatin1String("DEFERRED")) text += kObjBreak + QStringLiteral("BUILD DEFERRED");
        }
    }
    if (Flag(view, "UsingNoIndex")) {
        text += kObjBreak + QStringLiteral("USING NO INDEX");
    } else {
        const QString index = Text(view, "UsingIndexProp");
        if (!index.isEmpty())
            text += kObjBreak + QStringLiteral("USING INDEX") + kObjBreak +
                    CheckedBody(view, "UsingIndexProp", index);
    }
    text += GetMaterializedViewRefreshClause(view);
    if (Flag(view, "ForUpdate")) text += kObjBreak + QStringLiteral("FOR UPDATE");
    const QString rewrite = Text(view, "QueryRewrite");
    if (Level() >= 4) {
        if (Flag(view, "EditionCurrent"))
            text += kObjBreak + QStringLiteral("EVALUATE USING CURRENT EDITION");
        else if (const auto edition = Object(view, "Edition"))
            text += kObjBreak + QStringLiteral("EVALUATE USING EDITION ") + QuotedName(edition.get());
    }
    if (rewrite == QLatin1String("DISABLE")) text += kObjBreak + QStringLiteral("DISABLE QUERY REWRITE");
    if (rewrite == QLatin1String("ENABLE")) text += kObjBreak + QStringLiteral("ENABLE QUERY REWRITE");
    if (Level() >= 4 && !rewrite.isEmpty()) {
        if (Flag(view, "BeforeEditionCurrent"))
            text += kObjBreak + QStringLiteral("  UNUSABLE BEFORE CURRENT EDITION");
        else if (const auto edition = Object(view, "BeforeEdition"))
            text += kObjBreak + QStringLiteral("  UNUSABLE BEFORE EDITION ") + QuotedName(edition.get());
        if (Flag(view, "BeginningEditionCurrent"))
            text += kObjBreak + QStringLiteral("  UNUSABLE BEGINNING WITH CURRENT EDITION");
        else if (const auto edition = Object(view, "BeginningEdition"))
            text +=
                kObjBreak + QStringLiteral("  UNUSABLE BEGINNING WITH EDITION ") + QuotedName(edition.get());
    }
    const QString query = Resolve(view, SqlOf(view));
    if (!query.isEmpty()) text += kObjBreak + CheckedBody(view, "SQL", query);
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CodeMaterializedView(IQuilBase* view, std::int32_t flag)
{
    const auto create = [this, view](std::int32_t) {
        return Step("CreateMaterializedView", ObjArgs({ObjValue(view)}));
    };
    QString text = CodeListedWith(view, flag, "MaterializedViews", QStringLiteral("materialized views"),
                                  QStringLiteral("DROP MATERIALIZED VIEW ") + QualifiedName(view), create,
                                  false, false, true);
    if (flag & 1) return text;
    const bool created =
        IsCreateSelected(ModelClass(), QStringLiteral("MaterializedViews")) || IgnoreSelection;
    if (!created || !HasSelectedEntry(ObjClassName(view), QStringLiteral("IndexSQL"))) return text;
    const QString indexes = Resolve(view, Text(view, "IndexSQL"));
    if (!indexes.isEmpty()) text += kObjBreak + kObjBreak + indexes;
    return text;
}

// ---- procedures, functions and packages -----------------------------------------------------------

namespace {

QString WrappedLine(const char* kind, const QString& name)
{
    return QStringLiteral("-- ") + QLatin1String(kind) + QStringLiteral(" ") + CommentText(name) +
           QStringLiteral(" is wrapped!");
}

} // namespace

QString TPERCodeGeneratorOR::CreateProcedure(IQuilBase* procedure, std::int32_t flag)
{
    if (SqlOnly(procedure)) return Resolve(procedure, SqlOf(procedure)) + GetTerminatorOnNewLine();
    if (Flag(procedure, "Wrapped")) return WrappedLine("Definition of Procedure", QualifiedName(procedure));
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   EditionableWord(procedure) + QStringLiteral("PROCEDURE ") + QualifiedName(procedure);
    const QString arguments = Text(procedure, "ArgumentList");
    if (!arguments.isEmpty())
        text += QStringLiteral("(") + CheckedBody(procedure, "ArgumentList", arguments) + QStringLiteral(")");
    if (Flag(procedure, "InvokerRights")) text += kObjBreak + QStringLiteral("AUTHID CURRENT_USER");
    return text + kObjBreak + CheckedBody(procedure, "SQL", Resolve(procedure, SqlOf(procedure))) +
           GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CreateFunction(IQuilBase* function, std::int32_t flag)
{
    if (SqlOnly(function)) return Resolve(function, SqlOf(function)) + GetTerminatorOnNewLine();
    if (Flag(function, "Wrapped")) return WrappedLine("Definition of Function", QualifiedName(function));
    const QString returns = Text(function, "ArgumentReturnList");
    if (returns.trimmed().isEmpty()) {
        // A function without return type cannot be created; the script says so and goes on.
        GlobalLog->AddMessage(QStringLiteral("Function without return type."),
                              QStringLiteral("The function \"%1\" has no return type and is not generated.")
                                  .arg(CommentText(function->GetName())),
                              1002, 3, 0, false);
        return QStringLiteral("-- Function ") + CommentText(QualifiedName(function)) +
               QStringLiteral(" has no return type and is not generated.");
    }
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   EditionableWord(function) + QStringLiteral("FUNCTION ") + QualifiedName(function);
    const QString arguments = Text(function, "ArgumentList");
    if (!arguments.isEmpty())
        text += QStringLiteral("(") + CheckedBody(function, "ArgumentList", arguments) + QStringLiteral(")");
    text += kObjBreak + QStringLiteral("RETURN ") + CheckedBody(function, "ArgumentReturnList", returns);
    if (Flag(function, "Deterministic")) text += QStringLiteral(" DETERMINISTIC");
    if (Flag(function, "InvokerRights")) text += kObjBreak + QStringLiteral("AUTHID CURRENT_USER");
    return text + kObjBreak + CheckedBody(function, "SQL", Resolve(function, SqlOf(function))) +
           GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CreatePackage(IQuilBase* package, std::int32_t flag, std::int32_t parts)
{
    QString text;
    const bool sqlOnly = Flag(package, "GenerateSQLOnly");
    if (parts == 0 || parts == 2) {
        const QString specification = Resolve(package, Text(package, "Specification"));
        if (sqlOnly) {
            text += specification + GetTerminatorOnNewLine();
        } else if (Flag(package, "Wrapped")) {
            text += WrappedLine("Definition of Package", QualifiedName(package));
        } else if (!specification.isEmpty()) {
            text += QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                    EditionableWord(package) + QStringLiteral("PACKAGE ") + QualifiedName(package);
            if (Flag(package, "InvokerRights")) text += kObjBreak + QStringLiteral("AUTHID CURRENT_USER");
            text +=
                kObjBreak + CheckedBody(package, "Specification", specification) + GetTerminatorOnNewLine();
        }
    }
    if (parts == 0 || parts == 1) {
        const QString body = Resolve(package, Text(package, "BodyDefinition"));
        QString part;
        if (sqlOnly) {
            part = body + GetTerminatorOnNewLine();
        } else if (Flag(package, "WrappedBody")) {
            part = WrappedLine("Body definition of Package", QualifiedName(package));
        } else if (!body.isEmpty()) {
            part = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   EditionableWord(package) + QStringLiteral("PACKAGE BODY ") + QualifiedName(package) +
                   kObjBreak + CheckedBody(package, "BodyDefinition", body) + GetTerminatorOnNewLine();
        }
        if (!part.isEmpty()) text += (text.isEmpty() ? QString() : kObjBreak) + part;
    }
    return text;
}

QString TPERCodeGeneratorOR::CodeProcedure(IQuilBase* procedure, std::int32_t flag)
{
    return CodeListed(procedure, flag, "Procedures", QStringLiteral("procedures"),
                      QStringLiteral("DROP PROCEDURE ") + QualifiedName(procedure), "CreateProcedure", true,
                      true);
}

QString TPERCodeGeneratorOR::CodeFunction(IQuilBase* function, std::int32_t flag)
{
    return CodeListed(function, flag, "Functions", QStringLiteral("functions"),
                      QStringLiteral("DROP FUNCTION ") + QualifiedName(function), "CreateFunction", true,
                      true);
}

QString TPERCodeGeneratorOR::CodePackage(IQuilBase* package, std::int32_t flag)
{
    const QString packageClass = ObjClassName(package);
    const bool specification = HasSelectedEntry(packageClass, QStringLiteral("Specification"));
    const bool body = HasSelectedEntry(packageClass, QStringLiteral("BodyDefinition"));
    QString drop;
    if (specification)
        drop = QStringLiteral("DROP PACKAGE ") + QualifiedName(package);
    else if (body)
        drop = QStringLiteral("DROP PACKAGE BODY ") + QualifiedName(package);
    const std::int32_t parts = specification && body ? 0 : specification ? 2 : body ? 1 : -1;
    const auto create = [this, package, parts](std::int32_t orReplace) {
        if (parts < 0) return QString();
        return Step("CreatePackage", ObjArgs({ObjValue(package), IntValue(orReplace), IntValue(parts)}));
    };
    return CodeListedWith(package, flag, "Packages", QStringLiteral("packages"), drop, create, true, true,
                          true);
}

// ---- user data types -------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::GetCreateTypeHeader(IQuilBase* type, std::int32_t flag)
{
    const bool bits = Level() >= 3;
    const bool orReplace = bits ? (flag & 1) != 0 : flag == 1;
    return QStringLiteral("CREATE ") + (orReplace ? QStringLiteral("OR REPLACE ") : QString()) +
           EditionableWord(type) + QStringLiteral("TYPE ") + QualifiedName(type) +
           (bits && (flag & 2) ? QStringLiteral(" FORCE") : QString());
}

QString TPERCodeGeneratorOR::GetCreateTypeBodyHeader(IQuilBase* type, std::int32_t flag)
{
    const bool orReplace = Level() >= 3 ? (flag & 1) != 0 : flag == 1;
    return QStringLiteral("CREATE ") + (orReplace ? QStringLiteral("OR REPLACE ") : QString()) +
           EditionableWord(type) + QStringLiteral("TYPE BODY ") + QualifiedName(type);
}

QString TPERCodeGeneratorOR::CreateUserDataType(IQuilBase* type, std::int32_t flag, std::int32_t parts)
{
    const auto wanted = [parts](int bit) { return parts == 0 || (parts & bit) != 0; };
    const QString kind = Text(type, "TType");
    const bool sqlOnly = Flag(type, "GenerateSQLOnly");
    const QString terminator = GetTerminatorOnNewLine();
    QString text;
    const auto separator = [&text]() { return text.isEmpty() ? QString() : kObjBreak; };
    if (kind == QLatin1String("OT")) {
        const QString specification = Resolve(type, Text(type, "ObjectTypeSpecification"));
        const QString body = Resolve(type, Text(type, "ObjectTypeBodyDefinition"));
        if (sqlOnly) {
            if (wanted(2) && !specification.isEmpty()) text += specification + terminator;
            if (wanted(1) && !body.isEmpty()) text += separator() + body + terminator;
            return text;
        }
        if (wanted(2)) {
            if (Flag(type, "Wrapped"))
                text += separator() + WrappedLine("Definition of Type", QualifiedName(type));
            else if (!specification.isEmpty())
                text += GetCreateTypeHeader(type, flag) + kObjBreak +
                        CheckedBody(type, "ObjectTypeSpecification", specification) + terminator;
            else if (body.isEmpty())
                text += GetCreateTypeHeader(type, flag) + terminator;
        }
        if (wanted(1)) {
            if (Flag(type, "WrappedBody"))
                text += separator() + WrappedLine("Body definition of Type", QualifiedName(type));
            else if (!body.isEmpty())
                text += separator() + GetCreateTypeBodyHeader(type, flag) + kObjBreak +
                        CheckedBody(type, "ObjectTypeBodyDefinition", body) + terminator;
        }
        return text;
    }
    const struct {
        const char* Kind;
        const char* Property;
        int Bit;
    } collections[] = {{"VT", "VarrayDefinition", 4}, {"NT", "NestedTableDefinition", 8}};
    for (const auto& row : collections) {
        if (kind != QLatin1String(row.Kind)) continue;
        const QString definition = Resolve(type, Text(type, row.Property));
        if (!wanted(row.Bit)) return QString();
        if (sqlOnly) return definition.isEmpty() ? QString() : definition + terminator;
        if (Flag(type, "Wrapped")) return WrappedLine("Definition of Type", QualifiedName(type));
        if (definition.isEmpty()) return QString();
        return GetCreateTypeHeader(type, flag) + kObjBreak + CheckedBody(type, row.Property, definition) +
               terminator;
    }
    if (sqlOnly) return QString();
    return GetCreateTypeHeader(type, flag) + terminator;
}

std::int32_t TPERCodeGeneratorOR::UserDataTypeMode()
{
    return IsOrReplaceSelected(ModelClass(), QStringLiteral("UserDataTypes")) ? 1 : 0;
}

QString TPERCodeGeneratorOR::CodeUserDataType(IQuilBase* type, std::int32_t flag)
{
    const QString typeClass = ObjClassName(type);
    const auto has = [&](const char* entry) {
        return HasSelectedEntry(typeClass, QString::fromLatin1(entry));
    };
    const QString kind = Text(type, "TType");
    QString drop;
    if (kind == QLatin1String("OT")) {
        if (has("ObjectTypeSpecification"))
            drop = QStringLiteral("DROP TYPE ") + QualifiedName(type);
        else if (has("ObjectTypeBodyDefinition"))
            drop = QStringLiteral("DROP TYPE BODY ") + QualifiedName(type);
    } else if (kind == QLatin1String("VT")) {
        if (has("VarrayDefinition")) drop = QStringLiteral("DROP TYPE ") + QualifiedName(type);
    } else if (kind == QLatin1String("NT")) {
        if (has("NestedTableDefinition")) drop = QStringLiteral("DROP TYPE ") + QualifiedName(type);
    } else {
        drop = QStringLiteral("DROP TYPE ") + QualifiedName(type);
    }
    std::int32_t mask = 0;
    if (has("ObjectTypeBodyDefinition")) mask |= 1;
    if (has("ObjectTypeSpecification")) mask |= 2;
    if (has("VarrayDefinition")) mask |= 4;
    if (has("NestedTableDefinition")) mask |= 8;
    const auto create = [this, type, mask](std::int32_t) {
        if (mask == 0) return QString();
        return Step("CreateUserDataType",
                    ObjArgs({ObjValue(type), IntValue(UserDataTypeMode()), IntValue(mask == 15 ? 0 : mask)}));
    };
    return CodeListedWith(type, flag, "UserDataTypes", QStringLiteral("user data types"), drop, create, true,
                          Level() >= 3, false);
}

// ---- roles, memberships and permissions ------------------------------------------------------------

QString TPERCodeGeneratorOR::CreateRoles()
{
    QString text;
    const auto rights = com::Query<IPERUserRightsModel>(Model());
    const auto groups = rights ? rights->GetUserGroups() : nullptr;
    for (int i = 0; i < ObjCount(groups); ++i)
        text += kObjBreak + QStringLiteral("CREATE ROLE ") + QuotedName(ObjAt(groups, i).get()) +
                GetTerminatorOnNewLine();
    return text;
}

QString TPERCodeGeneratorOR::CreateGrantMembership()
{
    QString text;
    const auto rights = com::Query<IPERUserRightsModel>(Model());
    const auto groups = rights ? rights->GetUserGroups() : nullptr;
    for (int i = 0; i < ObjCount(groups); ++i) {
        const auto group = ObjAt(groups, i);
        const auto relation = com::Query<IUserGroupRelation>(group);
        const auto members = relation ? relation->GetChildren() : nullptr;
        for (int m = 0; m < ObjCount(members); ++m)
            text += kObjBreak + QStringLiteral("GRANT ") + QuotedName(group.get()) + QStringLiteral(" TO ") +
                    QuotedName(ObjAt(members, m).get()) + GetTerminatorOnNewLine();
    }
    return text;
}

QString TPERCodeGeneratorOR::CreatePermission(IQuilBase* object, std::int32_t whatGenerate)
{
    const QString model = ModelClass();
    const struct {
        std::int32_t Type;
        const char* List;
    } lists[] = {{2002, "Entities"}, {2003, "Entities"},          {2015, "Procedures"},   {2028, "Functions"},
                 {2005, "Views"},    {2035, "MaterializedViews"}, {2008, "UserDataTypes"}};
    QMap<std::int32_t, bool> offered;
    for (const auto& row : lists)
        offered[row.Type] = IsCreateOrReplaceSelected(model, QString::fromLatin1(row.List));
    com::Ptr<IQuilList> grants;
    if (object == Model()) {
        if (const auto rights = com::Query<IPERUserRightsModel>(object))
            grants = rights->GetInstanceUserGroupRelations();
    } else if (const auto holder = com::Query<IPERPermissionsSupport>(object)) {
        grants = holder->GetInstanceUserGroupRelations();
    }
    QString text;
    for (int g = 0; g < ObjCount(grants); ++g) {
        const auto grant = com::Query<IInstanceUserGroupRelation>(grants->Get(g));
        const auto instance = grant ? grant->GetInstance() : nullptr;
        const auto grantee = grant ? com::Query<IQuilBase>(grant->GetUserGroupRelation()) : nullptr;
        if (!instance || !grantee) continue;
        const std::int32_t type = instance->GetObjectType();
        // An attribute is selected with its table.
        const auto selectedObject = type == 2003 ? instance->GetOwner() : instance;
        const bool selected = selectedObject && IsGenerated(selectedObject->GetId());
        if (offered.contains(type)) {
            if (whatGenerate == 0 && !(offered.value(type) && selected)) continue;
            if ((whatGenerate & 1) && !selected) continue;
        }
        const auto rights = grant->GetRights();
        for (int r = 0; r < ObjCount(rights); ++r) {
            const auto right = com::Query<IRight>(rights->Get(r));
            if (!right) continue;
            const auto operation = right->GetOperation();
            if (!operation || operation->GetName().compare(QLatin1String("grant"), Qt::CaseInsensitive) != 0)
                continue;
            const auto privilege = com::Query<IQuilBase>(right->GetPrivilege());
            if (!privilege) continue;
            text += kObjBreak + QStringLiteral("GRANT ") +
                    CheckedPrivilege(com::Query<IQuilBase>(grant).get(), privilege->GetName());
            IQuilBase* target = instance.get();
            if (type == 2003) {
                text += QStringLiteral("(") + QuotedName(instance.get()) + QStringLiteral(")");
                target = instance->GetOwner().get();
            }
            text += QStringLiteral(" ON ") + QualifiedName(target) + QStringLiteral(" TO ") +
                    Quote(grantee->GetName());
            if (right->GetGrantOption()) text += QStringLiteral(" WITH GRANT OPTION");
            text += GetTerminatorOnNewLine();
        }
    }
    return text;
}

// ---- check constraints -----------------------------------------------------------------------------

namespace {

QString CheckOptions(IQuilBase* constraint)
{
    QString text;
    if (Flag(constraint, "Deferrable")) text += QStringLiteral(" DEFERRABLE");
    if (Flag(constraint, "Deferred")) text += QStringLiteral(" INITIALLY DEFERRED");
    if (Flag(constraint, "Rely")) text += QStringLiteral(" RELY");
    if (Flag(constraint, "Disable")) text += QStringLiteral(" DISABLE");
    if (Flag(constraint, "NoValidate"))
        text += QStringLiteral(" NOVALIDATE");
    else if (Flag(constraint, "Disable"))
        text += QStringLiteral(" VALIDATE");
    return text;
}

QString CheckText(TPERCodeGeneratorOR& generator, IQuilBase* constraint)
{
    const auto check = com::Query<IPERCheckConstraint>(constraint);
    return generator.Resolve(constraint, check ? check->GetAsText() : QString());
}

} // namespace

QString TPERCodeGeneratorOR::GenerateCheckConstraints(IQuilBase* owner)
{
    com::Ptr<IQuilList> constraints;
    if (owner && owner->GetObjectType() == 2003) {
        // A column's own constraints and those of its domain.
        if (TQuilAO* scripting = dynamic_cast<TQuilAO*>(owner->AsObject())) {
            QuilAOVariant list;
            scripting->CallFunction(QStringLiteral("GetCheckConstraintsResolved"), TQuilAOVariantList(),
                                    list);
            constraints = com::Query<IQuilList>(list.DispatchValue);
        }
    } else if (owner && owner->GetObjectType() == 2002) {
        if (const auto table = com::Query<IPEREntity>(owner))
            constraints = table->GetCheckConstraintsResolved();
    }
    QString text;
    for (int i = 0; i < ObjCount(constraints); ++i) {
        const auto constraint = ObjAt(constraints, i);
        if (!ObjGenerates(constraint.get())) continue;
        const QString condition = CheckText(*this, constraint.get());
        if (condition.trimmed().isEmpty()) continue;
        text += kObjBreak + QString(8, QLatin1Char(' '));
        if (constraint->GetObjectType() == 2031) {
            const QString name = Resolve(constraint.get(), constraint->GetName());
            if (GenerateCheckConstraintDomainNames && !name.isEmpty())
                text += QStringLiteral("CONSTRAINT ") + Quote(name) + QStringLiteral(" ");
        } else if (!constraint->GetName().isEmpty()) {
            text += QStringLiteral("CONSTRAINT ") + QuotedName(constraint.get()) + QStringLiteral(" ");
        }
        text += QStringLiteral("CHECK (") + CheckedBody(constraint.get(), "condition", condition) +
                QStringLiteral(")") + CheckOptions(constraint.get());
    }
    return text;
}

QString TPERCodeGeneratorOR::TableCheckConstraints(IQuilBase* table)
{
    const auto entity = com::Query<IPEREntity>(table);
    const auto constraints = entity ? entity->GetCheckConstraintsResolved() : nullptr;
    const bool columns = entity && ObjCount(entity->GetAttributes()) > 0;
    QString text;
    for (int i = 0; i < ObjCount(constraints); ++i) {
        const auto constraint = ObjAt(constraints, i);
        if (!ObjGenerates(constraint.get())) continue;
        const QString condition = CheckText(*this, constraint.get());
        if (condition.trimmed().isEmpty()) continue;
        if (columns || !text.isEmpty()) text += QStringLiteral(",") + kObjBreak;
        text += constraint->GetName().isEmpty()
                    ? QStringLiteral(" ")
                    : QStringLiteral("  CONSTRAINT ") + QuotedName(constraint.get());
        text += QStringLiteral(" CHECK (") + CheckedBody(constraint.get(), "condition", condition) +
                QStringLiteral(")") + CheckOptions(constraint.get());
    }
    return text;
}

// ---- selectable modes and the owner filter ---------------------------------------------------------

void TPERCodeGeneratorOR::DefineSelectable(std::int32_t ownerType, std::int32_t objectType,
                                           const QStringList& choices)
{
    const QString text = choices.join(kObjBreak);
    for (auto& definition : FSelectable)
        if (definition.OwnerType == ownerType && definition.ObjectType == objectType) {
            definition.Choices = text;
            return;
        }
    FSelectable.push_back({ownerType, objectType, text});
}

QString TPERCodeGeneratorOR::SelectableChoices(std::int32_t ownerType, std::int32_t objectType) const
{
    for (const auto& definition : FSelectable)
        if (definition.OwnerType == ownerType && definition.ObjectType == objectType)
            return definition.Choices;
    return QString();
}

bool TPERCodeGeneratorOR::InitSelectedOTPDefinitions(IQuilBase* owner)
{
    TPERCodeGeneratorExt::InitSelectedOTPDefinitions(owner);
    const QStringList keys = {QStringLiteral("Create All Keys"),
                              QStringLiteral("Create PK Only"),
                              QStringLiteral("Create AK Only"),
                              QStringLiteral("Drop All Keys"),
                              QStringLiteral("Drop PK Only"),
                              QStringLiteral("Drop AK Only"),
                              QStringLiteral("Drop and Create All Keys"),
                              QStringLiteral("Drop and Create PK Only"),
                              QStringLiteral("Drop and Create AK Only")};
    const QStringList plain = {QStringLiteral("Create"), QStringLiteral("Drop"),
                               QStringLiteral("Drop and Create")};
    const QStringList replace = {QStringLiteral("Create"), QStringLiteral("Create or Replace"),
                                 QStringLiteral("Drop"), QStringLiteral("Drop and Create")};
    DefineSelectable(2002, 2010, keys);
    for (const auto& [ownerType, objectType] : std::initializer_list<std::pair<std::int32_t, std::int32_t>>{
             {2001, 2004}, {2001, 2002}, {2001, 2005}, {2002, 2012}, {2002, 2016}, {2005, 2032}})
        DefineSelectable(ownerType, objectType, plain);
    for (std::int32_t type : {2005, 2008, 52000, 2028, 2015})
        DefineSelectable(2001, type, replace);
    DefineSelectable(2001, 51000, plain);
    DefineSelectable(2001, 2033, replace);
    DefineSelectable(2001, 2035, plain);
    DefineSelectable(2002, 2016, replace);
    DefineSelectable(2005, 2032, replace);
    DefineSelectable(2001, 52001, replace);
    DefineSelectable(2001, 52003, replace);
    return true;
}

bool TPERCodeGeneratorOR::IsOwnedBySelectedOwner(IQuilBase* object)
{
    const auto selected = OwnerFilter;
    if (!selected) return true;
    TQuilAO* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    if (!scripting || !scripting->SupportsProperty(QStringLiteral("DbOwner"))) return true;
    const auto owner = Object(object, "DbOwner");
    if (!owner) return false;
    return owner->GetId() == selected->GetId();
}
