#pragma once
// What the model root needs of the subsystems above it and of model classes that live in other
// units: the application object, the storage parameters of model files, projects, the classes of
// the common model objects, second-generation verificators, code generators, naming conventions and
// the main window. Each face here is the least the model uses; the subsystem that provides it
// implements it (or fills the hook) at start-up. While a hook is empty the model answers as noted.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBase;
struct IModel;
struct INamingConvention;
struct TBaseClass;

// How and where a model is stored; the file name is the model's file path.
struct IStorageModelParams : virtual IUnknown {
    ZMR_INTERFACE("{5F0B2D7C-3C2E-4B8E-9B43-6C0A7E3D9A11}")
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
};

// The application object as models use it.
struct IQuilApplication : virtual IUnknown {
    ZMR_INTERFACE("{0C8E4B55-95E1-4C1A-8E7A-2B1C9B0E6D21}")
    // A new set of the default (XML) storage parameters.
    virtual com::Ptr<IStorageModelParams> NewDefaultStorageParams() = 0;
    // The open model with that sender key; nil when none.
    virtual com::Ptr<IModel> FindOpenModelBySenderKey(const GUID& senderKey) = 0;
    // Takes the model out of the open models.
    virtual void RemoveModel(IModel* model) = 0;
};

// The project a model belongs to, as the model uses it.
struct IProject : virtual IUnknown {
    ZMR_INTERFACE("{8E3A40C4-1D4B-4E0F-A8D9-75B0C6E2F3A4}")
    // Whether the project is under version control.
    virtual bool GetVersionControlFlag() = 0;
};

// Everything version control tracks as a file.
struct IProjectFileState : virtual IUnknown {
    ZMR_INTERFACE("{2B7E1F58-4C9A-4D31-A6B2-E0F47C3D5B86}")
    virtual QString GetFilePath() = 0;
    virtual std::uint8_t GetFileState() = 0;
    virtual void SetFileState(std::uint8_t state) = 0;
    virtual std::uint8_t GetLockState() = 0;
    virtual void SetLockState(std::uint8_t state) = 0;
    virtual QString GetVersion() = 0;
    virtual void SetVersion(const QString& version) = 0;
};

// The wrapper that holds a model in its project; its file state is the model's.
struct IProjectModelWrapper : virtual IProjectFileState {
    ZMR_INTERFACE("{C4A9D3E2-7B15-4F60-8E2D-1A9B6C5F0E37}")
    // The wrapper lets go of its model.
    virtual void ReleaseModel() = 0;
};

// A second-generation verificator: it checks the objects of its working set.
struct IVerificator2 : virtual IUnknown {
    ZMR_INTERFACE("{9A1D6E43-2F8B-4C7E-B5A0-3D8E9F1C2B64}")
    virtual void SetWorkingSet(IQuilBase* workingSet) = 0;
};

// A verificator as the model uses it: it verifies one object with the model as context and answers
// whether the object passed.
struct IVerificator : virtual IUnknown {
    ZMR_INTERFACE("{B3D0E7A2-6C19-4F85-9E4B-2A7D1C8F5E03}")
    virtual bool VerifyObject(IQuilBase* object, IModel* context, std::int32_t flag) = 0;
};

// A code generator follows the objects of its model.
struct ICodeGeneratorObjectWatch : virtual IUnknown {
    ZMR_INTERFACE("{E6F2A1B9-5D3C-4A87-9C0E-8B4D7A2F1E95}")
    virtual void NotifyObjectCreated(IQuilBase* object) = 0;
    virtual void NotifyObjectRemoved(IQuilBase* object) = 0;
};

struct TModelServices {
    // The class of a common model object type whose class lives in a unit the model does not
    // include (notes, to-do items, verificators, code generators, working sets, report
    // configurations, graphic objects, workspace shapes...). Empty or nil: that type is not created.
    const TBaseClass* (*CommonObjectClass)(std::int32_t objectType) = nullptr;
    // The second-generation verificator class the verification engine chooses for the model.
    // Empty or nil: none is created.
    const TBaseClass* (*Verificator2Class)(IModel* model) = nullptr;
    // The naming-convention definition of a file, loaded through the naming-conventions manager;
    // nil when the manager finds none. Empty: none is ever found.
    com::Ptr<INamingConvention> (*LoadNamingConvention)(const QString& fileName) = nullptr;
    // The file name of a loaded definition. Empty: an empty name.
    QString (*NamingConventionFileName)(INamingConvention* convention) = nullptr;
    // Applies a definition to the model's objects. Empty: nothing happens.
    void (*ApplyNamingConvention)(INamingConvention* convention, IModel* model) = nullptr;
    // Posts a window message to the application's main window; it returns at once. Empty: nothing
    // is posted (no main window).
    void (*PostToMainWindow)(std::uint32_t message, std::uintptr_t wParam, IModel* lParam) = nullptr;
    // Tells the main window that the modified state of the model changed. Empty: no main window.
    void (*ModelModifiedChanged)(bool modified, IModel* model) = nullptr;
};

TModelServices& ModelServices();
