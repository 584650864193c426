// The model title: its fixed name, dates, the project name taken from the model's project and the
// script members.

#include "ModelObjectFixtures.h"

#include "core/DateTools.h"
#include "model/ModelTitle.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

using namespace modelobjtest;

namespace {

// The fixture model, optionally in a project.
class TTitleModel : public TMOModel, public IModelProject {
public:
    using TMOModel::TMOModel;
    com::Ptr<IQuilBase> GetProject() override { return Project; }
    com::Ptr<IQuilBase> Project;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelProject>(this, iid)) return p;
        return TMOModel::GetInterface(iid);
    }
};

class ModelTitleTest : public ModelObjectTest {
protected:
    void SetUp() override
    {
        ModelObjectTest::SetUp();
        com::Query<_IQuilBaseInternal>(Model)->ReleaseTree();
        const auto model = Create<TTitleModel>(nullptr, QByteArray());
        model->NewId();
        model->CreateTemplateLists();
        model->SetHistoryManager(History.get());
        model->SetName(QStringLiteral("Shop"));
        TitleModel = model.get();
        Model = model;
        Title = Create<TModelTitle>(ModelBase(), QByteArray());
    }
    void TearDown() override
    {
        Title = nullptr;
        TitleModel->Project = nullptr;
        ModelObjectTest::TearDown();
    }

    QString Text(const char* member)
    {
        QuilAOVariant value;
        Title->GetPropertyValueByName(QString::fromLatin1(member), value);
        return QuilAOVariantText(value);
    }
    void SetText(const char* member, const QString& text)
    {
        Title->SetPropertyValueByName(QString::fromLatin1(member), QuilAOWideStringValue(text));
    }

    TTitleModel* TitleModel = nullptr;
    com::Ptr<TModelTitle> Title;
};

TEST_F(ModelTitleTest, ConstructionLeavesEverythingEmpty)
{
    EXPECT_EQ(Title->GetObjectType(), 1011);
    EXPECT_EQ(Title->GetScriptClassName(), QStringLiteral("ModelTitle"));
    EXPECT_TRUE(Title->GetModelName().isEmpty());
    EXPECT_TRUE(Title->GetAuthor().isEmpty());
    EXPECT_EQ(Title->GetCreatedDate(), 0.0);
    EXPECT_EQ(Title->GetModifiedDate(), 0.0);
}

TEST_F(ModelTitleTest, NameIsAlwaysStamp)
{
    Title->SetName(QStringLiteral("Other"));
    EXPECT_EQ(Title->GetName(), QStringLiteral("Stamp"));
    SetText("Name", QStringLiteral("Other"));
    EXPECT_EQ(Text("Name"), QStringLiteral("Stamp"));
    SetText("ModelName", QStringLiteral("Shop"));
    EXPECT_EQ(Title->GetModelName(), QStringLiteral("Shop"));
}

TEST_F(ModelTitleTest, DefaultsStampTheCreationTime)
{
    const TDateTime before = QDateTimeToDateTime(QDateTime::currentDateTime());
    Title->SetModifiedDate(5);
    Title->InitNewObject();
    const TDateTime after = QDateTimeToDateTime(QDateTime::currentDateTime());
    EXPECT_GE(Title->GetCreatedDate(), before);
    EXPECT_LE(Title->GetCreatedDate(), after);
    EXPECT_EQ(Title->GetModifiedDate(), Title->GetCreatedDate());
}

TEST_F(ModelTitleTest, ResetAndTouchModifiedDate)
{
    Title->SetCreatedDate(40000.5);
    Title->SetModifiedDate(45000.25);
    Title->ResetModifiedDate();
    EXPECT_EQ(Title->GetModifiedDate(), 40000.5);
    EXPECT_EQ(Text("ModifiedDate"), Text("CreatedDate"));
    Title->TouchModifiedDate();
    EXPECT_GT(Title->GetModifiedDate(), 45000.0);
}

TEST_F(ModelTitleTest, ProjectNameComesFromTheModelsProject)
{
    Title->SetProject(QStringLiteral("Written"));
    EXPECT_EQ(Title->GetProject(), QStringLiteral("Written"));
    const auto project = NewEntity(QStringLiteral("Warehouse"));
    TitleModel->Project = project;
    EXPECT_EQ(Title->GetProject(), QStringLiteral("Warehouse"));
    EXPECT_EQ(Text("Project"), QStringLiteral("Warehouse"));
    TitleModel->Project = nullptr;
    EXPECT_EQ(Text("Project"), QStringLiteral("Written"));

    // Without an owner the stored text is all there is.
    const auto loose = Create<TModelTitle>(nullptr, QByteArray());
    loose->SetProject(QStringLiteral("P"));
    EXPECT_EQ(loose->GetProject(), QStringLiteral("P"));
}

TEST_F(ModelTitleTest, DatesAsXmlTextInScripts)
{
    const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10, 250));
    Title->SetCreatedDate(QDateTimeToDateTime(when));
    EXPECT_EQ(Text("CreatedDate"), DateTimeToXmlText(Title->GetCreatedDate()));
    EXPECT_TRUE(Text("CreatedDate").startsWith(QStringLiteral("2024-02-29T13:45:10.250")));

    SetText("ModifiedDate", Text("CreatedDate"));
    EXPECT_NEAR(Title->GetModifiedDate(), Title->GetCreatedDate(), 1e-8);
    for (const QString& bad :
         {QString(), QStringLiteral("yesterday"), QStringLiteral("Date of Model Creation")}) {
        Title->SetModifiedDate(5);
        SetText("ModifiedDate", bad);
        EXPECT_EQ(Title->GetModifiedDate(), 0.0) << bad.toStdString();
    }
}

TEST_F(ModelTitleTest, DatesAsShortText)
{
    EXPECT_EQ(Title->GetCreatedDateAsText(),
              QLocale::system().toString(QDate(1899, 12, 30), QLocale::ShortFormat));
    const QDateTime when(QDate(2020, 7, 4), QTime(23, 59));
    Title->SetModifiedDate(QDateTimeToDateTime(when));
    EXPECT_EQ(Text("ModifiedDateAsText"),
              QLocale::system().toString(QDate(2020, 7, 4), QLocale::ShortFormat));
}

TEST_F(ModelTitleTest, TextMembersReadAndWrite)
{
    const std::vector<std::pair<const char*, QString (TModelTitle::*)()>> members = {
        {"Author", &TModelTitle::GetAuthor},
        {"Company", &TModelTitle::GetCompany},
        {"Version", &TModelTitle::GetVersion},
        {"Description", &TModelTitle::GetDescription},
        {"ModelName", &TModelTitle::GetModelName}};
    for (const auto& [name, get] : members) {
        const QString value = QStringLiteral("Wert ä %1").arg(QLatin1String(name));
        SetText(name, value);
        EXPECT_EQ(((*Title).*get)(), value) << name;
        EXPECT_EQ(Text(name), value) << name;
    }
}

TEST_F(ModelTitleTest, RemovingTheTitleLeavesIt)
{
    Title->Remove(nullptr);
    EXPECT_FALSE(Title->IsDeleted());
    EXPECT_TRUE(History->Calls.isEmpty());
}

} // namespace
