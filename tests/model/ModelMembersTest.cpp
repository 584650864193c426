// The script members of models: the table of the "Model" class as scripts and writers see it, and
// what the accessors do when scripts call them.

#include "ModelRootFixtures.h"

#include "core/QuilList.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "platform/com/Guid.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/scripting/ScriptCall.h"
#include "tests/support/MemberTables.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modelroottest;
using namespace scriptcall;
using namespace testsupport;

namespace {

IDispatch* DispatchOf(TModel* model)
{
    return com::Query<IDispatch>(static_cast<IQuilBase*>(model)).get();
}

class ModelMembersTest : public ModelRootTest {};

} // namespace

TEST_F(ModelMembersTest, MembersFollowTheBaseMembersInOrderWithTheirIdsAndParameters)
{
    using namespace QuilAOType;
    constexpr auto F = QuilAOMemberKind::Function;
    constexpr auto P = QuilAOMemberKind::Procedure;
    constexpr auto R = QuilAOMemberKind::Property;
    const std::vector<MemberIdRow> expected = {
        {"Verify", F, "{640EFF43-373C-42ED-9441-7C32DA36B845}", {}},
        {"Verify", F, "{7A4B9A64-9D94-47D2-B701-528A0EEF2C80}", {{"Verificator", Dispatch}}},
        {"VerifyFunctionCall",
         F,
         "{64050B29-80E0-420B-A73E-11AA06F2E988}",
         {{"Verificator", Dispatch}, {"WithObj", Dispatch}, {"OnObj", Dispatch}, {"Direction", Integer}}},
        {"AddLink",
         F,
         "{23D38B2E-9108-4B0E-8011-E2BD6E7510AB}",
         {{"AObjectType", Integer},
          {"SourceID", WideString},
          {"TargetID", WideString},
          {"WSID", WideString}}},
        {"AddLinkObject",
         F,
         "{67B2144C-E2E0-4AB1-ACC8-DA656A8024B6}",
         {{"AObjectType", Integer}, {"ASourceObject", Dispatch}, {"ADestinationObject", Dispatch}}},
        {"Tidy", P, "{D6B97B26-710E-43B2-AC74-FEA0D6634904}", {}},
        {"RefreshModel", P, "{AE55B1A2-CE55-4D3B-BCF9-3B2A7631B876}", {}},
        {"RefreshAllWorkspaces", P, "{52780ABD-46FB-4D58-801A-3693F4284E4D}", {}},
        {"RefreshWorkspace", P, "{43DCDF8B-13C1-498D-A0EF-94895A9A2909}", {{"AWSID", WideString}}},
        {"BlockUndo", P, "{09F69278-74BF-4786-841A-8688A5D99CC2}", {}},
        {"UnBlockUndo", P, "{C4B3F413-D190-4AFD-8112-B91F42E804B6}", {}},
        {"SetModified", P, "{78EB2D14-86A4-4D06-A498-41811C9CF680}", {{"Value", Boolean}}},
        {"ModelDefID", R, "{2A891C69-F4EB-4A0A-8530-EA6DC8DC1771}", {}},
        {"LogicalNames", R, "{04DB8BCC-7503-462F-B269-9D0316F7D7B4}", {}},
        {"NamingConvFile", R, "{4FC656D0-47FD-4C51-9BF5-7B40C8765A53}", {}},
        {"NameMode", R, "{3B696C69-2C37-48E1-8020-F10E5D245EEC}", {}},
        {"FilePath", R, "{EEE51678-29E0-49D4-839E-30DC5F6CF72B}", {}},
        {"WorkSpaces", R, "{A4D9F990-B5B4-49AF-9FE7-9B4B31D3DFAA}", {}},
        {"Categories", R, "{E5BEAB91-05B3-42CC-AED5-7C3250D2EF19}", {}},
        {"ToDoItems", R, "{0ECA67B9-14B9-44F4-94F2-E1E335036182}", {}},
        {"Notes", R, "{22D4277B-B4EE-47BC-BF04-BDA9AC9FC046}", {}},
        {"NoteLines", R, "{DAB53227-8E10-4FAA-B720-662A7365398B}", {}},
        {"ModelDef", R, "{D9F3C534-72D1-4DD6-A62E-2A3D5E2277A9}", {}},
        {"CategoriesObject", R, "{2A0BCFC9-421B-47BE-9B1A-172991FCAF7A}", {}},
        {"ModelTitle", R, "{E2DA34D1-276C-498E-9F97-AB1067D44538}", {}},
        {"Verificators", R, "{33A81BED-D600-4928-962A-0A96628282CF}", {}},
        {"DefaultVerificator", R, "{544730F5-E095-4568-84A0-B077FF94430F}", {}},
        {"DefaultCodeGenerator", R, "{716F1604-43A4-4C92-A731-2A75F9A5BA30}", {}},
        {"CodeGenerators", R, "{B081D00C-A21C-4BA5-A85C-5558E7B38A22}", {}},
        {"Convertors", R, "{740C1902-F024-4D63-81FB-6BE6A9E43CFC}", {}},
        {"ReportConfigs", R, "{4E542C10-455E-4D2D-A319-8977CADEFC13}", {}},
        {"AllObjects", R, "{CD063A6E-1838-4946-B144-56ED5D0F4DBB}", {}},
        {"DefaultDataSources", R, "{B2CD48E7-A6BB-48AA-986D-257B24AFA214}", {}},
        {"Images", R, "{FFD6B1A5-ED4A-4BCE-BE6A-D37201B23988}", {}},
        {"Rectangles", R, "{8B8AC872-1BE5-4080-91F0-D82ADD83AF1A}", {}},
        {"Ellipses", R, "{6E68C72D-86C4-4E55-92DE-7CFB4517300B}", {}},
        {"SimpleTexts", R, "{834DA317-20E4-469A-8E3C-34D60E5C1A78}", {}},
        {"LabelEllipses", R, "{7E4AA09C-9D10-409F-AEC3-246DAC608F1E}", {}},
        {"LabelQuadrangles", R, "{E83FB1DF-C964-46D2-A3FA-617A036FC17A}", {}},
        {"Verificators2", R, "{E1E4539E-C083-4417-9E5C-60F72D6C9ABF}", {}},
        {"WorkingSets", R, "{320F83A6-47B2-468E-8F0C-3968FC1312BD}", {}},
    };
    const auto model = NewModel();
    const auto members = MembersOf(*model);
    const size_t first = IndexOfMember(members, QStringLiteral("Verify"));
    ASSERT_EQ(members.size(), first + expected.size()) << "the model's members come last";
    ExpectMemberIdRows(members, first, expected);
}

TEST_F(ModelMembersTest, PropertiesCarryTheirCaptionsTypesAccessAttributesAndFactories)
{
    using namespace QuilAOType;
    struct Row {
        const char* Name;
        std::uint8_t Type;
        const char* Caption;
        bool ReadOnly;
        std::vector<std::int32_t> Attributes;
        QStringList Factories;
    };
    const std::vector<Row> expected = {
        {"ModelDefID", String, "Model Definition Id", false, {1, 34, 44, 50}, {}},
        {"LogicalNames", Boolean, "Logical Names", false, {1, 31, 43, 44, 50}, {}},
        {"NamingConvFile", WideString, "Naming Convention File", false, {1, 34, 44}, {}},
        {"NameMode", Integer, "Name Mode", false, {1, 43, 44, 50}, {}},
        {"FilePath", WideString, "File Path", true, {}, {}},
        {"WorkSpaces", Dispatch, "Workspaces", true, {1, 2, 22, 32, 43, 44, 50}, {"TWorkSpaceFactory"}},
        {"Categories", Dispatch, "Categories", true, {1, 2, 32, 43}, {"TCategoryFactory"}},
        {"ToDoItems", Dispatch, "To Do Items", true, {1, 2, 43}, {"TToDoFactory"}},
        {"Notes", Dispatch, "Notes", true, {1, 2, 32, 43}, {"TNoteFactory"}},
        {"NoteLines", Dispatch, "Lines", true, {1, 2, 43, 50}, {"TNoteLineFactory"}},
        {"ModelDef", Dispatch, "Model Definition", false, {4, 44}, {}},
        {"CategoriesObject", Dispatch, "Categories Object", false, {34, 35}, {}},
        {"ModelTitle", Dispatch, "Model Title", false, {1, 34, 43}, {"TModelTitleFactory"}},
        {"Verificators",
         Dispatch,
         "Verificators",
         true,
         {2, 31, 34, 44, 47, 50, 56},
         {"TVerificatorFactory"}},
        {"DefaultVerificator", Dispatch, "Default Verificator", false, {4, 31, 34, 44, 47, 50}, {}},
        {"DefaultCodeGenerator", Dispatch, "Default Code Generator", false, {1, 4, 34, 44, 47, 50}, {}},
        {"CodeGenerators",
         Dispatch,
         "Code Generators",
         true,
         {1, 2, 34, 44, 47, 50, 56},
         {"TCodeGeneratorFactory"}},
        // Not marked read-only, though it has no setter.
        {"Convertors", Dispatch, "Convertors", false, {2, 34, 44, 47, 50}, {"TConvertorFactory"}},
        {"ReportConfigs",
         Dispatch,
         "Report Configs",
         true,
         {1, 2, 34, 44, 47, 50, 56},
         {"TReportHTMLConfigFactory", "TReportPDFConfigFactory", "TReportRTFConfigFactory"}},
        {"AllObjects", Dispatch, "AllObjects", true, {}, {}},
        {"DefaultDataSources",
         Dispatch,
         "DefaultDataSources",
         true,
         {1, 2, 34, 44, 47, 50, 56},
         {"TDefaultDataSourceConvertorFactory", "TDefaultDataSourceImportERDFactory",
          "TDefaultDataSourceREFactory", "TDefaultDataSourceImportZMR2Factory"}},
        {"Images", Dispatch, "Images", true, {1, 2, 32, 43, 50}, {"TImageFactory"}},
        {"Rectangles", Dispatch, "Rectangles", true, {1, 2, 43, 50}, {"TRectangleFactory"}},
        {"Ellipses", Dispatch, "Ellipses", true, {1, 2, 43, 50}, {"TEllipseFactory"}},
        {"SimpleTexts", Dispatch, "SimpleTexts", true, {1, 2, 43, 50}, {"TSimpleTextFactory"}},
        {"LabelEllipses", Dispatch, "LabelEllipses", true, {1, 2, 3, 43, 50}, {"TLabelEllipseFactory"}},
        // The lower-case "l" is the name files and scripts know.
        {"LabelQuadrangles",
         Dispatch,
         "LabelQuadrangles",
         true,
         {1, 2, 3, 43, 50},
         {"TlabelQuadrangleFactory"}},
        {"Verificators2",
         Dispatch,
         "Verificators2",
         true,
         {1, 2, 34, 44, 47, 50, 56},
         {"TVerificator2Factory", "TPERVerificator2Factory", "TPERVerificator2OR10Factory",
          "TPERVerificator2OR11Factory", "TPERVerificator2OR11R2Factory", "TPERVerificator2OR9Factory",
          "TPERVerificator2ORFactory"}},
        {"WorkingSets", Dispatch, "Working Sets", true, {1, 2, 3}, {"TWorkingSetFactory"}},
    };
    const auto model = NewModel();
    for (const auto& row : expected) {
        SCOPED_TRACE(row.Name);
        com::Ptr<IQuilAOProperty> property;
        for (const auto& member : MembersOf(*model))
            if (member->GetName() == QString::fromLatin1(row.Name))
                property = com::Query<IQuilAOProperty>(member);
        ASSERT_TRUE(property);
        EXPECT_EQ(property->GetDataType(), row.Type);
        EXPECT_EQ(property->GetCaption(), QString::fromLatin1(row.Caption));
        EXPECT_EQ(property->GetReadOnly(), row.ReadOnly);
        EXPECT_EQ(AttributesOf(property.get()), row.Attributes);
        EXPECT_EQ(com::Query<_IQuilAOProperty>(property)->GetAllowedFactories(), row.Factories);
    }
}

TEST_F(ModelMembersTest, LogicalNamesAndNameModeShareTheRootsNameMode)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    model->SetRootInteger(2);
    EXPECT_FALSE(BoolOf(Get(object, QStringLiteral("LogicalNames"))));
    EXPECT_EQ(IntOf(Get(object, QStringLiteral("NameMode"))), 2);
    EXPECT_EQ(Put(object, QStringLiteral("LogicalNames"), VARIANT::Bool(false)).Code, S_OK);
    EXPECT_EQ(model->GetRootInteger(), 1) << "false means 1, not the 2 it was";
    EXPECT_EQ(Put(object, QStringLiteral("LogicalNames"), VARIANT::Bool(true)).Code, S_OK);
    EXPECT_EQ(model->GetRootInteger(), 0);
    EXPECT_TRUE(BoolOf(Get(object, QStringLiteral("LogicalNames"))));
    EXPECT_EQ(Put(object, QStringLiteral("NameMode"), VARIANT::I4(3)).Code, S_OK);
    EXPECT_EQ(model->GetRootInteger(), 3);
}

TEST_F(ModelMembersTest, ModelDefIdIsRegistryGuidTextAndOtherTextFailsTheCall)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    EXPECT_EQ(TextOf(Get(object, QStringLiteral("ModelDefID"))), com::GuidToString(Def->Id));
    const GUID other = com::Guid("{6A000000-0000-0000-0000-0000000000C1}");
    EXPECT_EQ(Put(object, QStringLiteral("ModelDefID"), VARIANT::Bstr(com::GuidToString(other))).Code, S_OK);
    EXPECT_EQ(model->GetModelDefId(), other);
    for (const QString& bad :
         {QStringLiteral("6A000000-0000-0000-0000-0000000000C2"), QStringLiteral("x"), QString()}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_NE(Put(object, QStringLiteral("ModelDefID"), VARIANT::Bstr(bad)).Code, S_OK);
        EXPECT_EQ(model->GetModelDefId(), other);
    }
}

TEST_F(ModelMembersTest, FilePathOfAnUnsavedModelIsEmptyAndConvertorsCannotBeWritten)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    EXPECT_EQ(TextOf(Get(object, QStringLiteral("FilePath"))), QString());
    EXPECT_EQ(Get(object, QStringLiteral("Convertors")).Code, S_OK);
    EXPECT_NE(Put(object, QStringLiteral("Convertors"), VARIANT()).Code, S_OK);
    EXPECT_NE(Put(object, QStringLiteral("FilePath"), VARIANT::Bstr(QStringLiteral("/tmp/x.zxp"))).Code,
              S_OK);
}

TEST_F(ModelMembersTest, ListPropertiesHandOutTheModelsOwnLists)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    const Outcome sets = Get(object, QStringLiteral("WorkingSets"));
    ASSERT_EQ(sets.Code, S_OK);
    ASSERT_EQ(sets.Result.vt, VT_DISPATCH);
    const auto list = com::Query<IQuilList>(sets.Result.pdispVal);
    ASSERT_TRUE(list);
    EXPECT_EQ(list.get(), model->GetWorkingSets().get());
    const Outcome all = Get(object, QStringLiteral("AllObjects"));
    ASSERT_EQ(all.Result.vt, VT_DISPATCH);
    EXPECT_EQ(com::Query<IQuilList>(all.Result.pdispVal)->GetName(), "AllObjects");
}

namespace {

struct Posted {
    std::uint32_t Message;
    GUID Id;
};
std::vector<Posted> gPosted;
void RecordPost(std::uint32_t message, std::uintptr_t wParam, IModel*)
{
    GUID id = com::NullGuid;
    if (const auto* copy = reinterpret_cast<const GUID*>(wParam)) {
        id = *copy;
        delete copy;
    }
    gPosted.push_back({message, id});
}

} // namespace

TEST_F(ModelMembersTest, RefreshMembersPostTheirMessages)
{
    gPosted.clear();
    ModelServices().PostToMainWindow = &RecordPost;
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    EXPECT_EQ(Call(object, QStringLiteral("RefreshModel")).Code, S_OK);
    EXPECT_EQ(Call(object, QStringLiteral("RefreshAllWorkspaces")).Code, S_OK);
    EXPECT_EQ(Call(object, QStringLiteral("RefreshWorkspace"),
                   {VARIANT::Bstr(QStringLiteral("{00000000-0000-0000-0000-000000000000}"))})
                  .Code,
              S_OK);
    const GUID id = com::Guid("{6A000000-0000-0000-0000-0000000000D1}");
    EXPECT_EQ(Call(object, QStringLiteral("RefreshWorkspace"), {VARIANT::Bstr(com::GuidToString(id))}).Code,
              S_OK);
    EXPECT_NE(Call(object, QStringLiteral("RefreshWorkspace"), {VARIANT::Bstr(QStringLiteral("nope"))}).Code,
              S_OK);
    ASSERT_EQ(gPosted.size(), 4u) << "a bad id posts nothing";
    EXPECT_EQ(gPosted[0].Message, 1151u);
    EXPECT_EQ(gPosted[1].Message, 1147u);
    EXPECT_EQ(gPosted[1].Id, com::NullGuid);
    EXPECT_EQ(gPosted[2].Message, 1147u);
    EXPECT_EQ(gPosted[2].Id, com::NullGuid) << "the null id is the same as all workspaces";
    EXPECT_EQ(gPosted[3].Id, id);
}

TEST_F(ModelMembersTest, UndoBlockingAndModifiedFlag)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    const auto history = model->GetHistoryManager();
    ASSERT_TRUE(history->IsBusy()) << "a new model records nothing";
    EXPECT_EQ(Call(object, QStringLiteral("UnBlockUndo")).Code, S_OK);
    EXPECT_FALSE(history->IsBusy());
    EXPECT_EQ(Call(object, QStringLiteral("BlockUndo")).Code, S_OK);
    EXPECT_TRUE(history->IsBusy());

    EXPECT_EQ(Call(object, QStringLiteral("SetModified"), {VARIANT::Bool(true)}).Code, S_OK);
    EXPECT_EQ(model->GetStateFlag(), 1);
    EXPECT_EQ(Call(object, QStringLiteral("SetModified"), {VARIANT::Bool(false)}).Code, S_OK);
    EXPECT_EQ(model->GetStateFlag(), 0);
}

namespace {

// A verificator that records what it was asked to verify.
class TRTVerificator : public TRTObject<ModelObjectType::Verificator>, public virtual IVerificator {
public:
    using TRTObject::TRTObject;
    bool VerifyObject(IQuilBase* object, IModel* context, std::int32_t flag) override
    {
        Asked.push_back({object, context, flag});
        return Answer;
    }
    struct Ask {
        IQuilBase* Object;
        IModel* Context;
        std::int32_t Flag;
    };
    std::vector<Ask> Asked;
    bool Answer = true;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IVerificator>(this, iid)) return p;
        return TRTObject::GetInterface(iid);
    }
};

const TBaseClass* WithVerificators(std::int32_t type)
{
    if (type == ModelObjectType::Verificator) return &BaseClassOf<TRTVerificator>();
    if (type == ModelObjectType::WorkingSet) return &BaseClassOf<TRTWorkingSet>();
    return nullptr;
}

} // namespace

TEST_F(ModelMembersTest, VerifyUsesTheDefaultOrTheGivenVerificatorWithTheModelAsContext)
{
    ModelServices().CommonObjectClass = &WithVerificators;
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    // Without a default verificator there is nothing to verify with.
    EXPECT_FALSE(BoolOf(Call(object, QStringLiteral("Verify"))));

    const auto first =
        model->CreateNewObjectByFactory(ModelObjectType::Verificator, QByteArray(), false, true);
    const auto second =
        model->CreateNewObjectByFactory(ModelObjectType::Verificator, QByteArray(), false, true);
    auto* a = dynamic_cast<TRTVerificator*>(first.get());
    auto* b = dynamic_cast<TRTVerificator*>(second.get());
    ASSERT_TRUE(a && b);
    EXPECT_EQ(Put(object, QStringLiteral("DefaultVerificator"),
                  VARIANT::Dispatch(com::Query<IDispatch>(first).get()))
                  .Code,
              S_OK);
    EXPECT_EQ(model->GetDefaultVerificator().get(), first.get());
    EXPECT_TRUE(BoolOf(Call(object, QStringLiteral("Verify"))));
    ASSERT_EQ(a->Asked.size(), 1u);
    EXPECT_EQ(a->Asked[0].Object, static_cast<IQuilBase*>(model.get()));
    EXPECT_EQ(a->Asked[0].Context, static_cast<IModel*>(model.get()));
    EXPECT_EQ(a->Asked[0].Flag, 0);

    b->Answer = false;
    EXPECT_FALSE(BoolOf(
        Call(object, QStringLiteral("Verify"), {VARIANT::Dispatch(com::Query<IDispatch>(second).get())})));
    EXPECT_EQ(b->Asked.size(), 1u);
    EXPECT_EQ(a->Asked.size(), 1u);

    // An object that is no verificator does not become the default.
    const auto note = model->GetWorkingSets()->Get(0);
    EXPECT_EQ(Put(object, QStringLiteral("DefaultVerificator"),
                  VARIANT::Dispatch(com::Query<IDispatch>(note.get()).get()))
                  .Code,
              S_OK);
    EXPECT_FALSE(model->GetDefaultVerificator());
}

namespace {

class TRTLink : public TLinkObject {
public:
    TRTLink(IQuilBase* owner, const QByteArray& name) : TLinkObject(owner, name)
    {
        ++modelroottest::LiveObjects();
    }
    ~TRTLink() override { --modelroottest::LiveObjects(); }
    std::int32_t GetObjectType() override { return ModelObjectType::NoteLine; }
    QString GetObjectTypeName() override { return QStringLiteral("Note Line"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

const TBaseClass* WithLinks(std::int32_t type)
{
    if (type == ModelObjectType::NoteLine) return &BaseClassOf<TRTLink>();
    if (type == ModelObjectType::Note) return &BaseClassOf<TRTNote>();
    return nullptr;
}

} // namespace

TEST_F(ModelMembersTest, AddLinkObjectLinksTheTwoObjectsAndAnnouncesTheLink)
{
    const auto model = NewModel(false, false);
    ModelServices().CommonObjectClass = &WithLinks;
    const auto a = model->CreateNewObjectByFactory(ModelObjectType::Note, QByteArray(), false, true);
    const auto b = model->CreateNewObjectByFactory(ModelObjectType::Note, QByteArray(), false, true);
    Listen(model.get());
    const Outcome out =
        Call(DispatchOf(model.get()), QStringLiteral("AddLinkObject"),
             {VARIANT::I4(ModelObjectType::NoteLine), VARIANT::Dispatch(com::Query<IDispatch>(a).get()),
              VARIANT::Dispatch(com::Query<IDispatch>(b).get())});
    ASSERT_EQ(out.Code, S_OK);
    ASSERT_EQ(out.Result.vt, VT_DISPATCH);
    const auto link = com::Query<IQuilLinkObject>(out.Result.pdispVal);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->GetO1()->GetId(), a->GetId());
    EXPECT_EQ(link->GetO2()->GetId(), b->GetId());
    EXPECT_EQ(model->GetNoteLines()->GetCount(), 1);
    bool announced = false;
    for (const auto& m : Sink->Messages)
        announced |=
            m.Kind == ObjectMessageKind::Created && m.ObjectId == com::Query<IQuilBase>(link)->GetId();
    EXPECT_TRUE(announced);
    link->SetO1(nullptr);
    link->SetO2(nullptr);
}

TEST_F(ModelMembersTest, AddLinkWithAnUnknownWorkspaceOrBadIdTextFailsTheCallAndCreatesNothing)
{
    const auto model = NewModel();
    IDispatch* object = DispatchOf(model.get());
    const int before = model->GetAllObjects()->GetCount();
    const QString some = com::GuidToString(com::CreateGuid());
    const Outcome unknown = Call(object, QStringLiteral("AddLink"),
                                 {VARIANT::I4(ModelObjectType::NoteLine), VARIANT::Bstr(some),
                                  VARIANT::Bstr(some), VARIANT::Bstr(com::GuidToString(com::CreateGuid()))});
    EXPECT_NE(unknown.Code, S_OK);
    EXPECT_TRUE(unknown.Info.bstrDescription.contains(QStringLiteral("Workspace")))
        << unknown.Info.bstrDescription.toStdString();
    const Outcome badText = Call(object, QStringLiteral("AddLink"),
                                 {VARIANT::I4(ModelObjectType::NoteLine), VARIANT::Bstr(QStringLiteral("x")),
                                  VARIANT::Bstr(some), VARIANT::Bstr(some)});
    EXPECT_NE(badText.Code, S_OK);
    EXPECT_EQ(model->GetAllObjects()->GetCount(), before);
}

TEST_F(ModelMembersTest, TidyWithoutAScriptOfItsOwnDoesNothing)
{
    const auto model = NewModel();
    const int before = model->GetAllObjects()->GetCount();
    EXPECT_EQ(Call(DispatchOf(model.get()), QStringLiteral("Tidy")).Code, S_OK);
    EXPECT_EQ(model->GetAllObjects()->GetCount(), before);
}

namespace {

// A verificator whose script class has the method "VerifyModel" that the model calls.
class TScriptVerifierFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TScriptVerifierFactory, TBaseFactory, "RTScriptVerifier")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TScriptVerifier : public TRTObject<ModelObjectType::Verificator> {
public:
    using TRTObject::TRTObject;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptVerifierFactory::StaticClass();
    }
    IUnknown* With = nullptr;
    IUnknown* On = nullptr;
    std::int32_t Direction = -1;
    int Calls = 0;
};

void TScriptVerifierFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TScriptVerifierFactory"));
    r.Function("VerifyModel", "{6A000000-0000-0000-0000-0000000000E1}",
               [](TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result) {
                   auto* self = dynamic_cast<TScriptVerifier*>(call.Object);
                   ++self->Calls;
                   self->With = com::Identity(call.Params[0].DispatchValue.get());
                   self->On = com::Identity(call.Params[1].DispatchValue.get());
                   self->Direction = call.Params[2].IntValue;
                   result = QuilAOBooleanValue(self->Direction == 3);
               })
        .Param("WithObj", QuilAOType::Dispatch)
        .Param("OnObj", QuilAOType::Dispatch)
        .Param("Direction", QuilAOType::Integer);
}

const TBaseClass* WithScriptVerifier(std::int32_t type)
{
    if (type == ModelObjectType::Verificator) return &BaseClassOf<TScriptVerifier>();
    if (type == ModelObjectType::Note) return &BaseClassOf<TRTNote>();
    return nullptr;
}

} // namespace

TEST_F(ModelMembersTest, VerifyFunctionCallWithoutAScriptOfItsOwnCallsTheVerificatorsVerifyModel)
{
    ModelServices().CommonObjectClass = &WithScriptVerifier;
    const auto model = NewModel(false, false);
    const auto verificator =
        model->CreateNewObjectByFactory(ModelObjectType::Verificator, QByteArray(), false, true);
    const auto with = model->CreateNewObjectByFactory(ModelObjectType::Note, QByteArray(), false, true);
    const auto on = model->CreateNewObjectByFactory(ModelObjectType::Note, QByteArray(), false, true);
    auto* verifier = dynamic_cast<TScriptVerifier*>(verificator.get());
    ASSERT_TRUE(verifier);
    const auto dispatch = [](const com::Ptr<IQuilBase>& o) {
        return VARIANT::Dispatch(com::Query<IDispatch>(o).get());
    };
    EXPECT_TRUE(BoolOf(Call(DispatchOf(model.get()), QStringLiteral("VerifyFunctionCall"),
                            {dispatch(verificator), dispatch(with), dispatch(on), VARIANT::I4(3)})));
    EXPECT_EQ(verifier->Calls, 1);
    EXPECT_EQ(verifier->With, com::Identity(with.get()));
    EXPECT_EQ(verifier->On, com::Identity(on.get()));
    EXPECT_EQ(verifier->Direction, 3);
    EXPECT_FALSE(BoolOf(Call(DispatchOf(model.get()), QStringLiteral("VerifyFunctionCall"),
                             {dispatch(verificator), dispatch(with), dispatch(on), VARIANT::I4(1)})));
    EXPECT_EQ(verifier->Calls, 2);
}
