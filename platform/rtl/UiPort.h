#pragma once
// The one port through which the program asks the user anything. A GUI run installs a port that
// shows Qt dialogs; tests and silent runs answer from a script of answers or by default, so
// nothing ever blocks without a screen.

#include <QString>
#include <QStringList>

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace rtl {

enum class MsgDlgType : std::uint8_t { Warning = 0, Error = 1, Information = 2, Confirmation = 3, Custom = 4 };

// Bit n of a button set stands for one button, from bit 0 in this order.
enum MsgDlgBtn : std::uint16_t {
    mbYes = 1 << 0,
    mbNo = 1 << 1,
    mbOK = 1 << 2,
    mbCancel = 1 << 3,
    mbAbort = 1 << 4,
    mbRetry = 1 << 5,
    mbIgnore = 1 << 6,
    mbAll = 1 << 7,
    mbNoToAll = 1 << 8,
    mbYesToAll = 1 << 9,
    mbHelp = 1 << 10,
};
using MsgDlgButtons = std::uint16_t;

// Modal results.
enum ModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7,
    mrAll = 8,
    mrNoToAll = 9,
    mrYesToAll = 10,
};

// The result a button gives when pressed.
int ButtonResult(MsgDlgBtn button);
// The answer taken without a user: the first of OK, Yes, Cancel... present in the set.
int DefaultAnswer(MsgDlgButtons buttons);

struct MessageRequest {
    QString text;
    MsgDlgType type = MsgDlgType::Information;
    MsgDlgButtons buttons = mbOK;
    int helpContext = 0;
};

class UiPort {
public:
    virtual ~UiPort() = default;
    // Shows a modal message box; called on the main thread only.
    virtual int MessageDlg(const MessageRequest& request) = 0;
};

// Answers from a script of answers, then by default; keeps every question asked.
class ScriptedUiPort : public UiPort {
public:
    int MessageDlg(const MessageRequest& request) override;
    void PushAnswer(int modalResult);
    std::vector<MessageRequest> Asked() const;
    void ClearAsked();

private:
    mutable std::mutex FMutex;
    std::deque<int> FAnswers;
    std::vector<MessageRequest> FAsked;
};

// The installed port; a ScriptedUiPort until the GUI installs its own.
UiPort& Ui();
// Installs a port and answers the one it replaces.
std::unique_ptr<UiPort> SetUiPort(std::unique_ptr<UiPort> port);

} // namespace rtl
