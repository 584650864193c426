#pragma once
// A project: a root of its own (undo history, message sender, default names) that groups model
// files and other files of one piece of work in a tree of folders mirroring the disk below the
// project folder. It may be put under Subversion; then it registers itself once with the
// version-control manager and is taken off again when version control is switched off.
//
// The password lives in memory only; the project file holds it sealed by the data-protection
// layer. The Subversion client folder is never the project's own: it is the application's.

#include "core/ObjectManager.h"
#include "model/ObjectNameProvider.h"
#include "model/RootBase.h"
#include "model/project/ProjectFolder.h"

#include <QString>

#include <cstdint>
#include <memory>

class TProjectFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TProjectFactory, TBaseFactory, "Project")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

namespace VCSType {
constexpr std::int32_t None = 0;
constexpr std::int32_t Subversion = 1;
} // namespace VCSType

class TProject : public TRootBase,
                 public virtual IProjectEx,
                 public virtual IProjectFileState,
                 public virtual IVCSBaseRepository,
                 public virtual IProjectDiscLocation {
public:
    TProject(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TProject() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TProject); }
    std::int32_t GetObjectType() override { return ProjectObjectType::Project; }
    QString GetObjectTypeName() override { return QStringLiteral("Project"); }
    QString GetNewObjectBaseName(std::int32_t) override { return QStringLiteral("Error 6"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    // Connects the provider of a project under version control after it was read.
    void ConsolidateReferences() override;
    void ReleaseReferences() override;
    GUID GetSenderKey() override { return FSenderKey; }
    com::Ptr<IMessageSender> GetMessageSender() override { return FMessageSender; }

    // --- IProjectFolderBase ---
    bool IsUnderVersionControl() override;
    com::Ptr<IQuilList> GetFileWrappers() override { return FLists.Files; }
    com::Ptr<IQuilList> GetFolders() override { return FLists.Folders; }
    com::Ptr<IQuilList> GetModelWrappers() override { return FLists.Models; }

    // --- IProject (the model's view) ---
    bool GetVersionControlFlag() override { return IsUnderVersionControl(); }

    // --- IProjectEx ---
    QString GetPath() override { return FPath; }
    void SetPath(const QString& path) override;
    com::Ptr<IUnknown> CreateEditObject(const GUID& id) override;
    std::int32_t GetVCSType() override { return FVCSType; }
    void SetVCSType(std::int32_t type) override { FVCSType = type; }
    QString GetUserName() override { return FUserName; }
    void SetUserName(const QString& name) override { FUserName = name; }
    QString GetPassword() override { return FPassword; }
    void SetPassword(const QString& password) override { FPassword = password; }
    QString GetWorkingDir() override { return FWorkingDir; }
    void SetWorkingDir(const QString& path) override;
    QString GetWorkingDirFull() override;
    QString GetEncryptedPassword() override;
    // A text that cannot be opened gives an empty password.
    void SetEncryptedPassword(const QString& text) override;
    bool GetMarkAsReadOnlyModelLocked() override { return FMarkAsReadOnlyModelLocked; }
    void SetMarkAsReadOnlyModelLocked(bool value) override { FMarkAsReadOnlyModelLocked = value; }
    QString GetSVNClientPath() override;
    QString GetSVNServerPath() override { return FSVNServerPath; }
    void SetSVNServerPath(const QString& path) override { FSVNServerPath = path; }
    bool GetSVNNonInteractive() override { return FSVNNonInteractive; }
    void SetSVNNonInteractive(bool value) override { FSVNNonInteractive = value; }
    bool GetSVNNoAuthCache() override { return FSVNNoAuthCache; }
    void SetSVNNoAuthCache(bool value) override { FSVNNoAuthCache = value; }
    bool IsInsideProjectFolder(const QString& path) override;
    QString GenerateNameWithKey(IQuilBase* object, IQuilList* list, IQuilBase* keyObject) override;
    QString GenerateNameInList(IQuilBase* object, IQuilList* list) override;
    com::Ptr<IQuilBase> FindFileWrapper(const QString& path) override { return FLists.FindFileWrapper(path); }
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }
    void AfterOpen() override;

    // --- IProjectDiscLocation ---
    com::Ptr<IQuilBase> FindFolderByPath(const QString& path) override;

    // --- IProjectFileState: a project has no state of its own ---
    QString GetFilePath() override { return FPath; }
    std::uint8_t GetFileState() override { return 0; }
    void SetFileState(std::uint8_t) override {}
    std::uint8_t GetLockState() override { return 0; }
    void SetLockState(std::uint8_t) override {}
    QString GetVersion() override { return FVersion; }
    void SetVersion(const QString& version) override { FVersion = version; }

    // --- IVCSBaseRepository ---
    com::Ptr<IVCSBaseProvider> GetProvider() override { return FProvider; }
    // Type 1 gives the project a new Subversion provider; any other type drops the provider. A
    // project with a provider is registered with the version-control manager, once.
    void ConnectProvider(std::int32_t vcsType) override;

    // The registration with the version-control manager's repository list. Registering twice or
    // unregistering a project that is not registered does nothing.
    void RegisterRepository();
    void UnregisterRepository();
    bool IsRegisteredRepository() const { return FRegistered; }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IMessageSender> FMessageSender;
    com::Ptr<IObjectManager> FObjectManager;
    com::Ptr<ILockManager> FLockManager;
    std::unique_ptr<TObjectNameProvider> FNameProvider;
    GUID FSenderKey;
    QString FFileName;
    TProjectHolderLists FLists;
    QString FPath;
    std::int32_t FVCSType = 0;
    QString FUserName;
    QString FPassword;
    QString FWorkingDir;
    bool FMarkAsReadOnlyModelLocked = false;
    QString FSVNServerPath;
    bool FSVNNonInteractive = false;
    bool FSVNNoAuthCache = false;
    com::Ptr<IVCSBaseProvider> FProvider;
    QString FVersion;
    bool FRegistered = false;
};

// A new project owned by owner (the application), as the application makes children of type 90:
// with an id, not filed anywhere, keeping its own undo history.
com::Ptr<TProject> NewProject(IQuilBase* owner, const QByteArray& scriptClassName, bool temp, bool init);
