// The questions a generator puts to its selection: each value of an entry against each query, with
// values compared exactly (case included), and a missing entry, class or selection answering no.

#include "tests/sqlgen/GeneratorFixture.h"

#include "model/objecttypes/SelectedOTPs.h"
#include "sqlgen/base/SelectionQueries.h"

#include <gtest/gtest.h>

#include <string>

using namespace sqlgentest;

namespace {

const QString kClass = QStringLiteral("PEREntityTP10");

// The answers of the queries, in this order: create, drop (both on "Relations"), then on "Keys"
// create any, create PK, create AK, drop any, drop PK, drop AK; "1" yes, "0" no.
std::string Answers(ISelectedOTPs* selection, const QString& className)
{
    const bool answers[] = {IsCreateSelected(selection, className, QStringLiteral("Relations")),
                            IsDropSelected(selection, className, QStringLiteral("Relations")),
                            IsCreateAnyKeysSelected(selection, className),
                            IsCreatePrimaryKeysSelected(selection, className),
                            IsCreateAlternateKeysSelected(selection, className),
                            IsDropAnyKeysSelected(selection, className),
                            IsDropPrimaryKeysSelected(selection, className),
                            IsDropAlternateKeysSelected(selection, className)};
    std::string text;
    for (bool answer : answers)
        text += answer ? '1' : '0';
    return text;
}

struct TSelection {
    com::Ptr<TSelectedOTPs> Selection = Create<TSelectedOTPs>(nullptr, QByteArray("SelectedOTPs"));
    ~TSelection() { Selection->ReleaseTree(); }
    void Set(const QString& className, const QString& property, const QString& value)
    {
        Selection->FindOrCreateClassContainer(className)->FindOrCreateProperty(property)->SetValue(value);
    }
};

TEST(SelectionQueries, EachValueAnswersItsQueriesExactly)
{
    const struct {
        const char* Value;
        const char* Answers;
    } cases[] = {
        {"", "10111000"},
        {"Create", "10000000"},
        {"Drop", "01000000"},
        {"Drop and Create", "11000000"},
        {"create", "00000000"},
        {"Drop And Create", "00000000"},
        {"Create All Keys", "00111000"},
        {"Create PK Only", "00110000"},
        {"Create AK Only", "00101000"},
        {"Drop All Keys", "00000111"},
        {"Drop PK Only", "00000110"},
        {"Drop AK Only", "00000101"},
        {"Drop and Create All Keys", "00111111"},
        {"Drop and Create PK Only", "00110110"},
        {"Drop and Create AK Only", "00101101"},
        // The lower-case forms count only for creating.
        {"Create all Keys", "00111000"},
        {"Create PK only", "00110000"},
        {"Create AK only", "00101000"},
        {"Drop PK only", "00000000"},
        {"Drop and Create PK only", "00000000"},
        {" Create", "00000000"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Value);
        TSelection selection;
        selection.Set(kClass, QStringLiteral("Relations"), QString::fromLatin1(row.Value));
        selection.Set(kClass, QStringLiteral("Keys"), QString::fromLatin1(row.Value));
        EXPECT_EQ(Answers(selection.Selection.get(), kClass), row.Answers);
    }
}

TEST(SelectionQueries, AMissingEntryClassOrSelectionAnswersNo)
{
    TSelection selection;
    selection.Set(kClass, QStringLiteral("Relations"), QStringLiteral("Drop and Create"));
    selection.Set(kClass, QStringLiteral("Keys"), QStringLiteral("Drop and Create All Keys"));
    EXPECT_EQ(Answers(selection.Selection.get(), QStringLiteral("perentitytp10")), "00000000");
    EXPECT_EQ(Answers(selection.Selection.get(), QStringLiteral("PERViewTP10")), "00000000");
    EXPECT_EQ(Answers(nullptr, kClass), "00000000");
    EXPECT_FALSE(IsCreateSelected(selection.Selection.get(), kClass, QStringLiteral("relations")));
    EXPECT_TRUE(FindSelectedProperty(selection.Selection.get(), kClass, QStringLiteral("Keys")));
    EXPECT_FALSE(FindSelectedProperty(selection.Selection.get(), kClass, QStringLiteral("Views")));
}

// Triggers: the class of the model's first table, and only when that is no drop choice the class of
// its first view.
class TriggerSelection : public GeneratorTest {};

TEST_F(TriggerSelection, DropTriggersLooksAtTheFirstTableThenTheFirstView)
{
    const auto model = NewGeneratorModel();
    const auto table = Add(model.get(), PERObjectType::Entity, "T");
    const auto view = Add(model.get(), PERObjectType::View, "V");
    const QString tableClass = dynamic_cast<TQuilAO*>(table->AsObject())->GetScriptClassName();
    const QString viewClass = dynamic_cast<TQuilAO*>(view->AsObject())->GetScriptClassName();
    const struct {
        const char* Table; // nullptr: no entry
        const char* View;
        bool Dropped;
    } cases[] = {
        {"Drop", nullptr, true}, {"Drop and Create", nullptr, true}, {"Create", "Drop", true},
        {nullptr, "Drop", true}, {"Create", "Create", false},        {nullptr, nullptr, false},
        {"drop", "drop", false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.Table ? row.Table : "-") + " / " + (row.View ? row.View : "-"));
        TSelection selection;
        if (row.Table) selection.Set(tableClass, QStringLiteral("Triggers"), QString::fromLatin1(row.Table));
        if (row.View) selection.Set(viewClass, QStringLiteral("Triggers"), QString::fromLatin1(row.View));
        EXPECT_EQ(IsDropTriggersSelected(selection.Selection.get(), phystest::AsBase(model.get())),
                  row.Dropped);
    }
}

} // namespace
