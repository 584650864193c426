#include "scripting/ThreadSaveDialogs.h"

#include "platform/rtl/MainThread.h"

namespace {
TThreadSaveDialogs g_dialogs;
}

TThreadSaveDialogs& GlobalThreadSaveDialogs = g_dialogs;

int TThreadSaveDialogs::ShowMessageDlg(const QString& msg, rtl::MsgDlgType dlgType, rtl::MsgDlgButtons buttons,
                                       int helpCtx)
{
    if (rtl::IsMainThread()) return rtl::Ui().MessageDlg({msg, dlgType, buttons, helpCtx});
    // One worker at a time: the fields belong to the call that holds the lock until its result is read.
    std::lock_guard lock(FLock);
    FMsg = msg;
    FDlgType = dlgType;
    FButtons = buttons;
    FHelpCtx = helpCtx;
    rtl::Synchronize([this] { SyncShowMessageDlg(); });
    return FResult;
}

void TThreadSaveDialogs::SyncShowMessageDlg()
{
    FResult = rtl::Ui().MessageDlg({FMsg, FDlgType, FButtons, FHelpCtx});
}

int ThreadSafeMessageDlg(const QString& msg, rtl::MsgDlgType dlgType, rtl::MsgDlgButtons buttons, int helpCtx)
{
    return GlobalThreadSaveDialogs.ShowMessageDlg(msg, dlgType, buttons, helpCtx);
}
