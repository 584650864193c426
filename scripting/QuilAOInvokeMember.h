#pragma once
// Invokable members: native functions and procedures with their handlers, and the external ones
// whose body is script code of a package.

#include "scripting/ExternalSource.h"
#include "scripting/QuilAOMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"

#include <QString>

#include <cstdint>

struct IQuilAOInvokeMember : virtual IQuilAOMember {
    ZMR_INTERFACE("{AF245586-D0E2-4C1C-8CC7-D35F586EF77E}")
    virtual com::Ptr<IQuilAOParamDefList> GetParams() = 0;
};

struct _IQuilAOFunction : virtual _IQuilAOMember {
    ZMR_INTERFACE("{22D421E4-9C87-4FAB-8496-93CCB4954698}")
    virtual TQuilAOFunctionHandler GetHandler() = 0;
    virtual TQuilAOFactory* GetHandlerData() const = 0;
};

struct IQuilAOFunction : virtual IQuilAOInvokeMember {
    ZMR_INTERFACE("{CEC7CB86-5B93-401F-AF33-FED4FAC44D2D}")
};

struct _IQuilAOProcedure : virtual _IQuilAOMember {
    ZMR_INTERFACE("{E2DB8E3F-6C91-47AC-B211-C2BBB0E369ED}")
    virtual TQuilAOProcedureHandler GetHandler() = 0;
    virtual TQuilAOFactory* GetHandlerData() const = 0;
};

struct IQuilAOProcedure : virtual IQuilAOInvokeMember {
    ZMR_INTERFACE("{0C882496-1E92-4A86-AD98-12A60B3C8F79}")
};

struct _IQuilAOExtInvokeMember : virtual _IQuilAOMember {
    ZMR_INTERFACE("{A41D40B3-4227-4818-8518-18233D7E9654}")
    virtual void SetPackage(IUnknown* package) = 0;
    virtual void SetSource(IExternalSource* source) = 0;
    virtual com::Ptr<IExternalSource> GetSource() = 0;
};

struct IQuilAOExtInvokeMember : virtual IQuilAOInvokeMember {
    ZMR_INTERFACE("{DB3EC822-9084-4EFD-9FC7-13E118E1F01F}")
    virtual com::Ptr<IExternalSource> GetSource() = 0;
    virtual com::Ptr<IUnknown> GetPackage() = 0;
    virtual com::Ptr<IUnknown> GetOwnerObject() = 0;
};

struct IQuilAOExtMethod : virtual IQuilAOExtInvokeMember {
    ZMR_INTERFACE("{79FF8983-21B8-4B8B-8B6E-E2CB49580249}")
};

struct IQuilAOExtProcedure : virtual IQuilAOExtMethod {
    ZMR_INTERFACE("{0395D3B0-A490-46CD-92E1-25FF3B9FA504}")
};

struct IQuilAOExtFunction : virtual IQuilAOExtMethod {
    ZMR_INTERFACE("{F1D260A6-EC87-4CA1-BB0E-576FC48AE5E5}")
    virtual com::Ptr<IQuilAOParamDef> GetResult() = 0;
    virtual void SetResult(IQuilAOParamDef* result) = 0;
};

class TQuilAOInvokeMember : public TQuilAOMember, public virtual IQuilAOInvokeMember {
public:
    explicit TQuilAOInvokeMember(IAbstractQuilAOClassDef* classDef);

    // " Name(A: string, B: integer)", the signature behind the kind's text.
    QString Signature();
    com::Ptr<IQuilAOParamDefList> GetParams() override { return FParams; }
    com::Ptr<IQuilAOParamDef> AddParam(const QString& name) { return FParams->AddParam(name); }
    int ParamCount() const { return FParams->GetCount(); }
    // Also the parameters, each copied into a new child of the target.
    void CopyTo(IQuilAOMember* target) override;
    // Also clears the parameters.
    void ReleaseReferences() override;
    // Kind 410 makes a parameter definition; a kind 410 child joins the parameters.
    com::Ptr<IUnknown> CreateChild(std::int32_t kind) override;
    void AddChild(IUnknown* child) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<TQuilAOParamDefList> FParams;
};

class TQuilAOFunction : public TQuilAOInvokeMember,
                        public virtual _IQuilAOFunction,
                        public virtual IQuilAOFunction {
public:
    using TQuilAOInvokeMember::TQuilAOInvokeMember;

    std::int32_t GetKind() override { return QuilAOMemberKind::Function; }
    QString GetDescription() override { return QStringLiteral("Function") + Signature(); }
    TQuilAOFunctionHandler GetHandler() override { return FHandler; }
    TQuilAOFactory* GetHandlerData() const override { return FHandlerData; }
    void SetHandler(TQuilAOFunctionHandler handler, TQuilAOFactory* factory);

protected:
    void* GetInterface(const IID& iid) override;

    TQuilAOFunctionHandler FHandler = nullptr;
    TQuilAOFactory* FHandlerData = nullptr;
};

class TQuilAOProcedure : public TQuilAOInvokeMember,
                         public virtual _IQuilAOProcedure,
                         public virtual IQuilAOProcedure {
public:
    using TQuilAOInvokeMember::TQuilAOInvokeMember;

    std::int32_t GetKind() override { return QuilAOMemberKind::Procedure; }
    QString GetDescription() override { return QStringLiteral("Procedure") + Signature(); }
    TQuilAOProcedureHandler GetHandler() override { return FHandler; }
    TQuilAOFactory* GetHandlerData() const override { return FHandlerData; }
    void SetHandler(TQuilAOProcedureHandler handler, TQuilAOFactory* factory);

protected:
    void* GetInterface(const IID& iid) override;

    TQuilAOProcedureHandler FHandler = nullptr;
    TQuilAOFactory* FHandlerData = nullptr;
};

class TQuilAOExtInvokeMember : public TQuilAOInvokeMember,
                               public virtual _IQuilAOExtMemberOwner,
                               public virtual IQuilAOExtMemberOwner,
                               public virtual _IQuilAOExtInvokeMember,
                               public virtual IQuilAOExtInvokeMember {
public:
    using TQuilAOInvokeMember::TQuilAOInvokeMember;

    // "FUNCTION" or "PROCEDURE".
    virtual QByteArray GetTypeName() = 0;
    // Also a copy of the body source.
    void CopyTo(IQuilAOMember* target) override;
    void ReleaseReferences() override;
    void WriteReport(QStringList& lines) override;
    // Kind 407 makes the body source; a kind 407 child becomes the body.
    com::Ptr<IUnknown> CreateChild(std::int32_t kind) override;
    void AddChild(IUnknown* child) override;

    void SetPackage(IUnknown* package) override { FPackage = package; }
    void SetOwnerObject(IUnknown* ownerObject) override { FOwnerObject = ownerObject; }
    com::Ptr<IUnknown> GetPackage() override { return FPackage; }
    com::Ptr<IUnknown> GetOwnerObject() override { return FOwnerObject; }
    void SetSource(IExternalSource* source) override { FExternalSource = source; }
    com::Ptr<IExternalSource> GetSource() override { return FExternalSource; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IExternalSource> FExternalSource;
    com::Ptr<IUnknown> FPackage;
    com::Ptr<IUnknown> FOwnerObject;
};

class TQuilAOExtMethod : public TQuilAOExtInvokeMember, public virtual IQuilAOExtMethod {
public:
    using TQuilAOExtInvokeMember::TQuilAOExtInvokeMember;

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOExtProcedure : public TQuilAOExtMethod, public virtual IQuilAOExtProcedure {
public:
    using TQuilAOExtMethod::TQuilAOExtMethod;

    std::int32_t GetKind() override { return QuilAOMemberKind::ExtProcedure; }
    QString GetDescription() override { return QStringLiteral("External Procedure ") + Signature(); }
    QByteArray GetTypeName() override { return QByteArrayLiteral("PROCEDURE"); }
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOExtProcedureWrapper"); }
    std::int32_t GetSerializationKind() override { return 402; }
    QString GetSerialName() override { return QStringLiteral("IExternalProcedure"); }

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOExtFunction : public TQuilAOExtMethod, public virtual IQuilAOExtFunction {
public:
    using TQuilAOExtMethod::TQuilAOExtMethod;

    std::int32_t GetKind() override { return QuilAOMemberKind::ExtFunction; }
    QString GetDescription() override { return QStringLiteral("External Function ") + Signature(); }
    QByteArray GetTypeName() override { return QByteArrayLiteral("FUNCTION"); }
    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOExtFunctionWrapper"); }
    std::int32_t GetSerializationKind() override { return 403; }
    QString GetSerialName() override { return QStringLiteral("IExternalFunction"); }
    com::Ptr<IQuilAOParamDef> GetResult() override { return FResult; }
    void SetResult(IQuilAOParamDef* result) override { FResult = result; }
    // Also the result definition.
    void CopyTo(IQuilAOMember* target) override;
    void ReleaseReferences() override;
    // Kind 411 makes a result definition; a kind 411 child becomes the result.
    com::Ptr<IUnknown> CreateChild(std::int32_t kind) override;
    void AddChild(IUnknown* child) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilAOParamDef> FResult;
};
