// The scripting classes of the Oracle generator and its versions against their member tables: the
// generator's 53 steps with their parameters and fixed ids, its seven options, and what each
// version adds, in registration order, with the class captions.

#include "tests/sqlgen_oracle/OracleFixture.h"

#include "tests/physical/PhysicalFixture.h"
#include "tests/support/MemberTables.h"

using namespace oratest;

namespace {

// Type codes: 2 Integer, 6 Boolean, 7 Dispatch, 11 WideString.
// A function: "f(Name:type,...)"; a property: "type caption access [codes] [factories]".
QString Shape(IQuilAOMember* member)
{
    if (member->GetKind() != QuilAOMemberKind::Property) {
        QStringList params;
        for (const auto& [name, type] : testsupport::ParamsOf(member))
            params << QStringLiteral("%1:%2").arg(name).arg(type);
        return QStringLiteral("f(%1)").arg(params.join(QLatin1Char(',')));
    }
    auto* property = dynamic_cast<TQuilAOProperty*>(member);
    QStringList codes;
    for (const std::int32_t code : testsupport::AttributesOf(member))
        codes << QString::number(code);
    return QStringLiteral("%1 \"%2\" %3 [%4] [%5]")
        .arg(property->GetDataType() & 0x7F)
        .arg(property->GetCaption(), property->GetReadOnly() ? QStringLiteral("ro") : QStringLiteral("rw"),
             codes.join(QLatin1Char(' ')), property->GetAllowedFactories().join(QLatin1Char(' ')));
}

// "Name {GUID} shape" of each member the object's own class registers.
QStringList OwnMembers(IQuilBase* object, QString& caption)
{
    auto& scripting = dynamic_cast<TQuilAO&>(*object->AsObject());
    caption = scripting.GetClassDef()->GetFactoryName();
    QStringList rows;
    for (const auto& member : testsupport::OwnMembersOf(scripting)) {
        if (member->GetKind() > QuilAOMemberKind::Property) break;
        rows << QStringLiteral("%1 %2 %3")
                    .arg(member->GetName(), com::GuidToString(member->GetId()), Shape(member.get()));
    }
    return rows;
}

// The steps in registration order with their parameters; their ids run from ...1A01.
const char* const kSteps[53][2] = {
    {"CreateTable", "Table:7,OtherName:11"},
    {"CreateKeys", ""},
    {"CreateIndexes", ""},
    {"CreateIndex", "Index:7"},
    {"CreateTriggers", ""},
    {"CreateTrigger", "Trigger:7,Flag:2"},
    {"CreateTriggerView", "Trigger:7,Flag:2"},
    {"CreateRelation", "Relation:7"},
    {"CreateSequence", "Sequence:7"},
    {"CreateAttrTrigSequences", ""},
    {"CreateSynonym", "Synonym:7,Flag:2"},
    {"CreateUserDataType", "UDT:7,Flag:2,FlagB:2"},
    {"CreateProcedure", "Proc:7,Flag:2"},
    {"CreateFunction", "Func:7,Flag:2"},
    {"CreatePackage", "Package:7,Flag:2,FlagB:2"},
    {"CreateView", "View:7,Flag:2"},
    {"CreateMaterializedView", "MView:7"},
    {"CreateDirectory", "Directory:7,Flag:2"},
    {"CreateJava", "Java:7,Flag:2"},
    {"CreateRoles", ""},
    {"CreateGrantMembership", ""},
    {"CreatePermission", "AObject:7,WhatGenerate:2"},
    {"GenerateCommentsToTable", "Entity:7"},
    {"CreateAttribute", "Attribute:7,GenerateCheck:6,CreateFlag:2"},
    {"GenerateCheckConstraints", "CheckConstraintOwner:7"},
    {"GenerateCommentsToTColumns", "Attribute:7"},
    {"CreatePrimaryKey", "Key:7"},
    {"CreatePrimaryKey_core", "Key:7"},
    {"CreateAlternateKey", "Key:7"},
    {"CreateAlternateKey_core", "Key:7"},
    {"CreateKey_core", "Key:7"},
    {"DropKeys", ""},
    {"DropIndexes", ""},
    {"DropTriggers", ""},
    {"DropRelations", ""},
    {"CodeEntity", "GeneratedObj:7,Flag:2"},
    {"CodeRelation", "GeneratedObj:7,Flag:2"},
    {"CodeView", "GeneratedObj:7,Flag:2"},
    {"CodePackage", "GeneratedObj:7,Flag:2"},
    {"CodeFunction", "GeneratedObj:7,Flag:2"},
    {"CodeProcedure", "GeneratedObj:7,Flag:2"},
    {"CodeUserDataType", "GeneratedObj:7,Flag:2"},
    {"CodeSequence", "GeneratedObj:7,Flag:2"},
    {"CodeSynonym", "GeneratedObj:7,Flag:2"},
    {"CodeMaterializedView", "GeneratedObj:7,Flag:2"},
    {"CodeDirectory", "GeneratedObj:7,Flag:2"},
    {"CodeJava", "GeneratedObj:7,Flag:2"},
    {"CodeTriggerEntity", "GeneratedObj:7,Flag:2"},
    {"CodeTriggerView", "GeneratedObj:7,Flag:2"},
    {"AddQuotes", "Name:11"},
    {"GetDbOwner", "AObject:7"},
    {"GetFullName", "AObject:7"},
    {"CreateFkIndex", "Relation:7"},
};

const char* const kOptions[7] = {"GrantUserGroupsToUG",
                                 "GenerateConstraintNames",
                                 "GenerateCheckConstraintDomainNames",
                                 "GeneratePermissionsOnlyToSelectedObjectTypes",
                                 "CreateIndexesToFKs",
                                 "CreateTriggersUpdateColSeq",
                                 "DropTablesCascadeConstraints"};

TEST_F(OracleTest, ClassDefinitionsMatchTheirMemberTables)
{
    OracleModel m(QStringLiteral("OR12"));
    QStringList expected;
    for (int i = 0; i < 53; ++i)
        expected << QStringLiteral("%1 {6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1A%2} f(%3)")
                        .arg(QLatin1String(kSteps[i][0]),
                             QString::number(i + 1, 16).toUpper().rightJustified(2, u'0'),
                             QLatin1String(kSteps[i][1]));
    for (int i = 0; i < 7; ++i)
        expected << QStringLiteral("%1 {6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1B0%2} 6 \"%1\" rw [1 3] []")
                        .arg(QLatin1String(kOptions[i]))
                        .arg(i + 1);
    // Besides the options, the user of the owner filter, a reference the generator does not store.
    expected << QStringLiteral(
        "DbOwner {6C1B0E51-2D1F-4D44-9B0A-0E1C5B6F1C01} 7 \"DB Owner\" rw [4] [TUserFactory]");

    const auto oracle =
        Create<TPERCodeGeneratorOR>(phystest::AsBase(m.Model()), QByteArray("PERCodeGeneratorOR"));
    QString caption;
    EXPECT_EQ(
        OwnMembers(static_cast<IQuilBase*>(oracle.get()), caption).join(QLatin1Char('\n')).toStdString(),
        expected.join(QLatin1Char('\n')).toStdString());
    EXPECT_EQ(caption, QStringLiteral("PER Code Generator OR"));
    EXPECT_EQ(oracle->GetObjectType(), 2027);
    BaseInternal(static_cast<IQuilBase*>(oracle.get()))->ReleaseTree();

    // What each version adds to its parent.
    const struct {
        const char* Version;
        QStringList Members;
    } versions[] = {
        {"OR9", {}},
        {"OR10",
         {"DropTablesPurge {5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D01} 6 \"DropTablesPurge\" rw [1 3] []"}},
        {"OR11", {}},
        {"OR11R2",
         {"CreateEdition {5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D02} f(Edition:7)",
          "CodeEdition {5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D03} f(GeneratedObj:7,Flag:2)",
          "GenerateChangeEditionSession {5E0B7A34-91C2-4F0E-8D6B-2A4C1F3E5D04} 6 "
          "\"GenerateChangeEditionSession\" "
          "rw [1 3] []"}},
        {"OR12", {}},
    };
    for (const auto& row : versions) {
        SCOPED_TRACE(row.Version);
        OracleModel version(QString::fromLatin1(row.Version));
        EXPECT_EQ(OwnMembers(version.Generator(), caption).join(QLatin1Char('\n')).toStdString(),
                  row.Members.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(caption, QStringLiteral("PER Code Generator ") + QString::fromLatin1(row.Version));
        EXPECT_EQ(version.Generator()->GetObjectType(), 2027);
        // Every step stays reachable by name on the version's class.
        const auto all = testsupport::MembersOf(*version.Generator());
        for (const auto& step : kSteps)
            EXPECT_LT(testsupport::IndexOfMember(all, QString::fromLatin1(step[0])), all.size()) << step[0];
    }
}

} // namespace
