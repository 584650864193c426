#include "core/SystemTools.h"

#include "core/QuilLog.h"

#include <QProcess>
#include <QSysInfo>
#include <QtGlobal>

#include <mutex>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int kRunProcessCategory = 1045;
constexpr int kErrorMessageType = 4;

std::mutex g_toolsMutex;
TToolsMessageReporter g_reporter;
TCorporateDomainSettings g_corporate;

const QString kUnknown = QStringLiteral("Unknown");

void Report(const QString& text, int category, int messageType, bool showDialog)
{
    TToolsMessageReporter reporter;
    {
        std::lock_guard lock(g_toolsMutex);
        reporter = g_reporter;
    }
    if (reporter)
        reporter(text, QString(), category, messageType, showDialog);
    else
        GlobalLog->AddMessage(text, QString(), category, messageType, 0, showDialog);
}

// The format with its first "%s" replaced by the argument and "%%" read as "%".
QString FormatOne(const QString& format, const QString& argument)
{
    QString result;
    bool used = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        if (format.at(i) == u'%' && i + 1 < format.size()) {
            const QChar next = format.at(i + 1);
            if (next == u'%') {
                result += next;
                ++i;
                continue;
            }
            if (next == u's' && !used) {
                result += argument;
                used = true;
                ++i;
                continue;
            }
        }
        result += format.at(i);
    }
    return result;
}

QString LoginName()
{
    passwd entry{};
    passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::geteuid(), &entry, buffer, sizeof buffer, &found) == 0 && found)
        return QString::fromLocal8Bit(found->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace

void SetToolsMessageReporter(TToolsMessageReporter reporter)
{
    std::lock_guard lock(g_toolsMutex);
    g_reporter = std::move(reporter);
}

bool RunProcess(const QString& program, const QStringList& arguments, const QString& errorFormat)
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (process.startDetached()) return true;
    Report(FormatOne(errorFormat, process.errorString()), kRunProcessCategory, kErrorMessageType, true);
    return false;
}

bool IsWindowsVista()
{
    return false;
}

bool IsWow64()
{
    return QSysInfo::WordSize == 32 && QSysInfo::currentCpuArchitecture().contains(QLatin1String("64"));
}

QString GetSamDomainName()
{
    const QString name = LoginName();
    const qsizetype backslash = name.indexOf(QLatin1Char('\\'));
    return backslash > 0 ? name.left(backslash) : kUnknown;
}

QString GetDnsDomainName()
{
    const QString name = LoginName();
    const qsizetype at = name.lastIndexOf(QLatin1Char('@'));
    return at >= 0 && at + 1 < name.size() ? name.mid(at + 1) : kUnknown;
}

TCorporateDomainSettings CorporateDomainSettings()
{
    std::lock_guard lock(g_toolsMutex);
    return g_corporate;
}

void SetCorporateDomainSettings(const TCorporateDomainSettings& settings)
{
    std::lock_guard lock(g_toolsMutex);
    g_corporate = settings;
}

bool IsCorporateDomain(const QString& dnsDomain, const QString& samDomain,
                       const TCorporateDomainSettings& settings)
{
    if (dnsDomain != kUnknown && !settings.DnsDomain.isEmpty() &&
        dnsDomain.compare(settings.DnsDomain, Qt::CaseInsensitive) == 0)
        return true;
    if (dnsDomain != kUnknown || samDomain.isEmpty() || samDomain == kUnknown) return false;
    return samDomain == settings.SamDomainName || samDomain == settings.SamComputerName;
}

bool IsCorporateDomainUser()
{
    return IsCorporateDomain(GetDnsDomainName(), GetSamDomainName(), CorporateDomainSettings());
}
