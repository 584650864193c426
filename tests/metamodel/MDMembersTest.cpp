// The script members of the metamodel classes as their class definitions hold them, compared with
// the table MDMembers.tsv, and the handlers' conversions as tables of cases.

#include "MDFixtures.h"

#include "core/QuilList.h"
#include "metamodel/MDRegistration.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAOClassDef.h"

#include "tests/support/MemberTables.h"

#include <QFile>

#include <map>

namespace mdtest {
namespace {

struct TMDMemberRow {
    QStringList Cells; // kind, name, parameters, type, caption, access, attributes, id
};

std::map<QString, std::vector<TMDMemberRow>> ReadMemberTable()
{
    std::map<QString, std::vector<TMDMemberRow>> table;
    QFile file(QStringLiteral(ZMR_FIXTURES_DIR "/../metamodel/MDMembers.tsv"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        QStringList cells = line.split(QLatin1Char('\t'));
        auto& rows = table[cells[0]];
        if (cells.size() == 2 && cells[1] == QLatin1String("none")) continue;
        EXPECT_EQ(cells.size(), 9) << line.toStdString();
        if (cells[8] == QLatin1String("name-based")) cells[8] = MDClassIdMemberGuid();
        if (cells[5] == cells[2]) cells[5].clear();
        rows.push_back({cells.mid(1)});
    }
    return table;
}

QStringList MDCellsOf(IQuilAOMember* member)
{
    QStringList params;
    for (const auto& [name, type] : testsupport::ParamsOf(member))
        params << QStringLiteral("%1:%2").arg(name).arg(type);
    const auto property = com::Query<IQuilAOProperty>(member);
    if (!property)
        return {QStringLiteral("function"),
                member->GetName(),
                params.join(QLatin1Char(';')),
                QString(),
                QString(),
                QString(),
                QString(),
                com::GuidToString(member->GetId())};
    const auto internal = com::Query<_IQuilAOProperty>(member);
    const bool setter = internal->GetSetter() != nullptr;
    QString access = setter ? QStringLiteral("rw") : QStringLiteral("get");
    if (property->GetReadOnly()) access = setter ? QStringLiteral("rw+ro") : QStringLiteral("ro");
    QStringList attributes;
    for (std::int32_t code : testsupport::AttributesOf(member))
        attributes << QString::number(code);
    const QString caption = property->GetCaption() == member->GetName() ? QString() : property->GetCaption();
    return {QStringLiteral("property"),
            member->GetName(),
            QString(),
            QString::number(property->GetDataType()),
            caption,
            access,
            attributes.join(QLatin1Char(',')),
            com::GuidToString(member->GetId())};
}

class MembersTest : public MetamodelTest {
protected:
    void SetUp() override
    {
        MetamodelTest::SetUp();
        Model = NewModel();
        const auto workSpace = NewWorkSpace(Model.get(), true);
        const auto owner = Model->AddClass(QStringLiteral("Owner"));
        const auto other = Model->AddClass(QStringLiteral("Other"));
        const auto method = NewMethod(owner.get());
        const auto put = [this](const char* name, IUnknown* object) {
            Objects[QString::fromLatin1(name)] = com::Query<IQuilBase>(object);
        };
        Base = Create<TMDBase>(nullptr, QByteArray());
        LinkBase = Create<TMDLinkObject>(nullptr, QByteArray());
        put("MDBase", static_cast<IQuilBase*>(Base.get()));
        put("MDLinkObject", static_cast<IQuilBase*>(LinkBase.get()));
        put("MDDataType", DataType("String").get());
        put("MDMethodParam", static_cast<IQuilBase*>(NewParam(method.get()).get()));
        put("MDMethod", static_cast<IQuilBase*>(method.get()));
        put("MDAttribute", Model->GetAttributes()->Get(0).get());
        put("MDProperty", static_cast<IQuilBase*>(NewProperty(owner.get()).get()));
        put("MDClass", owner.get());
        put("MDAssociation", Model->AddAssociation(owner.get(), other.get()).get());
        put("MDGeneralization", Model->AddGeneralization(owner.get(), other.get()).get());
        put("MDPackage", static_cast<IQuilBase*>(Create<TMDPackage>(nullptr, QByteArray()).get()));
        put("MDModel", static_cast<IQuilBase*>(Model.get()));
        put("MDWorkSpace", static_cast<IQuilBase*>(workSpace.get()));
        put("WorkSpaceShapeMDClass", workSpace->GetShapes()->Get(0).get());
    }
    void TearDown() override
    {
        for (const auto& [name, object] : Objects)
            if (name == QLatin1String("MDBase") || name == QLatin1String("MDLinkObject") ||
                name == QLatin1String("MDPackage"))
                com::Query<_IQuilBaseInternal>(object)->ReleaseTree();
        Objects.clear();
        Base = nullptr;
        LinkBase = nullptr;
        Model = nullptr;
        MetamodelTest::TearDown();
    }
    TQuilAO& ScriptObject(const char* name) { return *Objects.at(QString::fromLatin1(name))->AsObject(); }

    std::map<QString, com::Ptr<IQuilBase>> Objects;
    com::Ptr<TMDModel> Model;
    com::Ptr<TMDBase> Base;
    com::Ptr<TMDLinkObject> LinkBase;
};

TEST_F(MembersTest, TheFactoriesRegisterTheMembersOfTheTable)
{
    const auto table = ReadMemberTable();
    ASSERT_EQ(table.size(), 14u);
    for (const auto& [className, rows] : table) {
        SCOPED_TRACE(className.toStdString());
        ASSERT_TRUE(Objects.count(className));
        TQuilAO& object = *Objects.at(className)->AsObject();
        // The built-in attributes are made with the class name "*MT".
        EXPECT_TRUE(object.GetScriptClassName().startsWith(className));
        const auto own = testsupport::OwnMembersOf(object);
        ASSERT_EQ(own.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(MDCellsOf(own[i].get()).join(QLatin1Char('|')).toStdString(),
                      rows[i].Cells.join(QLatin1Char('|')).toStdString());
    }
    // The class's own members follow those of "MDBase", which are marked inherited.
    const auto all = testsupport::MembersOf(ScriptObject("MDClass"));
    const size_t first = testsupport::IndexOfMember(all, QStringLiteral("GetAllProperties"));
    ASSERT_GE(first, 3u);
    EXPECT_EQ(all[first - 3]->GetName(), QStringLiteral("Verify"));
    EXPECT_TRUE(all[first - 1]->GetInherited());
    EXPECT_EQ(all[first - 1]->GetName(), QStringLiteral("VerifyFunctionCall"));
}

TEST_F(MembersTest, HandlersConvertAsTheirTypesSay)
{
    struct Case {
        const char* Object;
        const char* Property;
        QuilAOVariant Written;
        std::uint8_t ReadType;
        QString ReadText; // the value read back, as text
    };
    const auto integer = [](std::int32_t value) { return QuilAOIntegerValue(value); };
    const Case cases[] = {
        {"MDClass", "CountReferences", integer(256), QuilAOType::Boolean, QStringLiteral("0")},
        {"MDClass", "CountReferences", integer(3), QuilAOType::Boolean, QStringLiteral("1")},
        {"MDAttribute", "Visibility", integer(300), QuilAOType::Integer, QStringLiteral("44")},
        {"MDClass", "ClassID", QuilAOStringValue(QString()), QuilAOType::String,
         QStringLiteral("{00000000-0000-0000-0000-000000000000}")},
        {"MDProperty", "PropertyID",
         QuilAOStringValue(QStringLiteral("{C62D88F5-E557-4707-97C5-E3A7EB865134}")), QuilAOType::String,
         QStringLiteral("{C62D88F5-E557-4707-97C5-E3A7EB865134}")},
        {"MDAssociation", "AssociationType", integer(513), QuilAOType::Integer, QStringLiteral("1")},
        {"MDMethod", "ScriptLanguage", QuilAOWideStringValue(QStringLiteral("JScript")),
         QuilAOType::WideString, QStringLiteral("JScript")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Object) + "." + c.Property);
        TQuilAO& object = ScriptObject(c.Object);
        object.SetPropertyValueByName(QString::fromLatin1(c.Property), c.Written);
        QuilAOVariant read;
        object.GetPropertyValueByName(QString::fromLatin1(c.Property), read);
        EXPECT_EQ(read.Type, c.ReadType);
        const QString text =
            read.Type == QuilAOType::Boolean || read.Type == QuilAOType::Integer
                ? QString::number(read.Type == QuilAOType::Boolean ? read.BooleanValue() : read.IntValue)
                : QuilAOVariantText(read);
        EXPECT_EQ(text, c.ReadText);
    }
    // Text that is no GUID is refused, the id stays.
    TQuilAO& property = ScriptObject("MDProperty");
    EXPECT_ANY_THROW(property.SetPropertyValueByName(QStringLiteral("PropertyID"),
                                                     QuilAOStringValue(QStringLiteral("{not a guid}"))));
    // A read-only list cannot be written; a data type takes only a data type.
    EXPECT_ANY_THROW(
        ScriptObject("MDMethod").SetPropertyValueByName(QStringLiteral("Params"), QuilAOVariant()));
    EXPECT_ANY_THROW(property.SetPropertyValueByName(
        QStringLiteral("DataType"), QuilAODispatchValueOf(static_cast<IQuilBase*>(Model.get()))));
    property.SetPropertyValueByName(QStringLiteral("DataType"), QuilAODispatchValueOf(DataType("Date")));
    EXPECT_EQ(dynamic_cast<TMDProperty&>(property).GetDataTypeName(), QByteArray("Date"));
}

TEST_F(MembersTest, AnAssociationPropertyAnswersThePropertyMembersFromItsEnd)
{
    const auto association = com::Query<IMDAssociation>(Objects.at(QStringLiteral("MDAssociation")));
    association->SetGetScriptMethod(1, QStringLiteral("Owner.GetOther"));
    association->SetGetScriptMethod(2, QStringLiteral("Other.GetOwner"));
    association->SetConstantName(2, "cpOwner");
    const auto owner = com::Query<IMDClass>(Objects.at(QStringLiteral("MDClass")));
    const auto ends = com::Query<IQuilLinkObject>(association);
    const auto other = com::Query<IMDClass>(ends->GetO2());
    const auto ownerSide = com::Query<IMDProperty>(owner->GetAllProperties()->Get(1));
    const auto otherSide = com::Query<IMDProperty>(other->GetAllProperties()->Get(0));
    ASSERT_TRUE(ownerSide && otherSide);
    EXPECT_TRUE(ownerSide->IsAssociationProperty());
    // Without roles each end is named after the class at the other end.
    EXPECT_EQ(ownerSide->GetName(), QStringLiteral("Other"));
    EXPECT_EQ(otherSide->GetName(), QStringLiteral("Owner"));
    EXPECT_EQ(ownerSide->GetDataTypeName(), QByteArray("Dispatch"));
    TQuilAO& script = *ownerSide->AsObject();
    QuilAOVariant value;
    script.GetPropertyValueByName(QStringLiteral("GetScriptMethod"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("Owner.GetOther"));
    otherSide->AsObject()->GetPropertyValueByName(QStringLiteral("ConstantName"), value);
    EXPECT_EQ(QuilAOVariantText(value), QStringLiteral("cpOwner"));
    // The members a plain property keeps in fields of its own answer empty instead of failing.
    script.GetPropertyValueByName(QStringLiteral("GetMethod"), value);
    EXPECT_EQ(QuilAOVariantText(value), QString());
    script.GetPropertyValueByName(QStringLiteral("DefaultValue"), value);
    EXPECT_EQ(QuilAOVariantText(value), QString());
    // Made anew on every call.
    EXPECT_NE(owner->GetAllProperties()->Get(1).get(), owner->GetAllProperties()->Get(1).get());
    // A class that is neither end cannot have the association's property.
    const auto stranger = Model->AddClass(QStringLiteral("Stranger"));
    EXPECT_THROW(Create<TMDAssociationProperty>(stranger.get(), association.get()), EQuilInternalException);
}

TEST_F(MembersTest, EndAttributesFollowTheAssociationFlags)
{
    struct Case {
        std::uint8_t Type;
        bool OwnerIsO1;
        bool Many1, Many2, Navigable1, Navigable2;
        QList<int> Attributes1, Attributes2;
    };
    const Case cases[] = {
        {0, false, false, false, true, true, {1, 4}, {1, 4}},
        {1, true, false, true, true, true, {2, 1}, {}},
        {1, false, true, false, true, true, {}, {2, 1}},
        {0, false, false, false, true, false, {4}, {1, 4}},
        {0, false, true, true, false, false, {2, 4}, {2, 4}},
        {7, false, false, false, true, true, {1}, {1}},
    };
    const auto a = Model->AddClass(QStringLiteral("A"));
    const auto b = Model->AddClass(QStringLiteral("B"));
    const auto values = [](IQuilList* list) {
        QList<int> result;
        for (int i = 0; i < list->GetCount(); ++i)
            result << com::Query<IMDAttribute>(list->Get(i))->GetConstantValue();
        std::sort(result.begin(), result.end());
        return result;
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n++);
        const auto association = Model->AddAssociation(a.get(), b.get());
        association->GetAttributes1()->Clear();
        association->GetAttributes2()->Clear();
        association->SetAssociationType(c.Type);
        association->SetOwnerIsO1(c.OwnerIsO1);
        association->SetMany1(c.Many1);
        association->SetMany2(c.Many2);
        association->SetNavigable1(c.Navigable1);
        association->SetNavigable2(c.Navigable2);
        association->UpdateEndAttributes();
        QList<int> expected1 = c.Attributes1, expected2 = c.Attributes2;
        std::sort(expected1.begin(), expected1.end());
        std::sort(expected2.begin(), expected2.end());
        EXPECT_EQ(values(association->GetAttributes1().get()), expected1);
        EXPECT_EQ(values(association->GetAttributes2().get()), expected2);
    }
    // A new association has both ends navigable and linked-only.
    const auto fresh = Model->AddAssociation(b.get(), a.get());
    EXPECT_EQ(values(fresh->GetAttributes1().get()), (QList<int>{1, 4}));
    EXPECT_EQ(values(fresh->GetAttributes2().get()), (QList<int>{1, 4}));
    // Clearing Navigable2 takes the property away from O1's list of all properties.
    const int before = b->GetAllProperties()->GetCount();
    fresh->SetNavigable2(false);
    fresh->UpdateEndAttributes();
    EXPECT_EQ(b->GetAllProperties()->GetCount(), before - 1);
}

TEST_F(MembersTest, SelfAssociationGivesOnlyTheFirstEnd)
{
    const auto single = Model->AddClass(QStringLiteral("Node"));
    const auto association = Model->AddAssociation(single.get(), single.get());
    ASSERT_TRUE(association);
    association->SetRole2(QStringLiteral("  "));
    const auto all = single->GetAllProperties();
    ASSERT_EQ(all->GetCount(), 1);
    EXPECT_EQ(all->Get(0)->GetName(), QStringLiteral("Node"));
}

TEST_F(MembersTest, ScriptNamesOfMembersAvoidOtherPackagesScripts)
{
    const GUID user = com::CreateGuid();
    const auto property = NewProperty(com::Query<IMDClass>(Objects.at(QStringLiteral("MDClass"))).get());
    struct Case {
        GUID MemberPackage;
        const char* Expected;
    };
    // Without a package manager no script is in the way.
    for (const Case& c : {Case{user, "MyOrder"}, Case{com::CreateGuid(), "Order"}, Case{GUID(), "Order"}}) {
        property->SetQuilPackageID(c.MemberPackage);
        EXPECT_EQ(ScriptNameForMember(QStringLiteral("Order"), property.get(), user),
                  QString::fromLatin1(c.Expected));
    }
}

} // namespace
} // namespace mdtest
