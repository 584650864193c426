#pragma once
// A small model kind on the model root: its workspaces are those of the test diagram kind
// (tests/model/WorkSpaceFixtures.h), and the common
// objects whose classes live in other units (working sets, second-generation verificators, code
// generators, notes, note lines, to-do items, images) are test classes supplied through the model
// services. The application, the project and its model wrapper, the storage parameters, the model
// definition and the naming-convention manager are test doubles. Every test runs with its own
// object manager, and the model's tree must go completely when it is released.

#include "model/Model.h"
#include "tests/model/WorkSpaceFixtures.h"

#include "core/MessageSender.h"
#include "core/ObjectManager.h"
#include "platform/com/ConnectionPoint.h"
#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace modelroottest {

constexpr std::int32_t kWorkSpaceType = wstest::kWorkSpaceType;

int& LiveObjects();

// A model object of a fixed type that counts itself.
template <std::int32_t Type> class TRTObject : public TModelObject {
public:
    TRTObject(IQuilBase* owner, const QByteArray& scriptClassName) : TModelObject(owner, scriptClassName)
    {
        ++LiveObjects();
    }
    ~TRTObject() override { --LiveObjects(); }
    std::int32_t GetObjectType() override { return Type; }
    QString GetObjectTypeName() override { return QStringLiteral("RT%1").arg(Type); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TRTToDo : public TRTObject<ModelObjectType::ToDo> {
public:
    TRTToDo(IQuilBase* owner, const QByteArray& name) : TRTObject(owner, name)
    {
        SetDefaultObjectName(QStringLiteral("ToDo"));
    }
};

class TRTNote : public TRTObject<ModelObjectType::Note> {
public:
    TRTNote(IQuilBase* owner, const QByteArray& name) : TRTObject(owner, name)
    {
        SetDefaultObjectName(QStringLiteral("Note"));
    }
};

using TRTNoteLine = TRTObject<ModelObjectType::NoteLine>;
using TRTImage = TRTObject<ModelObjectType::Image>;
using TRTWorkingSet = TRTObject<ModelObjectType::WorkingSet>;
using TRTWorkSpace = wstest::TWSWorkSpace;

// Keeps the name of the working set it was given (not the object: no reference across the tree).
class TRTVerificator2 : public TRTObject<ModelObjectType::Verificator2>, public virtual IVerificator2 {
public:
    using TRTObject::TRTObject;
    void SetWorkingSet(IQuilBase* workingSet) override
    {
        WorkingSetName = workingSet ? workingSet->GetName() : QStringLiteral("<nil>");
    }
    QString WorkingSetName;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IVerificator2>(this, iid)) return p;
        return TRTObject::GetInterface(iid);
    }
};

class TRTCodeGenerator : public TRTObject<ModelObjectType::CodeGenerator>,
                         public virtual ICodeGeneratorObjectWatch {
public:
    using TRTObject::TRTObject;
    void NotifyObjectCreated(IQuilBase* object) override
    {
        if (object) Seen << "created " + object->GetName();
    }
    void NotifyObjectRemoved(IQuilBase* object) override
    {
        if (object) Seen << "removed " + object->GetName();
    }
    QStringList Seen;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ICodeGeneratorObjectWatch>(this, iid)) return p;
        return TRTObject::GetInterface(iid);
    }
};

// The test model kind: files its workspaces itself and passes the rest to the model.
class TRTModel : public TModel {
public:
    TRTModel(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TRTModel() override;
    std::int32_t GetObjectType() override { return 6600; }
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
    void AddChildToList(IQuilBase* object) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    TRootBase& Root() { return *this; }
};

class TRTModelDef : public com::Object<IModelDef> {
public:
    GUID GetId() override { return Id; }
    QByteArray GetAbbrev() override { return "RT"; }
    QString GetName() override { return Name; }
    com::Ptr<IQuilBase> FindObjectById(const GUID& id) override
    {
        return Objects.count(id) ? Objects[id] : nullptr;
    }
    GUID Id;
    QString Name = QStringLiteral("TestDB");
    std::map<GUID, com::Ptr<IQuilBase>> Objects;
};

class TRTStorageParams : public com::Object<IStorageModelParams> {
public:
    QString GetFileName() override { return FileName; }
    void SetFileName(const QString& fileName) override { FileName = fileName; }
    QString FileName;
};

// Holds its models by id only, so that the application never keeps a model alive.
class TRTApplication : public com::Object<IQuilApplication> {
public:
    com::Ptr<IStorageModelParams> NewDefaultStorageParams() override
    {
        com::Ptr<TRTStorageParams> params(new TRTStorageParams);
        params->FileName = DefaultFileName;
        return com::Ptr<IStorageModelParams>(params.get());
    }
    com::Ptr<IModel> FindOpenModelBySenderKey(const GUID& key) override
    {
        for (const auto& [k, model] : Open)
            if (k == key) return com::Ptr<IModel>(model);
        return nullptr;
    }
    void RemoveModel(IModel* model) override
    {
        ++Removed;
        for (auto it = Open.begin(); it != Open.end(); ++it)
            if (it->second == model) {
                Open.erase(it);
                return;
            }
    }
    QString DefaultFileName;
    std::vector<std::pair<GUID, IModel*>> Open;
    int Removed = 0;
};

class TRTProject : public com::Object<IProject> {
public:
    bool GetVersionControlFlag() override { return VersionControl; }
    bool VersionControl = false;
};

class TRTModelWrapper : public com::Object<IProjectModelWrapper> {
public:
    QString GetFilePath() override { return {}; }
    std::uint8_t GetFileState() override { return FileState; }
    void SetFileState(std::uint8_t state) override { FileState = state; }
    std::uint8_t GetLockState() override { return LockState; }
    void SetLockState(std::uint8_t state) override { LockState = state; }
    QString GetVersion() override { return Version; }
    void SetVersion(const QString& version) override { Version = version; }
    void ReleaseModel() override { ++Released; }
    std::uint8_t FileState = 0;
    std::uint8_t LockState = 0;
    QString Version;
    int Released = 0;
};

struct TSentMessage {
    GUID ObjectId;
    GUID TransactionId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

class TRTSink : public com::Object<IQuilEditObjectsEventSink> {
public:
    void ObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID& transactionId,
                       std::int32_t objectType, std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, transactionId, objectType, kind});
    }
    std::vector<std::uint8_t> Kinds() const
    {
        std::vector<std::uint8_t> kinds;
        for (const auto& m : Messages)
            kinds.push_back(m.Kind);
        return kinds;
    }
    std::vector<TSentMessage> Messages;
};

class ModelRootTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A model as the application creates one: the definition set, then initialised as new.
    com::Ptr<TRTModel> NewModel(bool withDefinition = true, bool init = true);
    // Listens to the model's message sender.
    void Listen(TModel* model);
    static QStringList NamesOf(IQuilList* list);

    com::Ptr<TRTModelDef> Def;
    com::Ptr<TRTSink> Sink;
    std::vector<com::Ptr<TRTModel>> Models;

private:
    com::Ptr<IObjectManager> FSavedManager;
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> FAdvised;
    int FBefore = 0;
    int FBeforeDiagram = 0;
};

} // namespace modelroottest
