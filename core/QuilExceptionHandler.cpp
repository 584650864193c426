#include "core/QuilExceptionHandler.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/MainThread.h"
#include "platform/rtl/UiPort.h"

#include <optional>

namespace {

TQuilExceptionHandler g_handler;

std::optional<rtl::MsgDlgType> DialogType(int level)
{
    switch (level) {
    case 0:
        return rtl::MsgDlgType::Custom;
    case 1:
        return rtl::MsgDlgType::Information;
    case 2:
    case 3:
        return rtl::MsgDlgType::Warning;
    case 4:
    case 5:
    case 6:
        return rtl::MsgDlgType::Error;
    default:
        return std::nullopt;
    }
}

QString LevelPrefix(int level)
{
    if (level == 6) return QStringLiteral("Internal Error - ");
    if (level == 5) return QStringLiteral("Fatal Error - ");
    return QStringLiteral("Error - ");
}

} // namespace

TQuilExceptionHandler& GlobalExceptionHandler = g_handler;

TExceptionDescription TQuilExceptionHandler::DescribeException(const std::exception& e)
{
    if (const auto* own = dynamic_cast<const EQuilException*>(&e))
        return {own->ErrorText, own->Details, own->Code, own->Level, own->InstanceID};
    return {ExceptionMessage(e), QString(), 0, 4, 0};
}

void TQuilExceptionHandler::HandleException(QObject* /*sender*/, std::exception& e)
{
    try {
        std::lock_guard lock(FLock);
        if (dynamic_cast<const rtl::EAbort*>(&e)) return;
        const TExceptionDescription d = DescribeException(e);
        QString display = LevelPrefix(d.Level) + d.Text;
        if (!d.Details.isEmpty()) display += QStringLiteral("\r\n") + d.Details;
        // The dialog shows the exception's 8-bit message; the log keeps the wide text.
        QString shown;
        if (auto* base = dynamic_cast<rtl::Exception*>(&e)) {
            base->SetMessage(display);
            shown = base->Message();
        } else {
            shown = rtl::FromAnsi(rtl::ToAnsi(display));
        }
        GlobalLog->AddMessage(d.Text, d.Details, d.Code, d.Level, d.InstanceID, false);
        TDialogException::Start(shown, d.Level);
    } catch (const std::exception& failure) {
        qWarning("The exception handler failed: %s", failure.what());
    }
}

void TDialogException::Start(const QString& text, int level)
{
    if (!DialogType(level)) return;
    rtl::Queue([dialog = TDialogException(text, level)] { dialog.Execute(); });
}

void TDialogException::Execute() const
{
    if (const auto type = DialogType(FLevel)) rtl::Ui().MessageDlg({FText, *type, rtl::mbOK, 0});
}
