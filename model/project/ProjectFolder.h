#pragma once
// A folder of a project: it holds file wrappers, model wrappers and sub-folders, and stands for the
// disk folder of its name below its owner's disk folder. TProjectHolderLists is what the project
// and its folders share: the three lists, in the order "Files", "Folders", "Models", and the
// operations over them.

#include "model/project/ProjectIntf.h"

#include <QString>

#include <cstdint>

struct TProjectHolderLists {
    com::Ptr<IQuilList> Files;
    com::Ptr<IQuilList> Folders;
    com::Ptr<IQuilList> Models;

    // Makes the lists and files them in ownedLists.
    void Create(IQuilList* ownedLists);
    // The list for a child of that object type; nil for other types.
    com::Ptr<IQuilList> ListFor(std::int32_t objectType) const;
    // A folder, file wrapper or model wrapper made by holder; other types raise the framework's
    // error.
    static com::Ptr<IQuilBase> CreateChild(TBase& holder, std::int32_t objectType,
                                           const QByteArray& factoryName, bool temp, bool init);
    // The first wrapper whose full path is path: files, then models, then each folder's search.
    com::Ptr<IQuilBase> FindFileWrapper(const QString& path) const;
    // The first folder below these lists whose disk folder is path.
    com::Ptr<IQuilBase> FindFolderByPath(const QString& path) const;
};

// The project of any object of a project tree; nil outside one.
com::Ptr<IProjectEx> ProjectOf(IQuilBase* object);
// Both paths with one separator between parts and a trailing one, compared exactly.
bool SameProjectPath(const QString& a, const QString& b);

class TProjectFolderFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TProjectFolderFactory, TBaseFactory, "ProjectFolder")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TProjectFolder : public TBase,
                       public virtual IProjectFolder,
                       public virtual IProjectFileState,
                       public virtual IProjectDiscLocation {
public:
    TProjectFolder(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProjectFolderFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TProjectFolder); }
    std::int32_t GetObjectType() override { return ProjectObjectType::Folder; }
    QString GetObjectTypeName() override { return QStringLiteral("Project Folder"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Folder"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    QString GenerateChildName(IQuilBase* child) override;
    QString AdjustNewName(const QString& name, std::int32_t objectType) override;
    // Offers to delete the disk folder (never following a link out of the project folder), then
    // deletes the folder from the project.
    void Delete() override;
    // Creates the disk folder (one level) when it lies inside the project folder; true when it
    // exists afterwards.
    bool CreateDiskFolder();

    // --- IProjectFolderBase / IProjectFolder ---
    bool IsUnderVersionControl() override;
    com::Ptr<IQuilList> GetFileWrappers() override { return FLists.Files; }
    com::Ptr<IQuilList> GetFolders() override { return FLists.Folders; }
    com::Ptr<IQuilList> GetModelWrappers() override { return FLists.Models; }
    QString GetTreePath() override;
    com::Ptr<IQuilBase> FindFileWrapper(const QString& path) override { return FLists.FindFileWrapper(path); }

    // --- IProjectDiscLocation ---
    QString GetPath() override;
    com::Ptr<IQuilBase> FindFolderByPath(const QString& path) override;

    // --- IProjectFileState ---
    QString GetFilePath() override { return GetPath(); }
    std::uint8_t GetFileState() override { return FFileState; }
    void SetFileState(std::uint8_t state) override { FFileState = state; }
    std::uint8_t GetLockState() override { return FLockState; }
    void SetLockState(std::uint8_t state) override { FLockState = state; }
    QString GetVersion() override { return FVersion; }
    void SetVersion(const QString& version) override { FVersion = version; }

protected:
    void* GetInterface(const IID& iid) override;

    TProjectHolderLists FLists;
    std::uint8_t FFileState = 0;
    std::uint8_t FLockState = 0;
    QString FVersion;
};
