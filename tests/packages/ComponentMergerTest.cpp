// User forms defined by several packages: the parts merge into one component tree when loaded and
// split back into the part of each package when saved; refused parts leave the earlier ones alone.

#include "packages/forms/ComponentMerger.h"
#include "core/QuilLog.h"
#include "packages/PackageIntf.h"

#include "platform/com/Guid.h"
#include "tests/support/QtPrinters.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

namespace {

const QUuid kBase = kBaseFormPackageId;
const QUuid kFirst{QStringLiteral("{F1000000-0000-0000-0000-000000000001}")};
const QUuid kSecond{QStringLiteral("{F2000000-0000-0000-0000-000000000002}")};

QString Text(const QUuid& id)
{
    return com::GuidToString(id);
}

TComponentPtr C(const QStringList& lines, std::initializer_list<TComponentPtr> children = {})
{
    auto component = TQuilComponent::New(lines);
    for (const auto& child : children)
        component->AddChild(child);
    return component;
}

// One line per component, depth first: "path: line; line" without the package and owner lines.
QStringList Dump(const TComponentPtr& root)
{
    QStringList out;
    std::vector<TQuilComponent*> all;
    if (root) CollectComponents({root}, all);
    for (TQuilComponent* component : all) {
        QStringList lines;
        for (const QString& line : component->Lines())
            if (!line.startsWith(QLatin1String("PackageGUID=")) && !line.startsWith(QLatin1String("Owner=")))
                lines << line;
        out << component->FullPath() + QStringLiteral(": ") + lines.join(QStringLiteral("; "));
    }
    return out;
}

TQuilComponent* Find(const TComponentPtr& root, const QString& path)
{
    std::vector<TQuilComponent*> all;
    if (root) CollectComponents({root}, all);
    for (TQuilComponent* component : all)
        if (component->FullPath() == path) return component;
    return nullptr;
}

// A part as a package stores it: every component names the package.
TComponentPtr Stored(const TComponentPtr& part, const QUuid& package)
{
    std::vector<TQuilComponent*> all;
    CollectComponents({part}, all);
    for (TQuilComponent* component : all)
        component->SetValue("PackageGUID", Text(package));
    return part;
}

// Form > Panel1 > Edit1, as the base definition holds it.
TComponentPtr BaseForm()
{
    return C({"Name=Form", "Caption=Base"},
             {C({"Name=Panel1", "Color=red"},
                {C({"Name=Edit1", "Text=a", "Width=10", "raw:<Font>Arial</Font>"})})});
}

class ComponentMerging : public ::testing::Test {
protected:
    void SetUp() override
    {
        logStart = GlobalLog->GetCount();
        ComponentMergerServices().PackageName = [](const QUuid& id) {
            if (id == kFirst) return QStringLiteral("First");
            if (id == kSecond) return QStringLiteral("Second");
            return QString();
        };
    }
    void TearDown() override
    {
        ComponentMergerServices().PackageName = nullptr;
        ComponentMergerServices().SaveToUserPackage = nullptr;
    }

    QStringList NewLog()
    {
        QStringList log;
        for (int i = logStart; i < GlobalLog->GetCount(); ++i)
            log << GlobalLog->GetShortText(i) + QStringLiteral(" | ") + GlobalLog->GetLongText(i);
        return log;
    }

    TComponentPtr Merge(const std::vector<std::pair<TComponentPtr, QUuid>>& parts)
    {
        const auto merger = Create<TComponentMerger>();
        for (const auto& [tree, package] : parts)
            merger->AddPart(tree, package);
        merger->Finish();
        return merger->GetResult();
    }

    std::int32_t logStart = 0;
};

TEST_F(ComponentMerging, PartsAddComponentsUnderTheirOwnersAndModifyEarlierOnes)
{
    const auto base = BaseForm();
    const auto merger = Create<TComponentMerger>();
    EXPECT_TRUE(merger->AddPart(base, kBase));
    EXPECT_TRUE(merger->AddPart(C({"Name=Button1", "Owner=Form.Panel1", "Caption=OK"}), kFirst));
    EXPECT_TRUE(merger->AddPart(C({"Name=Edit1", "Owner=Form.Panel1", "Modified=Mod", "Text=b"}), kFirst));
    merger->Finish();
    const auto form = merger->GetResult();
    ASSERT_TRUE(form);
    EXPECT_EQ(Dump(form), QStringList({"Form: Name=Form; Caption=Base", "Form.Panel1: Name=Panel1; Color=red",
                                       "Form.Panel1.Button1: Name=Button1; Caption=OK",
                                       "Form.Panel1.Edit1: Name=Edit1; Width=10; raw:<Font>Arial</Font>; "
                                       "Modified=Mod; Text=b"}));
    // The modification keeps the package of what it modifies; the new button is the part's.
    EXPECT_EQ(Find(form, "Form.Panel1.Edit1")->Value("PackageGUID"), Text(kBase));
    EXPECT_EQ(Find(form, "Form.Panel1.Button1")->Value("PackageGUID"), Text(kFirst));
    // The parts given are copied, never changed.
    EXPECT_EQ(Dump(base), Dump(BaseForm()));
    EXPECT_TRUE(NewLog().isEmpty()) << NewLog().join('\n').toStdString();
}

TEST_F(ComponentMerging, ANameClashRefusesTheWholePartAndItsPackageStaysIgnored)
{
    const auto merger = Create<TComponentMerger>();
    merger->AddPart(BaseForm(), kBase);
    EXPECT_TRUE(merger->AddPart(C({"Name=Button1", "Owner=Form.Panel1"}), kFirst));
    EXPECT_FALSE(merger->AddPart(C({"Name=Edit1", "Owner=Form.Panel1", "Text=clash"}), kFirst));
    EXPECT_FALSE(merger->AddPart(C({"Name=Button2", "Owner=Form.Panel1"}), kFirst))
        << "the refused package is ignored";
    EXPECT_TRUE(merger->AddPart(C({"Name=Label1", "Owner=Form"}), kSecond));
    merger->Finish();
    const auto form = merger->GetResult();
    EXPECT_EQ(Dump(form),
              QStringList({"Form: Name=Form; Caption=Base", "Form.Label1: Name=Label1",
                           "Form.Panel1: Name=Panel1; Color=red",
                           "Form.Panel1.Edit1: Name=Edit1; Text=a; Width=10; raw:<Font>Arial</Font>"}));
    EXPECT_EQ(NewLog(), QStringList({"Refused component Form.Panel1.Edit1 | Various components cannot have "
                                     "identical names.\r\nCurrent component from package: First\r\nPrevious "
                                     "component: \r\nForm.Panel1.Edit1\r\nfrom package: "}));
}

TEST_F(ComponentMerging, AMissingOwnerRefusesThePart)
{
    const auto merger = Create<TComponentMerger>();
    merger->AddPart(BaseForm(), kBase);
    EXPECT_TRUE(merger->AddPart(C({"Name=Button1", "Owner=Form.Nowhere"}), kFirst));
    EXPECT_TRUE(merger->AddPart(C({"Name=Button2", "Owner=Form.Panel1"}), kFirst));
    EXPECT_TRUE(merger->AddPart(C({"Name=Label1", "Owner=Form"}), kSecond));
    merger->Finish();
    EXPECT_EQ(Dump(merger->GetResult()),
              QStringList({"Form: Name=Form; Caption=Base", "Form.Label1: Name=Label1",
                           "Form.Panel1: Name=Panel1; Color=red",
                           "Form.Panel1.Edit1: Name=Edit1; Text=a; Width=10; raw:<Font>Arial</Font>"}));
    EXPECT_EQ(NewLog(),
              QStringList({"Owner for Component Button1 has not been found! | Owner Form.Nowhere "
                           "mismatches any component.",
                           "Refused component Form.Nowhere.Button1 | Previous definition is missing"}));
}

TEST_F(ComponentMerging, AnOwnerInsideTheComponentItselfIsNoOwner)
{
    // Its child claims the path the component names as owner: filing it there would make a cycle.
    const auto looped = C({"Name=X", "Owner=Q"}, {C({"Name=Q", "Owner="})});
    const auto form = Merge({{BaseForm(), kBase}, {looped, kFirst}});
    EXPECT_EQ(Dump(form), Dump(Merge({{BaseForm(), kBase}})));
    ASSERT_EQ(NewLog().size(), 2);
    EXPECT_EQ(NewLog()[1], QStringLiteral("Refused component Q.X | Previous definition is missing"));
}

TEST_F(ComponentMerging, WithoutAnIndependentComponentTheResultIsEmpty)
{
    const auto merger = Create<TComponentMerger>();
    merger->AddPart(C({"Name=Deleted", "Modified=Del"}), kBase);
    merger->Finish();
    EXPECT_FALSE(merger->GetResult());
    EXPECT_EQ(NewLog(), QStringList({"Independent component has not been found. | Error in XML File: "
                                     "Independent component has not been found."}));
}

TEST_F(ComponentMerging, AnUnchangedFormSplitsIntoUnmodifiedParts)
{
    const auto part =
        Stored(C({"Name=Panel2", "Owner=Form", "Color=blue"}, {C({"Name=Button2", "Caption=Go"})}), kFirst);
    const auto form = Merge({{BaseForm(), kBase}, {part, kFirst}});
    ASSERT_TRUE(form);
    const auto splitter = Create<TComponentSplitter>();
    splitter->AddPart(BaseForm(), kBase);
    splitter->AddPart(part->DeepCopy(), kFirst);
    splitter->Split(form, form, kFirst);
    const auto& parts = splitter->GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].GetPackageGUID(), kFirst);
    EXPECT_FALSE(parts[0].GetModified());
    EXPECT_EQ(Dump(parts[0].Components()[0]), QStringList({"Form.Panel2: Name=Panel2; Color=blue",
                                                           "Form.Panel2.Button2: Name=Button2; Caption=Go"}));
}

TEST_F(ComponentMerging, AChangedBasePropertyBecomesAModificationOfTheTargetPackage)
{
    const auto form = Merge({{BaseForm(), kBase}});
    const auto edited = form->DeepCopy();
    Find(edited, "Form.Panel1.Edit1")->SetValue("Text", "z");
    const auto splitter = Create<TComponentSplitter>();
    splitter->AddPart(BaseForm(), kBase);
    splitter->Split(edited, form, kFirst);
    const auto& parts = splitter->GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].GetModified());
    EXPECT_EQ(parts[0].GetPackageGUID(), kFirst);
    ASSERT_EQ(parts[0].Components().size(), 1u);
    const auto& modification = parts[0].Components()[0];
    EXPECT_EQ(modification->Lines(), QStringList({"Name=Edit1", "Text=z", "Modified=Mod",
                                                  "PackageGUID=" + Text(kFirst), "Owner=Form.Panel1"}));

    // Loaded again, the part changes the base form.
    const auto again = Merge({{BaseForm(), kBase}, {modification, kFirst}});
    EXPECT_EQ(Find(again, "Form.Panel1.Edit1")->Value("Text"), QStringLiteral("z"));
    EXPECT_EQ(Find(again, "Form.Panel1.Edit1")->Value("Width"), QStringLiteral("10"));
    EXPECT_EQ(Find(again, "Form.Panel1")->Components().size(), 1u);

    // With the option on, the change goes to the user package whatever package is saved.
    ComponentMergerServices().SaveToUserPackage = [] { return true; };
    const auto toUser = Create<TComponentSplitter>();
    toUser->AddPart(BaseForm(), kBase);
    toUser->Split(edited, form, kSecond);
    ASSERT_EQ(toUser->GetParts().size(), 1u);
    EXPECT_EQ(toUser->GetParts()[0].GetPackageGUID(), UserPackageId());
}

TEST_F(ComponentMerging, NewAndDeletedComponentsReachThePartsOfTheirPackages)
{
    const auto part = Stored(C({"Name=Panel2", "Owner=Form", "Color=blue"},
                               {C({"Name=Button2", "Caption=Go"}), C({"Name=Button3", "Caption=Stop"})}),
                             kFirst);
    const auto form = Merge({{BaseForm(), kBase}, {part, kFirst}});

    // A deletion alone marks the part of the deleted component's package.
    const auto withoutButton3 = form->DeepCopy();
    auto& buttons = Find(withoutButton3, "Form.Panel2")->Components();
    buttons.erase(buttons.begin() + 1);
    const auto deleting = Create<TComponentSplitter>();
    deleting->AddPart(BaseForm(), kBase);
    deleting->AddPart(part->DeepCopy(), kFirst);
    deleting->Split(withoutButton3, form, kFirst);
    ASSERT_EQ(deleting->GetParts().size(), 1u);
    EXPECT_TRUE(deleting->GetParts()[0].GetModified());
    EXPECT_EQ(Dump(deleting->GetParts()[0].Components()[0]),
              QStringList(
                  {"Form.Panel2: Name=Panel2; Color=blue", "Form.Panel2.Button2: Name=Button2; Caption=Go"}));

    const auto edited = form->DeepCopy();
    auto& panel2 = Find(edited, "Form.Panel2")->Components();
    panel2.erase(panel2.begin() + 1);
    Find(edited, "Form.Panel2")->AddChild(C({"Name=Check1", "Caption=Sure"}));

    const auto splitter = Create<TComponentSplitter>();
    splitter->AddPart(BaseForm(), kBase);
    splitter->AddPart(part->DeepCopy(), kFirst);
    splitter->Split(edited, form, kFirst);
    const auto& parts = splitter->GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_TRUE(parts[0].GetModified());
    ASSERT_EQ(parts[0].Components().size(), 1u);
    EXPECT_EQ(Dump(parts[0].Components()[0]), QStringList({"Form.Panel2: Name=Panel2; Color=blue",
                                                           "Form.Panel2.Button2: Name=Button2; Caption=Go",
                                                           "Form.Panel2.Check1: Name=Check1; Caption=Sure"}));

    const auto again = Merge({{BaseForm(), kBase}, {parts[0].Components()[0], kFirst}});
    EXPECT_EQ(Dump(again), Dump(edited));
}

TEST_F(ComponentMerging, APartWithoutAValidPackageIsSavedToTheUserPackage)
{
    const auto part = C({"Name=Panel2", "Owner=Form", "Color=blue", "PackageGUID=junk"});
    const auto form = Merge({{BaseForm(), kBase}, {part, kFirst}});
    const auto splitter = Create<TComponentSplitter>();
    splitter->AddPart(BaseForm(), kBase);
    splitter->AddPart(part->DeepCopy(), kFirst);
    splitter->Split(form, form, kFirst);
    const auto& parts = splitter->GetParts();
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].GetPackageGUID(), UserPackageId());
    EXPECT_EQ(NewLog(),
              QStringList({"Invalid package: junk | Component Panel2will be saved to User Package"}));
}

TEST_F(ComponentMerging, MergeIntoFindsTheOwnerAndTakesOverComponentsThatBelongInside)
{
    const auto merger = Create<_TFormDefComponentsMerger>();
    TComponentList list{C({"Name=Button9", "Owner=Form.Panel2", "Caption=Late"})};
    // The owner arrives after its child: the child moves inside.
    merger->MergeInto(C({"Name=Panel2", "Owner=Form", "Color=blue"}), {&list, nullptr});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(Dump(list[0]), QStringList({"Form.Panel2: Name=Panel2; Color=blue",
                                          "Form.Panel2.Button9: Name=Button9; Caption=Late"}));
    // A matching component is merged: lines it lacks are taken over, its own lines win.
    merger->MergeInto(C({"Name=Panel2", "Owner=Form", "Color=green", "Height=5"}), {&list, nullptr});
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->Value("Color"), QStringLiteral("green"));
    EXPECT_EQ(list[0]->Value("Height"), QStringLiteral("5"));
    EXPECT_EQ(list[0]->Components().size(), 1u);
    // A sibling of the list's components joins the list.
    merger->MergeInto(C({"Name=Panel3", "Owner=Form"}), {&list, nullptr});
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
