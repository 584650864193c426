#pragma once
// The script-driven DDL generator: the run into a file (header, drop pass over the generation order
// from the last object, create pass from the first, relationships, closing step) that the native
// platform generators inherit and whose steps they override.

#include "physical/CodeGenerator.h"

#include <QStringList>

// Script class "PERCodeGeneratorExt" (caption "PER Code Generator Ext").
class TPERCodeGeneratorExtFactory : public TPERCodeGeneratorFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorExtFactory, TPERCodeGeneratorFactory, "PERCodeGeneratorExt")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorExt : public TPERCodeGenerator, public virtual IPERCodeGeneratorExt {
public:
    using TPERCodeGenerator::TPERCodeGenerator;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorExtFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorExt); }
    // Script-driven generators write comments by default.
    void ApplyDefaultValues() override;
    QString ExtendedValuesComboItems() override;

    // One run into the file: the old file stays when the body fails or the file cannot be written.
    void GenerateToFile(const QString& fileName);
    virtual bool GenerateBody();
    virtual void WriteHeader() {}
    virtual void WriteRoles() {}
    // The selectable generation modes of this generator: keys, relationships, tables, views, indexes
    // and triggers, each through the script member "CreateSelectedOTPPropertyDefinition".
    bool InitSelectedOTPDefinitions(IQuilBase* owner) override;
    using TPERCodeGenerator::CreateSelectedOTPPropertyDefinition;
    // Calls the script member "CreateSelectedOTPPropertyDefinition" (so a package may answer it) with
    // default index 0.
    void CreateSelectedOTPPropertyDefinition(std::int32_t classObjectType, std::int32_t objectType,
                                             const QString& extendedValues);
    virtual QString GetViewSelectPrefix(IQuilBase* view);
    // The SELECT statement of a view from its sources, columns, clauses and items, with the names
    // as this generator writes them.
    QString BuildViewSelect(IQuilBase* view);
    // The object's name between this generator's marks, after its quoted qualifier when the
    // generator uses qualified names.
    QString GeneratedFullName(IQuilBase* object);
    // The text of one object in one pass: mode 1 drop, 0 create, plus 2 for the first of its type.
    virtual QString CodeObject(IQuilBase* object, std::int32_t mode) { return QString(); }

    // The lines of the current run's text stream, to which the run appends.
    QStringList* GetOutputLines();

protected:
    void* GetInterface(const IID& iid) override;

private:
    void GenerateObject(IQuilBase* object, bool drop, std::int32_t& lastType);
    void GenerateRelations();
};
