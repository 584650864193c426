#pragma once
// The members of a metamodel class: properties (3006), methods (3007) and method parameters
// (3008). A member names its constant, its data type, the attributes that flag it, the script
// that implements it ("Script.Function": a name looked up among the packages' scripts, never run
// as source) and the package that defines it.

#include "metamodel/MDBase.h"
#include "model/Category.h"
#include "model/CopyManagerIntf.h"

// What properties and methods share: the member fields, the data type (a method's result) at the
// first single reference, and the links to to-do items, the data type and attributes.
class TMDMember : public TMDBase, public virtual IToDoItemsHolder, public virtual IMDMember {
public:
    TMDMember(IQuilBase* owner, const QByteArray& scriptClassName);

    GUID GetQuilPackageID() override { return FQuilPackageID; }
    void SetQuilPackageID(const GUID& id) override { FQuilPackageID = id; }
    bool GetExternal() override { return FExternal; }
    void SetExternal(bool value) override { FExternal = value; }
    QString GetDescription() override { return FDescription; }
    void SetDescription(const QString& value) override { FDescription = value; }
    QString GetNotes() override { return FNotes; }
    void SetNotes(const QString& value) override { FNotes = value; }
    QByteArray GetConstantName() override { return FConstantName; }
    void SetConstantName(const QByteArray& value) override { FConstantName = value; }
    QByteArray GetDataTypeName() override;
    QString GetScriptLanguage() override;
    void SetScriptLanguage(const QString& value) override;
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }
    com::Ptr<IQuilList> GetAttributes() override { return FAttributes; }
    // To-do items and attributes join their lists; a data type becomes the member's.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;

protected:
    void* GetInterface(const IID& iid) override;
    com::Ptr<IMDDataType> MemberDataType();
    void SetMemberDataType(IMDDataType* value);

    GUID FQuilPackageID;
    com::Ptr<IQuilList> FAttributes;
    com::Ptr<IQuilList> FToDoItems;
    QByteArray FConstantName;
    QByteArray FScriptLanguage;
    bool FExternal = false;
    QString FDescription;
    QString FNotes;
};

// Script class "MDProperty".
class TMDPropertyFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDPropertyFactory, TMDBaseFactory, "MDProperty")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDProperty : public TMDMember,
                    public virtual ICopyExtended,
                    public virtual IMDPropertyNumber,
                    public virtual IMDScriptImplementation,
                    public virtual IMDProperty {
public:
    TMDProperty(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDPropertyFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDProperty); }
    std::int32_t GetObjectType() override { return MDObjectType::Property; }
    QString GetObjectTypeName() override { return QStringLiteral("Property"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyProperty"); }
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void InitNewObject() override;

    // --- ICopyExtended: a copy draws its own PropertyID ---
    void AfterCopy(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    void BeforeCopy(IQuilBase* original, ICopyManager* copyManager) override {}
    void AfterCopyPlain(IQuilBase* original, IQuilBase* copy, ICopyManager* copyManager) override;
    bool CanBeCopied() override { return true; }

    std::int32_t GetPropertyNumber() override { return FPropertyNumber; }
    void SetPropertyNumber(std::int32_t value) override { FPropertyNumber = value; }
    void GetScriptImplementation(std::int32_t kind, TMDScriptImplementation& record) override;

    // --- IMDProperty ---
    QString GetCaption() override { return FCaption; }
    void SetCaption(const QString& value) override { FCaption = value; }
    com::Ptr<IMDDataType> GetDataType() override;
    void SetDataType(IMDDataType* value) override;
    bool GetOverridable() override { return FOverridable; }
    void SetOverridable(bool value) override { FOverridable = value; }
    bool GetReadOnly() override { return FReadOnly; }
    void SetReadOnly(bool value) override { FReadOnly = value; }
    bool GetWriteOnly() override { return FWriteOnly; }
    void SetWriteOnly(bool value) override { FWriteOnly = value; }
    bool GetDynamic() override { return FDynamic; }
    void SetDynamic(bool value) override { FDynamic = value; }
    GUID GetPropertyID() override { return FPropertyID; }
    void SetPropertyID(const GUID& id) override { FPropertyID = id; }
    QString GetGetScriptMethod() override { return FGetScriptMethod; }
    void SetGetScriptMethod(const QString& value) override { FGetScriptMethod = value; }
    QString GetSetScriptMethod() override { return FSetScriptMethod; }
    void SetSetScriptMethod(const QString& value) override { FSetScriptMethod = value; }
    QString GetDefaultValue() override { return FDefaultValue; }
    void SetDefaultValue(const QString& value) override { FDefaultValue = value; }
    QByteArray GetDataTypeConstantName() override;
    bool IsAssociationProperty() override { return false; }
    com::Ptr<IMDAssociation> GetAssociation() override { return nullptr; }

    QString GetGetMethod() { return FGetMethod; }
    void SetGetMethod(const QString& value) { FGetMethod = value; }
    QString GetSetMethod() { return FSetMethod; }
    void SetSetMethod(const QString& value) { FSetMethod = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FGetMethod;
    QString FSetMethod;
    bool FReadOnly = false;
    bool FWriteOnly = false;
    bool FOverridable = false;
    bool FDynamic = false;
    QString FDefaultValue;
    GUID FPropertyID;
    std::int32_t FPropertyNumber = 0;
    QString FGetScriptMethod;
    QString FSetScriptMethod;
    QString FCaption;
};

// Script class "MDMethod".
class TMDMethodFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDMethodFactory, TMDBaseFactory, "MDMethod")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDMethod : public TMDMember, public virtual IMDScriptImplementation, public virtual IMDMethod {
public:
    TMDMethod(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDMethodFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDMethod); }
    std::int32_t GetObjectType() override { return MDObjectType::Method; }
    QString GetObjectTypeName() override { return QStringLiteral("Method"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyMethod"); }
    // 3008 makes a parameter; other types nothing.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // "Param" and the next number.
    QString GenerateNameInRoot(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override { return GenerateNameInRoot(child); }
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void InitNewObject() override;
    void AddChildToList(IQuilBase* object) override;
    void ConsolidateReferences() override;

    void GetScriptImplementation(std::int32_t kind, TMDScriptImplementation& record) override;

    // --- IMDMethod ---
    com::Ptr<IQuilList> GetParams() override { return FParams; }
    com::Ptr<IMDDataType> GetResultDataType() override;
    void SetResultDataType(IMDDataType* value) override;
    GUID GetMethodID() override { return FMethodID; }
    void SetMethodID(const GUID& id) override { FMethodID = id; }
    QString GetGetMethod() override { return FGetMethod; }
    void SetGetMethod(const QString& value) override { FGetMethod = value; }
    bool HasResultDataType() override { return static_cast<bool>(GetResultDataType()); }
    QString GetParamsText() override;
    QByteArray GetResultDataTypeConstantName() override;

    std::int32_t GetParamNameCounter() const { return FParamNameCounter; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FMethodID;
    std::int32_t FParamNameCounter = 0;
    com::Ptr<IQuilList> FParams;
    QString FGetMethod;
};

// Script class "MDMethodParam".
class TMDMethodParamFactory : public TMDBaseFactory {
    ZMR_QUILAO_FACTORY(TMDMethodParamFactory, TMDBaseFactory, "MDMethodParam")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMDMethodParam : public TMDBase, public virtual IMDMethodParam {
public:
    TMDMethodParam(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMDMethodParamFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TMDMethodParam); }
    std::int32_t GetObjectType() override { return MDObjectType::MethodParam; }
    QString GetObjectTypeName() override { return QStringLiteral("Method Parameter"); }
    QString GetVerifyFunctionName() override { return QStringLiteral("VerifyMethodParam"); }
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;

    com::Ptr<IMDDataType> GetDataType() override;
    void SetDataType(IMDDataType* value) override;
    GUID GetMethodParamID() override { return FMethodParamID; }
    void SetMethodParamID(const GUID& id) override { FMethodParamID = id; }
    QByteArray GetParamText1() override { return FParamText1; }
    void SetParamText1(const QByteArray& value) override { FParamText1 = value; }
    QByteArray GetParamText2() override { return FParamText2; }
    void SetParamText2(const QByteArray& value) override { FParamText2 = value; }
    QByteArray GetDataTypeName() override;
    QByteArray GetDataTypeConstantName() override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    GUID FMethodParamID;
    QByteArray FParamText1;
    QByteArray FParamText2;
};

// The script and function name of "Script.Function": split at the first dot; without a dot the
// whole text is the function name.
void SplitScriptImplementation(const QString& text, TMDScriptImplementation& record);
