#pragma once
// The entries of a project that stand for files: a file wrapper for any file (its file name is its
// name) and a model wrapper for a model file (its file name is the model file name; it holds the
// model while the model is open). Both lie in their owner's disk folder.

#include "model/project/ProjectIntf.h"

#include <QString>

#include <cstdint>

class TProjectFileBaseWrapperFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TProjectFileBaseWrapperFactory, TBaseFactory, "ProjectFileBaseWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TProjectFileWrapperFactory : public TProjectFileBaseWrapperFactory {
    ZMR_QUILAO_FACTORY(TProjectFileWrapperFactory, TProjectFileBaseWrapperFactory, "ProjectFileWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TProjectModelWrapperFactory : public TProjectFileBaseWrapperFactory {
    ZMR_QUILAO_FACTORY(TProjectModelWrapperFactory, TProjectFileBaseWrapperFactory, "ProjectModelWrapper")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TProjectFileBaseWrapper : public TBase,
                                public virtual IProjectFileBaseWrapper,
                                public virtual IProjectFileState {
public:
    TProjectFileBaseWrapper(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProjectFileBaseWrapperFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TProjectFileBaseWrapper); }
    QString GetObjectTypeName() override { return QStringLiteral("Project File Base Wrapper"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The entry's file name; here the object's name.
    virtual QString GetFileName() { return GetName(); }
    // Offers to delete the file (never following a link out of the project folder), then deletes
    // the entry.
    void Delete() override;

    // --- IProjectFileBaseWrapper ---
    void SetFilePath(const QString& path) override {}
    QString GetFullPath() override;
    bool IsUnderVersionControl() override;

    // --- IProjectFileState ---
    QString GetFilePath() override { return GetFullPath(); }
    std::uint8_t GetFileState() override { return FFileState; }
    void SetFileState(std::uint8_t state) override { FFileState = state; }
    std::uint8_t GetLockState() override { return FLockState; }
    void SetLockState(std::uint8_t state) override { FLockState = state; }
    QString GetVersion() override { return FVersion; }
    void SetVersion(const QString& version) override { FVersion = version; }

protected:
    void* GetInterface(const IID& iid) override;

    std::uint8_t FFileState = 0;
    std::uint8_t FLockState = 0;
    QString FVersion;
};

class TProjectFileWrapper : public TProjectFileBaseWrapper, public virtual IProjectFileWrapper {
public:
    using TProjectFileBaseWrapper::TProjectFileBaseWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProjectFileWrapperFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TProjectFileWrapper); }
    std::int32_t GetObjectType() override { return ProjectObjectType::FileWrapper; }
    QString GetObjectTypeName() override { return QStringLiteral("Project File Wrapper"); }

protected:
    void* GetInterface(const IID& iid) override;
};

class TProjectModelWrapper : public TProjectFileBaseWrapper, public virtual IProjectModelWrapperEx {
public:
    using TProjectFileBaseWrapper::TProjectFileBaseWrapper;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TProjectModelWrapperFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TProjectModelWrapper); }
    std::int32_t GetObjectType() override { return ProjectObjectType::ModelWrapper; }
    QString GetObjectTypeName() override { return QStringLiteral("Project Model Wrapper"); }

    // The open model's name; the wrapper's own without one.
    QString GetName() override;
    // An open model is deleted first.
    void Remove(IQuilBase* sender) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    void BeforeChange(std::uint8_t kind) override;
    // ModelFileName keeps its value.
    void ClearPropertyValue(IQuilAOProperty* property) override;
    void ReleaseReferences() override;

    QString GetFileName() override { return FModelFileName; }
    // The model file name becomes the path's file-name part.
    void SetFilePath(const QString& path) override;

    // --- IProjectModelWrapperEx ---
    com::Ptr<IQuilBase> GetModel() override { return FModel; }
    void SetModel(IQuilBase* model) override;
    std::int32_t GetModelObjectType() override { return FModelObjectType; }
    void SetModelObjectType(std::int32_t type) override { FModelObjectType = type; }
    QString GetModelFileName() override { return FModelFileName; }
    void SetModelFileName(const QString& name) override { FModelFileName = name; }
    void ReleaseModel() override { SetModel(nullptr); }

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IQuilBase> FModel;
    std::int32_t FModelObjectType = 0;
    QString FModelFileName;
};

// The file extension (without the dot) of a model kind's XML files; "zxp" for kinds it does not know.
QString ProjectModelFileExtension(std::int32_t modelObjectType);

// Puts an open model into folder (a project folder or the project itself) as a new model wrapper.
// A model that has never been saved is saved into the folder's disk folder under its name made a
// file name. The callers open an undo step before and close it after.
com::Ptr<IProjectModelWrapperEx> AddModelToFolder(IProjectEx* project, IQuilBase* folder, IQuilBase* model);
