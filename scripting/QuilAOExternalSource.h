#pragma once
// The script code behind the members that packages define: an external source names the package
// script, the function in it and the script language. A package property has a getter and a
// setter source, a package function or procedure one body source. Running a source takes a pooled
// external-function executor (IExtFunctionExecutorPool, filled by the script engines at start-up)
// and runs the function for the object, which the script reaches as "Instance".
//
// Sources are stored in package files and edited in inspectors through their script object,
// TQuilAOExternalSourceWrapper ("Language", "Method").

#include "scripting/ExternalSource.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOWrappableObject.h"
#include "scripting/QuilAOWrapper.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

// --- what running a source needs of the script engines ---

// An executor of package functions for the members of scripting classes.
struct IExtFunctionExecutor : virtual IUnknown {
    ZMR_INTERFACE("{35C75E0D-5543-43BF-9F33-92D78E478DCD}")
    // The call's arguments as they come (not copied); nil clears them.
    virtual void SetParamArray(DISPPARAMS* arguments) = 0;
    // Runs the function for object: its "Instance" is the object, with the member name and level of
    // the executor, for the duration of the call. owner is the member. Raises what the run raises.
    virtual void ExecuteExt(IDispatch* owner, IDispatch* object, VARIANT& result) = 0;
};

struct IExtFunctionExecutorPool : virtual IUnknown {
    ZMR_INTERFACE("{184A8206-FD29-4F74-8C0C-559505C49EDE}")
    // A free executor of the pool that matches, or a new one. context is the model definition that
    // chooses the package scripts (nil: no filter).
    virtual com::Ptr<IExtFunctionExecutor>
    GetExtFunctionExecutor(const QString& className, const QByteArray& memberName, IUnknown* context,
                           bool accessor, std::int32_t level, const QByteArray& functionName,
                           const QByteArray& scriptName) = 0;
    virtual void ReturnExecutor(IExtFunctionExecutor* executor) = 0;
};

// Set once at start-up; nil empties it (sources then refuse to run).
void SetExtFunctionExecutorPool(IExtFunctionExecutorPool* pool);
com::Ptr<IExtFunctionExecutorPool> ExtFunctionExecutorPool();

// The rules that find the model definition under which a package member runs for an object, in the
// order they are tried; each that applies replaces what the ones before found.
enum class TExternalSourceContextRule {
    // A model object: its root's model definition, when the root is a model.
    ModelObject,
    // A reverse-engineering data migrator: its model definition.
    DataMigrator,
    // A convertor rule: the model definition both sides of the convertor of the first argument that
    // is a convertor node share (nil when they differ or no argument is a node).
    ConvertorRule,
};

// Answers std::nullopt when the rule does not apply to the object, otherwise the context (nil
// allowed). arguments come last first.
using TExternalSourceContextFinder =
    std::function<std::optional<com::Ptr<IUnknown>>(IDispatch* object, const DISPPARAMS& arguments)>;

// Filled at start-up by the subsystems that know these objects; an empty finder removes the rule.
void SetExternalSourceContextFinder(TExternalSourceContextRule rule, TExternalSourceContextFinder finder);
// The context of a call: the rules in order.
com::Ptr<IUnknown> FindExternalSourceContext(IDispatch* object, const DISPPARAMS& arguments);

// --- the sources ---

class TQuilAOExternalSource : public TQuilAOSerializableWrappableObject, public IQuilAOExternalSource {
public:
    // owner: the member that owns the source (counted; the member's ReleaseReferences breaks the
    // cycle by dropping its sources).
    explicit TQuilAOExternalSource(IQuilBaseCore* owner = nullptr);

    // Copies the language, then the function name through dest's SetSource, then the script name.
    void AssignTo(IExternalSource* dest) override;
    void Prepare() override {}
    QStringList& GetInterfaceNames() override { return FInterfaceNames; }

    // Runs the package function for object at level; see the file comment. The executor goes back
    // to its pool and a registered-interface wrapper in the result is unwrapped, however the run ends.
    void Execute(IDispatch* object, std::int32_t level, VARIANT& result, DISPPARAMS& arguments) override;
    void SetLanguage(const QByteArray& language) override { FLanguage = language; }
    QByteArray GetLanguage() override { return FLanguage; }
    void SetSource(const QByteArray& text) override;
    QByteArray GetFunctionName() override { return FFunctionName; }
    void SetScriptName(const QByteArray& name) override { FScriptName = name; }
    QByteArray GetScriptName() override { return FScriptName; }

    QString GetWrapperClass() const override { return QStringLiteral("TQuilAOExternalSourceWrapper"); }
    void AddChild(IUnknown*) override {}
    com::Ptr<IUnknown> CreateChild(std::int32_t) override { return nullptr; }
    // Whether the source reads (getter, body) rather than writes (setter).
    virtual bool GetAccessorFlag() { return true; }

    com::Ptr<IQuilBaseCore> GetOwner() const { return FOwner; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    com::Ptr<IQuilBaseCore> FOwner;
    QByteArray FFunctionName;
    QByteArray FScriptName;
    QByteArray FLanguage;
    QStringList FInterfaceNames;
};

class TQuilAOExternalSourceGetMethod : public TQuilAOExternalSource {
public:
    using TQuilAOExternalSource::TQuilAOExternalSource;
    QString GetSerialName() override { return QStringLiteral("IGetMethod"); }
    std::int32_t GetSerializationKind() override { return 405; }
};

class TQuilAOExternalSourceSetMethod : public TQuilAOExternalSource {
public:
    using TQuilAOExternalSource::TQuilAOExternalSource;
    QString GetSerialName() override { return QStringLiteral("ISetMethod"); }
    std::int32_t GetSerializationKind() override { return 406; }
    bool GetAccessorFlag() override { return false; }
};

class TQuilAOExternalSourceInvokeMember : public TQuilAOExternalSource {
public:
    using TQuilAOExternalSource::TQuilAOExternalSource;
    QString GetSerialName() override { return QStringLiteral("IMethod"); }
    std::int32_t GetSerializationKind() override { return 407; }
};

// The source of kind 405 (getter), 406 (setter) or 407 (body) owned by owner; nil for other kinds.
com::Ptr<IQuilAOExternalSource> CreateQuilAOExternalSource(std::int32_t kind, IQuilBaseCore* owner);

// --- the script object of a source ---

struct IQuilAOExternalSourceWrapper : virtual IUnknown {
    ZMR_INTERFACE("{19C144E9-D9F5-4201-BE72-B898FD88519B}")
    virtual QByteArray GetLanguage() = 0;
    virtual void SetLanguage(const QByteArray& language) = 0;
    // "Script.Function".
    virtual QByteArray GetMethod() = 0;
    // The part before the first full stop is the script name, the rest goes through the source's
    // SetSource. A text without a full stop is only a function name.
    virtual void SetMethod(const QByteArray& text) = 0;
};

class TQuilAOExternalSourceWrapper : public TQuilAOSerializableWrapper, public IQuilAOExternalSourceWrapper {
public:
    using TQuilAOSerializableWrapper::TQuilAOSerializableWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override;
    const TQuilAOClassDefClass& GetClassDefClass() const override
    {
        return TQuilAOPermanentClassDef::StaticClass();
    }

    QByteArray GetLanguage() override;
    void SetLanguage(const QByteArray& language) override;
    QByteArray GetMethod() override;
    void SetMethod(const QByteArray& text) override;

    // The wrapped source; raises rtl::EIntfCastError when the wrapper wraps none.
    com::Ptr<IQuilAOExternalSource> Source() const;

protected:
    void* GetInterface(const IID& iid) override;
};

// Key "ExternalSource": "Language" and "Method" (both stored).
class TQuilAOExternalSourceWrapperFactory : public TQuilAOFactory {
    ZMR_QUILAO_FACTORY(TQuilAOExternalSourceWrapperFactory, TQuilAOFactory, "ExternalSource")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Fills the members' source-making hook and registers the wrapper class of the sources (once at
// start-up); Uninstall empties both again.
void InstallExternalSources();
void UninstallExternalSources();
