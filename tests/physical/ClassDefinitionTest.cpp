// The class definitions of the physical classes against golden texts made from their member tables:
// member order, ids, data types, captions, access, attribute codes, allowed factories, defaults,
// parameters, the inherited mark and replacements in place.

#include "TableFixture.h"

#include "physical/PERLinkObject.h"
#include "physical/PERRenamerLog.h"
#include "physical/PERWorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOProperty.h"
#include "tests/support/MemberTables.h"
#include "tests/support/TestEnvironment.h"

#include "platform/com/Guid.h"

#include <QStringList>

using namespace phystest;

namespace {

// A link object as the relationship classes will be: what the physical link base registers.
class TProbeLink : public TPERLinkObject {
public:
    using TPERLinkObject::TPERLinkObject;
    QString GetObjectTypeName() override { return QStringLiteral("Probe Link"); }
};

QString AccessOf(TQuilAOProperty& property)
{
    if (property.GetWriteOnly()) return QStringLiteral("wo");
    if (property.GetReadOnly())
        return property.GetSetter() ? QStringLiteral("rw+readonly") : QStringLiteral("ro");
    if (property.GetSetter()) return QStringLiteral("rw");
    return property.GetGetter() ? QStringLiteral("getter") : QStringLiteral("none");
}

QString Describe(IQuilAOMember* member)
{
    static const char* const kKinds[] = {"", "function", "procedure", "property"};
    QString type, caption, access, attributes, factories, defaultText, extra;
    if (auto* property = dynamic_cast<TQuilAOProperty*>(member)) {
        type = QString::number(property->GetDataType());
        caption = property->GetCaption();
        access = AccessOf(*property);
        QStringList codes;
        for (const std::int32_t code : testsupport::AttributesOf(member))
            codes << QString::number(code);
        attributes = codes.join(QLatin1Char(' '));
        factories = property->GetAllowedFactories().join(QLatin1Char(' '));
        defaultText = property->GetDefaultValueText();
        if (property->GetExtraFlag()) extra = QStringLiteral(" extra");
    }
    QStringList params;
    for (const auto& [name, dataType] : testsupport::ParamsOf(member))
        params << name + QLatin1Char(':') + QString::number(dataType);
    return QStringLiteral(
               "%1 %2 %3 type=%4 caption=\"%5\" access=%6 attrs=[%7] factories=[%8] default=\"%9\" "
               "params=(%10) inherited=%11%12")
        .arg(QLatin1String(kKinds[member->GetKind()]), member->GetName(), com::GuidToString(member->GetId()),
             type, caption, access, attributes, factories, defaultText, params.join(QLatin1Char(',')))
        .arg(member->GetInherited() ? 1 : 0)
        .arg(extra);
}

struct Golden {
    QString Header;
    QStringList Members;
};

Golden ReadGolden(const QString& name)
{
    Golden golden;
    const QString text = QString::fromUtf8(
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("physical/classdefs/") + name)));
    for (const QString& line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QStringLiteral("class ")))
            golden.Header = line;
        else
            golden.Members << line;
    }
    return golden;
}

enum class DumpMode {
    // From the first member of the golden text to the last native member.
    FromFirst,
    // The members the class registers itself (replacements included), in member order.
    OwnOnly,
};

void ExpectClassDefinition(IQuilBase* object, const QString& goldenFile, DumpMode mode)
{
    SCOPED_TRACE(goldenFile.toStdString());
    ASSERT_TRUE(object);
    const Golden golden = ReadGolden(goldenFile);
    // A class that registers nothing of its own has a header only.
    ASSERT_TRUE(mode == DumpMode::OwnOnly || !golden.Members.isEmpty());
    auto& scripting = dynamic_cast<TQuilAO&>(*object->AsObject());
    const auto classDef = scripting.GetClassDef();
    // Objects under a model take the platform's abbreviation after their key; the class
    // definition holds an object type only for model objects, so the object answers it.
    QString key = classDef->GetName();
    if (key.endsWith(QStringLiteral("TP10"))) key.chop(4);
    EXPECT_EQ(QStringLiteral("class key=%1 name=\"%2\" type=%3")
                  .arg(key, classDef->GetFactoryName())
                  .arg(object->GetObjectType())
                  .toStdString(),
              golden.Header.toStdString());

    const auto members = testsupport::MembersOf(scripting);
    size_t from = 0;
    if (mode == DumpMode::FromFirst) {
        const QString firstId = golden.Members.front().section(QLatin1Char(' '), 2, 2);
        while (from < members.size() && com::GuidToString(members[from]->GetId()) != firstId)
            ++from;
        ASSERT_LT(from, members.size()) << "the first member of the golden text is not registered";
    }
    QStringList actual;
    for (size_t i = from; i < members.size(); ++i) {
        const auto& member = members[i];
        if (member->GetKind() > QuilAOMemberKind::Property) break; // package members follow
        if (mode == DumpMode::OwnOnly && member->GetInherited()) continue;
        actual << Describe(member.get());
    }
    EXPECT_EQ(actual.join(QLatin1Char('\n')).toStdString(),
              golden.Members.join(QLatin1Char('\n')).toStdString());
}

size_t IndexOf(IQuilBase* object, const QString& name)
{
    return testsupport::IndexOfMember(testsupport::MembersOf(dynamic_cast<TQuilAO&>(*object->AsObject())),
                                      name);
}

} // namespace

TEST_F(PhysicalTest, ClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    ExpectClassDefinition(model.get(), QStringLiteral("Model.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(com::Query<IQuilBase>(Definition()->GetDataTypes()->Get(0)).get(),
                          QStringLiteral("DataType.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money")).get(),
                          QStringLiteral("UserDataType.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(Definition(), QStringLiteral("DatabaseDef.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(com::Query<IQuilBase>(model->GetRenamerLog()).get(),
                          QStringLiteral("RenamerLog.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(schema.get(), QStringLiteral("Schema.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(model->CreateNewObject(PERObjectType::Synonym, QStringLiteral("S")).get(),
                          QStringLiteral("Synonym.txt"), DumpMode::FromFirst);
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    ExpectClassDefinition(sequence.get(), QStringLiteral("CustomObject.txt"), DumpMode::FromFirst);
    ExpectClassDefinition(
        sequence->CreateNewObject(PERObjectType::ExtendedProperty, QStringLiteral("Owner")).get(),
        QStringLiteral("ExtendedProperty.txt"), DumpMode::FromFirst);
    const auto link = Create<TProbeLink>(AsBase(model.get()), QByteArray());
    ExpectClassDefinition(static_cast<IQuilBase*>(link.get()), QStringLiteral("LinkObject.txt"),
                          DumpMode::FromFirst);
    link->ReleaseTree();
}

TEST_F(PhysicalTest, ReplacementsKeepThePlaceOfTheMemberTheyReplace)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QString());
    const auto userType = model->CreateNewObject(PERObjectType::UserDataType, QString());
    const auto synonym = model->CreateNewObject(PERObjectType::Synonym, QString());
    for (const char* name : {"BeforeScript", "AfterScript", "Comments"})
        EXPECT_EQ(IndexOf(schema.get(), QLatin1String(name)), IndexOf(synonym.get(), QLatin1String(name)))
            << name;
    for (const char* name : {"BeforeScript", "AfterScript"})
        EXPECT_EQ(IndexOf(userType.get(), QLatin1String(name)), IndexOf(synonym.get(), QLatin1String(name)))
            << name;
    // The replaced caption shows, and the property index is the one of the replaced member.
    auto& scripting = dynamic_cast<TQuilAO&>(*schema->AsObject());
    const int index = scripting.GetPropertyList()->IndexOfName("AfterScript");
    EXPECT_EQ(scripting.GetPropertyDef(index)->GetPropertyIndex(), index);
}

TEST_F(PhysicalTest, TableClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewModel();
    const auto parent = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    const auto child = NewTable(model.get(), QStringLiteral("C"), {});
    AddKeyColumns(PrimaryKeyOf(parent.get()).get(), {QStringLiteral("ID")});
    const auto relation = Relate(model.get(), parent.get(), child.get(), true);
    const auto index = parent->CreateNewObject(PERObjectType::Index, QStringLiteral("IX"));
    const auto indexItem = index->CreateNewObject(PERObjectType::IndexItem, QString());
    const auto key = PrimaryKeyOf(parent.get());
    ExpectClassDefinition(parent.get(), QStringLiteral("Entity.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(Column(parent.get(), QStringLiteral("ID")).get(), QStringLiteral("Attribute.txt"),
                          DumpMode::OwnOnly);
    ExpectClassDefinition(key.get(), QStringLiteral("Key.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(com::Query<IQuilBase>(parent->GetPK()->GetItems()->Get(0)).get(),
                          QStringLiteral("KeyItem.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(index.get(), QStringLiteral("Index.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(indexItem.get(), QStringLiteral("IndexItem.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(relation.get(), QStringLiteral("Relation.txt"), DumpMode::OwnOnly);
    ExpectClassDefinition(com::Query<IQuilBase>(relation->GetForeignKeys()->Get(0)).get(),
                          QStringLiteral("ForeignKey.txt"), DumpMode::OwnOnly);
}

TEST_F(PhysicalTest, DictionaryClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("A")});
    const auto domain = model->CreateNewObject(PERObjectType::Domain, QStringLiteral("D"));
    const struct {
        com::Ptr<IQuilBase> Object;
        const char* Golden;
    } cases[] = {
        {domain, "Domain.txt"},
        {model->CreateNewObject(PERObjectType::DictType, QStringLiteral("DT")), "DictType.txt"},
        {model->CreateNewObject(PERObjectType::Default, QStringLiteral("DF")), "Default.txt"},
        {model->CreateNewObject(PERObjectType::Rule, QStringLiteral("R")), "Rule.txt"},
        {table->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CE")),
         "CheckConstraintEntity.txt"},
        {com::Query<IQuilBase>(Column(table.get(), QStringLiteral("A")))
             ->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CA")),
         "CheckConstraintAttribute.txt"},
        {domain->CreateNewObject(PERObjectType::CheckConstraintDomain, QStringLiteral("CD")),
         "CheckConstraintDomain.txt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.Object) << c.Golden;
        // From the first member of the physical base, so that each replacement shows in its place.
        ExpectClassDefinition(c.Object.get(), QLatin1String(c.Golden), DumpMode::FromFirst);
    }
}

TEST_F(PhysicalTest, ViewRoutineAndSecurityClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("ID")});
    const auto view = com::Query<IQuilBase>(model->CreateNewObject(PERObjectType::View, QStringLiteral("V")));
    const auto relation =
        model->CreateLinkObjectNotify(table.get(), view.get(), nullptr, PERObjectType::RelationView);
    const auto column = view->CreateNewObject(PERObjectType::ViewAttribute, QString());
    const auto user = model->CreateNewObject(PERObjectType::User, QStringLiteral("U"));
    const auto grant = model->CreateNewObject(PERObjectType::InstanceUserGroupRelation, QString());
    struct Case {
        com::Ptr<IQuilBase> Object;
        const char* Golden;
        DumpMode Mode;
    };
    const Case cases[] = {
        {view, "View.txt", DumpMode::OwnOnly},
        {column, "ViewAttribute.txt", DumpMode::OwnOnly},
        {view->CreateNewObject(PERObjectType::ViewAttributeOrderBy, QString()), "ViewAttributeOrderBy.txt",
         DumpMode::FromFirst},
        {view->CreateNewObject(PERObjectType::ViewAttributeGroup, QString()), "ViewAttributeGroup.txt",
         DumpMode::FromFirst},
        {relation, "RelationView.txt", DumpMode::OwnOnly},
        {model->CreateNewObject(PERObjectType::MaterializedView, QString()), "MaterializedView.txt",
         DumpMode::OwnOnly},
        {model->CreateNewObject(PERObjectType::Procedure, QString()), "Procedure.txt", DumpMode::OwnOnly},
        {model->CreateNewObject(PERObjectType::Function, QString()), "Function.txt", DumpMode::OwnOnly},
        {table->CreateNewObject(PERObjectType::TriggerEntity, QString()), "TriggerEntity.txt",
         DumpMode::FromFirst},
        {view->CreateNewObject(PERObjectType::TriggerView, QString()), "TriggerView.txt",
         DumpMode::FromFirst},
        {user, "User.txt", DumpMode::FromFirst},
        {model->CreateNewObject(PERObjectType::UserGroup, QStringLiteral("G")), "UserGroup.txt",
         DumpMode::FromFirst},
        {grant, "Grant.txt", DumpMode::FromFirst},
        {grant->CreateNewObject(PERObjectType::Right, QString()), "Right.txt", DumpMode::FromFirst},
    };
    for (const Case& c : cases)
        ExpectClassDefinition(c.Object.get(), QLatin1String(c.Golden), c.Mode);
}

TEST_F(PhysicalTest, DiagramClassDefinitionsMatchTheirMemberTables)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("ID")});
    const auto child = NewTable(model.get(), QStringLiteral("C"), {});
    AddKeyColumns(PrimaryKeyOf(table.get()).get(), {QStringLiteral("ID")});
    const auto relation = Relate(model.get(), table.get(), child.get(), false);
    const auto view = model->CreateNewObject(PERObjectType::View, QStringLiteral("V"));
    const auto viewRelation =
        model->CreateLinkObjectNotify(table.get(), view.get(), nullptr, PERObjectType::RelationView);
    const auto workSpace = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Diagram")));
    ASSERT_TRUE(workSpace);
    const auto shape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, table.get());
    const auto childShape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeEntity, child.get());
    const auto viewShape = workSpace->NewWorkSpaceShape(PERObjectType::ShapeView, view.get());
    const auto line = workSpace->NewWorkSpaceLineOfType(PERObjectType::LineRelation, shape.get(), childShape.get());
    const auto viewLine = workSpace->NewWorkSpaceLineOfType(PERObjectType::LineRelationView, shape.get(), viewShape.get());
    struct Case {
        com::Ptr<IQuilBase> Object;
        const char* Golden;
        DumpMode Mode;
    };
    const Case cases[] = {
        {com::Query<IQuilBase>(workSpace), "WorkSpace.txt", DumpMode::OwnOnly},
        {com::Query<IQuilBase>(shape), "WorkSpaceShapeEntity.txt", DumpMode::OwnOnly},
        {com::Query<IQuilBase>(viewShape), "WorkSpaceShapeView.txt", DumpMode::OwnOnly},
        {com::Query<IQuilBase>(workSpace->NewWorkSpaceShape(PERObjectType::ShapeMaterializedView,
                                                            model->CreateNewObject(PERObjectType::MaterializedView,
                                                                                   QStringLiteral("M"))
                                                                .get())),
         "WorkSpaceShapeMaterializedView.txt", DumpMode::OwnOnly},
        {com::Query<IQuilBase>(line), "WorkSpaceLineRelation.txt", DumpMode::FromFirst},
        {com::Query<IQuilBase>(viewLine), "WorkSpaceLineRelationView.txt", DumpMode::FromFirst},
    };
    for (const Case& c : cases)
        ExpectClassDefinition(c.Object.get(), QLatin1String(c.Golden), c.Mode);
    EXPECT_TRUE(relation && viewRelation);
}
