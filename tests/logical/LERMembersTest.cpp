// The script members of the logical classes as their class definitions hold them, compared with the
// table LERMembers.tsv (odd names and all), and every member id readable by Python's uuid module.

#include "LERFixtures.h"

#include "logical/LERBase.h"
#include "logical/LERDomain.h"
#include "logical/LERInheritance.h"
#include "logical/LERUniqueIdentifier.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "scripting/QuilAOClassDef.h"

#include "tests/support/MemberTables.h"
#include "tests/support/TestEnvironment.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <map>

namespace lertest {
namespace {

// The two base classes, made concrete to have objects of their own.
class TBaseObject : public TLERBase {
public:
    using TLERBase::TLERBase;
    QString GetObjectTypeName() override { return QStringLiteral("LER Base"); }
};
class TLinkBaseObject : public TLERLinkObject {
public:
    using TLERLinkObject::TLERLinkObject;
    QString GetObjectTypeName() override { return QStringLiteral("Link Object"); }
};

using testsupport::AttributesOf;
using testsupport::MembersOf;
using testsupport::OwnMembersOf;

struct TClassRow {
    QString Caption;
    std::int32_t ObjectType = 0;
};

struct TMemberRow {
    QStringList
        Cells; // kind, name, override, parameters, type, caption, access, attributes, values, default, id
    QString Kind() const { return Cells[0]; }
    QString Name() const { return Cells[1]; }
    bool Override() const { return Cells[2] == QLatin1String("1"); }
    QString Id() const { return Cells[10]; }
};

struct TTable {
    std::map<QString, TClassRow> Classes;
    std::map<QString, std::vector<TMemberRow>> Members;
};

TTable ReadTable()
{
    TTable table;
    QFile file(QStringLiteral(ZMR_FIXTURES_DIR "/../logical/LERMembers.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells[0] == QLatin1String("@class")) {
            table.Classes[cells[1]] = {cells[2], cells[3].toInt()};
            continue;
        }
        auto& rows = table.Members[cells[0]];
        if (cells.size() == 2 && cells[1] == QLatin1String("none")) continue;
        EXPECT_EQ(cells.size(), 12) << line.toStdString();
        rows.push_back({cells.mid(1)});
    }
    return table;
}

QString KindText(std::int32_t kind)
{
    switch (kind) {
    case QuilAOMemberKind::Function:
        return QStringLiteral("function");
    case QuilAOMemberKind::Procedure:
        return QStringLiteral("procedure");
    default:
        return QStringLiteral("property");
    }
}

// The member's cells in the table's form (without the override column, which the test checks by
// the member's place).
QStringList CellsOf(IQuilAOMember* member)
{
    QStringList params;
    for (const auto& [name, type] : testsupport::ParamsOf(member))
        params << QStringLiteral("%1:%2").arg(name).arg(type);
    QStringList cells{KindText(member->GetKind()), member->GetName(), QString(),
                      params.join(QLatin1Char(';'))};
    const auto property = com::Query<IQuilAOProperty>(member);
    if (!property)
        return cells << QString() << QString() << QString() << QString() << QString() << QString()
                     << com::GuidToString(member->GetId());
    const auto internal = com::Query<_IQuilAOProperty>(member);
    const bool setter = internal->GetSetter() != nullptr;
    const bool readOnly = property->GetReadOnly();
    QString access = setter ? QStringLiteral("rw") : QStringLiteral("get");
    if (readOnly) access = setter ? QStringLiteral("rw+ro") : QStringLiteral("ro");
    QStringList attributes;
    for (std::int32_t code : AttributesOf(member))
        attributes << QString::number(code);
    return cells << QString::number(property->GetDataType()) << property->GetCaption() << access
                 << attributes.join(QLatin1Char(','))
                 << internal->GetAllowedFactories().join(QLatin1Char(',')) << property->GetDefaultValueText()
                 << com::GuidToString(member->GetId());
}

void ExpectRow(IQuilAOMember* member, const TMemberRow& row)
{
    QStringList actual = CellsOf(member);
    QStringList expected = row.Cells;
    actual[2] = expected[2] = QString();
    EXPECT_EQ(actual.join(QLatin1Char('|')).toStdString(), expected.join(QLatin1Char('|')).toStdString());
}

class MembersTest : public LogicalTest {
protected:
    // One object of every logical class, by script class name.
    std::map<QString, com::Ptr<IQuilBase>> Objects;
    com::Ptr<TLERModel> Model;

    void SetUp() override
    {
        LogicalTest::SetUp();
        Model = NewModel();
        const auto workSpace = NewWorkSpace(Model.get(), true);
        const auto entity = NewEntity(Model.get());
        const auto child = NewEntity(Model.get());
        const auto attribute = NewAttribute(entity.get());
        entity->GetPrimaryIdentifier()->AddAttribute(attribute.get());
        const auto relation = NewRelation(Model.get(), entity.get(), child.get());
        const auto inheritance = Model->CreateInheritance(entity.get(), child.get());
        const auto domain = Model->CreateNewObject(LERObjectType::Domain, QString());
        const auto put = [this](const char* name, IUnknown* object) {
            Objects[QString::fromLatin1(name)] = com::Query<IQuilBase>(object);
        };
        put("LERModelDef", static_cast<IQuilBase*>(Def.get()));
        put("LERDataType", DataType(QStringLiteral("Integer")).get());
        put("LERModel", static_cast<IQuilBase*>(Model.get()));
        put("LEREntity", entity.get());
        put("LERRelation", relation.get());
        put("LERInheritance", inheritance.get());
        put("LERAttribute", attribute.get());
        put("LERRule", Model->CreateNewObject(LERObjectType::Rule, QString()).get());
        put("LERDomain", domain.get());
        put("LERDefault", Model->CreateNewObject(LERObjectType::Default, QString()).get());
        put("LERUniqueIdentifier", entity->GetPrimaryIdentifier().get());
        put("LERUniqueIdentifierItem", entity->GetPrimaryIdentifier()->GetItems()->Get(0).get());
        put("LERInheritanceParentLink", inheritance->GetParentLink().get());
        put("LERInheritanceChildLink", inheritance->GetChildLinks()->Get(0).get());
        put("LERRuleItem", attribute->CreateNewObject(LERObjectType::RuleItem, QString()).get());
        put("LERDomainRuleItem", domain->CreateNewObject(LERObjectType::DomainRuleItem, QString()).get());
        put("LERWorkSpace", static_cast<IQuilBase*>(workSpace.get()));
        for (int i = 0; i < workSpace->GetShapes()->GetCount(); ++i) {
            const auto shape = com::Query<IQuilBase>(workSpace->GetShapes()->Get(i));
            put(shape->GetObjectType() == LERObjectType::ShapeEntity ? "LERWorkSpaceShapeEntity"
                                                                     : "ILERWorkSpaceShapeInheritance",
                shape.get());
        }
        for (int i = 0; i < workSpace->GetLines()->GetCount(); ++i) {
            const auto line = com::Query<IQuilBase>(workSpace->GetLines()->Get(i));
            const std::int32_t type = line->GetObjectType();
            put(type == LERObjectType::LineRelation            ? "LERWorkSpaceLineRelation"
                : type == LERObjectType::LineInheritanceParent ? "LERWorkSpaceLineInheritanceParent"
                                                               : "ILERWorkSpaceLineInheritanceChild",
                line.get());
        }
        // The two base classes have objects of their own only for this test.
        Base = Create<TBaseObject>(nullptr, QByteArray());
        LinkBase = Create<TLinkBaseObject>(nullptr, QByteArray());
        put("LERBase", static_cast<IQuilBase*>(Base.get()));
        put("LERLinkObjectFactory", static_cast<IQuilBase*>(LinkBase.get()));
    }
    void TearDown() override
    {
        Objects.clear();
        for (auto* object : {static_cast<IQuilBase*>(Base.get()), static_cast<IQuilBase*>(LinkBase.get())})
            com::Query<_IQuilBaseInternal>(object)->ReleaseTree();
        Base = nullptr;
        LinkBase = nullptr;
        Model = nullptr;
        LogicalTest::TearDown();
    }

    com::Ptr<TBaseObject> Base;
    com::Ptr<TLinkBaseObject> LinkBase;
};

TEST_F(MembersTest, EveryLogicalClassRegistersTheMembersOfItsTable)
{
    const TTable table = ReadTable();
    ASSERT_EQ(table.Classes.size(), 24u);
    ASSERT_EQ(Objects.size(), 24u);
    QStringList ids;
    for (const auto& [name, expectedClass] : table.Classes) {
        SCOPED_TRACE(name.toStdString());
        const auto found = Objects.find(name);
        ASSERT_NE(found, Objects.end());
        auto* object = dynamic_cast<TBase*>(found->second->AsObject());
        ASSERT_TRUE(object);
        const auto classDef = object->GetClassDef();
        // The class name without the definition's abbreviation that model objects add.
        EXPECT_TRUE(classDef->GetName() == name || classDef->GetName() == name + QStringLiteral("LER"))
            << classDef->GetName().toStdString();
        EXPECT_EQ(classDef->GetFactoryName(), expectedClass.Caption);
        // The class's object type; the class definitions of model objects carry it too (the model
        // definition is a package item, whose class definitions carry none).
        if (expectedClass.ObjectType != 0) {
            EXPECT_EQ(found->second->GetObjectType(), expectedClass.ObjectType);
        }
        if (classDef->IsObjectTypeClass()) {
            EXPECT_EQ(classDef->GetObjectType(), expectedClass.ObjectType);
        }

        const auto own = OwnMembersOf(*object);
        const auto rowsFound = table.Members.find(name);
        const std::vector<TMemberRow> rows =
            rowsFound == table.Members.end() ? std::vector<TMemberRow>() : rowsFound->second;
        ASSERT_EQ(own.size(), rows.size());
        // Members that replace an inherited one sit where the inherited one was; the others follow
        // in the table's order.
        std::vector<com::Ptr<IQuilAOMember>> added;
        std::vector<TMemberRow> addedRows;
        for (const auto& member : own) {
            const QString id = com::GuidToString(member->GetId());
            ids << id;
            const auto row =
                std::find_if(rows.begin(), rows.end(), [&](const TMemberRow& r) { return r.Id() == id; });
            ASSERT_NE(row, rows.end()) << member->GetName().toStdString() << " " << id.toStdString();
            ExpectRow(member.get(), *row);
            if (!row->Override()) added.push_back(member);
        }
        for (const auto& row : rows)
            if (!row.Override()) addedRows.push_back(row);
        ASSERT_EQ(added.size(), addedRows.size());
        for (size_t i = 0; i < added.size(); ++i)
            EXPECT_EQ(com::GuidToString(added[i]->GetId()), addedRows[i].Id())
                << addedRows[i].Name().toStdString();
    }

    // The two bases' members reach every class below them, marked inherited.
    for (const auto& [base, below] :
         {std::pair{"LERBase", "LEREntity"}, std::pair{"LERLinkObjectFactory", "LERRelation"}}) {
        auto* object = dynamic_cast<TBase*>(Objects[QString::fromLatin1(below)]->AsObject());
        const auto all = MembersOf(*object);
        for (const auto& row : table.Members.at(QString::fromLatin1(base))) {
            const auto member = std::find_if(all.begin(), all.end(), [&](const com::Ptr<IQuilAOMember>& m) {
                return com::GuidToString(m->GetId()) == row.Id();
            });
            ASSERT_NE(member, all.end()) << base << " " << row.Name().toStdString();
            EXPECT_TRUE((*member)->GetInherited());
        }
    }

    // Python reads every member id as a UUID.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    ASSERT_FALSE(python.isEmpty()) << "python3 is not installed (scripts/install-deps)";
    const QString path = testsupport::TempPath(QStringLiteral("member-ids.txt"));
    testsupport::WriteFile(path, ids.join(QLatin1Char('\n')).toUtf8());
    QProcess process;
    process.start(python, {QStringLiteral("-c"),
                           QStringLiteral("import sys, uuid\n"
                                          "ids = [l.strip() for l in open(sys.argv[1]) if l.strip()]\n"
                                          "for i in ids: uuid.UUID(i)\n"
                                          "print(len(ids))"),
                           path});
    ASSERT_TRUE(process.waitForFinished(60000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromLatin1(process.readAllStandardOutput()).trimmed(), QString::number(ids.size()));
    EXPECT_GT(ids.size(), 140);
}

} // namespace
} // namespace lertest
