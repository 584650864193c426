#include "app/config/InstallationEntry.h"

#include "app/StartLog.h"
#include "app/config/ConfigDriver.h"
#include "app/config/FFirstRun1.h"
#include "app/config/FFirstRun2.h"
#include "app/config/XmlFile.h"
#include "core/CurrentInstallation.h"
#include "core/GuidTools.h"
#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/msxml/Document.h"
#include "platform/registry/Registry.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/UiPort.h"
#include "platform/vcl/QtUiPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <algorithm>
#include <map>

TInstallationEntry* InstallationEntry = nullptr;

namespace {

const QString kRecordFileName = QStringLiteral("InstallationInfo.xml");
const QString kOldGenerationName = QStringLiteral("Installation of version 3.2 and previous");
const QString kStandardName = QStringLiteral("Standard Installation");
constexpr int kStartUpCategory = 1006;
constexpr int kWarning = 3;

// Settings that name folders of their installation: a copied configuration falls back to the new
// installation's defaults for them.
const QStringList kApplicationPathSettings = {
    QStringLiteral("PackagePath"),
    QStringLiteral("ModelPath"),
    QStringLiteral("MetaModelPath"),
    QStringLiteral("DownloadDir"),
    QStringLiteral("ServersFile"),
    QStringLiteral("VersionsFile"),
    QStringLiteral("AliasesPath"),
    QStringLiteral("HTMLPath"),
    QStringLiteral("RTFPath"),
    QStringLiteral("PDFPath"),
    QStringLiteral("SelectedOTPsPath"),
    QStringLiteral("StylesPath"),
    QStringLiteral("GenerateSQLFilename"),
    QStringLiteral("LogFileName"),
    QStringLiteral("LocalLogFileName"),
    QStringLiteral("XSLTransformationPath"),
    QStringLiteral("XSLFilesPath"),
    QStringLiteral("NCPath"),
    QStringLiteral("GalleryPath"),
    QStringLiteral("ConvertorOptionsPath"),
    QStringLiteral("ProjectPath"),
    QStringLiteral("ScriptPath"),
};
const QStringList kServerPathSettings = {QStringLiteral("LogDir"), QStringLiteral("ProjectDir"),
                                         QStringLiteral("ProjectsFile"), QStringLiteral("UsersFile")};
const QStringList kVersionManagerSettings = {QStringLiteral("DownloadDir"), QStringLiteral("ServersFile"),
                                             QStringLiteral("VersionsFile")};

TFirstRunDialogDriver g_dialogDriver;

void Warn(const QString& text, const QString& details)
{
    GlobalLog->AddMessage(text, details, kStartUpCategory, kWarning, 0, false);
}

QString OldConfigsFolder()
{
    return InstallationsRootFolder() + QStringLiteral("Configs/");
}

QString OldVersionManagerFolder()
{
    return InstallationsRootFolder() + QStringLiteral("VersionManager/");
}

QString CurrentVersionManagerFolder()
{
    return ExpandPathMacros(
        QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]VersionManager\\"));
}

void FindElements(const msxml::Node& node, const QString& tag, std::vector<msxml::Node>& found)
{
    for (const msxml::Node& child : node.ChildNodes()) {
        if (child.Type() != msxml::NodeType::Element) continue;
        if (child.NodeName() == tag) found.push_back(child);
        FindElements(child, tag, found);
    }
}

// The installation numbers listed under "Installations" from 0 up to the counter, in increasing
// order. Only values named by a number in decimal count.
std::map<int, QString> ListedInstallations(const registry::Registry& installations, int counter)
{
    std::map<int, QString> listed;
    for (const QString& name : installations.GetValueNames()) {
        bool ok = false;
        const int n = name.toInt(&ok, 10);
        if (!ok || n < 0 || n > counter || QString::number(n) != name) continue;
        listed.emplace(n, installations.ReadString(name));
    }
    return listed;
}

// Opens "Installations" and reads its counter; false when the key or the counter is missing.
bool OpenInstallations(registry::Registry& installations, int& counter)
{
    installations.SetRootKey(registry::Hive::LocalMachine);
    if (!installations.OpenKeyReadOnly(QLatin1Char('\\') + InstallationsRegistryKey)) return false;
    if (!installations.ValueExists(QStringLiteral("InstallCounter"))) return false;
    counter = ConfigStrToInt(installations.ReadString(QStringLiteral("InstallCounter")));
    return true;
}

// Loads an existing XML file, lets `edit` change it and saves it. A file that does not load is left
// as it is, and said so in the log; a failed save raises.
template <class Edit> void EditXmlFile(const QString& fileName, Edit edit)
{
    if (!QFileInfo::exists(fileName)) return;
    msxml::Document document;
    QString error;
    if (!LoadXmlFile(document, fileName, error)) {
        Warn(QStringLiteral("File \"%1\" cannot be read as XML and is left as it is.").arg(fileName), error);
        return;
    }
    edit(document);
    if (!SaveXmlFile(document, fileName, error))
        throw EQuilException(QStringLiteral("File \"%1\" cannot be written.").arg(fileName), error, 1000, 4,
                             0);
}

// Removes the first child element of each name from the file's document element.
void RemoveSettings(const QString& fileName, const QStringList& names)
{
    EditXmlFile(fileName, [&](msxml::Document& document) {
        msxml::Node root = document.DocumentElement();
        for (const QString& name : names)
            if (const msxml::Node setting = root.ChildElement(name)) root.RemoveChild(setting);
    });
}

// In the text of every PATH element of the file, the first occurrence of the old root (either
// separator, any case) becomes the new root.
void ReplaceRoots(const QString& fileName, const QString& oldRoot, const QString& newRoot)
{
    EditXmlFile(fileName, [&](msxml::Document& document) {
        std::vector<msxml::Node> paths;
        FindElements(document.AsNode(), QStringLiteral("PATH"), paths);
        const QString from = PathWithSlashes(oldRoot);
        for (msxml::Node& path : paths) {
            const QString text = path.Text();
            const qsizetype at = PathWithSlashes(text).indexOf(from, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            path.SetText(text.left(at) + newRoot + text.mid(at + from.size()));
        }
    });
}

// Copies a folder into the target, keeping existing files; a missing source is nothing to copy.
bool CopyFolder(const QString& source, const QString& target, bool recursive, const QString& extension)
{
    if (!QFileInfo(PathWithSlashes(source)).isDir()) return true;
    if (CopyDirectoryTree(source, target, recursive, extension, false)) return true;
    Warn(QStringLiteral("Not every file of \"%1\" could be copied to \"%2\".").arg(source, target),
         QStringLiteral("The source folder is kept."));
    return false;
}

bool DeleteFolderTree(const QString& folder)
{
    const QString path = PathWithSlashes(folder);
    if (!QFileInfo(path).isDir()) return true;
    if (DeleteDirectoryTree(path)) return true;
    Warn(QStringLiteral("Folder \"%1\" could not be deleted.").arg(path), QString());
    return false;
}

// Escapes the text for an XML element; characters XML cannot hold become U+FFFD.
QString XmlEscaped(const QString& text)
{
    QString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            result += c;
            result += text[++i];
        } else if (u == '&') {
            result += QStringLiteral("&amp;");
        } else if (u == '<') {
            result += QStringLiteral("&lt;");
        } else if (u == '>') {
            result += QStringLiteral("&gt;");
        } else if (u == 0x9 || (u >= 0x20 && u <= 0xD7FF) || (u >= 0xE000 && u <= 0xFFFD)) {
            result += c;
        } else {
            result += QChar(QChar::ReplacementCharacter);
        }
    }
    return result;
}

QByteArray Utf16LeWithBom(const QString& text)
{
    QByteArray bytes("\xFF\xFE", 2);
    bytes.reserve(2 + text.size() * 2);
    for (QChar c : text) {
        bytes += static_cast<char>(c.unicode() & 0xFF);
        bytes += static_cast<char>(c.unicode() >> 8);
    }
    return bytes;
}

} // namespace

QString InstallationFolderKey(const QString& folder)
{
    return AddTrailingBackslash(QDir::cleanPath(PathWithSlashes(folder)));
}

QString InstallationsRootFolder()
{
    return GetAppDataFolder() + QStringLiteral("/Vexa Software/Brinn Data Voruriz/");
}

QString InstallationFolder(int number)
{
    return InstallationsRootFolder() + QStringLiteral("Installation %1/").arg(number);
}

QString CurrentConfigsFolder()
{
    return ExpandPathMacros(
        QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs\\"));
}

void SetFirstRunDialogDriver(TFirstRunDialogDriver driver)
{
    g_dialogDriver = std::move(driver);
}

void ShowFirstRunDialog(QDialog& dialog)
{
    if (g_dialogDriver) return g_dialogDriver(dialog);
    if (dynamic_cast<vcl::QtUiPort*>(&rtl::Ui())) {
        dialog.exec();
        return;
    }
    dialog.accept();
}

TInstallationEntry::TInstallationEntry() = default;

void TInstallationEntry::Initialize()
{
    WriteStartLog(QStringLiteral("Before GetInstallationNumber"));
    FInstallationNumber = GetInstallationNumber();
    // The first run copies into this installation's folders, which the path macros name.
    SetCurrentInstallation({QString(), FInstallationNumber});
    WriteStartLog(QStringLiteral("Before GetInstallationName"));
    FInstallationName = GetInstallationName();
    SetCurrentInstallation({FInstallationName, FInstallationNumber});
}

int TInstallationEntry::GetInstallationNumber()
{
    QString programFolder = GetExeDir();
    while (programFolder.size() > 1 && programFolder.endsWith(QLatin1Char('/')))
        programFolder.chop(1);
    WriteStartLog(QStringLiteral("GetInstallationNumber 1: ") + programFolder);
    // The program lies in the installation's "bin" folder.
    const QString installationFolder = InstallationFolderKey(programFolder + QStringLiteral("/.."));
    WriteStartLog(QStringLiteral("GetInstallationNumber 2: ") + installationFolder);

    registry::Registry installations;
    int counter = 0;
    if (!OpenInstallations(installations, counter)) return 0;
    for (const auto& [number, folder] : ListedInstallations(installations, counter))
        if (InstallationFolderKey(folder) == installationFolder) return number;
    return 0;
}

TInstallationEntry::TRecord TInstallationEntry::ReadInstallationInfo(int number, bool own)
{
    const QString fileName = InstallationFolder(number) + kRecordFileName;
    if (!QFileInfo::exists(fileName)) {
        if (own) FInstallationID = com::CreateGuid();
        return {};
    }
    msxml::Document document;
    QString error;
    if (!LoadXmlFile(document, fileName, error))
        throw EQuilException(QStringLiteral("Installation record \"%1\" cannot be read.").arg(fileName),
                             error, 1000, 4, 0);
    const msxml::Node root = document.DocumentElement();
    const msxml::Node version = root.ChildElement(QStringLiteral("VersionNumber"));
    TRecord record;
    record.Name = root.ChildElement(QStringLiteral("InstallationsName")).Text().trimmed();
    record.Version.Major = ConfigStrToInt(version.ChildElement(QStringLiteral("Major")).Text());
    record.Version.Minor = ConfigStrToInt(version.ChildElement(QStringLiteral("Minor")).Text());
    if (!own) return record;
    const QString id = root.ChildElement(QStringLiteral("InstallationID")).Text().trimmed();
    if (!id.isEmpty()) {
        FInstallationID = StrToGUIDDef(rtl::ToAnsi(id));
        return record;
    }
    FInstallationID = com::CreateGuid();
    if (!record.Name.isEmpty()) WriteInstallationInfo(record.Name);
    return record;
}

void TInstallationEntry::WriteInstallationInfo(const QString& name)
{
    const TShortVersion version = GetOwnShortVersion();
    const QStringList lines = {
        QStringLiteral("<InstallationInfo>"),
        QStringLiteral("  <InstallationsName>%1</InstallationsName>").arg(XmlEscaped(name)),
        QStringLiteral("  <VersionNumber>"),
        QStringLiteral("    <Major>%1</Major>").arg(version.Major),
        QStringLiteral("    <Minor>%1</Minor>").arg(version.Minor),
        QStringLiteral("  </VersionNumber>"),
        QStringLiteral("  <InstallationID>%1</InstallationID>").arg(com::GuidToString(FInstallationID)),
        QStringLiteral("</InstallationInfo>"),
    };
    const QString folder = InstallationFolder(FInstallationNumber);
    const QString fileName = folder + kRecordFileName;
    QString error;
    if (!QDir().mkpath(folder))
        error = QStringLiteral("The folder cannot be created.");
    else if (SaveFileContent(fileName,
                             Utf16LeWithBom(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")),
                             error))
        return;
    throw EQuilException(QStringLiteral("Installation record \"%1\" cannot be written.").arg(fileName), error,
                         1000, 4, 0);
}

bool TInstallationEntry::IsOldVersionInstalled()
{
    registry::Registry zmr(registry::Hive::LocalMachine);
    if (!zmr.OpenKeyReadOnly(QLatin1Char('\\') + ZmrRegistryKey)) return false;
    if (!zmr.ValueExists(QStringLiteral("InstallDir"))) return false;
    const QString program =
        InstallationFolderKey(zmr.ReadString(QStringLiteral("InstallDir"))) + QStringLiteral("Bin/ZMR.exe");
    if (!QFileInfo::exists(program)) return false;
    return GetFileShortVersion(program) == OldGenerationVersion;
}

QString TInstallationEntry::GetInstallationName()
{
    const TRecord own = ReadInstallationInfo(FInstallationNumber, true);
    if (!own.Name.isEmpty()) return own.Name;

    WriteStartLog(QStringLiteral("GetInstallationName 1: ") + own.Name);
    FFirstRun = true;
    registry::Registry installations;
    int counter = 0;
    if (!OpenInstallations(installations, counter)) return QString();
    // The counter came with the key; the steps below are logged as the installer's list is read.
    WriteStartLog(QStringLiteral("GetInstallationName 1.1"));
    const TShortVersion ownVersion = GetOwnShortVersion();
    WriteStartLog(QStringLiteral("GetInstallationName 1.2"));
    const std::map<int, QString> listed = ListedInstallations(installations, counter);
    WriteStartLog(QStringLiteral("GetInstallationName 1.3"));

    // Only installations with a record can be offered: their folders, in increasing number.
    std::vector<int> numbers;
    for (const QString& entry :
         QDir(InstallationsRootFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString prefix = QStringLiteral("Installation ");
        if (!entry.startsWith(prefix)) continue;
        bool ok = false;
        const int n = entry.mid(prefix.size()).toInt(&ok, 10);
        if (ok && n >= 0 && n <= counter && entry == prefix + QString::number(n)) numbers.push_back(n);
    }
    std::sort(numbers.begin(), numbers.end());
    std::vector<TInstallation> candidates;
    for (int n : numbers) {
        if (n == FInstallationNumber) continue;
        TRecord record;
        try {
            record = ReadInstallationInfo(n, false);
        } catch (const rtl::Exception& e) {
            // A damaged record of another installation does not stop this one: it is not offered.
            Warn(QStringLiteral("Installation record of installation %1 cannot be read.").arg(n),
                 e.Message());
            continue;
        }
        // Newer installations are never offered.
        if (record.Name.isEmpty() || CompareShortVersions(record.Version, ownVersion) > 0) continue;
        candidates.push_back({n, record.Name, listed.count(n) > 0, record.Version});
    }

    WriteStartLog(QStringLiteral("GetInstallationName 2"));
    if (QFileInfo(OldConfigsFolder()).isDir()) {
        FOldConfigsFound = true;
        FOldVersionInstalled = IsOldVersionInstalled();
        candidates.push_back({0, kOldGenerationName, FOldVersionInstalled, OldGenerationVersion});
    }

    WriteStartLog(QStringLiteral("GetInstallationName 3"));
    QString name;
    int choice = -1;
    if (candidates.size() == 1 && candidates.front().Version == OldGenerationVersion) {
        name = kStandardName;
        const int answer = rtl::Ui().MessageDlg(
            {QStringLiteral(
                 "Configuration of previous installation of Brinn Data Voruriz \"%1\"  has been found. "
                 "Do you want to use it in this new version?")
                 .arg(candidates.front().Name),
             rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0});
        if (answer == rtl::mrYes) choice = 0;
    } else {
        TFFirstRun1 first(candidates);
        ShowFirstRunDialog(first);
        choice = first.Choice();
        TFFirstRun2 second(candidates, choice);
        ShowFirstRunDialog(second);
        name = second.EdInstallationName->text().trimmed();
        FFirstRunDialogsShown = true;
    }
    if (choice >= 0) {
        TakeOver(candidates[static_cast<std::size_t>(choice)]);
        FSource = candidates[static_cast<std::size_t>(choice)];
    }

    WriteStartLog(QStringLiteral("GetInstallationName 4"));
    WriteInstallationInfo(name);
    return name;
}

void TInstallationEntry::TakeOver(const TInstallation& candidate)
{
    const bool oldGeneration = candidate.Version == OldGenerationVersion;
    if (candidate.Installed) {
        CopyConfigurationFrom(oldGeneration
                                  ? OldConfigsFolder()
                                  : InstallationFolder(candidate.Number) + QStringLiteral("Configs/"));
        return;
    }
    if (oldGeneration) {
        MoveConfigurationFrom(OldConfigsFolder());
        MoveVersionManagerFrom(OldVersionManagerFolder(), InstallationsRootFolder());
        return;
    }
    const QString root = InstallationFolder(candidate.Number);
    const bool configs = MoveConfigurationFrom(root + QStringLiteral("Configs/"));
    const bool versionManager = MoveVersionManagerFrom(root + QStringLiteral("VersionManager/"), root);
    // The old installation's folder goes only when all of it reached the new one.
    if (configs && versionManager)
        DeleteFolderTree(root);
    else
        Warn(QStringLiteral("Folder \"%1\" is kept: not all of its files could be moved.").arg(root),
             QString());
}

bool TInstallationEntry::ConfigurationCopiedFromInstalled() const
{
    return FFirstRun && FSource.Number != -1 && FSource.Installed;
}

QString TInstallationEntry::GetSourceApplicationConfigFile() const
{
    if (FSource.Number == -1) return QString();
    if (FSource.Version == OldGenerationVersion)
        return OldConfigsFolder() + QStringLiteral("Application.zxc");
    return InstallationFolder(FSource.Number) + QStringLiteral("Configs/Application.zxc");
}

bool CopyConfigurationFrom(const QString& folder)
{
    const QString target = CurrentConfigsFolder();
    QDir().mkpath(target);
    const bool copied = CopyFolder(folder, target, false, QStringLiteral(".zxc"));
    RemoveSettings(target + QStringLiteral("Application.zxc"), kApplicationPathSettings);
    RemoveSettings(target + QStringLiteral("ApplicationServer.zxc"), kServerPathSettings);
    return copied;
}

bool MoveConfigurationFrom(const QString& folder)
{
    const QString target = CurrentConfigsFolder();
    const bool moved = CopyFolder(folder, target, true, QString()) && DeleteFolderTree(folder);
    QFile::remove(target + QStringLiteral("ApplicationServer.zxc"));
    return moved;
}

bool MoveVersionManagerFrom(const QString& folder, const QString& oldRoot)
{
    const QString target = CurrentVersionManagerFolder();
    const bool moved = CopyFolder(folder, target, true, QString()) && DeleteFolderTree(folder);
    RemoveSettings(CurrentConfigsFolder() + QStringLiteral("Application.zxc"), kVersionManagerSettings);
    const QString newRoot = InstallationFolder(CurrentInstallation().Number);
    for (const QString& list : {QStringLiteral("Local/Versions.xml"), QStringLiteral("Server/Projects.xml")})
        ReplaceRoots(target + list, oldRoot, newRoot);
    return moved;
}
