#pragma once
// Message boxes from any thread: the GUI thread shows them; a worker blocks until the user answers.

#include "platform/rtl/UiPort.h"

#include <QString>

#include <cstdint>
#include <mutex>

class TThreadSaveDialogs {
public:
    // Callable from any thread; answers the modal result.
    int ShowMessageDlg(const QString& msg, rtl::MsgDlgType dlgType, rtl::MsgDlgButtons buttons, int helpCtx);

private:
    // GUI thread only.
    void SyncShowMessageDlg();

    std::mutex FLock;
    QString FMsg;
    rtl::MsgDlgType FDlgType = rtl::MsgDlgType::Warning;
    rtl::MsgDlgButtons FButtons = 0;
    std::int32_t FHelpCtx = 0;
    std::int32_t FResult = 0;
};

extern TThreadSaveDialogs& GlobalThreadSaveDialogs;

int ThreadSafeMessageDlg(const QString& msg, rtl::MsgDlgType dlgType, rtl::MsgDlgButtons buttons,
                         int helpCtx);
