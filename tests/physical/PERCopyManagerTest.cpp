// The physical copy managers: the paste target's diagram does not complete itself during a paste,
// tables and views get shapes and relationships are lines, model-level copies are filed in the
// model, what a column rests on travels with it and stands for the target's namesake, and pasted
// columns take the target definition's data type, converted by code between definitions.

#include "ViewFixture.h"

#include "core/QuilLog.h"
#include "model/Consolidator.h"
#include "model/CopyManagerIntf.h"
#include "model/copy/ClipboardCopy.h"
#include "model/persistence/ModelFileServices.h"
#include "model/workspace/WorkSpaceTypes.h"
#include "physical/PERCopyManager.h"
#include "physical/PERDataTypeConversion.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERModelExternalCopyWrapper.h"
#include "physical/PERUserIntf.h"
#include "physical/PERWorkSpace.h"
#include "tests/support/FakeClipboard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace phystest;

namespace {

// A definition held in memory, with data types of the given names and conversion codes.
struct TDefinitionType {
    const char* Name;
    const char* Code;
    const char* Param1Max; // empty: the type takes no first parameter
};

com::Ptr<TPERDatabaseDef> NewDefinition(const QString& name, std::initializer_list<TDefinitionType> types)
{
    const auto definition = Create<TPERDatabaseDef>(nullptr, QByteArray());
    definition->NewId();
    definition->SetName(name);
    for (const auto& row : types) {
        const auto made = definition->CreateNewObjectInternal(PERObjectType::DataType, false, true);
        made->SetName(QLatin1String(row.Name));
        const auto type = com::Query<IPERDataType>(made);
        type->GetConversionDataType()->GetConversionID()->SetCode(row.Code);
        if (*row.Param1Max) {
            type->SetParam1Name(QStringLiteral("Length"));
            type->SetParam1Min(QStringLiteral("1"));
            type->SetParam1Max(QLatin1String(row.Param1Max));
        }
    }
    return definition;
}

com::Ptr<IPERDataType> TypeNamed(TPERDatabaseDef* definition, const QString& name)
{
    return com::Query<IPERDataType>(definition->GetDataTypes()->FindByName(name));
}

TPERDatabaseDef* GSourceDefinition = nullptr;

class PERCopyManagerTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        FOldClipboard = SetClipboardPort(std::make_unique<testsupport::FakeClipboard>());
        FOldFindModelDef = ModelFileServices().FindModelDef;
    }
    void TearDown() override
    {
        ModelFileServices().FindModelDef = FOldFindModelDef;
        GSourceDefinition = nullptr;
        SetClipboardPort(std::move(FOldClipboard));
        PhysicalTest::TearDown();
    }

    com::Ptr<TPERWorkSpace> NewDiagram(TPERModel* model, bool autoFill)
    {
        const auto object = model->NewWorkSpace(QString());
        const auto workSpace = com::Ptr<TPERWorkSpace>(dynamic_cast<TPERWorkSpace*>(object->AsObject()));
        workSpace->SetAutoFill(autoFill);
        return workSpace;
    }

    // Column ID of table T on domain D_ID; the domain rests on the dictionary type DT_ID (when
    // withDictType) or on the user data type UT_ID, and has the default DF_ZERO.
    com::Ptr<IPEREntity> TableOnDomain(TPERModel* model, bool withDictType)
    {
        const auto table = NewTable(model, QStringLiteral("T"), {QStringLiteral("ID")});
        const auto domain = com::Query<IPERDomain>(
            AsBase(model)->CreateNewObject(PERObjectType::Domain, QStringLiteral("D_ID")));
        const auto userType = com::Query<IPERUserDataType>(
            AsBase(model)->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("UT_ID")));
        const auto value = com::Query<IPERDefault>(
            AsBase(model)->CreateNewObject(PERObjectType::Default, QStringLiteral("DF_ZERO")));
        value->SetValue(QStringLiteral("0"));
        if (withDictType) {
            const auto dictType = com::Query<IPERDictType>(
                AsBase(model)->CreateNewObject(PERObjectType::DictType, QStringLiteral("DT_ID")));
            dictType->SetUserDataType(userType.get());
            domain->SetDictType(dictType.get());
        } else {
            domain->SetUserDataType(userType.get());
        }
        domain->SetDefault(value.get());
        const auto column = Column(table.get(), QStringLiteral("ID"));
        EXPECT_TRUE(dynamic_cast<TPERAttribute&>(*column->AsObject())
                        .ChangeDataType(com::Query<IQuilBase>(domain).get()));
        return table;
    }

    std::unique_ptr<IClipboardPort> FOldClipboard;
    com::Ptr<IModelDef> (*FOldFindModelDef)(const GUID&) = nullptr;
};

TEST_F(PERCopyManagerTest, TablesAndViewsAreShapesRelationshipsLinesAndModelObjectsGoToTheModel)
{
    const auto model = NewModel();
    const auto manager = com::Query<ICopyManager>(model->CreateCopyManager());
    auto* copy = dynamic_cast<TPERCopyManager*>(
        static_cast<TQuilInterfacedObject*>(dynamic_cast<TCopyManager*>(manager.get())));
    ASSERT_TRUE(copy);
    struct Case {
        std::int32_t Type;
        bool Shape;
        bool Line;
        std::int32_t ShapeType;
    };
    const Case cases[] = {
        {PERObjectType::Entity, true, false, PERObjectType::ShapeEntity},
        {PERObjectType::View, true, false, PERObjectType::ShapeView},
        {PERObjectType::Relation, false, true, 0},
        {PERObjectType::Attribute, false, false, 0},
        {ModelObjectType::Note, true, false, WorkSpaceObjectType::ShapeNote},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        EXPECT_EQ(copy->IsShapeObjectType(c.Type), c.Shape);
        EXPECT_EQ(copy->IsLineObjectType(c.Type), c.Line);
        EXPECT_EQ(copy->ShapeTypeForObjectType(c.Type), c.ShapeType);
    }
    // Copies of model-level objects are filed in the model; a column's copy has no owner of that kind.
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("ID")});
    const auto domain = AsBase(model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D"));
    EXPECT_TRUE(com::SameObject(copy->GetCopyOwner(domain.get()).get(), AsBase(model.get())));
    EXPECT_TRUE(
        com::SameObject(copy->GetCopyOwner(com::Query<IQuilBase>(table).get()).get(), AsBase(model.get())));
    EXPECT_FALSE(copy->GetCopyOwner(Column(table.get(), QStringLiteral("ID")).get()));
    EXPECT_FALSE(copy->CanCopyObject(com::Query<IQuilBase>(Definition()->GetDataTypes()->Get(0)).get()));
}

TEST_F(PERCopyManagerTest, APasteIntoAnAutoFillDiagramAddsOneShapePerTableAndLeavesAutoFillOn)
{
    struct Case {
        const char* Name;
        bool AutoFill;
        bool IntoDiagram;
        int Shapes; // of each copied table on the diagram
    };
    const Case cases[] = {
        {"AutoFill on", true, true, 1},
        {"AutoFill off", false, true, 1},
        // Not the paste target: the diagram fills itself as it does with any new table.
        {"into the model, AutoFill on", true, false, 1},
        {"into the model, AutoFill off", false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto model = NewModel();
        const auto parent = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
        const auto child = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("POS")});
        AddKeyColumns(PrimaryKeyOf(parent.get()).get(), {QStringLiteral("ID")});
        const auto relation = Relate(model.get(), parent.get(), child.get(), false);
        const auto diagram = NewDiagram(model.get(), c.AutoFill);
        const int shapesBefore = diagram->GetShapes()->GetCount();
        const auto manager = model->CreateCopyManager();
        for (const auto& object :
             {com::Query<IQuilBase>(parent), com::Query<IQuilBase>(child), com::Query<IQuilBase>(relation)})
            manager->AddObject(object.get());
        manager->Paste(c.IntoDiagram ? static_cast<IQuilBase*>(diagram.get()) : AsBase(model.get()));

        EXPECT_EQ(diagram->GetAutoFill(), c.AutoFill);
        const auto tables = model->GetEntities();
        ASSERT_EQ(NamesOf(tables.get()), (QStringList{"P", "C", "P1", "C1"}));
        for (const QString& name : {QStringLiteral("P1"), QStringLiteral("C1")}) {
            const auto copy = tables->FindByName(name);
            const auto shapes = diagram->GetShapesOfObject(copy->GetId());
            EXPECT_EQ(shapes ? shapes->GetCount() : 0, c.Shapes) << name.toStdString();
        }
        EXPECT_EQ(diagram->GetShapes()->GetCount(), shapesBefore + 2 * c.Shapes);
    }
}

TEST_F(PERCopyManagerTest, WhatAColumnRestsOnTravelsWithItOnceOrStandsForTheTargetsNamesake)
{
    struct Case {
        const char* Name;
        bool WithDictType;
        bool TargetHasDomain;
        QStringList Domains, DictTypes, UserTypes, Defaults;
    };
    const Case cases[] = {
        {"domain on a dictionary type", true, false, {"D_ID"}, {"DT_ID"}, {"UT_ID"}, {"DF_ZERO"}},
        {"domain on a user data type", false, false, {"D_ID"}, {}, {"UT_ID"}, {"DF_ZERO"}},
        // The column takes the target's domain; what the source's rests on still travels along.
        {"the target has the domain", true, true, {"D_ID"}, {"DT_ID"}, {"UT_ID"}, {"DF_ZERO"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto source = NewModel();
        const auto table = TableOnDomain(source.get(), c.WithDictType);
        const auto target = NewModel();
        com::Ptr<IQuilBase> existing;
        if (c.TargetHasDomain)
            existing = AsBase(target.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D_ID"));
        ASSERT_FALSE(
            CopyObjectsToClipboard(AsBase(source.get()), {com::Query<IQuilBase>(table).get()}).isEmpty());
        ASSERT_EQ(PasteObjectsFromClipboard(AsBase(target.get())), TClipboardPasteResult::Pasted);

        EXPECT_EQ(NamesOf(target->GetDomains().get()), c.Domains);
        EXPECT_EQ(NamesOf(target->GetDictTypes().get()), c.DictTypes);
        EXPECT_EQ(NamesOf(target->GetUserDataTypes().get()), c.UserTypes);
        EXPECT_EQ(NamesOf(target->GetDefaults().get()), c.Defaults);
        const auto pasted = com::Query<IPEREntity>(target->GetEntities()->FindByName(QStringLiteral("T")));
        ASSERT_TRUE(pasted);
        const auto column = Column(pasted.get(), QStringLiteral("ID"));
        const auto domain = com::Query<IPERDomain>(column->GetDomain());
        ASSERT_TRUE(domain);
        EXPECT_TRUE(com::SameObject(com::Query<IQuilBase>(domain)->GetRoot().get(), AsBase(target.get())));
        if (existing) EXPECT_TRUE(com::SameObject(domain.get(), existing.get()));
        EXPECT_TRUE(domain->GetAttributes()->GetById(column->GetId())) << "the domain lists the column";
        if (const auto value = domain->GetDefault())
            EXPECT_TRUE(com::SameObject(com::Query<IQuilBase>(value)->GetRoot().get(), AsBase(target.get())));
    }
}

TEST_F(PERCopyManagerTest, AListedDictionaryTypeOrDomainIsNotLinkedAgain)
{
    const auto model = NewModel();
    const auto userType = com::Query<IPERUserDataType>(
        AsBase(model.get())->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("UT")));
    const auto dictType = com::Query<IPERDictType>(
        AsBase(model.get())->CreateNewObject(PERObjectType::DictType, QStringLiteral("DT")));
    const auto listed = AsBase(model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D1"));
    const auto other = AsBase(model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D2"));
    userType->GetDomains()->Add(listed.get());
    userType->GetDictTypes()->Add(com::Query<IQuilBase>(dictType).get());
    dictType->GetDomains()->Add(listed.get());
    const auto manager = Create<TPERExternalCopyManager>(AsBase(model.get()));
    struct Case {
        IQuilBase* Object;
        IQuilBase* Linked;
        bool Skip;
    };
    const Case cases[] = {
        {listed.get(), com::Query<IQuilBase>(userType).get(), true},
        {other.get(), com::Query<IQuilBase>(userType).get(), false},
        {com::Query<IQuilBase>(dictType).get(), com::Query<IQuilBase>(userType).get(), true},
        {listed.get(), com::Query<IQuilBase>(dictType).get(), true},
        {other.get(), com::Query<IQuilBase>(dictType).get(), false},
        {com::Query<IQuilBase>(userType).get(), listed.get(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->SkipLink(c.Object, c.Linked), c.Skip)
            << c.Object->GetName().toStdString() << " -> " << c.Linked->GetName().toStdString();
    userType->GetDomains()->Clear();
    userType->GetDictTypes()->Clear();
    dictType->GetDomains()->Clear();
}

TEST_F(PERCopyManagerTest, TheTransferWrapperSortsPhysicalObjectsAndUsers)
{
    const auto model = NewModel();
    const auto wrapper = com::Query<IPERModelExternalCopyWrapper>(
        model->CreateExternalCopyWrapper(AsBase(model.get()), nullptr));
    ASSERT_TRUE(wrapper);
    const auto object = com::Query<IQuilBase>(wrapper);
    EXPECT_EQ(object->GetObjectType(), 4);
    EXPECT_EQ(wrapper->GetModelDefId(), model->GetModelDefId());
    const auto domain = AsBase(model.get())->CreateNewObject(PERObjectType::Domain, QStringLiteral("D"));
    const auto user = AsBase(model.get())->CreateNewObject(PERObjectType::User, QStringLiteral("U"));
    auto* typed = dynamic_cast<TPERModelExternalCopyWrapper*>(object->AsObject());
    typed->AddToTypedList(domain.get());
    typed->AddToTypedList(user.get());
    EXPECT_EQ(NamesOf(wrapper->GetPERObjects().get()), QStringList{"D"});
    EXPECT_EQ(NamesOf(wrapper->GetListForInterface(IID_OF(IUserGroupRelation)).get()), QStringList{"U"});
    EXPECT_TRUE(com::SameObject(wrapper->GetListForInterface(IID_OF(IPERBase)).get(),
                                wrapper->GetPERObjects().get()));
    typed->RemoveOwnedObject(domain.get());
    typed->RemoveOwnedObject(user.get());
    EXPECT_EQ(wrapper->GetPERObjects()->GetCount(), 0);
    EXPECT_EQ(wrapper->GetListForInterface(IID_OF(IUserGroupRelation))->GetCount(), 0);
    typed->DismantleTree();
}

TEST_F(PERCopyManagerTest, DataTypesAreConvertedByCodeThenAlternativesThenTheDefault)
{
    const auto source =
        NewDefinition(QStringLiteral("Source"),
                      {{"VARCHAR2", "VARCHAR", "4000"}, {"NUMBER", "NUMBER", ""}, {"BLOB", "BLOB", ""}});
    const auto target =
        NewDefinition(QStringLiteral("Target"),
                      {{"int", "INT", ""}, {"varchar", "varchar", "2000"}, {"numeric", "DECIMAL", ""}});
    // NUMBER finds no NUMBER but its alternative DECIMAL; BLOB finds nothing.
    const auto number = TypeNamed(source.get(), "NUMBER")->GetConversionDataType();
    const auto alternative = com::Query<IConversionID>(com::Query<IQuilBase>(number)->CreateNewObjectInternal(
        ConversionObjectType::ConversionID, false, true));
    alternative->SetCode("DECIMAL");
    alternative->SetParam1(QStringLiteral("38"));
    ASSERT_EQ(number->GetAlternativeIds()->GetCount(), 1);

    const auto conversion =
        Create<TConversionDTManager>(static_cast<IModelDef*>(source.get()),
                                     static_cast<IModelDef*>(target.get()), target->GetDataTypes().get());
    struct Case {
        const char* Source;
        const char* Param1;
        const char* Type;
        const char* ResultParam1;
        bool Warned;
    };
    const Case cases[] = {
        {"VARCHAR2", "4000", "varchar", "2000", false}, // fitted into the target's range
        {"VARCHAR2", "abc", "varchar", "abc", false},
        {"NUMBER", "10", "numeric", "38", false}, // the alternative's parameter
        {"BLOB", "", "int", "", true},            // the default type, with a warning
    };
    const auto model = NewModel(false);
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("C")});
    const auto item = com::Query<IPERDataTypeOwnerItem>(Column(table.get(), QStringLiteral("C")));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Source);
        const auto type = TypeNamed(source.get(), c.Source);
        const int logged = GlobalLog->GetCount();
        ASSERT_TRUE(conversion->ApplyToItemWithParams(type->GetConversionDataType().get(), type->GetId(),
                                                      QLatin1String(c.Param1), QString(), item.get()));
        EXPECT_EQ(item->GetDataType()->GetName(), QLatin1String(c.Type));
        EXPECT_EQ(item->GetDataTypeParam1(), QLatin1String(c.ResultParam1));
        EXPECT_EQ(GlobalLog->GetCount() > logged, c.Warned);
        if (c.Warned)
            EXPECT_EQ(GlobalLog->GetCategory(GlobalLog->GetCount() - 1),
                      TConversionDTManager::kNoSuitableTypeMessage);
    }
    struct FitCase {
        const char* Type;
        const char* Text;
        const char* Fitted;
    };
    const FitCase fits[] = {
        {"varchar", "4000", "2000"}, {"varchar", "0", "1"}, {"varchar", "abc", "abc"}, {"int", "10", ""}};
    for (const FitCase& f : fits)
        EXPECT_EQ(
            TConversionDTManager::FitParam1(TypeNamed(target.get(), f.Type).get(), QLatin1String(f.Text)),
            QLatin1String(f.Fitted))
            << f.Type << " " << f.Text;
    item->SetDataType(nullptr);
    source->ReleaseTree();
    target->ReleaseTree();
}

TEST_F(PERCopyManagerTest, TheUsersExceptionsChooseAnotherCodeTowardTheirModelDefinition)
{
    const auto source = NewDefinition(QStringLiteral("Source"), {{"VARCHAR2", "VARCHAR", "4000"}});
    const auto target = NewDefinition(
        QStringLiteral("Target"), {{"int", "INT", ""}, {"text", "TEXT", ""}, {"varchar", "VARCHAR", "2000"}});
    const auto varchar2 = TypeNamed(source.get(), "VARCHAR2");
    const QString entry = QStringLiteral("  <DataTypeConversionException>\r\n"
                                         "    <IDDataType>%1</IDDataType>\r\n"
                                         "    <IDDestinationModelDefID>%2</IDDestinationModelDefID>\r\n"
                                         "    <Code>%3</Code>\r\n"
                                         "    <Param1>%4</Param1>\r\n"
                                         "    <Param2></Param2>\r\n"
                                         "  </DataTypeConversionException>\r\n");
    struct Case {
        const char* Name;
        QString Entries;
        const char* Type;
        const char* Param1;
    };
    const QString sourceId = com::GuidToString(varchar2->GetId());
    const QString targetId = com::GuidToString(target->GetId());
    const Case cases[] = {
        {"no file", QString(), "varchar", "100"},
        {"an exception toward the target", entry.arg(sourceId, targetId, "text", "7"), "text", "7"},
        {"an exception toward another definition",
         entry.arg(sourceId, com::GuidToString(com::CreateGuid()), "text", "7"), "varchar", "100"},
        {"the earlier of two",
         entry.arg(sourceId, targetId, "int", "") + entry.arg(sourceId, targetId, "text", ""), "int", ""},
        {"a code without counterpart falls back to the alternatives and the default",
         entry.arg(sourceId, targetId, "NONE", ""), "int", ""},
    };
    const auto model = NewModel(false);
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("C")});
    const auto item = com::Query<IPERDataTypeOwnerItem>(Column(table.get(), QStringLiteral("C")));
    const QString path = GetConversionExceptionsFileName();
    QDir().mkpath(QFileInfo(path).absolutePath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QFile::remove(path);
        if (!c.Entries.isNull()) {
            const QString text = QStringLiteral("<DataTypeConversionExceptions>\r\n") + c.Entries +
                                 QStringLiteral("</DataTypeConversionExceptions>\r\n");
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("\xFF\xFE");
            file.write(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
        }
        const auto conversion =
            Create<TConversionDTManager>(static_cast<IModelDef*>(source.get()),
                                         static_cast<IModelDef*>(target.get()), target->GetDataTypes().get());
        ASSERT_TRUE(conversion->ApplyToItemWithParams(varchar2->GetConversionDataType().get(),
                                                      varchar2->GetId(), QStringLiteral("100"), QString(),
                                                      item.get()));
        EXPECT_EQ(item->GetDataType()->GetName(), QLatin1String(c.Type));
        EXPECT_EQ(item->GetDataTypeParam1(), QLatin1String(c.Param1));
    }
    QFile::remove(path);
    item->SetDataType(nullptr);
    source->ReleaseTree();
    target->ReleaseTree();
}

TEST_F(PERCopyManagerTest, AColumnPastedOntoAnotherDefinitionTakesTheConvertedType)
{
    const auto sourceDefinition =
        NewDefinition(QStringLiteral("Source"), {{"VARCHAR2", "VARCHAR", "4000"}, {"NUMBER", "NUMBER", ""}});
    const auto targetDefinition =
        NewDefinition(QStringLiteral("Target"), {{"int", "INT", ""}, {"varchar", "VARCHAR", "255"}});
    GSourceDefinition = sourceDefinition.get();
    ModelFileServices().FindModelDef = [](const GUID& id) -> com::Ptr<IModelDef> {
        if (GSourceDefinition && id == GSourceDefinition->GetId())
            return com::Ptr<IModelDef>(static_cast<IModelDef*>(GSourceDefinition));
        return nullptr;
    };
    const auto source = NewModel(false);
    source->SetModelDef(static_cast<IModelDef*>(sourceDefinition.get()));
    const auto target = NewModel(false);
    target->SetModelDef(static_cast<IModelDef*>(targetDefinition.get()));
    const auto table =
        NewTable(source.get(), QStringLiteral("T"), {QStringLiteral("NAME"), QStringLiteral("QTY")});
    Column(table.get(), QStringLiteral("NAME"))
        ->SetDataType(TypeNamed(sourceDefinition.get(), "VARCHAR2").get());
    com::Query<IPERDataTypeOwnerItem>(Column(table.get(), QStringLiteral("NAME")))
        ->SetDataTypeParam1(QStringLiteral("1000"));
    Column(table.get(), QStringLiteral("QTY"))
        ->SetDataType(TypeNamed(sourceDefinition.get(), "NUMBER").get());

    ASSERT_FALSE(
        CopyObjectsToClipboard(AsBase(source.get()), {com::Query<IQuilBase>(table).get()}).isEmpty());
    ASSERT_EQ(PasteObjectsFromClipboard(AsBase(target.get())), TClipboardPasteResult::Pasted);
    const auto pasted = com::Query<IPEREntity>(target->GetEntities()->FindByName(QStringLiteral("T")));
    ASSERT_TRUE(pasted);
    const auto name = Column(pasted.get(), QStringLiteral("NAME"));
    ASSERT_TRUE(name->GetDataType());
    EXPECT_TRUE(
        com::SameObject(name->GetDataType().get(), TypeNamed(targetDefinition.get(), "varchar").get()));
    EXPECT_EQ(com::Query<IPERDataTypeOwnerItem>(name)->GetDataTypeParam1(), QStringLiteral("255"));
    // NUMBER has no counterpart: the target's default type (its first).
    const auto qty = Column(pasted.get(), QStringLiteral("QTY"));
    ASSERT_TRUE(qty->GetDataType());
    EXPECT_TRUE(com::SameObject(qty->GetDataType().get(), TypeNamed(targetDefinition.get(), "int").get()));

    for (const auto& model : {source, target}) {
        const auto tables = model->GetEntities();
        while (tables->GetCount() > 0)
            com::Query<IQuilBase>(tables->Get(0))->Delete();
        model->SetModelDef(nullptr);
    }
    sourceDefinition->ReleaseTree();
    targetDefinition->ReleaseTree();
}

} // namespace
