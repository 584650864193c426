#pragma once
// The scripting objects that stand for external functions and procedures: a script that registers
// such a member fills it through them (parameters, result, body).

#include "scripting/QuilAOMemberWrapper.h"
#include "scripting/QuilAOParamDef.h"

struct IQuilAOExtInvokeMemberWrapper : virtual IUnknown {
    ZMR_INTERFACE("{74F1A9EE-BE80-482B-96BA-94015673333F}")
    virtual com::Ptr<IQuilAOParamDefList> GetParams() = 0;
    virtual com::Ptr<IExternalSource> GetBodySource() = 0;
    virtual void SetBodySource(IExternalSource* source) = 0;
};

struct IQuilAOExtMethodWrapper : virtual IUnknown {
    ZMR_INTERFACE("{859D4725-B08A-4740-A82F-22DFCF916902}")
};

struct IQuilAOExtFunctionWrapper : virtual IUnknown {
    ZMR_INTERFACE("{981A4165-BA37-47FA-9509-A18B0150F114}")
    virtual com::Ptr<IQuilAOParamDef> GetResult() = 0;
    virtual void SetResult(IQuilAOParamDef* result) = 0;
};

class TQuilAOExtInvokeMemberWrapper : public TQuilAOMemberWrapper,
                                      public virtual IQuilAOExtMemberWrapper,
                                      public virtual IQuilAOExtInvokeMemberWrapper {
public:
    using TQuilAOMemberWrapper::TQuilAOMemberWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    com::Ptr<IUnknown> GetPackage() override;
    void SetPackage(IUnknown* package) override;
    com::Ptr<IQuilAOParamDefList> GetParams() override;
    com::Ptr<IExternalSource> GetBodySource() override;
    void SetBodySource(IExternalSource* source) override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOExtMethodWrapper : public TQuilAOExtInvokeMemberWrapper, public virtual IQuilAOExtMethodWrapper {
public:
    using TQuilAOExtInvokeMemberWrapper::TQuilAOExtInvokeMemberWrapper;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TQuilAOExtProcedureWrapper : public TQuilAOExtMethodWrapper {
public:
    using TQuilAOExtMethodWrapper::TQuilAOExtMethodWrapper;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
};

class TQuilAOExtFunctionWrapper : public TQuilAOExtMethodWrapper, public virtual IQuilAOExtFunctionWrapper {
public:
    using TQuilAOExtMethodWrapper::TQuilAOExtMethodWrapper;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;

    com::Ptr<IQuilAOParamDef> GetResult() override;
    void SetResult(IQuilAOParamDef* result) override;

protected:
    void* GetInterface(const IID& iid) override;
};

// Key "ExtInvokeMember": "AddParam", "AddInterface", "Parameters", "Method".
class TQuilAOExtInvokeMemberWrapperFactory : public TQuilAOMemberWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtInvokeMemberWrapperFactory, TQuilAOMemberWrapperFactory, "ExtInvokeMember")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Key "ExternalMethod": nothing of its own.
class TQuilAOExtMethodWrapperFactory : public TQuilAOExtInvokeMemberWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtMethodWrapperFactory, TQuilAOExtInvokeMemberWrapperFactory, "ExternalMethod")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Key "ExternalProcedure": nothing of its own.
class TQuilAOExtProcedureWrapperFactory : public TQuilAOExtMethodWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtProcedureWrapperFactory, TQuilAOExtMethodWrapperFactory, "ExternalProcedure")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Key "ExternalFunction": "Result".
class TQuilAOExtFunctionWrapperFactory : public TQuilAOExtMethodWrapperFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExtFunctionWrapperFactory, TQuilAOExtMethodWrapperFactory, "ExternalFunction")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};
