// The edit objects of the objects every model shares: the title (which carries the model's name and
// its entry in a project), to-do items, the graphic objects' markers, the workspace page and valid
// values; and how the model finds them by type and model kind.

#include "tests/editing/EditingFixture.h"

#include "core/QuilList.h"
#include "editing/shared/ModelTitleEditObject.h"
#include "editing/shared/NoteEditObjects.h"
#include "editing/shared/SmallEditObjects.h"
#include "editing/shared/ToDoItemEditObjectManager.h"
#include "editing/shared/ToDoItemsEditObject.h"
#include "model/EditObjectFactories.h"
#include "model/ModelTitle.h"
#include "model/common/Note.h"
#include "model/common/ToDo.h"
#include "model/project/Project.h"
#include "model/project/ProjectFileWrapper.h"
#include "model/validvalues/ValidValueIntf.h"
#include "model/validvalues/ValidValues.h"
#include "model/workspace/WorkSpaceIntf.h"
#include "model/workspace/WorkSpacePageIntf.h"

namespace edittest {
namespace {

class SharedEditObjectsTest : public EditingTest {
protected:
    com::Ptr<IModelTitle> Title() { return com::Query<IModelTitle>(Model->GetModelTitle()); }
};

TEST_F(SharedEditObjectsTest, TheTitleDialogRenamesTheModelAsOneUndoStep)
{
    Title()->SetModelName(QStringLiteral("Shop"));
    const auto edit = Keep<IQuilEditSingleObject>(Model->CreateModelTitleEditObject());
    ASSERT_TRUE(edit);
    Attach(edit.get());
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("ModelTitle"));
    const auto copy = com::Query<IModelTitle>(edit->GetWorkingCopy());
    ASSERT_TRUE(copy) << "the working copy is a proxy with the title's face";
    EXPECT_EQ(copy->GetModelName(), QStringLiteral("Shop"));
    EXPECT_EQ(com::Query<IQuilBase>(copy)->GetRoot()->GetId(), Model->GetId());

    Log->Messages.clear();
    edit->EnsureOpen();
    EXPECT_EQ(LockOf(Model->GetId(), edit.get()), LockMode::Opened) << "the title carries the model's name";
    bool modelOpened = false;
    for (const auto& message : Log->From(edit->GetId()))
        modelOpened |= message.Kind == EditMessage::Opened && message.ObjectId == Model->GetId() &&
                       message.OwnerId == Title()->GetId();
    EXPECT_TRUE(modelOpened) << "the title's messages are repeated about the model";

    copy->SetModelName(QStringLiteral("Web Shop"));
    copy->SetAuthor(QStringLiteral("Ann"));
    edit->Commit();
    EXPECT_EQ(Model->GetName(), QStringLiteral("Web Shop"));
    EXPECT_EQ(Title()->GetAuthor(), QStringLiteral("Ann"));
    EXPECT_EQ(LockOf(Model->GetId(), edit.get()), 0);
    EXPECT_EQ(History()->GetUndoCaption(), QStringLiteral("Undo change in form \"Stamp\""));
    History()->Undo();
    EXPECT_EQ(Model->GetName(), QStringLiteral("Shop"));
}

TEST_F(SharedEditObjectsTest, TheTitleDialogRenamesTheModelsEntryInItsProject)
{
    const auto project = NewProject(nullptr, QByteArray(), false, true);
    const auto wrapper = com::Query<IProjectModelWrapperEx>(
        project->CreateNewObjectInternal(ProjectObjectType::ModelWrapper, false, false));
    wrapper->SetModel(static_cast<IQuilBase*>(Model.get()));
    wrapper->SetName(QStringLiteral("Shop"));
    Model->SetProject(project.get());
    Model->SetProjectModelWrapper(wrapper.get());
    com::Ptr<TMessageLog> projectLog(new TMessageLog);
    com::Ptr<IConnectionPoint> point;
    com::Query<IConnectionPointContainer>(project->GetMessageSender())
        ->FindConnectionPoint(IID_OF(IQuilEditObjectsEventSink), point);
    std::uint32_t cookie = 0;
    point->Advise(static_cast<IQuilEditObjectsEventSink*>(projectLog.get()), cookie);

    const auto edit = Keep<IQuilEditSingleObject>(Model->CreateModelTitleEditObject());
    Attach(edit.get());
    edit->EnsureOpen();
    edit->Cancel();
    EXPECT_EQ(projectLog->Kinds(), (std::vector<std::uint8_t>{EditMessage::Opened, EditMessage::Cancelled}));
    EXPECT_EQ(projectLog->Messages.back().ObjectId, wrapper->GetId());

    projectLog->Messages.clear();
    edit->EnsureOpen();
    com::Query<IModelTitle>(edit->GetWorkingCopy())->SetModelName(QStringLiteral("Web Shop"));
    edit->Commit();
    EXPECT_EQ(com::Query<IQuilBase>(wrapper)->AsObject()->TBase::GetName(), QStringLiteral("Web Shop"));
    EXPECT_EQ(projectLog->Kinds().back(), EditMessage::Modified);

    point->Unadvise(cookie);
    edit->Close();
    Model->SetProjectModelWrapper(nullptr);
    Model->SetProject(nullptr);
    wrapper->ReleaseModel();
    com::Query<_IQuilBaseInternal>(project)->ReleaseTree();
}

TEST_F(SharedEditObjectsTest, TheModelsToDoListShowsAllItemsOrThoseOfTheModel)
{
    const auto entity = Model->NewEntity(QStringLiteral("Customer"));
    const auto own =
        com::Query<IToDO>(Model->CreateNewObject(kToDoItemObjectType, QStringLiteral("Model task")));
    own->SetObject(static_cast<IQuilBase*>(Model.get()));
    const auto other =
        com::Query<IToDO>(Model->CreateNewObject(kToDoItemObjectType, QStringLiteral("Entity task")));
    other->SetObject(entity.get());

    const auto edit = Keep<IToDoItemsEditObject>(Model->CreateToDoItemsEditObject());
    ASSERT_TRUE(edit);
    Attach(edit.get());
    auto* list = dynamic_cast<TToDoItemsEditObject*>(com::Query<IQuilEditObject>(edit).get());
    EXPECT_EQ(NamesOf(list->GetShownItems().get()), (QStringList{"Model task", "Entity task"}));
    edit->SetModelItemsOnly(1);
    EXPECT_EQ(NamesOf(list->GetShownItems().get()), (QStringList{"Model task"}));

    const auto added = com::Query<IToDO>(edit->AddNewItem(true));
    added->SetText(QStringLiteral("Added in the list"));
    edit->Commit();
    const auto committed = com::Query<IToDO>(Model->GetToDoItems()->GetById(added->GetId()));
    ASSERT_TRUE(committed);
    ASSERT_TRUE(committed->GetObject());
    EXPECT_EQ(committed->GetObject()->GetId(), Model->GetId()) << "a new item of the list is the model's";
    EXPECT_EQ(committed->GetText(), QStringLiteral("Added in the list"));
}

TEST_F(SharedEditObjectsTest, AToDoItemDialogCommitsTheItem)
{
    const auto item = com::Query<IToDO>(Model->CreateNewObject(kToDoItemObjectType, QStringLiteral("Task")));
    const auto edit = EditById(item->GetId());
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->GetCommandCaption(), QStringLiteral("change in form \"To Do Properties\""));
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("ToDo"));
    Attach(edit.get());
    edit->EnsureOpen();
    const auto copy = com::Query<IToDO>(edit->GetWorkingCopy());
    copy->SetDone(true);
    copy->SetPriority(3);
    edit->Commit();
    EXPECT_TRUE(item->GetDone());
    EXPECT_EQ(item->GetPriority(), 3);
}

TEST_F(SharedEditObjectsTest, TheManagerAddsToDoItemsAndTellsWhoseTheyAre)
{
    const auto category = Model->CreateNewObject(kCategoryObjectType, QStringLiteral("Sales"));
    const auto edit = EditById(category->GetId());
    Attach(edit.get());
    const auto owner = com::Query<IToDoItemsOwnerEditObject>(edit);
    const auto first = owner->AddNewToDoItem();
    const auto inserted = owner->InsertNewToDoItem(0);
    EXPECT_FALSE(owner->InsertNewToDoItem(-1)) << "a negative position makes nothing";
    const auto working = owner->GetToDoItems()->GetList();
    ASSERT_EQ(working->GetCount(), 2);
    EXPECT_EQ(working->Get(0)->GetId(), inserted->GetId());
    EXPECT_EQ(first->GetEditState(), EditState::New);
    EXPECT_TRUE(first->GetName().startsWith(QStringLiteral("ToDo")));
    EXPECT_NE(first->GetName(), inserted->GetName());

    const auto modelItems = Model->GetToDoItems();
    EXPECT_TRUE(TToDoItemEditObjectManager::IsItemOfObject(modelItems.get(), working.get(), category.get(),
                                                           first->GetId()))
        << "only in the working list: the dialog's";
    const auto foreign =
        com::Query<IToDO>(Model->CreateNewObject(kToDoItemObjectType, QStringLiteral("Foreign")));
    foreign->SetObject(static_cast<IQuilBase*>(Model.get()));
    EXPECT_FALSE(TToDoItemEditObjectManager::IsItemOfObject(modelItems.get(), working.get(), category.get(),
                                                            foreign->GetId()));
    edit->Cancel();
}

// A row of a to-do grid.
class TFakeRow : public com::Object<IToDoGridRecord> {
public:
    TFakeRow(bool empty, std::uint8_t status, bool editable)
        : Empty(empty), Status(status), Editable(editable)
    {
    }
    bool IsEmptyRecord() override { return Empty; }
    GUID GetRecordId() override { return Id; }
    bool IsDeletable() override { return Status < 3; }
    bool GetEditable() override { return Editable; }
    bool IsEditable() override { return Status == 0 || Status == 2; }
    bool Empty;
    std::uint8_t Status;
    bool Editable;
    GUID Id = com::CreateGuid();
};

TEST_F(SharedEditObjectsTest, ToDoGridButtonsFollowTheFocusedRowAndTheFormState)
{
    struct Case {
        bool Empty;
        std::uint8_t Status;
        bool Editable;
        std::int32_t FormState;
        bool Delete;
        bool Edit;
    } cases[] = {
        {false, 0, true, 1, true, true},   {false, 1, true, 2, true, false},
        {false, 2, true, 1, true, true},   {false, 3, true, 1, false, false},
        {false, 4, true, 1, false, false}, {false, 5, true, 1, false, false},
        {false, 0, false, 1, false, true}, {false, 0, true, 3, false, false},
        {true, 0, true, 1, false, false},
    };
    for (const auto& c : cases) {
        com::Ptr<TFakeRow> row(new TFakeRow(c.Empty, c.Status, c.Editable));
        EXPECT_EQ(TToDoItemEditObjectManager::CanDelete(row.get(), c.FormState), c.Delete) << int(c.Status);
        EXPECT_EQ(TToDoItemEditObjectManager::CanEdit(row.get(), c.FormState), c.Edit) << int(c.Status);
    }
    EXPECT_FALSE(TToDoItemEditObjectManager::CanDelete(nullptr, 1));
}

// The GUI's to-do item dialogs, recorded.
class TFakeForms : public com::Object<IToDoItemForms> {
public:
    bool AlwaysNewForm() override { return AlwaysNew; }
    com::Ptr<IUnknown> FindOpenForm(const GUID& itemId, const GUID& modelKey) override
    {
        Calls << QStringLiteral("find");
        LastKey = modelKey;
        return Open;
    }
    com::Ptr<IUnknown> CreateForm(IQuilBase*, const GUID&) override
    {
        Calls << QStringLiteral("create");
        return com::Ptr<IUnknown>(new TFakeRow(false, 0, true));
    }
    void ShowForm(IUnknown* form) override { Calls << (form == Open.get() ? "show open" : "show new"); }
    bool AlwaysNew = false;
    com::Ptr<IUnknown> Open;
    GUID LastKey;
    QStringList Calls;
};

TEST_F(SharedEditObjectsTest, TheToDoDialogOpensOnceForARowThatMayBeEdited)
{
    com::Ptr<TFakeForms> forms(new TFakeForms);
    com::Ptr<TFakeRow> row(new TFakeRow(false, 0, true));
    TToDoItemEditObjectManager::ShowEditForm(static_cast<IQuilBase*>(Model.get()), row.get(), forms.get());
    EXPECT_EQ(forms->Calls, (QStringList{"find", "create", "show new"}));
    EXPECT_EQ(forms->LastKey, Model->GetSenderKey());

    forms->Calls.clear();
    forms->Open = com::Ptr<IUnknown>(new TFakeRow(false, 0, true));
    TToDoItemEditObjectManager::ShowEditForm(static_cast<IQuilBase*>(Model.get()), row.get(), forms.get());
    EXPECT_EQ(forms->Calls, (QStringList{"find", "show open"}));

    forms->Calls.clear();
    forms->AlwaysNew = true;
    TToDoItemEditObjectManager::ShowEditForm(static_cast<IQuilBase*>(Model.get()), row.get(), forms.get());
    EXPECT_EQ(forms->Calls, (QStringList{"create", "show new"}));

    forms->Calls.clear();
    row->Status = 3;
    TToDoItemEditObjectManager::ShowEditForm(static_cast<IQuilBase*>(Model.get()), row.get(), forms.get());
    EXPECT_TRUE(forms->Calls.isEmpty()) << "a deleted row opens nothing";
}

TEST_F(SharedEditObjectsTest, EveryGraphicObjectHasItsEditObjectAndMarker)
{
    // The markers an edit object answers: note, rectangular label, elliptic label, image.
    const auto markersOf = [](IUnknown* edit) {
        return QString::fromLatin1("%1%2%3%4")
            .arg(com::Query<INoteEditObject>(edit) ? 'N' : '-')
            .arg(com::Query<ILabelQuadrangleEditObject>(edit) ? 'Q' : '-')
            .arg(com::Query<ILabelEllipseEditObject>(edit) ? 'E' : '-')
            .arg(com::Query<IImageEditObject>(edit) ? 'I' : '-');
    };
    struct Case {
        std::int32_t Type;
        const char* Caption;
        const char* Name;
        const char* Markers;
    } cases[] = {
        {ModelObjectType::Note, "Note Properties", "Note", "N---"},
        {ModelObjectType::SimpleText, "Text Properties", "Text", "N---"},
        {ModelObjectType::LabelQuadrangle, "Label Qudrangle Properties", "Label", "-Q--"},
        {ModelObjectType::LabelEllipse, "Label Ellipse Properties", "Label", "--E-"},
        {ModelObjectType::Image, "Image Properties", "Image", "---I"},
    };
    for (const auto& c : cases) {
        const auto object = Model->CreateNewObject(c.Type, QString());
        ASSERT_TRUE(object) << c.Type;
        const auto edit = EditById(object->GetId());
        ASSERT_TRUE(edit) << c.Type;
        EXPECT_EQ(edit->GetCommandCaption(),
                  QStringLiteral("change in form \"%1\"").arg(QLatin1String(c.Caption)));
        EXPECT_EQ(edit->GetObjectName(), QLatin1String(c.Name));
        EXPECT_EQ(markersOf(edit.get()), QLatin1String(c.Markers)) << c.Type;
    }
}

TEST_F(SharedEditObjectsTest, APageDialogChangesTheCopyUntilTheCommit)
{
    const auto workspace = NewWorkSpace(Model.get());
    const auto page = com::Query<IWorkSpacePage>(com::Query<IWorkSpace>(workspace)->GetPage());
    ASSERT_TRUE(page);
    const auto edit = Keep<IWorkSpacePageEditObject>(Model->CreateEditObjectById(page->GetId()));
    ASSERT_TRUE(edit);
    Attach(edit.get());
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("Workspace page"));
    EXPECT_EQ(edit->GetWidth(), 2100);
    EXPECT_EQ(edit->GetMarginTop(), 150);
    edit->EnsureOpen();
    edit->SetWidth(2970);
    edit->SetHeight(2100);
    edit->SetOrientation(1);
    edit->SetFitToPage(true);
    EXPECT_EQ(page->GetPageWidth(), 2100) << "the page waits for the commit";
    edit->Cancel();
    EXPECT_EQ(page->GetPageWidth(), 2100);
    EXPECT_EQ(edit->GetWidth(), 2100);

    edit->EnsureOpen();
    edit->SetZoom(75);
    edit->Commit();
    EXPECT_EQ(page->GetZoom(), 75);
}

TEST_F(SharedEditObjectsTest, ValidValuesCommitTheirRangesAndEnumerations)
{
    const auto owner = Model->NewEntity(QStringLiteral("Customer"));
    const auto values = Create<TValidValuesInt>(owner.get(), QByteArray());
    values->NewId();
    values->CreateTemplateLists();
    const auto value = values->CreateValue();
    const auto kept = value->CreateEnumerationItem();
    const auto dropped = value->CreateEnumerationItem();
    com::Query<IValidValueEnumerationItemInt>(kept)->SetIntValue(1);
    com::Query<IValidValueEnumerationItemInt>(dropped)->SetIntValue(2);
    const GUID droppedId = com::Query<IQuilBase>(dropped)->GetId();

    const auto edit = com::Query<IValidValuesEditObject>(
        NewValidValuesEditObject(static_cast<IQuilBase*>(static_cast<TBase*>(values.get()))));
    ASSERT_TRUE(edit);
    Edits.push_back(com::Ptr<IQuilEditObject>(edit.get()));
    Attach(edit.get());
    EXPECT_EQ(edit->GetObjectName(), QStringLiteral("ValidValues"));
    const auto workingValue =
        edit->FindNestedObject(com::Query<IQuilBase>(value)->GetId(), ValidValueObjectType::ValueInt);
    ASSERT_TRUE(workingValue);
    EXPECT_EQ(com::Query<IValidValue>(workingValue)->GetEnumeration()->GetCount(), 2);
    edit->EnsureOpen();
    edit->DeleteEnumerationItem(workingValue->GetId(), droppedId);
    EXPECT_EQ(workingValue->GetEditState(), EditState::Modified);
    EXPECT_EQ(value->GetEnumeration()->GetCount(), 2) << "the model waits for the commit";
    edit->Commit();
    ASSERT_EQ(value->GetEnumeration()->GetCount(), 1);
    EXPECT_EQ(value->GetEnumeration()->Get(0)->GetId(), com::Query<IQuilBase>(kept)->GetId());
    EXPECT_FALSE(Model->FindObjectById(droppedId)) << "the deleted item leaves the model's index";

    edit->Close();
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(static_cast<TBase*>(values.get())))->ReleaseTree();
}

// A model of the physical kind.
class TPhysicalKindModel : public wstest::TWSModel {
public:
    using TWSModel::TWSModel;
    std::int32_t GetModelKind() override { return 101; }
};

class ModelKindFactoryTest : public EditingTest {
protected:
    com::Ptr<wstest::TWSModel> CreateModel() override
    {
        return Adopt(com::Ptr<wstest::TWSModel>(Create<TPhysicalKindModel>(nullptr, QByteArray()).get()));
    }
};

TEST_F(ModelKindFactoryTest, AModelKindsFactoryWinsOverTheSharedOne)
{
    const auto note = Model->CreateNewObject(kNoteObjectType, QString());
    int made = 0;
    const auto counting = [&](IQuilBase*, IQuilBase*) {
        ++made;
        return com::Ptr<IUnknown>();
    };
    RegisterEditObjectFactory(102, kNoteObjectType, counting);
    EXPECT_TRUE(EditById(note->GetId())) << "another kind's factory serves only its models";
    RegisterEditObjectFactory(101, kNoteObjectType, counting);
    EXPECT_FALSE(Model->CreateEditObjectById(note->GetId()));
    EXPECT_EQ(made, 1);
    RegisterEditObjectFactory(101, kNoteObjectType, {});
    RegisterEditObjectFactory(102, kNoteObjectType, {});
    EXPECT_TRUE(EditById(note->GetId())) << "removed again, the shared one serves";
}

} // namespace
} // namespace edittest
