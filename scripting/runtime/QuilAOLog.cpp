#include "scripting/runtime/QuilAOLog.h"

#include "core/QuilLog.h"

#include <atomic>

namespace {

std::atomic<TQuilAOLogEcho> g_echo{nullptr};

TQuilAOLog* LogOf(rScriptingParams& call)
{
    return dynamic_cast<TQuilAOLog*>(call.Object);
}

template <std::int32_t Type> void WriteBrief(TQuilAOFactory*, rScriptingParams& call)
{
    LogOf(call)->Write(Type, QuilAOVariantText(call.Params[0]), QString());
}

template <std::int32_t Type> void WriteDetailed(TQuilAOFactory*, rScriptingParams& call)
{
    LogOf(call)->Write(Type, QuilAOVariantText(call.Params[0]), QuilAOVariantText(call.Params[1]));
}

} // namespace

void SetQuilAOLogEcho(TQuilAOLogEcho echo)
{
    g_echo = echo;
}

TQuilAOLog::TQuilAOLog() : FInstanceId(GlobalLog->NewInstanceID()) {}

void* TQuilAOLog::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilAOLog>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

void TQuilAOLog::Write(std::int32_t messageType, const QString& brief, const QString& detailed)
{
    GlobalLog->AddMessage(brief, detailed, Category, messageType, FInstanceId, false);
    if (const TQuilAOLogEcho echo = g_echo.load()) echo(messageType, brief, detailed);
}

void TQuilAOLogFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Procedure("Warning", "{713105F5-28E3-41BB-8EB8-9D01787CFA6F}", &WriteBrief<TQuilAOLog::Warning>)
        .Param("BriefMessage", WideString);
    r.Procedure("Information", "{F8B05B2A-98BB-44EC-BBF8-EF2A9C3459EE}", &WriteBrief<TQuilAOLog::Information>)
        .Param("BriefMessage", WideString);
    r.Procedure("Error", "{50494993-E4A0-4BA4-91BB-995108D1B23E}", &WriteBrief<TQuilAOLog::Error>)
        .Param("BriefMessage", WideString);
    r.Procedure("Error", "{4288188C-99EF-46D2-AEE2-B3613FFD47B3}", &WriteDetailed<TQuilAOLog::Error>)
        .Param("BriefMessage", WideString)
        .Param("DetailedMessage", WideString);
    r.Procedure("Information", "{9598F4D7-DB26-4637-98B1-5FB5B116C26A}",
                &WriteDetailed<TQuilAOLog::Information>)
        .Param("BriefMessage", WideString)
        .Param("DetailedMessage", WideString);
    r.Procedure("Warning", "{7C834C4E-203B-42EA-A188-86D7063E980B}", &WriteDetailed<TQuilAOLog::Warning>)
        .Param("BriefMessage", WideString)
        .Param("DetailedMessage", WideString);
    r.Property(
         "InstanceId", "{80F8BD42-CD20-4B8B-AD1D-E42CBB57D430}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(dynamic_cast<TQuilAOLog*>(object)->GetInstanceId());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             dynamic_cast<TQuilAOLog*>(object)->SetInstanceId(value.IntValue);
         })
        .Caption("Instance Id");
}
