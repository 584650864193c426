#pragma once
// The native DDL generator of Oracle models: tables with their columns, keys, indexes and comments,
// relationships with their foreign-key indexes, sequences with the triggers that fill columns from
// them, and the version generators of Oracle 9 to 12 on top of it. Every step is a script member of
// the generator's class and is always called by name, so a package member of the same name
// replaces the native body everywhere.

#include "physical/CodeGenerator.h"
#include "sqlgen/base/PERCodeGeneratorExt.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

struct IPEREntity;
struct IPERAttribute;
struct IPERRelation;

// The order settings of the Oracle generators: the base positions and those of view triggers.
class TOrderSettingsOR : public TOrderSettings {
public:
    using TOrderSettings::TOrderSettings;
    std::int64_t GetInstanceSize() override { return sizeof(TOrderSettingsOR); }
    void InitDefaultItems() override;
};

struct IPERCodeGeneratorOR : virtual IUnknown {
    ZMR_INTERFACE("{9E6CD784-11C0-4AD5-A2DA-9C124DE11D58}")
    virtual QString AddQuotes(const QString& name) = 0;
    virtual QString GetDbOwner(IQuilBase* object) = 0;
    virtual QString GetFullName(IQuilBase* object) = 0;
    // Calls the step of that name through the scripting object model (package member first).
    virtual QString Step(const char* name, const TQuilAOVariantList& params) = 0;
};

// Script class "PERCodeGeneratorOR" (caption "PER Code Generator OR").
class TPERCodeGeneratorORFactory : public TPERCodeGeneratorExtFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorORFactory, TPERCodeGeneratorExtFactory, "PERCodeGeneratorOR")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR : public TPERCodeGeneratorExt, public virtual IPERCodeGeneratorOR {
public:
    using TPERCodeGeneratorExt::TPERCodeGeneratorExt;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorORFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR); }
    void ApplyDefaultValues() override;
    // "PERCodeGenerator" and the model definition's abbreviation, whichever version class runs.
    QString GetDefaultClassName() override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void InitDefaultGlobalOrder() override;
    void LoadSelectedClasses() override;
    QString ExtendedValuesComboItems() override;
    bool GenerateBody() override;
    void WriteHeader() override;
    void WriteRoles() override;
    QString CodeObject(IQuilBase* object, std::int32_t mode) override;

    QString AddQuotes(const QString& name) override;
    QString GetDbOwner(IQuilBase* object) override;
    QString GetFullName(IQuilBase* object) override;
    QString Step(const char* name, const TQuilAOVariantList& params) override;

    // The native body of the step of that name; an empty text for steps of kinds the model lacks.
    virtual QString NativeStep(const QString& name, const TQuilAOVariantList& params);

    // Selection tests on the current selection.
    bool IsCreateSelected(const QString& className, const QString& propertyName);
    bool IsDropSelected(const QString& className, const QString& propertyName);
    virtual bool IsCreateOrReplaceSelected(const QString& className, const QString& propertyName);
    virtual bool IsOrReplaceSelected(const QString& className, const QString& propertyName);
    bool HasSelectedEntry(const QString& className, const QString& propertyName);
    virtual bool IsIndexOrganized(IQuilBase* entity);
    bool IsReferencePartitioned(IQuilBase* entity);
    // Whether the foreign key of the relationship goes inside its child's CREATE TABLE; both the
    // table and the relationship section ask this one question, so the key is written once.
    bool IsForeignKeyInline(IQuilBase* relation);

    // Names as the generator writes them. A name with a line break is refused: a line that holds
    // the terminator alone ends a statement wherever it stands, even inside quotation marks.
    QString Quote(const QString& name);
    QString QuotedName(IQuilBase* object);
    QString QualifiedName(IQuilBase* object);
    QString Resolve(IQuilBase* object, const QString& text);

    // The native bodies that the versions replace.
    virtual QString CreateTable(IQuilBase* table, const QString& otherName);
    virtual QString CreateAttribute(IQuilBase* attribute, bool generateCheck, std::int32_t createFlag);
    virtual QString CreateIndex(IQuilBase* index);
    virtual QString CreateSequence(IQuilBase* sequence);
    virtual QString CreateAttrTrigSequences();
    virtual QString DropTableStatement(IQuilBase* entity, std::int32_t flag);
    virtual QString CodeRelation(IQuilBase* relation, std::int32_t flag);
    virtual QString GetTableInnerClauses(IQuilBase* table) { return QString(); }
    virtual QString GetReferencePartitionForeignKeys(IQuilBase* table) { return QString(); }
    // The assignment line of a sequence trigger's body.
    virtual QString SequenceAssignment(IQuilBase* sequence, IQuilBase* attribute);
    // The create flag of columns of a table written under another name (Oracle 11 on: 1).
    virtual std::int32_t CreateFlagForOtherName() { return 0; }
    // Lines the versions add to CREATE INDEX (before its properties) and CREATE SEQUENCE.
    virtual QString IndexPartialClause(IQuilBase* index) { return QString(); }
    virtual QString SequenceVersionClauses(IQuilBase* sequence) { return QString(); }
    // Reference-partitioned tables hold their foreign key from Oracle 11 on.
    virtual bool HasReferencePartitioning() { return false; }
    QString FkIndexName(IQuilBase* relation);
    // A trigger name of at most 30 characters that no other trigger of the run has.
    QString UniqueTriggerName(const QString& prefix, IQuilBase* entity, IQuilBase* sequence, int position);

    QString GetForeignKeyClause(IQuilBase* relation);
    QString CreateFkIndex(IQuilBase* relation);
    QString CreateRelation(IQuilBase* relation);
    QString DropRelations();
    QString CreateKeys();
    QString DropKeys();
    QString CreateKeyCore(IQuilBase* key);
    QString CreateIndexes();
    QString DropIndexes();
    QString CommentsToTable(IQuilBase* entity);
    QString CommentsToColumn(IQuilBase* attribute);
    QString NotNullClause(IQuilBase* attribute, bool generateCheck);
    // The part of a column after its type: DEFAULT and, from Oracle 10, ENCRYPT.
    virtual QString DefaultAndEncrypt(IQuilBase* attribute, IQuilBase* source);
    QString TypeText(IQuilBase* attribute, IQuilBase* source, bool& userType, bool skipEmptyType);

    QString CodeEntity(IQuilBase* entity, std::int32_t flag);
    // Synonyms, directories and Java objects.
    QString CodeSynonym(IQuilBase* synonym, std::int32_t flag);
    virtual QString CreateSynonym(IQuilBase* synonym, std::int32_t flag);
    // The EDITIONABLE or NONEDITIONABLE word of a synonym (Oracle 12).
    virtual QString SynonymEditionWord(IQuilBase* synonym, bool isPublic) { return QString(); }
    QString CodeDirectory(IQuilBase* directory, std::int32_t flag);
    QString CreateDirectory(IQuilBase* directory, std::int32_t flag);
    QString CodeJava(IQuilBase* java, std::int32_t flag);
    QString CreateJava(IQuilBase* java, std::int32_t flag);
    // The common shape of a Code member of a kind listed in the model's list: the drop statement
    // in the drop pass, the framed create statement in the create pass.
    // An empty drop statement writes none; editionable kinds get the edition switches of Oracle
    // 11g Release 2 around their statements.
    QString CodeListed(IQuilBase* object, std::int32_t flag, const char* list, const QString& words,
                       const QString& dropStatement, const char* createStep, bool orReplaceTest,
                       bool editionable = false);
    QString CodeListedWith(IQuilBase* object, std::int32_t flag, const char* list, const QString& words,
                           const QString& dropStatement, const std::function<QString(std::int32_t)>& create,
                           bool orReplaceTest, bool editionable, bool scripts);
    QString CodeSequence(IQuilBase* sequence, std::int32_t flag);

    // Triggers of tables and views.
    virtual QString CreateTrigger(IQuilBase* trigger, std::int32_t flag);
    virtual QString CreateTriggerView(IQuilBase* trigger, std::int32_t flag);
    // "DELETE OR INSERT OR UPDATE OF ..." of the trigger's events.
    QString TriggerEvents(IQuilBase* trigger, bool updateColumns);
    QString TriggerReferencing(IQuilBase* trigger, bool parent);
    QString TriggerTiming(IQuilBase* trigger, bool view);
    QString TriggerBody(IQuilBase* trigger);
    QString CreateTriggers();
    QString DropTriggers();
    QString CreateTableTriggers(IQuilBase* entity);
    QString CreateViewTriggers(IQuilBase* view);
    QString CodeTrigger(IQuilBase* trigger, std::int32_t flag, bool view);
    // The edition switch before (phase 1) or after (phase 2) an editionable object's statement;
    // none before Oracle 11g Release 2.
    virtual QString EditionSwitch(IQuilBase* object, int phase, int placement) { return QString(); }
    // Which version's statement forms the shared writers take: 0 Oracle 9, 1 Oracle 10, 2 Oracle 11,
    // 3 Oracle 11g Release 2, 4 Oracle 12.
    virtual int Level() const { return 0; }
    // The EDITIONABLE or NONEDITIONABLE word of an editionable statement (Oracle 12).
    virtual QString EditionableWord(IQuilBase* object) { return QString(); }

    // Views and materialized views.
    virtual QString CreateView(IQuilBase* view, std::int32_t flag);
    QString GetViewSelectPrefix(IQuilBase* view) override;
    // The query of a view: " AS", a line break and the SELECT, or the view's own text.
    QString ViewQuery(IQuilBase* view, bool& built);
    QString ViewRestriction(IQuilBase* view, bool constraintAfterReadOnly);
    virtual QString CreateMaterializedView(IQuilBase* view);
    virtual QString GetMaterializedViewRefreshClause(IQuilBase* view);
    QString CodeView(IQuilBase* view, std::int32_t flag);
    QString CodeMaterializedView(IQuilBase* view, std::int32_t flag);

    // Procedures, functions and packages.
    virtual QString CreateProcedure(IQuilBase* procedure, std::int32_t flag);
    virtual QString CreateFunction(IQuilBase* function, std::int32_t flag);
    virtual QString CreatePackage(IQuilBase* package, std::int32_t flag, std::int32_t parts);
    QString CodeProcedure(IQuilBase* procedure, std::int32_t flag);
    QString CodeFunction(IQuilBase* function, std::int32_t flag);
    QString CodePackage(IQuilBase* package, std::int32_t flag);

    // User data types.
    virtual QString GetCreateTypeHeader(IQuilBase* type, std::int32_t flag);
    virtual QString GetCreateTypeBodyHeader(IQuilBase* type, std::int32_t flag);
    QString CreateUserDataType(IQuilBase* type, std::int32_t flag, std::int32_t parts);
    QString CodeUserDataType(IQuilBase* type, std::int32_t flag);
    // The create flag of types: 1 for Create or Replace (Oracle 11g Release 2 adds 3, ... Force).
    virtual std::int32_t UserDataTypeMode();

    // Roles, memberships and object permissions.
    QString CreateRoles();
    QString CreateGrantMembership();
    QString CreatePermission(IQuilBase* object, std::int32_t whatGenerate);

    // CHECK clauses of a column (2003) or a table (2002).
    QString GenerateCheckConstraints(IQuilBase* owner);
    QString TableCheckConstraints(IQuilBase* table);

    // The selectable generation modes: for an owner object type and an object type, the choices one
    // a line; a later definition of the same pair replaces the earlier one.
    bool InitSelectedOTPDefinitions(IQuilBase* owner) override;
    void DefineSelectable(std::int32_t ownerType, std::int32_t objectType, const QStringList& choices);
    QString SelectableChoices(std::int32_t ownerType, std::int32_t objectType) const;
    // The owner filter: objects of other database owners than the generator's are left out.
    bool IsOwnedBySelectedOwner(IQuilBase* object);
    // A short property that must be a name or a list of names; raises an error naming the object.
    QString CheckedNames(IQuilBase* object, const char* property, const QString& value, bool list);
    // A statement body that holds a line with "/" alone would end the statement there.
    QString CheckedBody(IQuilBase* object, const char* property, const QString& text);
    QString SectionHeader(bool drop, const QString& words, const QString& progress, bool trailingBlank);
    void Progress(const QString& text);
    // A warning in the program's log, and a comment line in its place in the script.
    QString Unsupported(IQuilBase* object);

    // The model and its lists.
    IQuilBase* Model();
    QString ModelClass();
    QString FirstClassOf(const char* listName);
    com::Ptr<IQuilList> ModelList(const char* name);
    bool RelationPasses(IQuilBase* relation);

    bool GrantUserGroupsToUG = true;
    bool GenerateConstraintNames = true;
    bool GenerateCheckConstraintDomainNames = false;
    bool GeneratePermissionsOnlyToSelectedObjectTypes = true;
    bool CreateIndexesToFKs = false;
    bool CreateTriggersUpdateColSeq = true;
    bool DropTablesCascadeConstraints = false;
    // The user of the script property "DbOwner": with one set, the run writes only the objects of
    // that owner (and those of kinds without an owner).
    com::Ptr<IQuilBase> OwnerFilter;

protected:
    void* GetInterface(const IID& iid) override;

private:
    // Trigger names written in the current run, upper case.
    QSet<QString> FTriggerNames;
    struct SelectableDefinition {
        std::int32_t OwnerType;
        std::int32_t ObjectType;
        QString Choices;
    };
    std::vector<SelectableDefinition> FSelectable;
};

// Text helpers of the Oracle generators.
namespace oracle {
// The stored property of the object; empty when its class has none.
QString Text(IQuilBase* object, const char* name);
bool Flag(IQuilBase* object, const char* name);
com::Ptr<IQuilBase> Object(IQuilBase* object, const char* name);
// A string literal's contents: every "'" doubled.
QString Literal(const QString& text);
// Text for a comment line: line breaks become blanks, so nothing leaves the comment.
QString CommentText(const QString& text);
// Text inside a /* */ comment: "*/" cannot close it early.
QString BlockCommentText(const QString& text);
// A short property that must be a whole number (optionally signed); raises an error naming the
// object and property otherwise.
QString CheckedNumber(IQuilBase* object, const char* property, const QString& value);
} // namespace oracle

// The five definition ids get their generator classes.
void RegisterOracleCodeGenerators();
