#include "scripting/QuilAOExternalSource.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOHooks.h"
#include "scripting/QuilAOMember.h"
#include "scripting/QuilAOVariant.h"
#include "scripting/RegInterfaceProxy.h"

#include <array>
#include <mutex>

// --- the executor pool and the context rules ---

namespace {

std::mutex SourceServicesLock;

com::Ptr<IExtFunctionExecutorPool>& PoolSlot()
{
    static com::Ptr<IExtFunctionExecutorPool> pool;
    return pool;
}

constexpr std::size_t RuleCount = 3;

std::array<TExternalSourceContextFinder, RuleCount>& Finders()
{
    static std::array<TExternalSourceContextFinder, RuleCount> finders;
    return finders;
}

} // namespace

void SetExtFunctionExecutorPool(IExtFunctionExecutorPool* pool)
{
    com::Ptr<IExtFunctionExecutorPool> old;
    std::lock_guard lock(SourceServicesLock);
    old = std::move(PoolSlot());
    PoolSlot() = pool;
}

com::Ptr<IExtFunctionExecutorPool> ExtFunctionExecutorPool()
{
    std::lock_guard lock(SourceServicesLock);
    return PoolSlot();
}

void SetExternalSourceContextFinder(TExternalSourceContextRule rule, TExternalSourceContextFinder finder)
{
    std::lock_guard lock(SourceServicesLock);
    Finders()[static_cast<std::size_t>(rule)] = std::move(finder);
}

com::Ptr<IUnknown> FindExternalSourceContext(IDispatch* object, const DISPPARAMS& arguments)
{
    std::array<TExternalSourceContextFinder, RuleCount> finders;
    {
        std::lock_guard lock(SourceServicesLock);
        finders = Finders();
    }
    com::Ptr<IUnknown> context;
    for (const TExternalSourceContextFinder& finder : finders)
        if (finder)
            if (std::optional<com::Ptr<IUnknown>> found = finder(object, arguments)) context = *found;
    return context;
}

// --- TQuilAOExternalSource ---

TQuilAOExternalSource::TQuilAOExternalSource(IQuilBaseCore* owner) : FOwner(owner) {}

void* TQuilAOExternalSource::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IExternalSource, IQuilAOExternalSource>(this, iid)) return p;
    return TQuilAOSerializableWrappableObject::GetInterface(iid);
}

void TQuilAOExternalSource::AssignTo(IExternalSource* dest)
{
    const com::Ptr<IQuilAOExternalSource> target = com::Query<IQuilAOExternalSource>(dest);
    if (!target) return;
    target->SetLanguage(FLanguage);
    target->SetSource(FFunctionName);
    target->SetScriptName(FScriptName);
}

void TQuilAOExternalSource::SetSource(const QByteArray& text)
{
    const qsizetype stop = text.indexOf('.');
    if (stop < 0) {
        FFunctionName = text;
        return;
    }
    FScriptName = text.left(stop);
    FFunctionName = text.mid(stop + 1);
}

namespace {

// Gives the executor back and clears its arguments however the run ends.
struct ExecutorLease {
    IExtFunctionExecutorPool& Pool;
    com::Ptr<IExtFunctionExecutor> Executor;
    ~ExecutorLease()
    {
        Executor->SetParamArray(nullptr);
        Pool.ReturnExecutor(Executor.get());
    }
};

// A registered object's wrapper hands the caller the object it stands for.
void UnwrapRegisteredInterface(VARIANT& result)
{
    if (result.vt != VT_DISPATCH || !result.pdispVal) return;
    auto* wrapper = dynamic_cast<TRegInterfaceMemberWrapper*>(result.pdispVal.get());
    if (!wrapper) return;
    const com::Ptr<IDispatch> wrapped = wrapper->GetTarget();
    result = VARIANT::Dispatch(wrapped.get());
}

} // namespace

void TQuilAOExternalSource::Execute(IDispatch* object, std::int32_t level, VARIANT& result,
                                    DISPPARAMS& arguments)
{
    const com::Ptr<IExtFunctionExecutorPool> pool = ExtFunctionExecutorPool();
    // Without script engines a package member cannot run; saying so beats answering nothing.
    if (!pool)
        throw EQuilInternalException(QStringLiteral("Package-defined members cannot run: there is no script "
                                                    "executor pool"),
                                     QString(), 1002, 0);

    const com::Ptr<IUnknown> context = FindExternalSourceContext(object, arguments);
    const com::Ptr<_IQuilAOMember> member = com::Query<_IQuilAOMember>(FOwner);
    const com::Ptr<IAbstractQuilAOClassDef> classDef = member ? member->GetClassDef() : nullptr;
    const QString className = classDef ? classDef->GetName() : QString();
    const QByteArray memberName = FOwner ? rtl::ToAnsi(FOwner->GetName()) : QByteArray();

    const com::Ptr<IExtFunctionExecutor> executor = pool->GetExtFunctionExecutor(
        className, memberName, context.get(), GetAccessorFlag(), level, FFunctionName, FScriptName);
    if (!executor)
        throw EQuilInternalException(QStringLiteral("No script executor for the member %1.%2")
                                         .arg(className, rtl::FromAnsi(memberName)),
                                     QString(), 1002, 0);
    // Destroyed in reverse: the result is unwrapped first, then the executor goes back.
    ExecutorLease lease{*pool, executor};
    struct Unwrap {
        VARIANT& Result;
        ~Unwrap() { UnwrapRegisteredInterface(Result); }
    } unwrap{result};
    executor->SetParamArray(&arguments);
    executor->ExecuteExt(com::Query<IDispatch>(FOwner).get(), object, result);
}

com::Ptr<IQuilAOExternalSource> CreateQuilAOExternalSource(std::int32_t kind, IQuilBaseCore* owner)
{
    switch (kind) {
    case 405:
        return com::Ptr<IQuilAOExternalSource>(Create<TQuilAOExternalSourceGetMethod>(owner).get());
    case 406:
        return com::Ptr<IQuilAOExternalSource>(Create<TQuilAOExternalSourceSetMethod>(owner).get());
    case 407:
        return com::Ptr<IQuilAOExternalSource>(Create<TQuilAOExternalSourceInvokeMember>(owner).get());
    default:
        return nullptr;
    }
}

// --- TQuilAOExternalSourceWrapper ---

const TQuilAOFactoryClass* TQuilAOExternalSourceWrapper::GetQuilAOFactoryClass() const
{
    return &TQuilAOExternalSourceWrapperFactory::StaticClass();
}

void* TQuilAOExternalSourceWrapper::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOExternalSourceWrapper>(this, iid)) return p;
    return TQuilAOSerializableWrapper::GetInterface(iid);
}

com::Ptr<IQuilAOExternalSource> TQuilAOExternalSourceWrapper::Source() const
{
    return RequiredInterface<IQuilAOExternalSource>(FWrapped);
}

QByteArray TQuilAOExternalSourceWrapper::GetLanguage()
{
    return Source()->GetLanguage();
}

void TQuilAOExternalSourceWrapper::SetLanguage(const QByteArray& language)
{
    Source()->SetLanguage(language);
}

QByteArray TQuilAOExternalSourceWrapper::GetMethod()
{
    const com::Ptr<IQuilAOExternalSource> source = Source();
    return source->GetScriptName() + '.' + source->GetFunctionName();
}

void TQuilAOExternalSourceWrapper::SetMethod(const QByteArray& text)
{
    const com::Ptr<IQuilAOExternalSource> source = Source();
    const qsizetype stop = text.indexOf('.');
    if (stop < 0) {
        source->SetSource(text);
        return;
    }
    source->SetSource(text.mid(stop + 1));
    source->SetScriptName(text.left(stop));
}

namespace {

TQuilAOExternalSourceWrapper& SourceWrapper(TQuilAO* object)
{
    return CheckedCast<TQuilAOExternalSourceWrapper>(object);
}

void SourceLanguageGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(rtl::FromAnsi(SourceWrapper(object).GetLanguage()));
}

void SourceLanguageSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    SourceWrapper(object).SetLanguage(rtl::ToAnsi(QuilAOVariantText(value)));
}

void SourceMethodGetter(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOStringValue(rtl::FromAnsi(SourceWrapper(object).GetMethod()));
}

void SourceMethodSetter(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    SourceWrapper(object).SetMethod(rtl::ToAnsi(QuilAOVariantText(value)));
}

com::Ptr<IDispatch> MakeSourceWrapper(IUnknown* wrapped, TQuilAO*)
{
    return com::Ptr<IDispatch>(CreateWithProxy<TQuilAOExternalSourceWrapper>(wrapped).get());
}

} // namespace

void TQuilAOExternalSourceWrapperFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Language", "{243B1A61-71DC-4C3A-88C5-491447F0F7C3}", String, &SourceLanguageGetter,
               &SourceLanguageSetter)
        .Caption("Language")
        .Attributes({1});
    r.Property("Method", "{30C7E006-3AED-4EED-8AE0-3824FF245D96}", String, &SourceMethodGetter,
               &SourceMethodSetter)
        .Caption("Method")
        .Attributes({1});
}

// --- installation ---

void InstallExternalSources()
{
    QuilAOHooks().CreateExternalSource = &CreateQuilAOExternalSource;
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOExternalSourceWrapper"), &MakeSourceWrapper);
}

void UninstallExternalSources()
{
    QuilAOHooks().CreateExternalSource = nullptr;
    RegisterQuilAOWrapperClass(QStringLiteral("TQuilAOExternalSourceWrapper"), nullptr);
}
