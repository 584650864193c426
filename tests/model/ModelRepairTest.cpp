// The model's maintenance operations that need no diagram: the repair steps and their order, the
// clean-up of stored lists, and the search for clashing names.

#include "ModelRootFixtures.h"

#include "core/QuilInterfacedObject.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "model/LinkObject.h"

#include <gtest/gtest.h>

using namespace modelroottest;

namespace {

QStringList gSteps;

// A note that records the repair steps it is asked to run; "Doomed" removes itself when checked.
class TRepairProbe : public TRTNote {
public:
    using TRTNote::TRTNote;
    bool CheckValidity() override
    {
        gSteps << "check " + GetName();
        if (GetName() == QStringLiteral("Doomed")) {
            Remove(Self());
            return false;
        }
        return true;
    }
    void ClearReferenceLists() override
    {
        gSteps << "clear " + GetName();
        TRTNote::ClearReferenceLists();
    }
    void RestoreBackLinks() override
    {
        gSteps << "restore " + GetName();
        TRTNote::RestoreBackLinks();
    }
};

class TRTNoteLineLink : public TLinkObject {
public:
    TRTNoteLineLink(IQuilBase* owner, const QByteArray& name) : TLinkObject(owner, name)
    {
        ++modelroottest::LiveObjects();
    }
    ~TRTNoteLineLink() override { --modelroottest::LiveObjects(); }
    std::int32_t GetObjectType() override { return ModelObjectType::NoteLine; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Line"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

const TBaseClass* RepairClasses(std::int32_t type)
{
    if (type == ModelObjectType::Note) return &BaseClassOf<TRepairProbe>();
    if (type == ModelObjectType::NoteLine) return &BaseClassOf<TRTNoteLineLink>();
    if (type == ModelObjectType::ToDo) return &BaseClassOf<TRTToDo>();
    return nullptr;
}

class ModelRepairTest : public ModelRootTest {
protected:
    void SetUp() override
    {
        ModelRootTest::SetUp();
        ModelServices().CommonObjectClass = &RepairClasses;
        gSteps.clear();
    }
    com::Ptr<IQuilBase> Add(TModel* model, std::int32_t type, const QString& name)
    {
        auto object = model->CreateNewObjectByFactory(type, QByteArray(), false, true);
        object->SetName(name);
        return object;
    }
};

} // namespace

TEST_F(ModelRepairTest, EveryStepRunsOverAllLiveObjectsBeforeTheNextStep)
{
    const auto model = NewModel(false, false);
    Add(model.get(), ModelObjectType::Note, QStringLiteral("A"));
    Add(model.get(), ModelObjectType::Note, QStringLiteral("Doomed"));
    Add(model.get(), ModelObjectType::Note, QStringLiteral("B"));
    model->Repair();
    EXPECT_EQ(gSteps, QStringList({"check A", "check Doomed", "check B", "clear A", "clear B", "restore A",
                                   "restore B"}))
        << "an object removed by its own check takes no further step";
    EXPECT_EQ(NamesOf(model->GetNotes().get()), QStringList({"A", "B"}));
}

TEST_F(ModelRepairTest, BrokenNoteLinesAndNonModelEntriesGoAndTheRepairIsLogged)
{
    const auto model = NewModel(false, false);
    const auto a = Add(model.get(), ModelObjectType::Note, QStringLiteral("A"));
    const auto b = Add(model.get(), ModelObjectType::Note, QStringLiteral("B"));
    const auto whole = Add(model.get(), ModelObjectType::NoteLine, QStringLiteral("whole"));
    const auto half = Add(model.get(), ModelObjectType::NoteLine, QStringLiteral("half"));
    com::Query<IQuilLinkObject>(whole)->SetO1(a.get());
    com::Query<IQuilLinkObject>(whole)->SetO2(b.get());
    com::Query<IQuilLinkObject>(half)->SetO1(a.get());
    // An id placeholder that loading could not resolve.
    const auto placeholder = Create<_TBaseIdOnly>();
    placeholder->SetId(com::CreateGuid());
    model->GetToDoItems()->Add(static_cast<_IBaseIdOnly*>(placeholder.get()));
    Add(model.get(), ModelObjectType::ToDo, QStringLiteral("T"));
    ASSERT_EQ(model->GetToDoItems()->GetCount(), 2);

    const int logged = GlobalLog->GetCount();
    model->Repair();
    EXPECT_EQ(NamesOf(model->GetNoteLines().get()), QStringList({"whole"}));
    EXPECT_EQ(NamesOf(model->GetNotes().get()), QStringList({"A", "B"}));
    EXPECT_EQ(NamesOf(model->GetToDoItems().get()), QStringList({"T"}));
    ASSERT_GT(GlobalLog->GetCount(), logged);
    const int last = GlobalLog->GetCount() - 1;
    EXPECT_EQ(GlobalLog->GetShortText(last), "Repair Done");
    EXPECT_EQ(GlobalLog->GetLongText(last), "Test Start");
    EXPECT_EQ(GlobalLog->GetMessageType(last), 1);
    EXPECT_EQ(GlobalLog->GetCategory(last), 0);
    com::Query<IQuilLinkObject>(whole)->SetO1(nullptr);
    com::Query<IQuilLinkObject>(whole)->SetO2(nullptr);
}

TEST_F(ModelRepairTest, DuplicateNamesAreFoundPerListCaseSensitivelyAndEachOnce)
{
    const auto model = NewModel(false, false);
    const auto first = Add(model.get(), ModelObjectType::Note, QStringLiteral("Note1"));
    const auto second = Add(model.get(), ModelObjectType::Note, QStringLiteral("Note1"));
    Add(model.get(), ModelObjectType::Note, QStringLiteral("Note2"));
    Add(model.get(), ModelObjectType::Note, QStringLiteral("note1"));
    const auto third = Add(model.get(), ModelObjectType::Note, QStringLiteral("Note1"));
    // The same name in another list is no clash.
    Add(model.get(), ModelObjectType::ToDo, QStringLiteral("Note2"));
    const auto found = model->FindDuplicateNames();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->GetCount(), 3);
    EXPECT_EQ(found->Get(0)->GetId(), first->GetId());
    EXPECT_EQ(found->Get(1)->GetId(), second->GetId());
    EXPECT_EQ(found->Get(2)->GetId(), third->GetId());

    EXPECT_EQ(ModelRootTest::NewModel(false, false)->FindDuplicateNames()->GetCount(), 0);
}
