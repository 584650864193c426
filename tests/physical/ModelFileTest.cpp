// Physical model files (.zxp): what a model holds comes back after saving and loading, and the file
// written again is the same.

#include "TableFixture.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "model/Model.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/persistence/ModelFileServices.h"
#include "physical/CodeGenerator.h"
#include "physical/PERDatabaseDef.h"
#include "physical/Verificator2.h"
#include "physical/WorkingSet.h"
#include "physical/PERWorkSpaceIntf.h"
#include "model/workspace/WorkSpaceLineIntf.h"
#include "model/workspace/WorkSpaceObjectIntf.h"
#include "scripting/QuilAOVariant.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QFile>
#include <QRegularExpression>

using namespace phystest;

namespace {

IQuilBaseSerializable* Serializable(TPERModel* model)
{
    return static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model));
}

void SetProperty(IQuilBase* object, const char* name, const QuilAOVariant& value)
{
    com::Query<IQuilAO>(object)->SetPropertyValueByName(QLatin1String(name), value);
}

QuilAOVariant Property(IQuilBase* object, const char* name)
{
    QuilAOVariant value;
    com::Query<IQuilAO>(object)->GetPropertyValueByName(QLatin1String(name), value);
    return value;
}

QuilAOVariant Reference(IQuilBase* object)
{
    return QuilAODispatchValue(com::Query<IDispatch>(object).get());
}

com::Ptr<IQuilBase> ReferenceOf(const QuilAOVariant& value)
{
    return value.Type == QuilAOType::Dispatch ? com::Query<IQuilBase>(value.DispatchValue.get()) : nullptr;
}

com::Ptr<IQuilList> ListOf(const QuilAOVariant& value)
{
    return value.Type == QuilAOType::Dispatch ? com::Query<IQuilList>(value.DispatchValue.get()) : nullptr;
}

com::Ptr<IQuilBase> Named(IQuilList* list, const QString& name)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (list->Get(i)->GetName() == name) return com::Query<IQuilBase>(list->Get(i));
    return nullptr;
}

// Where two texts part, with some text around; empty when they are the same.
std::string FirstDifference(const QByteArray& a, const QByteArray& b)
{
    if (a == b) return std::string();
    qsizetype at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return "at " + std::to_string(at) + ":\n  " + a.mid(from, 200).toStdString() + "\n  " +
           b.mid(from, 200).toStdString();
}

// What the packages answer for a definition id once the file has been read: the reader's own look-up
// comes first and gets the definition the model was made with.
int GDefinitionLookups = 0;
IModelDef* GDefinitionAfterReading = nullptr;

com::Ptr<IModelDef> DefinitionAfterReading(const GUID& id)
{
    if (GDefinitionLookups++ == 0) return FindPackageModelDef(id);
    return com::Ptr<IModelDef>(GDefinitionAfterReading);
}

class PhysicalFileTest : public PhysicalTest {
protected:
    com::Ptr<TPERModel> Load(const QString& path)
    {
        const auto loaded = LoadModelXmlFile(nullptr, path);
        Keep(loaded.get());
        return AsPERModel(loaded.get());
    }

    // Saves, checks the file with xmllint, loads it, saves the loaded model and expects the same
    // file; answers the loaded model.
    com::Ptr<TPERModel> RoundTrip(TPERModel* model, const QString& name)
    {
        const QString first = testsupport::TempPath(QStringLiteral("models/") + name);
        const QString second = first + QStringLiteral(".again.zxp");
        try {
            EXPECT_TRUE(SaveModelXmlFile(Serializable(model), first));
        } catch (const EQuilException& e) {
            ADD_FAILURE() << e.ErrorText.toStdString() << ": " << e.Details.toStdString();
            return nullptr;
        }
        const auto lint = testsupport::XmlLint(first);
        EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
        const auto loaded = Load(first);
        if (!loaded) return nullptr;
        EXPECT_TRUE(SaveModelXmlFile(Serializable(loaded.get()), second));
        const QByteArray written = testsupport::ReadFile(first);
        const QByteArray again = testsupport::ReadFile(second);
        EXPECT_FALSE(written.isEmpty());
        EXPECT_EQ(FirstDifference(written, again), "") << first.toStdString();
        return loaded;
    }
};

} // namespace

TEST_F(PhysicalFileTest, AModelComesBackFromItsFile)
{
    const auto model = NewModel();
    model->SetName(QStringLiteral("Shop"));
    model->SetBeforeScript(QStringLiteral("-- before"));
    model->SetAfterScript(QStringLiteral("-- after"));

    const auto sales = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    com::Query<IPERBase>(sales)->SetComments(QStringLiteral("Orders & customers <all>"));
    com::Query<IPERBase>(sales)->SetNotes(QStringLiteral("line 1\r\nline 2"));
    sales->SetName(QStringLiteral("Trade"));
    const auto stock = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Stock"));

    const auto money =
        com::Query<IPERUserDataType>(model->CreateNewObject(PERObjectType::UserDataType, "money"));
    money->SetParam1Name(QStringLiteral("Precision"));
    money->SetParam1Min(QStringLiteral("1"));
    money->SetParam1Max(QStringLiteral("38"));
    money->SetParam1Default(QStringLiteral("18"));
    money->SetDontCheckParams(true);

    const auto sequence = model->CreateNewObject(51000, QStringLiteral("OrderNumbers"));
    SetProperty(sequence.get(), "StartWith", QuilAOIntegerValue(1000));
    SetProperty(sequence.get(), "Schema", Reference(sales.get()));
    const auto property = sequence->CreateNewObject(PERObjectType::ExtendedProperty, QStringLiteral("Owner"));
    com::Query<IPERExtendedProperty>(property)->SetValue(QStringLiteral("sales team"));

    const auto synonym = model->CreateNewObject(PERObjectType::Synonym, QStringLiteral("Inventory"));
    SetProperty(synonym.get(), "Target", Reference(stock.get()));

    const auto loaded = RoundTrip(model.get(), QStringLiteral("shop.zxp"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetName(), QStringLiteral("Shop"));
    EXPECT_EQ(loaded->GetBeforeScript(), QStringLiteral("-- before"));
    EXPECT_EQ(loaded->GetAfterScript(), QStringLiteral("-- after"));
    EXPECT_EQ(com::Identity(loaded->GetDatabaseDef().get()),
              com::Identity(static_cast<IPERDatabaseDef*>(Definition())));

    const auto trade = Named(loaded->GetSchemas().get(), QStringLiteral("Trade"));
    ASSERT_TRUE(trade);
    EXPECT_EQ(com::Query<IPERBase>(trade)->GetComments(), QStringLiteral("Orders & customers <all>"));
    EXPECT_EQ(com::Query<IPERBase>(trade)->GetNotes(), QStringLiteral("line 1\r\nline 2"));
    const auto log = loaded->GetRenamerLog();
    ASSERT_EQ(log->GetCount(), 1);
    EXPECT_EQ(log->GetName(0), QStringLiteral("Sales"));
    EXPECT_EQ(log->GetId(0), trade->GetId());

    const auto type =
        com::Query<IPERUserDataType>(Named(loaded->GetUserDataTypes().get(), QStringLiteral("money")));
    ASSERT_TRUE(type);
    EXPECT_EQ(type->GetParam1Name() + type->GetParam1Min() + type->GetParam1Max() + type->GetParam1Default(),
              QStringLiteral("Precision13818"));
    EXPECT_TRUE(type->GetDontCheckParams());

    const auto sequences = ListOf(Property(AsBase(loaded.get()), "Sequences"));
    ASSERT_TRUE(sequences);
    const auto orders = Named(sequences.get(), QStringLiteral("OrderNumbers"));
    ASSERT_TRUE(orders);
    EXPECT_EQ(orders->GetObjectType(), 51000);
    EXPECT_EQ(Property(orders.get(), "StartWith").IntValue, 1000);
    EXPECT_EQ(com::Identity(ReferenceOf(Property(orders.get(), "Schema")).get()), com::Identity(trade.get()));
    const auto properties = ListOf(Property(orders.get(), "Properties"));
    ASSERT_TRUE(properties);
    ASSERT_EQ(properties->GetCount(), 1);
    EXPECT_EQ(com::Query<IPERExtendedProperty>(properties->Get(0))->GetValue(), QStringLiteral("sales team"));
    // The qualified name comes back with the reference.
    EXPECT_EQ(com::Query<IPERCustomObjectNaming>(orders)->GetFullName(),
              QStringLiteral("Trade.OrderNumbers"));

    const auto inventory = Named(loaded->GetSynonyms().get(), QStringLiteral("Inventory"));
    ASSERT_TRUE(inventory);
    const auto target = com::Query<IPERSynonymTarget>(inventory)->GetTargetObject();
    ASSERT_TRUE(target);
    EXPECT_EQ(target->GetName(), QStringLiteral("Stock"));
}

TEST_F(PhysicalFileTest, VerificationSettingsComeBackFromTheFile)
{
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto verificator = model->CreateNewObjectInternal(PERObjectType::Verificator, false, true);
    ASSERT_TRUE(verificator);
    const auto workingSet = com::Query<IWorkingSet>(Named(model->GetWorkingSets().get(), "All Objects"));
    ASSERT_TRUE(workingSet);
    workingSet->AddIgnoredObjectType(PERObjectType::Synonym);
    workingSet->AddIgnoredObjectType(PERObjectType::UserDataType);
    workingSet->GetIgnoreList()->Add(schema.get());
    ASSERT_EQ(model->GetVerificators2()->GetCount(), 1);
    ASSERT_EQ(model->GetVerificators()->GetCount(), 1);
    EXPECT_TRUE(workingSet->IsIgnored(schema.get()));

    const auto loaded = RoundTrip(model.get(), QStringLiteral("verification.zxp"));
    ASSERT_TRUE(loaded);
    // First-generation verificators are obsolete: files do not keep them.
    EXPECT_EQ(loaded->GetVerificators()->GetCount(), 0);
    const auto loadedSet = com::Query<IWorkingSet>(Named(loaded->GetWorkingSets().get(), "All Objects"));
    ASSERT_TRUE(loadedSet);
    ASSERT_EQ(loadedSet->IgnoredObjectTypeCount(), 2);
    EXPECT_EQ(loadedSet->IgnoredObjectType(0), PERObjectType::Synonym);
    EXPECT_EQ(loadedSet->IgnoredObjectType(1), PERObjectType::UserDataType);
    const auto sales = Named(loaded->GetSchemas().get(), QStringLiteral("Sales"));
    EXPECT_TRUE(loadedSet->IsIgnored(sales.get()));
    const auto engine =
        dynamic_cast<TVerificator2*>(com::Query<IQuilBase>(loaded->GetVerificators2()->Get(0))->AsObject());
    ASSERT_TRUE(engine);
    EXPECT_EQ(com::Identity(engine->GetWorkingSet().get()), com::Identity(loadedSet.get()));
}

// A file written by hand, with a generator, a verificator and working sets that reference each
// other and the model's objects, loads and is written back as it was.
TEST_F(PhysicalFileTest, AHandMadeFileSavesBackUnchanged)
{
    const QString source = testsupport::FixturePath(QStringLiteral("physical/verification.zxp"));
    const auto loaded = Load(source);
    ASSERT_TRUE(loaded);
    const QString again = testsupport::TempPath(QStringLiteral("models/verification.again.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(Serializable(loaded.get()), again));
    EXPECT_EQ(FirstDifference(testsupport::ReadFile(source), testsupport::ReadFile(again)), "");
    const auto lint = testsupport::XmlLint(again);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();

    const auto generator = loaded->GetDefaultCodeGenerator();
    ASSERT_TRUE(generator);
    EXPECT_EQ(generator->GetObjectType(), 2027);
    EXPECT_EQ(QuilAOVariantText(Property(generator.get(), "Terminator")), QStringLiteral(";"));
    EXPECT_TRUE(Property(generator.get(), "UseQuotations").BooleanValue());

    ASSERT_EQ(loaded->GetVerificators2()->GetCount(), 1);
    const auto engine =
        dynamic_cast<TVerificator2*>(com::Query<IQuilBase>(loaded->GetVerificators2()->Get(0))->AsObject());
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->GetDisabledTests(), QStringLiteral("\"12\"\"40\""));
    const auto all = com::Query<IWorkingSet>(Named(loaded->GetWorkingSets().get(), "All Objects"));
    ASSERT_TRUE(all);
    EXPECT_EQ(com::Identity(engine->GetWorkingSet().get()), com::Identity(all.get()));
    ASSERT_EQ(all->IgnoredObjectTypeCount(), 2);
    EXPECT_EQ(all->IgnoredObjectType(1), PERObjectType::Schema);
    const auto sales = Named(loaded->GetSchemas().get(), QStringLiteral("Sales"));
    ASSERT_TRUE(sales);
    EXPECT_TRUE(all->IsIgnored(sales.get()));
}

// Every object a model makes or loads is in its index of all objects, and leaves it when deleted.
TEST_F(PhysicalFileTest, EveryObjectIsInTheModelsIndex)
{
    const auto indexed = [](TPERModel* model, IQuilBase* object) {
        return com::Identity(model->GetAllObjects()->GetById(object->GetId()).get()) == com::Identity(object);
    };
    const auto model = NewModel();
    const auto schema = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Sales"));
    const auto synonym = model->CreateNewObject(PERObjectType::Synonym, QStringLiteral("Orders"));
    const auto type = model->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money"));
    const auto sequence = model->CreateNewObject(51000, QStringLiteral("Counter"));
    const auto property = sequence->CreateNewObject(PERObjectType::ExtendedProperty, QStringLiteral("Owner"));
    const auto spare = model->CreateNewObject(PERObjectType::Schema, QStringLiteral("Spare"));
    const std::vector<com::Ptr<IQuilBase>> made = {schema,
                                                   synonym,
                                                   type,
                                                   sequence,
                                                   property,
                                                   model->GetDefaultCodeGenerator(),
                                                   com::Query<IQuilBase>(model->GetWorkingSets()->Get(0)),
                                                   com::Query<IQuilBase>(model->GetRenamerLog())};
    for (const auto& object : made) {
        ASSERT_TRUE(object);
        EXPECT_TRUE(indexed(model.get(), object.get())) << object->GetObjectType();
    }
    const GUID spareId = spare->GetId();
    ASSERT_TRUE(model->GetAllObjects()->GetById(spareId));
    spare->Delete();
    EXPECT_FALSE(model->GetAllObjects()->GetById(spareId));

    const auto loaded = RoundTrip(model.get(), QStringLiteral("index.zxp"));
    ASSERT_TRUE(loaded);
    for (const auto& object : made) {
        const auto found = loaded->GetAllObjects()->GetById(object->GetId());
        ASSERT_TRUE(found) << object->GetObjectType();
        EXPECT_EQ(com::Query<IQuilBase>(found)->GetObjectType(), object->GetObjectType());
    }
    EXPECT_FALSE(loaded->GetAllObjects()->GetById(spareId));
}

// Damaged copies of the hand-made file: what cannot be read is an error of the load; references to
// objects the file does not hold stay unresolved and are written again.
TEST_F(PhysicalFileTest, DamagedSettingsLoadOrFailCleanly)
{
    const QByteArray good =
        testsupport::ReadFile(testsupport::FixturePath(QStringLiteral("physical/verification.zxp")));
    ASSERT_FALSE(good.isEmpty());
    const QString path = testsupport::TempPath(QStringLiteral("models/damaged.zxp"));
    const auto write = [&path, &good](const char* from, const char* to) {
        QByteArray text = good;
        EXPECT_TRUE(text.contains(from)) << from;
        text.replace(from, to);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    };
    const auto saveAgain = [this, &path](TPERModel* model) {
        const QString again = path + QStringLiteral(".again.zxp");
        try {
            EXPECT_TRUE(SaveModelXmlFile(Serializable(model), again));
        } catch (const EQuilException& e) {
            ADD_FAILURE() << e.ErrorText.toStdString() << ": " << e.Details.toStdString();
        }
        return testsupport::ReadFile(again);
    };

    struct Broken {
        const char* Name;
        const char* From;
        const char* To;
    };
    const Broken broken[] = {
        {"type no number", "<OT>2033</OT>", "<OT>abc</OT>"},
        {"id no GUID", "<IgnoreList><Id>{7E570000-0000-4000-8000-00000000A009}</Id>",
         "<IgnoreList><Id>x</Id>"},
        {"unique list among generators", "ObjectType=\"2027\"", "ObjectType=\"1049\""},
        {"conflict as verificator", "ObjectType=\"1245\"", "ObjectType=\"1246\""},
    };
    for (const Broken& c : broken) {
        write(c.From, c.To);
        EXPECT_THROW(Load(path), EQuilException) << c.Name;
    }

    const char* const kUnknown = "{7E570000-0000-4000-8000-00000000FFFF}";
    write("<WorkingSet><Id>{7E570000-0000-4000-8000-00000000A006}</Id>",
          "<WorkingSet><Id>{7E570000-0000-4000-8000-00000000FFFF}</Id>");
    auto loaded = Load(path);
    ASSERT_TRUE(loaded);
    auto* engine =
        dynamic_cast<TVerificator2*>(com::Query<IQuilBase>(loaded->GetVerificators2()->Get(0))->AsObject());
    ASSERT_TRUE(engine);
    EXPECT_FALSE(engine->GetWorkingSet());
    EXPECT_FALSE(saveAgain(loaded.get()).isEmpty());

    write("<IgnoreList><Id>{7E570000-0000-4000-8000-00000000A009}</Id>",
          "<IgnoreList><Id>{7E570000-0000-4000-8000-00000000FFFF}</Id>");
    loaded = Load(path);
    ASSERT_TRUE(loaded);
    auto all = com::Query<IWorkingSet>(Named(loaded->GetWorkingSets().get(), "All Objects"));
    ASSERT_TRUE(all);
    // The unresolved entry stays in the list and goes back to the file.
    EXPECT_EQ(all->GetIgnoreList()->GetCount(), 1);
    EXPECT_FALSE(all->IsIgnored(AsBase(loaded.get())));
    const QByteArray again = saveAgain(loaded.get());
    EXPECT_TRUE(again.contains(QByteArray("<IgnoreList><Id>") + kUnknown)) << again.toStdString();

    // Other elements among the ignored types are passed over.
    write("<IgnoreClasse><OT>2033</OT></IgnoreClasse>", "<Other><OT>2033</OT></Other>");
    loaded = Load(path);
    ASSERT_TRUE(loaded);
    all = com::Query<IWorkingSet>(Named(loaded->GetWorkingSets().get(), "All Objects"));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->IgnoredObjectTypeCount(), 1);
    EXPECT_EQ(all->IgnoredObjectType(0), PERObjectType::Schema);
}

TEST_F(PhysicalFileTest, TablesKeysAndRelationshipsComeBackFromTheFile)
{
    const auto model = NewModel();
    const auto parent =
        NewTable(model.get(), QStringLiteral("ORDERS"), {QStringLiteral("ID"), QStringLiteral("NO")});
    const auto child = NewTable(model.get(), QStringLiteral("LINES"), {QStringLiteral("POS")});
    AddKeyColumns(PrimaryKeyOf(parent.get()).get(), {QStringLiteral("ID"), QStringLiteral("NO")});
    AddKeyColumns(PrimaryKeyOf(child.get()).get(), {QStringLiteral("POS")});
    const auto alternate = parent->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK_NO"));
    AddKeyColumns(alternate.get(), {QStringLiteral("NO")});
    const auto index = parent->CreateNewObject(PERObjectType::Index, QStringLiteral("IX_NO"));
    com::Query<IPERIndex>(index)->SetUnique(true);
    const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
    com::Query<IPERKeyRelationItem>(item)->SetAttribute(Column(parent.get(), QStringLiteral("NO")).get());
    Column(parent.get(), QStringLiteral("NO"))->LinkObject(item.get(), QByteArray(), 0);
    const auto relation = Relate(model.get(), parent.get(), child.get(), true);
    relation->SetRefIntegrityParentDelete(2);

    const auto loaded = RoundTrip(model.get(), QStringLiteral("tables.zxp"));
    ASSERT_TRUE(loaded);
    const auto lines = com::Query<IPEREntity>(Named(loaded->GetEntities().get(), QStringLiteral("LINES")));
    const auto orders = com::Query<IPEREntity>(Named(loaded->GetEntities().get(), QStringLiteral("ORDERS")));
    ASSERT_TRUE(lines && orders);
    EXPECT_EQ(NamesOf(lines->GetAttributes().get()), (QStringList{"POS", "ID", "NO"}));
    EXPECT_EQ(PrimaryKeyColumns(lines.get()), (QStringList{"POS", "ID", "NO"}));
    EXPECT_EQ(PrimaryKeyColumns(orders.get()), (QStringList{"ID", "NO"}));
    ASSERT_EQ(loaded->GetRelations()->GetCount(), 1);
    const auto back = com::Query<IPERRelation>(loaded->GetRelations()->Get(0));
    EXPECT_EQ(PairsOf(back.get()), (QStringList{"ID>ID", "NO>NO"}));
    EXPECT_TRUE(back->GetIdentifying());
    EXPECT_EQ(back->GetRefIntegrityParentDelete(), 2);
    EXPECT_TRUE(com::SameObject(back->GetKey().get(), orders->GetPK().get()));
    EXPECT_TRUE(com::SameObject(back->GetParentEntity().get(), orders.get()));
    EXPECT_EQ(orders->GetKeys()->GetCount(), 2);
    EXPECT_EQ(NamesOf(orders->GetIndexes().get()), QStringList{"IX_NO"});
    // The back references come back too.
    const auto id = Column(orders.get(), QStringLiteral("ID"));
    EXPECT_EQ(id->GetChildAttributeCount(), 1);
    EXPECT_EQ(id->GetKeyConstraintItems()->GetCount(), 1);
    EXPECT_EQ(Column(lines.get(), QStringLiteral("ID"))->GetParentAttribute(0)->GetName(),
              QStringLiteral("ID"));
    EXPECT_EQ(orders->GetPK()->GetRelations()->GetCount(), 1);
}

namespace {

// Saves the model, changes the file text and loads it again.
class HandMadeFile {
public:
    explicit HandMadeFile(const QString& name) : Path(testsupport::TempPath(QStringLiteral("models/") + name))
    {
    }
    void Save(TPERModel* model)
    {
        ASSERT_TRUE(SaveModelXmlFile(Serializable(model), Path));
        Text = QString::fromUtf8(testsupport::ReadFile(Path));
    }
    void Replace(const QString& pattern, const QString& with)
    {
        const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
        ASSERT_TRUE(Text.contains(expression)) << pattern.toStdString();
        Text.replace(expression, with);
        testsupport::WriteFile(Path, Text.toUtf8());
    }
    QString Path;
    QString Text;
};

QStringList LogSince(int from)
{
    QStringList texts;
    for (std::int32_t i = from; i < GlobalLog->GetCount(); ++i)
        texts << GlobalLog->GetShortText(i);
    return texts;
}

} // namespace

TEST_F(PhysicalFileTest, AFileWithAnIdentifyingCycleLoads)
{
    const auto model = NewModel();
    const auto a = NewTable(model.get(), QStringLiteral("A"), {QStringLiteral("A_ID")});
    const auto b = NewTable(model.get(), QStringLiteral("B"), {QStringLiteral("B_ID")});
    AddKeyColumns(PrimaryKeyOf(a.get()).get(), {QStringLiteral("A_ID")});
    AddKeyColumns(PrimaryKeyOf(b.get()).get(), {QStringLiteral("B_ID")});
    Relate(model.get(), a.get(), b.get(), true);
    Relate(model.get(), b.get(), a.get(), false);
    HandMadeFile file(QStringLiteral("cycle.zxp"));
    file.Save(model.get());
    file.Replace(QStringLiteral("<Identifying>(0|False)</Identifying>"),
                 QStringLiteral("<Identifying>1</Identifying>"));
    const auto loaded = Load(file.Path);
    ASSERT_TRUE(loaded);
    const auto la = com::Query<IPEREntity>(Named(loaded->GetEntities().get(), QStringLiteral("A")));
    const auto lb = com::Query<IPEREntity>(Named(loaded->GetEntities().get(), QStringLiteral("B")));
    // The walk meets the cycle and ends.
    EXPECT_FALSE(loaded->CheckIdentifyingNoCycle(la->GetId(), lb->GetId()));
    EXPECT_FALSE(loaded->CheckIdentifyingNoCycle(lb->GetId(), la->GetId()));
    const auto c = NewTable(loaded.get(), QStringLiteral("C"), {});
    EXPECT_TRUE(loaded->CheckIdentifyingNoCycle(la->GetId(), c->GetId()));
}

TEST_F(PhysicalFileTest, TheRepairMendsRelationshipsOfHandMadeFiles)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID"), QStringLiteral("NO")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("X")});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID"), QStringLiteral("NO")});
    const auto relation = Relate(model.get(), p.get(), c.get(), false);
    relation->SetName(QStringLiteral("R1"));
    HandMadeFile file(QStringLiteral("repair.zxp"));
    file.Save(model.get());
    // The relationship loses its key.
    file.Replace(QStringLiteral("<Key><Id>[^<]*</Id></Key>"), QString());
    auto loaded = Load(file.Path);
    ASSERT_TRUE(loaded);
    auto back = com::Query<IPERRelation>(loaded->GetRelations()->Get(0));
    EXPECT_FALSE(back->GetKey());
    int from = GlobalLog->GetCount();
    loaded->Repair();
    ASSERT_TRUE(back->GetKey());
    EXPECT_TRUE(
        LogSince(from).contains(QStringLiteral("Key %1 from Entity P has been added in Relationship R1")
                                    .arg(back->GetKey()->GetName())))
        << LogSince(from).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(PairsOf(back.get()), (QStringList{"ID>ID", "NO>NO"}));
    // The items list only their own foreign keys after the repair.
    const auto items = back->GetKey()->GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        EXPECT_EQ(com::Query<IPERKeyRelationItem>(items->Get(i))->GetForeignKeys()->GetCount(), 1) << i;

    // A foreign key whose parent column is not in the key is empty and goes.
    file.Save(model.get());
    const auto id = Column(p.get(), QStringLiteral("ID"));
    const auto name = Column(p.get(), QStringLiteral("NO"));
    file.Replace(QStringLiteral("<AttrParent><Id>%1</Id></AttrParent>").arg(com::GuidToString(name->GetId())),
                 QStringLiteral("<AttrParent><Id>%1</Id></AttrParent>").arg(com::GuidToString(id->GetId())));
    loaded = Load(file.Path);
    back = com::Query<IPERRelation>(loaded->GetRelations()->Get(0));
    from = GlobalLog->GetCount();
    loaded->Repair();
    EXPECT_TRUE(
        LogSince(from).contains(QStringLiteral("Empty Foreign Key has been deleted in Relationship \"R1\".")))
        << LogSince(from).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(back->GetForeignKeys()->GetCount(), 1);
}

TEST_F(PhysicalFileTest, AModelWithTwoDiagramsComesBackFromItsFile)
{
    const auto model = NewModel();
    const auto first = com::Query<IWorkSpace>(model->AddWorkSpace(QStringLiteral("All tables")));
    const auto customer = NewTable(model.get(), QStringLiteral("CUSTOMER"), {QStringLiteral("CUST_ID")});
    AddKeyColumns(PrimaryKeyOf(customer.get()).get(), {QStringLiteral("CUST_ID")});
    const auto orders = NewTable(model.get(), QStringLiteral("ORDERS"), {QStringLiteral("ORDER_ID")});
    const auto relation = Relate(model.get(), customer.get(), orders.get(), false);
    const auto view = model->CreateNewObject(PERObjectType::View, QStringLiteral("OPEN_ORDERS"));
    model->CreateLinkObjectNotify(orders.get(), view.get(), nullptr, PERObjectType::RelationView);
    const auto second = com::Query<IWorkSpace>(model->NewWorkSpace(QStringLiteral("Orders only")));
    const auto shape = second->NewWorkSpaceShape(PERObjectType::ShapeEntity, orders.get());
    shape->SetShapeLeft(1500);
    SetProperty(shape.get(), "DisplayTypes", QuilAOBooleanValue(true));
    SetProperty(second.get(), "Notation", QuilAOIntegerValue(1));
    const auto line = first->FindLineByParentBaseId(relation->GetId());
    ASSERT_TRUE(line);
    line->AddPoint(QPoint(100, 200));
    SetProperty(line.get(), "NamePositionX", QuilAOIntegerValue(-40));
    ASSERT_EQ(first->GetShapeCount(), 3);
    ASSERT_EQ(first->GetLineCount(), 2);

    const auto loaded = RoundTrip(model.get(), QStringLiteral("diagrams.zxp"));
    ASSERT_TRUE(loaded);
    const auto workSpaces = loaded->GetWorkSpaces();
    ASSERT_EQ(workSpaces->GetCount(), 2);
    const auto all = com::Query<IPERWorkSpace>(workSpaces->Get(0));
    const auto only = com::Query<IPERWorkSpace>(workSpaces->Get(1));
    ASSERT_TRUE(all && only);
    EXPECT_TRUE(all->GetAutoFill());
    EXPECT_EQ(only->GetNotation(), 1);
    EXPECT_EQ(all->GetShapeCount(), 3);
    ASSERT_EQ(all->GetLineCount(), 2);
    const auto loadedLine = all->FindLineByParentBaseId(relation->GetId());
    ASSERT_TRUE(loadedLine);
    EXPECT_EQ(loadedLine->GetObjectType(), PERObjectType::LineRelation);
    EXPECT_EQ(com::Query<IWorkSpaceLineNamePositionSupport>(loadedLine)->GetNamePositionX(), -40);
    EXPECT_EQ(loadedLine->GetParentBase()->GetId(), relation->GetId());
    EXPECT_EQ(loadedLine->GetWorkSpaceShape1()->GetParentBaseId(), customer->GetId());
    ASSERT_EQ(only->GetShapeCount(), 1);
    EXPECT_EQ(only->GetShape(0)->GetShapeLeft(), 1500);
    EXPECT_TRUE(com::Query<IWorkSpaceShapePEREntity>(only->GetShape(0))->GetDisplayTypes());
}

TEST_F(PhysicalFileTest, LoadingBindsTheModelToTheDefinitionThePackagesHoldAfterReading)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("C")});
    const auto type = Column(table.get(), QStringLiteral("C"))->GetDataType();
    ASSERT_TRUE(type);
    const QString path = testsupport::TempPath(QStringLiteral("models/rebound.zxp"));
    ASSERT_TRUE(SaveModelXmlFile(Serializable(model.get()), path));

    // The packages were read again: a definition of the same id, with its own data type objects.
    const auto reloaded = Create<TPERDatabaseDef>(nullptr, QByteArray());
    reloaded->SetId(kTestPlatformId);
    reloaded->SetName(QStringLiteral("Reloaded"));
    const auto reloadedType = reloaded->CreateNewObjectInternal(PERObjectType::DataType, false, true);
    reloadedType->SetId(com::Query<IQuilBase>(type)->GetId());
    reloadedType->SetName(com::Query<IQuilBase>(type)->GetName());

    struct Case {
        const char* Name;
        IModelDef* Answer; // what the packages answer after reading
        IModelDef* Bound;
        IUnknown* ColumnType;
    };
    const Case cases[] = {
        {"reloaded", static_cast<IModelDef*>(reloaded.get()), static_cast<IModelDef*>(reloaded.get()),
         reloadedType.get()},
        // A definition the packages no longer know leaves the model on the one it was read with.
        {"gone", nullptr, static_cast<IModelDef*>(Definition()), type.get()},
    };
    struct Restore {
        decltype(ModelFileServices().FindModelDef) Previous = ModelFileServices().FindModelDef;
        com::Ptr<TPERDatabaseDef> Definition;
        ~Restore()
        {
            ModelFileServices().FindModelDef = Previous;
            GDefinitionAfterReading = nullptr;
            Definition->ReleaseTree();
        }
    } restore{ModelFileServices().FindModelDef, reloaded};
    ModelFileServices().FindModelDef = &DefinitionAfterReading;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        GDefinitionLookups = 0;
        GDefinitionAfterReading = c.Answer;
        const auto loaded = AsPERModel(LoadModelXmlFile(nullptr, path).get());
        ASSERT_TRUE(loaded);
        struct Release {
            TPERModel* Model;
            ~Release() { Model->ReleaseTree(); }
        } release{loaded.get()};
        EXPECT_GE(GDefinitionLookups, 2);
        EXPECT_TRUE(com::SameObject(loaded->GetModelDef().get(), c.Bound));
        EXPECT_EQ(loaded->GetModelDefId(), kTestPlatformId);
        // The objects look for their references in the definition bound again.
        const auto column = Column(
            com::Query<IPEREntity>(loaded->GetEntities()->FindByName(QStringLiteral("T"))).get(),
            QStringLiteral("C"));
        ASSERT_TRUE(column);
        EXPECT_TRUE(com::SameObject(column->GetDataType().get(), c.ColumnType));
    }
}
