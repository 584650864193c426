#include "app/StartLog.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QFile>

#include <atomic>

namespace {

std::atomic<bool> g_enabled{false};

} // namespace

bool StartLogEnabled()
{
    return g_enabled;
}

void SetStartLogEnabled(bool enabled)
{
    g_enabled = enabled;
}

QString StartLogFileName()
{
    return QStringLiteral("Start ZMR Log.txt");
}

void WriteStartLog(const QString& text)
{
    if (!g_enabled) return;
    QFile file(StartLogFileName());
    const QByteArray line = rtl::ToAnsi(text) + "\r\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() ||
        !file.flush())
        throw rtl::Exception(
            QStringLiteral("Cannot write \"%1\": %2").arg(StartLogFileName(), file.errorString()));
}
