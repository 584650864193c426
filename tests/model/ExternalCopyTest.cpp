// Copy and paste through transfer text: the transfer wrappers, the external copy manager between two
// diagram models, the refusal of text the target cannot take, and the clipboard functions with a
// clipboard that lives in memory.

#include "WorkSpaceFixtures.h"

#include "model/copy/ClipboardCopy.h"
#include "model/copy/ExternalCopyManager.h"
#include "model/copy/ExternalCopyWrapper.h"

#include "core/ClipboardText.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/Category.h"
#include "model/CopyWrapperFactories.h"
#include "model/FormatterTBaseXML.h"
#include "model/ModelPrototypePattern.h"
#include "model/PrototypePattern.h"
#include "model/RootBaseServices.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilAOManager.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/NullCopyManager.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <vector>

using namespace wstest;

namespace {

// ---- a model kind whose copies are made by type ------------------------------------------------

// The model kind's own classes, then the common ones.
class TXPattern : public TModelPrototypePattern {
public:
    const TBaseClass* GetClassForType(std::int32_t objectType) override
    {
        switch (objectType) {
        case wstest::kEntityType:
            return &BaseClassOf<TWSEntity>();
        case kLinkType:
            return &BaseClassOf<TWSLink>();
        case kShapeType:
            return &BaseClassOf<TWSShape>();
        case kLineType:
            return &BaseClassOf<TWSLine>();
        default:
            return TModelPrototypePattern::GetClassForType(objectType);
        }
    }
};

class TXModel : public TWSModel {
public:
    TXModel(IQuilBase* owner, const QByteArray& scriptClassName) : TWSModel(owner, scriptClassName)
    {
        FBaseClass = &BaseClassOf<TXModel>();
        FPrototypePattern = com::Ptr<IPrototypePattern>(Create<TXPattern>().get());
    }
};

// ---- an object with every kind of reference ------------------------------------------------------

class TRefHolderFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TRefHolderFactory, TBaseFactory, "ExtCopyRefHolder")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TRefHolder : public TBase {
public:
    TRefHolder() : TBase(nullptr, QByteArray()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TRefHolderFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 6790; }
    QString GetObjectTypeName() override { return QStringLiteral("Holder"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IQuilBase> Single, Outside, NotCarried, Child;
    com::Ptr<IQuilList> Refs = com::Ptr<IQuilList>(Create<TQuilList>().get());
};

TRefHolder& HolderOf(TQuilAO* object)
{
    return *dynamic_cast<TRefHolder*>(object);
}

template <com::Ptr<IQuilBase> TRefHolder::*Field>
void GetField(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>(HolderOf(object).*Field).get());
}

template <com::Ptr<IQuilBase> TRefHolder::*Field>
void SetField(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    HolderOf(object).*Field = com::Query<IQuilBase>(value.DispatchValue.get());
}

void TRefHolderFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Single", "{0F3C1C1E-1111-4A8B-9C01-000000000001}", QuilAOType::Dispatch,
               &GetField<&TRefHolder::Single>, &SetField<&TRefHolder::Single>)
        .Attributes({1, 4});
    r.Property("Outside", "{0F3C1C1E-1111-4A8B-9C01-000000000002}", QuilAOType::Dispatch,
               &GetField<&TRefHolder::Outside>, &SetField<&TRefHolder::Outside>)
        .Attributes({1, 4, 23});
    r.Property("NotCarried", "{0F3C1C1E-1111-4A8B-9C01-000000000003}", QuilAOType::Dispatch,
               &GetField<&TRefHolder::NotCarried>, &SetField<&TRefHolder::NotCarried>)
        .Attributes({1, 4, 33});
    r.Property("Child", "{0F3C1C1E-1111-4A8B-9C01-000000000004}", QuilAOType::Dispatch,
               &GetField<&TRefHolder::Child>, &SetField<&TRefHolder::Child>)
        .Attributes({1});
    r.Property("Refs", "{0F3C1C1E-1111-4A8B-9C01-000000000005}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(HolderOf(object).Refs).get());
               })
        .ReadOnly()
        .Attributes({1, 2, 4});
}

// ---- a copy manager that only records what it is given -------------------------------------------

class TRecordingCopyManager : public testsupport::TNullCopyManagerOf<ICopyManagerEx> {
public:
    void AddObject(IQuilBase* object) override { Added.push_back(object); }
    bool GetNoToDoItems() override { return false; }
    void SetNoToDoItems(bool) override {}
    com::Ptr<IQuilBase> FindCopy(IQuilBase*) override { return nullptr; }
    com::Ptr<IQuilBase> FindOriginal(IQuilBase*) override { return nullptr; }
    void AddExtraOriginal(IQuilBase* object) override { Extra.push_back(object); }
    void SetSourceKey(const GUID&) override {}

    std::vector<IQuilBase*> Added;
    std::vector<IQuilBase*> Extra;
};

// The clipboard as a map of formats.
class FakeClipboard : public IClipboardPort {
public:
    std::map<QString, QByteArray> Formats;

    bool HasFormat(const QString& format) override { return Formats.count(format) != 0; }
    QByteArray GetData(const QString& format) override { return Formats[format]; }
    QString GetText() override { return QString::fromUtf8(Formats[ClipboardTextFormat()]); }
    void SetContents(const QString& format, const QByteArray& data, const QString* text) override
    {
        Formats.clear();
        Formats[format] = data;
        if (text) Formats[ClipboardTextFormat()] = text->toUtf8();
    }
    void SetText(const QString& text) override
    {
        Formats.clear();
        Formats[ClipboardTextFormat()] = text.toUtf8();
    }
};

// What a diagram shows: its shapes (by the name of the object each shows, with their position) and
// its lines (by the names of the objects at their ends).
struct Drawn {
    QString Shown;
    int Left;
    int Top;
};

class ExternalCopyTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        RootBaseServices() = TRootBaseServices();
    }
    void TearDown() override
    {
        SetClipboardPort(std::move(FOldPort));
        RootBaseServices() = TRootBaseServices();
        WorkSpaceTest::TearDown();
    }

    com::Ptr<TXModel> NewXModel(const QString& name)
    {
        auto model = Create<TXModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->InitNewObject();
        model->SetName(name);
        if (const auto history = HistoryOf(model.get())) history->SetBusy(false);
        Models.push_back(com::Ptr<TWSModel>(model.get()));
        return model;
    }

    // Two entities, a link between them, a workspace showing both with a line for the link.
    struct Source {
        com::Ptr<TXModel> Model;
        com::Ptr<TWSWorkSpace> WorkSpace;
        com::Ptr<IQuilBase> Customer, Order, Link;
        com::Ptr<IWorkSpaceShape> CustomerShape, OrderShape;
        com::Ptr<IWorkSpaceLine> Line;
        std::vector<IQuilBase*> All() const
        {
            return {Customer.get(),
                    Order.get(),
                    Link.get(),
                    com::Query<IQuilBase>(CustomerShape).get(),
                    com::Query<IQuilBase>(OrderShape).get(),
                    com::Query<IQuilBase>(Line).get()};
        }
    };
    Source NewSource()
    {
        Source s;
        s.Model = NewXModel(QStringLiteral("Source"));
        s.WorkSpace = NewWorkSpace(s.Model.get());
        s.Customer = s.Model->NewEntity(QStringLiteral("Customer"));
        s.Order = s.Model->NewEntity(QStringLiteral("Order"));
        s.Link = s.Model->NewLink(s.Customer.get(), s.Order.get());
        s.CustomerShape = s.WorkSpace->AddShapeForObjectAt(100, 200, kShapeType, s.Customer->GetId());
        s.OrderShape = s.WorkSpace->AddShapeForObjectAt(700, 260, kShapeType, s.Order->GetId());
        s.WorkSpace->FillRelationships(com::CreateGuid(), nullptr);
        EXPECT_EQ(s.WorkSpace->GetLineCount(), 1);
        if (s.WorkSpace->GetLineCount() == 1) s.Line = s.WorkSpace->GetLine(0);
        return s;
    }

    static QString CopyText(IQuilBase* root, const std::vector<IQuilBase*>& objects)
    {
        const auto manager = com::Query<IRootCopySupport>(root)->CreateExternalCopyManager();
        for (IQuilBase* object : objects)
            manager->AddObject(object);
        return manager->CopyToText();
    }

    static std::vector<Drawn> ShapesOf(IWorkSpace* workSpace)
    {
        std::vector<Drawn> shapes;
        for (int i = 0; i < workSpace->GetShapeCount(); ++i) {
            const auto shape = workSpace->GetShape(i);
            const auto shown = shape->GetParentBase();
            shapes.push_back(
                {shown ? shown->GetName() : QString(), shape->GetShapeLeft(), shape->GetShapeTop()});
        }
        return shapes;
    }

    FakeClipboard* UseFakeClipboard()
    {
        auto fake = std::make_unique<FakeClipboard>();
        FakeClipboard* clipboard = fake.get();
        FOldPort = SetClipboardPort(std::move(fake));
        return clipboard;
    }

    int LogCount() const { return GlobalLog->GetCount(); }
    void ExpectCannotCopyLoggedSince(int before)
    {
        bool found = false;
        for (int i = before; i < GlobalLog->GetCount(); ++i)
            if (GlobalLog->GetShortText(i) == QStringLiteral("Objects can't be copied!")) {
                found = true;
                EXPECT_EQ(GlobalLog->GetCategory(i), 1020);
                EXPECT_EQ(GlobalLog->GetMessageType(i), 6);
            }
        EXPECT_TRUE(found) << "\"Objects can't be copied!\" was not logged";
    }

private:
    std::unique_ptr<IClipboardPort> FOldPort;
};

bool operator==(const Drawn& a, const Drawn& b)
{
    return a.Shown == b.Shown && a.Left == b.Left && a.Top == b.Top;
}

void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << d.Shown.toStdString() << "@" << d.Left << "," << d.Top;
}

std::set<GUID> IdsOf(IQuilList* list)
{
    std::set<GUID> ids;
    for (int i = 0; i < list->GetCount(); ++i)
        ids.insert(list->Get(i)->GetId());
    return ids;
}

QStringList ExternalCopyNamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace

// ---- the wrappers ------------------------------------------------------------------------------

TEST_F(ExternalCopyTest, RootsMakeTheBuiltInManagersAndModelsTheirOwnWrapper)
{
    const auto model = NewXModel(QStringLiteral("M"));
    const auto copySupport = com::Query<IRootCopySupport>(static_cast<IQuilBase*>(model.get()));
    EXPECT_TRUE(com::Query<ICopyManagerEx>(copySupport->CreateCopyManager()));
    EXPECT_TRUE(com::Query<IExternalCopyManager>(copySupport->CreateExternalCopyManager()));

    const auto wrapper = copySupport->CreateExternalCopyWrapper(nullptr, nullptr);
    const auto modelWrapper = com::Query<IModelExternalCopyWrapper>(wrapper);
    ASSERT_TRUE(modelWrapper);
    EXPECT_EQ(modelWrapper->GetModelDefId(), model->GetModelDefId());
    const auto object = com::Query<IQuilBase>(wrapper);
    EXPECT_EQ(object->GetObjectType(), 3);
    EXPECT_EQ(com::Query<IQuilBaseSerializable>(wrapper)->GetScriptClassName(),
              QStringLiteral("ModelExternalCopyWrapper"));
    EXPECT_EQ(com::Identity(object->GetRoot().get()), com::Identity(object.get()));
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
}

TEST_F(ExternalCopyTest, AWrapperMadeForARootLeavesTheRootsUndoHistoryAlone)
{
    const auto model = NewXModel(QStringLiteral("M"));
    const auto history = HistoryOf(model.get());
    ASSERT_TRUE(history);
    const auto wrapper = Create<TModelExternalCopyWrapper>(model.get(), QByteArray());
    EXPECT_FALSE(wrapper->GetHistoryManager());
    wrapper->DismantleTree();
    // The model still records its changes.
    history->BeginStep(model->GetId(), QStringLiteral("rename"));
    model->NewEntity(QStringLiteral("After"))->BeforeChange(1);
    history->EndStep();
    EXPECT_TRUE(history->CanUndo());
}

TEST_F(ExternalCopyTest, ExtraObjectsTravelOncePerIdAndAreFoundByTheirOwnIds)
{
    const auto model = NewXModel(QStringLiteral("M"));
    const auto wrapper = Create<TModelExternalCopyWrapper>(nullptr, QByteArray());
    wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(model->GetPattern()).get(), nullptr);

    const auto item = wrapper->CreateNewObjectInternal(wstest::kEntityType, false, true);
    ASSERT_TRUE(item);
    EXPECT_EQ(wrapper->GetItems()->GetCount(), 1);
    const auto category = Create<TCategory>(wrapper.get(), QByteArray());
    category->NewId();
    const auto custom =
        wrapper->CreateNewObjectInternal(wstest::kEntityType, true, true); // not a typed object

    wrapper->AddExtraObject(category.get());
    wrapper->AddExtraObject(category.get());
    wrapper->AddExtraObject(item.get()); // already carried as an item
    wrapper->AddExtraObject(custom.get());
    ASSERT_EQ(wrapper->GetItems()->GetCount(), 3);
    const auto extra = com::Query<IExtraInfoWrapper>(wrapper->GetItems()->Get(1));
    ASSERT_TRUE(extra);
    EXPECT_EQ(com::Identity(extra->GetInner().get()), com::Identity(category.get()));

    // The look-up knows the items and the inner objects, not the extra-info wrappers.
    for (IQuilBase* object : {item.get(), static_cast<IQuilBase*>(category.get()), custom.get()})
        EXPECT_EQ(com::Identity(wrapper->FindObjectById(object->GetId()).get()), com::Identity(object));
    EXPECT_FALSE(wrapper->FindObjectById(com::Query<IQuilBase>(extra)->GetId()));

    // Only the items go to a copy manager.
    const com::Ptr<TRecordingCopyManager> manager(new TRecordingCopyManager);
    wrapper->AddItemsToCopyManager(manager.get());
    ASSERT_EQ(manager->Added.size(), 1u);
    EXPECT_EQ(com::Identity(manager->Added[0]), com::Identity(item.get()));

    // Categories are sorted into their list; an object of no typed kind goes nowhere.
    wrapper->DistributeExtraObjects();
    EXPECT_EQ(IdsOf(wrapper->GetCategories().get()), std::set<GUID>{category->GetId()});
    EXPECT_EQ(wrapper->GetToDos()->GetCount(), 0);
    EXPECT_EQ(wrapper->GetCustomObjects()->GetCount(), 0);
    EXPECT_EQ(wrapper->GetListForInterface(IID_OF(ICategory)), wrapper->GetCategories());
    EXPECT_EQ(wrapper->GetListForInterface(com::Guid("{C872978C-7071-49E8-BDF0-C311A8CBFBF7}")),
              wrapper->GetToDos());
    EXPECT_EQ(wrapper->GetListForInterface(IID_OF(IQuilBase)), wrapper->GetCustomObjects());
    wrapper->RemoveOwnedObject(category.get());
    EXPECT_EQ(wrapper->GetCategories()->GetCount(), 0);
    wrapper->DismantleTree();
    com::Query<_IQuilBaseInternal>(custom)->DismantleTree();
}

TEST_F(ExternalCopyTest, AWrapperMakesOnlyTheTypesItsRootKnows)
{
    const auto model = NewXModel(QStringLiteral("M"));
    const auto wrapper = Create<TModelExternalCopyWrapper>(nullptr, QByteArray());
    // Without a prototype and without a root class template nothing can be made.
    EXPECT_THROW(wrapper->CreateNewObjectInternal(wstest::kEntityType, true, false), EQuilException);

    wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(model->GetPattern()).get(),
                                  model->GetClassDef().get());
    const auto entity = wrapper->CreateNewObjectInternal(wstest::kEntityType, true, false);
    ASSERT_TRUE(entity);
    EXPECT_EQ(entity->GetObjectType(), wstest::kEntityType);
    EXPECT_EQ(com::Query<IExtraInfoWrapper>(wrapper->CreateNewObjectInternal(5, true, false)) != nullptr,
              true);
    // The model kind has no class for this type, nor does its class template own one.
    EXPECT_THROW(wrapper->CreateNewObjectInternal(9999, true, false), EQuilException);
    // The wrapper still answers its own class definition afterwards.
    EXPECT_EQ(wrapper->GetClassDef()->GetName(), QStringLiteral("ModelExternalCopyWrapper"));
    com::Query<_IQuilBaseInternal>(entity)->DismantleTree();
    wrapper->DismantleTree();
}

TEST_F(ExternalCopyTest, DanglingReferencesAreDroppedUnlessTheyMayPointOutside)
{
    const auto wrapper = Create<TExternalCopyWrapper>(nullptr, QByteArray());
    const auto carried = Create<TRefHolder>();
    const auto other = Create<TRefHolder>();
    const auto child = Create<TRefHolder>();
    const auto outsider = Create<TRefHolder>();
    for (TRefHolder* holder : {carried.get(), other.get(), child.get(), outsider.get()})
        holder->NewId();
    wrapper->AddChildToList(carried.get());
    wrapper->AddChildToList(other.get());

    carried->Single = outsider.get();
    carried->Outside = outsider.get();
    carried->NotCarried = outsider.get();
    carried->Refs->Add(static_cast<IQuilBase*>(other.get()));
    carried->Refs->Add(static_cast<IQuilBase*>(outsider.get()));
    carried->Refs->Add(static_cast<IQuilBase*>(carried.get()));
    carried->Child = child.get(); // owned: walked too
    child->Single = outsider.get();
    child->Outside = other.get();
    other->Single = carried.get();

    const auto manager = Create<TExternalCopyManager>(nullptr);
    manager->DropDanglingReferences(wrapper.get());

    EXPECT_FALSE(carried->Single);
    EXPECT_EQ(com::Identity(carried->Outside.get()), com::Identity(outsider.get()));
    EXPECT_EQ(com::Identity(carried->NotCarried.get()), com::Identity(outsider.get()));
    EXPECT_EQ(IdsOf(carried->Refs.get()), (std::set<GUID>{other->GetId(), carried->GetId()}));
    EXPECT_FALSE(child->Single);
    EXPECT_EQ(com::Identity(child->Outside.get()), com::Identity(other.get()));
    EXPECT_EQ(com::Identity(other->Single.get()), com::Identity(carried.get()));

    for (TRefHolder* holder : {carried.get(), other.get(), child.get()}) {
        holder->Single = holder->Outside = holder->NotCarried = holder->Child = nullptr;
        holder->Refs->Clear();
    }
    wrapper->DismantleTree();
}

// ---- copy and paste between models -------------------------------------------------------------

TEST_F(ExternalCopyTest, CopyingWritesTheCopiesUnderTheirOwnIdsAndTheSourceKey)
{
    Source s = NewSource();
    const QString text = CopyText(s.Model.get(), {s.Customer.get()});
    ASSERT_FALSE(text.isEmpty());

    const QString file = testsupport::TempPath(QStringLiteral("transfer.xml"));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    out.close();
    const auto lint = testsupport::XmlLint(file);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    // Read back into a plain wrapper: one item, the entity's id and name, the source's key.
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->LoadFromTextChecked(text);
    const auto wrapper = Create<TModelExternalCopyWrapper>(nullptr, QByteArray());
    wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(s.Model->GetPattern()).get(), nullptr);
    formatter->DeserializeInto(wrapper.get());
    EXPECT_EQ(wrapper->GetWrapperId(), s.Model->GetSenderKey());
    ASSERT_EQ(wrapper->GetItems()->GetCount(), 1);
    EXPECT_EQ(wrapper->GetItems()->Get(0)->GetId(), s.Customer->GetId());
    EXPECT_EQ(wrapper->GetItems()->Get(0)->GetName(), QStringLiteral("Customer"));
    wrapper->DismantleTree();

    // Copying changed nothing in the source.
    EXPECT_EQ(s.Model->GetEntities()->GetCount(), 2);
    EXPECT_EQ(s.WorkSpace->GetShapeCount(), 2);
}

TEST_F(ExternalCopyTest, PastingIntoAnotherModelTwiceMakesNewObjectsEachTimeAtThePosition)
{
    Source s = NewSource();
    const QString text = CopyText(s.Model.get(), s.All());
    ASSERT_FALSE(text.isEmpty());

    const auto target = NewXModel(QStringLiteral("Target"));
    const auto workSpace = NewWorkSpace(target.get());
    std::set<GUID> seen = IdsOf(s.Model->GetEntities().get());
    for (const auto& [x, y] : std::vector<std::pair<int, int>>{{1000, 2000}, {50, 60}}) {
        SCOPED_TRACE(x);
        const auto manager = target->CreateExternalCopyManager();
        const int entitiesBefore = target->GetEntities()->GetCount();
        manager->PasteFromTextAt(workSpace.get(), x, y, text);
        ASSERT_FALSE(manager->GetFailed());

        // Two entities and their link, with new ids, named as in the source.
        ASSERT_EQ(target->GetEntities()->GetCount(), entitiesBefore + 2);
        std::vector<com::Ptr<IQuilBase>> pasted;
        for (int i = entitiesBefore; i < target->GetEntities()->GetCount(); ++i) {
            pasted.push_back(com::Query<IQuilBase>(target->GetEntities()->Get(i)));
            EXPECT_TRUE(seen.insert(pasted.back()->GetId()).second) << "an id was used twice";
        }
        EXPECT_EQ(ExternalCopyNamesOf(target->GetEntities().get()).mid(entitiesBefore),
                  (QStringList{QStringLiteral("Customer"), QStringLiteral("Order")}));
        ASSERT_EQ(target->GetLinks()->GetCount(), entitiesBefore / 2 + 1);
        const auto link =
            com::Query<IQuilLinkObject>(target->GetLinks()->Get(target->GetLinks()->GetCount() - 1));
        EXPECT_EQ(com::Identity(link->GetO1().get()), com::Identity(pasted[0].get()));
        EXPECT_EQ(com::Identity(link->GetO2().get()), com::Identity(pasted[1].get()));

        // The shapes show the new entities; the top-left of the pasted group is the position.
        const auto shapes = ShapesOf(workSpace.get());
        ASSERT_EQ(shapes.size(), static_cast<std::size_t>(entitiesBefore + 2));
        EXPECT_EQ(shapes[entitiesBefore], (Drawn{QStringLiteral("Customer"), x, y}));
        EXPECT_EQ(shapes[entitiesBefore + 1], (Drawn{QStringLiteral("Order"), x + 600, y + 60}));
        for (int i = entitiesBefore; i < entitiesBefore + 2; ++i) {
            const auto shown = workSpace->GetShape(i)->GetParentBase();
            EXPECT_EQ(com::Identity(shown.get()), com::Identity(pasted[i - entitiesBefore].get()));
        }
        // The line joins the two new shapes.
        ASSERT_EQ(workSpace->GetLineCount(), entitiesBefore / 2 + 1);
        const auto line = workSpace->GetLine(workSpace->GetLineCount() - 1);
        EXPECT_EQ(com::Identity(line->GetWorkSpaceShape1().get()),
                  com::Identity(workSpace->GetShape(entitiesBefore).get()));
        EXPECT_EQ(com::Identity(line->GetWorkSpaceShape2().get()),
                  com::Identity(workSpace->GetShape(entitiesBefore + 1).get()));
    }
    // The source is untouched.
    EXPECT_EQ(s.Model->GetEntities()->GetCount(), 2);
    EXPECT_EQ(ShapesOf(s.WorkSpace.get()), (std::vector<Drawn>{{QStringLiteral("Customer"), 100, 200},
                                                               {QStringLiteral("Order"), 700, 260}}));
}

TEST_F(ExternalCopyTest, OnlyAPasteBackIntoTheSourceModelRegeneratesTheNames)
{
    Source s = NewSource();
    const QString text = CopyText(s.Model.get(), {s.Customer.get()});
    const auto other = NewXModel(QStringLiteral("Other"));
    struct Case {
        const char* What;
        TXModel* Target;
        bool KeepNames;
        bool Regenerated;
    };
    for (const Case& c : {Case{"into the source", s.Model.get(), false, true},
                          Case{"into the source keeping names", s.Model.get(), true, false},
                          Case{"into another model", other.get(), false, false}}) {
        SCOPED_TRACE(c.What);
        const auto manager = c.Target->CreateExternalCopyManager();
        manager->SetKeepNames(c.KeepNames);
        manager->PasteFromText(c.Target, text);
        ASSERT_FALSE(manager->GetFailed());
        const auto entities = c.Target->GetEntities();
        const auto copy = entities->Get(entities->GetCount() - 1);
        EXPECT_NE(copy->GetId(), s.Customer->GetId());
        if (c.Regenerated)
            EXPECT_NE(copy->GetName(), QStringLiteral("Customer"));
        else
            EXPECT_EQ(copy->GetName(), QStringLiteral("Customer"));
    }
}

TEST_F(ExternalCopyTest, TextTheTargetCannotTakeFailsThePasteAndChangesNothing)
{
    Source s = NewSource();
    const QString good = CopyText(s.Model.get(), s.All());
    ASSERT_TRUE(good.contains(QStringLiteral("ObjectType=\"6701\"")));
    QString unknownType = good;
    unknownType.replace(QStringLiteral("ObjectType=\"6701\""), QStringLiteral("ObjectType=\"9999\""));
    // A class name that belongs to another kind of object.
    QString foreignClass = good;
    foreignClass.replace(QRegularExpression(QStringLiteral("ObjectType=\"6701\" QuilAOName=\"[^\"]*\"")),
                         QStringLiteral("ObjectType=\"6701\" QuilAOName=\"ModelExternalCopyWrapper\""));
    ASSERT_NE(foreignClass, good);

    const QString entity =
        QStringLiteral("<!DOCTYPE x [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>"
                       "<ModelExternalCopyWrapper ObjectType=\"3\">&e;</ModelExternalCopyWrapper>");
    const auto wrapped = [](const QString& items) {
        const QString nullId = com::GuidToString(com::NullGuid);
        return QStringLiteral("<ModelExternalCopyWrapper ObjectType=\"3\"><OriginRootID>") + nullId +
               QStringLiteral("</OriginRootID><ModelDefID>") + nullId +
               QStringLiteral("</ModelDefID><Objects>") + items +
               QStringLiteral("</Objects></ModelExternalCopyWrapper>");
    };
    const auto id = [] {
        return QStringLiteral("<Id>") + com::GuidToString(com::CreateGuid()) + QStringLiteral("</Id>");
    };
    const auto item = [&id] {
        return QStringLiteral("<ModelObject ObjectType=\"6701\">") + id() +
               QStringLiteral("<Name>X</Name></ModelObject>");
    };
    const auto extraInfo = [&id](const QString& inner) {
        return QStringLiteral("<ExtraInfoWrapper ObjectType=\"5\">") + id() +
               QStringLiteral("<InnerQuilBase>") + inner +
               QStringLiteral("</InnerQuilBase></ExtraInfoWrapper>");
    };
    struct Case {
        const char* What;
        QString Text;
    };
    const std::vector<Case> cases = {
        {"not XML", QStringLiteral("Customer, Order")},
        {"an unknown object type", unknownType},
        {"a foreign class name", foreignClass},
        {"a document type with an external entity", entity},
        {"a text over the size limit",
         QStringLiteral("<a>") + QString(TExternalCopyManager::kMaxTransferTextBytes / 2, QLatin1Char(' ')) +
             QStringLiteral("</a>")},
        {"elements nested deeper than the parser allows",
         wrapped(QStringLiteral("<a>").repeated(5000) + QStringLiteral("</a>").repeated(5000))},
        {"an extra-info wrapper inside another", wrapped(extraInfo(extraInfo(item())))},
        {"a transfer wrapper among the items", wrapped(QStringLiteral("<W ObjectType=\"3\"/>") + item())},
        {"an object type beyond 32 bits", wrapped(QStringLiteral("<W ObjectType=\"99999999999\"/>"))},
        {"an object without a type", wrapped(QStringLiteral("<ModelObject><Name>X</Name></ModelObject>"))},
        {"many objects of an unknown type",
         wrapped(QStringLiteral("<W ObjectType=\"9999\"/>").repeated(20000))},
        {"a truncated text", good.left(good.size() / 2)},
    };
    // The hand-written frame itself is taken: one item, and one carried as an extra-info object.
    {
        const auto manager = s.Model->CreateExternalCopyManager();
        const auto wrapper = manager->LoadFromText(wrapped(item() + extraInfo(item())));
        ASSERT_TRUE(wrapper) << GlobalLog->GetLongText(GlobalLog->GetCount() - 1).toStdString();
        EXPECT_EQ(wrapper->GetItems()->GetCount(), 2);
        com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
    }
    const auto target = NewXModel(QStringLiteral("Target"));
    const auto workSpace = NewWorkSpace(target.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        const int before = LogCount();
        const auto manager = target->CreateExternalCopyManager();
        manager->PasteFromTextAt(workSpace.get(), 10, 10, c.Text);
        EXPECT_TRUE(manager->GetFailed());
        ExpectCannotCopyLoggedSince(before);
        EXPECT_EQ(target->GetEntities()->GetCount(), 0);
        EXPECT_EQ(workSpace->GetShapeCount(), 0);
        EXPECT_FALSE(manager->LoadFromText(c.Text));
    }
    // A class name this instance does not know is not registered from the text: the copy takes its
    // class's own name.
    QString unknownClass = good;
    unknownClass.replace(QRegularExpression(QStringLiteral("ObjectType=\"6701\" QuilAOName=\"[^\"]*\"")),
                         QStringLiteral("ObjectType=\"6701\" QuilAOName=\"NeverSeenClass\""));
    // Nor is a "*" name, which would make a class of the object's own kind under a name of the text's.
    unknownClass.replace(QRegularExpression(QStringLiteral("ObjectType=\"6702\" QuilAOName=\"[^\"]*\"")),
                         QStringLiteral("ObjectType=\"6702\" QuilAOName=\"*Evil\""));
    ASSERT_TRUE(unknownClass.contains(QStringLiteral("*Evil")));
    {
        const auto manager = target->CreateExternalCopyManager();
        manager->PasteFromText(workSpace.get(), unknownClass);
        EXPECT_FALSE(manager->GetFailed());
        EXPECT_EQ(target->GetEntities()->GetCount(), 2);
        EXPECT_EQ(target->GetLinks()->GetCount(), 1);
        EXPECT_FALSE(GlobalQuilAOManager->FindClassDef(QStringLiteral("NeverSeenClass")));
        // Checked while the read objects live: a class made for them goes with the last of them.
        const auto wrapper = manager->LoadFromText(unknownClass);
        ASSERT_TRUE(wrapper);
        for (const char* name : {"NeverSeenClass", "LinkObjectEvil", "Evil", "*Evil"})
            EXPECT_FALSE(GlobalQuilAOManager->FindClassDef(QString::fromLatin1(name))) << name;
        com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
        EXPECT_EQ(com::Query<IQuilBaseSerializable>(target->GetEntities()->Get(0))->GetScriptClassName(),
                  com::Query<IQuilBaseSerializable>(s.Customer)->GetScriptClassName());
    }
    // The same manager pastes good text afterwards.
    const auto manager = target->CreateExternalCopyManager();
    manager->PasteFromText(workSpace.get(), foreignClass);
    EXPECT_TRUE(manager->GetFailed());
    manager->PasteFromText(workSpace.get(), good);
    EXPECT_FALSE(manager->GetFailed());
    EXPECT_EQ(target->GetEntities()->GetCount(), 4);
}

TEST_F(ExternalCopyTest, TravellingCategoriesAndToDosAreSortedIntoTheirListsWhenRead)
{
    const auto model = NewXModel(QStringLiteral("M"));
    const auto wrapper =
        com::Query<IModelExternalCopyWrapper>(model->CreateExternalCopyWrapper(model.get(), nullptr));
    ASSERT_TRUE(wrapper);
    wrapper->SetPrototypeAndOwner(com::Query<IPrototypePattern>(model->GetPattern()).get(),
                                  model->GetClassDef().get());
    const auto wrapperObject = com::Query<IQuilBase>(wrapper);
    std::vector<GUID> ids;
    for (const std::int32_t type : {ModelObjectType::Category, ModelObjectType::ToDo}) {
        const auto object = wrapperObject->CreateNewObjectInternal(type, true, true);
        ASSERT_TRUE(object) << type;
        object->NewId();
        wrapper->AddExtraObject(object.get());
        ids.push_back(object->GetId());
    }
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(com::Query<IQuilBaseSerializable>(wrapper).get());
    const QString text = formatter->GetXML();
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();

    const auto manager = model->CreateExternalCopyManager();
    const auto loaded = com::Query<IModelExternalCopyWrapper>(manager->LoadFromText(text));
    ASSERT_TRUE(loaded) << text.toStdString();
    EXPECT_EQ(IdsOf(loaded->GetCategories().get()), std::set<GUID>{ids[0]});
    EXPECT_EQ(IdsOf(loaded->GetToDos().get()), std::set<GUID>{ids[1]});
    EXPECT_EQ(loaded->GetCustomObjects()->GetCount(), 0);
    for (const GUID& id : ids)
        EXPECT_TRUE(com::Query<IQuilBase>(loaded)->FindObjectById(id));
    com::Query<_IQuilBaseInternal>(loaded)->DismantleTree();
}

// Cut and altered texts never crash a paste: each either fails and changes nothing, or pastes.
TEST_F(ExternalCopyTest, CutOrAlteredTextFailsCleanlyOrPastes)
{
    Source s = NewSource();
    const QString good = CopyText(s.Model.get(), s.All());
    std::vector<QString> texts;
    const int step = std::max<int>(1, good.size() / 60);
    for (int length = 0; length < good.size(); length += step)
        texts.push_back(good.left(length));
    for (int at = 0; at < good.size(); at += step)
        for (const QChar c : {QLatin1Char('<'), QLatin1Char('"'), QLatin1Char('9'), QLatin1Char('Z')}) {
            QString altered = good;
            altered[at] = c;
            texts.push_back(altered);
        }
    // Every object under one id, so that each reference could mean any of them.
    QString oneId = good;
    oneId.replace(QRegularExpression(QStringLiteral("\\{[0-9A-F-]{36}\\}")),
                  com::GuidToString(com::CreateGuid()));
    texts.push_back(oneId);

    const auto target = NewXModel(QStringLiteral("Target"));
    const auto workSpace = NewWorkSpace(target.get());
    int failed = 0;
    for (const QString& text : texts) {
        const auto counts = [&] {
            return std::vector<int>{target->GetEntities()->GetCount(), target->GetLinks()->GetCount(),
                                    workSpace->GetShapeCount(), workSpace->GetLineCount()};
        };
        const auto before = counts();
        const auto manager = target->CreateExternalCopyManager();
        try {
            manager->PasteFromTextAt(workSpace.get(), 10, 10, text);
        } catch (const rtl::Exception&) {
            // Raised while copying what was read: passes to the caller, like any copy failure.
            continue;
        }
        if (!manager->GetFailed()) continue;
        ++failed;
        EXPECT_EQ(counts(), before) << text.toStdString();
    }
    // Every cut text is refused; most altered ones are too.
    EXPECT_GE(failed, static_cast<int>(good.size() / step));
}

// ---- the clipboard -----------------------------------------------------------------------------

TEST_F(ExternalCopyTest, TheClipboardCarriesTheTextUnderItsNameAndAsPlainText)
{
    FakeClipboard* clipboard = UseFakeClipboard();
    Source s = NewSource();
    const QString text = CopyObjectsToClipboard(s.Model.get(), s.All());
    ASSERT_FALSE(text.isEmpty());
    EXPECT_EQ(ReadClipboardTextByFormatName(QStringLiteral("VUZ_External")), text);
    EXPECT_EQ(ReadClipboardText(ClipboardTextFormat()), text);
    const QByteArray block = clipboard->Formats[RegisterClipboardFormat(QStringLiteral("VUZ_External"))];
    ASSERT_GE(block.size(), 4);
    EXPECT_EQ(qFromLittleEndian<quint32>(block.constData()), static_cast<quint32>(text.size() * 2));

    const auto target = NewXModel(QStringLiteral("Target"));
    const auto workSpace = NewWorkSpace(target.get());
    const auto history = HistoryOf(target.get());
    ASSERT_TRUE(history);
    EXPECT_EQ(PasteObjectsFromClipboardAt(workSpace.get(), 30, 40), TClipboardPasteResult::Pasted);
    EXPECT_EQ(target->GetEntities()->GetCount(), 2);
    EXPECT_EQ(ShapesOf(workSpace.get())[0], (Drawn{QStringLiteral("Customer"), 30, 40}));
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo Paste from clipboard"));
    EXPECT_FALSE(history->IsRecording());

    // Undo takes the whole paste back.
    history->Undo();
    EXPECT_EQ(target->GetEntities()->GetCount(), 0);
    EXPECT_EQ(workSpace->GetShapeCount(), 0);
}

TEST_F(ExternalCopyTest, AClipboardPasteThatFailsLeavesNoUndoStep)
{
    FakeClipboard* clipboard = UseFakeClipboard();
    const auto target = NewXModel(QStringLiteral("Target"));
    const auto workSpace = NewWorkSpace(target.get());
    const auto history = HistoryOf(target.get());
    ASSERT_TRUE(history);
    const int steps = history->GetSnapshotCount();
    const QString caption = history->GetUndoCaption();

    // Nothing in the format (plain text alone is not pasted).
    clipboard->SetText(QStringLiteral("<ModelExternalCopyWrapper ObjectType=\"3\"/>"));
    EXPECT_EQ(PasteObjectsFromClipboard(workSpace.get()), TClipboardPasteResult::NothingToPaste);
    // Blocks whose length does not fit them, from the largest length down to one byte too many.
    const QString format = RegisterClipboardFormat(ExternalClipboardFormatName());
    for (const quint32 length : {0xFFFFFFFFu, 0x80000000u, 9u}) {
        SCOPED_TRACE(length);
        QByteArray block(4, '\0');
        qToLittleEndian(length, block.data());
        block += QByteArray("<\0a\0/\0>\0", 8);
        clipboard->Formats.clear();
        clipboard->Formats[format] = block;
        EXPECT_EQ(PasteObjectsFromClipboard(workSpace.get()), TClipboardPasteResult::NothingToPaste);
    }

    const int before = LogCount();
    WriteClipboardTextByFormatName(QStringLiteral("<broken"), ExternalClipboardFormatName(), true);
    EXPECT_EQ(PasteObjectsFromClipboard(workSpace.get()), TClipboardPasteResult::Failed);
    ExpectCannotCopyLoggedSince(before);
    EXPECT_EQ(history->GetSnapshotCount(), steps);
    EXPECT_EQ(history->GetUndoCaption(), caption);
    EXPECT_FALSE(history->IsRecording());
    EXPECT_EQ(workSpace->GetShapeCount(), 0);
}
