#include "packages/PackageManagerXML.h"

#include "core/ExplorerNotifier.h"
#include "core/PathMacros.h"
#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/FormatterTBaseXML.h"
#include "model/ModelBaseServices.h"
#include "model/QuilHashList.h"
#include "packages/Package.h"
#include "packages/PackageFile.h"
#include "packages/PackageIntf.h"
#include "packages/ScriptLookup.h"
#include "packages/persistence/FormatterBinaryPackage.h"
#include "packages/persistence/PackageFormatterProxy.h"

#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kUserPackageFileName = QStringLiteral("My Package.zxg");
// Rounds of the "My Package is missing" question before loading goes on without the user package:
// an answer the user asked to be remembered would otherwise repeat the question for ever.
constexpr int kUserPackageAsks = 3;

QString QuotedName(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString WithoutTrailingDelimiter(QString folder)
{
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

QString PathOf(const QString& folder, const QString& fileName)
{
    return WithoutTrailingDelimiter(folder) + QLatin1Char('/') + fileName;
}

[[noreturn]] void RaisePackageError(const QString& text, const QString& details, int level)
{
    throw EQuilException(text, details, PackageLogCategory, level, 0);
}

struct TFolderEntry {
    QString FileName;
    QString Folder;
};

} // namespace

TPackageManagerXML::TPackageManagerXML(IQuilBase* owner, const QByteArray& scriptClassName)
    : TPackageManager(owner, scriptClassName)
{
}

TPackageManagerXML::~TPackageManagerXML() = default;

com::Ptr<IQuilBase> TPackageManagerXML::CreateNewObjectByFactory(std::int32_t objectType,
                                                                 const QByteArray& factoryName, bool temp,
                                                                 bool init)
{
    if (objectType == PackageObjectType::Package)
        return CreateObjectOfClass(BaseClassOf<TPackageFile>(), temp, init, factoryName);
    return TPackageManager::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

QString TPackageManagerXML::GetSystemPackageFolder()
{
    return ExpandPathMacros(QStringLiteral("[EXEDIR]..\\Packages\\System\\"));
}

QString TPackageManagerXML::GetUserPackageFolder()
{
    const auto source = PackageManagerServices().GetUserPackagePath;
    return source ? source() : QString();
}

QString TPackageManagerXML::GetDefaultUserPackageFile()
{
    return PathOf(ExpandPathMacros(QStringLiteral("[EXEDIR]..\\Packages\\User\\")), kUserPackageFileName);
}

// ---- the folders ---------------------------------------------------------------------------------

void TPackageManagerXML::LoadPackagesFromFolders()
{
    const QString systemFolder = GetSystemPackageFolder();
    WritePackageStartLog(QStringLiteral("After Complete Variable Path ") + QuotedName(systemFolder));
    if (systemFolder.isEmpty() || !QDir(systemFolder).exists())
        throw EQuilException(QStringLiteral("Path to System Packages") + systemFolder +
                             QStringLiteral("doesn't exist. Application will be aborted."));
    WritePackageStartLog(QStringLiteral("Before Load Systems Packages from Path"));
    LoadFolder(systemFolder, QStringLiteral("*"));
    WritePackageStartLog(QStringLiteral("After Load Systems Packages from Path"));

    const QString userFolder = GetUserPackageFolder();
    if (userFolder.isEmpty() || !QDir(userFolder).exists()) {
        rtl::Ui().MessageDlg({QStringLiteral("User package path '") + userFolder +
                                  QStringLiteral("' doesn't exist. User packages will not be loaded!"),
                              rtl::MsgDlgType::Warning, rtl::mbOK});
        return;
    }
    WritePackageStartLog(QStringLiteral("Before Load Users Packages from Path"));
    LoadFolder(userFolder, QStringLiteral("*"));
    EnsureUserPackage(userFolder);

    WritePackageStartLog(QStringLiteral("Before Move My Package"));
    const int user = FPackageList->IndexOfId(UserPackageId());
    const int last = FPackageList->GetCount() - 1;
    if (user >= 0 && user != last) {
        FPackageList->Move(user, last);
        FPackageList->Move(last - 1, user);
    }
    StartFolderWatcher();
}

void TPackageManagerXML::EnsureUserPackage(const QString& userFolder)
{
    const QString target = PathOf(userFolder, kUserPackageFileName);
    const auto giveUp = [&](const QString& reason) {
        GlobalLog->AddMessage(QStringLiteral("Package \"My Package\" has not been loaded."), reason,
                              PackageLog::Category, PackageLog::Error, 0, false);
        rtl::Ui().MessageDlg({QStringLiteral("Package \"My Package\" has not been loaded.\r\n") + reason,
                              rtl::MsgDlgType::Warning, rtl::mbOK});
    };
    for (int round = 0; !FindPackage(UserPackageId()); ++round) {
        if (round == kUserPackageAsks) {
            giveUp(QStringLiteral("Package \"My Package\" hasn't been found in path \"%1\". New items cannot "
                                  "be created until it is there.")
                       .arg(userFolder));
            return;
        }
        const int answer = rtl::Ui().MessageDlg(
            {QStringLiteral(
                 "Package \"My Package\" hasn't been found in path \"%1\". This package is required "
                 "for proper performance of application. Do you want to copy default package \"My "
                 "Package\" from the installation to path \"%1\"? If your user package \"My "
                 "Package\" is located in another path, copy it now to path \"%1\" and click "
                 "\"No\".")
                 .arg(userFolder),
             rtl::MsgDlgType::Warning, rtl::mbYes | rtl::mbNo});
        if (answer == rtl::mrYes) {
            const QString source = GetDefaultUserPackageFile();
            if (!QFileInfo::exists(source)) {
                giveUp(
                    QStringLiteral("The default package \"%1\" does not exist, so it could not be copied to "
                                   "\"%2\".")
                        .arg(source, target));
                return;
            }
            QFile::remove(target);
            if (QFileInfo::exists(target) || !QFile::copy(source, target)) {
                giveUp(QStringLiteral("The default package \"%1\" could not be copied to \"%2\".")
                           .arg(source, target));
                return;
            }
            // The copy replaced a file of that name, which may have been read with another id.
            RemovePackageOfFile(userFolder, kUserPackageFileName);
            LoadFolder(userFolder, QStringLiteral("My Package"));
            if (!FindPackage(UserPackageId())) {
                giveUp(QStringLiteral("The package copied to \"%1\" does not have the id of \"My Package\".")
                           .arg(target));
                return;
            }
            return;
        }
        RemovePackageOfFile(userFolder, kUserPackageFileName);
        LoadFolder(userFolder, QStringLiteral("My Package"));
    }
}

void TPackageManagerXML::RemovePackageOfFile(const QString& folder, const QString& fileName)
{
    const QString path = QFileInfo(PathOf(folder, fileName)).absoluteFilePath();
    for (int i = FPackageList->GetCount() - 1; i >= 0; --i) {
        const auto file = com::Query<IPackageFile>(FPackageList->Get(i));
        if (file && QFileInfo(PathOf(file->GetFolder(), file->GetFileName())).absoluteFilePath() == path)
            RemovePackageAt(i);
    }
}

void TPackageManagerXML::RemovePackageAt(int index)
{
    const auto package = com::Query<IQuilBase>(FPackageList->Get(index));
    FPackageList->Delete(index);
    FAllObjects->Remove(package.get());
    if (package) package->Remove(Self());
}

void TPackageManagerXML::LoadFolder(const QString& folder, const QString& mask)
{
    if (folder.isEmpty() || !QDir(folder).exists()) return;
    const QString base = WithoutTrailingDelimiter(folder);
    std::vector<TFolderEntry> entries;
    for (const char* extension : {"zxg", "zbg"}) {
        const QString suffix = QLatin1Char('.') + QLatin1String(extension);
        const QStringList names =
            QDir(base).entryList({mask + suffix}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& name : names)
            if (name.endsWith(suffix, Qt::CaseInsensitive)) entries.push_back({name, base});
    }

    // A package that cannot be read is left out; the others load and the program starts.
    std::vector<com::Ptr<IUnknown>> parsed(entries.size());
    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        const QString path = PathOf(entry.Folder, entry.FileName);
        WritePackageStartLog(QStringLiteral("Before Load From File ") + QuotedName(path));
        try {
            parsed[static_cast<std::size_t>(i)] = ParsePackageFile(entry.Folder, entry.FileName);
        } catch (const std::exception& e) {
            RefusePackageFile(path, PackageErrorText(e));
        }
        WritePackageStartLog(QStringLiteral("After Load From File ") + QuotedName(path));
    }

    for (int i = static_cast<int>(entries.size()) - 1; i >= 0; --i) {
        const auto& entry = entries[static_cast<std::size_t>(i)];
        if (!parsed[static_cast<std::size_t>(i)]) continue;
        WritePackageStartLog(QStringLiteral("Before Deserialize Package"));
        try {
            BuildPackage(parsed[static_cast<std::size_t>(i)].get(), entry.Folder, entry.FileName);
        } catch (const EDuplPackageId& e) {
            const auto loaded = e.Package();
            const auto loadedFile = com::Query<IPackageFile>(loaded);
            const QString loadedName = loaded ? loaded->GetName() : QString();
            const QString loadedFileName = loadedFile ? loadedFile->GetFileName() : QString();
            RaisePackageError(
                QStringLiteral("Duplicate id of packages \"%1\" and \"%2\"!\r\n\r\nRemove one of the "
                               "following files:\r\n%3 or %2")
                    .arg(loadedName, entry.FileName, loadedFileName),
                QString(), PackageLog::Error);
        } catch (const std::exception& e) {
            RefusePackageFile(PathOf(entry.Folder, entry.FileName),
                              QStringLiteral("Package '%1' can't be loaded\r\n(inconsistence of data)\r\n")
                                      .arg(entry.FileName) +
                                  PackageErrorText(e));
        }
        WritePackageStartLog(QStringLiteral("After Deserialize Package"));
    }
    WritePackageStartLog(QStringLiteral("After Load - LoadPackagesFromPath"));
}

com::Ptr<IUnknown> TPackageManagerXML::ParsePackageFile(const QString& folder, const QString& fileName)
{
    const QString cannotBeLoaded = QStringLiteral("Package '%1' cannot be loaded\r\n").arg(fileName);
    if (IsBinaryPackageFileName(fileName)) {
        // Only read here; the package is made from the bytes when it is built.
        const auto formatter = Create<TFormatterBinaryPackage>();
        if (!formatter->LoadFile(PathOf(folder, fileName)))
            RaisePackageError(cannotBeLoaded + QStringLiteral("(the file cannot be read)"), QString(),
                              PackageLog::Error);
        return com::Ptr<IUnknown>(static_cast<IFormatterBinaryPackage*>(formatter.get()));
    }
    const auto formatter = Create<TFormatterTBaseXML>();
    bool read = false;
    QString details;
    try {
        read = formatter->LoadFromFile(PathOf(folder, fileName));
    } catch (const std::exception& e) {
        details = PackageErrorText(e);
    }
    if (!read)
        RaisePackageError(cannotBeLoaded + QStringLiteral("(Error in XML format)"), details,
                          PackageLog::Error);
    return com::Ptr<IUnknown>(static_cast<IFormatterXML*>(formatter.get()));
}

com::Ptr<IQuilBase> TPackageManagerXML::BuildPackage(IUnknown* parsed, const QString& folder,
                                                     const QString& fileName)
{
    const auto formatter = com::Query<IFormatter>(parsed);
    if (!formatter) return nullptr;
    // A package filed before its reading failed must not stay as if it had loaded.
    const int filed = FPackageList->GetCount();
    com::Ptr<IQuilBaseSerializable> read;
    try {
        read = formatter->Deserialize(static_cast<IQuilBaseSerializable*>(this));
    } catch (...) {
        for (int i = FPackageList->GetCount() - 1; i >= filed; --i)
            RemovePackageAt(i);
        throw;
    }
    const auto package = com::Query<IQuilBase>(read);
    const auto file = com::Query<IPackageFile>(read);
    if (!package || !file || package->GetObjectType() != PackageObjectType::Package) {
        if (package) package->Remove(Self());
        throw EQuilException(QStringLiteral("The file holds no package."));
    }
    file->SetFileName(fileName);
    file->SetFolder(folder);
    file->SetFormatter(parsed);
    return package;
}

void TPackageManagerXML::RefusePackageFile(const QString& path, const QString& reason)
{
    ReportPackageNotLoaded(nullptr, QStringLiteral("Package file \"%1\" has not been loaded.").arg(path),
                           reason);
}

// ---- basic contents ------------------------------------------------------------------------------

void TPackageManagerXML::LoadBasicPackageContents(const std::vector<GUID>& ids)
{
    std::vector<com::Ptr<IPackage>> work;
    const auto removePackage = [this](IPackage* package) {
        FPackageList->Remove(package);
        FAllObjects->Remove(package);
        package->Remove(Self());
    };
    for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
        const auto package = FindPackage(*it);
        const auto internal = com::Query<_IPackage>(package);
        if (!package || !internal || !internal->GetEnabled() || package->IsNull()) continue;
        work.push_back(package);
        const QString name = package->GetName();
        WritePackageStartLog(QStringLiteral("Before Package ") + QuotedName(name) +
                             QStringLiteral(" Load External Class Definitions"));
        try {
            package->LoadExtQuilAOClassDefs();
        } catch (const std::exception& e) {
            const QString details = PackageErrorText(e);
            removePackage(package.get());
            work.pop_back();
            ReportPackageNotLoaded(package.get(),
                                   QStringLiteral("Basic definition of package can't be loaded!") + name,
                                   details, PackageLog::FatalError);
        }
        WritePackageStartLog(QStringLiteral("After Package ") + QuotedName(name) +
                             QStringLiteral(" Load External Class Definitions"));
    }
    for (auto it = work.begin(); it != work.end();) {
        const auto package = *it;
        const QString name = package->GetName();
        WritePackageStartLog(QStringLiteral("Before Loading Basic Contant of Pacakge ") + QuotedName(name));
        try {
            package->LoadBasicContents();
            ++it;
        } catch (const std::exception& e) {
            const QString details = PackageErrorText(e);
            removePackage(package.get());
            it = work.erase(it);
            ReportPackageNotLoaded(package.get(),
                                   QStringLiteral("Contant of package cannot be loaded.") + name, details,
                                   PackageLog::FatalError);
        }
        WritePackageStartLog(QStringLiteral("After Loading Basic Contant of Package ") + QuotedName(name));
    }
    const auto& services = PackageManagerServices();
    if (!services.AcceptsModelDef || !services.RegisterModelDef) return;
    for (const auto& package : work) {
        const auto objects = package->GetObjects();
        for (int i = 0; objects && i < objects->GetCount(); ++i) {
            const auto item = com::Query<IQuilBase>(objects->Get(i));
            if (item && com::Query<IModelDef>(item) && services.AcceptsModelDef(item.get()))
                services.RegisterModelDef(item.get());
        }
    }
}

// ---- the folder watcher --------------------------------------------------------------------------

void TPackageManagerXML::StopFolderWatcher()
{
    FNotifier.reset();
}

void TPackageManagerXML::StartFolderWatcher()
{
    FNotifier = std::make_unique<TExplorerNotifierPackages>();
    WritePackageStartLog(QStringLiteral("After Create Explorer Notifier"));
    FNotifier->OnFolderChanged = [this](TExplorerNotifier*) { RefreshReadOnlyStates(); };
    try {
        FNotifier->SetActive(true);
    } catch (const std::exception&) {
        GlobalLog->AddMessage(
            QStringLiteral("Erorr during initialization of Explorer Notifier for packages."),
            QStringLiteral("Explorer Notifier detects changes in properties of files (packages) on a disk "
                           "(changes of the Read-only attribute). The error in Explorer Notifier might cause "
                           "that the changes will not be detected properly by Brinn Data Voruriz."),
            PackageLog::Category, PackageLog::Error, 0, false);
    }
}

void TPackageManagerXML::RefreshReadOnlyStates()
{
    const auto sender = GetMessageSender();
    for (int i = 0; i < FPackageList->GetCount(); ++i) {
        const auto package = com::Query<IPackage>(FPackageList->Get(i));
        if (!package || !package->RefreshReadOnly() || !sender) continue;
        sender->ObjectMessage(GetSenderKey(), package->GetId(), GetId(), com::NullGuid,
                              PackageObjectType::Package, 21, 3);
    }
}

// ---- start-up ------------------------------------------------------------------------------------

com::Ptr<TPackageManagerXML> CreatePackageManager(int (*compare)(const QString&, const QString&))
{
    SetPackageStartLogWriter(PackageManagerServices().WriteStartLog);
    const auto manager = Create<TPackageManagerXML>(nullptr, QByteArray());
    PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
    InitializePackageUnit(compare);
    return manager;
}

void DestroyPackageManager()
{
    const auto manager = PackageManager;
    if (const auto base = com::Query<IQuilBase>(manager)) {
        base->Remove(base.get());
        if (const auto internal = com::Query<_IQuilBaseInternal>(base)) internal->ReleaseTree();
    }
    FinalizePackageUnit();
}
