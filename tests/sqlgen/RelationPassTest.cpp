// The relationship pass of a run: which relationships are written for the generation settings of
// the relationship and its two tables, the RI options and the selection, and the first one's mode.

#include "tests/physical/TableFixture.h"
#include "tests/sqlgen/GeneratorFixture.h"

#include "model/objecttypes/SelectedOTPs.h"
#include "tests/support/TestEnvironment.h"

using namespace sqlgentest;

namespace {

void SetGenerateCode(IUnknown* object, bool on)
{
    com::Query<IQuilAO>(object)->SetBooleanByName(QStringLiteral("GenerateCode"), on);
}

TEST_F(ScriptedGeneratorTest, RelationshipsFollowTheirTablesTheOptionsAndTheSelection)
{
    const struct {
        const char* Title;
        bool Relation, Parent, Child;
        bool RefChild, RefParent, RefBoth;
        const char* Selected; // the selection's value for the model's "Relations"; nullptr: ignore it
        bool Written;
    } cases[] = {
        {"the child decides by default", false, false, true, true, false, false, nullptr, true},
        {"a child not generated", true, true, false, true, false, false, nullptr, false},
        {"no option: the relationship and its child", true, false, true, false, false, false, nullptr, true},
        {"no option and the relationship off", false, true, true, false, false, false, nullptr, false},
        {"the parent alone", false, true, false, false, true, false, nullptr, true},
        {"child or parent", false, true, false, true, true, false, nullptr, true},
        {"both ends, one missing", true, true, false, false, false, true, nullptr, false},
        {"both ends", false, true, true, false, false, true, nullptr, true},
        {"selected for dropping only", true, true, true, true, false, false, "Drop", false},
        {"selected for creating", true, true, true, true, false, false, "Drop and Create", true},
        {"an empty value counts as create", true, true, true, true, false, false, "", true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.Title);
        const auto model = NewGeneratorModel();
        auto* generator = dynamic_cast<TTestCodeGenerator*>(GeneratorOf(model.get()));
        AddPackageFunction(*generator, QStringLiteral("CodeRelation"),
                           {{"GeneratedObj", QuilAOType::Dispatch}, {"Flag", QuilAOType::Integer}},
                           QStringLiteral("function Method(GeneratedObj, Flag) {\n"
                                          "  return 'REL ' + GeneratedObj.Name + ' ' + Flag;\n}\n"));
        const auto parent = phystest::NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
        const auto child = phystest::NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("X")});
        const auto key = parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("PK"));
        phystest::AddKeyColumns(key.get(), {QStringLiteral("ID")});
        const auto relation = phystest::Relate(model.get(), parent.get(), child.get(), false);
        relation->SetName(QStringLiteral("R1"));
        const auto second = phystest::Relate(model.get(), parent.get(), child.get(), false);
        second->SetName(QStringLiteral("R2"));
        SetGenerateCode(relation.get(), row.Relation);
        SetGenerateCode(second.get(), row.Relation);
        SetGenerateCode(parent.get(), row.Parent);
        SetGenerateCode(child.get(), row.Child);
        generator->RefGenChild = row.RefChild;
        generator->RefGenParent = row.RefParent;
        generator->RefGenBoth = row.RefBoth;
        generator->IgnoreSelection = !row.Selected;
        if (row.Selected) {
            auto* selection =
                dynamic_cast<TSelectedOTPs*>(com::Query<IQuilBase>(generator->GetSelectedOTPs())->AsObject());
            selection->FindOrCreateClassContainer(model->GetScriptClassName())
                ->FindOrCreateProperty(QStringLiteral("Relations"))
                ->SetValue(QString::fromLatin1(row.Selected));
        }
        const QString file = testsupport::TempPath(QStringLiteral("relations.sql"));
        generator->GenerateToFile(file);
        const QString text = QString::fromUtf8(testsupport::ReadFile(file));
        EXPECT_EQ(text.contains(QStringLiteral("REL R1 2\r\nREL R2 0\r\n")), row.Written)
            << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("REL")), row.Written) << text.toStdString();
    }
}

// Tables and user data types in one run: each kind is a section of its own in both passes.
TEST_F(GeneratorTest, TablesAndTypesRunInTheirOrder)
{
    const auto model = NewGeneratorModel();
    auto* generator = GeneratorOf(model.get());
    phystest::NewTable(model.get(), QStringLiteral("E1"), {QStringLiteral("A")});
    phystest::NewTable(model.get(), QStringLiteral("E2"), {QStringLiteral("B")});
    Add(model.get(), PERObjectType::UserDataType, "T1");
    const QString file = testsupport::TempPath(QStringLiteral("tables.sql"));
    dynamic_cast<TPERCodeGeneratorExt*>(generator)->GenerateToFile(file);
    EXPECT_EQ(testsupport::ReadFile(file).toStdString(), "E2 3\r\nE1 1\r\nT1 3\r\nT1 2\r\nE1 2\r\nE2 0\r\n");
}

} // namespace
