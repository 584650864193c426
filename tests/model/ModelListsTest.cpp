// The application's lists of open models and of model definitions, and the classes copies of the
// common model and workspace objects are made of.

#include "ModelRootFixtures.h"

#include "core/QuilList.h"
#include "model/ModelPrototypePattern.h"
#include "model/QuilModelDefList.h"
#include "model/QuilModelList.h"
#include "platform/com/Guid.h"

#include <gtest/gtest.h>

using namespace modelroottest;

namespace {

IModel* AsModel(const com::Ptr<TRTModel>& model)
{
    return static_cast<IModel*>(model.get());
}

} // namespace

TEST_F(ModelRootTest, ModelListFindsModelsByIdAndSenderKey)
{
    const auto list = Create<TQuilModelList>();
    const auto a = NewModel();
    const auto b = NewModel();
    list->Add(AsModel(a));
    list->Add(AsModel(b));
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetModel(1).get(), AsModel(b));
    EXPECT_EQ(list->FindById(a->GetId()).get(), AsModel(a));
    EXPECT_EQ(list->FindBySenderKey(b->GetSenderKey()).get(), AsModel(b));
    EXPECT_FALSE(list->FindBySenderKey(com::NullGuid)) << "no constructed model has the null key";
    EXPECT_FALSE(list->FindById(com::Guid("{6A000000-0000-0000-0000-0000000000FF}")));
    EXPECT_EQ(list->GetModels()->GetName(), "Models");
    list->Remove(AsModel(a));
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(list->GetModel(0).get(), AsModel(b));
    list->Clear();
    EXPECT_EQ(list->GetCount(), 0);
}

TEST_F(ModelRootTest, ModelListScriptMembers)
{
    const auto list = Create<TQuilModelList>();
    list->Add(AsModel(NewModel()));
    QuilAOVariant count;
    list->GetPropertyValueByName(QStringLiteral("CountModels"), count);
    EXPECT_EQ(count.IntValue, 1);
    QuilAOVariant models;
    list->GetPropertyValueByName(QStringLiteral("Models"), models);
    EXPECT_TRUE(models.DispatchValue);
    list->Clear();
}

TEST_F(ModelRootTest, DestroyingTheModelListDeletesItsModelsLastFirst)
{
    auto first = NewModel();
    auto second = NewModel();
    Listen(first.get());
    Listen(second.get());
    {
        auto list = Create<TQuilModelList>();
        list->Add(AsModel(first));
        list->Add(AsModel(second));
    }
    std::vector<GUID> closing;
    for (const auto& m : Sink->Messages)
        if (m.Kind == ObjectMessageKind::Removing) closing.push_back(m.ObjectId);
    ASSERT_EQ(closing.size(), 2u);
    EXPECT_EQ(closing[0], second->GetId());
    EXPECT_EQ(closing[1], first->GetId());
}

TEST_F(ModelRootTest, ModelDefListKeepsDefinitions)
{
    const auto list = Create<TQuilModelDefList>();
    const com::Ptr<TRTModelDef> other(new TRTModelDef);
    other->Id = com::Guid("{6A000000-0000-0000-0000-000000000002}");
    list->Add(Def.get());
    list->Add(other.get());
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->GetItem(1).get(), static_cast<IModelDef*>(other.get()));
    EXPECT_EQ(list->FindById(Def->Id).get(), static_cast<IModelDef*>(Def.get()));
    list->Remove(Def.get());
    EXPECT_FALSE(list->FindById(Def->Id));
    EXPECT_EQ(list->GetCount(), 1);
}

namespace {

class TRTShape : public TRTObject<1508> {
public:
    using TRTObject::TRTObject;
};

const TBaseClass* EveryTypeHasAClass(std::int32_t)
{
    return &BaseClassOf<TRTShape>();
}

} // namespace

TEST_F(ModelRootTest, PrototypePatternMapsTheCommonTypes)
{
    const auto pattern = Create<TModelPrototypePattern>();
    EXPECT_EQ(pattern->GetClassForType(ModelObjectType::Category), &BaseClassOf<TCategory>());
    EXPECT_EQ(pattern->GetClassForType(ModelObjectType::ModelTitle), &BaseClassOf<TModelTitle>());
    EXPECT_EQ(pattern->GetClassForType(ModelObjectType::Categories), &BaseClassOf<TCategories>());
    EXPECT_EQ(pattern->GetClassForType(ModelObjectType::Note), &BaseClassOf<TRTNote>());
    // Classes of other units come from the model services, but only for the types of the table.
    ModelServices().CommonObjectClass = &EveryTypeHasAClass;
    EXPECT_EQ(pattern->GetClassForType(1508), &BaseClassOf<TRTShape>());
    EXPECT_EQ(pattern->GetClassForType(1512), &BaseClassOf<TRTShape>());
    for (const std::int32_t type :
         {1511, 1500, 1513, ModelObjectType::WorkingSet, ModelObjectType::CodeGenerator, 0})
        EXPECT_EQ(pattern->GetClassForType(type), nullptr) << type;
}
