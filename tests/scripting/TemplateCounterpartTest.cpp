// The counterpart of an object's class template among another manager's templates.

#include "QuilAOTestClasses.h"

#include "scripting/BaseTemplateManager.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/TemplateCounterpart.h"

#include "platform/com/Object.h"

using namespace quilaotest;

namespace {

class TemplateCounterpartTest : public QuilAOTest {
protected:
    // A template of the name in the manager.
    static com::Ptr<IBaseTemplate> Add(IBaseTemplateManager* manager, const QByteArray& name)
    {
        const auto tpl = manager->CreateTemplate();
        tpl->SetName(name);
        return tpl;
    }
    // Makes tpl the definition source of the object's class.
    static void StandFor(TQuilAO* object, IUnknown* source)
    {
        const auto classDef = object->GetClassDef();
        ASSERT_TRUE(classDef);
        com::Query<IQuilAOClassDefSource>(classDef)->SetDefinitionSource(source);
    }

    com::Ptr<IBaseTemplateManager> source = new TBaseTemplateManager;
    com::Ptr<IBaseTemplateManager> target = new TBaseTemplateManager;
};

} // namespace

TEST_F(TemplateCounterpartTest, AnswersTheTargetsTemplateOfTheSameName)
{
    const auto object = Create<TTestLeaf>();
    const auto own = Add(source.get(), "TestLeaf");
    Add(target.get(), "TestBase");
    const auto counterpart = Add(target.get(), "TestLeaf");
    StandFor(object.get(), own.get());

    const int before = target->GetTemplates()->GetCount();
    EXPECT_EQ(FindTemplateCounterpart(target.get(), static_cast<IQuilAO*>(object.get())), counterpart);
    // Looking up in the object's own manager finds its own template.
    EXPECT_EQ(FindTemplateCounterpart(source.get(), static_cast<IQuilAO*>(object.get())), own);
    EXPECT_EQ(target->GetTemplates()->GetCount(), before);
}

TEST_F(TemplateCounterpartTest, NothingWhenTheTargetHasNoTemplateOfThatExactName)
{
    const auto object = Create<TTestLeaf>();
    StandFor(object.get(), Add(source.get(), "TestLeaf").get());
    Add(target.get(), "TESTLEAF");

    const int before = target->GetTemplates()->GetCount();
    EXPECT_FALSE(FindTemplateCounterpart(target.get(), static_cast<IQuilAO*>(object.get())));
    // The look-up creates nothing.
    EXPECT_EQ(target->GetTemplates()->GetCount(), before);
}

TEST_F(TemplateCounterpartTest, NothingWithoutAClassTemplate)
{
    Add(target.get(), "TestLeaf");
    Add(target.get(), "");

    // The class stands for no template.
    const auto plain = Create<TTestLeaf>();
    EXPECT_FALSE(FindTemplateCounterpart(target.get(), static_cast<IQuilAO*>(plain.get())));

    // The class stands for something that is no base template.
    const auto middle = Create<TTestMiddle>();
    const com::Ptr<IUnknown> notATemplate(new com::Object<IUnknown>);
    StandFor(middle.get(), notATemplate.get());
    EXPECT_FALSE(FindTemplateCounterpart(target.get(), static_cast<IQuilAO*>(middle.get())));

    // The object is no scripting object.
    EXPECT_FALSE(FindTemplateCounterpart(target.get(), notATemplate.get()));
    EXPECT_FALSE(FindTemplateCounterpart(target.get(), nullptr));
}

TEST_F(TemplateCounterpartTest, NothingWithoutATarget)
{
    const auto object = Create<TTestLeaf>();
    StandFor(object.get(), Add(source.get(), "TestLeaf").get());
    EXPECT_FALSE(FindTemplateCounterpart(nullptr, static_cast<IQuilAO*>(object.get())));
}
