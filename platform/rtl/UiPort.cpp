#include "platform/rtl/UiPort.h"

#include <atomic>

namespace rtl {

int ButtonResult(MsgDlgBtn button)
{
    switch (button) {
    case mbYes: return mrYes;
    case mbNo: return mrNo;
    case mbOK: return mrOk;
    case mbCancel: return mrCancel;
    case mbAbort: return mrAbort;
    case mbRetry: return mrRetry;
    case mbIgnore: return mrIgnore;
    case mbAll: return mrAll;
    case mbNoToAll: return mrNoToAll;
    case mbYesToAll: return mrYesToAll;
    case mbHelp: return mrNone;
    }
    return mrNone;
}

int DefaultAnswer(MsgDlgButtons buttons)
{
    static constexpr MsgDlgBtn kOrder[] = {mbOK, mbYes, mbCancel, mbNo, mbAbort, mbRetry,
                                            mbIgnore, mbAll, mbYesToAll, mbNoToAll};
    for (MsgDlgBtn b : kOrder)
        if (buttons & b) return ButtonResult(b);
    return mrNone;
}

int ScriptedUiPort::MessageDlg(const MessageRequest& request)
{
    std::lock_guard lock(FMutex);
    FAsked.push_back(request);
    if (FAnswers.empty()) return DefaultAnswer(request.buttons);
    const int answer = FAnswers.front();
    FAnswers.pop_front();
    return answer;
}

void ScriptedUiPort::PushAnswer(int modalResult)
{
    std::lock_guard lock(FMutex);
    FAnswers.push_back(modalResult);
}

std::vector<MessageRequest> ScriptedUiPort::Asked() const
{
    std::lock_guard lock(FMutex);
    return FAsked;
}

void ScriptedUiPort::ClearAsked()
{
    std::lock_guard lock(FMutex);
    FAsked.clear();
    FAnswers.clear();
}

namespace {
std::atomic<UiPort*> g_port{nullptr};
std::unique_ptr<UiPort> g_owned;
std::mutex g_portMutex;
} // namespace

UiPort& Ui()
{
    if (UiPort* p = g_port.load()) return *p;
    std::lock_guard lock(g_portMutex);
    if (!g_owned) {
        g_owned = std::make_unique<ScriptedUiPort>();
        g_port = g_owned.get();
    }
    return *g_owned;
}

std::unique_ptr<UiPort> SetUiPort(std::unique_ptr<UiPort> port)
{
    std::lock_guard lock(g_portMutex);
    std::unique_ptr<UiPort> old = std::move(g_owned);
    g_owned = std::move(port);
    g_port = g_owned.get();
    return old;
}

} // namespace rtl
