#include "app/SharedTypes.h"
#include "core/CompareLogical.h"
#include "app/QuilToolBarItem.h"

#include <QAction>
#include <QApplication>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(SharedTypes, ObjectMessageKindNames)
{
    const char* expected[] = {
        "Refresh",
        "Refresh All Children",
        "No change",
        "Mark as added",
        "Mark as modified",
        "mark as removed",
        "Add",
        "Delete",
        "Delete intern.",
        "Modify",
        "Add link",
        "Remove link",
        "Mark As Add link",
        "Mark as remove link",
        "Start transaction",
        "End transaction",
        "Rollback",
        "GR Change",
        "Resorted",
        "Lock exclusive",
        "Unlock exclusive",
        "Custom",
        "Root object modify",
        "Remove item",
    };
    ASSERT_EQ(std::size(expected), static_cast<std::size_t>(ObjectMessageKindCount));
    for (int kind = 0; kind < ObjectMessageKindCount; ++kind)
        EXPECT_EQ(ObjectMessageKindName(kind), expected[kind]) << kind;
    EXPECT_TRUE(ObjectMessageKindName(-1).isEmpty());
    EXPECT_TRUE(ObjectMessageKindName(24).isEmpty());
}

TEST(SharedTypes, EditStateCaptions)
{
    const struct {
        std::uint8_t state;
        const char* caption;
    } cases[] = {{0, "-"}, {1, "A"}, {2, "E"}, {3, "D"}, {4, "CD"}, {5, "n/a"}, {6, ""}, {255, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(EditStateCaption(c.state), c.caption) << int(c.state);
}

TEST(CompareLogical, OrdersNumbersByValue)
{
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Button2", "Button10", -1},
        {"Button10", "Button2", 1},
        {"button2", "BUTTON10", -1},
        {"a", "B", -1},
        {"abc", "abc", 0},
        {"abc", "abcd", -1},
        {"x9y", "x10a", -1},
        {"x10", "x10a", -1},
        {"007", "7", -1}, // equal by value: the plain order decides
        {"Abc", "abc", -1},
        {"", "", 0},
        {"", "a", -1},
        {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CompareLogical(QString::fromLatin1(c.a), QString::fromLatin1(c.b)), c.expected)
            << c.a << " vs " << c.b;
        EXPECT_EQ(CompareLogical(QString::fromLatin1(c.b), QString::fromLatin1(c.a)), -c.expected)
            << c.b << " vs " << c.a;
    }
}

class RecordingItem : public TQuilToolBarItem {
public:
    int SetDataCalls = 0;
    QObject* LastData = nullptr;

protected:
    void SetData(QObject* data) override
    {
        ++SetDataCalls;
        LastData = data;
    }
};

// Makes its own control.
class ButtonItem : public TQuilToolBarItem {
protected:
    QWidget* CreateControl(QWidget* toolbar, const QByteArray& name) override
    {
        auto* button = new QToolButton(toolbar);
        button->setObjectName(QString::fromLatin1(name));
        return button;
    }
};

// Controls released by their items are freed once posted deletions run.
class QuilToolBarItemTest : public ::testing::Test {
protected:
    void TearDown() override { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

com::Ptr<RecordingItem> MakeItem(QObject* data, int id, QWidget* toolbar, int position, QWidget* control,
                                 std::uint8_t flag = 0)
{
    return CreateToolBarItem<RecordingItem>(data, "ignored", flag, id, toolbar, position, control);
}

TEST_F(QuilToolBarItemTest, KeepsDefaultsAndPosition)
{
    QWidget toolbar;
    QObject data;
    QObject other;
    auto* control = new QWidget(&toolbar);
    control->setObjectName(QStringLiteral("BtnSave"));
    auto item = MakeItem(&data, 5, &toolbar, 4, control, 2);
    EXPECT_EQ(item->GetControl(), control);
    EXPECT_EQ(item->GetName(), "BtnSave");
    EXPECT_EQ(item->GetFlag(), 2);
    EXPECT_EQ(item->GetId(), 5);
    EXPECT_EQ(item->GetPosition(), 4);
    EXPECT_EQ(item->SetDataCalls, 1);
    EXPECT_EQ(item->LastData, &data);

    item->Assign(&other, 9);
    EXPECT_EQ(item->LastData, &other);
    EXPECT_EQ(item->GetPosition(), 9);
    item->ResetToDefault();
    EXPECT_EQ(item->LastData, &data);
    EXPECT_EQ(item->GetPosition(), 4);
    EXPECT_EQ(item->GetDefaultPosition(), 4);
}

TEST_F(QuilToolBarItemTest, DescendantMakesItsControl)
{
    QWidget toolbar;
    auto item = CreateToolBarItem<ButtonItem>(nullptr, "BtnOpen", 7, 1, &toolbar, 3);
    ASSERT_NE(item->GetControl(), nullptr);
    EXPECT_EQ(item->GetControl()->parent(), &toolbar);
    EXPECT_EQ(item->GetName(), "BtnOpen");
    EXPECT_EQ(item->GetPosition(), 3);
    EXPECT_EQ(item->GetFlag(), 7);
}

TEST_F(QuilToolBarItemTest, ReleasingTheItemFreesItsControlLater)
{
    QWidget toolbar;
    QPointer<QWidget> control = new QWidget(&toolbar);
    auto item = MakeItem(nullptr, 1, &toolbar, 0, control.data());
    item = nullptr;
    ASSERT_TRUE(control);
    EXPECT_EQ(control->parent(), nullptr);
    EXPECT_TRUE(control->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(control);
}

TEST_F(QuilToolBarItemTest, ItemOutlivingItsWindowLeavesTheControlAlone)
{
    auto window = std::make_unique<QWidget>();
    auto item = MakeItem(nullptr, 1, window.get(), 0, new QWidget(window.get()));
    window.reset();
    EXPECT_EQ(item->GetControl(), nullptr);
    EXPECT_TRUE(item->GetName().isEmpty());
    item = nullptr; // must not touch the freed control
}

TEST_F(QuilToolBarItemTest, OrdersByIdThenNaturalName)
{
    QWidget toolbar;
    auto named = [&](int id, const char* name) {
        auto* control = new QWidget(&toolbar);
        control->setObjectName(QString::fromLatin1(name));
        return MakeItem(nullptr, id, &toolbar, 0, control);
    };
    QAction action;
    action.setObjectName(QStringLiteral("ActNew"));
    auto* button = new QToolButton(&toolbar);
    button->setDefaultAction(&action);
    auto fromAction = MakeItem(&action, 2, &toolbar, 0, button);
    EXPECT_EQ(fromAction->SortName(), "ActNew");

    const auto a2 = named(2, "Btn2");
    const auto a10 = named(2, "Btn10");
    const auto b1 = named(1, "Zzz");
    const auto c3 = named(3, "Aaa");
    EXPECT_EQ(CompareToolBarItems(a2.get(), a10.get()), -1);
    EXPECT_EQ(CompareToolBarItems(a10.get(), a2.get()), 1);
    EXPECT_EQ(CompareToolBarItems(b1.get(), a2.get()), -1);
    EXPECT_EQ(CompareToolBarItems(c3.get(), a2.get()), 1);
    EXPECT_EQ(CompareToolBarItems(a2.get(), a2.get()), 0);
    EXPECT_EQ(CompareToolBarItems(fromAction.get(), a2.get()), -1); // "ActNew" < "Btn2"
}

} // namespace
