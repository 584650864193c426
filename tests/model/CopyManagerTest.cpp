// The copy manager within one model: copies of model objects and of diagram shapes and lines, links
// and lines only with both ends, references re-pointed by their copy attributes, owned children
// copied deeply, the paste position as one undo step, shapes made for pasted notes and images,
// the default names of pasted copies, the type filter and the announcement of the copies.

#include "WorkSpaceFixtures.h"

#include "model/Category.h"
#include "model/QuilListOfLists.h"
#include "model/copy/CopyManager.h"
#include "model/workspace/WorkSpaceLineIntf.h"

#include "core/QuilException.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOFactory.h"
#include "scripting/QuilAOVariant.h"

#include <gtest/gtest.h>

#include <QPoint>
#include <QStringList>

#include <algorithm>
#include <vector>

using namespace wstest;

namespace {

constexpr std::int32_t kItemType = 6790;
constexpr std::int32_t kPartType = 6791;

// What the copy told the objects that take part in it.
QStringList& CopyCalls()
{
    static QStringList calls;
    return calls;
}

class TCMItem;

// An item with every kind of property the copy tells apart.
class TCMItemFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCMItemFactory, TModelObjectFactory, "CMItem")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TCMPartFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TCMPartFactory, TModelObjectFactory, "CMPart")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Records the copy calls under its name; refuses the copy when told to.
template <class Base> class TCopyRecording : public Base, public virtual ICopyExtended {
public:
    using Base::Base;
    void AfterCopy(IQuilBase* original, IQuilBase*, ICopyManager*) override
    {
        CopyCalls() << "AfterCopy " + original->GetName();
    }
    void BeforeCopy(IQuilBase* original, ICopyManager*) override
    {
        CopyCalls() << "BeforeCopy " + original->GetName();
    }
    void AfterCopyPlain(IQuilBase* original, IQuilBase*, ICopyManager*) override
    {
        CopyCalls() << "AfterCopyPlain " + original->GetName();
    }
    bool CanBeCopied() override { return !Refuse; }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    bool Refuse = false;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ICopyExtended>(this, iid)) return p;
        return Base::GetInterface(iid);
    }
};

class TCMPart : public TCopyRecording<TModelObject>, private TLiveCount {
public:
    using TCopyRecording::TCopyRecording;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCMPartFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kPartType; }
    QString GetObjectTypeName() override { return QStringLiteral("Part"); }
    QString Comment;
};

class TCMItem : public TCopyRecording<TModelObject>, public virtual IToDoItemsHolder, private TLiveCount {
public:
    TCMItem(IQuilBase* owner, const QByteArray& scriptClassName) : TCopyRecording(owner, scriptClassName)
    {
        FParts = NewList(QStringLiteral("Parts"), FOwnedLists.get());
        FFriends = NewList(QStringLiteral("Friends"), FNotOwnedLists.get());
        FToDoItems = NewList(QStringLiteral("ToDoItems"), FNotOwnedLists.get());
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TCMItemFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return kItemType; }
    QString GetObjectTypeName() override { return QStringLiteral("Item"); }

    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType == kPartType)
            return CreateObjectOfClass(BaseClassOf<TCMPart>(), temp, init, factoryName);
        return TCopyRecording::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
    void AddChildToList(IQuilBase* object) override
    {
        if (object && object->GetObjectType() == kPartType) FParts->Add(object);
    }
    // The back references that reached this item without an opposite property.
    void LinkObject(IQuilBase* object, const QByteArray&, std::int32_t) override
    {
        LinkedFrom.push_back(object->GetId());
    }
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray&, std::int32_t) override
    {
        UnlinkedFrom.push_back(object->GetId());
    }
    com::Ptr<IQuilList> GetToDoItems() override { return FToDoItems; }

    com::Ptr<IQuilBase> NewPart(const QString& name)
    {
        const auto part = CreateNewObjectInternal(kPartType, false, true);
        part->SetName(name);
        return part;
    }

    QString Comment;
    QString Stamp;
    QString Legacy;
    com::Ptr<IQuilBase> Buddy;
    com::Ptr<IQuilBase> Peer;
    com::Ptr<IQuilList> FParts;
    com::Ptr<IQuilList> FFriends;
    com::Ptr<IQuilList> FToDoItems;
    std::vector<GUID> LinkedFrom;
    std::vector<GUID> UnlinkedFrom;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IToDoItemsHolder>(this, iid)) return p;
        return TCopyRecording::GetInterface(iid);
    }

private:
    static com::Ptr<IQuilList> NewList(const QString& name, IQuilList* lists)
    {
        com::Ptr<IQuilList> list(Create<TQuilNamedObjectList>().get());
        list->SetName(name);
        lists->Add(list.get());
        return list;
    }
};

template <QString TCMItem::*Field> void GetText(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAOWideStringValue(dynamic_cast<TCMItem*>(object)->*Field);
}
template <QString TCMItem::*Field> void SetText(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    dynamic_cast<TCMItem*>(object)->*Field = QuilAOVariantText(value);
}
template <com::Ptr<IQuilBase> TCMItem::*Field>
void GetObject(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>(dynamic_cast<TCMItem*>(object)->*Field).get());
}
template <com::Ptr<IQuilBase> TCMItem::*Field>
void SetObject(TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value)
{
    dynamic_cast<TCMItem*>(object)->*Field = com::Query<IQuilBase>(value.DispatchValue);
}
template <com::Ptr<IQuilList> TCMItem::*Field>
void GetList(TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value)
{
    value = QuilAODispatchValue(com::Query<IDispatch>(dynamic_cast<TCMItem*>(object)->*Field).get());
}

void TCMItemFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Comment", "{6A790000-0000-0000-0000-000000000001}", WideString, &GetText<&TCMItem::Comment>,
               &SetText<&TCMItem::Comment>)
        .Attributes({1});
    r.Property("Stamp", "{6A790000-0000-0000-0000-000000000002}", WideString, &GetText<&TCMItem::Stamp>,
               &SetText<&TCMItem::Stamp>)
        .Attributes({1, 24});
    r.Property("Legacy", "{6A790000-0000-0000-0000-000000000003}", WideString, &GetText<&TCMItem::Legacy>,
               &SetText<&TCMItem::Legacy>)
        .Attributes({1, 31});
    r.Property("Buddy", "{6A790000-0000-0000-0000-000000000004}", Dispatch, &GetObject<&TCMItem::Buddy>,
               &SetObject<&TCMItem::Buddy>)
        .Attributes({1, 4, 23});
    r.Property("Peer", "{6A790000-0000-0000-0000-000000000005}", Dispatch, &GetObject<&TCMItem::Peer>,
               &SetObject<&TCMItem::Peer>)
        .Attributes({1, 4, 25});
    r.Property("Friends", "{6A790000-0000-0000-0000-000000000006}", Dispatch, &GetList<&TCMItem::FFriends>)
        .ReadOnly()
        .Attributes({1, 2, 4, 23});
    r.Property("Parts", "{6A790000-0000-0000-0000-000000000007}", Dispatch, &GetList<&TCMItem::FParts>)
        .ReadOnly()
        .Attributes({1, 2});
}

void TCMPartFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property(
         "Comment", "{6A790000-0000-0000-0000-000000000011}", QuilAOType::WideString,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(dynamic_cast<TCMPart*>(object)->Comment);
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             dynamic_cast<TCMPart*>(object)->Comment = QuilAOVariantText(value);
         })
        .Attributes({1});
}

// The diagram test model with a list of items; its hook can be made to fail.
class TCMModel : public TWSModel {
public:
    TCMModel(IQuilBase* owner, const QByteArray& scriptClassName) : TWSModel(owner, scriptClassName)
    {
        FBaseClass = &BaseClassOf<TCMModel>();
        FItems = NewOwnedList(QStringLiteral("Items"));
    }
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override
    {
        if (objectType == kItemType)
            return CreateObjectOfClass(BaseClassOf<TCMItem>(), temp, init, factoryName);
        return TWSModel::CreateNewObjectByFactory(objectType, factoryName, temp, init);
    }
    void AddChildToList(IQuilBase* object) override
    {
        if (!object || object->GetObjectType() != kItemType) return TWSModel::AddChildToList(object);
        FItems->Add(object);
        IndexInRoot(object);
    }
    void HandleObjectMessage(const GUID&, const GUID&, const GUID&, const GUID&, std::int32_t,
                             std::uint8_t kind, std::int32_t) override
    {
        if (FailOnCreated && kind == 6) throw EQuilInternalException(QStringLiteral("listener failed"));
    }

    com::Ptr<TCMItem> NewItem(const QString& name)
    {
        const auto item = CreateNewObjectInternal(kItemType, false, true);
        item->SetName(name);
        return com::Ptr<TCMItem>(dynamic_cast<TCMItem*>(item->AsObject()));
    }

    com::Ptr<IQuilList> FItems;
    bool FailOnCreated = false;
};

TCMItem* ItemOf(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base ? dynamic_cast<TCMItem*>(base->AsObject()) : nullptr;
}

QStringList NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << com::Query<IQuilBase>(list->Get(i))->GetName();
    return names;
}

std::vector<QPoint> PointsOf(IWorkSpaceLine* line)
{
    std::vector<QPoint> points;
    for (int i = 0; i < line->GetCountPoints(); ++i)
        points.push_back(line->GetPoint(i));
    return points;
}

class CopyManagerTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        CopyCalls().clear();
    }

    com::Ptr<TCMModel> NewCMModel()
    {
        auto model = Create<TCMModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->InitNewObject();
        if (const auto history = HistoryOf(model.get())) history->SetBusy(false);
        Models.push_back(com::Ptr<TWSModel>(model.get()));
        return model;
    }

    static com::Ptr<TCopyManager> NewManager(IQuilBase* root) { return Create<TCopyManager>(root); }

    // A shape of the workspace showing object, at (left, top), 100 x 50.
    static com::Ptr<IWorkSpaceShape> ShapeFor(TWSWorkSpace* space, IQuilBase* object, std::int32_t left,
                                              std::int32_t top)
    {
        const auto shape = space->NewWorkSpaceShape(kShapeType, object);
        shape->SetShapeLeft(left);
        shape->SetShapeTop(top);
        shape->SetWidth(100);
        shape->SetHeight(50);
        return shape;
    }
};

// ---- copying model objects --------------------------------------------------------------------------------

TEST_F(CopyManagerTest, ACopiedEntityIsANewObjectOfTheModelAnnouncedInOneTransaction)
{
    const auto model = NewCMModel();
    Listen(model.get());
    const auto entity = model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto manager = NewManager(model.get());
    manager->AddObject(entity.get());
    Sink->Messages.clear();
    manager->Paste(model.get());

    ASSERT_EQ(model->GetEntities()->GetCount(), 2);
    const auto copy = com::Query<IQuilBase>(model->GetEntities()->Get(1));
    EXPECT_NE(copy->GetId(), entity->GetId());
    EXPECT_EQ(copy->GetName(), QStringLiteral("CUSTOMER"));
    EXPECT_FALSE(com::Query<_IQuilBaseInternal>(copy)->IsTempObj());
    EXPECT_EQ(copy->GetOwner().get(), static_cast<IQuilBase*>(model.get()));
    EXPECT_EQ(manager->GetTarget().get(), static_cast<IQuilBase*>(model.get()));
    EXPECT_EQ(manager->FindCopy(entity.get()).get(), copy.get());
    EXPECT_EQ(manager->FindOriginal(copy.get()).get(), entity.get());
    EXPECT_FALSE(manager->FindCopy(copy.get()));
    EXPECT_FALSE(manager->GetFailed());

    ASSERT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{14, 6, 15}));
    EXPECT_EQ(Sink->Messages[1].ObjectId, copy->GetId());
    EXPECT_EQ(Sink->Messages[1].ObjectType, wstest::kEntityType);
    EXPECT_FALSE(Sink->Messages[0].TransactionId.isNull());
    for (const auto& message : Sink->Messages)
        EXPECT_EQ(message.TransactionId, Sink->Messages[0].TransactionId);
}

TEST_F(CopyManagerTest, AddingAnObjectTwiceCopiesItTwiceUnlessItIsShownByAShapeOfItsOwn)
{
    struct Case {
        const char* Name;
        std::int32_t Type;
        int Copies;
    };
    for (const auto& c : std::vector<Case>{{"entity", wstest::kEntityType, 2},
                                           {"image", ModelObjectType::Image, 1},
                                           {"rectangle", ModelObjectType::Rectangle, 2}}) {
        SCOPED_TRACE(c.Name);
        const auto model = NewCMModel();
        const auto object = c.Type == wstest::kEntityType ? model->NewEntity(QStringLiteral("E"))
                                                          : model->NewCommonObject(c.Type);
        const auto manager = NewManager(model.get());
        manager->AddObject(object.get());
        manager->AddObject(object.get());
        EXPECT_EQ(manager->Originals().size(), static_cast<std::size_t>(c.Copies));
        manager->Paste(model.get());
        EXPECT_EQ(manager->Pairs().size(), static_cast<std::size_t>(c.Copies));
    }
}

TEST_F(CopyManagerTest, PendingIdsAreLookedUpWhenThePasteStarts)
{
    const auto model = NewCMModel();
    const auto entity = model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto manager = NewManager(model.get());
    manager->AddObjectId(entity->GetId());
    manager->AddObjectId(entity->GetId());
    manager->AddObjectId(com::CreateGuid()); // unknown to the model: adds nothing
    EXPECT_TRUE(manager->Originals().empty());
    manager->Paste(model.get());
    EXPECT_EQ(manager->Pairs().size(), 1u);
    EXPECT_EQ(model->GetEntities()->GetCount(), 2);
}

TEST_F(CopyManagerTest, ALinkIsCopiedOnlyWithBothItsEnds)
{
    struct Case {
        const char* Name;
        bool First;
        bool Second;
        int Links;
    };
    for (const auto& c : std::vector<Case>{
             {"both ends", true, true, 2}, {"first end only", true, false, 1}, {"no end", false, false, 1}}) {
        SCOPED_TRACE(c.Name);
        const auto model = NewCMModel();
        const auto a = model->NewEntity(QStringLiteral("A"));
        const auto b = model->NewEntity(QStringLiteral("B"));
        const auto link = model->NewLink(a.get(), b.get());
        const auto manager = NewManager(model.get());
        manager->AddObject(link.get());
        if (c.First) manager->AddObject(a.get());
        if (c.Second) manager->AddObject(b.get());
        manager->Paste(model.get());
        ASSERT_EQ(model->GetLinks()->GetCount(), c.Links);
        if (c.Links == 1) {
            EXPECT_FALSE(manager->FindCopy(link.get()));
            continue;
        }
        const auto copy = com::Query<IQuilLinkObject>(manager->FindCopy(link.get()));
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetO1().get(), manager->FindCopy(a.get()).get());
        EXPECT_EQ(copy->GetO2().get(), manager->FindCopy(b.get()).get());
    }
}

TEST_F(CopyManagerTest, TheTypeFilterKeepsOnlyOriginalsOfThatType)
{
    const auto model = NewCMModel();
    const auto entity = model->NewEntity(QStringLiteral("A"));
    const auto item = model->NewItem(QStringLiteral("I"));
    const auto manager = NewManager(model.get());
    manager->SetObjectTypeFilter(kItemType);
    manager->AddObject(entity.get());
    manager->AddObject(item.get());
    manager->Paste(model.get());
    EXPECT_EQ(model->GetEntities()->GetCount(), 1);
    EXPECT_EQ(model->FItems->GetCount(), 2);
}

TEST_F(CopyManagerTest, AnObjectThatRefusesTheCopyStaysOut)
{
    const auto model = NewCMModel();
    const auto kept = model->NewItem(QStringLiteral("KEPT"));
    const auto refused = model->NewItem(QStringLiteral("REFUSED"));
    refused->Refuse = true;
    const auto manager = NewManager(model.get());
    manager->AddObject(kept.get());
    manager->AddObject(refused.get());
    manager->Paste(model.get());
    EXPECT_EQ(NamesOf(model->FItems.get()), (QStringList{"KEPT", "REFUSED", "KEPT"}));
}

// ---- properties and references
// -------------------------------------------------------------------------------

TEST_F(CopyManagerTest, StoredValuesAreCopiedAndOwnedChildrenCopiedDeeply)
{
    const auto model = NewCMModel();
    const auto item = model->NewItem(QStringLiteral("ITEM"));
    item->Comment = QStringLiteral("kept");
    item->Stamp = QStringLiteral("not for copies");
    item->Legacy = QStringLiteral("obsolete");
    const auto part1 = item->NewPart(QStringLiteral("P1"));
    const auto part2 = item->NewPart(QStringLiteral("P2"));
    dynamic_cast<TCMPart*>(part2->AsObject())->Comment = QStringLiteral("second");

    const auto manager = NewManager(model.get());
    manager->AddObject(item.get());
    manager->Paste(model.get());

    auto* copy = ItemOf(manager->FindCopy(item.get()).get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->Comment, QStringLiteral("kept"));
    EXPECT_TRUE(copy->Stamp.isEmpty());
    EXPECT_TRUE(copy->Legacy.isEmpty());
    ASSERT_EQ(NamesOf(copy->FParts.get()), (QStringList{"P1", "P2"}));
    const auto partCopy = com::Query<IQuilBase>(copy->FParts->Get(1));
    EXPECT_NE(partCopy->GetId(), part2->GetId());
    EXPECT_EQ(partCopy->GetOwner().get(), static_cast<IQuilBase*>(copy));
    EXPECT_EQ(dynamic_cast<TCMPart*>(partCopy->AsObject())->Comment, QStringLiteral("second"));
    EXPECT_EQ(NamesOf(item->FParts.get()), (QStringList{"P1", "P2"}));
    // Child copies are pairs too, not announced as top level.
    EXPECT_EQ(manager->FindCopy(part1.get()).get(), com::Query<IQuilBase>(copy->FParts->Get(0)).get());
    ASSERT_EQ(manager->Pairs().size(), 3u);
    EXPECT_TRUE(manager->Pairs()[0]->TopLevel);
    EXPECT_FALSE(manager->Pairs()[1]->TopLevel);
    // Created before its properties, finished after all copies exist.
    EXPECT_EQ(CopyCalls(), (QStringList{"BeforeCopy ITEM", "BeforeCopy P1", "BeforeCopy P2", "AfterCopy ITEM",
                                        "AfterCopyPlain P1", "AfterCopyPlain P2"}));
}

TEST_F(CopyManagerTest, ReferencesFollowTheirCopyAttributes)
{
    // Buddy (23): to the copy, else to the same object with a back reference.
    // Peer (25): to the copy, else empty.
    struct Case {
        const char* Name;
        bool TargetCopied;
        bool BuddyToCopy;
        bool BuddyToSame;
        bool PeerToCopy;
    };
    for (const auto& c : std::vector<Case>{{"referenced object copied too", true, true, false, true},
                                           {"referenced object outside", false, false, true, false}}) {
        SCOPED_TRACE(c.Name);
        const auto model = NewCMModel();
        const auto item = model->NewItem(QStringLiteral("ITEM"));
        const auto other = model->NewItem(QStringLiteral("OTHER"));
        item->Buddy = other.get();
        item->Peer = other.get();
        item->FFriends->Add(static_cast<IQuilBase*>(other.get()));
        const auto manager = NewManager(model.get());
        manager->AddObject(item.get());
        if (c.TargetCopied) manager->AddObject(other.get());
        manager->Paste(model.get());

        auto* copy = ItemOf(manager->FindCopy(item.get()).get());
        ASSERT_TRUE(copy);
        const auto otherCopy = manager->FindCopy(other.get());
        IQuilBase* expected = c.TargetCopied ? otherCopy.get() : static_cast<IQuilBase*>(other.get());
        EXPECT_EQ(copy->Buddy.get(), expected);
        ASSERT_EQ(copy->FFriends->GetCount(), 1);
        EXPECT_EQ(com::Query<IQuilBase>(copy->FFriends->Get(0)).get(), expected);
        EXPECT_EQ(copy->Peer.get(), c.PeerToCopy ? otherCopy.get() : nullptr);
        // The original keeps its own references.
        EXPECT_EQ(item->Buddy.get(), static_cast<IQuilBase*>(other.get()));
        // Without an opposite property the referenced object links the copy once per reference.
        auto* referenced = ItemOf(expected);
        const auto links =
            std::count(referenced->LinkedFrom.begin(), referenced->LinkedFrom.end(), copy->GetId());
        EXPECT_EQ(links, c.TargetCopied ? 3 : 2);
    }
}

TEST_F(CopyManagerTest, ToDoItemsOfTheOriginalsComeAlongUnlessSwitchedOff)
{
    for (const bool noToDoItems : {false, true}) {
        SCOPED_TRACE(noToDoItems);
        const auto model = NewCMModel();
        const auto item = model->NewItem(QStringLiteral("ITEM"));
        const auto other = model->NewItem(QStringLiteral("OTHER"));
        // Shared by both originals: copied once.
        const auto task = model->NewItem(QStringLiteral("TASK"));
        item->FToDoItems->Add(static_cast<IQuilBase*>(task.get()));
        other->FToDoItems->Add(static_cast<IQuilBase*>(task.get()));
        const auto manager = NewManager(model.get());
        manager->SetNoToDoItems(noToDoItems);
        EXPECT_EQ(manager->GetNoToDoItems(), noToDoItems);
        manager->AddObject(item.get());
        manager->AddObject(other.get());
        manager->Paste(model.get());
        EXPECT_EQ(manager->ExtraOriginals().size(), noToDoItems ? 0u : 1u);
        EXPECT_EQ(static_cast<bool>(manager->FindCopy(task.get())), !noToDoItems);
        EXPECT_EQ(model->FItems->GetCount(), noToDoItems ? 5 : 6);
    }
}

TEST_F(CopyManagerTest, ExtraOriginalsAreCopiedOnceUnderTheirCopyOwner)
{
    const auto model = NewCMModel();
    const auto item = model->NewItem(QStringLiteral("ITEM"));
    const auto extra = model->NewItem(QStringLiteral("EXTRA"));
    const auto manager = NewManager(model.get());
    manager->AddObject(item.get());
    manager->AddExtraOriginal(extra.get());
    manager->AddExtraOriginal(extra.get());
    manager->AddExtraOriginal(item.get()); // a main original already
    ASSERT_EQ(manager->ExtraOriginals().size(), 1u);
    // Not a to-do item, category or custom object: no owner of its own, so the target takes it.
    EXPECT_FALSE(manager->ExtraOriginals()[0]->CopyOwner);
    manager->Paste(model.get());
    EXPECT_EQ(NamesOf(model->FItems.get()), (QStringList{"ITEM", "EXTRA", "ITEM", "EXTRA"}));
}

// ---- diagrams
// -------------------------------------------------------------------------------------------------------

TEST_F(CopyManagerTest, ShapesAndLinesPastedAtAPositionShowTheCopiesAsOneUndoStep)
{
    const auto model = NewCMModel();
    const auto space = NewWorkSpace(model.get());
    const auto a = model->NewEntity(QStringLiteral("A"));
    const auto b = model->NewEntity(QStringLiteral("B"));
    const auto link = model->NewLink(a.get(), b.get());
    const auto shapeA = ShapeFor(space.get(), a.get(), 300, 400);
    const auto shapeB = ShapeFor(space.get(), b.get(), 900, 200);
    const auto line = space->NewWorkSpaceLineOfType(kLineType, shapeA.get(), shapeB.get());
    line->SetParentBase(link.get());
    line->AddPoint({400, 425});
    line->AddPoint({900, 225});

    const auto history = HistoryOf(model.get());
    const int snapshots = history->GetSnapshotCount();
    const auto manager = NewManager(model.get());
    for (IQuilBase* object : std::vector<IQuilBase*>{a.get(), b.get(), link.get(), shapeA.get(), shapeB.get(),
                                                     com::Query<IQuilBase>(line).get()})
        manager->AddObject(object);
    manager->PasteAt(space.get(), 1000, 2000);

    EXPECT_EQ(manager->GetPasteX(), 1000);
    EXPECT_EQ(manager->GetPasteY(), 2000);
    ASSERT_EQ(space->GetShapes()->GetCount(), 4);
    ASSERT_EQ(space->GetLines()->GetCount(), 2);
    const auto copyA = com::Query<IWorkSpaceShape>(manager->FindCopy(shapeA.get()));
    const auto copyB = com::Query<IWorkSpaceShape>(manager->FindCopy(shapeB.get()));
    const auto copyLine = com::Query<IWorkSpaceLine>(manager->FindCopy(com::Query<IQuilBase>(line).get()));
    ASSERT_TRUE(copyA && copyB && copyLine);
    EXPECT_EQ(copyA->GetParentBase().get(), manager->FindCopy(a.get()).get());
    EXPECT_EQ(copyB->GetParentBase().get(), manager->FindCopy(b.get()).get());
    EXPECT_EQ(copyLine->GetParentBase().get(), manager->FindCopy(link.get()).get());
    EXPECT_EQ(copyA->GetOwner().get(), static_cast<IQuilBase*>(space.get()));
    EXPECT_EQ(com::Identity(copyLine->GetWorkSpaceShape1().get()), com::Identity(copyA.get()));
    EXPECT_EQ(com::Identity(copyLine->GetWorkSpaceShape2().get()), com::Identity(copyB.get()));
    EXPECT_EQ(copyA->GetLineList()->IndexOfId(copyLine->GetId()), 0);
    EXPECT_EQ(copyB->GetLineList()->IndexOfId(copyLine->GetId()), 0);
    // The model objects of a diagram paste go into the model.
    EXPECT_EQ(model->GetEntities()->GetCount(), 4);
    EXPECT_EQ(model->GetLinks()->GetCount(), 2);
    // The smallest left and top of the pasted shapes and line points land on the position.
    EXPECT_EQ(QPoint(copyA->GetShapeLeft(), copyA->GetShapeTop()), QPoint(1000, 2200));
    EXPECT_EQ(QPoint(copyB->GetShapeLeft(), copyB->GetShapeTop()), QPoint(1600, 2000));
    EXPECT_EQ(PointsOf(copyLine.get()), (std::vector<QPoint>{{1100, 2225}, {1600, 2025}}));
    EXPECT_EQ(PointsOf(line.get()), (std::vector<QPoint>{{400, 425}, {900, 225}}));
    // The shape copies are found by the objects they show.
    EXPECT_EQ(com::Identity(space->FindShapeByParentBaseId(manager->FindCopy(a.get())->GetId()).get()),
              com::Identity(copyA.get()));

    ASSERT_EQ(history->GetSnapshotCount(), snapshots + 1);
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo copying"));
    history->Undo();
    EXPECT_EQ(space->GetShapes()->GetCount(), 2);
    EXPECT_EQ(space->GetLines()->GetCount(), 1);
    EXPECT_EQ(model->GetEntities()->GetCount(), 2);
}

TEST_F(CopyManagerTest, ALineIsCopiedOnlyWithBothItsEndShapes)
{
    const auto model = NewCMModel();
    const auto space = NewWorkSpace(model.get());
    const auto a = model->NewEntity(QStringLiteral("A"));
    const auto b = model->NewEntity(QStringLiteral("B"));
    const auto shapeA = ShapeFor(space.get(), a.get(), 0, 0);
    const auto shapeB = ShapeFor(space.get(), b.get(), 500, 0);
    const auto line = space->NewWorkSpaceLineOfType(kLineType, shapeA.get(), shapeB.get());
    const auto manager = NewManager(model.get());
    manager->AddObject(shapeA.get());
    manager->AddObject(com::Query<IQuilBase>(line).get());
    manager->Paste(space.get());
    EXPECT_EQ(space->GetShapes()->GetCount(), 3);
    EXPECT_EQ(space->GetLines()->GetCount(), 1);
    EXPECT_EQ(manager->Originals().size(), 1u);
}

TEST_F(CopyManagerTest, AShapeCopiedWithoutItsObjectShowsTheSameObject)
{
    const auto model = NewCMModel();
    const auto space = NewWorkSpace(model.get());
    const auto a = model->NewEntity(QStringLiteral("A"));
    const auto shape = ShapeFor(space.get(), a.get(), 10, 20);
    const auto manager = NewManager(model.get());
    manager->AddObject(shape.get());
    manager->Paste(space.get());
    const auto copy = com::Query<IWorkSpaceShape>(manager->FindCopy(shape.get()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetParentBase().get(), a.get());
    EXPECT_EQ(model->GetEntities()->GetCount(), 1);
    EXPECT_EQ(space->GetShapesOfObject(a->GetId())->GetCount(), 2);
}

TEST_F(CopyManagerTest, APastedImageWithoutItsShapeGetsOneAtThePastePosition)
{
    for (const bool withShape : {false, true}) {
        SCOPED_TRACE(withShape);
        const auto model = NewCMModel();
        const auto space = NewWorkSpace(model.get());
        const auto image = model->NewCommonObject(ModelObjectType::Image);
        const auto shape = space->NewWorkSpaceShape(WorkSpaceObjectType::ShapeImage, image.get());
        shape->SetShapeLeft(50);
        shape->SetShapeTop(60);
        const auto manager = NewManager(model.get());
        manager->AddObject(image.get());
        if (withShape) manager->AddObject(shape.get());
        manager->PasteAt(space.get(), 700, 800);

        const auto imageCopy = manager->FindCopy(image.get());
        ASSERT_TRUE(imageCopy);
        const auto shown = space->GetShapesOfObject(imageCopy->GetId());
        ASSERT_EQ(shown->GetCount(), 1);
        const auto copyShape = com::Query<IWorkSpaceShape>(shown->Get(0));
        EXPECT_EQ(copyShape->GetObjectType(), WorkSpaceObjectType::ShapeImage);
        EXPECT_EQ(QPoint(copyShape->GetShapeLeft(), copyShape->GetShapeTop()), QPoint(700, 800));
        EXPECT_EQ(space->GetShapes()->GetCount(), 2);
    }
}

// Exposes the move to the paste position for lines alone, which a paste never hands over by itself.
class TExposedCopyManager : public TCopyManager {
public:
    using TCopyManager::MoveToPastePosition;
    using TCopyManager::TCopyManager;
};

TEST_F(CopyManagerTest, LinesAloneMoveByTheirSmallestPoint)
{
    const auto model = NewCMModel();
    const auto space = NewWorkSpace(model.get());
    const auto line = space->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
    line->AddPoint({300, 900});
    line->AddPoint({700, 100});
    const auto empty = space->NewWorkSpaceLineOfType(kLineType, nullptr, nullptr);
    const auto manager = Create<TExposedCopyManager>(model.get());
    manager->SetPasteX(0);
    manager->SetPasteY(0);
    manager->MoveToPastePosition({}, {line, empty});
    EXPECT_EQ(PointsOf(line.get()), (std::vector<QPoint>{{0, 800}, {400, 0}}));
    // A line without points alone gives no position: nothing moves.
    manager->MoveToPastePosition({}, {empty});
    EXPECT_EQ(empty->GetCountPoints(), 0);
}

// ---- names and announcements
// ----------------------------------------------------------------------------------------

TEST_F(CopyManagerTest, DefaultNamesAreRegeneratedOnlyForAPasteOfThisInstanceIntoTheSourceModel)
{
    enum class Key { Unset, Model, Other };
    struct Case {
        const char* Name;
        Key SourceKey;
        bool KeepNames;
        bool Renamed;
    };
    for (const auto& c : std::vector<Case>{{"same instance", Key::Model, false, true},
                                           {"keeping names", Key::Model, true, false},
                                           {"key never set", Key::Unset, false, false},
                                           {"other instance", Key::Other, false, false}}) {
        SCOPED_TRACE(c.Name);
        const auto model = NewCMModel();
        const auto entity = model->NewEntity(QStringLiteral("CUSTOMER"));
        const auto manager = NewManager(model.get());
        if (c.SourceKey == Key::Model) manager->SetSourceKey(model->GetSenderKey());
        if (c.SourceKey == Key::Other) manager->SetSourceKey(com::CreateGuid());
        manager->AddObject(entity.get());
        if (c.KeepNames)
            manager->PasteKeepingNames(model.get());
        else
            manager->Paste(model.get());
        EXPECT_EQ(manager->GetKeepNames(), c.KeepNames);
        const auto copy = manager->FindCopy(entity.get());
        ASSERT_TRUE(copy);
        EXPECT_EQ(copy->GetName() != QStringLiteral("CUSTOMER"), c.Renamed) << copy->GetName().toStdString();
        EXPECT_FALSE(copy->GetName().isEmpty());
    }
}

TEST_F(CopyManagerTest, TheTransactionIsClosedWhenAListenerFails)
{
    const auto model = NewCMModel();
    Listen(model.get());
    const auto entity = model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto manager = NewManager(model.get());
    manager->AddObject(entity.get());
    model->FailOnCreated = true;
    Sink->Messages.clear();
    EXPECT_THROW(manager->Paste(model.get()), EQuilInternalException);
    EXPECT_EQ(Sink->Kinds(), (std::vector<std::uint8_t>{14, 15}));
    // The copy stays where it was filed.
    EXPECT_EQ(model->GetEntities()->GetCount(), 2);
    model->FailOnCreated = false;
}

TEST_F(CopyManagerTest, ThePasteStepIsClosedWhenThePasteFails)
{
    const auto model = NewCMModel();
    const auto space = NewWorkSpace(model.get());
    const auto entity = model->NewEntity(QStringLiteral("CUSTOMER"));
    const auto manager = NewManager(model.get());
    manager->AddObject(entity.get());
    model->FailOnCreated = true;
    EXPECT_THROW(manager->PasteAt(space.get(), 0, 0), EQuilInternalException);
    model->FailOnCreated = false;
    // A later change makes a step of its own.
    const auto history = HistoryOf(model.get());
    EXPECT_EQ(history->GetUndoCaption(), QStringLiteral("Undo copying"));
    history->Undo();
    EXPECT_EQ(model->GetEntities()->GetCount(), 1);
}

TEST_F(CopyManagerTest, ThePasteNeedsATarget)
{
    const auto model = NewCMModel();
    const auto manager = NewManager(model.get());
    EXPECT_THROW(manager->Paste(nullptr), EQuilInternalException);
}

TEST_F(CopyManagerTest, TheCopyOwnerOfExtraObjectsAndTheShapeTypesOfCommonObjects)
{
    const auto model = NewCMModel();
    const auto manager = NewManager(model.get());
    const auto category = model->CreateNewObjectInternal(ModelObjectType::Category, false, true);
    EXPECT_EQ(manager->GetCopyOwner(category.get()).get(), static_cast<IQuilBase*>(model.get()));
    EXPECT_FALSE(manager->GetCopyOwner(model->NewEntity(QStringLiteral("E")).get()));

    struct Row {
        std::int32_t ObjectType;
        bool Shape;
        bool Line;
        std::int32_t ShapeType;
    };
    for (const auto& r :
         std::vector<Row>{{ModelObjectType::Note, true, false, WorkSpaceObjectType::ShapeNote},
                          {ModelObjectType::Image, true, false, WorkSpaceObjectType::ShapeImage},
                          {ModelObjectType::Rectangle, false, false, WorkSpaceObjectType::ShapeRectangle},
                          {ModelObjectType::NoteLine, false, true, 0},
                          {wstest::kEntityType, false, false, 0}}) {
        SCOPED_TRACE(r.ObjectType);
        EXPECT_EQ(manager->IsShapeObjectType(r.ObjectType), r.Shape);
        EXPECT_EQ(manager->IsLineObjectType(r.ObjectType), r.Line);
        EXPECT_EQ(manager->ShapeTypeForObjectType(r.ObjectType), r.ShapeType);
    }
    manager->ClearSourceRoot();
    EXPECT_FALSE(manager->GetSourceRoot());
}

} // namespace
