#pragma once
// A small test model: a model (the root) owns entities, an entity owns attributes, and entities and
// attributes refer to each other through an external reference association. Which list holds what
// comes from the fixture associations through the base templates, as for the real model classes.

#include "tests/support/QuietHistoryManager.h"

#include "core/QuilInterfaceList.h"
#include "model/Base.h"
#include "model/HistorySnapShot.h"
#include "model/ModelBaseServices.h"
#include "model/RootBase.h"

#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace modeltest {

constexpr std::int32_t kModelType = 2001;
constexpr std::int32_t kEntityType = 2002;
constexpr std::int32_t kAttributeType = 2003;
constexpr std::int32_t kNoteType = 2004; // a class that names no default object name

// Counts the test objects alive, so a test can see a tree go.
inline int& LiveObjects()
{
    static int count = 0;
    return count;
}

// One recorded object message.
struct Message {
    GUID ObjectId;
    GUID OwnerId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

// Records what objects announce to the history; the rest of the history is not what these tests
// look at.
class TRecordingHistoryManager : public TQuietHistoryManager {
public:
    void BeginStep(const GUID&, const QString& name) override { Calls << "BeginStep " + name; }
    void EndStep() override { Calls << "EndStep"; }
    void CancelStep() override { Calls << "CancelStep"; }
    void RecordChange(IQuilBase* object) override { Calls << "RecordChange " + object->GetName(); }
    void RecordChangeWithId(IQuilBase* object, const GUID&) override
    {
        Calls << "RecordChangeWithId " + object->GetName();
    }
    bool IsRecording() override { return Recording; }
    void Detach() override { Calls << "Detach"; }
    void MarkDeleted(IQuilBase* object) override { Calls << "MarkDeleted " + object->GetName(); }
    void SetRecording(bool recording) override { Recording = recording; }

    bool Recording = false;
    QStringList Calls;
};

// Files a new child of owner in the list that owner's class template gives the child's type.
void FileByTemplate(TBase* owner, IQuilBase* object);
// The base followed by the smallest number that no object of the tree of start is named with.
QString UniqueNameInTree(TBase* start, const QString& base);

// What every test class does: files new children in the lists the class template gives their
// types, makes names unique through the root and counts itself among the live objects.
template <class Base> class TTestObjectOf : public Base {
public:
    TTestObjectOf(IQuilBase* owner, const QByteArray& scriptClassName) : Base(owner, scriptClassName)
    {
        ++LiveObjects();
    }
    ~TTestObjectOf() override { --LiveObjects(); }

    void AddChildToList(IQuilBase* object) override { FileByTemplate(this, object); }
    QString GenerateNameFromBase(const QString& base) override { return UniqueNameInTree(this, base); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    explicit TTestObjectOf(TBase::EmptyTag tag) : Base(tag) { ++LiveObjects(); }
};

class TTestObject : public TTestObjectOf<TBase> {
public:
    TTestObject(IQuilBase* owner, const QByteArray& scriptClassName)
        : TTestObjectOf<TBase>(owner, scriptClassName)
    {
    }
    explicit TTestObject(TBase::EmptyTag tag) : TTestObjectOf<TBase>(tag) {}
};

class TTestModelFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestModelFactory, TBaseFactory, "TestModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestEntityFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestEntityFactory, TBaseFactory, "TestEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestAttributeFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestAttributeFactory, TBaseFactory, "TestAttribute")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTestNoteFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestNoteFactory, TBaseFactory, "TestNote")
};

// The root: a real root base that records the object messages its hook sees, the objects it is
// told to unindex and the objects created in it, and can be given a model definition, a message
// sender and a lock service.
class TTestModel : public TTestObjectOf<TRootBase>, public IModel, public IModelDefProvider {
public:
    explicit TTestModel(IQuilBase* owner = nullptr, const QByteArray& scriptClassName = QByteArray());

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestModelFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kModelType; }
    QString GetObjectTypeName() override { return QStringLiteral("Model"); }
    void ObjectCreated(IQuilBase* object) override { Created << object->GetName(); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;

    void HandleObjectMessage(const GUID&, const GUID& objectId, const GUID& ownerId, const GUID&,
                             std::int32_t objectType, std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, ownerId, objectType, kind});
    }
    void UnindexObject(IQuilBase* object) override { Unindexed << object->GetName(); }
    com::Ptr<IMessageSender> GetMessageSender() override { return Sender; }
    com::Ptr<ILockManager> QueryMessageSender() override { return Locks; }
    com::Ptr<IModelDef> GetModelDef() override { return ModelDef; }

    std::vector<Message> Messages;
    QStringList Created;
    QStringList Unindexed;
    com::Ptr<IModelDef> ModelDef;
    com::Ptr<IMessageSender> Sender;
    com::Ptr<ILockManager> Locks;

protected:
    void* GetInterface(const IID& iid) override;
};

class TTestEntity : public TTestObject {
public:
    TTestEntity(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestEntityFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kEntityType; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
};

class TTestAttribute : public TTestObject {
public:
    TTestAttribute(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestAttributeFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kAttributeType; }
    QString GetObjectTypeName() override { return QStringLiteral("Attribute"); }
};

// Names no default object name of its own.
class TTestNote : public TTestObject {
public:
    using TTestObject::TTestObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestNoteFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kNoteType; }
    QString GetObjectTypeName() override { return QStringLiteral("Note"); }
};

// Every model test runs with the QuilAO manager, the base templates of the fixture associations and
// an author; the services are reset after each test.
class ModelTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new model with a recording history manager (not recording a step).
    com::Ptr<TTestModel> NewModel();

    com::Ptr<TRecordingHistoryManager> History;
};

} // namespace modeltest
