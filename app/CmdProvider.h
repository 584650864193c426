#pragma once
// Command providers: objects of the application that run one method of one package script for a
// command that came from outside (the command line's EXECUTE-SCRIPT). A provider holds the script
// and method names and the command's parameters as lines NAME=value; its run hands the values to
// the method as text arguments, in order, with the named items "Log" and "Application", and the
// provider itself as the script's "This". A provider serves one run and then deletes itself: the
// ordinary one when the run returns, the silent one when the executor calls it back.

#include "model/Base.h"
#include "scripting/ScriptCallBack.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

struct IScriptExecutor;

namespace CmdProviderObjectType {
constexpr std::int32_t Script = 4;
constexpr std::int32_t ScriptSilent = 5;
} // namespace CmdProviderObjectType

struct ICmdProviderAbstract : virtual IUnknown {
    ZMR_INTERFACE("{3C5A2E7B-8D14-4F96-A0B3-6E9D1C2F7A58}")
    // Takes the lines NAME=value, replacing the ones before.
    virtual void SetParams(const QStringList& params) = 0;
    // The text after the first "=" of the line; empty outside the list or without "=".
    virtual QString GetParamValue(std::int32_t index) = 0;
    // 0 while no list is set.
    virtual std::int32_t GetParamCount() = 0;
    virtual void Execute() = 0;
};

struct ICmdProviderScriptAbstract : virtual ICmdProviderAbstract {
    ZMR_INTERFACE("{9E41B6D2-5F07-4C3A-B8E1-2A7D4C9F0E63}")
    virtual void SetMethodName(const QString& name) = 0;
    virtual QString GetMethodName() = 0;
    virtual void SetScriptName(const QString& name) = 0;
    virtual QString GetScriptName() = 0;
};

class TCmdProviderAbstractFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TCmdProviderAbstractFactory, TBaseFactory, "CmdProviderAbstract")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCmdProviderScriptAbstractFactory : public TCmdProviderAbstractFactory {
    ZMR_QUILAO_FACTORY(TCmdProviderScriptAbstractFactory, TCmdProviderAbstractFactory,
                       "CmdProviderScriptAbstract")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCmdProviderScriptFactory : public TCmdProviderScriptAbstractFactory {
    ZMR_QUILAO_FACTORY(TCmdProviderScriptFactory, TCmdProviderScriptAbstractFactory, "CmdProviderScript")
};

class TCmdProviderScriptSilentFactory : public TCmdProviderScriptAbstractFactory {
    ZMR_QUILAO_FACTORY(TCmdProviderScriptSilentFactory, TCmdProviderScriptAbstractFactory,
                       "CmdProviderScriptSilent")
};

class TCmdProviderAbstract : public TBase, public virtual ICmdProviderAbstract {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCmdProviderAbstractFactory::StaticClass();
    }
    QString GetObjectTypeName() override { return QStringLiteral("Command Provider"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TCmdProviderAbstract); }

    void SetParams(const QStringList& params) override { FParams = params; }
    QString GetParamValue(std::int32_t index) override;
    std::int32_t GetParamCount() override;
    void Execute() override {}
    // The value of the first line whose name is the given one, letter case ignored; empty when none.
    QString GetParamByName(const QString& name);

protected:
    void* GetInterface(const IID& iid) override;

    std::optional<QStringList> FParams;
};

class TCmdProviderScriptAbstract : public TCmdProviderAbstract, public virtual ICmdProviderScriptAbstract {
public:
    using TCmdProviderAbstract::TCmdProviderAbstract;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCmdProviderScriptAbstractFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TCmdProviderScriptAbstract); }

    void SetMethodName(const QString& name) override { FMethodName = name; }
    QString GetMethodName() override { return FMethodName; }
    void SetScriptName(const QString& name) override { FScriptName = name; }
    QString GetScriptName() override { return FScriptName; }

protected:
    void* GetInterface(const IID& iid) override;
    // A package-script executor for ScriptName with "Log" and "Application"; the callback, when
    // given, is set right after the script name.
    com::Ptr<IScriptExecutor> NewExecutor(IScriptCallBack* callback);
    // Method name and arguments, then the run with this provider as "This".
    void Run(IScriptExecutor* executor);

    QString FMethodName;
    QString FScriptName;
};

class TCmdProviderScript : public TCmdProviderScriptAbstract {
public:
    using TCmdProviderScriptAbstract::TCmdProviderScriptAbstract;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCmdProviderScriptFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return CmdProviderObjectType::Script; }
    std::int64_t GetInstanceSize() override { return sizeof(TCmdProviderScript); }

    // Runs and waits; the executor is closed whatever happens, and the provider deletes itself only
    // after a run that returned.
    void Execute() override;
};

class TCmdProviderScriptSilent : public TCmdProviderScriptAbstract, public virtual IScriptCallBack {
public:
    using TCmdProviderScriptAbstract::TCmdProviderScriptAbstract;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCmdProviderScriptSilentFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return CmdProviderObjectType::ScriptSilent; }
    std::int64_t GetInstanceSize() override { return sizeof(TCmdProviderScriptSilent); }

    // Starts the run and returns; the provider stays (held by its executor) until the callback.
    void Execute() override;
    // The executor's notice that the run has ended: closes it and deletes the provider.
    void OnFinished(const VARIANT& result, HRESULT code) override;

    bool IsFinished() const { return FFinished; }
    // The code the run ended with (0 when it succeeded); meaningful once IsFinished.
    HRESULT GetResultCode() const { return FResultCode; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IScriptExecutor> FExecutor;
    bool FFinished = false;
    HRESULT FResultCode = 0;
};
