#include "app/WorkingFolders.h"

#include "app/config/InstallationEntry.h"
#include "app/config/XmlFile.h"
#include "core/PathMacros.h"
#include "core/PathTools.h"
#include "platform/msxml/Document.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSettingsFolder =
    QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs\\");

// What follows the ensuring of a folder.
enum class TAfter { Nothing, CopyDefaultTree, CopyEnvironmentFiles, FileFolder, SampleGallery };

struct TWorkingFolder {
    const char* Setting; // empty: the folder has no setting
    const char* Default;
    TAfter After = TAfter::Nothing;
    const char* Source = nullptr; // the default tree below the program's folder
    bool Recursive = false;
};

const TWorkingFolder kWorkingFolders[] = {
    {"SelectedOTPsPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Selected OTPs\\",
     TAfter::CopyEnvironmentFiles, "[EXEDIR]..\\Configs\\"},
    {"ModelPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Models\\"},
    {"ProjectPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Projects\\"},
    {"PackagePath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Packages\\[ZMRVERSIONTYPEGUID]",
     TAfter::CopyDefaultTree, "[EXEDIR]..\\Packages\\User\\"},
    {"MetaModelPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Packages\\[ZMRVERSIONTYPEGUID]Metamodels\\",
     TAfter::CopyDefaultTree, "[EXEDIR]..\\Packages\\User\\Metamodels\\"},
    {"AliasesPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Connections\\"},
    {"StylesPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Styles\\", TAfter::CopyDefaultTree,
     "[EXEDIR]..\\Styles\\", true},
    {"XSLTransformationPath", "[CURRENTUSERZMRDOCUMENTS]Reports\\XSLT"},
    {"XSLFilesPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]XSL\\"},
    {"", "[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]VersionManager\\", TAfter::CopyDefaultTree,
     "[EXEDIR]..\\VersionManager\\", true},
    {"HTMLPath", "[CURRENTUSERZMRDOCUMENTS]Reports\\HTML"},
    {"RTFPath", "[CURRENTUSERZMRDOCUMENTS]Reports\\RTF"},
    {"PDFPath", "[CURRENTUSERZMRDOCUMENTS]Reports\\PDF"},
    {"GenerateSQLFilename", "[CURRENTUSERZMRDOCUMENTS]GeneratedScripts\\", TAfter::FileFolder},
    {"ScriptPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Scripts"},
    {"GalleryPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Galleries", TAfter::SampleGallery,
     "[EXEDIR]..\\Samples\\Galleries\\", true},
    {"ConvertorOptionsPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Convertor Options"},
    {"NCPath", "[CURRENTUSERZMRDOCUMENTS][INSTALLATIONNAME]Naming Conventions\\", TAfter::CopyDefaultTree,
     "[EXEDIR]..\\Naming Conventions\\", true},
};

// What the first run copies from the installation it took the configuration over from: the
// node below "/ApplicationConfig" of its settings, and this installation's folder by its setting.
struct TSourceCopy {
    const char* Setting;
    bool Recursive;
    const char* Extension;
};

const TSourceCopy kSourceCopies[] = {
    {"PackagePath", false, ""}, {"MetaModelPath", false, ""},        {"AliasesPath", true, ""},
    {"StylesPath", true, ""},   {"SelectedOTPsPath", false, ".zxo"},
};

// The settings of "Application.zxc" as the start-up reads them: the text of a child element of the
// root; empty when the file is missing or unreadable, or the element is missing.
class TPathsConfig {
public:
    explicit TPathsConfig(const QString& fileName)
    {
        QString error;
        FLoaded = LoadXmlFile(FDocument, fileName, error);
    }
    bool Loaded() const { return FLoaded; }
    QString Setting(const QString& name) const
    {
        if (!FLoaded) return QString();
        return FDocument.DocumentElement().ChildElement(name).Text();
    }
    // The text of "/<root>/<name>" when the root element has that name.
    QString Node(const QString& root, const QString& name) const
    {
        if (!FLoaded) return QString();
        const msxml::Node element = FDocument.DocumentElement();
        if (!element || element.NodeName() != root) return QString();
        const msxml::Node node = element.ChildElement(name);
        return node ? node.Text() : QString();
    }
    bool HasNode(const QString& root, const QString& name) const
    {
        if (!FLoaded) return false;
        const msxml::Node element = FDocument.DocumentElement();
        return element && element.NodeName() == root && element.ChildElement(name);
    }

private:
    msxml::Document FDocument;
    bool FLoaded = false;
};

void CopyTree(const QString& source, const QString& target, bool recursive, const QString& extension)
{
    // Single files that cannot be copied are not reported; the user's own files are never replaced.
    CopyDirectoryTree(ExpandPathMacros(source), AddTrailingBackslash(target), recursive, extension, false);
}

} // namespace

bool EnsureFolder(const QString& folder, QString& errorText)
{
    const QString path = PathWithSlashes(folder);
    if (QFileInfo(path).isDir()) return true;
    if (QDir().mkpath(path)) return true;
    errorText += kCrLf + folder + QStringLiteral(" cannot be created!");
    return false;
}

QString FolderOfFileSetting(const QString& fileName)
{
    qsizetype last = -1;
    for (qsizetype i = fileName.size() - 1; i >= 0; --i)
        if (IsPathSeparator(fileName[i]) || fileName[i] == QLatin1Char(':')) {
            last = i;
            break;
        }
    QString folder = fileName.left(last + 1);
    if (folder.size() >= 2 && IsPathSeparator(folder.back())) {
        const QChar before = folder[folder.size() - 2];
        if (before != QLatin1Char(':') && !IsPathSeparator(before)) folder.chop(1);
    }
    return folder;
}

QHash<QString, QString> CreateWorkingFolders()
{
    QString errorText;
    const QString settingsFolder = ExpandPathMacros(kSettingsFolder);
    EnsureFolder(settingsFolder, errorText);
    const TPathsConfig settings(settingsFolder + QStringLiteral("Application.zxc"));

    QHash<QString, QString> folders;
    for (const TWorkingFolder& entry : kWorkingFolders) {
        const QString setting = QString::fromLatin1(entry.Setting);
        QString value = setting.isEmpty() ? QString() : settings.Setting(setting);
        if (value.isEmpty()) value = QString::fromLatin1(entry.Default);
        // Stored paths may hold macros too; text without macros comes back as it was.
        const QString folder = ExpandPathMacros(value);
        if (!setting.isEmpty()) folders.insert(setting, folder);

        switch (entry.After) {
        case TAfter::Nothing:
            EnsureFolder(folder, errorText);
            break;
        case TAfter::CopyEnvironmentFiles:
            EnsureFolder(folder, errorText);
            CopyTree(QString::fromLatin1(entry.Source), settingsFolder, false, QStringLiteral(".zxe"));
            break;
        case TAfter::CopyDefaultTree:
            EnsureFolder(folder, errorText);
            CopyTree(QString::fromLatin1(entry.Source), folder, entry.Recursive, QString());
            break;
        case TAfter::FileFolder:
            EnsureFolder(FolderOfFileSetting(folder), errorText);
            break;
        case TAfter::SampleGallery: {
            EnsureFolder(folder, errorText);
            const QString sampleGallery = AddTrailingBackslash(folder) + QStringLiteral("Sample Gallery/");
            EnsureFolder(sampleGallery, errorText);
            CopyTree(QString::fromLatin1(entry.Source), sampleGallery, entry.Recursive, QString());
            break;
        }
        }
    }

    if (!errorText.isEmpty()) {
        const QString text =
            QStringLiteral("The following directories do not exists and cannot be created.") + kCrLf +
            QStringLiteral("The directories are necessary for Brinn Data Voruriz to run correctly.") + kCrLf +
            QStringLiteral("Do you still want to run Brinn Data Voruriz?") + kCrLf + kCrLf + errorText;
        if (rtl::Ui().MessageDlg({text, rtl::MsgDlgType::Error, rtl::mbYes | rtl::mbNo, 0}) != rtl::mrYes)
            throw rtl::Exception(errorText);
    }

    if (InstallationEntry && InstallationEntry->ConfigurationCopiedFromInstalled()) {
        const TPathsConfig source(InstallationEntry->GetSourceApplicationConfigFile());
        if (source.Loaded()) {
            const QString root = QStringLiteral("ApplicationConfig");
            for (const TSourceCopy& copy : kSourceCopies) {
                const QString node = QString::fromLatin1(copy.Setting);
                if (!source.HasNode(root, node)) continue;
                CopyTree(source.Node(root, node), folders.value(node), copy.Recursive,
                         QString::fromLatin1(copy.Extension));
            }
        }
    }
    return folders;
}
