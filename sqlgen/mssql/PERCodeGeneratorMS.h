#pragma once
// The native DDL generator of SQL Server models: a fixed run of drop and create sections over the
// model's tables, keys, indexes and relationships, every step a script member of its name that a
// package member of the same name replaces. The 2008 and 2012 classes add their versions' forms.

#include "sqlgen/base/PERCodeGeneratorExt.h"

#include "model/ModelBaseServices.h"

#include <QString>

#include <functional>
#include <vector>

class TQuilAO;
namespace mssqlobjects {
struct MSKind;
}

// Script class "PERCodeGeneratorMS" (caption "PER Code Generator MS").
class TPERCodeGeneratorMSFactory : public TPERCodeGeneratorExtFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorMSFactory, TPERCodeGeneratorExtFactory, "PERCodeGeneratorMS")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The arguments of one step as the script member received them.
struct TMSStepArgs {
    TQuilAO* Object = nullptr;  // the first object argument
    TQuilAO* Changes = nullptr; // the second object argument (the change list of CreateTable)
    std::int32_t Flag = 0;
    QString Text;
    bool Check = false;
};

class TPERCodeGeneratorMS : public TPERCodeGeneratorExt {
public:
    using TPERCodeGeneratorExt::TPERCodeGeneratorExt;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorMSFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorMS); }
    // "PERCodeGenerator" and the definition's abbreviation, the name of its saved selection.
    QString GetDefaultClassName() override;

    void ApplyDefaultValues() override;
    // A new generator without a saved selection gets the default one of its definition.
    void InitNewObject() override;
    void InitDefaultGlobalOrder() override;
    void LoadSelectedClasses() override;
    // The selected classes refer to the model's own lists, which a release must not empty.
    void ReleaseTree() override;
    bool IsGeneratedExtended(IQuilBase* object) override;
    bool GenerateBody() override;
    void WriteHeader() override;
    QString GetViewSelectPrefix(IQuilBase* view) override;
    QString CodeObject(IQuilBase* object, std::int32_t mode) override;

    // The server version whose forms are written: 2005, 2008 or 2012.
    virtual int Version() const { return 2005; }

    // The native body of a script member; empty for a name without one.
    QString NativeStep(const QString& member, const TMSStepArgs& args);
    // A step called by its member name, so a package member of the name runs in its place.
    QString Step(const char* member, TQuilAO* object = nullptr);
    QString Step(const char* member, TQuilAO* object, std::int32_t flag);
    QString StepTable(TQuilAO* table, const QString& otherName, TQuilAO* changes);
    QString StepAttribute(TQuilAO* column, TQuilAO* changes, bool generateCheck);

    // The schema prefix: the quoted schema name and "." when qualified names are on.
    QString GetSchema(TQuilAO* object);
    QString AddQuotes(const QString& name);
    // The base's quoting; a reserved word is quoted also when quotation is off.
    QString QuoteName(const QString& name) override;
    // A text as a string literal's content, its quotes doubled.
    QString Lit(const QString& text);
    // Raises the generator's error when a line of the text would end the batch: no quoting keeps a
    // client from reading it as the terminator.
    void CheckTerminatorLines(const QString& text);
    QString QuotedName(TQuilAO* object);
    QString QuotedFullName(TQuilAO* object);
    // The key FILESTREAM data needs: the one-column key of the row-GUID column, when the table has
    // a FILESTREAM column (2008 and later); nil otherwise.
    TQuilAO* KeyForFilestream(TQuilAO* table);
    // The model's definition; nil when none.
    com::Ptr<IModelDef> Definition();
    // Fills the selection with the choices a new generator of this kind starts with.
    void ApplyDefaultSelection();

    bool GrantUserGroupsToUG = true;
    bool GenerateConstraintNames = true;
    bool TrigSetNocount = false;
    bool DropChecking = false;
    bool GenerateRowversion = false;
    bool CreateFulltextIndexes = true;
    bool DropFulltextIndexes = false;
    bool GenerateCheckConstraintDomainNames = false;
    bool GeneratePermissionsOnlyToSelectedObjectTypes = true;
    bool CreateExtendedProperties = true;

    // Steps of the run, by their member names.
    QString CodeEntity(const TMSStepArgs& a);
    QString CodeRelation(const TMSStepArgs& a);
    QString CreateTable(const TMSStepArgs& a);
    QString CreateAttribute(const TMSStepArgs& a);
    QString DisabledCheckConstraint(const TMSStepArgs& a);
    QString GenerateCheckConstraints(const TMSStepArgs& a);
    QString CreateKey_core(const TMSStepArgs& a);
    QString CreatePrimaryKey_core(const TMSStepArgs& a);
    QString CreateAlternateKey_core(const TMSStepArgs& a);
    QString CreatePrimaryKey(const TMSStepArgs& a);
    QString CreateAlternateKey(const TMSStepArgs& a);
    QString CreateKeys(const TMSStepArgs& a);
    QString DropKeys(const TMSStepArgs& a);
    QString CreateIndex(const TMSStepArgs& a);
    QString CreateIndexRelational(const TMSStepArgs& a);
    QString CreateIndexXML(const TMSStepArgs& a);
    QString CreateIndexSpatial(const TMSStepArgs& a);
    QString CreateIndexes(const TMSStepArgs& a);
    QString DropIndexes(const TMSStepArgs& a);
    QString CreateFulltextIndex(const TMSStepArgs& a);
    QString DropFulltextIndexesFunc(const TMSStepArgs& a);
    QString CreateRelation(const TMSStepArgs& a);
    QString DropRelations(const TMSStepArgs& a);
    QString GenerateExtendedProperties(const TMSStepArgs& a);
    QString GenerateComment(const TMSStepArgs& a, const char* member);
    QString BindDefaultRule(const TMSStepArgs& a);
    QString CreateTrigger(const TMSStepArgs& a);
    QString CreateTriggerView(const TMSStepArgs& a);
    QString CreateTriggers(const TMSStepArgs& a);
    QString DropTriggers(const TMSStepArgs& a);
    QString CodeTriggerEntity(const TMSStepArgs& a);
    QString CodeTriggerView(const TMSStepArgs& a);
    QString CreateView(const TMSStepArgs& a);
    QString CodeView(const TMSStepArgs& a);
    QString CreateProcedure(const TMSStepArgs& a);
    QString CodeProcedure(const TMSStepArgs& a);
    QString CreateFunction(const TMSStepArgs& a);
    QString CodeFunction(const TMSStepArgs& a);
    QString CreateDictionaryType(const TMSStepArgs& a);
    QString CodeDictionaryType(const TMSStepArgs& a);
    QString CreateUserDataType(const TMSStepArgs& a);
    QString CodeUserDataType(const TMSStepArgs& a);
    QString CreateDefault(const TMSStepArgs& a);
    QString CodeDefault(const TMSStepArgs& a);
    QString CreateRule(const TMSStepArgs& a);
    QString CodeRule(const TMSStepArgs& a);
    QString CreateXMLSchemaCollection(const TMSStepArgs& a);
    QString CodeXMLSchemaCollection(const TMSStepArgs& a);
    QString CreateAssembly(const TMSStepArgs& a);
    QString CodeAssembly(const TMSStepArgs& a);
    QString CreateSynonym(const TMSStepArgs& a);
    QString CodeSynonym(const TMSStepArgs& a);
    QString CreatePartitionFunction(const TMSStepArgs& a);
    QString CodePartitionFunction(const TMSStepArgs& a);
    QString CreatePartitionScheme(const TMSStepArgs& a);
    QString CodePartitionScheme(const TMSStepArgs& a);
    QString CreateFulltextCatalog(const TMSStepArgs& a);
    QString CodeFulltextCatalog(const TMSStepArgs& a);
    QString CreateSequence(const TMSStepArgs& a);
    QString CodeSequence(const TMSStepArgs& a);
    QString CodeFileTable(const TMSStepArgs& a);
    QString CreateFileTable(const TMSStepArgs& a);
    QString CreateRoles(const TMSStepArgs& a);
    QString CreateGrantMembership(const TMSStepArgs& a);
    QString CreatePermission(const TMSStepArgs& a);
    // The roles, memberships, permissions and the model's after script, one chunk at the end.
    void WriteRoles() override;
    // Written between the WITH clause and AS of a CLR function; the 2008 forms add their ORDER here.
    virtual QString FunctionOrderClause(TQuilAO* function, const QString& text);

private:
    // The EXECUTE AS option of a routine or trigger; empty for the caller or no choice.
    QString ExecuteAsOption(TQuilAO* object);
    // " EXTERNAL NAME assembly.class[.method]" of a CLR object; empty without an assembly.
    QString ExternalName(TQuilAO* object, bool withMethod);
    // The drop or create text of one object of a kind with its section caption, scripts, description
    // and extended properties.
    QString CodeKind(TQuilAO* object, std::int32_t flag, const mssqlobjects::MSKind& kind,
                     const QString& existence, const QString& drop, const QString& indent = QString(),
                     const std::function<QString()>& afterStatement = nullptr);
    QString TriggerName(TQuilAO* trigger);
    // The sp_bindefault and sp_bindrule calls that attach a default and a rule to the target.
    QString Binding(TQuilAO* defaultObject, TQuilAO* rule, const QString& target);
    QString TriggerStatement(TQuilAO* trigger, std::int32_t flag, bool ofView);
    QString TriggersOf(TQuilAO* owner, const char* member);
    QString CodeTrigger(const TMSStepArgs& a, bool ofView);
    QString CodeEntityTriggers(TQuilAO* table);
    QString DropTableStatement(TQuilAO* table, std::int32_t flag);
    QString CreateTableBlock(TQuilAO* table, std::int32_t flag);
    QString CodeEntityDescriptions(TQuilAO* table);
    QString CodeEntityExtendedProperties(TQuilAO* table);
    QString CodeEntityIndexes(TQuilAO* table);
    QString CodeEntityKeys(TQuilAO* table);
    QString CodeEntityFulltextIndex(TQuilAO* table);
    QString IndexOptions(TQuilAO* index, std::int32_t flag, bool relational);
    QString DataSpaceClause(TQuilAO* object, bool indexForm, bool quoteColumn, TQuilAO* changes);
    QString CompressionOption(TQuilAO* object);
    QString CreateFulltextIndexesSection();
    QString DropIndexMoveClause(TQuilAO* table, TQuilAO* index);
    QString KeyDescriptionAndProperties(TQuilAO* key, TQuilAO* table);
    bool IsKeyGenerable(TQuilAO* key);
    bool IsSpatialIndex(TQuilAO* index);
    // Whether the table's primary key is written ahead of its indexes, for a spatial index.
    bool PrimaryKeyAhead(TQuilAO* table);
    bool IsRelationGenerated(TQuilAO* relation);
    void Progress(const QString& title);
    void Warn(const QString& shortText, const QString& longText);

    TQuilAO* Model();
    QString ModelClass();
    QString EntityClass();
    QString ViewClass();
    bool CreateSelected(const QString& className, const char* property);
    bool DropSelected(const QString& className, const char* property);
};

// Script class "PERCodeGeneratorMS05" (caption "PER Code Generator MS05").
class TPERCodeGeneratorMS05Factory : public TPERCodeGeneratorMSFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorMS05Factory, TPERCodeGeneratorMSFactory, "PERCodeGeneratorMS05")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorMS05 : public TPERCodeGeneratorMS {
public:
    using TPERCodeGeneratorMS::TPERCodeGeneratorMS;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorMS05Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorMS05); }
};

// Script class "PERCodeGeneratorMS08" (caption "PER Code Generator MS08").
class TPERCodeGeneratorMS08Factory : public TPERCodeGeneratorMS05Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorMS08Factory, TPERCodeGeneratorMS05Factory, "PERCodeGeneratorMS08")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorMS08 : public TPERCodeGeneratorMS05 {
public:
    using TPERCodeGeneratorMS05::TPERCodeGeneratorMS05;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorMS08Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorMS08); }
    int Version() const override { return 2008; }
};

// Script class "PERCodeGeneratorMS12" (caption "PER Code Generator MS12").
class TPERCodeGeneratorMS12Factory : public TPERCodeGeneratorMS08Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorMS12Factory, TPERCodeGeneratorMS08Factory, "PERCodeGeneratorMS12")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorMS12 : public TPERCodeGeneratorMS08 {
public:
    using TPERCodeGeneratorMS08::TPERCodeGeneratorMS08;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorMS12Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorMS12); }
    int Version() const override { return 2012; }
};

// The generator classes of the SQL Server 2005, 2008 and 2012 definitions, in the registry of
// physical generators; called once at start-up.
void RegisterSqlServerCodeGenerators();
void UnregisterSqlServerCodeGenerators();
