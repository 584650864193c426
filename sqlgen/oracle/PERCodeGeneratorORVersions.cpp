#include "sqlgen/oracle/PERCodeGeneratorORVersions.h"

#include "physical/PERIntf.h"
#include "physical/PERMembers.h"
#include "platform/com/Guid.h"
#include "sqlgen/base/SelectionQueries.h"

using namespace oracle;
using namespace permembers;

namespace {

const QString kLineBreak = QStringLiteral("\r\n");

template <class G, bool G::*Field> void GetVersionOption(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOBooleanValue(CheckedCast<G>(object).*Field);
}

template <class G, bool G::*Field>
void SetVersionOption(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    CheckedCast<G>(object).*Field = FlagOf(value);
}

void VersionStepHandler(TQuilAOFactory* factory, rScriptingParams& call, QuilAOVariant& result)
{
    const QString name = call.Member->GetName();
    if (OfferToPackageMember(factory, name, call, result)) return;
    result = QuilAOWideStringValue(CheckedCast<TPERCodeGeneratorOR>(call.Object).NativeStep(name, call.Params));
}

// Editions and the other objects given by a property.
QString EditionClause(TPERCodeGeneratorOR& generator, IQuilBase* object, const char* currentFlag,
                      const char* editionProperty, const QString& current, const QString& named)
{
    if (Flag(object, currentFlag)) return current;
    const auto edition = Object(object, editionProperty);
    return edition ? named + generator.Quote(edition->GetName()) : QString();
}

} // namespace

// ---- Oracle 9 and 10 -------------------------------------------------------------------------------

void TPERCodeGeneratorOR9Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR9"));
}

void TPERCodeGeneratorOR10Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using G = TPERCodeGeneratorOR10;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR10"));
    r.Property("DropTablesPurge", "{5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D01}", QuilAOType::Boolean,
               &GetVersionOption<G, &G::DropTablesPurge>, &SetVersionOption<G, &G::DropTablesPurge>)
        .Caption("DropTablesPurge")
        .Attributes({1, 3});
}

void TPERCodeGeneratorOR10::ApplyDefaultValues()
{
    TPERCodeGeneratorOR9::ApplyDefaultValues();
    DropTablesPurge = false;
}

QString TPERCodeGeneratorOR10::DropTableStatement(IQuilBase* entity, std::int32_t flag)
{
    QString text = TPERCodeGeneratorOR9::DropTableStatement(entity, flag);
    if (!DropTablesPurge) return text;
    text.chop(GetTerminatorOnNewLine().size());
    return text + QStringLiteral(" PURGE") + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR10::DefaultAndEncrypt(IQuilBase* attribute, IQuilBase* source)
{
    QString text = TPERCodeGeneratorOR9::DefaultAndEncrypt(attribute, source);
    IQuilBase* holder = Flag(attribute, "Encrypt_override") ? attribute : source;
    const QString encrypt = Text(holder, "Encrypt");
    if (!encrypt.isEmpty()) text += QStringLiteral(" ENCRYPT ") + encrypt;
    return text;
}

// ---- Oracle 11 ---------------------------------------------------------------------------------------

void TPERCodeGeneratorOR11Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR11"));
}

QString TPERCodeGeneratorOR11::VirtualColumn(IQuilBase* attribute, IQuilBase* source)
{
    bool userType = false;
    QString text;
    if (const auto type = Object(source, "UserDataType")) {
        if (Text(type.get(), "TType") == QLatin1String("ST")) text = Quote(type->GetName());
    } else {
        const auto dataType = Object(source, "DataType");
        if (!(dataType && dataType->GetName() == QLatin1String("Empty")))
            text = TypeText(attribute, source, userType, true);
    }
    return text + QStringLiteral(" AS (") + Text(attribute, "VirtualColumnExpression") + QStringLiteral(")");
}

QString TPERCodeGeneratorOR11::RegularColumn(IQuilBase* attribute, IQuilBase* source, std::int32_t)
{
    bool userType = false;
    QString text = TypeText(attribute, source, userType, true);
    text += DefaultAndEncrypt(attribute, source);
    if (userType) {
        IQuilBase* holder = Flag(attribute, "Ref_override") ? attribute : source;
        const QString inlineRef = Text(attribute, "InlineRefConstraint");
        if (Flag(holder, "Ref") && !inlineRef.isEmpty()) text += QStringLiteral(" ") + inlineRef;
    }
    return text;
}

QString TPERCodeGeneratorOR11::CreateAttribute(IQuilBase* attribute, bool generateCheck, std::int32_t createFlag)
{
    const auto column = com::Query<IPERAttribute>(attribute);
    const auto domain = column ? column->GetDomain() : nullptr;
    IQuilBase* source = domain ? domain.get() : attribute;
    QString text = QStringLiteral(" ") + QuotedName(attribute) + QStringLiteral(" ");
    text += Flag(attribute, "IsVirtualColumn") ? VirtualColumn(attribute, source)
                                               : RegularColumn(attribute, source, createFlag);
    text += NotNullClause(attribute, generateCheck);
    if (generateCheck) {
        TQuilAOVariantList params;
        params[0] = DispatchOf(attribute);
        text += Step("GenerateCheckConstraints", params);
    }
    return text;
}

QString TPERCodeGeneratorOR11::GetReferencePartitionForeignKeys(IQuilBase* table)
{
    const auto entity = com::Query<IPEREntity>(table);
    const auto relations = entity ? entity->GetRelations() : nullptr;
    QString text;
    for (int i = 0; relations && i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IQuilBase>(relations->Get(i));
        const auto link = com::Query<IPERRelation>(relation);
        const auto child = link ? com::Query<IQuilBase>(link->GetChildEntity()) : nullptr;
        if (!child || child->GetId() != table->GetId() || !IsForeignKeyInline(relation.get())) continue;
        text += QStringLiteral(",") + kLineBreak + QStringLiteral(" ") + GetForeignKeyClause(relation.get());
    }
    return text;
}

QString TPERCodeGeneratorOR11::SequenceAssignment(IQuilBase* sequence, IQuilBase* attribute)
{
    return QStringLiteral(" :new.") + QuotedName(attribute) + QStringLiteral(" := ") + QualifiedName(sequence) +
           QStringLiteral(".nextval;");
}

// ---- Oracle 11g Release 2 --------------------------------------------------------------------------

void TPERCodeGeneratorOR11R2Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using G = TPERCodeGeneratorOR11R2;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR11R2"));
    r.Function("CreateEdition", "{5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D02}", &VersionStepHandler)
        .Param("Edition", Dispatch);
    r.Function("CodeEdition", "{5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D03}", &VersionStepHandler)
        .Param("GeneratedObj", Dispatch)
        .Param("Flag", Integer);
    r.Property("GenerateChangeEditionSession", "{5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D04}", Boolean,
               &GetVersionOption<G, &G::GenerateChangeEditionSession>,
               &SetVersionOption<G, &G::GenerateChangeEditionSession>)
        .Caption("GenerateChangeEditionSession")
        .Attributes({1, 3});
}

void TPERCodeGeneratorOR11R2::ApplyDefaultValues()
{
    TPERCodeGeneratorOR11::ApplyDefaultValues();
    GenerateChangeEditionSession = true;
}

void TPERCodeGeneratorOR11R2::InitDefaultGlobalOrder()
{
    ClearObjectTypeOrder();
    for (std::int32_t type : {52002, 52001, 52003, 2008, 51000, 2002, 2015, 2028, 2005, 2035, 52000, 2033})
        AddObjectTypeToOrder(type);
}

void TPERCodeGeneratorOR11R2::LoadSelectedClasses()
{
    TPERCodeGeneratorOR11::LoadSelectedClasses();
    const auto created = CreateNewObjectInternal(2040, false, true);
    if (auto* entry = dynamic_cast<TPERGeneratorSelectedClass*>(created->AsObject())) {
        entry->ModelObjectType = 52002;
        entry->ModelShapeObjectType = 0;
        entry->PropertyName = QStringLiteral("Editions");
        entry->Caption = QStringLiteral("Editions");
        entry->ModelList = ModelList("Editions");
    }
}

QString TPERCodeGeneratorOR11R2::CodeObject(IQuilBase* object, std::int32_t mode)
{
    if (object->GetObjectType() != 52002) return TPERCodeGeneratorOR11::CodeObject(object, mode);
    TQuilAOVariantList params;
    params[0] = DispatchOf(object);
    params[1] = QuilAOIntegerValue(mode);
    return Step("CodeEdition", params);
}

QString TPERCodeGeneratorOR11R2::NativeStep(const QString& name, const TQuilAOVariantList& params)
{
    const auto object = com::Query<IQuilBase>(params[0].DispatchValue);
    if (name == QLatin1String("CreateEdition")) return CreateEdition(object.get());
    if (name == QLatin1String("CodeEdition")) return CodeEdition(object.get(), IntegerOf(params[1]));
    return TPERCodeGeneratorOR11::NativeStep(name, params);
}

QString TPERCodeGeneratorOR11R2::CodeEdition(IQuilBase* edition, std::int32_t flag)
{
    const QString model = ModelClass();
    if (flag & 1) {
        if (!IsDropSelected(model, QStringLiteral("Editions")) && !IgnoreSelection) return QString();
        QString text;
        if (flag & 2) text += SectionHeader(true, QStringLiteral("editions"), QStringLiteral("Drop editions"), true);
        return text + QStringLiteral("DROP EDITION ") + QuotedName(edition) + GetTerminatorOnNewLine();
    }
    if (!IsCreateSelected(model, QStringLiteral("Editions")) && !IgnoreSelection) return QString();
    QString text;
    if (flag & 2) text += SectionHeader(false, QStringLiteral("editions"), QStringLiteral("Create editions"), false);
    TQuilAOVariantList params;
    params[0] = DispatchOf(edition);
    return text + kLineBreak + Step("CreateEdition", params);
}

QString TPERCodeGeneratorOR11R2::CreateEdition(IQuilBase* edition)
{
    QString text = QStringLiteral("CREATE EDITION ") + QuotedName(edition);
    const QString parent = Text(edition, "ParentEdition");
    if (!parent.isEmpty()) text += QStringLiteral(" AS CHILD OF ") + Quote(parent);
    return text + GetTerminatorOnNewLine();
}

QString TPERCodeGeneratorOR11R2::GetEditionSessionSwitch(IQuilBase* object, int phase, int placement)
{
    const auto edition = Object(object, "Edition");
    const QString defaultEdition = Text(Model(), "DefaultEdition");
    if (!edition || !GenerateChangeEditionSession || defaultEdition.isEmpty() ||
        edition->GetName() == defaultEdition)
        return QString();
    const QString statement = QStringLiteral("ALTER SESSION SET EDITION = ") +
                              Quote(phase == 1 ? edition->GetName() : defaultEdition) +
                              GetTerminatorOnNewLine();
    if (phase == 1 && placement == 0) return statement + kLineBreak;
    return kLineBreak + statement;
}

namespace {

QString SelectedValue(TPERCodeGeneratorOR& generator, const QString& className, const QString& propertyName,
                      bool& found)
{
    const auto entry = FindSelectedProperty(generator.GetSelectedOTPs().get(), className, propertyName);
    found = entry != nullptr;
    return entry ? entry->GetValue() : QString();
}

} // namespace

bool TPERCodeGeneratorOR11R2::IsCreateOrReplaceSelected(const QString& className, const QString& propertyName)
{
    bool found = false;
    const QString value = SelectedValue(*this, className, propertyName, found);
    if (!found) return false;
    return value.isEmpty() || value == QLatin1String("Create") || value == QLatin1String("Drop and Create") ||
           value == QLatin1String("Create or Replace") || value == QLatin1String("Create or Replace ... Force");
}

bool TPERCodeGeneratorOR11R2::IsOrReplaceSelected(const QString& className, const QString& propertyName)
{
    bool found = false;
    const QString value = SelectedValue(*this, className, propertyName, found);
    return found &&
           (value == QLatin1String("Create or Replace") || value == QLatin1String("Create or Replace ... Force"));
}

bool TPERCodeGeneratorOR11R2::IsOrReplaceForceSelected(const QString& className, const QString& propertyName)
{
    bool found = false;
    return SelectedValue(*this, className, propertyName, found) == QLatin1String("Create or Replace ... Force");
}

std::int32_t TPERCodeGeneratorOR11R2::UserDataTypeMode()
{
    const QString model = ModelClass();
    if (!IsOrReplaceSelected(model, QStringLiteral("UserDataTypes"))) return 0;
    return IsOrReplaceForceSelected(model, QStringLiteral("UserDataTypes")) ? 3 : 1;
}

bool TPERCodeGeneratorOR11R2::InitSelectedOTPDefinitions(IQuilBase* owner)
{
    TPERCodeGeneratorOR11::InitSelectedOTPDefinitions(owner);
    DefineSelectable(2001, 2008,
                     {QStringLiteral("Create"), QStringLiteral("Create or Replace"),
                      QStringLiteral("Create or Replace ... Force"), QStringLiteral("Drop"),
                      QStringLiteral("Drop and Create")});
    DefineSelectable(2001, 52002, {QStringLiteral("Create"), QStringLiteral("Drop"), QStringLiteral("Drop and Create")});
    return true;
}

// ---- Oracle 12 ----------------------------------------------------------------------------------------

void TPERCodeGeneratorOR12Factory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("PER Code Generator OR12"));
}

QString TPERCodeGeneratorOR12::VirtualColumn(IQuilBase* attribute, IQuilBase* source)
{
    QString text = TPERCodeGeneratorOR11R2::VirtualColumn(attribute, source);
    text += EditionClause(*this, attribute, "EditionCurrent", "Edition",
                          QStringLiteral(" EVALUATE USING CURRENT EDITION"),
                          QStringLiteral(" EVALUATE USING EDITION "));
    text += EditionClause(*this, attribute, "BeforeEditionCurrent", "BeforeEdition",
                          QStringLiteral(" UNUSABLE BEFORE CURRENT EDITION"),
                          QStringLiteral(" UNUSABLE BEFORE EDITION "));
    text += EditionClause(*this, attribute, "BeginningEditionCurrent", "BeginningEdition",
                          QStringLiteral(" UNUSABLE BEGINNING WITH CURRENT EDITION"),
                          QStringLiteral(" UNUSABLE BEGINNING WITH EDITION "));
    return text;
}

QString TPERCodeGeneratorOR12::RegularColumn(IQuilBase* attribute, IQuilBase* source, std::int32_t createFlag)
{
    bool userType = false;
    QString text = TypeText(attribute, source, userType, true);
    if (Flag(attribute, "Hidden")) text += QStringLiteral(" INVISIBLE");
    const auto column = com::Query<IPERAttribute>(attribute);
    const QString value = column ? column->GetDefaultValue() : QString();
    if (!value.isEmpty())
        text += QStringLiteral(" DEFAULT ") + (Flag(attribute, "DefaultOnNull") ? QStringLiteral("ON NULL ") : QString()) +
                Resolve(attribute, value);
    if (Flag(attribute, "Identity")) text += QStringLiteral(" ") + GetIdentityClause(attribute, createFlag == 1);
    // ENCRYPT and the inline REF clause as before; the DEFAULT clause is written above.
    IQuilBase* holder = Flag(attribute, "Encrypt_override") ? attribute : source;
    const QString encrypt = Text(holder, "Encrypt");
    if (!encrypt.isEmpty()) text += QStringLiteral(" ENCRYPT ") + encrypt;
    if (userType) {
        IQuilBase* refHolder = Flag(attribute, "Ref_override") ? attribute : source;
        const QString inlineRef = Text(attribute, "InlineRefConstraint");
        if (Flag(refHolder, "Ref") && !inlineRef.isEmpty()) text += QStringLiteral(" ") + inlineRef;
    }
    return text;
}

QString TPERCodeGeneratorOR12::GetIdentityClause(IQuilBase* column, bool forced)
{
    QString kind;
    const QString generatedType = Text(column, "IdentityGeneratedType");
    if (forced || generatedType == QLatin1String("BY_DEFAULT_ON_NULL"))
        kind = QStringLiteral("BY DEFAULT ON NULL");
    else if (generatedType == QLatin1String("BY_DEFAULT"))
        kind = QStringLiteral("BY DEFAULT");
    else
        kind = QStringLiteral("ALWAYS");
    QStringList options;
    const auto number = [&](const char* property) { return CheckedNumber(column, property, Text(column, property)); };
    if (!Text(column, "IdentityStartWith").isEmpty()) options << QStringLiteral("START WITH ") + number("IdentityStartWith");
    if (!Text(column, "IdentityIncrementBy").isEmpty())
        options << QStringLiteral("INCREMENT BY ") + number("IdentityIncrementBy");
    if (Flag(column, "IdentityNoMaxValue"))
        options << QStringLiteral("NOMAXVALUE");
    else if (!Text(column, "IdentityMaxValue").isEmpty())
        options << QStringLiteral("MAXVALUE ") + number("IdentityMaxValue");
    if (Flag(column, "IdentityNoMinValue"))
        options << QStringLiteral("NOMINVALUE");
    else if (!Text(column, "IdentityMinValue").isEmpty())
        options << QStringLiteral("MINVALUE ") + number("IdentityMinValue");
    if (!Flag(column, "IdentityNoCycle")) options << QStringLiteral("CYCLE");
    if (Flag(column, "IdentityNoCache"))
        options << QStringLiteral("NOCACHE");
    else if (!Text(column, "IdentityCache").isEmpty())
        options << QStringLiteral("CACHE ") + number("IdentityCache");
    if (!Flag(column, "IdentityNoOrder")) options << QStringLiteral("ORDER");
    QString text = QStringLiteral("GENERATED ") + kind + QStringLiteral(" AS IDENTITY");
    if (options.isEmpty()) return text;
    return text + QStringLiteral("(") + kLineBreak + QStringLiteral("    ") +
           options.join(kLineBreak + QStringLiteral("    ")) + QStringLiteral(")");
}

QString TPERCodeGeneratorOR12::IndexPartialClause(IQuilBase* index)
{
    return Text(index, "Indexing") == QLatin1String("PARTIAL") ? kLineBreak + QStringLiteral("INDEXING PARTIAL")
                                                               : QString();
}

QString TPERCodeGeneratorOR12::SequenceVersionClauses(IQuilBase* sequence)
{
    QString text;
    if (!Flag(sequence, "NoKeep")) text += kLineBreak + QStringLiteral(" KEEP");
    if (Flag(sequence, "Session")) text += kLineBreak + QStringLiteral(" SESSION");
    return text;
}

QString TPERCodeGeneratorOR12::SynonymEditionWord(IQuilBase* synonym, bool isPublic)
{
    const bool noneditionable = Flag(synonym, "Noneditionable");
    if (isPublic) return noneditionable ? QString() : QStringLiteral("EDITIONABLE ");
    return noneditionable ? QStringLiteral("NONEDITIONABLE ") : QString();
}

QString TPERCodeGeneratorOR12::EditionableWord(IQuilBase* object)
{
    return Flag(object, "Noneditionable") ? QStringLiteral("NONEDITIONABLE ") : QString();
}

QString TPERCodeGeneratorOR12::GetTableInnerClauses(IQuilBase* table)
{
    TQuilAO* scripting = dynamic_cast<TQuilAO*>(table->AsObject());
    if (!scripting || !HasSelectedEntry(scripting->GetScriptClassName(), QStringLiteral("InnerScript"))) return QString();
    const QString inner = Resolve(table, Text(table, "InnerScript"));
    return inner.isEmpty() ? QString() : QStringLiteral(",") + kLineBreak + inner;
}

// ---- registration ------------------------------------------------------------------------------------

void RegisterOracleCodeGenerators()
{
    const struct {
        const char* Id;
        const TBaseClass* Class;
    } rows[] = {
        {"{44EF0F97-AB22-4272-918C-4ABC4D478926}", &BaseClassOf<TPERCodeGeneratorOR9>()},
        {"{0876C9BF-54EC-4834-91C0-8AE61B0873CA}", &BaseClassOf<TPERCodeGeneratorOR10>()},
        {"{9CE95025-6FB7-4559-96E8-8140F05E9DFB}", &BaseClassOf<TPERCodeGeneratorOR11>()},
        {"{FB42B238-C3B9-4246-B289-FEA5FB4C4E7D}", &BaseClassOf<TPERCodeGeneratorOR11R2>()},
        {"{97A2FA8C-9665-4119-9B2D-DB2530CEBB08}", &BaseClassOf<TPERCodeGeneratorOR12>()},
    };
    for (const auto& row : rows) {
        GUID id;
        if (com::TryParseGuid(QString::fromLatin1(row.Id), id)) RegisterCodeGeneratorClass(id, row.Class);
    }
}
