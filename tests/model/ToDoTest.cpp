// To-do items: their values at creation and after the defaults, the short text, the dates as
// scripts and files see them, and the object an item concerns (an owned item goes with it).

#include "WorkSpaceFixtures.h"

#include "core/DateTools.h"
#include "core/QuilList.h"
#include "model/Category.h"
#include "model/common/ToDo.h"
#include "scripting/QuilAOFactory.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <cmath>

using namespace wstest;

namespace {

class ToDoTest : public WorkSpaceTest {
protected:
    void SetUp() override
    {
        WorkSpaceTest::SetUp();
        ModelServices().CommonObjectClass = nullptr;
        Model = NewModel();
    }
    void TearDown() override
    {
        Model = nullptr;
        WorkSpaceTest::TearDown();
    }

    com::Ptr<IToDO> NewItem(bool temp = false)
    {
        return com::Query<IToDO>(Model->CreateNewObjectInternal(kToDoItemObjectType, temp, true));
    }
    QString Read(IQuilBase* object, const char* name)
    {
        QuilAOVariant value;
        object->AsObject()->GetPropertyValueByName(QString::fromLatin1(name), value);
        return QuilAOVariantText(value);
    }
    void Write(IQuilBase* object, const char* name, const QString& text)
    {
        object->AsObject()->SetPropertyValueByName(QString::fromLatin1(name), QuilAOWideStringValue(text));
    }
    static TDateTime Today() { return std::floor(QDateTimeToDateTime(QDateTime::currentDateTime())); }
    com::Ptr<IQuilList> Items() { return Model->GetListProperty("ToDoItems"); }

    com::Ptr<TWSModel> Model;
};

TEST_F(ToDoTest, ConstructionGivesTodayAndAnEmptyObjectEntry)
{
    const auto item = Create<TTodo>(static_cast<IQuilBase*>(Model.get()), QByteArray());
    EXPECT_EQ(item->GetDate(), Today());
    EXPECT_EQ(item->GetTargetDate(), Today());
    EXPECT_EQ(item->GetPriority(), 0);
    EXPECT_FALSE(item->GetDone());
    EXPECT_TRUE(item->GetText().isEmpty());
    EXPECT_TRUE(item->GetCategory().isEmpty());
    EXPECT_FALSE(item->GetModelRef());
    EXPECT_EQ(item->GetNotOwnedObjects()->GetCount(), 1);
    EXPECT_FALSE(item->GetObject());
    EXPECT_EQ(item->GetObjectName(), QStringLiteral("N/A"));
    com::Query<_IQuilBaseInternal>(static_cast<IToDO*>(item.get()))->ReleaseTree();
}

TEST_F(ToDoTest, NewItemGetsItsDefaultsAndIsFiled)
{
    const auto item = NewItem();
    item->SetDate(5);
    item->SetPriority(7);
    item->ApplyDefaultValues();
    EXPECT_EQ(item->GetPriority(), 1);
    EXPECT_EQ(item->GetDate(), Today());
    EXPECT_EQ(item->GetTargetDate(), Today());
    EXPECT_FALSE(item->GetDone());
    EXPECT_EQ(Items()->GetCount(), 1);
}

TEST_F(ToDoTest, ShortTextIsTheFirstLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"call the client\nabout the keys", "call the client..."},
        {"no break", "no break"},
        {"\nstarts with a break", "..."},
        {"", ""},
    };
    const auto item = NewItem();
    for (const auto& [text, shortText] : cases) {
        item->SetText(QString::fromLatin1(text));
        EXPECT_EQ(item->GetShortText(), QString::fromLatin1(shortText)) << text;
    }
}

TEST_F(ToDoTest, DatesAreXmlDateTimeTextForScripts)
{
    const auto item = NewItem();
    const TDateTime value = 45000.5;
    item->SetDate(value);
    const QString text = Read(item.get(), "Date");
    EXPECT_TRUE(text.startsWith(QStringLiteral("2023-03-15T12:00:00.000"))) << text.toStdString();
    item->SetDate(0);
    Write(item.get(), "Date", text);
    EXPECT_NEAR(item->GetDate(), value, 1e-8);

    for (const char* unreadable : {"tomorrow", ""}) {
        item->SetTargetDate(value);
        Write(item.get(), "TargetDate", QString::fromLatin1(unreadable));
        EXPECT_EQ(item->GetTargetDate(), 0) << unreadable;
    }
}

TEST_F(ToDoTest, LinkingAnObjectMakesItTheObjectConcerned)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto item = NewItem();
    item->LinkObject(entity.get(), QByteArray(), 0);
    EXPECT_EQ(com::Identity(item->GetObject().get()), com::Identity(entity.get()));
    EXPECT_EQ(item->GetObjectName(), QStringLiteral("Customer"));
    QuilAOVariant value;
    item->AsObject()->GetPropertyValueByName(QStringLiteral("Object"), value);
    EXPECT_EQ(com::Identity(value.DispatchValue.get()), com::Identity(entity.get()));

    // Dropping the link of another object keeps the object concerned.
    const auto other = Model->NewEntity(QStringLiteral("Order"));
    item->RemoveObjectLink(other.get(), 0);
    EXPECT_EQ(com::Identity(item->GetObject().get()), com::Identity(entity.get()));
    item->RemoveObjectLink(entity.get(), 0);
    EXPECT_FALSE(item->GetObject());
    EXPECT_EQ(item->GetObjectName(), QStringLiteral("N/A"));

    // The script setter only replaces the entry.
    item->AsObject()->SetPropertyValueByName(QStringLiteral("Object"), value);
    EXPECT_EQ(com::Identity(item->GetObject().get()), com::Identity(entity.get()));
    EXPECT_EQ(item->AsObject()->GetNotOwnedObjects()->GetCount(), 1);
}

// The object tells the items that refer to it when it goes, as the model kinds' objects do for the
// items their class templates list.
void Refer(IQuilBase* object, IToDO* item)
{
    object->AsObject()->GetNotOwnedObjects()->Add(item);
}

TEST_F(ToDoTest, AnOwnedItemGoesWithTheObjectItConcerns)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto item = NewItem();
    item->LinkObject(entity.get(), QByteArray(), 0);
    Refer(entity.get(), item.get());
    entity->Remove(nullptr);
    EXPECT_EQ(Items()->GetCount(), 0);
    EXPECT_NE(item->AsObject()->GetDeleteState(), 0);
}

TEST_F(ToDoTest, AnItemWithoutOwnerOnlyDropsTheLink)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto item = Create<TTodo>(nullptr, QByteArray());
    item->SetObject(entity.get());
    item->UnlinkObject(entity.get());
    EXPECT_FALSE(item->GetObject());
    EXPECT_EQ(item->GetDeleteState(), 0);
    com::Query<_IQuilBaseInternal>(static_cast<IToDO*>(item.get()))->ReleaseTree();
}

TEST_F(ToDoTest, RemovingAnObjectTheItemDoesNotConcernLeavesTheItem)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto item = NewItem();
    item->LinkObject(entity.get(), QByteArray(), 0);
    // A category lists the item among its to-do items; removing the category is no reason for the
    // item to go.
    const auto category = Model->CreateNewObjectInternal(kCategoryObjectType, false, true);
    category->LinkObject(item.get(), QByteArray(), 0);
    ASSERT_EQ(com::Query<ICategory>(category)->GetToDoItems()->GetCount(), 1);
    category->Remove(nullptr);
    EXPECT_EQ(Items()->GetCount(), 1);
    EXPECT_EQ(item->AsObject()->GetDeleteState(), 0);
    EXPECT_EQ(com::Identity(item->GetObject().get()), com::Identity(entity.get()));
}

} // namespace
