#include "sqlgen/oracle/PERCodeGeneratorOR.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/Base.h"
#include "model/Model.h"
#include "model/ModelBaseServices.h"
#include "model/ModelTitle.h"
#include "model/report/ReportIntf.h"
#include "physical/PERIntf.h"
#include "physical/PERMembers.h"
#include "physical/PERNaming.h"
#include "physical/PERUserIntf.h"
#include "sqlgen/base/SelectionQueries.h"

#include <QRegularExpression>

using namespace permembers;

namespace oracle {

namespace {

TQuilAO* ScriptOf(IQuilBase* object)
{
    return object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
}

} // namespace

QString Text(IQuilBase* object, const char* name)
{
    TQuilAO* scripting = ScriptOf(object);
    if (!scripting) return QString();
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QString::fromLatin1(name), value);
    if (value.Type == QuilAOType::Empty || value.Type == QuilAOType::Dispatch) return QString();
    return QuilAOVariantText(value);
}

bool Flag(IQuilBase* object, const char* name)
{
    TQuilAO* scripting = ScriptOf(object);
    return scripting && scripting->GetBooleanByName(QString::fromLatin1(name));
}

com::Ptr<IQuilBase> Object(IQuilBase* object, const char* name)
{
    TQuilAO* scripting = ScriptOf(object);
    if (!scripting) return nullptr;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QString::fromLatin1(name), value);
    return com::Query<IQuilBase>(value.DispatchValue);
}

QString Literal(const QString& text)
{
    QString doubled = text;
    return doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
}

QString CommentText(const QString& text)
{
    QString line = text;
    for (QChar& c : line)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0x2028) || c == QChar(0x2029) ||
            c == QChar(0x85))
            c = QLatin1Char(' ');
    return line;
}

QString BlockCommentText(const QString& text)
{
    QString inner = text;
    return inner.replace(QStringLiteral("*/"), QStringLiteral("* /"));
}

QString CheckedNumber(IQuilBase* object, const char* property, const QString& value)
{
    static const QRegularExpression number(QStringLiteral(R"(^[+-]?[0-9]+$)"));
    const QString trimmed = value.trimmed();
    if (number.match(trimmed).hasMatch()) return trimmed;
    throw EQuilException(QStringLiteral("The property \"%1\" of \"%2\" must be a whole number, not \"%3\".")
                             .arg(QString::fromLatin1(property), object ? object->GetName() : QString(),
                                  CommentText(value)));
}

} // namespace oracle

using namespace oracle;

namespace {

const QString CRLF = QStringLiteral("\r\n");

TPERCodeGeneratorOR& GeneratorOf(TQuilAO* object)
{
    return CheckedCast<TPERCodeGeneratorOR>(object);
}

com::Ptr<IQuilBase> BaseArg(const QuilAOVariant& value)
{
    return com::Query<IQuilBase>(value.DispatchValue);
}

template <class I> com::Ptr<I> As(IUnknown* object)
{
    return com::Query<I>(object);
}

template <class T> com::Ptr<IQuilBase> Item(const com::Ptr<IQuilList>& list, int index)
{
    return com::Query<IQuilBase>(list->Get(index));
}

int CountOf(const com::Ptr<IQuilList>& list)
{
    return list ? list->GetCount() : 0;
}

com::Ptr<IQuilBase> At(const com::Ptr<IQuilList>& list, int index)
{
    return com::Query<IQuilBase>(list->Get(index));
}

bool Generates(IQuilBase* object)
{
    TQuilAO* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    if (!scripting) return false;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QStringLiteral("GenerateCode"), value);
    return value.Type == QuilAOType::Empty || value.BooleanValue();
}

// The items of a key or an index as their columns, in order.
std::vector<com::Ptr<IPERAttribute>> ItemColumns(IQuilBase* keyOrIndex)
{
    std::vector<com::Ptr<IPERAttribute>> columns;
    const auto relation = As<IPERKeyRelation>(keyOrIndex);
    const auto items = relation ? relation->GetItems() : nullptr;
    for (int i = 0; i < CountOf(items); ++i)
        if (const auto item = com::Query<IPERKeyRelationItem>(items->Get(i)))
            if (const auto column = item->GetAttribute()) columns.push_back(column);
    return columns;
}

bool IsPrimary(IQuilBase* key)
{
    const auto owner = key ? As<IPEREntity>(key->GetOwner().get()) : nullptr;
    return owner && owner->IsPrimaryKey(key);
}

com::Ptr<IQuilBase> ChildOf(IQuilBase* relation)
{
    const auto link = As<IPERRelation>(relation);
    return link ? com::Query<IQuilBase>(link->GetChildEntity()) : nullptr;
}

com::Ptr<IQuilBase> ParentOf(IQuilBase* relation)
{
    const auto link = As<IPERRelation>(relation);
    return link ? com::Query<IQuilBase>(link->GetParentEntity()) : nullptr;
}

// The (child, parent) column pairs of a relationship, in order.
std::vector<std::pair<com::Ptr<IPERAttribute>, com::Ptr<IPERAttribute>>> PairsOf(IQuilBase* relation)
{
    std::vector<std::pair<com::Ptr<IPERAttribute>, com::Ptr<IPERAttribute>>> pairs;
    const auto link = As<IPERRelation>(relation);
    const auto keys = link ? link->GetForeignKeys() : nullptr;
    for (int i = 0; i < CountOf(keys); ++i)
        if (const auto key = com::Query<IPERForeignKey>(keys->Get(i)))
            pairs.emplace_back(key->GetChildAttribute(), key->GetParentAttribute());
    return pairs;
}

QString ConstraintOptions(IQuilBase* constraint)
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

// The scripting arguments of a step.
TQuilAOVariantList Args(std::initializer_list<QuilAOVariant> values)
{
    TQuilAOVariantList params;
    int i = 0;
    for (const QuilAOVariant& value : values)
        params[i++] = value;
    return params;
}

QuilAOVariant Obj(IUnknown* object)
{
    return DispatchOf(object);
}

QuilAOVariant Int(std::int32_t value)
{
    return QuilAOIntegerValue(value);
}

QuilAOVariant Str(const QString& text)
{
    return QuilAOWideStringValue(text);
}

// A whole word of the text, whatever its case; words may be separated by any white space.
bool HasWords(const QString& text, const QString& pattern)
{
    const QRegularExpression expression(pattern, QRegularExpression::CaseInsensitiveOption);
    return expression.match(text).hasMatch();
}

} // namespace

// ---- order settings ----------------------------------------------------------------------------

void TOrderSettingsOR::InitDefaultItems()
{
    TOrderSettings::InitDefaultItems();
    AddAvailableItem(2032, QStringLiteral("View Triggers"), 0, QStringLiteral("After each CREATE VIEW Statement"));
    AddAvailableItem(2032, QStringLiteral("View Triggers"), 1, QStringLiteral("After CREATE VIEW Section"));
}

// ---- class data ----------------------------------------------------------------------------------

void* TPERCodeGeneratorOR::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERCodeGeneratorOR>(this, iid)) return p;
    return TPERCodeGeneratorExt::GetInterface(iid);
}

void TPERCodeGeneratorOR::ApplyDefaultValues()
{
    TPERCodeGeneratorExt::ApplyDefaultValues();
    GrantUserGroupsToUG = true;
    GenerateConstraintNames = true;
    GenerateCheckConstraintDomainNames = false;
    GeneratePermissionsOnlyToSelectedObjectTypes = true;
    CreateIndexesToFKs = false;
    CreateTriggersUpdateColSeq = true;
    DropTablesCascadeConstraints = false;
    Terminator = QStringLiteral("/");
    UseQuotations = true;
}

QString TPERCodeGeneratorOR::GetDefaultClassName()
{
    const QString name = TPERCodeGeneratorExt::GetDefaultClassName();
    const TQuilAOFactoryClass* factory = GetQuilAOFactoryClass();
    const QString key = factory ? factory->DefaultKey() : QString();
    const auto definition = com::Query<IModelDef>(DatabaseDefOf(this));
    if (!definition || key.isEmpty() || !name.startsWith(key)) return name;
    return QStringLiteral("PERCodeGenerator") + QString::fromUtf8(definition->GetAbbrev());
}

com::Ptr<IQuilBase> TPERCodeGeneratorOR::CreateNewObjectByFactory(std::int32_t objectType,
                                                                  const QByteArray& factoryName, bool temp,
                                                                  bool init)
{
    if (objectType == 1071) return CreateObjectOfClass(BaseClassOf<TOrderSettingsOR>(), temp, init, factoryName);
    return TPERCodeGeneratorExt::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TPERCodeGeneratorOR::InitDefaultGlobalOrder()
{
    ClearObjectTypeOrder();
    for (std::int32_t type : {52001, 52003, 2008, 51000, 2002, 2015, 2028, 2005, 2035, 52000, 2033})
        AddObjectTypeToOrder(type);
}

void TPERCodeGeneratorOR::LoadSelectedClasses()
{
    const auto classes = GetSelectedClasses();
    while (CountOf(classes) > 0) {
        const auto entry = At(classes, CountOf(classes) - 1);
        if (const auto internal = BaseInternal(entry))
            internal->ReleaseTree();
        classes->Remove(entry.get());
    }
    const struct {
        std::int32_t Type;
        std::int32_t Shape;
        const char* Property;
        const char* Caption;
    } rows[] = {
        {2004, 2504, "Relations", "Relationships"},   {2008, 0, "UserDataTypes", "User Data Types"},
        {2035, 2506, "MaterializedViews", "Materialized Views"}, {51000, 0, "Sequences", "Sequences"},
        {52000, 0, "Packages", "Packages"},           {52001, 0, "Directories", "Directories"},
        {52003, 0, "Javas", "Java Objects"},          {2033, 0, "Synonyms", "Synonyms"},
    };
    for (const auto& row : rows) {
        const auto created = CreateNewObjectInternal(2040, false, true);
        auto* entry = dynamic_cast<TPERGeneratorSelectedClass*>(created->AsObject());
        if (!entry) continue;
        entry->ModelObjectType = row.Type;
        entry->ModelShapeObjectType = row.Shape;
        entry->PropertyName = QString::fromLatin1(row.Property);
        entry->Caption = QString::fromLatin1(row.Caption);
        entry->ModelList = ModelList(row.Property);
    }
}

QString TPERCodeGeneratorOR::ExtendedValuesComboItems()
{
    return TPERCodeGeneratorExt::ExtendedValuesComboItems() +
           QStringLiteral("\r\nCreate or Replace, Create, Create All Keys\r\nCreate or Replace");
}

// ---- names ---------------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::Quote(const QString& name)
{
    if (name.contains(QLatin1Char('\r')) || name.contains(QLatin1Char('\n')))
        throw EQuilException(
            QStringLiteral("The name \"%1\" holds a line break and cannot be written into the script.")
                .arg(CommentText(name)));
    return QuoteName(name);
}

QString TPERCodeGeneratorOR::QuotedName(IQuilBase* object)
{
    return object ? Quote(object->GetName()) : QString();
}

QString TPERCodeGeneratorOR::QualifiedName(IQuilBase* object)
{
    if (!object) return QString();
    const auto qualifier = UseQualifiedNames ? NameQualifierOf(object) : nullptr;
    const QString quoted = Quote(object->GetName());
    return qualifier ? Quote(qualifier->GetName()) + QLatin1Char('.') + quoted : quoted;
}

QString TPERCodeGeneratorOR::Resolve(IQuilBase* object, const QString& text)
{
    if (text.isEmpty()) return text;
    const auto base = As<IQuilBase>(object);
    auto* scripting = base ? dynamic_cast<TBase*>(base->AsObject()) : nullptr;
    if (!scripting) return text;
    return scripting->ResolveAppVarsWith(text, static_cast<IQuilBase*>(this));
}

QString TPERCodeGeneratorOR::AddQuotes(const QString& name)
{
    const int dot = name.indexOf(QLatin1Char('.'));
    if (dot < 0) return Quote(name);
    QString result;
    if (UseQualifiedNames) result = Quote(name.left(dot)) + QLatin1Char('.');
    return result + Quote(name.mid(dot + 1));
}

QString TPERCodeGeneratorOR::GetDbOwner(IQuilBase* object)
{
    if (!UseQualifiedNames) return QString();
    const auto owner = Object(object, "DbOwner");
    return owner ? Quote(owner->GetName()) + QLatin1Char('.') : QString();
}

QString TPERCodeGeneratorOR::GetFullName(IQuilBase* object)
{
    if (!object) return QString();
    return UseQualifiedNames ? QualifiedName(object) : object->GetName();
}

QString TPERCodeGeneratorOR::Step(const char* name, const TQuilAOVariantList& params)
{
    QuilAOVariant result;
    CallFunction(QString::fromLatin1(name), params, result);
    return QuilAOVariantText(result);
}

// ---- model and selection ---------------------------------------------------------------------------

IQuilBase* TPERCodeGeneratorOR::Model()
{
    return GetOwner().get();
}

QString TPERCodeGeneratorOR::ModelClass()
{
    TQuilAO* scripting = Model() ? dynamic_cast<TQuilAO*>(Model()->AsObject()) : nullptr;
    return scripting ? scripting->GetScriptClassName() : QString();
}

com::Ptr<IQuilList> TPERCodeGeneratorOR::ModelList(const char* name)
{
    IQuilBase* model = Model();
    if (!model) return nullptr;
    if (const auto internal = BaseInternal(model))
        if (const auto list = internal->GetListProperty(QByteArray(name))) return list;
    TQuilAO* scripting = dynamic_cast<TQuilAO*>(model->AsObject());
    if (!scripting) return nullptr;
    QuilAOVariant value;
    scripting->GetPropertyValueByName(QString::fromLatin1(name), value);
    return com::Query<IQuilList>(value.DispatchValue);
}

QString TPERCodeGeneratorOR::FirstClassOf(const char* listName)
{
    const auto list = ModelList(listName);
    if (CountOf(list) == 0) return QString();
    TQuilAO* scripting = dynamic_cast<TQuilAO*>(At(list, 0)->AsObject());
    return scripting ? scripting->GetScriptClassName() : QString();
}

bool TPERCodeGeneratorOR::IsCreateSelected(const QString& className, const QString& propertyName)
{
    return ::IsCreateSelected(GetSelectedOTPs().get(), className, propertyName);
}

bool TPERCodeGeneratorOR::IsDropSelected(const QString& className, const QString& propertyName)
{
    return ::IsDropSelected(GetSelectedOTPs().get(), className, propertyName);
}

bool TPERCodeGeneratorOR::IsCreateOrReplaceSelected(const QString& className, const QString& propertyName)
{
    const auto entry = FindSelectedProperty(GetSelectedOTPs().get(), className, propertyName);
    if (!entry) return false;
    const QString value = entry->GetValue();
    return value.isEmpty() || value == QLatin1String("Create") || value == QLatin1String("Drop and Create") ||
           value == QLatin1String("Create or Replace");
}

bool TPERCodeGeneratorOR::IsOrReplaceSelected(const QString& className, const QString& propertyName)
{
    const auto entry = FindSelectedProperty(GetSelectedOTPs().get(), className, propertyName);
    return entry && entry->GetValue() == QLatin1String("Create or Replace");
}

bool TPERCodeGeneratorOR::HasSelectedEntry(const QString& className, const QString& propertyName)
{
    return FindSelectedProperty(GetSelectedOTPs().get(), className, propertyName) != nullptr;
}

bool TPERCodeGeneratorOR::IsIndexOrganized(IQuilBase* entity)
{
    return HasWords(Resolve(entity, Text(entity, "PhysicalProp")), QStringLiteral(R"(\bORGANIZATION\s+INDEX\b)"));
}

bool TPERCodeGeneratorOR::IsReferencePartitioned(IQuilBase* entity)
{
    return HasWords(Resolve(entity, Text(entity, "TableProp")),
                    QStringLiteral(R"(\bPARTITION\s+BY\s+REFERENCE\s*\()"));
}

bool TPERCodeGeneratorOR::RelationPasses(IQuilBase* relation)
{
    const auto generated = [this](const com::Ptr<IQuilBase>& end) { return end && IsGenerated(end->GetId()); };
    bool result = true;
    if (RefGenChild) result = generated(ChildOf(relation));
    if (RefGenParent) result = (RefGenChild && result) || generated(ParentOf(relation));
    if (RefGenBoth) result = generated(ParentOf(relation)) && generated(ChildOf(relation));
    return result;
}

bool TPERCodeGeneratorOR::IsForeignKeyInline(IQuilBase* relation)
{
    if (!HasReferencePartitioning()) return false;
    const auto child = ChildOf(relation);
    if (!child || !IsReferencePartitioned(child.get())) return false;
    const QString model = ModelClass();
    const bool tableCreated = Generates(child.get()) && IsGenerated(child->GetId()) &&
                              (IgnoreSelection || IsCreateSelected(model, QStringLiteral("Entities")));
    const bool relationCreated = IsGenerated(relation->GetId()) && RelationPasses(relation) &&
                                 (IgnoreSelection || IsCreateSelected(model, QStringLiteral("Relations")));
    return tableCreated && relationCreated;
}

void TPERCodeGeneratorOR::Progress(const QString& text)
{
    GlobalLog->AddMessage(text, text, 1002, 1, 0, false);
}

QString TPERCodeGeneratorOR::SectionHeader(bool drop, const QString& words, const QString& progress,
                                           bool trailingBlank)
{
    Progress(progress);
    if (drop)
        return CRLF + QStringLiteral("-- Drop ") + words + QStringLiteral(" section ") + QString(51, QLatin1Char('-')) +
               (trailingBlank ? QStringLiteral(" ") : QString()) + CRLF + CRLF;
    return CRLF + QStringLiteral("-- Create ") + words + QStringLiteral(" section ") + QString(49, QLatin1Char('-')) +
           (trailingBlank ? QStringLiteral(" ") : QString()) + CRLF;
}

QString TPERCodeGeneratorOR::Unsupported(IQuilBase* object)
{
    TQuilAO* scripting = object ? dynamic_cast<TQuilAO*>(object->AsObject()) : nullptr;
    const QString what =
        CommentText((scripting ? scripting->GetScriptClassName() : QString()) + QLatin1Char('.') +
                    (object ? object->GetName() : QString()));
    GlobalLog->AddMessage(QStringLiteral("Unsupported object."),
                          QStringLiteral("The object \"%1\" is of a kind that the generator does not write.")
                              .arg(what),
                          1002, 3, 0, false);
    return QStringLiteral("-- Unsupported object: ") + what + CRLF;
}

// ---- the driver ------------------------------------------------------------------------------------

bool TPERCodeGeneratorOR::GenerateBody()
{
    FTriggerNames.clear();
    QStringList* out = GetOutputLines();
    const auto write = [out](const QString& text) {
        if (out) out->append(text);
    };
    const auto order = CreateGlobalOrderList();
    WriteHeader();
    const QString model = ModelClass();
    const QString entityClass = FirstClassOf("Entities");
    const QString viewClass = FirstClassOf("Views");
    const QString mviewClass = FirstClassOf("MaterializedViews");
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const bool hasEntities = !entityClass.isEmpty();
    if (IsDropSelected(model, QStringLiteral("Relations"))) write(Step("DropRelations", {}));
    if (IsDropTriggersSelected(selection, Model())) write(Step("DropTriggers", {}));
    if (hasEntities && IsDropAnyKeysSelected(selection, entityClass)) write(Step("DropKeys", {}));
    if (hasEntities && IsDropSelected(entityClass, QStringLiteral("Indexes"))) write(Step("DropIndexes", {}));

    std::int32_t lastType = 0;
    const auto generate = [&](IQuilBase* object, bool drop) {
        const std::int32_t type = object->GetObjectType();
        if (type == 1015 || type == 1017 || type == 1020 || !IsGenerated(object->GetId())) return;
        if (!IsOwnedBySelectedOwner(object)) return;
        std::int32_t mode = drop ? 1 : 0;
        if (type != lastType) {
            mode += 2;
            lastType = type;
        }
        const QString text = CodeObject(object, mode);
        if (!text.isEmpty()) write(text);
    };
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        generate(it->get(), true);
    lastType = 0;
    for (const auto& object : order)
        generate(object.get(), false);

    const bool entitiesCreated = IsCreateSelected(model, QStringLiteral("Entities"));
    if (!(OrderDetail(2012) != 1 && entitiesCreated && IsCreateSelected(model, QStringLiteral("MaterializedViews")))) {
        if ((hasEntities && IsCreateSelected(entityClass, QStringLiteral("Indexes"))) ||
            (!mviewClass.isEmpty() && HasSelectedEntry(mviewClass, QStringLiteral("IndexSQL")))) {
            const QString text = Step("CreateIndexes", {});
            if (!text.isEmpty()) write(text);
        }
    }
    if (!(OrderDetail(2010) != 1 && entitiesCreated) && hasEntities &&
        IsCreateAnyKeysSelected(selection, entityClass)) {
        const QString text = Step("CreateKeys", {});
        if (!text.isEmpty()) write(text);
    }
    if (!(OrderDetail(2016) != 1 && OrderDetail(2032) != 1 && entitiesCreated &&
          IsCreateOrReplaceSelected(model, QStringLiteral("Views")))) {
        if ((hasEntities && IsCreateOrReplaceSelected(entityClass, QStringLiteral("Triggers"))) ||
            (!viewClass.isEmpty() && IsCreateOrReplaceSelected(viewClass, QStringLiteral("Triggers")))) {
            const QString text = Step("CreateTriggers", {});
            if (!text.isEmpty()) write(text);
        }
    }
    if ((hasEntities && IsCreateOrReplaceSelected(entityClass, QStringLiteral("Triggers"))) || IgnoreSelection) {
        const QString text = Step("CreateAttrTrigSequences", {});
        if (!text.isEmpty()) write(text);
    }
    if (IsCreateSelected(model, QStringLiteral("Relations")) || IgnoreSelection) {
        const auto relations = ModelList("Relations");
        bool first = true;
        for (int i = 0; i < CountOf(relations); ++i) {
            const auto relation = At(relations, i);
            if (!IsGenerated(relation->GetId()) || !RelationPasses(relation.get())) continue;
            write(CodeObject(relation.get(), first ? 2 : 0));
            first = false;
        }
    }
    WriteRoles();
    return true;
}

void TPERCodeGeneratorOR::WriteHeader()
{
    IQuilBase* model = Model();
    QString text = QStringLiteral("/*") + CRLF;
    auto* root = model ? dynamic_cast<TModel*>(model->AsObject()) : nullptr;
    const auto info = root ? As<IModelTitle>(root->GetModelTitle().get()) : nullptr;
    const auto field = [](const QString& value) { return oracle::BlockCommentText(value); };
    text += QStringLiteral("Created: ") + field(info ? info->GetCreatedDateAsText() : QString()) + CRLF;
    text += QStringLiteral("Modified: ") + field(info ? info->GetModifiedDateAsText() : QString()) + CRLF;
    const struct {
        const char* Label;
        QString Value;
    } fields[] = {
        {"Project: ", info ? info->GetProject() : QString()},
        {"Model: ", info ? info->GetModelName() : (model ? model->GetName() : QString())},
        {"Company: ", info ? info->GetCompany() : QString()},
        {"Author: ", info ? info->GetAuthor() : QString()},
        {"Version: ", info ? info->GetVersion() : QString()},
    };
    for (const auto& row : fields)
        if (!row.Value.isEmpty()) text += QString::fromLatin1(row.Label) + field(row.Value) + CRLF;
    const auto definition = DatabaseDefOf(model);
    text += QStringLiteral("Database: ") +
            field(definition ? com::Query<IQuilBase>(definition)->GetName() : QString()) + CRLF +
            QStringLiteral("*/") + CRLF;
    if (HasSelectedEntry(ModelClass(), QStringLiteral("BeforeScript")))
        if (const auto per = As<IPERModel>(model)) text += CRLF + per->GetBeforeScript() + CRLF;
    if (QStringList* out = GetOutputLines()) out->append(text);
}

void TPERCodeGeneratorOR::WriteRoles()
{
    QString text;
    const QString model = ModelClass();
    const auto rights = As<IPERUserRightsModel>(Model());
    const int groups = rights ? CountOf(rights->GetUserGroups()) : 0;
    const int users = rights ? CountOf(rights->GetUsers()) : 0;
    if (HasSelectedEntry(model, QStringLiteral("UserGroups"))) {
        if (groups > 0) {
            text += CRLF + QStringLiteral("-- Create roles section -------------------------------------------------") + CRLF;
            Progress(QStringLiteral("Create roles"));
        }
        text += Step("CreateRoles", {}) + CRLF;
    }
    const bool permissions = HasSelectedEntry(model, QStringLiteral("InstanceUserGroupRelations"));
    if ((GrantUserGroupsToUG || permissions) && (groups > 0 || users > 0)) {
        text += CRLF + QStringLiteral("-- Grant permissions section -------------------------------------------------") + CRLF;
        Progress(QStringLiteral("Grant permissions"));
    }
    if (GrantUserGroupsToUG) text += Step("CreateGrantMembership", {}) + CRLF;
    if (permissions)
        text += Step("CreatePermission",
                     Args({Obj(Model()), Int(GeneratePermissionsOnlyToSelectedObjectTypes ? 0 : 1)}));
    if (HasSelectedEntry(model, QStringLiteral("AfterScript")))
        if (const auto per = As<IPERModel>(Model()))
            text += CRLF + CRLF + Resolve(Model(), per->GetAfterScript());
    if (QStringList* out = GetOutputLines()) out->append(text);
}

// ---- the per-object step ------------------------------------------------------------------------

QString TPERCodeGeneratorOR::CodeObject(IQuilBase* object, std::int32_t mode)
{
    const char* member = nullptr;
    switch (object->GetObjectType()) {
    case 2002: member = "CodeEntity"; break;
    case 2004: member = "CodeRelation"; break;
    case 2005: member = "CodeView"; break;
    case 2008: member = "CodeUserDataType"; break;
    case 2015: member = "CodeProcedure"; break;
    case 2016: member = "CodeTriggerEntity"; break;
    case 2028: member = "CodeFunction"; break;
    case 2032: member = "CodeTriggerView"; break;
    case 2033: member = "CodeSynonym"; break;
    case 2035: member = "CodeMaterializedView"; break;
    case 51000: member = "CodeSequence"; break;
    case 52000: member = "CodePackage"; break;
    case 52001: member = "CodeDirectory"; break;
    case 52003: member = "CodeJava"; break;
    default: return Unsupported(object);
    }
    return Step(member, Args({Obj(object), Int(mode)}));
}

QString TPERCodeGeneratorOR::CodeEntity(IQuilBase* entity, std::int32_t flag)
{
    const QString model = ModelClass();
    if (flag & 1) {
        if (IsDropSelected(model, QStringLiteral("Entities")) || IgnoreSelection)
            return DropTableStatement(entity, flag);
        return QString();
    }
    if (!IsCreateSelected(model, QStringLiteral("Entities")) && !IgnoreSelection) return QString();
    QString text;
    TQuilAO* scripting = dynamic_cast<TQuilAO*>(entity->AsObject());
    const QString entityClass = scripting ? scripting->GetScriptClassName() : QString();
    const auto per = As<IPERBase>(entity);
    const auto table = As<IPEREntity>(entity);
    // The table.
    if (flag & 2) text += SectionHeader(false, QStringLiteral("tables"), QStringLiteral("Create tables"), false);
    const QString before = per ? Resolve(entity, per->GetBeforeScript()) : QString();
    if (!before.isEmpty()) text += CRLF + before + CRLF;
    text += CRLF + QStringLiteral("-- Table ") + CommentText(GetFullName(entity)) + CRLF + CRLF;
    text += Step("CreateTable", Args({Obj(entity), Str(QString())}));
    Progress(QStringLiteral(" - table ") + QualifiedName(entity));
    const QString after = per ? Resolve(entity, per->GetAfterScript()) : QString();
    if (!after.isEmpty()) text += CRLF + CRLF + after;
    // Its indexes.
    const auto indexes = table ? table->GetIndexes() : nullptr;
    if (IsCreateSelected(entityClass, QStringLiteral("Indexes")) && OrderDetail(2012) == 0) {
        for (int i = 0; i < CountOf(indexes); ++i) {
            const auto index = At(indexes, i);
            if (Generates(index.get()) && !ItemColumns(index.get()).empty()) {
                text += CRLF + CRLF + QStringLiteral("-- Create indexes for table ") + CommentText(GetFullName(entity));
                break;
            }
        }
        for (int i = 0; i < CountOf(indexes); ++i) {
            const auto index = At(indexes, i);
            if (!Generates(index.get())) continue;
            const QString statement = Step("CreateIndex", Args({Obj(index.get())}));
            if (!statement.isEmpty()) text += CRLF + CRLF + statement + GetTerminatorOnNewLine();
        }
    }
    // Its keys.
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const auto keys = table ? table->GetKeys() : nullptr;
    if (IsCreateAnyKeysSelected(selection, entityClass) && OrderDetail(2010) == 0) {
        const bool organized = IsIndexOrganized(entity);
        for (int i = 0; i < CountOf(keys); ++i) {
            const auto key = At(keys, i);
            if (Generates(key.get()) && !ItemColumns(key.get()).empty() && !(organized && IsPrimary(key.get()))) {
                text += CRLF + CRLF + QStringLiteral("-- Add keys for table ") + CommentText(GetFullName(entity));
                break;
            }
        }
        const bool primary = IsCreatePrimaryKeysSelected(selection, entityClass) && !organized;
        const bool alternate = IsCreateAlternateKeysSelected(selection, entityClass);
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < CountOf(keys); ++i) {
                const auto key = At(keys, i);
                if (!Generates(key.get()) || ItemColumns(key.get()).empty()) continue;
                const bool isPrimary = IsPrimary(key.get());
                if (pass == 0 && isPrimary && primary)
                    text += CRLF + CRLF + Step("CreatePrimaryKey", Args({Obj(key.get())})) + GetTerminatorOnNewLine();
                if (pass == 1 && !isPrimary && alternate)
                    text += CRLF + CRLF + Step("CreateAlternateKey", Args({Obj(key.get())})) +
                            GetTerminatorOnNewLine();
            }
    }
    text += CreateTableTriggers(entity);
    // Its comments.
    if (CreateComments) {
        const QString comment = per ? Resolve(entity, per->GetComments()) : QString();
        const auto attributes = table ? table->GetAttributes() : nullptr;
        std::vector<com::Ptr<IQuilBase>> commented;
        for (int i = 0; i < CountOf(attributes); ++i) {
            const auto attribute = At(attributes, i);
            const auto notes = As<IPERNotesSupport>(attribute.get());
            if (notes && !Resolve(attribute.get(), notes->GetComments()).isEmpty()) commented.push_back(attribute);
        }
        if (!comment.isEmpty() || !commented.empty())
            text += CRLF + CRLF + QStringLiteral("-- Table and Columns comments section") + CRLF;
        if (!comment.isEmpty())
            text += CRLF + Step("GenerateCommentsToTable", Args({Obj(entity)})) + GetTerminatorOnNewLine();
        for (const auto& attribute : commented)
            text += CRLF + Step("GenerateCommentsToTColumns", Args({Obj(attribute.get())})) +
                    GetTerminatorOnNewLine();
    }
    return text;
}

QString TPERCodeGeneratorOR::DropTableStatement(IQuilBase* entity, std::int32_t flag)
{
    QString text;
    if (flag & 2) text += SectionHeader(true, QStringLiteral("tables"), QStringLiteral("Drop tables"), false);
    // Unnamed foreign keys cannot be dropped by name: the tables take them with them.
    const bool cascade = DropTablesCascadeConstraints || !GenerateConstraintNames;
    return text + QStringLiteral("DROP TABLE ") + QualifiedName(entity) +
           (cascade ? QStringLiteral(" CASCADE CONSTRAINTS") : QString()) + GetTerminatorOnNewLine();
}

// ---- tables, columns and comments ---------------------------------------------------------------

QString TPERCodeGeneratorOR::CreateTable(IQuilBase* table, const QString& otherName)
{
    const auto entity = As<IPEREntity>(table);
    QString text = QStringLiteral("CREATE ");
    if (Flag(table, "GlobalTemp")) text += QStringLiteral("GLOBAL TEMPORARY ");
    text += QStringLiteral("TABLE ");
    text += otherName.isEmpty() ? QualifiedName(table) : GetDbOwner(table) + Quote(otherName);
    text += QStringLiteral(" (");
    const bool check = otherName.isEmpty();
    const auto attributes = entity ? entity->GetAttributes() : nullptr;
    const int count = CountOf(attributes);
    for (int i = 0; i < count; ++i) {
        text += CRLF + QStringLiteral(" ") +
                Step("CreateAttribute", Args({Obj(At(attributes, i).get()), QuilAOBooleanValue(check),
                                              Int(otherName.isEmpty() ? 0 : CreateFlagForOtherName())}));
        if (i + 1 < count) text += QStringLiteral(",");
    }
    if (check) text += TableCheckConstraints(table);
    // Inline keys.
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString entityClass = FirstClassOf("Entities");
    const auto keys = entity ? entity->GetKeys() : nullptr;
    const bool inside = OrderDetail(2010) == 2;
    for (int i = 0; i < CountOf(keys); ++i) {
        const auto key = At(keys, i);
        if (!Generates(key.get()) || ItemColumns(key.get()).empty()) continue;
        const bool primary = IsPrimary(key.get());
        if (inside && IsCreateAnyKeysSelected(selection, entityClass)) {
            if (primary && IsCreatePrimaryKeysSelected(selection, entityClass))
                text += QStringLiteral(",") + CRLF + QStringLiteral(" ") +
                        Step("CreatePrimaryKey_core", Args({Obj(key.get())}));
            if (!primary && IsCreateAlternateKeysSelected(selection, entityClass))
                text += QStringLiteral(",") + CRLF + QStringLiteral(" ") +
                        Step("CreateAlternateKey_core", Args({Obj(key.get())}));
        } else if (!inside && primary && IsCreatePrimaryKeysSelected(selection, entityClass) &&
                   IsIndexOrganized(table)) {
            text += QStringLiteral(",") + CRLF + QStringLiteral(" ") +
                    Step("CreatePrimaryKey_core", Args({Obj(key.get())}));
        }
    }
    text += GetReferencePartitionForeignKeys(table);
    text += GetTableInnerClauses(table);
    text += CRLF + QStringLiteral(")");
    if (Flag(table, "TempPreserve")) text += CRLF + QStringLiteral("ON COMMIT PRESERVE ROWS");
    if (HasSelectedEntry(entityClass, QStringLiteral("PhysicalProp"))) {
        if (Flag(table, "IsExternalTable")) {
            text += CRLF + QStringLiteral("ORGANIZATION EXTERNAL") + CRLF + QStringLiteral("(");
            const QString driver = Text(table, "AccessDriverType");
            if (!driver.isEmpty()) text += QStringLiteral("TYPE ") + AddQuotes(driver);
            if (const auto directory = Object(table, "Directory"))
                text += CRLF + QStringLiteral("DEFAULT DIRECTORY ") + QuotedName(directory.get());
            const QString parameters = Text(table, "AccessParameters");
            if (!parameters.isEmpty())
                text += CRLF + QStringLiteral("ACCESS PARAMETERS") +
                        (Flag(table, "IsUsingClob") ? QStringLiteral(" USING CLOB ") + parameters
                                                    : QStringLiteral(" (") + parameters + QStringLiteral(")"));
            const QString locations = Text(table, "LocationSpecifierList");
            if (!locations.isEmpty()) text += CRLF + QStringLiteral("LOCATION (") + locations + QStringLiteral(")");
            text += QStringLiteral(")");
            const QString limit = Text(table, "RejectLimit");
            if (!limit.isEmpty())
                text += CRLF + QStringLiteral("REJECT LIMIT ") +
                        (limit.trimmed().compare(QLatin1String("UNLIMITED"), Qt::CaseInsensitive) == 0
                             ? QStringLiteral("UNLIMITED")
                             : CheckedNumber(table, "RejectLimit", limit));
        } else {
            if (const auto tablespace = Object(table, "Tablespace"))
                text += CRLF + QStringLiteral("TABLESPACE ") + QuotedName(tablespace.get());
            const QString physical = Resolve(table, Text(table, "PhysicalProp"));
            if (!physical.isEmpty()) text += CRLF + physical;
        }
    }
    if (HasSelectedEntry(entityClass, QStringLiteral("TableProp"))) {
        const QString properties = Resolve(table, Text(table, "TableProp"));
        if (!properties.isEmpty()) text += CRLF + properties;
    }
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::TypeText(IQuilBase* attribute, IQuilBase* source, bool& userType, bool skipEmptyType)
{
    userType = false;
    if (const auto type = Object(source, "UserDataType")) {
        if (Text(type.get(), "TType") == QLatin1String("ST")) {
            userType = true;
            return Quote(type->GetName());
        }
    }
    if (skipEmptyType) {
        const auto dataType = Object(source, "DataType");
        if (dataType && dataType->GetName() == QLatin1String("Empty")) return QString();
    }
    QuilAOVariant result;
    if (TQuilAO* scripting = dynamic_cast<TQuilAO*>(attribute->AsObject()))
        scripting->CallFunction(QStringLiteral("GetDataTypeAsText"), Args({Obj(static_cast<IQuilBase*>(this))}),
                                result);
    return QuilAOVariantText(result);
}

QString TPERCodeGeneratorOR::DefaultAndEncrypt(IQuilBase* attribute, IQuilBase*)
{
    const auto column = As<IPERAttribute>(attribute);
    const QString value = column ? column->GetDefaultValue() : QString();
    return value.isEmpty() ? QString() : QStringLiteral(" DEFAULT ") + Resolve(attribute, value);
}

QString TPERCodeGeneratorOR::NotNullClause(IQuilBase* attribute, bool generateCheck)
{
    const auto column = As<IPERAttribute>(attribute);
    if (!column || !column->GetNotNull()) return QString();
    QString text;
    const QString name = Text(attribute, "ConstraintNotNullName");
    // A table written under another name keeps its columns NOT NULL, without the constraint names
    // that the table of its own name holds.
    if (generateCheck && GenerateConstraintNames && !name.isEmpty())
        text += QStringLiteral(" CONSTRAINT ") + Quote(name);
    text += QStringLiteral(" NOT NULL");
    if (Flag(attribute, "NotNullDeferrable")) text += QStringLiteral(" DEFERRABLE");
    if (Flag(attribute, "NotNullDeferred")) text += QStringLiteral(" INITIALLY DEFERRED");
    if (Flag(attribute, "NotNullRely")) text += QStringLiteral(" RELY");
    if (Flag(attribute, "NotNullDisable")) text += QStringLiteral(" DISABLE");
    if (Flag(attribute, "NotNullNoValidate"))
        text += QStringLiteral(" NOVALIDATE");
    else if (Flag(attribute, "NotNullDisable"))
        text += QStringLiteral(" VALIDATE");
    return text;
}

QString TPERCodeGeneratorOR::CreateAttribute(IQuilBase* attribute, bool generateCheck, std::int32_t)
{
    const auto column = As<IPERAttribute>(attribute);
    const auto domain = column ? column->GetDomain() : nullptr;
    IQuilBase* source = domain ? domain.get() : attribute;
    bool userType = false;
    QString text = QStringLiteral(" ") + QuotedName(attribute) + QStringLiteral(" ");
    text += TypeText(attribute, source, userType, false);
    text += DefaultAndEncrypt(attribute, source);
    if (userType) {
        IQuilBase* holder = Flag(attribute, "Ref_override") ? attribute : source;
        const QString inlineRef = Text(attribute, "InlineRefConstraint");
        if (Flag(holder, "Ref") && !inlineRef.isEmpty()) text += QStringLiteral(" ") + inlineRef;
    }
    text += NotNullClause(attribute, generateCheck);
    if (generateCheck) text += Step("GenerateCheckConstraints", Args({Obj(attribute)}));
    return text;
}

QString TPERCodeGeneratorOR::CommentsToTable(IQuilBase* entity)
{
    const auto notes = As<IPERNotesSupport>(entity);
    return QStringLiteral("COMMENT ON TABLE ") + QualifiedName(entity) + QStringLiteral(" IS '") +
           oracle::Literal(Resolve(entity, notes ? notes->GetComments() : QString())) + QStringLiteral("'");
}

QString TPERCodeGeneratorOR::CommentsToColumn(IQuilBase* attribute)
{
    const auto notes = As<IPERNotesSupport>(attribute);
    return QStringLiteral("COMMENT ON COLUMN ") + QualifiedName(attribute->GetOwner().get()) + QStringLiteral(".") +
           QuotedName(attribute) + QStringLiteral(" IS '") +
           oracle::Literal(Resolve(attribute, notes ? notes->GetComments() : QString())) + QStringLiteral("'");
}

// ---- keys ------------------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::CreateKeyCore(IQuilBase* key)
{
    QString text;
    const auto columns = ItemColumns(key);
    for (size_t i = 0; i < columns.size(); ++i)
        text += (i == 0 ? QStringLiteral("(") : QStringLiteral(",")) +
                QuotedName(com::Query<IQuilBase>(columns[i]).get());
    if (!columns.empty()) text += QStringLiteral(")");
    text += ConstraintOptions(key);
    const QString usingName = Text(key, "UsingIXName");
    if (!usingName.isEmpty()) return text + CRLF + QStringLiteral("   USING INDEX ") + AddQuotes(usingName);
    const auto tablespace = Object(key, "Tablespace");
    if (tablespace) text += CRLF + QStringLiteral("   USING INDEX TABLESPACE ") + QuotedName(tablespace.get());
    const QString properties = Text(key, "UsingIXProp");
    if (!properties.isEmpty())
        text += CRLF + QStringLiteral("   ") + (tablespace ? QString() : QStringLiteral("USING INDEX ")) + properties;
    if (Flag(key, "UsingIXUnusable"))
        text += CRLF + QStringLiteral("   ") +
                (tablespace || !properties.isEmpty() ? QString() : QStringLiteral("USING INDEX ")) +
                QStringLiteral("UNUSABLE");
    return text;
}

QString TPERCodeGeneratorOR::CreateKeys()
{
    const auto entities = ModelList("Entities");
    if (CountOf(entities) == 0) return QString();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString entityClass = FirstClassOf("Entities");
    const bool primary = IsCreatePrimaryKeysSelected(selection, entityClass);
    const bool alternate = IsCreateAlternateKeysSelected(selection, entityClass);
    QString text;
    bool header = false;
    const auto add = [&](const QString& statement) {
        if (!header) {
            header = true;
            text += CRLF + QStringLiteral("-- Create keys for tables section ") + QString(49, QLatin1Char('-')) + CRLF;
            Progress(QStringLiteral("Create keys for tables"));
        }
        text += CRLF + statement + GetTerminatorOnNewLine();
    };
    for (int e = 0; e < CountOf(entities); ++e) {
        const auto entity = At(entities, e);
        if (!IsGenerated(entity->GetId())) continue;
        const auto keys = As<IPEREntity>(entity.get())->GetKeys();
        if (primary && !IsIndexOrganized(entity.get()))
            for (int i = 0; i < CountOf(keys); ++i) {
                const auto key = At(keys, i);
                if (Generates(key.get()) && IsPrimary(key.get()) && !ItemColumns(key.get()).empty())
                    add(Step("CreatePrimaryKey", Args({Obj(key.get())})));
            }
        if (alternate)
            for (int i = 0; i < CountOf(keys); ++i) {
                const auto key = At(keys, i);
                if (Generates(key.get()) && !IsPrimary(key.get()) && !ItemColumns(key.get()).empty())
                    add(Step("CreateAlternateKey", Args({Obj(key.get())})));
            }
    }
    return text + CRLF;
}

QString TPERCodeGeneratorOR::DropKeys()
{
    const auto entities = ModelList("Entities");
    if (CountOf(entities) == 0) return QString();
    ISelectedOTPs* selection = GetSelectedOTPs().get();
    const QString entityClass = FirstClassOf("Entities");
    const bool primary = IsDropPrimaryKeysSelected(selection, entityClass);
    const bool alternate = IsDropAlternateKeysSelected(selection, entityClass);
    QString text;
    bool header = false;
    for (int e = CountOf(entities) - 1; e >= 0; --e) {
        const auto entity = At(entities, e);
        if (!IsGenerated(entity->GetId())) continue;
        const auto keys = As<IPEREntity>(entity.get())->GetKeys();
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < CountOf(keys); ++i) {
                const auto key = At(keys, i);
                if (!Generates(key.get()) || ItemColumns(key.get()).empty()) continue;
                const bool isPrimary = IsPrimary(key.get());
                if (!(pass == 0 ? isPrimary && primary : !isPrimary && alternate)) continue;
                if (!header) {
                    header = true;
                    text += CRLF + QStringLiteral("-- Drop keys for tables section ") + QString(49, QLatin1Char('-')) +
                            CRLF;
                    Progress(QStringLiteral("Drop keys for tables"));
                }
                text += CRLF + QStringLiteral("ALTER TABLE ") + QualifiedName(entity.get()) +
                        QStringLiteral(" DROP CONSTRAINT ") + QuotedName(key.get()) + GetTerminatorOnNewLine();
            }
    }
    return text + CRLF;
}

// ---- indexes ---------------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::CreateIndex(IQuilBase* index)
{
    const auto per = As<IPERIndex>(index);
    QString text = QStringLiteral("CREATE ");
    if (per && per->GetUnique()) text += QStringLiteral("UNIQUE ");
    if (Flag(index, "Bitmap")) text += QStringLiteral("BITMAP ");
    text += QStringLiteral("INDEX ") + QualifiedName(index) + QStringLiteral(" ON ") +
            QualifiedName(index->GetOwner().get()) + QStringLiteral(" (");
    if (per && per->GetGenerateExpression()) {
        text += per->GetExpression();
    } else {
        const auto relation = As<IPERKeyRelation>(index);
        const auto items = relation ? relation->GetItems() : nullptr;
        for (int i = 0; i < CountOf(items); ++i) {
            const auto item = At(items, i);
            const auto column = As<IPERKeyRelationItem>(item.get())->GetAttribute();
            if (i > 0) text += QStringLiteral(",");
            text += QuotedName(com::Query<IQuilBase>(column).get());
            if (Flag(item.get(), "SortDescending")) text += QStringLiteral(" DESC");
        }
    }
    text += QStringLiteral(")");
    const QString indexType = Text(index, "DomainIndexType");
    if (!indexType.isEmpty()) {
        text += CRLF + QStringLiteral("INDEXTYPE IS ") + AddQuotes(indexType);
        const QString parameters = Text(index, "DomainParam");
        if (!parameters.isEmpty()) text += QStringLiteral(" PARAMETERS('") + oracle::Literal(parameters) + QStringLiteral("')");
    }
    if (const auto tablespace = Object(index, "Tablespace"))
        text += CRLF + QStringLiteral("TABLESPACE ") + QuotedName(tablespace.get());
    text += IndexPartialClause(index);
    const QString properties = Text(index, "IndexProp");
    if (!properties.isEmpty()) text += CRLF + properties;
    if (Flag(index, "Unusable")) text += CRLF + QStringLiteral("UNUSABLE");
    return text;
}

QString TPERCodeGeneratorOR::CreateIndexes()
{
    QString text;
    const auto entities = ModelList("Entities");
    const QString entityClass = FirstClassOf("Entities");
    const QString model = ModelClass();
    if (CountOf(entities) > 0 && IsCreateSelected(entityClass, QStringLiteral("Indexes")) &&
        !(OrderDetail(2012) != 1 && IsCreateSelected(model, QStringLiteral("Entities")))) {
        bool header = false;
        for (int e = 0; e < CountOf(entities); ++e) {
            const auto entity = At(entities, e);
            if (!IsGenerated(entity->GetId())) continue;
            const auto indexes = As<IPEREntity>(entity.get())->GetIndexes();
            for (int i = 0; i < CountOf(indexes); ++i) {
                const auto index = At(indexes, i);
                if (!Generates(index.get())) continue;
                if (!header) {
                    header = true;
                    text += CRLF + QStringLiteral("-- Create indexes for tables section ") +
                            QString(49, QLatin1Char('-')) + CRLF;
                    Progress(QStringLiteral("Create indexes for tables"));
                }
                text += CRLF + Step("CreateIndex", Args({Obj(index.get())})) + GetTerminatorOnNewLine();
            }
        }
        text += CRLF;
    }
    return text;
}

QString TPERCodeGeneratorOR::DropIndexes()
{
    QString text;
    const auto entities = ModelList("Entities");
    bool header = false;
    for (int e = CountOf(entities) - 1; e >= 0; --e) {
        const auto entity = At(entities, e);
        if (!IsGenerated(entity->GetId())) continue;
        const auto indexes = As<IPEREntity>(entity.get())->GetIndexes();
        for (int i = 0; i < CountOf(indexes); ++i) {
            const auto index = At(indexes, i);
            if (!Generates(index.get())) continue;
            if (!header) {
                header = true;
                text += CRLF + QStringLiteral("-- Drop indexes section ") + QString(49, QLatin1Char('-')) + CRLF;
                Progress(QStringLiteral("Drop indexes"));
            }
            text += CRLF + QStringLiteral("DROP INDEX ") + QualifiedName(index.get()) + GetTerminatorOnNewLine();
        }
    }
    text += CRLF;
    const auto relations = ModelList("Relations");
    header = false;
    for (int r = 0; r < CountOf(relations); ++r) {
        const auto relation = At(relations, r);
        if (!IsGenerated(relation->GetId()) || !RelationPasses(relation.get())) continue;
        if (!(CreateIndexesToFKs && Flag(relation.get(), "CreateIndexToFK") && GenerateConstraintNames)) continue;
        if (!header) {
            header = true;
            text += CRLF + CRLF + QStringLiteral("-- Drop foreign key indexes section ") +
                    QString(49, QLatin1Char('-')) + CRLF;
        }
        text += CRLF + QStringLiteral("DROP INDEX ") + FkIndexName(relation.get()) + GetTerminatorOnNewLine();
    }
    return text + CRLF;
}

// ---- relationships -----------------------------------------------------------------------------

QString TPERCodeGeneratorOR::FkIndexName(IQuilBase* relation)
{
    const QString name = Resolve(relation, Text(relation, "FkIndexName"));
    if (!name.isEmpty()) return AddQuotes(name);
    return GetDbOwner(ChildOf(relation).get()) + Quote(QStringLiteral("IX_") + relation->GetName());
}

QString TPERCodeGeneratorOR::GetForeignKeyClause(IQuilBase* relation)
{
    QString text;
    if (GenerateConstraintNames) text += QStringLiteral("CONSTRAINT ") + QuotedName(relation) + QStringLiteral(" ");
    QStringList children;
    QStringList parents;
    for (const auto& [child, parent] : PairsOf(relation)) {
        children << QuotedName(com::Query<IQuilBase>(child).get());
        parents << QuotedName(com::Query<IQuilBase>(parent).get());
    }
    text += QStringLiteral("FOREIGN KEY (") + children.join(QStringLiteral(", ")) + QStringLiteral(") ");
    text += QStringLiteral("REFERENCES ") + QualifiedName(ParentOf(relation).get()) + QStringLiteral(" (") +
            parents.join(QStringLiteral(", ")) + QStringLiteral(")");
    const auto link = As<IPERRelation>(relation);
    const int rule = link ? link->GetRefIntegrityParentDelete() : 0;
    if (rule == 2) text += QStringLiteral(" ON DELETE CASCADE");
    if (rule == 3) text += QStringLiteral(" ON DELETE SET NULL");
    return text + ConstraintOptions(relation);
}

QString TPERCodeGeneratorOR::CreateRelation(IQuilBase* relation)
{
    return QStringLiteral("ALTER TABLE ") + QualifiedName(ChildOf(relation).get()) + QStringLiteral(" ADD ") +
           GetForeignKeyClause(relation) + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CreateFkIndex(IQuilBase* relation)
{
    if (!(CreateIndexesToFKs && Flag(relation, "CreateIndexToFK") && GenerateConstraintNames)) return QString();
    QStringList children;
    for (const auto& pair : PairsOf(relation))
        children << QuotedName(com::Query<IQuilBase>(pair.first).get());
    QString text = QStringLiteral("CREATE INDEX ") + FkIndexName(relation) + QStringLiteral(" ON ") +
                   QualifiedName(ChildOf(relation).get()) + QStringLiteral(" (") + children.join(QStringLiteral(", ")) +
                   QStringLiteral(") ");
    if (const auto tablespace = Object(relation, "FkIndexTablespace"))
        text += CRLF + QStringLiteral("  TABLESPACE ") + QuotedName(tablespace.get());
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::DropRelations()
{
    QString text;
    // Foreign keys without names cannot be dropped by name; their tables drop them.
    if (GenerateConstraintNames) {
        const auto relations = ModelList("Relations");
        bool header = false;
        for (int r = CountOf(relations) - 1; r >= 0; --r) {
            const auto relation = At(relations, r);
            if (!IsGenerated(relation->GetId()) || !RelationPasses(relation.get())) continue;
            if (!header) {
                header = true;
                text += CRLF + QStringLiteral("-- Drop relationships section ") + QString(49, QLatin1Char('-')) + CRLF;
                Progress(QStringLiteral("Drop relationships"));
            }
            text += CRLF + QStringLiteral("ALTER TABLE ") + QualifiedName(ChildOf(relation.get()).get()) +
                    QStringLiteral(" DROP CONSTRAINT ") + QuotedName(relation.get()) + GetTerminatorOnNewLine();
        }
    }
    return text + CRLF;
}

QString TPERCodeGeneratorOR::CodeRelation(IQuilBase* relation, std::int32_t flag)
{
    if (flag & 1) return QString();
    if (!IsCreateSelected(ModelClass(), QStringLiteral("Relations")) && !IgnoreSelection) return QString();
    QString text;
    if (flag & 2) text += SectionHeader(false, QStringLiteral("relationships"), QStringLiteral("Create relationships"), true);
    text += CRLF;
    if (CreateIndexesToFKs && Flag(relation, "CreateIndexToFK") && GenerateConstraintNames)
        text += Step("CreateFkIndex", Args({Obj(relation)})) + CRLF;
    if (IsForeignKeyInline(relation)) return text;
    return text + Step("CreateRelation", Args({Obj(relation)}));
}

// ---- sequences -----------------------------------------------------------------------------------

QString TPERCodeGeneratorOR::CodeSequence(IQuilBase* sequence, std::int32_t flag)
{
    const QString model = ModelClass();
    if (flag & 1) {
        if (!IsDropSelected(model, QStringLiteral("Sequences")) && !IgnoreSelection) return QString();
        QString text;
        if (flag & 2) text += SectionHeader(true, QStringLiteral("sequences"), QStringLiteral("Drop sequences"), true);
        return text + QStringLiteral("DROP SEQUENCE ") + QualifiedName(sequence) + GetTerminatorOnNewLine();
    }
    if (!IsCreateSelected(model, QStringLiteral("Sequences")) && !IgnoreSelection) return QString();
    QString text;
    if (flag & 2) text += SectionHeader(false, QStringLiteral("sequences"), QStringLiteral("Create sequences"), false);
    const QString before = Resolve(sequence, Text(sequence, "BeforeScript"));
    if (!before.isEmpty()) text += CRLF + before + CRLF;
    text += CRLF + Step("CreateSequence", Args({Obj(sequence)}));
    const QString after = Resolve(sequence, Text(sequence, "AfterScript"));
    if (!after.isEmpty()) text += CRLF + CRLF + after;
    return text;
}

QString TPERCodeGeneratorOR::CreateSequence(IQuilBase* sequence)
{
    if (Flag(sequence, "GenerateSQLOnly"))
        return Resolve(sequence, Text(sequence, "SQL")) + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE SEQUENCE ") + QualifiedName(sequence);
    const auto number = [&](const char* property) { return CheckedNumber(sequence, property, Text(sequence, property)); };
    if (!Text(sequence, "IncrementBy").isEmpty()) text += CRLF + QStringLiteral(" INCREMENT BY ") + number("IncrementBy");
    if (!Text(sequence, "StartWith").isEmpty()) text += CRLF + QStringLiteral(" START WITH ") + number("StartWith");
    if (Flag(sequence, "NoMaxValue"))
        text += CRLF + QStringLiteral(" NOMAXVALUE");
    else if (!Text(sequence, "MaxValue").isEmpty())
        text += CRLF + QStringLiteral(" MAXVALUE ") + number("MaxValue");
    if (Flag(sequence, "NoMinValue"))
        text += CRLF + QStringLiteral(" NOMINVALUE");
    else if (!Text(sequence, "MinValue").isEmpty())
        text += CRLF + QStringLiteral(" MINVALUE ") + number("MinValue");
    if (!Flag(sequence, "NoCycle")) text += CRLF + QStringLiteral(" CYCLE");
    if (Flag(sequence, "NoCache"))
        text += CRLF + QStringLiteral(" NOCACHE");
    else if (!Text(sequence, "Cache").isEmpty())
        text += CRLF + QStringLiteral(" CACHE ") + number("Cache");
    if (!Flag(sequence, "NoOrder")) text += CRLF + QStringLiteral(" ORDER");
    text += SequenceVersionClauses(sequence);
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::SequenceAssignment(IQuilBase* sequence, IQuilBase* attribute)
{
    return QStringLiteral("\tSELECT ") + QualifiedName(sequence) + QStringLiteral(".nextval INTO :new.") +
           QuotedName(attribute) + QStringLiteral(" FROM DUAL;");
}

QString TPERCodeGeneratorOR::UniqueTriggerName(const QString& prefix, IQuilBase* entity, IQuilBase* sequence,
                                               int position)
{
    QString name = prefix + entity->GetName() + QLatin1Char('_') + sequence->GetName();
    if (name.size() > 30) {
        const QString suffix = QLatin1Char('_') + QString::number(position);
        name = name.left(30 - suffix.size()) + suffix;
    }
    // Cut names can meet; each trigger of the script keeps a name of its own.
    for (int n = 1; FTriggerNames.contains(name.toUpper()); ++n) {
        const QString suffix = QStringLiteral("_%1_%2").arg(position).arg(n);
        name = name.left(qMax(0, qMin(name.size(), 30 - static_cast<int>(suffix.size())))) + suffix;
    }
    FTriggerNames.insert(name.toUpper());
    return GetDbOwner(entity) + Quote(name);
}

QString TPERCodeGeneratorOR::CreateAttrTrigSequences()
{
    QString text;
    const auto entities = ModelList("Entities");
    for (int e = 0; e < CountOf(entities); ++e) {
        const auto entity = At(entities, e);
        if (!IsGenerated(entity->GetId())) continue;
        const auto attributes = As<IPEREntity>(entity.get())->GetAttributes();
        for (int i = 0; i < CountOf(attributes); ++i) {
            const auto attribute = At(attributes, i);
            const auto sequence = Object(attribute.get(), "Sequence");
            if (!sequence) continue;
            const QString insertName = UniqueTriggerName(QStringLiteral("ts_"), entity.get(), sequence.get(), i);
            const QString table = QualifiedName(entity.get());
            const QString column = QuotedName(attribute.get());
            text += CRLF + QStringLiteral("-- Trigger for sequence ") + CommentText(GetFullName(sequence.get())) +
                    QStringLiteral(" for column ") + CommentText(attribute->GetName()) + QStringLiteral(" in table ") +
                    CommentText(GetFullName(entity.get())) + QStringLiteral(" ---------") + CRLF + CRLF;
            text += QStringLiteral("CREATE OR REPLACE TRIGGER ") + insertName + QStringLiteral(" BEFORE INSERT") + CRLF +
                    QStringLiteral("ON ") + table + QStringLiteral(" FOR EACH ROW") + CRLF + QStringLiteral("BEGIN") +
                    CRLF + SequenceAssignment(sequence.get(), attribute.get()) + CRLF + QStringLiteral("END;") +
                    GetTerminatorOnNewLine();
            if (CreateTriggersUpdateColSeq) {
                const QString updateName =
                    UniqueTriggerName(QStringLiteral("tsu_"), entity.get(), sequence.get(), i);
                text += CRLF + QStringLiteral("CREATE OR REPLACE TRIGGER ") + updateName +
                        QStringLiteral(" AFTER UPDATE OF ") + column + CRLF + QStringLiteral("ON ") + table +
                        QStringLiteral(" FOR EACH ROW") + CRLF + QStringLiteral("BEGIN") + CRLF +
                        QStringLiteral("\tRAISE_APPLICATION_ERROR(-20010,'") +
                        oracle::Literal(QStringLiteral("Cannot update column ") + column + QStringLiteral(" in table ") +
                                table + QStringLiteral(" as it uses sequence.")) +
                        QStringLiteral("');") + CRLF + QStringLiteral("END;") + GetTerminatorOnNewLine();
            }
            text += CRLF;
        }
    }
    return text;
}

// ---- synonyms, directories and Java objects ----------------------------------------------------

QString TPERCodeGeneratorOR::CodeListed(IQuilBase* object, std::int32_t flag, const char* list,
                                        const QString& words, const QString& dropStatement,
                                        const char* createStep, bool orReplaceTest, bool editionable)
{
    const auto create = [this, object, createStep](std::int32_t orReplace) {
        return Step(createStep, Args({Obj(object), Int(orReplace)}));
    };
    return CodeListedWith(object, flag, list, words, dropStatement, create, orReplaceTest, editionable, true);
}

QString TPERCodeGeneratorOR::CodeListedWith(IQuilBase* object, std::int32_t flag, const char* list,
                                            const QString& words, const QString& dropStatement,
                                            const std::function<QString(std::int32_t)>& create,
                                            bool orReplaceTest, bool editionable, bool scripts)
{
    const QString model = ModelClass();
    const QString listName = QString::fromLatin1(list);
    const auto edition = [&](int phase, int placement) {
        return editionable ? EditionSwitch(object, phase, placement) : QString();
    };
    if (flag & 1) {
        if (!IsDropSelected(model, listName) && !IgnoreSelection) return QString();
        QString text;
        if (flag & 2) text += SectionHeader(true, words, QStringLiteral("Drop ") + words, true);
        if (dropStatement.isEmpty()) return text;
        return text + edition(1, 0) + dropStatement + GetTerminatorOnNewLine() + edition(2, 0);
    }
    const bool created = orReplaceTest ? IsCreateOrReplaceSelected(model, listName) : IsCreateSelected(model, listName);
    if (!created && !IgnoreSelection) return QString();
    QString text;
    if (flag & 2) text += SectionHeader(false, words, QStringLiteral("Create ") + words, false);
    const QString statement = create(IsOrReplaceSelected(model, listName) ? 1 : 0);
    if (!scripts) {
        if (statement.isEmpty()) return text;
        return text + edition(1, 1) + CRLF + statement + edition(2, 0);
    }
    text += edition(1, 1);
    const auto per = As<IPERBase>(object);
    const QString before = Resolve(object, per ? per->GetBeforeScript() : Text(object, "BeforeScript"));
    if (!before.isEmpty()) text += CRLF + before + CRLF;
    text += CRLF + statement;
    const QString after = Resolve(object, per ? per->GetAfterScript() : Text(object, "AfterScript"));
    if (!after.isEmpty()) text += CRLF + CRLF + after;
    return text + edition(2, 0);
}

QString TPERCodeGeneratorOR::CodeSynonym(IQuilBase* synonym, std::int32_t flag)
{
    // A public synonym is dropped by the name it was created with.
    const bool isPublic = Flag(synonym, "Public");
    const QString drop = isPublic ? QStringLiteral("DROP PUBLIC SYNONYM ") + QuotedName(synonym)
                                  : QStringLiteral("DROP SYNONYM ") + QualifiedName(synonym);
    return CodeListed(synonym, flag, "Synonyms", QStringLiteral("synonyms"), drop, "CreateSynonym", true, true);
}

QString TPERCodeGeneratorOR::CreateSynonym(IQuilBase* synonym, std::int32_t flag)
{
    const auto target = Object(synonym, "Object");
    if (!target) return QString();
    const bool isPublic = Flag(synonym, "Public");
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
                   SynonymEditionWord(synonym, isPublic);
    text += isPublic ? QStringLiteral("PUBLIC SYNONYM ") + QuotedName(synonym)
                     : QStringLiteral("SYNONYM ") + QualifiedName(synonym);
    text += QStringLiteral(" FOR ") + QualifiedName(target.get());
    const QString link = Text(synonym, "Dblink");
    if (!link.isEmpty()) {
        static const QRegularExpression linkName(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$#]*(\.[A-Za-z][A-Za-z0-9_$#]*)*(@[A-Za-z][A-Za-z0-9_$#]*)?$)"));
        if (!linkName.match(link.trimmed()).hasMatch())
            throw EQuilException(QStringLiteral("The database link \"%1\" of \"%2\" is not a database link name.")
                                     .arg(CommentText(link), synonym->GetName()));
        text += QLatin1Char('@') + link.trimmed();
    }
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CodeDirectory(IQuilBase* directory, std::int32_t flag)
{
    return CodeListed(directory, flag, "Directories", QStringLiteral("directories"),
                      QStringLiteral("DROP DIRECTORY ") + QuotedName(directory), "CreateDirectory", true);
}

QString TPERCodeGeneratorOR::CreateDirectory(IQuilBase* directory, std::int32_t flag)
{
    if (Flag(directory, "GenerateSQLOnly")) return Resolve(directory, Text(directory, "SQL")) + GetTerminatorOnNewLine();
    return QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString()) +
           QStringLiteral("DIRECTORY ") + QuotedName(directory) + QStringLiteral(" AS '") +
           oracle::Literal(Text(directory, "PathName")) + QStringLiteral("'") + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR::CodeJava(IQuilBase* java, std::int32_t flag)
{
    const QString type = Text(java, "Type");
    QString drop;
    if (type == QLatin1String("RESOURCE"))
        drop = QStringLiteral("DROP JAVA RESOURCE ") + QualifiedName(java);
    else if (type == QLatin1String("CLASS"))
        drop = QStringLiteral("DROP JAVA CLASS ") + Quote(java->GetName());
    else
        drop = QStringLiteral("DROP JAVA SOURCE ") + QualifiedName(java);
    return CodeListed(java, flag, "Javas", QStringLiteral("java objects"), drop, "CreateJava", true);
}

QString TPERCodeGeneratorOR::CreateJava(IQuilBase* java, std::int32_t flag)
{
    if (Flag(java, "GenerateSQLOnly")) return Resolve(java, Text(java, "SQL")) + GetTerminatorOnNewLine();
    QString text = QStringLiteral("CREATE ") + (flag == 1 ? QStringLiteral("OR REPLACE ") : QString());
    if (Flag(java, "ResolveCompile")) text += QStringLiteral("AND RESOLVE ");
    if (Flag(java, "NoForce")) text += QStringLiteral("NOFORCE ");
    const QString type = Text(java, "Type");
    if (type == QLatin1String("RESOURCE")) {
        text += QStringLiteral("JAVA RESOURCE NAMED ") + QualifiedName(java);
    } else if (type == QLatin1String("CLASS")) {
        text += QStringLiteral("JAVA CLASS");
        if (const auto owner = Object(java, "DbOwner")) text += QStringLiteral(" SCHEMA ") + Quote(owner->GetName());
    } else {
        text += QStringLiteral("JAVA SOURCE NAMED ") + QualifiedName(java);
    }
    return text + CRLF + Resolve(java, Text(java, "SQL")) + GetTerminatorOnNewLine();
}

// ---- native bodies by step name -------------------------------------------------------------------

QString TPERCodeGeneratorOR::NativeStep(const QString& name, const TQuilAOVariantList& params)
{
    const auto object = [&params](int index) { return BaseArg(params[index]); };
    const auto flag = [&params](int index) { return IntegerOf(params[index]); };
    const std::string key = name.toStdString();
    if (key == "CreateTable") return CreateTable(object(0).get(), QuilAOVariantText(params[1]));
    if (key == "CreateAttribute") return CreateAttribute(object(0).get(), FlagOf(params[1]), flag(2));
    if (key == "GenerateCheckConstraints") return GenerateCheckConstraints(object(0).get());
    if (key == "GenerateCommentsToTable") return CommentsToTable(object(0).get());
    if (key == "GenerateCommentsToTColumns") return CommentsToColumn(object(0).get());
    if (key == "CreateKeys") return CreateKeys();
    if (key == "DropKeys") return DropKeys();
    if (key == "CreatePrimaryKey")
        return QStringLiteral("ALTER TABLE ") + QualifiedName(object(0)->GetOwner().get()) + QStringLiteral(" ADD ") +
               Step("CreatePrimaryKey_core", Args({params[0]}));
    if (key == "CreateAlternateKey")
        return QStringLiteral("ALTER TABLE ") + QualifiedName(object(0)->GetOwner().get()) + QStringLiteral(" ADD ") +
               Step("CreateAlternateKey_core", Args({params[0]}));
    if (key == "CreatePrimaryKey_core")
        return QStringLiteral("CONSTRAINT ") + QuotedName(object(0).get()) + QStringLiteral(" PRIMARY KEY ") +
               Step("CreateKey_core", Args({params[0]}));
    if (key == "CreateAlternateKey_core")
        return QStringLiteral("CONSTRAINT ") + QuotedName(object(0).get()) + QStringLiteral(" UNIQUE ") +
               Step("CreateKey_core", Args({params[0]}));
    if (key == "CreateKey_core") return CreateKeyCore(object(0).get());
    if (key == "CreateIndexes") return CreateIndexes();
    if (key == "CreateIndex") return CreateIndex(object(0).get());
    if (key == "DropIndexes") return DropIndexes();
    if (key == "CreateRelation") return CreateRelation(object(0).get());
    if (key == "CreateFkIndex") return CreateFkIndex(object(0).get());
    if (key == "DropRelations") return DropRelations();
    if (key == "CreateSequence") return CreateSequence(object(0).get());
    if (key == "CreateAttrTrigSequences") return CreateAttrTrigSequences();
    if (key == "CodeEntity") return CodeEntity(object(0).get(), flag(1));
    if (key == "CodeRelation") return CodeRelation(object(0).get(), flag(1));
    if (key == "CodeSequence") return CodeSequence(object(0).get(), flag(1));
    if (key == "CodeSynonym") return CodeSynonym(object(0).get(), flag(1));
    if (key == "CreateSynonym") return CreateSynonym(object(0).get(), flag(1));
    if (key == "CodeDirectory") return CodeDirectory(object(0).get(), flag(1));
    if (key == "CreateDirectory") return CreateDirectory(object(0).get(), flag(1));
    if (key == "CodeJava") return CodeJava(object(0).get(), flag(1));
    if (key == "CreateJava") return CreateJava(object(0).get(), flag(1));
    if (key == "AddQuotes") return AddQuotes(QuilAOVariantText(params[0]));
    if (key == "GetDbOwner") return GetDbOwner(object(0).get());
    if (key == "GetFullName") return GetFullName(object(0).get());
    if (key == "CreateTriggers") return CreateTriggers();
    if (key == "DropTriggers") return DropTriggers();
    if (key == "CreateTrigger") return CreateTrigger(object(0).get(), flag(1));
    if (key == "CreateTriggerView") return CreateTriggerView(object(0).get(), flag(1));
    if (key == "CodeTriggerEntity") return CodeTrigger(object(0).get(), flag(1), false);
    if (key == "CodeTriggerView") return CodeTrigger(object(0).get(), flag(1), true);
    if (key == "CreateView") return CreateView(object(0).get(), flag(1));
    if (key == "CreateMaterializedView") return CreateMaterializedView(object(0).get());
    if (key == "CodeView") return CodeView(object(0).get(), flag(1));
    if (key == "CodeMaterializedView") return CodeMaterializedView(object(0).get(), flag(1));
    if (key == "CreateProcedure") return CreateProcedure(object(0).get(), flag(1));
    if (key == "CreateFunction") return CreateFunction(object(0).get(), flag(1));
    if (key == "CreatePackage") return CreatePackage(object(0).get(), flag(1), flag(2));
    if (key == "CodeProcedure") return CodeProcedure(object(0).get(), flag(1));
    if (key == "CodeFunction") return CodeFunction(object(0).get(), flag(1));
    if (key == "CodePackage") return CodePackage(object(0).get(), flag(1));
    if (key == "CreateUserDataType") return CreateUserDataType(object(0).get(), flag(1), flag(2));
    if (key == "CodeUserDataType") return CodeUserDataType(object(0).get(), flag(1));
    if (key == "CreateRoles") return CreateRoles();
    if (key == "CreateGrantMembership") return CreateGrantMembership();
    if (key == "CreatePermission") return CreatePermission(object(0).get(), flag(1));
    return QString();
}

// ---- the factory ------------------------------------------------------------------------------------

namespace {

void StepHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    const QString name = call.Member->GetName();
    if (OfferToPackageMember(factory, name, call, result)) return;
    result = QuilAOWideStringValue(GeneratorOf(call.Object).NativeStep(name, call.Params));
}

template <bool TPERCodeGeneratorOR::*Field>
void GetOption(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(GeneratorOf(object).*Field);
}

template <bool TPERCodeGeneratorOR::*Field>
void SetOption(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    GeneratorOf(object).*Field = FlagOf(value);
}

} // namespace

void TPERCodeGeneratorORFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR"));
    struct Param {
        const char* Name;
        std::uint8_t Type;
    };
    struct Member {
        const char* Name;
        const char* Guid;
        std::initializer_list<Param> Params;
    };
    const Param table{"Table", Dispatch};
    const Param flag{"Flag", Integer};
    const Param generated{"GeneratedObj", Dispatch};
    // clang-format off
    const Member members[] = {
        {"CreateTable", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A01}", {table, {"OtherName", WideString}}},
        {"CreateKeys", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A02}", {}},
        {"CreateIndexes", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A03}", {}},
        {"CreateIndex", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A04}", {{"Index", Dispatch}}},
        {"CreateTriggers", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A05}", {}},
        {"CreateTrigger", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A06}", {{"Trigger", Dispatch}, flag}},
        {"CreateTriggerView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A07}", {{"Trigger", Dispatch}, flag}},
        {"CreateRelation", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A08}", {{"Relation", Dispatch}}},
        {"CreateSequence", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A09}", {{"Sequence", Dispatch}}},
        {"CreateAttrTrigSequences", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0A}", {}},
        {"CreateSynonym", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0B}", {{"Synonym", Dispatch}, flag}},
        {"CreateUserDataType", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0C}", {{"UDT", Dispatch}, flag, {"FlagB", Integer}}},
        {"CreateProcedure", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0D}", {{"Proc", Dispatch}, flag}},
        {"CreateFunction", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0E}", {{"Func", Dispatch}, flag}},
        {"CreatePackage", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A0F}", {{"Package", Dispatch}, flag, {"FlagB", Integer}}},
        {"CreateView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A10}", {{"View", Dispatch}, flag}},
        {"CreateMaterializedView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A11}", {{"MView", Dispatch}}},
        {"CreateDirectory", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A12}", {{"Directory", Dispatch}, flag}},
        {"CreateJava", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A13}", {{"Java", Dispatch}, flag}},
        {"CreateRoles", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A14}", {}},
        {"CreateGrantMembership", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A15}", {}},
        {"CreatePermission", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A16}", {{"AObject", Dispatch}, {"WhatGenerate", Integer}}},
        {"GenerateCommentsToTable", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A17}", {{"Entity", Dispatch}}},
        {"CreateAttribute", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A18}", {{"Attribute", Dispatch}, {"GenerateCheck", Boolean}, {"CreateFlag", Integer}}},
        {"GenerateCheckConstraints", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A19}", {{"CheckConstraintOwner", Dispatch}}},
        {"GenerateCommentsToTColumns", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1A}", {{"Attribute", Dispatch}}},
        {"CreatePrimaryKey", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1B}", {{"Key", Dispatch}}},
        {"CreatePrimaryKey_core", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1C}", {{"Key", Dispatch}}},
        {"CreateAlternateKey", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1D}", {{"Key", Dispatch}}},
        {"CreateAlternateKey_core", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1E}", {{"Key", Dispatch}}},
        {"CreateKey_core", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A1F}", {{"Key", Dispatch}}},
        {"DropKeys", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A20}", {}},
        {"DropIndexes", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A21}", {}},
        {"DropTriggers", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A22}", {}},
        {"DropRelations", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A23}", {}},
        {"CodeEntity", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A24}", {generated, flag}},
        {"CodeRelation", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A25}", {generated, flag}},
        {"CodeView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A26}", {generated, flag}},
        {"CodePackage", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A27}", {generated, flag}},
        {"CodeFunction", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A28}", {generated, flag}},
        {"CodeProcedure", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A29}", {generated, flag}},
        {"CodeUserDataType", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2A}", {generated, flag}},
        {"CodeSequence", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2B}", {generated, flag}},
        {"CodeSynonym", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2C}", {generated, flag}},
        {"CodeMaterializedView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2D}", {generated, flag}},
        {"CodeDirectory", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2E}", {generated, flag}},
        {"CodeJava", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A2F}", {generated, flag}},
        {"CodeTriggerEntity", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A30}", {generated, flag}},
        {"CodeTriggerView", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A31}", {generated, flag}},
        {"AddQuotes", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A32}", {{"Name", WideString}}},
        {"GetDbOwner", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A33}", {{"AObject", Dispatch}}},
        {"GetFullName", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A34}", {{"AObject", Dispatch}}},
        {"CreateFkIndex", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A35}", {{"Relation", Dispatch}}},
    };
    // clang-format on
    for (const Member& member : members) {
        auto entry = r.Function(QString::fromLatin1(member.Name), QString::fromLatin1(member.Guid), &StepHandler);
        for (const Param& param : member.Params)
            entry.Param(QString::fromLatin1(param.Name), param.Type);
    }
    using G = TPERCodeGeneratorOR;
    const auto option = [&r](const char* name, const char* guid, TQuilAOPropertyGetter getter,
                             TQuilAOPropertySetter setter) {
        r.Property(QString::fromLatin1(name), QString::fromLatin1(guid), Boolean, getter, setter)
            .Caption(QString::fromLatin1(name))
            .Attributes({1, 3});
    };
    option("GrantUserGroupsToUG", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B01}", &GetOption<&G::GrantUserGroupsToUG>,
           &SetOption<&G::GrantUserGroupsToUG>);
    option("GenerateConstraintNames", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B02}",
           &GetOption<&G::GenerateConstraintNames>, &SetOption<&G::GenerateConstraintNames>);
    option("GenerateCheckConstraintDomainNames", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B03}",
           &GetOption<&G::GenerateCheckConstraintDomainNames>, &SetOption<&G::GenerateCheckConstraintDomainNames>);
    option("GeneratePermissionsOnlyToSelectedObjectTypes", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B04}",
           &GetOption<&G::GeneratePermissionsOnlyToSelectedObjectTypes>,
           &SetOption<&G::GeneratePermissionsOnlyToSelectedObjectTypes>);
    option("CreateIndexesToFKs", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B05}", &GetOption<&G::CreateIndexesToFKs>,
           &SetOption<&G::CreateIndexesToFKs>);
    option("CreateTriggersUpdateColSeq", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B06}",
           &GetOption<&G::CreateTriggersUpdateColSeq>, &SetOption<&G::CreateTriggersUpdateColSeq>);
    option("DropTablesCascadeConstraints", "{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B07}",
           &GetOption<&G::DropTablesCascadeConstraints>, &SetOption<&G::DropTablesCascadeConstraints>);
    // The owner filter's user: a setting of the run, not stored with the generator. A user or
    // nothing; any other object raises the interface-cast error.
    r.Property(
         QStringLiteral("DbOwner"), QStringLiteral("{6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1C01}"), Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = DispatchOf(CheckedCast<G>(object).OwnerFilter);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             CheckedCast<G>(object).OwnerFilter = com::Query<IQuilBase>(ArgAs<IUser>(value));
         })
        .Caption(QStringLiteral("DB Owner"))
        .Attributes({4})
        .AllowedFactories({"TUserFactory"});
}
