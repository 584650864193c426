#pragma once
// The application object: opens, creates and saves models, keeps the open models, the recent
// models, the registered model classes and custom object types, and is what scripts see as
// "Application". It is the root of the objects it creates and answers the root operations
// trivially. GUI thread only; scripts on other threads open models through OpenModelFromFile.

#include "app/ObjectTypeQuilAOClassNameTable.h"
#include "app/RecentModels.h"
#include "model/Base.h"
#include "model/ModelServices.h"
#include "model/QuilModelDefList.h"
#include "model/QuilModelList.h"
#include "model/RootBaseIntf.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <vector>

struct IModelDef;
struct IPackageManager;
struct IScriptEngineManager;

namespace ApplicationObjectType {
constexpr std::int32_t Application = 3;
constexpr std::int32_t ApplicationConfig = 1007;
constexpr std::int32_t ApplicationServerConfig = 1045;
constexpr std::int32_t DatabaseDef = 2022;
} // namespace ApplicationObjectType

// The storage parameters of a model read from or written to a file.
struct IStorageModelParamsXML : virtual IStorageModelParams {
    ZMR_INTERFACE("{7D0E3C52-1B6F-4E83-9A44-5C1E0B7F2A93}")
};

class TStorageModelParamsXML : public TQuilInterfacedObject, public virtual IStorageModelParamsXML {
public:
    QString GetFileName() override { return FFileName; }
    void SetFileName(const QString& fileName) override { FFileName = fileName; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FFileName;
};

struct IModelLoader : virtual IUnknown {
    ZMR_INTERFACE("{B1D74A3E-6C52-4F0B-8E19-2A7C5D3F9E60}")
    // By extension: four characters with "X" third (".zxp", ".zxl", ".zxm") or ".xml" is XML,
    // anything else binary. The model's modified flag is cleared.
    virtual com::Ptr<IQuilBase> LoadModelFromFile(const QString& fileName, std::int32_t loadFlag,
                                                  bool quiet) = 0;
    virtual com::Ptr<IQuilBase> LoadModelXML(const QString& fileName, std::int32_t loadFlag, bool quiet) = 0;
    virtual bool SaveModelToFile(IQuilBase* model, const QString& fileName) = 0;
};

struct IRepeatPlacement : virtual IUnknown {
    ZMR_INTERFACE("{4F8E2B61-D93A-4C07-B5E2-8A1D6C0F3B47}")
    // The object's position shifted by 30 more on each call with the same object and key.
    virtual QPoint GetRepeatPlacement(IQuilBase* object, const GUID& key) = 0;
    virtual void ResetRepeatPlacements() = 0;
};

// Constructs a model of a registered class: owner, scripting class name, model definition.
using TModelClass = com::Ptr<IQuilBase> (*)(IQuilBase* owner, const QByteArray& className,
                                            IModelDef* modelDef);

struct IModelClassRegistry : virtual IUnknown {
    ZMR_INTERFACE("{0A6C3E95-7B14-4D28-9F3E-61C2B8D4E0A7}")
    virtual int RegisterModelClass(std::int32_t objectType, TModelClass modelClass) = 0;
};

struct IGlobalServices : virtual IUnknown {
    ZMR_INTERFACE("{E2C95B07-3A8D-4F61-B0C4-7D19E5A2F836}")
    virtual com::Ptr<IPackageManager> GetPackageManager() = 0;
    virtual com::Ptr<IScriptEngineManager> GetScriptEngineManager() = 0;
};

// Script class "Application".
class TQuilApplicationFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TQuilApplicationFactory, TBaseFactory, "Application")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TQuilApplication : public TBase,
                         public virtual IQuilRootBase,
                         public virtual IQuilApplication,
                         public virtual IModelLoader,
                         public virtual IRepeatPlacement,
                         public virtual IModelClassRegistry,
                         public virtual IGlobalServices {
public:
    // Reads the recent models of recentFilesIni ("recentFiles.ini" beside the program when empty).
    explicit TQuilApplication(const QString& recentFilesIni = QString());
    ~TQuilApplication() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TQuilApplicationFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TQuilApplication); }
    QString GetObjectTypeName() override { return QStringLiteral("Application"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // --- base overrides ---
    std::int32_t GetObjectType() override { return ApplicationObjectType::Application; }
    com::Ptr<IQuilBase> GetRoot() override;
    com::Ptr<IQuilBase> CreateNewObjectInternal(std::int32_t objectType, bool temp, bool init) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override;
    void AddChildToList(IQuilBase* object) override;

    // --- folders ---
    virtual QString GetProgramFolder();
    virtual QString GetConfigFolder();
    virtual QString GetDefaultConfigFolder();

    // --- the application's operations ---
    com::Ptr<IQuilModelList> GetModels() { return FModels; }
    com::Ptr<IQuilModelDefList> GetModelDefs() { return FModelDefs; }
    void AddModel(IQuilBase* model);
    void LoadRecentModels(bool all);
    // The current configuration objects.
    com::Ptr<IQuilList> GetConfigs();
    com::Ptr<IQuilBase> GetConfigByType(std::int32_t objectType);
    // Creates the configuration objects this build has and makes the current "Application" object
    // the application settings. Its first call, during construction, is the scripting base's step.
    void Initialize() override;
    void InitializeModelDefConfigs() {}
    bool IsDatabaseDefType(std::int32_t objectType)
    {
        return objectType == ApplicationObjectType::DatabaseDef;
    }
    void SaveConfigs();
    void LoadAppConfigs();
    void LoadModelDefConfigs();
    void ReleaseConfigs();
    // Creates by type, names it and announces it to its root (kind 6).
    com::Ptr<IQuilBase> CreateObject(std::int32_t objectType, const QString& name,
                                     const QByteArray& className);
    // Raises EQuilException when no model class is registered for the type.
    com::Ptr<IQuilBase> CreateModel(std::int32_t objectType, IModelDef* modelDef, const QByteArray& className,
                                    bool temp, bool init);
    bool RegisterCustomObjectType(std::int32_t objectType);
    bool IsCustomObjectType(std::int32_t objectType) const;
    // Whether an open model was read from or saved to the file (ignoring case).
    bool IsModelOpen(const QString& fileName);
    // Never raises: errors go to the application log and the result is nil.
    com::Ptr<IQuilBase> OpenModel(const QString& fileName, bool showExplorer);
    // The one entry through which files are opened; a declined newer-version prompt gives nil.
    com::Ptr<IQuilBase> OpenModelFile(const QString& fileName, std::int32_t loadFlag, bool showExplorer);
    // OpenModel on the GUI thread, from any thread; the caller waits.
    com::Ptr<IQuilBase> OpenModelFromFile(const QString& fileName);
    TObjectTypeQuilAOClassNameTable& GetObjectTypeClassNames() { return FObjectTypeClassNames; }
    std::int32_t GetPrinterIndex() const { return FPrinterIndex; }
    void SetPrinterIndex(std::int32_t index) { FPrinterIndex = index; }
    QString GetWinUserName();
    bool GetRestartOnExit() const { return FRestartOnExit; }
    void SetRestartOnExit(bool restart) { FRestartOnExit = restart; }
    // An empty question, or Yes to it, sets RestartOnExit and asks the main window to close.
    void AskRestart(const QString& question);
    // 0.1 mm to screen pixels.
    std::int32_t ConvertMMToPixelsX(std::int32_t value);
    std::int32_t ConvertMMToPixelsY(std::int32_t value);
    // The size in 0.1 mm of 25000 screen pixels.
    std::int32_t MaxWorkspaceWidth();
    std::int32_t MaxWorkspaceHeight();
    bool GetSaveConfigsOnExit() const { return FSaveConfigsOnExit; }
    void SetSaveConfigsOnExit(bool save) { FSaveConfigsOnExit = save; }
    TRecentModels& GetRecentModels() { return FRecentModels; }
    // Closes every open model and empties the lists (at shutdown: the models hold the application
    // as their owner).
    void ReleaseModels();
    // The first configuration with that name or custom-configuration name; nil when none.
    com::Ptr<IQuilBase> GetConfig(const QString& name);
    // The command providers (object types 4 and 5) that have not finished their run.
    com::Ptr<IQuilList> GetCmdProviders() { return FCmdProviders; }
    com::Ptr<IQuilList> GetProjects() { return FProjects; }
    // Deletes the providers left (at shutdown: they hold the application as their owner).
    void ReleaseCmdProviders();
    // Projects and configurations hold the application as their owner: each is cut loose, so that
    // the application can go.
    void ReleaseProjectsAndConfigs();

    // --- IQuilApplication (the models' face) ---
    com::Ptr<IStorageModelParams> NewDefaultStorageParams() override;
    com::Ptr<IModel> FindOpenModelBySenderKey(const GUID& senderKey) override;
    void RemoveModel(IModel* model) override;

    // --- IModelLoader ---
    com::Ptr<IQuilBase> LoadModelFromFile(const QString& fileName, std::int32_t loadFlag,
                                          bool quiet) override;
    com::Ptr<IQuilBase> LoadModelXML(const QString& fileName, std::int32_t loadFlag, bool quiet) override;
    bool SaveModelToFile(IQuilBase* model, const QString& fileName) override;

    // --- IRepeatPlacement ---
    QPoint GetRepeatPlacement(IQuilBase* object, const GUID& key) override;
    void ResetRepeatPlacements() override { FRepeatPlacements.clear(); }

    // --- IModelClassRegistry ---
    int RegisterModelClass(std::int32_t objectType, TModelClass modelClass) override;

    // --- IGlobalServices ---
    com::Ptr<IPackageManager> GetPackageManager() override;
    com::Ptr<IScriptEngineManager> GetScriptEngineManager() override;

    // --- IQuilRootBase: answered trivially ---
    bool GetConsolidationFailed() override { return false; }
    void SetConsolidationFailed(bool) override {}
    bool IsLogicalNames() override { return false; }
    void SetLogicalNames(bool) override {}
    void UnindexObject(IQuilBase*) override {}
    void SetStateFlag(std::uint8_t flag) override { FStateFlag = flag; }
    std::uint8_t GetStateFlag() override { return FStateFlag; }
    GUID GetSenderKey() override { return GetId(); }
    void DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                               const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                               std::int32_t parameter) override;
    com::Ptr<IMessageSender> GetMessageSender() override;
    com::Ptr<ILockManager> QueryMessageSender() override { return nullptr; }
    QString NameHook(const QString&) override { return QString(); }
    std::int32_t GetRootInteger() override { return 0; }
    void SetRootInteger(std::int32_t) override {}

protected:
    void* GetInterface(const IID& iid) override;

private:
    struct TModelClassRecord {
        std::int32_t ObjectType;
        TModelClass Class;
    };
    struct TRepeatPlacementRecord {
        GUID ObjectId;
        GUID Key;
        int Count;
    };
    com::Ptr<IQuilBase> AfterModelLoaded(const QString& fileName, std::int32_t loadFlag, IQuilBase* model,
                                         bool quiet);
    double ScaleX();
    double ScaleY();

    bool FRestartOnExit = false;
    TRecentModels FRecentModels;
    std::vector<TModelClassRecord> FModelClasses;
    TObjectTypeQuilAOClassNameTable FObjectTypeClassNames;
    std::uint8_t FStateFlag = 0;
    std::vector<TRepeatPlacementRecord> FRepeatPlacements;
    std::int32_t FPrinterIndex = -1;
    bool FSaveConfigsOnExit = true;
    com::Ptr<TQuilModelList> FModels;
    com::Ptr<TQuilModelDefList> FModelDefs;
    std::vector<std::int32_t> FCustomObjectTypes;
    com::Ptr<IQuilList> FCmdProviders;
    // The open projects, and the configuration objects made through the factory.
    com::Ptr<IQuilList> FProjects;
    com::Ptr<IQuilList> FFactoryConfigs;
};

// The one application object (nil outside CreateQuilApplication / FreeQuilApplication).
TQuilApplication* QuilApplication();
// Creates it and fills the model files' hook through which models are created.
TQuilApplication* CreateQuilApplication();
// Saves nothing: releases the open models and the object.
void FreeQuilApplication();
