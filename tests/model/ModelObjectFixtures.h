#pragma once
// A small model for the model-object layers: a model (a root) owns entities (which take part in
// naming conventions), notes (which do not), relations between entities (link objects) and custom
// objects of package-declared kinds, which own parts of their own. Which list holds what comes from
// fixture associations through the base templates. The model's naming convention and model
// definition are test doubles.

#include "tests/support/QuietHistoryManager.h"

#include "model/HistorySnapShot.h"
#include "model/LinkObject.h"
#include "model/ModelGenerableObject.h"
#include "model/QuilCustomObject.h"
#include "model/RootBase.h"

#include "platform/com/Object.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <vector>

namespace modelobjtest {

constexpr std::int32_t kModelType = 6001;
constexpr std::int32_t kEntityType = 6002;
constexpr std::int32_t kNoteType = 6003;
constexpr std::int32_t kRelationType = 6004;
// Package-declared kinds: owned by the model, owned by a user kind, held singly by a user kind.
constexpr std::int32_t kUserKindType = 6101;
constexpr std::int32_t kUserPartType = 6102;
constexpr std::int32_t kUserSingleType = 6103;

inline bool Same(IUnknown* a, IUnknown* b)
{
    return a && b && com::Identity(a) == com::Identity(b);
}

// Objects of the fixture classes alive, so a test can see a tree go.
int& LiveObjects();

struct Message {
    GUID ObjectId;
    std::int32_t ObjectType;
    std::uint8_t Kind;
};

// A model definition as packages give it.
class TFixtureModelDef : public com::Object<IModelDef> {
public:
    GUID GetId() override { return Id; }
    QByteArray GetAbbrev() override { return Abbrev; }
    GUID Id;
    QByteArray Abbrev;
};

// A convention that derives a name from a caption by upper-casing it between a prefix and a suffix,
// as the naming-convention subsystem does with its own rules.
class TFixtureConvention : public com::Object<INamingConvention> {
public:
    com::Ptr<INCCaptionNameSynchronizer>
    GetCaptionNameSynchronizer(INamingConventionSupport* object) override;
    QString Derive(const QString& caption) const
    {
        return caption.toUpper().replace(QLatin1Char(' '), QLatin1Char('_'));
    }

    bool Synchronize = true;
    QString Prefix = QStringLiteral("T_");
    QString Suffix;
    int Commits = 0;
};

// The test model's factories.
class TMOModelFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TMOModelFactory, TBaseFactory, "MOModel")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMOEntityFactory : public TModelGenerableObjectFactory {
    ZMR_QUILAO_FACTORY(TMOEntityFactory, TModelGenerableObjectFactory, "MOEntity")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMONoteFactory : public TModelGenerableObjectFactory {
    ZMR_QUILAO_FACTORY(TMONoteFactory, TModelGenerableObjectFactory, "MONote")
};

class TMORelationFactory : public TLinkObjectFactory {
    ZMR_QUILAO_FACTORY(TMORelationFactory, TLinkObjectFactory, "MORelation")
};

// The root: records the object messages, files children by the templates, makes unique names and
// creates the objects of its kinds (custom kinds through their templates).
class TMOModel : public TRootBase, public IModel, public IModelDefProvider, public IModelNamingConvention {
public:
    explicit TMOModel(IQuilBase* owner = nullptr, const QByteArray& scriptClassName = QByteArray());
    ~TMOModel() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMOModelFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kModelType; }
    QString GetObjectTypeName() override { return QStringLiteral("Model"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    com::Ptr<IMessageSender> GetMessageSender() override { return nullptr; }
    void HandleObjectMessage(const GUID&, const GUID& objectId, const GUID&, const GUID&,
                             std::int32_t objectType, std::uint8_t kind, std::int32_t) override
    {
        Messages.push_back({objectId, objectType, kind});
    }

    void AddChildToList(IQuilBase* object) override;
    QString GenerateNameFromBase(const QString& base) override;
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // A root is no model layer object: it makes custom objects itself.
    com::Ptr<IQuilBase> CreateCustomObject(IQuilBase* owner, IUnknown* definition,
                                           const QByteArray& className) override
    {
        return CreateQuilCustomObject(owner, definition, className);
    }

    com::Ptr<IModelDef> GetModelDef() override { return ModelDef; }
    com::Ptr<INamingConvention> GetNamingConvention() override { return Convention; }

    std::vector<Message> Messages;
    com::Ptr<IModelDef> ModelDef;
    com::Ptr<INamingConvention> Convention;

protected:
    void* GetInterface(const IID& iid) override;
};

// Takes part in naming conventions.
class TMOEntity : public TModelGenerableObject {
public:
    TMOEntity(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TMOEntity() override;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMOEntityFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kEntityType; }
    QString GetObjectTypeName() override { return QStringLiteral("Entity"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    bool OffersCaptionNC() const override { return true; }
};

// Keeps no caption and no naming-convention data.
class TMONote : public TModelGenerableObject {
public:
    TMONote(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TMONote() override;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMONoteFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kNoteType; }
    QString GetObjectTypeName() override { return QStringLiteral("Note"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TMORelation : public TLinkObject {
public:
    TMORelation(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TMORelation() override;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMORelationFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kRelationType; }
    QString GetObjectTypeName() override { return QStringLiteral("Relation"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

// Records what objects announce to the history.
class TMOHistory : public TQuietHistoryManager {
public:
    void BeginStep(const GUID&, const QString&) override { Calls << QStringLiteral("BeginStep"); }
    void EndStep() override { Calls << QStringLiteral("EndStep"); }
    void RecordChange(IQuilBase* object) override
    {
        Calls << QStringLiteral("RecordChange %1 %2").arg(object->GetName()).arg(object->GetHistoryAction());
    }
    void RecordChangeWithId(IQuilBase* object, const GUID&) override { RecordChange(object); }
    bool IsRecording() override { return true; }

    QStringList Calls;
};

// Every test runs with the QuilAO manager and the fixture associations (beside any others already
// registered); the tree of the test's model is released afterwards and must go completely.
class ModelObjectTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    com::Ptr<TMOModel> NewModel();
    IQuilBase* ModelBase() const { return static_cast<IQuilBase*>(Model.get()); }
    com::Ptr<IQuilBase> NewEntity(const QString& name);
    // The list behind a list property (or a list of lists) of the object.
    static com::Ptr<IQuilList> ListOf(IQuilBase* object, const char* name);
    static bool Holds(IQuilBase* object, const char* list, IQuilBase* item);

    com::Ptr<TMOModel> Model;
    com::Ptr<TMOHistory> History;
    int Before = 0;

private:
    com::Ptr<IUnknown> FPreviousSource;
};

} // namespace modelobjtest
