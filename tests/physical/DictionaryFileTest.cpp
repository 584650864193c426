// Dictionary files (.zxi): a model's user data types, dictionary types and domains written to a file
// and read into another model of the same database definition with new ids; files of another
// definition, files with other kinds of objects and unsafe XML are refused and change nothing.

#include "TableFixture.h"

#include "core/QuilException.h"
#include "model/HistoryManagerIntf.h"
#include "model/ModelBaseServices.h"
#include "model/persistence/FormatterModelXML.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDictType.h"
#include "physical/PERDomain.h"
#include "physical/PERExportImportDictionary.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include <QRegularExpression>

using namespace phystest;

namespace {

class AnsweringUi : public rtl::UiPort {
public:
    int MessageDlg(const rtl::MessageRequest& request) override
    {
        Asked.push_back(request.text);
        return rtl::DefaultAnswer(request.buttons);
    }
    QStringList Asked;
};

class DictionaryFileTest : public PhysicalTest {
protected:
    void SetUp() override
    {
        PhysicalTest::SetUp();
        auto ui = std::make_unique<AnsweringUi>();
        Ui = ui.get();
        Previous = rtl::SetUiPort(std::move(ui));
        Source = NewModel();
        IQuilBase* root = AsBase(Source.get());
        Money = root->CreateNewObject(PERObjectType::UserDataType, QStringLiteral("money"));
        com::Query<IPERDataTypeCommonParams>(Money)->SetParam1Name(QStringLiteral("Digits"));
        DMoney = root->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_MONEY"));
        DMoney->SetLinkedObject("UserDataType", Money.get());
        Domain = root->CreateNewObject(PERObjectType::Domain, QStringLiteral("DOM_PRICE"));
        Domain->SetLinkedObject("DictType", DMoney.get());
        com::Query<IPERDomain>(Domain)->SetDefaultValue(QStringLiteral("0"));
        const auto value = root->CreateNewObject(PERObjectType::Default, QStringLiteral("DF_ZERO"));
        Domain->SetLinkedObject("Default", value.get());
        const auto check = com::Query<IPERCheckConstraint>(
            Domain->CreateNewObject(PERObjectType::CheckConstraintDomain, QStringLiteral("CK_PRICE")));
        check->SetSQL(QStringLiteral("VALUE >= 0"));
        root->CreateNewObject(PERObjectType::DictType, QStringLiteral("D_CODE"));
        Path = testsupport::TempPath(QStringLiteral("dictionaries/prices.zxi"));
    }
    void TearDown() override
    {
        rtl::SetUiPort(std::move(Previous));
        PhysicalTest::TearDown();
    }

    static QStringList IdsOf(IQuilList* list)
    {
        QStringList ids;
        for (int i = 0; list && i < list->GetCount(); ++i)
            ids << com::GuidToString(list->Get(i)->GetId());
        return ids;
    }

    // The lists a dictionary import changes, as names.
    static QStringList Contents(TPERModel* model)
    {
        return NamesOf(model->GetUserDataTypes().get()) + NamesOf(model->GetDictTypes().get()) +
               NamesOf(model->GetDomains().get());
    }

    void Rewrite(const QString& pattern, const QString& with)
    {
        QString text = QString::fromUtf8(testsupport::ReadFile(Path));
        const QRegularExpression expression(pattern, QRegularExpression::DotMatchesEverythingOption);
        ASSERT_TRUE(text.contains(expression)) << pattern.toStdString();
        text.replace(expression, with);
        testsupport::WriteFile(Path, text.toUtf8());
    }

    com::Ptr<TPERModel> Source;
    com::Ptr<IQuilBase> Money;
    com::Ptr<IQuilBase> DMoney;
    com::Ptr<IQuilBase> Domain;
    QString Path;
    AnsweringUi* Ui = nullptr;
    std::unique_ptr<rtl::UiPort> Previous;
};

} // namespace

TEST_F(DictionaryFileTest, AnExportedDictionaryImportsTwiceWithNewIds)
{
    ASSERT_TRUE(ExportPERDictionary(*Source, Path));
    const auto lint = testsupport::XmlLint(Path);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    const QString text = QString::fromUtf8(testsupport::ReadFile(Path));
    EXPECT_TRUE(text.contains(com::GuidToString(kTestPlatformId)));
    // No object of the file has the id of the object it was copied from, and no default object.
    for (IQuilBase* object : {Money.get(), DMoney.get(), Domain.get()})
        EXPECT_FALSE(text.contains(com::GuidToString(object->GetId()))) << object->GetName().toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("DF_ZERO")));

    const auto target = NewModel();
    ASSERT_TRUE(ImportPERDictionary(*target, Path));
    EXPECT_EQ(Ui->Asked, QStringList{"Dictionary was Imported."});
    EXPECT_EQ(Contents(target.get()), (QStringList{"money", "D_MONEY", "D_CODE", "DOM_PRICE"}));
    const auto domain = com::Query<IPERDomain>(target->GetDomains()->Get(0));
    const auto dict = com::Query<IPERDictType>(target->GetDictTypes()->Get(0));
    const auto money = com::Query<IPERUserDataType>(target->GetUserDataTypes()->Get(0));
    // The references point at the imported objects, both ways.
    EXPECT_TRUE(com::SameObject(domain->GetDictType().get(), dict.get()));
    EXPECT_TRUE(com::SameObject(dict->GetUserDataType().get(), money.get()));
    EXPECT_EQ(NamesOf(dict->GetDomains().get()), QStringList{"DOM_PRICE"});
    EXPECT_EQ(NamesOf(money->GetDictTypes().get()), QStringList{"D_MONEY"});
    EXPECT_EQ(domain->GetDefaultValue(), QStringLiteral("0"));
    EXPECT_FALSE(domain->GetDefault());
    ASSERT_EQ(domain->GetCheckConstraints()->GetCount(), 1);
    EXPECT_EQ(com::Query<IPERCheckConstraint>(domain->GetCheckConstraints()->Get(0))->GetAsText(),
              QStringLiteral("VALUE >= 0"));
    // A dictionary type on a platform type keeps the same data type object of the definition.
    const auto code = com::Query<IPERDictType>(target->GetDictTypes()->Get(1));
    EXPECT_TRUE(com::SameObject(code->GetDataType().get(), target->GetDefaultDataType().get()));
    // The imported objects are in the model's index and differ from the source's.
    EXPECT_TRUE(com::SameObject(AsBase(target.get())->FindObjectById(domain->GetId()).get(), domain.get()));
    EXPECT_NE(domain->GetId(), Domain->GetId());

    // A second import makes a second set with ids of its own.
    ASSERT_TRUE(ImportPERDictionary(*target, Path));
    EXPECT_EQ(target->GetDomains()->GetCount(), 2);
    EXPECT_EQ(target->GetUserDataTypes()->GetCount(), 2);
    QStringList ids = IdsOf(target->GetDomains().get()) + IdsOf(target->GetDictTypes().get()) +
                      IdsOf(target->GetUserDataTypes().get());
    ids.removeDuplicates();
    EXPECT_EQ(ids.size(), 2 + 4 + 2);
    const auto second = com::Query<IPERDomain>(target->GetDomains()->Get(1));
    EXPECT_TRUE(com::SameObject(second->GetDictType().get(), target->GetDictTypes()->Get(2).get()));
}

TEST_F(DictionaryFileTest, ADictionaryOfAnotherDefinitionIsRefusedAndTheModelStaysAsItWas)
{
    ASSERT_TRUE(ExportPERDictionary(*Source, Path));
    Rewrite(QStringLiteral("<ModelDefID>[^<]*</ModelDefID>"),
            QStringLiteral("<ModelDefID>{0BAD0000-0000-4000-8000-0000000000DE}</ModelDefID>"));
    const auto target = NewModel();
    const QStringList before = Contents(target.get());
    EXPECT_FALSE(ImportPERDictionary(*target, Path));
    ASSERT_EQ(Ui->Asked.size(), 1);
    EXPECT_TRUE(Ui->Asked.front().startsWith(
        QStringLiteral("Dictionary cannot be loaded. Dictionary is only for database ")))
        << Ui->Asked.front().toStdString();
    EXPECT_TRUE(Ui->Asked.front().endsWith(QStringLiteral(", \r\nactive model is in database ") +
                                           Definition()->GetName()))
        << Ui->Asked.front().toStdString();
    EXPECT_EQ(Contents(target.get()), before);
}

TEST_F(DictionaryFileTest, FilesWithOtherKindsOrUnsafeXmlAreRefusedNamingTheFile)
{
    ASSERT_TRUE(ExportPERDictionary(*Source, Path));
    const QString original = QString::fromUtf8(testsupport::ReadFile(Path));
    const QString modelFile = testsupport::TempPath(QStringLiteral("dictionaries/model.zxp"));
    ASSERT_TRUE(
        SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(static_cast<TModel*>(Source.get())), modelFile));
    struct Case {
        const char* Name;
        QString Text;
    };
    QString entity = original;
    entity.replace(
        QStringLiteral("</Domains>"),
        QStringLiteral("<PEREntity ObjectType=\"2002\" QuilAOName=\"PEREntity\"><Id>"
                       "{0BAD0000-0000-4000-8000-0000000000E1}</Id><Name>T</Name></PEREntity></Domains>"));
    QString external = original;
    external.replace(
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE x [<!ENTITY e SYSTEM "
                       "\"file:///etc/passwd\">]>"));
    const Case cases[] = {
        {"entity", entity},
        {"model", QString::fromUtf8(testsupport::ReadFile(modelFile))},
        {"external entity", external},
        {"not xml", QStringLiteral("PK\x03\x04")},
    };
    const auto target = NewModel();
    const QStringList before = Contents(target.get());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        testsupport::WriteFile(Path, c.Text.toUtf8());
        try {
            ImportPERDictionary(*target, Path);
            ADD_FAILURE() << "the file was taken";
        } catch (const EQuilException& e) {
            EXPECT_TRUE((e.ErrorText + e.Details + e.Message()).contains(Path))
                << (e.ErrorText + e.Details).toStdString();
        }
        EXPECT_EQ(Contents(target.get()), before);
    }
    EXPECT_TRUE(Ui->Asked.isEmpty());
}

TEST_F(DictionaryFileTest, AnImportIsOneUndoStepThatUndoesAndRedoesWhole)
{
    ASSERT_TRUE(ExportPERDictionary(*Source, Path));
    ModelBaseServices().GetUndoSteps = [] { return 50; };
    const auto target = NewModel();
    const auto history = com::Query<_IQuilBaseInternal>(AsBase(target.get()))->GetHistoryManager();
    ASSERT_TRUE(history);
    history->SetBusy(false);
    history->Clear();
    const auto text = [&] {
        const auto formatter = Create<TFormatterModelXML>();
        formatter->SetIndentedOutput(true);
        formatter->Serialize(com::Query<IQuilBaseSerializable>(AsBase(target.get())).get());
        return formatter->GetIndentedText().toStdString();
    };
    const std::string before = text();

    ASSERT_TRUE(ImportPERDictionary(*target, Path));
    const std::string imported = text();
    EXPECT_EQ(history->GetSnapshotCount(), 1);
    EXPECT_EQ(history->GetUndoCaption().toStdString(), "Undo Loading Dictionary from File");

    history->Undo();
    EXPECT_TRUE(Contents(target.get()).isEmpty());
    EXPECT_EQ(text(), before);
    history->Redo();
    // Redo brings every object back, in the order the import filed them.
    EXPECT_EQ(Contents(target.get()), (QStringList{"money", "D_MONEY", "D_CODE", "DOM_PRICE"}));
    EXPECT_EQ(text(), imported);
    // The redone objects are found by id again, with their references.
    const auto domain = com::Query<IPERDomain>(target->GetDomains()->Get(0));
    EXPECT_TRUE(com::SameObject(AsBase(target.get())->FindObjectById(domain->GetId()).get(), domain.get()));
    ASSERT_TRUE(domain->GetDictType());
    EXPECT_EQ(domain->GetDictType()->GetName(), QStringLiteral("D_MONEY"));
    EXPECT_TRUE(com::SameObject(
        AsBase(target.get())->FindObjectById(domain->GetDictType()->GetId()).get(), domain->GetDictType().get()));
    EXPECT_FALSE(imported.empty());
    ModelBaseServices().GetUndoSteps = nullptr;
}

TEST_F(DictionaryFileTest, UndoingTheDeletionOfADictionaryTypePutsItBackInItsPlace)
{
    ModelBaseServices().GetUndoSteps = [] { return 50; };
    const auto history = com::Query<_IQuilBaseInternal>(AsBase(Source.get()))->GetHistoryManager();
    ASSERT_TRUE(history);
    history->SetBusy(false);
    history->Clear();
    const QStringList before = Contents(Source.get());
    ASSERT_EQ(before, (QStringList{"money", "D_MONEY", "D_CODE", "DOM_PRICE"}));
    InUndoStep(history.get(), AsBase(Source.get())->GetId(), QStringLiteral("Delete"), [&] { DMoney->Delete(); });
    const QStringList after{"money", "D_CODE", "DOM_PRICE"};
    EXPECT_EQ(Contents(Source.get()), after);
    for (int round = 0; round < 2; ++round) {
        history->Undo();
        EXPECT_EQ(Contents(Source.get()), before) << "round " << round;
        history->Redo();
        EXPECT_EQ(Contents(Source.get()), after) << "round " << round;
    }
    ModelBaseServices().GetUndoSteps = nullptr;
}
