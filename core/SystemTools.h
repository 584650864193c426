#pragma once
// Processes and questions about the system and the user.

#include <QString>
#include <QStringList>

#include <functional>

// Where the tools report what they must tell the user: short text, long text, category, message
// type and whether the message is shown in a dialog. Without one set, they go to the application log.
using TToolsMessageReporter = std::function<void(const QString& text, const QString& details, int category,
                                                 int messageType, bool showDialog)>;
void SetToolsMessageReporter(TToolsMessageReporter reporter);

// Starts the program with its arguments, each passed as it is (no shell), and returns at once.
// When the program cannot be started, reports errorFormat with its "%s" filled by the system's
// error text (category 1045, type 4, shown in a dialog) and answers false.
bool RunProcess(const QString& program, const QStringList& arguments, const QString& errorFormat);

// Never true here: the program does not run on that system version.
bool IsWindowsVista();
// True for a 32-bit program on a 64-bit system.
bool IsWow64();

// The domain parts of the login name: "DOMAIN\user" gives the SAM domain, "user@dns.domain" the DNS
// domain; "Unknown" when the name has no such part.
QString GetSamDomainName();
QString GetDnsDomainName();

// The names that mark a user of the maker's own network. Empty names match nothing.
struct TCorporateDomainSettings {
    QString DnsDomain;
    QString SamDomainName;
    QString SamComputerName;
};
TCorporateDomainSettings CorporateDomainSettings();
void SetCorporateDomainSettings(const TCorporateDomainSettings& settings);
bool IsCorporateDomain(const QString& dnsDomain, const QString& samDomain,
                       const TCorporateDomainSettings& settings);
bool IsCorporateDomainUser();
