#pragma once
// The Oracle version generators, a chain on the Oracle generator: 9 writes what it writes, 10 adds
// DROP TABLE ... PURGE and column encryption, 11 virtual columns, reference partitioning and the
// PL/SQL form of sequence triggers, 11g Release 2 editions, 12 identity and invisible columns,
// DEFAULT ON NULL, partial indexing, the KEEP and SESSION options of sequences and the table's
// inner script.

#include "sqlgen/oracle/PERCodeGeneratorOR.h"

class TPERCodeGeneratorOR9Factory : public TPERCodeGeneratorORFactory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorOR9Factory, TPERCodeGeneratorORFactory, "PERCodeGeneratorOR9")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR9 : public TPERCodeGeneratorOR {
public:
    using TPERCodeGeneratorOR::TPERCodeGeneratorOR;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorOR9Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR9); }
};

class TPERCodeGeneratorOR10Factory : public TPERCodeGeneratorOR9Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorOR10Factory, TPERCodeGeneratorOR9Factory, "PERCodeGeneratorOR10")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR10 : public TPERCodeGeneratorOR9 {
public:
    using TPERCodeGeneratorOR9::TPERCodeGeneratorOR9;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorOR10Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR10); }
    int Level() const override { return 1; }
    void ApplyDefaultValues() override;
    QString DropTableStatement(IQuilBase* entity, std::int32_t flag) override;
    QString DefaultAndEncrypt(IQuilBase* attribute, IQuilBase* source) override;

    bool DropTablesPurge = false;
};

class TPERCodeGeneratorOR11Factory : public TPERCodeGeneratorOR10Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorOR11Factory, TPERCodeGeneratorOR10Factory, "PERCodeGeneratorOR11")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR11 : public TPERCodeGeneratorOR10 {
public:
    using TPERCodeGeneratorOR10::TPERCodeGeneratorOR10;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorOR11Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR11); }
    int Level() const override { return 2; }
    QString CreateAttribute(IQuilBase* attribute, bool generateCheck, std::int32_t createFlag) override;
    QString GetReferencePartitionForeignKeys(IQuilBase* table) override;
    QString SequenceAssignment(IQuilBase* sequence, IQuilBase* attribute) override;
    std::int32_t CreateFlagForOtherName() override { return 1; }
    bool HasReferencePartitioning() override { return true; }
    // The type and expression of a virtual column.
    virtual QString VirtualColumn(IQuilBase* attribute, IQuilBase* source);
    // The part of a regular column after its name: type, then the version's clauses.
    virtual QString RegularColumn(IQuilBase* attribute, IQuilBase* source, std::int32_t createFlag);
};

class TPERCodeGeneratorOR11R2Factory : public TPERCodeGeneratorOR11Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorOR11R2Factory, TPERCodeGeneratorOR11Factory, "PERCodeGeneratorOR11R2")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR11R2 : public TPERCodeGeneratorOR11 {
public:
    using TPERCodeGeneratorOR11::TPERCodeGeneratorOR11;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorOR11R2Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR11R2); }
    int Level() const override { return 3; }
    void ApplyDefaultValues() override;
    void InitDefaultGlobalOrder() override;
    void LoadSelectedClasses() override;
    QString CodeObject(IQuilBase* object, std::int32_t mode) override;
    QString NativeStep(const QString& name, const TQuilAOVariantList& params) override;
    QString CodeEdition(IQuilBase* edition, std::int32_t flag);
    QString CreateEdition(IQuilBase* edition);
    // The ALTER SESSION SET EDITION line before (phase 1) or after (phase 2) an editionable object's
    // statement; empty when the object stays in the default edition.
    QString GetEditionSessionSwitch(IQuilBase* object, int phase, int placement);
    QString EditionSwitch(IQuilBase* object, int phase, int placement) override
    {
        return GetEditionSessionSwitch(object, phase, placement);
    }
    bool InitSelectedOTPDefinitions(IQuilBase* owner) override;
    std::int32_t UserDataTypeMode() override;
    // "Create or Replace ... Force" counts as Create or Replace; it is offered for types only.
    bool IsCreateOrReplaceSelected(const QString& className, const QString& propertyName) override;
    bool IsOrReplaceSelected(const QString& className, const QString& propertyName) override;
    bool IsOrReplaceForceSelected(const QString& className, const QString& propertyName);

    bool GenerateChangeEditionSession = true;
};

class TPERCodeGeneratorOR12Factory : public TPERCodeGeneratorOR11R2Factory {
    ZMR_QUILAO_FACTORY(TPERCodeGeneratorOR12Factory, TPERCodeGeneratorOR11R2Factory, "PERCodeGeneratorOR12")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TPERCodeGeneratorOR12 : public TPERCodeGeneratorOR11R2 {
public:
    using TPERCodeGeneratorOR11R2::TPERCodeGeneratorOR11R2;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TPERCodeGeneratorOR12Factory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TPERCodeGeneratorOR12); }
    int Level() const override { return 4; }
    QString RegularColumn(IQuilBase* attribute, IQuilBase* source, std::int32_t createFlag) override;
    QString VirtualColumn(IQuilBase* attribute, IQuilBase* source) override;
    QString IndexPartialClause(IQuilBase* index) override;
    QString SequenceVersionClauses(IQuilBase* sequence) override;
    QString GetTableInnerClauses(IQuilBase* table) override;
    QString SynonymEditionWord(IQuilBase* synonym, bool isPublic) override;
    QString EditionableWord(IQuilBase* object) override;
    QString GetIdentityClause(IQuilBase* column, bool forced);
};
