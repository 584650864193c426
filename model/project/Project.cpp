#include "model/project/Project.h"

#include "core/PathTools.h"
#include "core/QuilLog.h"
#include "core/SixBitEncoding.h"
#include "model/EditObjectFactories.h"
#include "model/HistoryManager.h"
#include "model/project/ProjectServices.h"
#include "platform/dataprotection/DataProtection.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberAccessors.h"

#include <QFileInfo>

namespace {

// Stored paths never end in a separator.
QString WithoutTrailingSeparator(const QString& path)
{
    const QString normalized = NormalizePathSeparators(path);
    return normalized.isEmpty() ? normalized : normalized.left(normalized.size() - 1);
}

const QString kProjectRoot = QStringLiteral("[Project Root]");

} // namespace

TProject::TProject(IQuilBase* owner, const QByteArray& scriptClassName) : TRootBase(owner, scriptClassName)
{
    FLists.Create(FOwnedLists.get());
    FObjectManager = GlobalObjectManager;
    // A key of its own, as models have: the project's id changes when it is read.
    FSenderKey = com::CreateGuid();
    if (FObjectManager) {
        FLockManager = FObjectManager->GetLockManager(FSenderKey);
        FMessageSender = FObjectManager->GetMessageSender(FSenderKey);
    }
    FNameProvider = std::make_unique<TObjectNameProvider>();
    FHistoryManager =
        com::Ptr<IHistoryManager>(Create<THistoryManager>(static_cast<IQuilRootBase*>(this)).get());
    if (FMessageSender) FHistoryManager->Connect();
}

com::Ptr<TProject> NewProject(IQuilBase* owner, const QByteArray& scriptClassName, bool temp, bool init)
{
    const auto project = Create<TProject>(owner, scriptClassName);
    project->NewId();
    project->SetTempObj(temp);
    if (init) project->InitNewObject();
    return project;
}

TProject::~TProject()
{
    if (FObjectManager) {
        FObjectManager->RemoveMessageSender(FSenderKey);
        FObjectManager->RemoveLockManager(FSenderKey);
    }
}

void* TProject::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IProjectEx, IProject, IProjectFolderBase, IProjectFileState,
                                     IVCSBaseRepository, IProjectDiscLocation>(this, iid))
        return p;
    return TRootBase::GetInterface(iid);
}

void TProject::ReleaseReferences()
{
    UnregisterRepository();
    FProvider = nullptr;
    if (const auto history = std::move(FHistoryManager)) {
        history->Clear();
        history->Detach();
    }
    TRootBase::ReleaseReferences();
}

// ---- children ----------------------------------------------------------------------------------

com::Ptr<IQuilBase> TProject::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    return TProjectHolderLists::CreateChild(*this, objectType, factoryName, temp, init);
}

void TProject::AddChildToList(IQuilBase* object)
{
    if (const auto list = FLists.ListFor(object->GetObjectType()))
        list->Add(object);
    else
        TRootBase::AddChildToList(object);
}

QString TProject::GenerateChildName(IQuilBase* child)
{
    const auto list = child ? FLists.ListFor(child->GetObjectType()) : nullptr;
    if (!list) return QString();
    return FNameProvider->GetNewName(FBaseId, child, list.get());
}

QString TProject::AdjustNewName(const QString& name, std::int32_t objectType)
{
    const auto list = FLists.ListFor(objectType);
    return list ? MakeUniqueName(name, list.get()) : QString();
}

QString TProject::GenerateNameWithKey(IQuilBase* object, IQuilList* list, IQuilBase* keyObject)
{
    return FNameProvider->GetNewName(keyObject ? keyObject->GetId() : FBaseId, object, list);
}

QString TProject::GenerateNameInList(IQuilBase* object, IQuilList* list)
{
    return FNameProvider->GetNewName(FBaseId, object, list);
}

// ---- paths -------------------------------------------------------------------------------------

void TProject::SetPath(const QString& path)
{
    FPath = WithoutTrailingSeparator(path);
}

void TProject::SetWorkingDir(const QString& path)
{
    FWorkingDir = WithoutTrailingSeparator(path);
}

QString TProject::GetWorkingDirFull()
{
    if (FWorkingDir == kProjectRoot) return FPath;
    if (IsRelativePath(FWorkingDir)) return FPath + QLatin1Char('/') + FWorkingDir;
    return FWorkingDir;
}

bool TProject::IsUnderVersionControl()
{
    if (FVCSType == VCSType::None) return false;
    return IsSubPath(FPath, GetWorkingDirFull());
}

bool TProject::IsInsideProjectFolder(const QString& path)
{
    return IsSubPath(path, FPath) && QFileInfo(PathWithSlashes(path)).isDir();
}

com::Ptr<IQuilBase> TProject::FindFolderByPath(const QString& path)
{
    if (SameProjectPath(path, FPath)) return com::Ptr<IQuilBase>(Self());
    return FLists.FindFolderByPath(path);
}

QString TProject::GetSVNClientPath()
{
    const auto setting = ProjectServices().SVNClientPath;
    return setting ? setting() : QString();
}

void TProject::AfterOpen()
{
    if (!FWorkingDir.isEmpty()) {
        FWorkingDir = MakeRelativePath(FWorkingDir, FPath);
        if (FWorkingDir == QLatin1String(".")) FWorkingDir = kProjectRoot;
    }
    const QString client = GetSVNClientPath();
    if (!client.isEmpty() && !QFileInfo(PathWithSlashes(client)).isDir())
        GlobalLog->AddMessage(QStringLiteral("SVN Client Path \"%1\" doesn't exist.").arg(client), QString(),
                              0, 3, 0, false);
}

// ---- password ----------------------------------------------------------------------------------

QString TProject::GetEncryptedPassword()
{
    if (FPassword.isEmpty()) return QString();
    return SixBitEncode(dataprotection::ProtectData(FPassword.toUtf8()));
}

void TProject::SetEncryptedPassword(const QString& text)
{
    FPassword.clear();
    if (text.isEmpty()) return;
    try {
        FPassword = QString::fromUtf8(dataprotection::UnprotectData(SixBitDecode(text)));
    } catch (const dataprotection::EDataProtectionError&) {
        // Sealed with another user's key, or changed: the password has to be given again.
    }
}

// ---- version control ---------------------------------------------------------------------------

void TProject::RegisterRepository()
{
    if (FRegistered) return;
    if (const auto add = ProjectServices().AddRepository) add(static_cast<IVCSBaseRepository*>(this));
    FRegistered = true;
}

void TProject::UnregisterRepository()
{
    if (!FRegistered) return;
    FRegistered = false;
    if (const auto remove = ProjectServices().RemoveRepository)
        remove(static_cast<IVCSBaseRepository*>(this));
}

void TProject::ConnectProvider(std::int32_t vcsType)
{
    FProvider = nullptr;
    if (vcsType == VCSType::Subversion)
        if (const auto create = ProjectServices().CreateSubversionProvider) FProvider = create();
    if (!FProvider) return;
    FProvider->SetOptionsSource(static_cast<IProjectEx*>(this));
    RegisterRepository();
}

void TProject::ConsolidateReferences()
{
    TRootBase::ConsolidateReferences();
    if (FVCSType != VCSType::None) {
        ConnectProvider(FVCSType);
        RegisterRepository();
    }
}

// ---- edit objects ------------------------------------------------------------------------------

com::Ptr<IUnknown> TProject::CreateEditObject(const GUID& id)
{
    const auto object = FindObjectById(id);
    return object ? CreateRegisteredEditObject(0, Self(), object.get()) : nullptr;
}

// ---- script members ----------------------------------------------------------------------------

namespace {

TProject& ProjectOfValue(TQuilAO* object)
{
    return CheckedCast<TProject>(object);
}

template <com::Ptr<IQuilList> (TProject::*Get)()>
void GetList(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>((ProjectOfValue(object).*Get)()).get());
}

} // namespace

void TProjectFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using P = TProject;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Project"));
    r.Property("Path", "{2A6C8E01-4B3D-4F57-9A12-C8E0D6B4F3A9}", WideString, &WideTextGetter<&P::GetPath>,
               &TextSetter<&P::SetPath>);
    r.Property(
         "VCSType", "{7E1B3D95-0C28-4A64-B7F3-5D9E2A8C1B60}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(ProjectOfValue(object).GetVCSType());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             ProjectOfValue(object).SetVCSType(value.IntValue);
         })
        .Attributes({1});
    r.Property("UserName", "{C4F09A27-6E83-4B1D-95A0-3F7B2E6D8C14}", WideString,
               &WideTextGetter<&P::GetUserName>, &TextSetter<&P::SetUserName>)
        .Attributes({1});
    r.Property("EncryptedPassword", "{5B8D1F63-A2C9-4E07-8B34-D0E6F9A1C752}", WideString,
               &WideTextGetter<&P::GetEncryptedPassword>, &TextSetter<&P::SetEncryptedPassword>)
        .Attributes({1});
    r.Property("WorkingDir", "{E09C4A78-3D16-4F2B-A8E5-7B1D0C6F9A34}", WideString,
               &WideTextGetter<&P::GetWorkingDir>, &TextSetter<&P::SetWorkingDir>)
        .Attributes({1});
    // The client folder decides which program runs: it is the application's setting and is
    // neither stored in nor read from the project file.
    r.Property("SVNClientPath", "{91D7E2B4-58A0-4C3F-B6D1-2E9F4A7C0B85}", WideString,
               &WideTextGetter<&P::GetSVNClientPath>)
        .ReadOnly();
    r.Property("SVNServerPath", "{3C5A9E12-F740-4D8B-91C6-A4E2B7D0F368}", WideString,
               &WideTextGetter<&P::GetSVNServerPath>, &TextSetter<&P::SetSVNServerPath>)
        .Attributes({1});
    r.Property("SVNNonInteractive", "{D6E2B085-1A9F-4C37-8E40-B5C3F1A9D726}", Boolean,
               &BooleanGetter<&P::GetSVNNonInteractive>, &BooleanSetter<&P::SetSVNNonInteractive>)
        .Attributes({1});
    r.Property("SVNNoAuthCache", "{48B1F7C3-9E05-4A2D-B6F8-0C7E3D5A1B92}", Boolean,
               &BooleanGetter<&P::GetSVNNoAuthCache>, &BooleanSetter<&P::SetSVNNoAuthCache>)
        .Attributes({1});
    r.Property("MarkAsReadOnlyModelLocked", "{A7F30C58-2B64-4E91-8D0A-E6C1B9F4D237}", Boolean,
               &BooleanGetter<&P::GetMarkAsReadOnlyModelLocked>,
               &BooleanSetter<&P::SetMarkAsReadOnlyModelLocked>)
        .Attributes({1});
    r.Property("Folders", "{0E9B6D24-7C31-4F85-A2E9-5D8F1B3C6A07}", Dispatch, &GetList<&P::GetFolders>)
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TProjectFolderFactory"});
    r.Property("FileWrappers", "{B2C84F19-6A07-4D3E-95B1-8E0A2F7C4D63}", Dispatch,
               &GetList<&P::GetFileWrappers>)
        .Caption("Files")
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TProjectFileWrapperFactory"});
    r.Property("ModelWrappers", "{6F3D0A85-C9E2-4B17-80D4-1A7B5E9C2F38}", Dispatch,
               &GetList<&P::GetModelWrappers>)
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TProjectModelWrapperFactory"});
}
