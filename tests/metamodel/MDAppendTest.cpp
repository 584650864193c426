// Appending one metamodel into another by names: namesakes are taken, everything else is copied
// with its references pointed at the target's objects, and the source stays as it was.

#include "MDFixtures.h"

#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDAppendModel.h"
#include "model/LinkObject.h"
#include "model/workspace/WorkSpaceIntf.h"

#include "tests/support/TestEnvironment.h"

namespace mdtest {
namespace {

class AppendTest : public MetamodelTest {
protected:
    // A with x (Integer, attribute cp_store) and m(p: String): Boolean; B under A; C; A-C "Uses".
    com::Ptr<TMDModel> NewSource()
    {
        const auto model = NewModel();
        const auto a = model->AddClass(QStringLiteral("A"));
        const auto b = model->AddClass(QStringLiteral("B"));
        const auto c = model->AddClass(QStringLiteral("C"));
        const auto x = NewProperty(a.get(), QStringLiteral("x"));
        x->SetDataType(DataType("Integer").get());
        x->SetCaption(QStringLiteral("Ex"));
        const auto store = com::Query<IQuilBase>(FindAttributeByValue(model->GetAttributes().get(), 1));
        x->LinkObject(store.get(), QByteArray(), 0);
        store->LinkObject(x.get(), QByteArray(), 0);
        const auto m = NewMethod(a.get(), QStringLiteral("m"));
        m->SetResultDataType(DataType("Boolean").get());
        NewParam(m.get(), QStringLiteral("p"))->SetDataType(DataType("String").get());
        EXPECT_TRUE(model->AddGeneralization(a.get(), b.get()));
        const auto uses = model->AddAssociation(a.get(), c.get());
        uses->SetName(QStringLiteral("Uses"));
        NewWorkSpace(model.get(), false, QStringLiteral("Sheet"));
        return model;
    }
    static com::Ptr<IMDClass> ClassNamed(TMDModel* model, const char* name)
    {
        return com::Query<IMDClass>(model->GetClasses()->FindByName(QString::fromLatin1(name)));
    }
    // The consistency self-tests over the model find nothing.
    void ExpectConsistent(TMDModel* model)
    {
        const std::int32_t before = GlobalLog->GetCount();
        model->RunSelfTests();
        QStringList entries;
        for (std::int32_t i = before; i < GlobalLog->GetCount(); ++i)
            entries << GlobalLog->GetShortText(i) + QLatin1Char(' ') + GlobalLog->GetLongText(i);
        EXPECT_EQ(entries.size(), 2) << entries.join(QLatin1Char('\n')).toStdString();
    }
    static com::Ptr<IQuilBase> End(IUnknown* link, int end)
    {
        const auto ends = com::Query<IQuilLinkObject>(link);
        return end == 1 ? ends->GetO1() : ends->GetO2();
    }
};

TEST_F(AppendTest, IntoAnEmptyMetamodelEverythingIsCopiedAndConnected)
{
    const auto source = NewSource();
    const QString sourceText = ModelText(source.get());
    const auto target = NewModel();
    TMDAppendModel append(source.get(), target.get());
    append.Execute();

    EXPECT_EQ(ModelText(source.get()), sourceText);
    EXPECT_EQ(NamesOf(target->GetClasses().get()), (QStringList{"A", "B", "C"}));
    // Classes, x, m, p, the association, the generalization and the workspace; the built-in
    // attributes are the target's own.
    EXPECT_EQ(append.CreatedCount(), 9);
    EXPECT_EQ(target->GetAttributes()->GetCount(), 57);
    const auto a = ClassNamed(target.get(), "A");
    const auto b = ClassNamed(target.get(), "B");
    const auto c = ClassNamed(target.get(), "C");
    EXPECT_NE(a->GetId(), ClassNamed(source.get(), "A")->GetId());
    ASSERT_TRUE(b->GetParentClass());
    EXPECT_EQ(b->GetParentClass()->GetId(), a->GetId());
    ASSERT_EQ(target->GetAssociations()->GetCount(), 1);
    const auto uses = target->GetAssociations()->Get(0);
    EXPECT_EQ(End(uses.get(), 1)->GetId(), a->GetId());
    EXPECT_EQ(End(uses.get(), 2)->GetId(), c->GetId());
    EXPECT_EQ(a->GetAssociations()->GetCount(), 1);
    EXPECT_EQ(c->GetAssociations()->GetCount(), 1);
    const auto x = com::Query<IMDProperty>(a->GetProperties()->Get(0));
    EXPECT_EQ(x->GetCaption(), QStringLiteral("Ex"));
    EXPECT_EQ(x->GetDataTypeName(), QByteArray("Integer"));
    ASSERT_EQ(x->GetAttributes()->GetCount(), 1);
    const auto store = FindAttributeByValue(target->GetAttributes().get(), 1);
    EXPECT_EQ(x->GetAttributes()->Get(0)->GetId(), store->GetId());
    EXPECT_GE(store->GetProperties()->IndexOfId(x->GetId()), 0);
    const auto m = com::Query<IMDMethod>(a->GetMethods()->Get(0));
    EXPECT_EQ(m->GetParamsText(), QStringLiteral("p:String"));
    EXPECT_EQ(m->GetResultDataTypeConstantName(), QByteArray("ptBoolean"));
    // The workspace comes without the source's shapes and lines.
    ASSERT_EQ(target->GetWorkSpaces()->GetCount(), 1);
    EXPECT_EQ(com::Query<IWorkSpace>(target->GetWorkSpaces()->Get(0))->GetShapes()->GetCount(), 0);
    ExpectConsistent(target.get());
}

TEST_F(AppendTest, IntoACopyOfItselfNothingIsCreatedAndNothingChanges)
{
    const auto source = NewSource();
    const auto target = SaveAndLoad(source.get(), testsupport::TempPath(QStringLiteral("copy.zxm")));
    ASSERT_TRUE(target);
    const QString before = ModelText(target.get());
    TMDAppendModel append(source.get(), target.get());
    append.Execute();
    EXPECT_EQ(append.CreatedCount(), 0);
    EXPECT_GT(append.MatchedCount(), 60);
    EXPECT_EQ(ModelText(target.get()).toStdString(), before.toStdString());
}

TEST_F(AppendTest, NamesakesAreKeptAndTheRestJoinsThem)
{
    const auto source = NewSource();
    NewProperty(ClassNamed(source.get(), "A").get(), QStringLiteral("y"));
    const auto target = NewModel();
    const auto a = target->AddClass(QStringLiteral("A"));
    const auto x = NewProperty(a.get(), QStringLiteral("x"));
    x->SetCaption(QStringLiteral("kept"));
    target->AddClass(QStringLiteral("c"));
    target->AppendModel(source.get());

    EXPECT_EQ(NamesOf(a->GetProperties().get()), (QStringList{"x", "y"}));
    EXPECT_EQ(com::Query<IMDProperty>(a->GetProperties()->Get(0))->GetCaption(), QStringLiteral("kept"));
    // "c" is not "C".
    EXPECT_EQ(NamesOf(target->GetClasses().get()), (QStringList{"A", "c", "B", "C"}));
    const auto uses = target->GetAssociations()->Get(0);
    EXPECT_EQ(End(uses.get(), 1)->GetId(), a->GetId());
    EXPECT_EQ(a->GetAssociations()->GetCount(), 1);
    EXPECT_EQ(ClassNamed(target.get(), "B")->GetParentClass()->GetId(), a->GetId());
    EXPECT_EQ(a->GetChildGeneralizations()->GetCount(), 1);
    ExpectConsistent(target.get());
}

// Same-named siblings of the source each take a namesake of their own: the second is copied with
// its content instead of being merged into the first.
TEST_F(AppendTest, EachTargetObjectStandsForOneSourceObjectAtMost)
{
    const auto source = NewModel();
    const auto a = source->AddClass(QStringLiteral("A"));
    const auto b = source->AddClass(QStringLiteral("B"));
    const auto first = NewProperty(a.get(), QStringLiteral("p"));
    first->SetCaption(QStringLiteral("first"));
    const auto second = NewProperty(a.get(), QStringLiteral("p"));
    second->SetName(QStringLiteral("p"));
    second->SetCaption(QStringLiteral("second"));
    ASSERT_EQ(NamesOf(a->GetProperties().get()), (QStringList{"p", "p"}));
    for (int i = 0; i < 2; ++i)
        source->AddAssociation(a.get(), b.get())->SetName(QStringLiteral("Link"));
    const auto other = source->AddAssociation(a.get(), b.get());
    other->SetName(QStringLiteral("Other"));

    const auto target = NewModel();
    const auto ta = target->AddClass(QStringLiteral("A"));
    const auto tb = target->AddClass(QStringLiteral("B"));
    NewProperty(ta.get(), QStringLiteral("p"))->SetCaption(QStringLiteral("target"));
    target->AddAssociation(ta.get(), tb.get())->SetName(QStringLiteral("Link"));
    target->AppendModel(source.get());

    QStringList captions;
    for (int i = 0; i < ta->GetProperties()->GetCount(); ++i)
        captions << com::Query<IMDProperty>(ta->GetProperties()->Get(i))->GetCaption();
    EXPECT_EQ(captions, (QStringList{"target", "second"}));
    EXPECT_EQ(NamesOf(target->GetAssociations().get()), (QStringList{"Link", "Link", "Other"}));
    EXPECT_EQ(ta->GetAssociations()->GetCount(), 3);
}

TEST_F(AppendTest, DataTypesAreTakenFromTheTargetsDefinitionById)
{
    const auto source = NewSource();
    // A target on a definition of its own, which lacks Boolean.
    const auto definition = Create<TMDModelDef>(nullptr, QByteArray());
    definition->NewId();
    const auto boolean = definition->FindDataType("Boolean");
    definition->GetDataTypes()->Remove(boolean.get());
    const auto target = Create<TMDModel>(nullptr, QByteArray());
    target->NewId();
    target->SetModelDef(definition.get());
    target->InitNewObject();
    Models.push_back(target);
    target->AppendModel(source.get());

    const auto a = ClassNamed(target.get(), "A");
    const auto x = com::Query<IMDProperty>(a->GetProperties()->Get(0));
    EXPECT_EQ(x->GetDataType().get(), definition->FindDataType("Integer").get());
    EXPECT_NE(x->GetDataType().get(), DataType("Integer").get());
    const auto m = com::Query<IMDMethod>(a->GetMethods()->Get(0));
    EXPECT_FALSE(m->GetResultDataType());
    EXPECT_EQ(com::Query<IMDMethodParam>(m->GetParams()->Get(0))->GetDataType().get(),
              definition->FindDataType("String").get());
    target->SetModelDef(nullptr);
    com::Query<_IQuilBaseInternal>(static_cast<IQuilBase*>(definition.get()))->ReleaseTree();
}

// A copy keeps an id of its own, so a target that holds the source object's id under another name
// does not end up with two objects of one id.
TEST_F(AppendTest, CopiesKeepIdsOfTheirOwn)
{
    const auto source = NewSource();
    const auto target = SaveAndLoad(source.get(), testsupport::TempPath(QStringLiteral("renamed.zxm")));
    ASSERT_TRUE(target);
    const auto renamed = ClassNamed(target.get(), "A");
    renamed->SetName(QStringLiteral("Z"));
    target->AppendModel(source.get());
    const auto copy = ClassNamed(target.get(), "A");
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetId(), renamed->GetId());
    EXPECT_EQ(target->FindObjectById(copy->GetId()).get(), static_cast<IQuilBase*>(copy.get()));
    EXPECT_EQ(target->FindObjectById(renamed->GetId()).get(), static_cast<IQuilBase*>(renamed.get()));
    // B was matched and keeps its parent: the copied generalization would have given it a second
    // one and is refused.
    EXPECT_EQ(ClassNamed(target.get(), "B")->GetParentClass()->GetId(), renamed->GetId());
    EXPECT_EQ(target->GetGeneralizations()->GetCount(), 1);
    EXPECT_EQ(copy->GetChildGeneralizations()->GetCount(), 0);
    ASSERT_GT(GlobalLog->GetCount(), LogCount);
    EXPECT_EQ(GlobalLog->GetShortText(GlobalLog->GetCount() - 1),
              QStringLiteral("Multiple inheritance can not be created."));
    // The copied A takes x, m and the copy of the association "Uses" (its display name changed with
    // the end's name), which connects the copy with C.
    EXPECT_EQ(NamesOf(copy->GetProperties().get()), QStringList{QStringLiteral("x")});
    ASSERT_EQ(copy->GetAssociations()->GetCount(), 1);
    EXPECT_EQ(End(copy->GetAssociations()->Get(0).get(), 1)->GetId(), copy->GetId());
    ExpectConsistent(target.get());
}

} // namespace
} // namespace mdtest
