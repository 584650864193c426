#include "app/StartLog.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"

#include <QFile>

#include <atomic>

namespace {

std::atomic<bool> g_enabled{false};

void AppendLine(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    const QByteArray line = rtl::ToAnsi(text) + "\r\n";
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() ||
        !file.flush())
        throw rtl::Exception(QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString()));
}

QString OnOneLine(QString text)
{
    return text.replace(QLatin1Char('\r'), QStringLiteral("    "))
        .replace(QLatin1Char('\n'), QStringLiteral("    "));
}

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
    AppendLine(StartLogFileName(), text);
}

QString RELogFileName()
{
    return QStringLiteral("RELog.txt");
}

void WriteRELog(const QString& text1, const QString& text2)
{
    AppendLine(RELogFileName(), OnOneLine(text1) + QLatin1Char('\t') + OnOneLine(text2));
}
