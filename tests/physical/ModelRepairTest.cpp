// What a loaded physical model repairs and says: relationships that lost an end, columns without a
// type, the empty primary keys of old files (asked through the UI port, never in a silent run), the
// placeholders of old check texts, and a missing renamer log made outside the undo history.

#include "TableFixture.h"

#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/persistence/FormatterModelXML.h"
#include "physical/PERCheckConstraint.h"
#include "tests/support/TestEnvironment.h"

#include <QRegularExpression>

using namespace phystest;

namespace {

// Answers every question with a fixed answer and keeps what was asked, as the GUI's port would.
class RecordingUi : public rtl::UiPort {
public:
    explicit RecordingUi(int answer) : Answer(answer) {}
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        Asked.push_back(request);
        return Answer;
    }
    int Answer;
    std::vector<rtl::MessageRequest> Asked;
};

class ModelRepairTest : public PhysicalTest {
protected:
    com::Ptr<TPERModel> SaveEditLoad(TPERModel* model, const QString& name,
                                     const std::vector<std::pair<QString, QString>>& edits)
    {
        const QString path = testsupport::TempPath(QStringLiteral("models/") + name);
        EXPECT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(model)), path));
        QString text = QString::fromUtf8(testsupport::ReadFile(path));
        for (const auto& [pattern, with] : edits) {
            const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
            EXPECT_TRUE(text.contains(expression)) << pattern.toStdString();
            text.replace(expression, with);
        }
        testsupport::WriteFile(path, text.toUtf8());

        const auto loaded = LoadModelXmlFile(nullptr, path);
        Keep(loaded.get());
        return AsPERModel(loaded.get());
    }

    // Loads with the UI port given, then puts the test's port back.
    com::Ptr<TPERModel> LoadWith(std::unique_ptr<rtl::UiPort> port, TPERModel* model, const QString& name,
                                 const std::vector<std::pair<QString, QString>>& edits)
    {
        auto previous = rtl::SetUiPort(std::move(port));
        const auto loaded = SaveEditLoad(model, name, edits);
        Ui = rtl::SetUiPort(std::move(previous));
        return loaded;
    }

    std::unique_ptr<rtl::UiPort> Ui;
};

struct LogEntry {
    QString Short;
    QString Long;
};

std::vector<LogEntry> RepairLogSince(int from)
{
    std::vector<LogEntry> entries;
    for (std::int32_t i = from; i < GlobalLog->GetCount(); ++i)
        entries.push_back({GlobalLog->GetShortText(i), GlobalLog->GetLongText(i)});
    return entries;
}

bool Logged(const std::vector<LogEntry>& entries, const QString& shortText, const QString& longText = {})
{
    for (const auto& entry : entries)
        if (entry.Short == shortText && (longText.isEmpty() || entry.Long == longText)) return true;
    return false;
}

// Makes a saved file look as if an older version wrote it.
const std::pair<QString, QString> kOldVersion{QStringLiteral("InternalVersion=\"[^\"]*\""),
                                              QStringLiteral("InternalVersion=\"8.0\"")};

// Makes a saved file look as if an older file format wrote it.
const std::pair<QString, QString> kOldFormat{QStringLiteral(" Version=\"[^\"]*\""),
                                             QStringLiteral(" Version=\"0.8\"")};

} // namespace

TEST_F(ModelRepairTest, RelationshipsWithoutAnEndAndColumnsWithoutATypeAreRepairedAndLogged)
{
    const auto model = NewModel();
    const auto p = NewTable(model.get(), QStringLiteral("P"), {QStringLiteral("ID")});
    const auto c = NewTable(model.get(), QStringLiteral("C"), {QStringLiteral("X")});
    const auto d = NewTable(model.get(), QStringLiteral("D"), {QStringLiteral("Y")});
    AddKeyColumns(PrimaryKeyOf(p.get()).get(), {QStringLiteral("ID")});
    const auto broken = Relate(model.get(), p.get(), c.get(), false);
    broken->SetName(QStringLiteral("R1"));
    Relate(model.get(), p.get(), d.get(), false)->SetName(QStringLiteral("R2"));
    // A column that lost its type.
    dynamic_cast<TPERAttribute&>(*com::Query<IQuilBase>(Column(d.get(), QStringLiteral("Y")))->AsObject())
        .StoreDataType(nullptr);

    const auto loaded =
        SaveEditLoad(model.get(), QStringLiteral("broken.zxp"),
                     {{QStringLiteral("<O2><Id>%1</Id></O2>").arg(com::GuidToString(c->GetId())),
                       QStringLiteral("<O2><Id>{0BAD0000-0000-4000-8000-000000000001}</Id></O2>")}});
    ASSERT_TRUE(loaded);
    const int from = GlobalLog->GetCount();
    loaded->Repair();
    const auto log = RepairLogSince(from);
    EXPECT_EQ(NamesOf(loaded->GetRelations().get()), QStringList{"R2"});
    EXPECT_TRUE(
        Logged(log, QStringLiteral("Relation \"R1\" has been deleted."),
               QStringLiteral("Relation \"R1\" has been deleted, because relation ha not been assigned "
                              "parent or child entity.")));
    EXPECT_TRUE(Logged(log, QStringLiteral("Default Data Type has been assigned to \"D.Y\".")));
    const auto table = com::Query<IPEREntity>(loaded->GetEntities()->FindByName(QStringLiteral("D")));
    EXPECT_TRUE(com::SameObject(Column(table.get(), QStringLiteral("Y"))->GetDataType().get(),
                                loaded->GetDefaultDataType().get()));
    // The relationship that kept both ends keeps its foreign key.
    EXPECT_EQ(PairsOf(com::Query<IPERRelation>(loaded->GetRelations()->Get(0)).get()), QStringList{"ID>ID"});
}

TEST_F(ModelRepairTest, EmptyPrimaryKeysOfOldFilesAreHiddenOnlyWhenTheUserSaysYes)
{
    const auto model = NewModel();
    const auto a = NewTable(model.get(), QStringLiteral("A"), {QStringLiteral("X")});
    const auto b = NewTable(model.get(), QStringLiteral("B"), {QStringLiteral("Y")});
    const auto keyed = NewTable(model.get(), QStringLiteral("K"), {QStringLiteral("Z")});
    AddKeyColumns(PrimaryKeyOf(keyed.get()).get(), {QStringLiteral("Z")});
    com::Query<IPERKeyConstraint>(b->GetPK())->SetInVisible(true);
    // New empty keys start hidden; the old versions kept them visible.
    com::Query<IPERKeyConstraint>(a->GetPK())->SetInVisible(false);
    ASSERT_EQ(model->CountEmptyPrimaryKeys(), 1);

    const auto hidden = [](TPERModel* loaded, const char* name) {
        const auto table = com::Query<IPEREntity>(loaded->GetEntities()->FindByName(QLatin1String(name)));
        return com::Query<IPERKeyConstraint>(table->GetPK())->GetInVisible();
    };
    struct Case {
        const char* Name;
        int Answer;
        bool Interactive;
        bool Asked;
        bool Hidden;
    };
    const Case cases[] = {
        {"no", rtl::mrNo, true, true, false},
        {"cancel", rtl::mrCancel, true, true, false},
        {"yes", rtl::mrYes, true, true, true},
        // A silent run keeps the scripted port: nothing is asked and nothing changes.
        {"silent", rtl::mrYes, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<rtl::UiPort> port;
        RecordingUi* recording = nullptr;
        rtl::ScriptedUiPort* scripted = nullptr;
        if (c.Interactive) {
            auto owned = std::make_unique<RecordingUi>(c.Answer);
            recording = owned.get();
            port = std::move(owned);
        } else {
            auto owned = std::make_unique<rtl::ScriptedUiPort>();
            owned->PushAnswer(c.Answer);
            scripted = owned.get();
            port = std::move(owned);
        }
        const auto loaded = LoadWith(std::move(port), model.get(),
                                     QStringLiteral("keys-%1.zxp").arg(QLatin1String(c.Name)), {kOldVersion});
        ASSERT_TRUE(loaded);
        if (recording) {
            ASSERT_EQ(recording->Asked.size(), c.Asked ? 1u : 0u);
            const auto& request = recording->Asked.front();
            EXPECT_TRUE(
                request.text.contains(QStringLiteral("\"1\" empty primary keys were found in the model.")))
                << request.text.toStdString();
            EXPECT_EQ(request.buttons, rtl::mbYes | rtl::mbNo | rtl::mbCancel);
            EXPECT_EQ(request.type, rtl::MsgDlgType::Warning);
        }
        if (scripted) { EXPECT_TRUE(scripted->Asked().empty()); }
        EXPECT_EQ(hidden(loaded.get(), "A"), c.Hidden);
        EXPECT_TRUE(hidden(loaded.get(), "B"));
    }
}

TEST_F(ModelRepairTest, OldCheckTextsGetTheirPlaceholdersBracketed)
{
    const auto model = NewModel();
    const auto table = NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("X")});
    const auto tableCheck = com::Query<IPERCheckConstraint>(
        table->CreateNewObject(PERObjectType::CheckConstraintEntity, QStringLiteral("CK_T")));
    tableCheck->SetSQL(QStringLiteral("%TableName%.X > 0"));
    const auto columnCheck = com::Query<IPERCheckConstraint>(
        com::Query<IQuilBase>(Column(table.get(), QStringLiteral("X")))
            ->CreateNewObject(PERObjectType::CheckConstraintAttribute, QStringLiteral("CK_X")));
    columnCheck->SetSQL(QStringLiteral("%ColumnName% > 0"));
    const auto rule =
        com::Query<IPERRule>(AsBase(model.get())->CreateNewObject(PERObjectType::Rule, QStringLiteral("R")));
    rule->SetValue(QStringLiteral("%TableName%.%ColumnName% <> 0"));

    const auto loaded = SaveEditLoad(model.get(), QStringLiteral("placeholders.zxp"), {kOldFormat});
    ASSERT_TRUE(loaded);
    const auto back = com::Query<IPEREntity>(loaded->GetEntities()->FindByName(QStringLiteral("T")));
    EXPECT_EQ(com::Query<IPERCheckConstraint>(back->GetCheckConstraints()->Get(0))->GetSQL(),
              QStringLiteral("<%TableName%>.X > 0"));
    EXPECT_EQ(com::Query<IPERCheckConstraint>(
                  Column(back.get(), QStringLiteral("X"))->GetCheckConstraints()->Get(0))
                  ->GetSQL(),
              QStringLiteral("<%ColumnName%> > 0"));
    EXPECT_EQ(com::Query<IPERRule>(loaded->GetRules()->Get(0))->GetValue(),
              QStringLiteral("<%TableName%>.<%ColumnName%> <> 0"));
}

TEST_F(ModelRepairTest, AModelWithoutRenamerLogGetsOneOutsideTheUndoHistory)
{
    const auto model = NewModel();
    NewTable(model.get(), QStringLiteral("T"), {QStringLiteral("X")});
    const auto loaded = SaveEditLoad(model.get(), QStringLiteral("nolog.zxp"),
                                     {{QStringLiteral("<RenamerLog>.*</RenamerLog>"), QString()}});
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->GetRenamerLog());
    const auto history =
        BaseInternal(static_cast<IQuilBase*>(static_cast<TModel*>(loaded.get())))->GetHistoryManager();
    ASSERT_TRUE(history);
    EXPECT_FALSE(history->CanUndo());
}
