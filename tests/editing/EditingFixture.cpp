#include "tests/editing/EditingFixture.h"

#include "core/QuilList.h"
#include "editing/EditObjectRegistration.h"
#include "model/FormatterTBaseXML.h"
#include "platform/com/ConnectionPoint.h"
#include "tests/model/ModelRootFixtures.h"

namespace edittest {

std::vector<std::uint8_t> TRecordingForm::Codes() const
{
    std::vector<std::uint8_t> codes;
    for (const auto& event : Events)
        codes.push_back(event.Code);
    return codes;
}

std::vector<TFormEvent> TRecordingForm::WithCode(std::uint8_t code) const
{
    std::vector<TFormEvent> found;
    for (const auto& event : Events)
        if (event.Code == code) found.push_back(event);
    return found;
}

std::vector<std::uint8_t> TMessageLog::Kinds() const
{
    std::vector<std::uint8_t> kinds;
    for (const auto& message : Messages)
        kinds.push_back(message.Kind);
    return kinds;
}

std::vector<TModelMessage> TMessageLog::From(const GUID& sender) const
{
    std::vector<TModelMessage> found;
    for (const auto& message : Messages)
        if (message.Sender == sender) found.push_back(message);
    return found;
}

namespace {

com::Ptr<IConnectionPoint> EditSinkPoint(TModel* model)
{
    const auto container = com::Query<IConnectionPointContainer>(model->GetMessageSender());
    com::Ptr<IConnectionPoint> point;
    if (container) container->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point);
    return point;
}

} // namespace

void EditingTest::SetUp()
{
    WorkSpaceTest::SetUp();
    // Notes, to-do items and categories of the model's own classes.
    ModelServices().CommonObjectClass = nullptr;
    InstallEditObjectFactories();
    Model = CreateModel();
    // A definition gives the model its title and its scripting class suffix.
    com::Ptr<modelroottest::TRTModelDef> definition(new modelroottest::TRTModelDef);
    definition->Id = com::CreateGuid();
    Model->SetModelDef(definition.get());
    Log = new TMessageLog;
    const auto point = EditSinkPoint(Model.get());
    ASSERT_TRUE(point);
    ASSERT_EQ(point->Advise(static_cast<IQuilEditObjectsEventSink*>(Log.get()), FLogCookie), S_OK);
}

void EditingTest::TearDown()
{
    for (const auto& edit : Edits)
        edit->Close();
    Edits.clear();
    if (const auto point = EditSinkPoint(Model.get())) point->Unadvise(FLogCookie);
    EXPECT_FALSE(AnythingLocked()) << "closed edit objects hold no locks";
    Log = nullptr;
    Model = nullptr;
    UninstallEditObjectFactories();
    WorkSpaceTest::TearDown();
}

com::Ptr<wstest::TWSModel> EditingTest::Adopt(const com::Ptr<wstest::TWSModel>& model)
{
    model->NewId();
    model->CreateTemplateLists();
    model->InitNewObject();
    if (const auto history = HistoryOf(model.get())) history->SetBusy(false);
    Models.push_back(model);
    return model;
}

QString EditingTest::ModelText()
{
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(static_cast<IQuilBaseSerializable*>(Model.get()));
    return formatter->GetXML();
}

com::Ptr<TRecordingForm> EditingTest::Attach(IUnknown* edit)
{
    com::Ptr<TRecordingForm> form(new TRecordingForm);
    const auto source = com::Query<IQuilEditObjectEventSource>(edit);
    EXPECT_NE(source->ConnectNotifySink(form.get()), 0u);
    com::Query<IQuilEditObject>(edit)->InitializeEdit();
    return form;
}

std::uint8_t EditingTest::LockOf(const GUID& objectId, IUnknown* edit)
{
    const auto editObject = com::Query<IQuilEditObject>(edit);
    return Model->QueryMessageSender()->GetLockKind(objectId, editObject->GetId());
}

bool EditingTest::AnythingLocked()
{
    const auto locks = Model ? Model->QueryMessageSender() : nullptr;
    return locks && locks->IsAnythingLocked();
}

QStringList EditingTest::NamesOf(IQuilList* list)
{
    QStringList names;
    for (int i = 0; list && i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

} // namespace edittest
