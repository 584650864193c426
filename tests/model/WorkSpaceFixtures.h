#pragma once
// A small diagram kind for tests. The model TWSModel keeps entity-like objects ("Entities") and
// links between them ("Links"); its workspace TWSWorkSpace holds sub-workspaces, draws entities
// with the shape type TWSShape and links with the line type TWSLine. The common objects the
// workspaces draw (images, note lines) and their diagram classes are test classes supplied through
// the model services. The test workspace works in any model root that files its entities in an owned
// list named "Entities" and its links in one named "Links".
//
// Every class counts its live objects, so a test can check that a released tree goes completely.

#include "model/LinkObject.h"
#include "model/Model.h"
#include "model/workspace/WorkSpaceLine.h"
#include "model/workspace/WorkSpaceRecursive.h"
#include "model/workspace/WorkSpaceShape.h"
#include "model/workspace/WorkSpaceTypes.h"

#include "core/MessageSender.h"
#include "core/ObjectManager.h"
#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace wstest {

constexpr std::int32_t kModelType = 6700;
constexpr std::int32_t kEntityType = 6701;
constexpr std::int32_t kLinkType = 6702;
constexpr std::int32_t kWorkSpaceType = 6710;
constexpr std::int32_t kShapeType = 6711;
constexpr std::int32_t kLineType = 6712;

int& LiveObjects();

// Counts the live objects of the class it is mixed into.
struct TLiveCount {
    TLiveCount() { ++LiveObjects(); }
    ~TLiveCount() { --LiveObjects(); }
    TLiveCount(const TLiveCount&) = delete;
    TLiveCount& operator=(const TLiveCount&) = delete;
};

// An entity-like model object.
class TWSEntity : public TModelObject, private TLiveCount {
public:
    TWSEntity(IQuilBase* owner, const QByteArray& scriptClassName) : TModelObject(owner, scriptClassName)
    {
        SetDefaultObjectName(QStringLiteral("Entity"));
    }
    std::int32_t GetObjectType() override { return kEntityType; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// A model link between two objects; Type is the link's object type.
template <std::int32_t Type> class TWSLinkOf : public TLinkObject, private TLiveCount {
public:
    TWSLinkOf(IQuilBase* owner, const QByteArray& scriptClassName) : TLinkObject(owner, scriptClassName) {}
    std::int32_t GetObjectType() override { return Type; }
    QString GetObjectTypeName() override { return QStringLiteral("Link%1").arg(Type); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

using TWSLink = TWSLinkOf<kLinkType>;
using TWSNoteLink = TWSLinkOf<ModelObjectType::NoteLine>;

// A plain model object of a fixed type (the model's images and the like).
template <std::int32_t Type> class TWSObjectOf : public TModelObject, private TLiveCount {
public:
    using TModelObject::TModelObject;
    std::int32_t GetObjectType() override { return Type; }
    QString GetObjectTypeName() override { return QStringLiteral("Object%1").arg(Type); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

using TWSImage = TWSObjectOf<ModelObjectType::Image>;
using TWSRectangle = TWSObjectOf<ModelObjectType::Rectangle>;

// A shape of a fixed type: the kind's entity shape and the common shapes of the tests.
template <std::int32_t Type> class TWSShapeOf : public TWorkSpaceShape, private TLiveCount {
public:
    TWSShapeOf(IQuilBase* owner, const QByteArray& scriptClassName) : TWorkSpaceShape(owner, scriptClassName)
    {
    }
    std::int32_t GetObjectType() override { return Type; }
    QString GetObjectTypeName() override { return QStringLiteral("Shape%1").arg(Type); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

using TWSShape = TWSShapeOf<kShapeType>;
using TWSImageShape = TWSShapeOf<WorkSpaceObjectType::ShapeImage>;
using TWSRectangleShape = TWSShapeOf<WorkSpaceObjectType::ShapeRectangle>;

// A line of a fixed type: the kind's link line and the common note line.
template <std::int32_t Type> class TWSLineOf : public TWorkSpaceLine, private TLiveCount {
public:
    TWSLineOf(IQuilBase* owner, const QByteArray& scriptClassName) : TWorkSpaceLine(owner, scriptClassName) {}
    std::int32_t GetObjectType() override { return Type; }
    QString GetObjectTypeName() override { return QStringLiteral("Line%1").arg(Type); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

using TWSLine = TWSLineOf<kLineType>;
using TWSNoteLineLine = TWSLineOf<WorkSpaceObjectType::LineNote>;

// Hands a non-temporary child to the object index of its root, as the model kinds do when they
// file a child; an object already indexed is not added twice.
void IndexInRoot(IQuilBase* child);

// Script class of the test workspace kind. "Workspaces" only reads the sub-workspaces; the kind
// stores them through a list member of its own, as the model kinds do.
class TWSWorkSpaceFactory : public TWorkSpaceRecursiveFactory {
    ZMR_QUILAO_FACTORY(TWSWorkSpaceFactory, TWorkSpaceRecursiveFactory, "WSWorkSpace")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The test workspace kind.
class TWSWorkSpace : public TWorkSpaceRecursive, private TLiveCount {
public:
    TWSWorkSpace(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWSWorkSpaceFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kWorkSpaceType; }

    bool IsShapeType(std::int32_t objectType) override;
    bool IsLineType(std::int32_t objectType) override;
    // A line for every link of the model whose two ends are shown by shapes of the list (all
    // shapes when the list is nil).
    void FillRelationships(const GUID& transactionId, IQuilList* shapes) override;
    // A shape at a random position for every entity the workspace does not show; replace first
    // deletes every entity shape.
    void AddAllObjects(bool replace, const GUID& transactionId) override;
    com::Ptr<IWorkSpaceLine> NewWorkSpaceLineForLinkType(std::int32_t linkObjectType, IQuilBase* shape1,
                                                         IQuilBase* shape2) override;
    std::int32_t WorkSpaceTypeForObjectType(std::int32_t objectType) override;
    std::int32_t GetWorkSpaceObjectTypeFor(IQuilBase* object, bool& isShape) override;
    com::Ptr<IWorkSpace> CreateSubWorkSpace(const QString& name) override;

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    // Set by a test to make FillRelationships, AddAllObjects and CreateSubWorkSpace fail.
    bool FailWork = false;
    // The transaction ids the work was given.
    std::vector<GUID> WorkTransactions;

private:
    // The owned list of that name of the root; nil when none.
    com::Ptr<IQuilList> RootList(const QString& name);
};

// The test model kind. Every child it or its workspaces file is indexed in AllObjects.
class TWSModel : public TModel, private TLiveCount {
public:
    TWSModel(IQuilBase* owner, const QByteArray& scriptClassName);
    std::int32_t GetObjectType() override { return kModelType; }
    com::Ptr<IQuilBase> NewWorkSpace(const QString& name) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;

    com::Ptr<IQuilList> GetEntities() { return FEntities; }
    com::Ptr<IQuilList> GetLinks() { return FLinks; }

    // A new, named entity; a new link (of the type) from o1 to o2.
    com::Ptr<IQuilBase> NewEntity(const QString& name);
    com::Ptr<IQuilBase> NewLink(IQuilBase* o1, IQuilBase* o2, std::int32_t linkType = kLinkType);
    // A new common object of the type (an image, a rectangle...).
    com::Ptr<IQuilBase> NewCommonObject(std::int32_t objectType);

    // Set by a test to make the creation of a workspace fail.
    bool FailWorkSpaceCreation = false;

private:
    com::Ptr<IQuilList> FEntities;
    com::Ptr<IQuilList> FLinks;
};

// The classes of the common objects and of their diagram objects in these tests.
const TBaseClass* WorkSpaceTestObjectClass(std::int32_t objectType);

struct TWSMessage {
    GUID ObjectId;
    GUID TransactionId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

class TWSSink : public com::Object<IQuilEditObjectsEventSink> {
public:
    void ObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID& transactionId,
                       std::int32_t objectType, std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, transactionId, objectType, kind});
    }
    std::vector<std::uint8_t> Kinds() const;
    std::vector<TWSMessage> Messages;
};

// The base of the workspace tests: a fresh object manager, the test classes in the model services,
// undo on; every model made by NewModel is released and checked to go completely.
class WorkSpaceTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new model as the application makes one, with undo recording.
    com::Ptr<TWSModel> NewModel();
    // A new workspace of the model, made as the user makes one.
    com::Ptr<TWSWorkSpace> NewWorkSpace(TWSModel* model, const QString& name = QStringLiteral("Main"));
    // Listens to the model's message sender with Sink.
    void Listen(TModel* model);
    static com::Ptr<IHistoryManager> HistoryOf(IQuilBase* object);

    com::Ptr<TWSSink> Sink;
    std::vector<com::Ptr<TWSModel>> Models;

private:
    com::Ptr<IObjectManager> FSavedManager;
    std::vector<std::pair<com::Ptr<IConnectionPoint>, std::uint32_t>> FAdvised;
    int FBefore = 0;
};

} // namespace wstest
