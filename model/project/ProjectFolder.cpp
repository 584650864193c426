#include "model/project/ProjectFolder.h"

#include "core/PathTools.h"
#include "model/QuilListOfLists.h"
#include "model/RootBase.h"
#include "model/project/ProjectFileWrapper.h"
#include "model/project/ProjectServices.h"
#include "scripting/InvalidCast.h"
#include "scripting/ThreadSaveDialogs.h"

#include <QDir>
#include <QFileInfo>

// ---- what the project and its folders share ------------------------------------------------------

void TProjectHolderLists::Create(IQuilList* ownedLists)
{
    const auto make = [ownedLists](const char* name) {
        com::Ptr<IQuilList> list(::Create<TQuilNamedObjectList>().get());
        list->SetName(QString::fromLatin1(name));
        ownedLists->Add(list.get());
        return list;
    };
    // The writers walk the owned lists in this order.
    Files = make("Files");
    Folders = make("Folders");
    Models = make("Models");
}

com::Ptr<IQuilList> TProjectHolderLists::ListFor(std::int32_t objectType) const
{
    switch (objectType) {
    case ProjectObjectType::Folder:
        return Folders;
    case ProjectObjectType::FileWrapper:
        return Files;
    case ProjectObjectType::ModelWrapper:
        return Models;
    default:
        return nullptr;
    }
}

com::Ptr<IQuilBase> TProjectHolderLists::CreateChild(TBase& holder, std::int32_t objectType,
                                                     const QByteArray& factoryName, bool temp, bool init)
{
    switch (objectType) {
    case ProjectObjectType::Folder:
        return holder.CreateObjectOfClass(BaseClassOf<TProjectFolder>(), temp, init, factoryName);
    case ProjectObjectType::FileWrapper:
        return holder.CreateObjectOfClass(BaseClassOf<TProjectFileWrapper>(), temp, init, factoryName);
    case ProjectObjectType::ModelWrapper:
        return holder.CreateObjectOfClass(BaseClassOf<TProjectModelWrapper>(), temp, init, factoryName);
    default:
        holder.RaiseCannotCreateInternal(objectType);
    }
    return nullptr; // not reached: the virtual call above always throws
}

namespace {

template <class I, class F> com::Ptr<IQuilBase> FirstIn(IQuilList* list, F&& found)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (const auto item = com::Query<I>(list->Get(i)))
            if (auto result = found(item.get())) return result;
    return nullptr;
}

} // namespace

com::Ptr<IQuilBase> TProjectHolderLists::FindFileWrapper(const QString& path) const
{
    const auto samePath = [&path](IProjectFileBaseWrapper* wrapper) -> com::Ptr<IQuilBase> {
        return SameProjectPath(wrapper->GetFullPath(), path) ? com::Ptr<IQuilBase>(wrapper) : nullptr;
    };
    if (auto found = FirstIn<IProjectFileBaseWrapper>(Files.get(), samePath)) return found;
    if (auto found = FirstIn<IProjectFileBaseWrapper>(Models.get(), samePath)) return found;
    return FirstIn<IProjectFolder>(Folders.get(),
                                   [&path](IProjectFolder* folder) { return folder->FindFileWrapper(path); });
}

com::Ptr<IQuilBase> TProjectHolderLists::FindFolderByPath(const QString& path) const
{
    return FirstIn<IProjectDiscLocation>(
        Folders.get(), [&path](IProjectDiscLocation* folder) { return folder->FindFolderByPath(path); });
}

com::Ptr<IProjectEx> ProjectOf(IQuilBase* object)
{
    return object ? com::Query<IProjectEx>(object->GetRoot()) : nullptr;
}

bool SameProjectPath(const QString& a, const QString& b)
{
    // Names on disk are case-sensitive.
    return NormalizePathSeparators(a) == NormalizePathSeparators(b);
}

// ---- TProjectFolder ----------------------------------------------------------------------------

TProjectFolder::TProjectFolder(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Folder"));
    FLists.Create(FOwnedLists.get());
}

void* TProjectFolder::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IProjectFolder, IProjectFolderBase, IProjectFileState, IProjectDiscLocation>(
                this, iid))
        return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TProjectFolder::CreateNewObjectByFactory(std::int32_t objectType,
                                                             const QByteArray& factoryName, bool temp,
                                                             bool init)
{
    return TProjectHolderLists::CreateChild(*this, objectType, factoryName, temp, init);
}

void TProjectFolder::AddChildToList(IQuilBase* object)
{
    if (const auto list = FLists.ListFor(object->GetObjectType()))
        list->Add(object);
    else
        TBase::AddChildToList(object);
}

QString TProjectFolder::GenerateChildName(IQuilBase* child)
{
    if (!child || child->GetObjectType() != ProjectObjectType::Folder) return QString();
    const auto project = ProjectOf(Self());
    return project ? project->GenerateNameWithKey(child, FLists.Folders.get(), Self()) : QString();
}

QString TProjectFolder::AdjustNewName(const QString& name, std::int32_t objectType)
{
    if (objectType != ProjectObjectType::Folder) return QString();
    return MakeUniqueName(name, FLists.Folders.get());
}

bool TProjectFolder::IsUnderVersionControl()
{
    const auto project = ProjectOf(Self());
    if (!project || project->GetVCSType() == 0) return false;
    return IsSubPath(GetPath(), project->GetWorkingDirFull());
}

QString TProjectFolder::GetTreePath()
{
    QString path;
    com::Ptr<IQuilBase> folder(Self());
    while (folder && folder->GetObjectType() == ProjectObjectType::Folder) {
        path = QStringLiteral("/%1%2").arg(folder->GetName(), path);
        folder = folder->GetOwner();
    }
    return path;
}

QString TProjectFolder::GetPath()
{
    const auto owner = com::Query<IProjectDiscLocation>(FOwner);
    return (owner ? owner->GetPath() : QString()) + QLatin1Char('/') + GetName();
}

com::Ptr<IQuilBase> TProjectFolder::FindFolderByPath(const QString& path)
{
    if (SameProjectPath(path, GetPath())) return com::Ptr<IQuilBase>(Self());
    return FLists.FindFolderByPath(path);
}

void TProjectFolder::Delete()
{
    const QString path = GetPath();
    const auto project = ProjectOf(Self());
    if (project && QFileInfo(path).isDir()) {
        const int answer = ThreadSafeMessageDlg(
            QStringLiteral(
                "Would you like to delete folder\n\r\"%1\"\n\rand all it's subfolder from File System?")
                .arg(path),
            rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0);
        if (answer == rtl::mrYes && !DeleteProjectFolderTree(path, project->GetPath()))
            ThreadSafeMessageDlg(QStringLiteral("Error during delete folder."), rtl::MsgDlgType::Information,
                                 rtl::mbOK, 0);
    }
    TBase::Delete();
}

bool TProjectFolder::CreateDiskFolder()
{
    const QString path = GetPath();
    const auto project = ProjectOf(Self());
    if (!project || !IsInsideFolderOnDisk(path, project->GetPath())) return false;
    if (QFileInfo(path).isDir()) return true;
    return QDir().mkdir(path);
}

// ---- script members ----------------------------------------------------------------------------

namespace {

TProjectFolder& FolderOf(TQuilAO* object)
{
    return CheckedCast<TProjectFolder>(object);
}

} // namespace

void TProjectFolderFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Project Folder"));
    r.Property(
         "FileState", "{3F1A7C52-8E04-4B96-A2D1-5C7E9B0F4A31}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(FolderOf(object).GetFileState());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FolderOf(object).SetFileState(static_cast<std::uint8_t>(value.IntValue));
         })
        .Attributes({1});
    r.Property(
         "LockState", "{8B2D4E61-0A97-4C3F-B5E8-1D6A2C9F7B40}", Integer,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOIntegerValue(FolderOf(object).GetLockState());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FolderOf(object).SetLockState(static_cast<std::uint8_t>(value.IntValue));
         })
        .Attributes({1});
    r.Property(
         "Version", "{C6E09A13-5F28-4D7B-9E41-3B8F0D2A6C57}", WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(FolderOf(object).GetVersion());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FolderOf(object).SetVersion(QuilAOVariantText(value));
         })
        .Attributes({1});
    r.Property("FileWrappers", "{1D7B3F85-6C20-4A9E-8F13-E5A0C4B7D962}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValue(com::Query<IDispatch>(FolderOf(object).GetFileWrappers()).get());
               })
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TProjectFileWrapperFactory"});
    r.Property("Folders", "{A48E2C17-9B53-4F06-B7D2-0C6F1E8A3B95}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(FolderOf(object).GetFolders()).get());
               })
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TProjectFolderFactory"});
    r.Property("ModelWrappers", "{5C9F0B26-D3E4-4718-A06B-7E2D8F1C4A83}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value =
                       QuilAODispatchValue(com::Query<IDispatch>(FolderOf(object).GetModelWrappers()).get());
               })
        .ReadOnly()
        .Attributes({1, 2, 22, 52})
        .AllowedFactories({"TBaseFactory"});
}
