// Copy and paste of tables: within a model, into a second model on the same definition through
// transfer text, and into a transfer wrapper (copies that keep their ids). Copied relationships refer
// to the copied key and their foreign keys to the copied columns and key items; relationships to
// tables outside the copied set stay behind; nothing of a copy points back into the source; a paste
// is one undo step; a pasted model's tables run on SQLite with foreign keys on.

#include "ViewFixture.h"

#include "core/ClipboardText.h"
#include "core/QuilLog.h"
#include "model/CopyManagerIntf.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "model/QuilTestCase.h"
#include "model/copy/ClipboardCopy.h"
#include "physical/PERCopyNames.h"
#include "tests/support/DatabaseServers.h"
#include "tests/support/FakeClipboard.h"

#include <QTemporaryDir>

#include <functional>
#include <set>

using namespace phystest;

namespace {

std::string Lines(const QStringList& lines)
{
    return lines.join(QLatin1Char('\n')).toStdString();
}

bool Same(IUnknown* a, IUnknown* b)
{
    return com::Identity(a) == com::Identity(b);
}

bool Holds(IQuilList* list, IUnknown* object)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        if (Same(list->Get(i).get(), object)) return true;
    return false;
}

com::Ptr<IPEREntity> TableNamed(TPERModel* model, const QString& name)
{
    return com::Query<IPEREntity>(model->GetEntities()->FindByName(name));
}

// Each relationship as "parent>child:Identifying" with its pairs, sorted.
QStringList RelationshipsOf(TPERModel* model)
{
    QStringList result;
    const auto relations = model->GetRelations();
    for (int i = 0; i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(relations->Get(i));
        result << relation->GetParentEntity()->GetName() + QLatin1Char('>') +
                      relation->GetChildEntity()->GetName() +
                      (relation->GetIdentifying() ? QStringLiteral(":I ") : QStringLiteral(":N ")) +
                      PairsOf(relation.get()).join(QLatin1Char(','));
    }
    std::sort(result.begin(), result.end());
    return result;
}

// What does not hold together in the model's relationships: a foreign key whose columns are not
// in the relationship's tables, whose key item is not of the relationship's key or names another
// column, or that a column, a key item or the key does not list back.
QStringList BrokenLinksOf(TPERModel* model)
{
    QStringList broken;
    const auto relations = model->GetRelations();
    for (int i = 0; i < relations->GetCount(); ++i) {
        const auto relation = com::Query<IPERRelation>(relations->Get(i));
        const QString name = relation->GetName();
        const auto key = relation->GetKey();
        if (!key || !Same(key->GetOwner().get(), relation->GetParentEntity().get()))
            broken << name + QStringLiteral(": key");
        else if (!Holds(key->GetRelations().get(), relation.get()))
            broken << name + QStringLiteral(": key does not list it");
        const auto foreignKeys = relation->GetForeignKeys();
        for (int j = 0; j < foreignKeys->GetCount(); ++j) {
            const auto foreignKey = com::Query<IPERForeignKey>(foreignKeys->Get(j));
            const auto parent = foreignKey->GetParentAttribute();
            const auto child = foreignKey->GetChildAttribute();
            const auto item = foreignKey->GetKeyItem();
            if (!parent || !Same(parent->GetOwner().get(), relation->GetParentEntity().get()))
                broken << name + QStringLiteral(": parent column");
            else if (!Holds(parent->GetRelationPKItems().get(), foreignKey.get()))
                broken << name + QStringLiteral(": parent column does not list it");
            if (!child || !Same(child->GetOwner().get(), relation->GetChildEntity().get()))
                broken << name + QStringLiteral(": child column");
            else if (!Holds(child->GetRelationFKItems().get(), foreignKey.get()))
                broken << name + QStringLiteral(": child column does not list it");
            if (!item || !key || !Same(item->GetOwner().get(), key.get()) ||
                !Same(item->GetAttribute().get(), parent.get()))
                broken << name + QStringLiteral(": key item");
            else if (!Holds(item->GetForeignKeys().get(), foreignKey.get()))
                broken << name + QStringLiteral(": key item does not list it");
        }
    }
    return broken;
}

// The ids of every object of the model's tree.
std::set<GUID> IdsOf(IQuilBase* model)
{
    std::set<GUID> ids;
    TBase::WalkTree(model, nullptr, [&ids](IQuilBase* object, void*, bool&) { ids.insert(object->GetId()); });
    return ids;
}

class TableCopyTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        FOldClipboard = SetClipboardPort(std::make_unique<testsupport::FakeClipboard>());
    }
    void TearDown() override
    {
        ModelBaseServices().GetUndoSteps = nullptr;
        SetClipboardPort(std::move(FOldClipboard));
        PhysicalTest::TearDown();
    }

    // P (ID, NO, NAME): primary key (ID, NO), alternate key AK_NAME (NAME), index IX_NAME, a
    // self-relationship; C (POS) identifying child of P; D (X) non-identifying child of C; E (Y)
    // child of P through the alternate key.
    com::Ptr<TPERModel> MakeFixture()
    {
        auto model = NewModel();
        const auto p =
            NewCaptionedTable(model.get(), QStringLiteral("P"),
                              {QStringLiteral("ID"), QStringLiteral("NO"), QStringLiteral("NAME")});
        const auto c = NewCaptionedTable(model.get(), QStringLiteral("C"), {QStringLiteral("POS")});
        const auto d = NewCaptionedTable(model.get(), QStringLiteral("D"), {QStringLiteral("X")});
        const auto e = NewCaptionedTable(model.get(), QStringLiteral("E"), {QStringLiteral("Y")});
        AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID"), QStringLiteral("NO")});
        AddKeyColumns(PrimaryKeyOf(c.get()).get(), {QStringLiteral("POS")});
        AddKeyColumns(PrimaryKeyOf(d.get()).get(), {QStringLiteral("X")});
        AddKeyColumns(PrimaryKeyOf(e.get()).get(), {QStringLiteral("Y")});
        const auto alternate = p->CreateNewObject(PERObjectType::KeyConstraint, QStringLiteral("AK_NAME"));
        com::Query<IPERKeyConstraint>(alternate)->SetInVisible(false);
        AddKeyColumns(alternate.get(), {QStringLiteral("NAME")});
        const auto index = p->CreateNewObject(PERObjectType::Index, QStringLiteral("IX_NAME"));
        const auto item = index->CreateNewObject(PERObjectType::IndexItem, QString());
        com::Query<IPERKeyRelationItem>(item)->SetAttribute(Column(p.get(), QStringLiteral("NAME")).get());
        Column(p.get(), QStringLiteral("NAME"))->LinkObject(item.get(), QByteArray(), 0);
        Relate(model.get(), p.get(), c.get(), true);
        Relate(model.get(), c.get(), d.get(), false);
        Relate(model.get(), p.get(), p.get(), false);
        model->SetPresetKey(alternate.get());
        Relate(model.get(), p.get(), e.get(), false);
        model->SetPresetKey(nullptr);
        return model;
    }

    // A table as the user makes one: captions as the names, a visible primary key.
    com::Ptr<IPEREntity> NewCaptionedTable(TPERModel* model, const QString& name, const QStringList& columns)
    {
        const auto table = NewTable(model, name, columns);
        com::Query<ICaptionSupport>(table)->SetCaption(name);
        for (const QString& column : columns)
            com::Query<ICaptionSupport>(Column(table.get(), column))->SetCaption(column);
        com::Query<IPERKeyConstraint>(table->GetPK())->SetInVisible(false);
        return table;
    }

    // The named tables and every relationship (the copy keeps those among the tables). The model
    // holds the objects.
    static std::vector<IQuilBase*> Selection(TPERModel* model, const QStringList& tables)
    {
        std::vector<IQuilBase*> objects;
        for (const QString& name : tables)
            objects.push_back(com::Query<IQuilBase>(model->GetEntities()->FindByName(name)).get());
        const auto relations = model->GetRelations();
        for (int i = 0; i < relations->GetCount(); ++i)
            objects.push_back(com::Query<IQuilBase>(relations->Get(i)).get());
        return objects;
    }

    QStringList Failures(IQuilBase* model)
    {
        const int before = GlobalLog->GetCount();
        const auto suite =
            com::Query<IQuilTestSuite>(com::Query<ITestSuiteSupport>(model)->CreateTestSuite());
        if (suite) suite->Run();
        QStringList failures;
        for (int i = before; i < GlobalLog->GetCount(); ++i) {
            const QString shortText = GlobalLog->GetShortText(i);
            if (shortText != QLatin1String("Test Start") && shortText != QLatin1String("Test End"))
                failures << shortText + QStringLiteral(": ") + GlobalLog->GetLongText(i);
        }
        return failures;
    }

    static com::Ptr<IHistoryManager> HistoryOf(TPERModel* model)
    {
        ModelBaseServices().GetUndoSteps = [] { return 50; };
        return com::Query<_IQuilBaseInternal>(AsBase(model))->GetHistoryManager();
    }

private:
    std::unique_ptr<IClipboardPort> FOldClipboard;
};

TEST_F(TableCopyTest, CopiesWithinTheModelKeepTheirRelationshipsAmongThemselves)
{
    struct Case {
        const char* Name;
        QStringList Tables;
        QStringList Added; // the relationships the copy adds
    };
    const Case cases[] = {
        {"parent and identifying child",
         {"P", "C"},
         {"P1>C1:I ID>ID,NO>NO", "P1>P1:N ID>Parent_ID,NO>Parent_NO"}},
        {"a chain of three",
         {"P", "C", "D"},
         {"C1>D1:N POS>POS,ID>ID,NO>NO", "P1>C1:I ID>ID,NO>NO", "P1>P1:N ID>Parent_ID,NO>Parent_NO"}},
        {"alternate key", {"P", "E"}, {"P1>E1:N NAME>NAME", "P1>P1:N ID>Parent_ID,NO>Parent_NO"}},
        {"a child alone keeps its columns, not the relationship", {"C"}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto model = MakeFixture();
        const auto sourceIds = IdsOf(AsBase(model.get()));
        QStringList before = RelationshipsOf(model.get());
        const int logged = model->GetRenamerLog()->GetCount();
        const auto manager = model->CreateCopyManager();
        for (IQuilBase* object : Selection(model.get(), c.Tables))
            manager->AddObject(object);
        manager->Paste(AsBase(model.get()));

        QStringList expected = before + c.Added;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Lines(RelationshipsOf(model.get())), Lines(expected));
        EXPECT_EQ(Lines(BrokenLinksOf(model.get())), "");
        EXPECT_EQ(Lines(Failures(AsBase(model.get()))), "");
        // The copies are named apart and leave no renamer-log entry.
        EXPECT_EQ(model->GetRenamerLog()->GetCount(), logged);
        for (const QString& table : c.Tables) {
            const auto copy = TableNamed(model.get(), table + QLatin1Char('1'));
            ASSERT_TRUE(copy) << table.toStdString();
            EXPECT_EQ(com::Query<ICaptionSupport>(copy)->GetCaption(), table + QLatin1Char('1'));
            EXPECT_EQ(Lines(PrimaryKeyColumns(copy.get())),
                      Lines(PrimaryKeyColumns(TableNamed(model.get(), table).get())));
            ASSERT_TRUE(copy->GetPK());
            EXPECT_TRUE(Same(copy->GetPK()->GetOwner().get(), copy.get()));
            // Every key and index item names a column of the copy.
            const auto keys = copy->GetKeysAndIndexes();
            for (int i = 0; i < keys->GetCount(); ++i) {
                const auto items = com::Query<IPERKeyRelation>(keys->Get(i))->GetItems();
                for (int j = 0; j < items->GetCount(); ++j) {
                    const auto attribute = com::Query<IPERKeyRelationItem>(items->Get(j))->GetAttribute();
                    ASSERT_TRUE(attribute);
                    EXPECT_TRUE(Same(attribute->GetOwner().get(), copy.get()));
                    EXPECT_TRUE(Holds(attribute->GetKeyConstraintItems().get(), items->Get(j).get()) ||
                                Holds(attribute->GetIndexItems().get(), items->Get(j).get()));
                }
            }
            // Each column refers only to foreign keys of the copies.
            const auto columns = copy->GetAttributes();
            for (int i = 0; i < columns->GetCount(); ++i) {
                const auto column = com::Query<IPERAttribute>(columns->Get(i));
                for (IQuilList* list :
                     {column->GetRelationFKItems().get(), column->GetRelationPKItems().get()})
                    for (int j = 0; j < list->GetCount(); ++j)
                        EXPECT_EQ(sourceIds.count(list->Get(j)->GetId()), 0u)
                            << column->GetName().toStdString();
            }
        }
    }
}

TEST_F(TableCopyTest, APastedModelRunsOnSQLiteWithTheSamePairs)
{
    const auto source = MakeFixture();
    const auto target = NewModel();
    const QString text =
        CopyObjectsToClipboard(AsBase(source.get()), Selection(source.get(), {"P", "C", "D", "E"}));
    ASSERT_FALSE(text.isEmpty());
    ASSERT_EQ(PasteObjectsFromClipboard(AsBase(target.get())), TClipboardPasteResult::Pasted);

    EXPECT_EQ(Lines(RelationshipsOf(target.get())), Lines(RelationshipsOf(source.get())));
    EXPECT_EQ(Lines(BrokenLinksOf(target.get())), "");
    EXPECT_EQ(Lines(Failures(AsBase(target.get()))), "");
    const auto sourceIds = IdsOf(AsBase(source.get()));
    for (const GUID& id : IdsOf(AsBase(target.get())))
        EXPECT_EQ(sourceIds.count(id), 0u);
    EXPECT_EQ(PrimaryKeyColumns(TableNamed(target.get(), "C").get()), (QStringList{"POS", "ID", "NO"}));
    // The columns keep the definition's data types: those travel along but are not copied.
    const auto definitionTypes = Definition()->GetDataTypes();
    const auto pastedColumns = TableNamed(target.get(), "P")->GetAttributes();
    for (int i = 0; i < pastedColumns->GetCount(); ++i) {
        const auto type = com::Query<IPERAttribute>(pastedColumns->Get(i))->GetDataType();
        ASSERT_TRUE(type);
        EXPECT_TRUE(Same(definitionTypes->GetById(type->GetId()).get(), type.get()));
    }

    QString script;
    const auto tables = target->GetEntities();
    for (int i = 0; i < tables->GetCount(); ++i)
        script += CreateTable(com::Query<IPEREntity>(tables->Get(i)).get());
    QTemporaryDir folder;
    testsupport::SqliteDatabase sqlite(folder.path() + QStringLiteral("/pasted.db"));
    const auto accepted = sqlite.Execute(QStringLiteral("PRAGMA foreign_keys = ON;\n") + script +
                                         QStringLiteral("PRAGMA foreign_key_check;"));
    ASSERT_TRUE(accepted.Ok) << accepted.Output.toStdString() << "\n" << script.toStdString();
    QStringList pairs;
    for (int i = 0; i < tables->GetCount(); ++i) {
        const auto rows =
            sqlite.Execute(QStringLiteral("SELECT '%1.' || \"from\" || '>' || \"table\" || '.' || "
                                          "\"to\" FROM pragma_foreign_key_list('%1');")
                               .arg(tables->Get(i)->GetName()));
        ASSERT_TRUE(rows.Ok) << rows.Output.toStdString();
        pairs += rows.Output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
    std::sort(pairs.begin(), pairs.end());
    EXPECT_EQ(Lines(pairs), Lines(ModelPairs(target.get())));
}

TEST_F(TableCopyTest, CopiesIntoATransferWrapperKeepIdsAndNames)
{
    const auto source = MakeFixture();
    const auto copy = source->CreateExternalCopyManager();
    for (IQuilBase* object : Selection(source.get(), {"P", "C"}))
        copy->AddObject(object);
    const QString text = copy->CopyToText();
    const auto reader = source->CreateExternalCopyManager();
    const auto wrapper = reader->LoadFromText(text);
    ASSERT_FALSE(reader->GetFailed());
    ASSERT_TRUE(wrapper);
    const auto items = wrapper->GetItems();
    QStringList names;
    int relations = 0;
    for (int i = 0; i < items->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        // The platform's data types travel along without being pasted.
        if (com::Query<IExtraInfoWrapper>(item)) continue;
        EXPECT_TRUE(source->FindObjectById(item->GetId())) << item->GetName().toStdString();
        if (const auto table = com::Query<IPEREntity>(item)) names << table->GetName();
        const auto relation = com::Query<IPERRelation>(item);
        if (!relation) continue;
        ++relations;
        // The wrapper's relationship joins the wrapper's tables through their columns.
        const auto foreignKeys = relation->GetForeignKeys();
        ASSERT_GT(foreignKeys->GetCount(), 0);
        for (int j = 0; j < foreignKeys->GetCount(); ++j) {
            const auto foreignKey = com::Query<IPERForeignKey>(foreignKeys->Get(j));
            ASSERT_TRUE(foreignKey->GetParentAttribute());
            ASSERT_TRUE(foreignKey->GetChildAttribute());
            EXPECT_TRUE(
                Same(foreignKey->GetParentAttribute()->GetOwner().get(), relation->GetParentEntity().get()));
            EXPECT_TRUE(
                Same(foreignKey->GetChildAttribute()->GetOwner().get(), relation->GetChildEntity().get()));
        }
    }
    EXPECT_EQ(names, (QStringList{"P", "C"}));
    EXPECT_EQ(relations, 2);
    com::Query<_IQuilBaseInternal>(wrapper)->DismantleTree();
}

TEST_F(TableCopyTest, APasteIsUndoneAsOneStep)
{
    struct Case {
        const char* Name;
        bool IntoOtherModel;
    };
    for (const Case c : {Case{"within the model", false}, Case{"into another model", true}}) {
        SCOPED_TRACE(c.Name);
        const auto source = MakeFixture();
        const auto target = c.IntoOtherModel ? NewModel() : source;
        const auto history = HistoryOf(target.get());
        history->SetBusy(false);
        history->Clear();
        const QString before = PhysicalModelText(AsBase(target.get()));
        if (c.IntoOtherModel) {
            CopyObjectsToClipboard(AsBase(source.get()), Selection(source.get(), {"P", "C"}));
            ASSERT_EQ(PasteObjectsFromClipboard(AsBase(target.get())), TClipboardPasteResult::Pasted);
        } else {
            const auto manager = source->CreateCopyManager();
            for (IQuilBase* object : Selection(source.get(), {"P", "C"}))
                manager->AddObject(object);
            manager->PasteAt(AsBase(target.get()), 0, 0);
        }
        ASSERT_NE(PhysicalModelText(AsBase(target.get())), before);
        ASSERT_TRUE(history->CanUndo());
        history->Undo();
        EXPECT_EQ(PhysicalModelText(AsBase(target.get())).toStdString(), before.toStdString());
        EXPECT_EQ(Lines(Failures(AsBase(target.get()))), "");
    }
}

TEST_F(TableCopyTest, AColumnPastedIntoATableIsNamedApartAndGetsItsOwnUniqueKey)
{
    const auto model = MakeFixture();
    const auto p = TableNamed(model.get(), "P");
    const auto d = TableNamed(model.get(), "D");
    const auto name = Column(p.get(), "NAME");
    name->SetUnique(true);
    dynamic_cast<TPERAttribute*>(name->AsObject())->SyncUniqueKey();
    ASSERT_TRUE(name->GetKeyConstraint());
    const auto manager = model->CreateCopyManager();
    manager->AddObject(name.get());
    manager->AddObject(Column(p.get(), "ID").get());
    manager->Paste(com::Query<IQuilBase>(d).get());
    const auto again = model->CreateCopyManager();
    again->AddObject(Column(d.get(), "X").get());
    again->Paste(com::Query<IQuilBase>(d).get());

    EXPECT_EQ(NamesOf(d->GetAttributes().get()), (QStringList{"X", "POS", "ID", "NO", "NAME", "ID1", "X1"}));
    const auto pasted = Column(d.get(), "NAME");
    const auto key = com::Query<IPERKeyConstraint>(pasted->GetKeyConstraint());
    ASSERT_TRUE(key);
    EXPECT_TRUE(Same(com::Query<IQuilBase>(key)->GetOwner().get(), d.get()));
    EXPECT_TRUE(Same(key->GetBoundAttribute().get(), pasted.get()));
    EXPECT_EQ(NamesOf(com::Query<IPERKeyRelation>(key)->GetItems().get()), QStringList{"NAME"});
    // The source column's key items and foreign keys stay with the source.
    for (const auto& column : {pasted, Column(d.get(), "ID1")}) {
        for (IQuilList* list : {column->GetKeyConstraintItems().get(), column->GetIndexItems().get()})
            for (int i = 0; i < list->GetCount(); ++i)
                EXPECT_TRUE(Same(com::Query<IQuilBase>(list->Get(i))->GetOwner()->GetOwner().get(), d.get()));
        EXPECT_EQ(column->GetRelationFKItems()->GetCount(), 0);
        EXPECT_EQ(column->GetRelationPKItems()->GetCount(), 0);
    }
    EXPECT_EQ(Lines(BrokenLinksOf(model.get())), "");
    EXPECT_EQ(Lines(Failures(AsBase(model.get()))), "");
}

TEST_F(TableCopyTest, CopyNamesKeepTheNamingConventionParts)
{
    struct Case {
        const char* SourceName;
        int Offset;
        int Length;
        const char* Caption;
        const char* Name;
    };
    const Case cases[] = {
        {"T_ORDER_X", 3, 5, "ORDER2", "T_ORDER2_X"},
        {"T_ORDER_X", 3, 5, "ORDER", "T_ORDER_X"},
        {"ORDERS", 0, 0, "Orders7", "ORDERS7"},
        {"T007", 0, 0, "T008", "T008"},
        // An offset beyond the name (a damaged file) takes the whole name.
        {"AB", 9, 4, "AB3", "AB3"},
    };
    const auto model = NewModel();
    const auto source = NewTable(model.get(), QStringLiteral("S"), {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.SourceName);
        com::Query<IQuilBase>(source)->SetName(QLatin1String(c.SourceName));
        com::Query<INamingConventionSupport>(source)->SetRNOffset(c.Offset);
        com::Query<INamingConventionSupport>(source)->SetRNLength(c.Length);
        EXPECT_EQ(BuildCopyName(com::Query<IQuilBase>(source).get(), QLatin1String(c.Caption)),
                  QLatin1String(c.Name));
    }
}

TEST_F(TableCopyTest, ACopyIsRenamedOnlyWhenItsCaptionOrNameIsTaken)
{
    struct Case {
        const char* Name;
        QStringList Others; // "caption/name" of the other tables
        const char* Caption;
        const char* NewName;
        int Offset;
        int Length;
    };
    const Case cases[] = {
        {"free", {"A/A"}, "ORDER", "T_ORDER_X", 3, 5},
        {"caption taken", {"ORDER/T_ORDERS"}, "ORDER1", "T_ORDER1_X", 3, 6},
        {"name taken in another case", {"Other/t_order_x"}, "ORDER1", "T_ORDER1_X", 3, 6},
        {"first numbers taken", {"ORDER/A", "ORDER1/B", "X/T_ORDER2_X"}, "ORDER3", "T_ORDER3_X", 3, 6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto model = NewModel();
        for (const QString& other : c.Others) {
            const auto table = NewTable(model.get(), other.section(QLatin1Char('/'), 1), {});
            com::Query<ICaptionSupport>(table)->SetCaption(other.section(QLatin1Char('/'), 0, 0));
        }
        const auto sourceModel = NewModel();
        const auto source = NewTable(sourceModel.get(), QStringLiteral("T_ORDER_X"), {});
        com::Query<ICaptionSupport>(source)->SetCaption(QStringLiteral("ORDER"));
        com::Query<INamingConventionSupport>(source)->SetRNOffset(3);
        com::Query<INamingConventionSupport>(source)->SetRNLength(5);
        // The copy is one of the model's tables, as a pasted copy is.
        const auto copy = NewTable(model.get(), QStringLiteral("T_ORDER_X"), {});
        com::Query<INamingConventionSupport>(copy)->SetRNOffset(3);
        com::Query<INamingConventionSupport>(copy)->SetRNLength(5);
        const int logged = model->GetRenamerLog()->GetCount();
        NameCopy(com::Query<IQuilBase>(source).get(), com::Query<IQuilBase>(copy).get(),
                 model->GetEntities().get());
        EXPECT_EQ(com::Query<ICaptionSupport>(copy)->GetCaption(), QLatin1String(c.Caption));
        EXPECT_EQ(copy->GetName(), QLatin1String(c.NewName));
        EXPECT_EQ(com::Query<INamingConventionSupport>(copy)->GetRNOffset(), c.Offset);
        EXPECT_EQ(com::Query<INamingConventionSupport>(copy)->GetRNLength(), c.Length);
        EXPECT_EQ(model->GetRenamerLog()->GetCount(), logged);
    }
}

} // namespace
