#pragma once
// The interfaces of projects, their folders and their file and model wrappers. A project mirrors a
// folder tree on disk: the project path is the root folder, every project folder is the disk folder
// of its name below its owner's, and every wrapper's file lies in its owner's disk folder.
//
// The model keeps its own narrow views of a project and of a model wrapper (IProject and
// IProjectModelWrapper in model/ModelServices.h); the fuller faces here extend them.

#include "model/Base.h"
#include "model/ModelServices.h"

#include <QString>

#include <cstdint>

namespace ProjectObjectType {
constexpr std::int32_t Project = 90;
constexpr std::int32_t Folder = 91;
constexpr std::int32_t FileWrapper = 92;
constexpr std::int32_t ModelWrapper = 93;
} // namespace ProjectObjectType

// Model kinds a model wrapper knows by the extension of its file.
namespace ProjectModelType {
constexpr std::int32_t Physical = 2001;
constexpr std::int32_t Logical = 4003;
} // namespace ProjectModelType

// The project and its folders: holders of files, models and sub-folders.
struct IProjectFolderBase : virtual IQuilBase {
    ZMR_INTERFACE("{0B7C2E4D-6A31-4F58-9D0E-3C1A5B7E9F20}")
    virtual bool IsUnderVersionControl() = 0;
    virtual com::Ptr<IQuilList> GetFileWrappers() = 0;
    virtual com::Ptr<IQuilList> GetFolders() = 0;
    virtual com::Ptr<IQuilList> GetModelWrappers() = 0;
};

struct IProjectDiscLocation : virtual IUnknown {
    ZMR_INTERFACE("{5E2A9C71-3B84-4D6F-A1E0-7C9D2B4F6A13}")
    // The disk folder, without a trailing separator.
    virtual QString GetPath() = 0;
    // The project or folder whose disk folder is path; nil when none.
    virtual com::Ptr<IQuilBase> FindFolderByPath(const QString& path) = 0;
};

struct IProjectFolder : virtual IProjectFolderBase {
    ZMR_INTERFACE("{9A4F1D36-E2B7-4C05-8F3A-6D1E0B9C7A52}")
    // The folder's place in the project: "/Models/Old".
    virtual QString GetTreePath() = 0;
    virtual com::Ptr<IQuilBase> FindFileWrapper(const QString& path) = 0;
};

struct IProjectFileBaseWrapper : virtual IQuilBase {
    ZMR_INTERFACE("{C1D8E5A2-7F39-4B60-9E14-2A6B3C8D0F71}")
    virtual void SetFilePath(const QString& path) = 0;
    virtual QString GetFullPath() = 0;
    virtual bool IsUnderVersionControl() = 0;
};

struct IProjectFileWrapper : virtual IProjectFileBaseWrapper {
    ZMR_INTERFACE("{4F6B0A93-2D15-4E87-B3C9-8E0A1D5F2B64}")
};

struct IProjectModelWrapperEx : virtual IProjectFileBaseWrapper, virtual IProjectModelWrapper {
    ZMR_INTERFACE("{7D3E9B28-5A46-4C1F-8B02-E4F6A0C9D315}")
    // The open model; nil while the wrapper is closed.
    virtual com::Ptr<IQuilBase> GetModel() = 0;
    virtual void SetModel(IQuilBase* model) = 0;
    virtual std::int32_t GetModelObjectType() = 0;
    virtual void SetModelObjectType(std::int32_t type) = 0;
    virtual QString GetModelFileName() = 0;
    virtual void SetModelFileName(const QString& name) = 0;
};

// A version-control provider as a project holds it; the version-control subsystem implements it.
struct IVCSBaseProvider : virtual IUnknown {
    ZMR_INTERFACE("{2E8F4A17-9C63-4B0D-A5E1-6F3B7D9C0A28}")
    // The object whose options the provider reads (the project).
    virtual void SetOptionsSource(IUnknown* options) = 0;
};

struct IVCSBaseRepository : virtual IQuilBase {
    ZMR_INTERFACE("{B5A1C7E3-0D92-4F48-8E6B-3A9D1F2C5E70}")
    virtual com::Ptr<IVCSBaseProvider> GetProvider() = 0;
    virtual void ConnectProvider(std::int32_t vcsType) = 0;
};

// The project's own operations beyond those of every folder.
struct IProjectEx : virtual IProjectFolderBase, virtual IProject {
    ZMR_INTERFACE("{E8C2B6D4-1A73-4F95-9D0B-5C7E3A1F8B46}")
    virtual QString GetPath() = 0;
    virtual void SetPath(const QString& path) = 0;
    // An edit object for the project or one of its folders; nil for any other id.
    virtual com::Ptr<IUnknown> CreateEditObject(const GUID& id) = 0;
    virtual std::int32_t GetVCSType() = 0;
    virtual void SetVCSType(std::int32_t type) = 0;
    virtual QString GetUserName() = 0;
    virtual void SetUserName(const QString& name) = 0;
    virtual QString GetPassword() = 0;
    virtual void SetPassword(const QString& password) = 0;
    virtual QString GetWorkingDir() = 0;
    virtual void SetWorkingDir(const QString& path) = 0;
    virtual QString GetWorkingDirFull() = 0;
    virtual QString GetEncryptedPassword() = 0;
    virtual void SetEncryptedPassword(const QString& text) = 0;
    virtual bool GetMarkAsReadOnlyModelLocked() = 0;
    virtual void SetMarkAsReadOnlyModelLocked(bool value) = 0;
    // The folder of the Subversion client: the application's setting, never the project's.
    virtual QString GetSVNClientPath() = 0;
    virtual QString GetSVNServerPath() = 0;
    virtual void SetSVNServerPath(const QString& path) = 0;
    virtual bool GetSVNNonInteractive() = 0;
    virtual void SetSVNNonInteractive(bool value) = 0;
    virtual bool GetSVNNoAuthCache() = 0;
    virtual void SetSVNNoAuthCache(bool value) = 0;
    virtual bool IsInsideProjectFolder(const QString& path) = 0;
    virtual QString GenerateNameWithKey(IQuilBase* object, IQuilList* list, IQuilBase* keyObject) = 0;
    virtual QString GenerateNameInList(IQuilBase* object, IQuilList* list) = 0;
    virtual com::Ptr<IQuilBase> FindFileWrapper(const QString& path) = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
    virtual void AfterOpen() = 0;
};
