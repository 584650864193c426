// Script look-up along override chains, languages and visibility; the load order of a package;
// copy names and version texts.

#include "PackageTestClasses.h"

#include "core/QuilException.h"
#include "packages/PackageManagerXML.h"
#include "packages/ScriptLookup.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOFactory.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

#include <set>

using namespace packagetest;

namespace {

class TLookupScriptFactory : public TTestTreeItemFactory {
    ZMR_QUILAO_FACTORY(TLookupScriptFactory, TTestTreeItemFactory, "LookupScript")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
        r.Property("Language", "{5A000000-0000-0000-0000-0000000000A1}", QuilAOType::String)
            .Dynamic()
            .Attributes({1});
    }
};

// A script (or a macro) with a language and the model definitions it is visible for (all when none).
class TLookupScript : public TTestTreeItem, public virtual IModelVisibilitySupport {
public:
    TLookupScript(IQuilBase* owner, const QByteArray& scriptClassName)
        : TTestTreeItem(owner, scriptClassName), Models(Create<TBaseList>()),
          Types(Create<TInterfacedIntegerList>())
    {
    }
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLookupScriptFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return Kind; }
    QString GetObjectTypeName() override { return QStringLiteral("Script"); }
    com::Ptr<IQuilList> GetModelDefs() override { return com::Ptr<IQuilList>(Models.get()); }
    com::Ptr<IQuilInterfacedList> GetModelTypes() override
    {
        return com::Ptr<IQuilInterfacedList>(static_cast<IInterfacedIntegerList*>(Types.get()));
    }
    void ReleaseReferences() override
    {
        if (Models) Models->Clear();
        TTestTreeItem::ReleaseReferences();
    }
    bool IsVisibleFor(IQuilBase* modelDef) override
    {
        return VisibleFor.empty() || VisibleFor.count(com::GuidToString(modelDef->GetId()));
    }

    std::int32_t Kind = PackageObjectType::Script;
    std::set<QString> VisibleFor;
    com::Ptr<TBaseList> Models;
    com::Ptr<TInterfacedIntegerList> Types;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelVisibilitySupport>(this, iid)) return p;
        return TTestTreeItem::GetInterface(iid);
    }
};

class ScriptLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        EnsureScripting();
        manager = Create<TPackageManagerXML>(nullptr, QByteArray());
        PackageManager = com::Ptr<IPackageManager>(static_cast<IPackageManager*>(manager.get()));
        modelDef = Create<TTestFolder>(nullptr, QByteArray());
        modelDef->NewId();
    }
    void TearDown() override
    {
        PackageManager = nullptr;
        for (const auto& script : scripts)
            script->ReleaseTree();
        scripts.clear();
        for (const auto& d : defs)
            d->ReleaseTree();
        manager->ReleaseTree();
        manager = nullptr;
        modelDef->ReleaseTree();
    }

    TLookupScript* Add(const QString& name, TLookupScript* parent = nullptr,
                       const QString& language = "JScript", std::int32_t kind = PackageObjectType::Script)
    {
        const auto script = Create<TLookupScript>(static_cast<IQuilBase*>(manager.get()), QByteArray());
        script->NewId();
        script->SetName(name);
        script->Kind = kind;
        script->SetPropertyValueByName(QStringLiteral("Language"), QuilAOStringValue(language));
        if (parent) {
            script->SetParentDirect(static_cast<IQuilBase*>(parent));
            parent->AddChild(static_cast<IQuilBase*>(script.get()));
        }
        manager->AddChildToList(static_cast<IQuilBase*>(script.get()));
        scripts.push_back(script);
        return script.get();
    }

    static QStringList Captions(const com::Ptr<IQuilList>& list)
    {
        QStringList captions;
        for (int i = 0; list && i < list->GetCount(); ++i)
            captions << dynamic_cast<TLookupScript*>(com::Query<IQuilBase>(list->Get(i))->AsObject())
                            ->GetCaption();
        return captions;
    }

    com::Ptr<TPackageManagerXML> manager;
    com::Ptr<TTestFolder> modelDef;
    std::vector<com::Ptr<TLookupScript>> scripts;
    std::vector<com::Ptr<TTestFolder>> defs;
};

TEST_F(ScriptLookupTest, FindScriptTakesTheMostDerivedOverride)
{
    TLookupScript* base = Add(QStringLiteral("Generate"));
    base->SetCaption(QStringLiteral("base"));
    EXPECT_EQ(FindScript(QStringLiteral("Generate"), nullptr, QStringLiteral("JScript")).get(),
              static_cast<IQuilBase*>(base));

    TLookupScript* child = Add(QStringLiteral("Generate"), base);
    child->SetCaption(QStringLiteral("child"));
    EXPECT_EQ(FindScript(QStringLiteral("Generate"), nullptr, QStringLiteral("JScript")).get(),
              static_cast<IQuilBase*>(child));
    EXPECT_EQ(FindScript(QStringLiteral("Other"), nullptr, QStringLiteral("JScript")), nullptr);
    EXPECT_EQ(FindPackageScripts(QStringLiteral("Other"), nullptr, QStringLiteral("JScript")), nullptr);
}

TEST_F(ScriptLookupTest, ChainsRunFromTheirBaseToTheirMostDerivedScript)
{
    // Filed out of tree order: a grandchild first, then an unrelated script, the base, the child;
    // a macro overrides the child.
    TLookupScript* base = Add(QStringLiteral("Generate"));
    TLookupScript* child = Add(QStringLiteral("Generate"), base);
    TLookupScript* grandchild = Add(QStringLiteral("Generate"), child);
    TLookupScript* second = Add(QStringLiteral("Generate"), child);
    TLookupScript* other = Add(QStringLiteral("Generate"));
    TLookupScript* macro = Add(QStringLiteral("Generate"), other, "JScript", PackageObjectType::Macro);
    base->SetCaption("base");
    child->SetCaption("child");
    grandchild->SetCaption("grandchild");
    second->SetCaption("second");
    other->SetCaption("other");
    macro->SetCaption("macro");
    // Put the grandchild first in the manager's list.
    const auto list = manager->GetScripts();
    com::Query<IQuilListSortSupport>(list)->Move(list->IndexOfId(grandchild->GetId()), 0);

    const auto found = FindPackageScripts(QStringLiteral("Generate"), nullptr, QStringLiteral("JScript"));
    EXPECT_EQ(Captions(found), (QStringList{"base", "child", "grandchild", "second", "other", "macro"}));
    EXPECT_EQ(FindScript(QStringLiteral("Generate"), nullptr, QStringLiteral("JScript")).get(),
              static_cast<IQuilBase*>(macro));
}

TEST_F(ScriptLookupTest, LanguagesAndVisibilitySelectTheCandidates)
{
    TLookupScript* jscript = Add(QStringLiteral("Run"), nullptr, "JScript");
    TLookupScript* any = Add(QStringLiteral("Run"), nullptr, "---");
    TLookupScript* vbscript = Add(QStringLiteral("Run"), nullptr, "VBScript");
    jscript->SetCaption("j");
    any->SetCaption("any");
    vbscript->SetCaption("vb");
    EXPECT_EQ(Captions(FindPackageScripts("Run", nullptr, "JScript")), (QStringList{"j", "any"}));
    EXPECT_EQ(Captions(FindPackageScripts("Run", nullptr, "---")), (QStringList{"j", "any", "vb"}));
    // Keys are compared on their first nine characters.
    EXPECT_TRUE(ScriptLanguageMatches(QStringLiteral("Internal Script"), QStringLiteral("Internal Other")));
    EXPECT_FALSE(ScriptLanguageMatches(QStringLiteral("JScript"), QStringLiteral("jscript")));

    vbscript->VisibleFor.insert(QStringLiteral("{00000000-0000-0000-0000-0000000000FF}"));
    EXPECT_EQ(Captions(FindPackageScripts("Run", modelDef.get(), "---")), (QStringList{"j", "any"}));
    vbscript->VisibleFor.insert(com::GuidToString(modelDef->GetId()));
    EXPECT_EQ(Captions(FindPackageScripts("Run", modelDef.get(), "---")), (QStringList{"j", "any", "vb"}));
}

TEST_F(ScriptLookupTest, AParentLoopDoesNotHangTheLookUp)
{
    TLookupScript* a = Add(QStringLiteral("Loop"));
    TLookupScript* b = Add(QStringLiteral("Loop"), a);
    a->SetParentDirect(static_cast<IQuilBase*>(b));
    b->AddChild(static_cast<IQuilBase*>(a));
    const auto found = FindPackageScripts(QStringLiteral("Loop"), nullptr, QStringLiteral("JScript"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetCount(), 2);
    a->SetParentDirect(nullptr);
    b->SetParentDirect(nullptr);
}

// A model definition of a model kind.
class TKindModelDef : public TTestFolder {
public:
    using TTestFolder::TTestFolder;
    std::int32_t GetObjectType() override { return Kind; }
    std::int32_t Kind = 2022;
};

TEST_F(ScriptLookupTest, VisibilityCoversDiffersAndSyncs)
{
    const auto def = [this](std::int32_t kind) {
        const auto d = Create<TKindModelDef>(nullptr, QByteArray());
        d->NewId();
        d->Kind = kind;
        defs.push_back(d);
        return d.get();
    };
    TKindModelDef* physical1 = def(2022);
    TKindModelDef* physical2 = def(2022);
    TKindModelDef* logical = def(4001);
    TLookupScript* a = Add(QStringLiteral("A"));
    TLookupScript* b = Add(QStringLiteral("B"));

    // No visibility covers everything; b limited to kinds is covered only by those kinds.
    EXPECT_TRUE(VisibilityCovers(a, b));
    b->Types->Add(2022);
    EXPECT_TRUE(VisibilityCovers(a, b));
    a->Types->Add(4001);
    EXPECT_FALSE(VisibilityCovers(a, b));
    a->Types->Add(2022);
    EXPECT_TRUE(VisibilityCovers(a, b));
    // b's models: covered by a's kinds, or by a's models when a has some.
    b->Types->Clear();
    b->Models->Add(static_cast<IQuilBase*>(physical1));
    EXPECT_TRUE(VisibilityCovers(a, b));
    a->Models->Add(static_cast<IQuilBase*>(physical2));
    EXPECT_FALSE(VisibilityCovers(a, b));
    a->Models->Add(static_cast<IQuilBase*>(physical1));
    EXPECT_TRUE(VisibilityCovers(a, b));
    // Without models and kinds b has no visibility to cover.
    b->Models->Clear();
    EXPECT_FALSE(VisibilityCovers(a, b));

    EXPECT_FALSE(VisibilityDiffers(a, a->Models.get(), a->Types.get()));
    EXPECT_TRUE(VisibilityDiffers(a, b->Models.get(), a->Types.get()));

    // The target follows the source: foreign kinds and models go, the source's come.
    TLookupScript* source = Add(QStringLiteral("S"));
    TLookupScript* target = Add(QStringLiteral("T"));
    source->Types->Add(4001);
    source->Models->Add(static_cast<IQuilBase*>(physical1));
    source->Models->Add(static_cast<IQuilBase*>(physical2));
    target->Types->Add(3004);
    target->Models->Add(static_cast<IQuilBase*>(logical));
    SyncVisibility(source, target);
    // The logical model stays (the source shows every logical model), the foreign kind goes, the
    // source's kind is not added beside a model of that kind, the source's models come.
    EXPECT_EQ(target->Types->GetCount(), 0);
    ASSERT_EQ(target->Models->GetCount(), 3);
    EXPECT_EQ(target->Models->Get(0)->GetId(), logical->GetId());
    EXPECT_EQ(target->Models->Get(1)->GetId(), physical1->GetId());
    EXPECT_EQ(target->Models->Get(2)->GetId(), physical2->GetId());
    // Covered already (no visibility shows everything): nothing changes.
    target->Models->Clear();
    SyncVisibility(source, target);
    EXPECT_EQ(target->Models->GetCount(), 0);
    EXPECT_EQ(target->Types->GetCount(), 0);

    // FindScriptsForObject keeps the scripts that cover the object's visibility.
    TLookupScript* wide = Add(QStringLiteral("Obj"));
    TLookupScript* narrow = Add(QStringLiteral("Obj"));
    narrow->Types->Add(3004);
    TLookupScript* object = Add(QStringLiteral("Obj"));
    object->Types->Add(2022);
    const auto found = FindScriptsForObject(static_cast<IQuilBase*>(object), AnyScriptLanguage);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->IndexOfId(wide->GetId()) >= 0, true);
    EXPECT_EQ(found->IndexOfId(narrow->GetId()), -1);
}

TEST(ScriptLookupNames, CopyNames)
{
    struct Case {
        const char* name;
        bool parsed;
        int number;
    };
    for (const Case& c : std::vector<Case>{{"Copy (3) - X", true, 3},
                                           {"copy (12) - Table", true, 12},
                                           {"Copy - X", false, 0},
                                           {"Copy (x) - X", false, 0},
                                           {"Copy (3)- X", false, 0},
                                           {"Copy  (3) - X", false, 0},
                                           {"X", false, 0}}) {
        int number = -1;
        EXPECT_EQ(ParseCopyName(QString::fromLatin1(c.name), number), c.parsed) << c.name;
        EXPECT_EQ(number, c.number) << c.name;
    }

    EnsureScripting();
    const auto list = Create<TBaseList>();
    std::vector<com::Ptr<TTestFolder>> items;
    const auto add = [&](const QString& name) {
        const auto item = Create<TTestFolder>(nullptr, QByteArray());
        item->SetName(name);
        list->Add(static_cast<IQuilBase*>(item.get()));
        items.push_back(item);
    };
    EXPECT_EQ(MakeCopyName(QStringLiteral("X"), list.get()), QStringLiteral("Copy - X"));
    add(QStringLiteral("Copy - X"));
    EXPECT_EQ(MakeCopyName(QStringLiteral("X"), list.get()), QStringLiteral("Copy (2) - X"));
    add(QStringLiteral("Copy (2) - X"));
    EXPECT_EQ(MakeCopyName(QStringLiteral("X"), list.get()), QStringLiteral("Copy (3) - X"));
    EXPECT_EQ(MakeCopyName(QStringLiteral("Copy - X"), list.get()), QStringLiteral("Copy - Copy - X"));
    add(QStringLiteral("Copy (5) - X"));
    EXPECT_EQ(MakeCopyName(QStringLiteral("Copy (5) - X"), list.get()), QStringLiteral("Copy (6) - X"));
    add(QStringLiteral("Copy (1) - Y"));
    EXPECT_EQ(MakeCopyName(QStringLiteral("Copy (1) - Y"), list.get()), QStringLiteral("Copy (2) - Y"));
    list->Clear();
    for (const auto& item : items)
        item->ReleaseTree();
}

TEST(ScriptLookupNames, VersionsAndIntegers)
{
    int major = -1;
    int minor = -1;
    EXPECT_TRUE(ParseVersion(QStringLiteral("2.9"), major, minor));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 9);
    EXPECT_EQ(FormatVersion(major, minor + 1), QStringLiteral("2.10"));
    for (const char* bad : {"1.2.3", "12", "", "a.1", "1.", ".1"})
        EXPECT_FALSE(ParseVersion(QString::fromLatin1(bad), major, minor)) << bad;
    int value = 0;
    EXPECT_TRUE(TryParseInt(QStringLiteral("-42"), value));
    EXPECT_EQ(value, -42);
    EXPECT_FALSE(TryParseInt(QStringLiteral("4 2"), value));
    EXPECT_FALSE(TryParseInt(QStringLiteral("99999999999"), value));
    EXPECT_TRUE(IsUserPackageId(UserPackageId()));
    EXPECT_FALSE(IsUserPackageId(RootPackageId()));
    try {
        RaiseUserPackageNotFound();
    } catch (const EQuilException& e) {
        EXPECT_EQ(e.ErrorText, QStringLiteral("User Package has not been found!"));
        EXPECT_EQ(e.Details,
                  QStringLiteral("New object has to be added to User Package that can't be found."));
        EXPECT_EQ(e.Code, 1006);
    }
}

TEST(ScriptLookupNames, NameComparisonFallsBackToOrdinal)
{
    InitializePackageUnit(
        [](const QString& a, const QString& b) { return static_cast<int>(a.size() - b.size()); });
    EXPECT_LT(ComparePackageNames(QStringLiteral("b"), QStringLiteral("aa")), 0);
    FinalizePackageUnit();
    EXPECT_GT(ComparePackageNames(QStringLiteral("b"), QStringLiteral("aa")), 0);
    EXPECT_EQ(PackageManager, nullptr);
}

} // namespace
