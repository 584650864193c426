#include "ModelObjectFixtures.h"

#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "tests/support/FixtureAssociations.h"

namespace modelobjtest {

int& LiveObjects()
{
    static int count = 0;
    return count;
}

namespace {

// ---- the package side: fixture associations -----------------------------------------------------

using testsupport::AssociationSpec;

// The role name of an end is the property of the class at the other end that holds it.
const AssociationSpec kAssociations[] = {
    {"{6E000000-0000-0000-0000-000000000001}",
     "ModelEntities",
     {"MOModel", kModelType, "Model", true, false},
     {"MOEntity", kEntityType, "Entities", false, true}},
    {"{6E000000-0000-0000-0000-000000000002}",
     "ModelNotes",
     {"MOModel", kModelType, "NoteModel", true, false},
     {"MONote", kNoteType, "Notes", false, true}},
    {"{6E000000-0000-0000-0000-000000000003}",
     "ModelRelations",
     {"MOModel", kModelType, "RelationModel", true, false},
     {"MORelation", kRelationType, "Links", false, true}},
    {"{6E000000-0000-0000-0000-000000000004}",
     "EntityRelations",
     {"MOEntity", kEntityType, "Ends", false, false},
     {"MORelation", kRelationType, "Relations", false, true}},
    {"{6E000000-0000-0000-0000-000000000005}",
     "ModelUserObjects",
     {"MOModel", kModelType, "UserModel", true, false},
     {"MOUserKind", kUserKindType, "UserObjects", false, true}},
    {"{6E000000-0000-0000-0000-000000000006}",
     "UserKindParts",
     {"MOUserKind", kUserKindType, "PartOwner", true, false},
     {"MOUserPart", kUserPartType, "Parts", false, true}},
    {"{6E000000-0000-0000-0000-000000000007}",
     "UserKindSingle",
     {"MOUserKind", kUserKindType, "SingleOwner", true, false},
     {"MOUserSingle", kUserSingleType, "Single", false, false}},
    {"{6E000000-0000-0000-0000-000000000008}",
     "UserKindWatched",
     {"MOUserKind", kUserKindType, "Watchers", false, true},
     {"MOEntity", kEntityType, "Watched", false, true}},
};

// Made once: the templates built from it live as long as the class definitions that keep them.
testsupport::FixturePackages& Packages()
{
    static com::Ptr<testsupport::FixturePackages> packages(new testsupport::FixturePackages(kAssociations));
    return *packages;
}

void RegisterList(TQuilAOMemberRegistrar& r, const char* name, const char* guid)
{
    r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({2});
}

// A stored list of references to objects owned elsewhere.
void RegisterReferenceList(TQuilAOMemberRegistrar& r, const char* name, const char* guid)
{
    r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({1, 2, 4});
}

// The fixture convention's synchronizer for one object.
class TFixtureSynchronizer : public com::Object<INCCaptionNameSynchronizer> {
public:
    TFixtureSynchronizer(TFixtureConvention* convention, INamingConventionSupport* object)
        : FConvention(convention), FObject(object)
    {
    }
    bool GetSyncNameWithCaption() override { return FConvention->Synchronize; }
    bool IsNameInSync() override
    {
        const auto base = com::Query<IQuilBase>(FObject);
        const auto caption = com::Query<ICaptionSupport>(FObject);
        const QString name = base->GetName();
        const int offset = FObject->GetRNOffset();
        const QString part = offset > 0 ? name.mid(offset - 1, FObject->GetRNLength()) : name;
        return part == FConvention->Derive(caption->GetCaption());
    }
    void CommitName() override
    {
        ++FConvention->Commits;
        const auto base = com::Query<IQuilBase>(FObject);
        const auto caption = com::Query<ICaptionSupport>(FObject);
        const QString derived = FConvention->Derive(caption->GetCaption());
        base->SetName(FConvention->Prefix + derived + FConvention->Suffix);
        FObject->SetRNOffset(FConvention->Prefix.size() + 1);
        FObject->SetRNLength(derived.size());
    }

private:
    com::Ptr<TFixtureConvention> FConvention;
    com::Ptr<INamingConventionSupport> FObject;
};

} // namespace

com::Ptr<INCCaptionNameSynchronizer>
TFixtureConvention::GetCaptionNameSynchronizer(INamingConventionSupport* object)
{
    return com::Ptr<INCCaptionNameSynchronizer>(new TFixtureSynchronizer(this, object));
}

// ---- factories -----------------------------------------------------------------------------------

void TMOModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    RegisterList(r, "Entities", "{6E100000-0000-0000-0000-000000000001}");
    RegisterList(r, "Notes", "{6E100000-0000-0000-0000-000000000002}");
    RegisterList(r, "Links", "{6E100000-0000-0000-0000-000000000003}");
    RegisterList(r, "UserObjects", "{6E100000-0000-0000-0000-000000000004}");
}

void TMOEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    RegisterReferenceList(r, "Relations", "{6E100000-0000-0000-0000-000000000005}");
    RegisterReferenceList(r, "Watchers", "{6E100000-0000-0000-0000-000000000006}");
}

// ---- objects -------------------------------------------------------------------------------------

TMOModel::TMOModel(IQuilBase* owner, const QByteArray& scriptClassName) : TRootBase(owner, scriptClassName)
{
    ++LiveObjects();
    SetDefaultObjectName(QStringLiteral("Model"));
}

TMOModel::~TMOModel()
{
    --LiveObjects();
}

void* TMOModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModel, IModelDefProvider, IModelNamingConvention>(this, iid)) return p;
    return TRootBase::GetInterface(iid);
}

void TMOModel::AddChildToList(IQuilBase* object)
{
    const auto tpl = GetClassTemplate();
    if (!tpl || !object) return;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        const auto target = link->GetTargetTemplate();
        if (!link->GetOwned() || !target || target->GetObjectType() != object->GetObjectType()) continue;
        if (const auto list = GetListProperty(link->GetTargetPropertyName())) list->Add(object);
        return;
    }
}

QString TMOModel::GenerateNameFromBase(const QString& base)
{
    const auto all = CollectObjects();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (all->IndexOfName(name) < 0) return name;
    }
}

com::Ptr<IQuilBase> TMOModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    switch (objectType) {
    case kEntityType:
        return CreateObjectOfClass(BaseClassOf<TMOEntity>(), temp, init, factoryName);
    case kNoteType:
        return CreateObjectOfClass(BaseClassOf<TMONote>(), temp, init, factoryName);
    case kRelationType:
        return CreateObjectOfClass(BaseClassOf<TMORelation>(), temp, init, factoryName);
    default:
        if (auto custom = CreateChildOfType(objectType, temp, init)) return custom;
        RaiseCannotCreateInternal(objectType);
    }
    return nullptr;
}

TMOEntity::TMOEntity(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelGenerableObject(owner, scriptClassName)
{
    ++LiveObjects();
    SetDefaultObjectName(QStringLiteral("Entity"));
}

TMOEntity::~TMOEntity()
{
    --LiveObjects();
}

TMONote::TMONote(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelGenerableObject(owner, scriptClassName)
{
    ++LiveObjects();
    SetDefaultObjectName(QStringLiteral("Note"));
}

TMONote::~TMONote()
{
    --LiveObjects();
}

TMORelation::TMORelation(IQuilBase* owner, const QByteArray& scriptClassName)
    : TLinkObject(owner, scriptClassName)
{
    ++LiveObjects();
    SetDefaultObjectName(QStringLiteral("Relation"));
}

TMORelation::~TMORelation()
{
    --LiveObjects();
}

// ---- fixture -------------------------------------------------------------------------------------

void ModelObjectTest::SetUp()
{
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    testsupport::FixturePackages& packages = Packages();
    const auto previous = SetBaseTemplateAssociationSource(&packages);
    if (previous.get() != static_cast<IBaseTemplateAssociationSource*>(&packages))
        packages.previous = previous;
    FPreviousSource = com::Ptr<IUnknown>(previous.get());
    Before = LiveObjects();
    History = new TMOHistory;
    Model = NewModel();
}

void ModelObjectTest::TearDown()
{
    if (Model) com::Query<_IQuilBaseInternal>(Model)->ReleaseTree();
    Model = nullptr;
    EXPECT_EQ(LiveObjects(), Before) << "the released tree must go completely";
    SetBaseTemplateAssociationSource(com::Query<IBaseTemplateAssociationSource>(FPreviousSource).get());
    FPreviousSource = nullptr;
    History = nullptr;
}

com::Ptr<TMOModel> ModelObjectTest::NewModel()
{
    const auto model = Create<TMOModel>(nullptr, QByteArray());
    model->NewId();
    model->CreateTemplateLists();
    model->SetHistoryManager(History.get());
    model->SetName(QStringLiteral("Shop"));
    return model;
}

com::Ptr<IQuilBase> ModelObjectTest::NewEntity(const QString& name)
{
    return Model->CreateNewObject(kEntityType, name);
}

com::Ptr<IQuilList> ModelObjectTest::ListOf(IQuilBase* object, const char* name)
{
    const auto internal = com::Query<_IQuilBaseInternal>(object);
    return internal ? internal->GetListProperty(name) : nullptr;
}

bool ModelObjectTest::Holds(IQuilBase* object, const char* list, IQuilBase* item)
{
    const auto l = com::Query<IInterfaceList>(ListOf(object, list));
    return l && l->IndexOf(item) >= 0;
}

} // namespace modelobjtest
