#include "ModelTestClasses.h"

#include "scripting/BaseTemplate.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOManager.h"

#include "tests/support/FixtureAssociations.h"

namespace modeltest {

namespace {

// ---- the package side: fixture associations -----------------------------------------------------

using testsupport::AssociationSpec;

// All external, so model objects build their list properties from them.
const AssociationSpec kAssociations[] = {
    {"{22222222-0000-0000-0000-000000000001}",
     "ModelEntities",
     {"TestModel", kModelType, "Model", true, false},
     {"TestEntity", kEntityType, "Entities", false, true}},
    {"{22222222-0000-0000-0000-000000000002}",
     "EntityAttributes",
     {"TestEntity", kEntityType, "Entity", true, false},
     {"TestAttribute", kAttributeType, "Attributes", false, true}},
    {"{22222222-0000-0000-0000-000000000003}",
     "EntityWatchers",
     {"TestEntity", kEntityType, "WatchedEntities", false, true},
     {"TestAttribute", kAttributeType, "Watchers", false, true}},
    {"{22222222-0000-0000-0000-000000000004}",
     "ModelNotes",
     {"TestModel", kModelType, "NoteModel", true, false},
     {"TestNote", kNoteType, "Notes", false, true}},
};

// The class definitions of the test classes live as long as the process, and with them the
// templates they keep: the manager and the fixture are made once.
void EnsureTemplates()
{
    static bool done = false;
    if (done) return;
    done = true;
    CreateGlobalQuilAOManager();
    RegisterQuilAOListProxy();
    if (!GlobalBaseTemplateManager) CreateBaseTemplateManager();
    SetBaseTemplateAssociationSource(
        com::Ptr<testsupport::FixturePackages>(new testsupport::FixturePackages(kAssociations)).get());
}

QString AuthorOfTests()
{
    return QStringLiteral("alice");
}

std::int32_t NoUndo()
{
    return 0;
}

// A stored list: of owned children, or of references.
void RegisterList(TQuilAOMemberRegistrar& r, const char* name, const char* guid)
{
    r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({1, 2});
}

void RegisterReferenceList(TQuilAOMemberRegistrar& r, const char* name, const char* guid)
{
    r.Property(name, guid, QuilAOType::Dispatch).Dynamic().Attributes({1, 2, 4});
}

} // namespace

// ---- factories -----------------------------------------------------------------------------------

void TTestModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    RegisterList(r, "Entities", "{3A000000-0000-0000-0000-000000000001}");
}

void TTestEntityFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    RegisterList(r, "Attributes", "{3A000000-0000-0000-0000-000000000002}");
    RegisterReferenceList(r, "Watchers", "{3A000000-0000-0000-0000-000000000003}");
    r.Property("Comment", "{3A000000-0000-0000-0000-000000000004}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1})
        .DefaultText("<%Name%> comment");
    r.Property("Note", "{3A000000-0000-0000-0000-000000000005}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1})
        .DefaultText("by <%Author%>");
    r.Property("Code", "{3A000000-0000-0000-0000-000000000006}", QuilAOType::String)
        .Dynamic()
        .Attributes({1})
        .DefaultText("E<%Name%>");
    r.Property("Plain", "{3A000000-0000-0000-0000-000000000007}", QuilAOType::WideString).Dynamic();
    r.Property("Remark", "{3A000000-0000-0000-0000-000000000009}", QuilAOType::WideString)
        .Dynamic()
        .Attributes({1, 49});
}

void TTestAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    RegisterReferenceList(r, "WatchedEntities", "{3A000000-0000-0000-0000-000000000008}");
}

// ---- objects -------------------------------------------------------------------------------------

void FileByTemplate(TBase* owner, IQuilBase* object)
{
    const auto tpl = owner->GetClassTemplate();
    if (!tpl || !object) return;
    for (int i = 0; i < tpl->GetLinkCount(); ++i) {
        const auto link = tpl->GetLink(i);
        const auto target = link->GetTargetTemplate();
        if (!link->GetOwned() || !target || target->GetObjectType() != object->GetObjectType()) continue;
        if (const auto list = owner->GetListProperty(link->GetTargetPropertyName())) list->Add(object);
        return;
    }
}

QString UniqueNameInTree(TBase* start, const QString& base)
{
    const auto root = start->GetRoot();
    if (!root) return start->TBase::GenerateNameFromBase(base);
    if (com::Identity(root.get()) != com::Identity(static_cast<IQuilBase*>(start)))
        return root->GenerateNameFromBase(base);
    const auto all = start->CollectObjects();
    for (int n = 1;; ++n) {
        const QString name = base + QString::number(n);
        if (all->IndexOfName(name) < 0) return name;
    }
}

TTestModel::TTestModel(IQuilBase* owner, const QByteArray& scriptClassName)
    : TTestObjectOf<TRootBase>(owner, scriptClassName)
{
    // No container makes a root; the history still copies it.
    FBaseClass = &BaseClassOf<TTestModel>();
    SetDefaultObjectName(QStringLiteral("Model"));
}

com::Ptr<IQuilBase> TTestModel::CreateNewObjectByFactory(std::int32_t objectType,
                                                         const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType == kEntityType)
        return CreateObjectOfClass(BaseClassOf<TTestEntity>(), temp, init, factoryName);
    if (objectType == kNoteType)
        return CreateObjectOfClass(BaseClassOf<TTestNote>(), temp, init, factoryName);
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

void* TTestModel::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IModel, IModelDefProvider>(this, iid)) return p;
    return TTestObjectOf<TRootBase>::GetInterface(iid);
}

TTestEntity::TTestEntity(IQuilBase* owner, const QByteArray& scriptClassName)
    : TTestObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Entity"));
}

com::Ptr<IQuilBase> TTestEntity::CreateNewObjectByFactory(std::int32_t objectType,
                                                          const QByteArray& factoryName, bool temp, bool init)
{
    if (objectType == kAttributeType)
        return CreateObjectOfClass(BaseClassOf<TTestAttribute>(), temp, init, factoryName);
    RaiseCannotCreateInternal(objectType);
    return nullptr;
}

TTestAttribute::TTestAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TTestObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Attribute"));
}

// ---- fixture -------------------------------------------------------------------------------------

void ModelTest::SetUp()
{
    EnsureTemplates();
    ModelBaseServices().GetAuthor = &AuthorOfTests;
    ModelBaseServices().GetUndoSteps = &NoUndo;
    History = new TRecordingHistoryManager;
}

void ModelTest::TearDown()
{
    ModelBaseServices() = TModelBaseServices();
    History = nullptr;
}

com::Ptr<TTestModel> ModelTest::NewModel()
{
    const auto model = Create<TTestModel>(nullptr, QByteArray());
    model->NewId();
    model->CreateTemplateLists();
    model->SetHistoryManager(History.get());
    model->SetName(QStringLiteral("Shop"));
    return model;
}

} // namespace modeltest
