#include "app/CmdProvider.h"

#include "app/QuilApplication.h"
#include "core/QuilException.h"
#include "platform/com/Variant.h"
#include "scripting/ScriptEngineManager.h"
#include "scripting/ScriptExecutor.h"
#include "scripting/runtime/QuilAOLog.h"

namespace {

TCmdProviderAbstract* Provider(TQuilAO* object)
{
    return dynamic_cast<TCmdProviderAbstract*>(object);
}

TCmdProviderScriptAbstract* ScriptProvider(TQuilAO* object)
{
    return dynamic_cast<TCmdProviderScriptAbstract*>(object);
}

// The value part of a line NAME=value; empty without "=".
QString ValuePart(const QString& line)
{
    const qsizetype separator = line.indexOf(QLatin1Char('='));
    return separator < 0 ? QString() : line.mid(separator + 1);
}

} // namespace

// ---- TCmdProviderAbstract ----

void* TCmdProviderAbstract::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICmdProviderAbstract>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

QString TCmdProviderAbstract::GetParamValue(std::int32_t index)
{
    if (!FParams || index < 0 || index >= FParams->size()) return QString();
    return ValuePart(FParams->at(index));
}

std::int32_t TCmdProviderAbstract::GetParamCount()
{
    return FParams ? static_cast<std::int32_t>(FParams->size()) : 0;
}

QString TCmdProviderAbstract::GetParamByName(const QString& name)
{
    if (!FParams) return QString();
    const QString wanted = name.toUpper();
    for (const QString& line : *FParams) {
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        if (separator >= 0 && line.left(separator).compare(wanted, Qt::CaseInsensitive) == 0)
            return line.mid(separator + 1);
    }
    return QString();
}

// ---- TCmdProviderScriptAbstract ----

void* TCmdProviderScriptAbstract::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ICmdProviderScriptAbstract>(this, iid)) return p;
    return TCmdProviderAbstract::GetInterface(iid);
}

com::Ptr<IScriptExecutor> TCmdProviderScriptAbstract::NewExecutor(IScriptCallBack* callback)
{
    IScriptEngineManager* manager = GlobalScriptEngineManager();
    if (!manager) throw EQuilException(QStringLiteral("The script engines are not running."));
    const com::Ptr<IScriptExecutor> executor = manager->CreateExecutor(nullptr, 0);
    com::Query<IScriptScriptExecutor>(executor)->SetScriptName(FScriptName);
    if (callback) executor->SetCallback(callback);
    executor->AddNamedItem("Log", Create<TQuilAOLog>()->GetDispatch().get(), false);
    IQuilBase* application = QuilApplication() ? static_cast<IQuilBase*>(QuilApplication()) : FOwner.get();
    executor->AddNamedItem("Application", com::Query<IDispatch>(application).get(), false);
    return executor;
}

void TCmdProviderScriptAbstract::Run(IScriptExecutor* executor)
{
    executor->SetFunction(FMethodName);
    const std::int32_t count = GetParamCount();
    executor->SetParamCount(count);
    // The values only: the names stay with the provider (GetParamByName).
    for (std::int32_t i = 0; i < count; ++i)
        executor->AddParamString(GetParamValue(i));
    VARIANT result;
    executor->ExecuteWithThis(GetDispatch().get(), result);
}

// ---- TCmdProviderScript ----

void TCmdProviderScript::Execute()
{
    const com::Ptr<IQuilBase> keep(Self());
    const com::Ptr<IScriptExecutor> executor = NewExecutor(nullptr);
    executor->Activate();
    try {
        Run(executor.get());
    } catch (...) {
        DeactivateQuietly(executor.get());
        throw;
    }
    executor->Deactivate(false);
    Delete();
}

// ---- TCmdProviderScriptSilent ----

void* TCmdProviderScriptSilent::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IScriptCallBack>(this, iid)) return p;
    return TCmdProviderScriptAbstract::GetInterface(iid);
}

void TCmdProviderScriptSilent::Execute()
{
    const com::Ptr<IQuilBase> keep(Self());
    FFinished = false;
    FResultCode = 0;
    FExecutor = NewExecutor(static_cast<IScriptCallBack*>(this));
    // The callback may come before the run returns (a missing method), and it lets the executor go.
    const com::Ptr<IScriptExecutor> executor = FExecutor;
    try {
        executor->Activate();
        Run(executor.get());
    } catch (...) {
        // A run that did not start never calls back: the executor and its hold on this provider go.
        if (FExecutor) {
            FExecutor->SetCallback(nullptr);
            DeactivateQuietly(FExecutor.get());
            FExecutor = nullptr;
        }
        throw;
    }
}

void TCmdProviderScriptSilent::OnFinished(const VARIANT&, HRESULT code)
{
    const com::Ptr<IQuilBase> keep(Self());
    FResultCode = code;
    FFinished = true;
    if (const com::Ptr<IScriptExecutor> executor = std::move(FExecutor)) {
        executor->SetCallback(nullptr);
        executor->Deactivate(false);
    }
    Delete();
}

// ---- script members ----

void TCmdProviderAbstractFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("GetParams", "{5BDD06CE-340F-446F-B0A6-3833868B7270}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOStringValue(Provider(call.Object)->GetParamValue(call.Params[0].IntValue));
               })
        .Param("AIndex", Integer);
    r.Function("GetParamByName", "{66868B99-5C53-42FA-8A4B-402279BD4847}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   result = QuilAOWideStringValue(
                       Provider(call.Object)->GetParamByName(QuilAOVariantText(call.Params[0])));
               })
        .Param("AName", WideString);
    r.Property("ParamCount", "{EE66E1C0-1D03-4189-8A9B-8EDB149BFC1A}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(Provider(object)->GetParamCount());
               })
        .Caption("Param Count")
        .ReadOnly();
}

void TCmdProviderScriptAbstractFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "ScriptName", "{B5833115-D703-4512-A90A-DEE2AA9E1D31}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ScriptProvider(object)->GetScriptName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptProvider(object)->SetScriptName(QuilAOVariantText(value));
         })
        .Caption("Script Name");
    r.Property(
         "Methodname", "{02108734-272E-4A8C-AC55-C7DB27FB30C5}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(ScriptProvider(object)->GetMethodName());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ScriptProvider(object)->SetMethodName(QuilAOVariantText(value));
         })
        .Caption("Method Name");
}
