// Procedures, functions and triggers: their SQL texts and flags, the owner macros of the two
// trigger kinds, references to schema and owner, and permissions that leave them however they go.

#include "ViewFixture.h"

#include "model/persistence/ModelFileServices.h"
#include "model/persistence/ModelRepairer.h"
#include "physical/PERProcedure.h"
#include "physical/PERProcedureIntf.h"
#include "physical/PERUserIntf.h"
#include "scripting/QuilAOVariant.h"

using namespace phystest;

namespace {

QStringList MacroNames(IQuilBase* object)
{
    TBase* base = object->AsObject();
    QStringList names;
    for (int i = 0; i < base->GetMacroCount(); ++i) {
        QString name;
        base->GetMacroName(i, name);
        names << name;
    }
    return names;
}

QString MacroValue(IQuilBase* object, const QString& name)
{
    TBase* base = object->AsObject();
    for (int i = 0; i < base->GetMacroCount(); ++i) {
        QString each;
        base->GetMacroName(i, each);
        if (each == name) return base->GetMacroValue(i, nullptr);
    }
    return QStringLiteral("<none>");
}

TEST_F(PhysicalTest, TriggersNameTheirOwnerThroughTheirMacros)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("Orders"), {QStringLiteral("ID")});
    const auto view = NewView(model.get(), QStringLiteral("Recent"));
    const auto tableTrigger = table->CreateNewObject(PERObjectType::TriggerEntity, QStringLiteral("T1"));
    const auto viewTrigger = view->CreateNewObject(PERObjectType::TriggerView, QStringLiteral("T2"));
    ASSERT_TRUE(tableTrigger);
    ASSERT_TRUE(viewTrigger);
    EXPECT_EQ(table->GetTriggers()->GetCount(), 1);
    EXPECT_EQ(view->GetTriggers()->GetCount(), 1);
    const int base = model->CreateNewObject(PERObjectType::Synonym, QString())->AsObject()->GetMacroCount();
    struct Case {
        IQuilBase* Trigger;
        const char* NameMacro;
        const char* FullNameMacro;
        const char* Owner;
        const char* CodeFunction;
    };
    const Case cases[] = {
        {tableTrigger.get(), "TableName", "TableFullName", "Orders", "CodeTriggerEntity"},
        {viewTrigger.get(), "ViewName", "ViewFullName", "Recent", "CodeTriggerView"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.NameMacro);
        const QStringList names = MacroNames(c.Trigger);
        ASSERT_EQ(names.size(), base + 2);
        EXPECT_EQ(names.mid(base), (QStringList{QLatin1String(c.NameMacro), QLatin1String(c.FullNameMacro)}));
        EXPECT_EQ(MacroValue(c.Trigger, QLatin1String(c.NameMacro)), QLatin1String(c.Owner));
        EXPECT_EQ(MacroValue(c.Trigger, QLatin1String(c.FullNameMacro)), QLatin1String(c.Owner));
        EXPECT_EQ(com::Query<IPERBase>(c.Trigger)->GetFullName().isEmpty(), false);
        auto* physical = dynamic_cast<TPERBase*>(c.Trigger->AsObject());
        ASSERT_TRUE(physical);
        EXPECT_EQ(physical->GetCodeFunctionName(), QLatin1String(c.CodeFunction));
        // The trigger counts one SQL text of its own besides the scripts around it, which it keeps.
        EXPECT_EQ(com::Query<IPERSQLPropertiesSupport>(c.Trigger)->GetSQLPropertyCount(), 3);
    }
    // Without an owner both macros are empty.
    const auto orphan = table->CreateNewObjectInternal(PERObjectType::TriggerEntity, true, false);
    orphan->AsObject()->SetOwner(nullptr);
    EXPECT_EQ(MacroValue(orphan.get(), QStringLiteral("TableName")), QString());
    EXPECT_EQ(MacroValue(orphan.get(), QStringLiteral("TableFullName")), QString());
    orphan->AsObject()->ReleaseTree();
}

TEST_F(PhysicalTest, ProceduresAndFunctionsKeepTheirReferencesAndLetPermissionsGo)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto other = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Other"));
    const auto user = model->CreateNewObject(PERObjectType::User, QStringLiteral("Owner"));
    for (const std::int32_t type : {PERObjectType::Procedure, PERObjectType::Function}) {
        SCOPED_TRACE(type);
        const auto routine = model->CreateNewObject(type, QString());
        ASSERT_TRUE(routine);
        const auto face = com::Query<IPERSQLPropertiesSupport>(routine);
        EXPECT_EQ(face->GetSQLPropertyCount(), 3);
        routine->LinkObject(schema.get(), QByteArray(), 0);
        routine->LinkObject(user.get(), QByteArray(), 0);
        routine->LinkObject(other.get(), QByteArray(), 0);
        // Another schema replaces the first; removing the first leaves the second in place.
        routine->RemoveObjectLink(schema.get(), 0);
        QuilAOVariant value;
        routine->AsObject()->GetPropertyValueByName(QStringLiteral("Schema"), value);
        EXPECT_EQ(IdOf(value.DispatchValue.get()), other->GetId());
        routine->AsObject()->GetPropertyValueByName(QStringLiteral("DbOwner"), value);
        EXPECT_EQ(IdOf(value.DispatchValue.get()), user->GetId());
        // A permission that goes leaves the routine's list through the plain base face too.
        const auto grant = model->CreateNewObject(PERObjectType::InstanceUserGroupRelation, QString());
        routine->LinkObject(grant.get(), QByteArray(), 0);
        const auto permissions = com::Query<IPERPermissionsSupport>(routine)->GetInstanceUserGroupRelations();
        EXPECT_EQ(permissions->GetCount(), 1);
        routine->AsObject()->UnlinkObject(grant.get());
        EXPECT_EQ(permissions->GetCount(), 0);
        routine->AsObject()->GetPropertyValueByName(QStringLiteral("GenerateSQLOnly"), value);
        EXPECT_FALSE(value.BooleanValue());
    }
    const auto procedure = model->GetProcedures()->Get(0);
    EXPECT_EQ(procedure->GetName(), QStringLiteral("StoredProcedure1"));
    EXPECT_EQ(model->GetFunctions()->Get(0)->GetName(), QStringLiteral("Function1"));
}

TEST_F(PhysicalTest, TheFileRepairsReachTheModelsFunctions)
{
    const auto model = NewModel();
    const auto base = AsBase(model.get());
    ASSERT_EQ(ModelFileServices().Functions, &PERFunctionsOf) << "hooked up with the physical structures";
    EXPECT_TRUE(ModelFileServices().Functions(base).empty());
    base->CreateNewObject(PERObjectType::Function, QStringLiteral("Total"));
    base->CreateNewObject(PERObjectType::Procedure, QStringLiteral("Archive"));
    base->CreateNewObject(PERObjectType::Function, QStringLiteral("Tax"));
    QStringList names;
    for (const auto& function : ModelFileServices().Functions(base))
        names << function->GetName();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Total"), QStringLiteral("Tax")}));
    // Functions of a platform without function kinds come through the repair unchanged.
    const QString before = PhysicalModelText(base);
    EXPECT_NO_THROW(TModelRepairer::RepairExternalFunctions(base));
    EXPECT_EQ(PhysicalModelText(base).toStdString(), before.toStdString());
    EXPECT_TRUE(ModelFileServices().Functions(nullptr).empty());
    EXPECT_TRUE(ModelFileServices().Functions(com::Query<IQuilBase>(Definition()).get()).empty());
}

} // namespace
