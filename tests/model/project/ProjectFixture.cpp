#include "tests/model/project/ProjectFixture.h"

#include <algorithm>

namespace projecttest {

VCSRecord& Recorded()
{
    static VCSRecord record;
    return record;
}

namespace {

QString ClientFolderSetting()
{
    return testsupport::TempPath(QStringLiteral("svn/bin"));
}

void AddRepository(IUnknown* repository)
{
    ++Recorded().Added;
    Recorded().Repositories.push_back(com::Identity(repository));
}

void RemoveRepository(IUnknown* repository)
{
    ++Recorded().Removed;
    auto& list = Recorded().Repositories;
    const auto found = std::find(list.begin(), list.end(), com::Identity(repository));
    if (found != list.end()) list.erase(found);
}

com::Ptr<IVCSBaseProvider> CreateProvider()
{
    const com::Ptr<TTestProvider> provider(new TTestProvider);
    Recorded().Providers.push_back(provider);
    return com::Ptr<IVCSBaseProvider>(provider.get());
}

} // namespace

void ProjectTest::SetUp()
{
    ModelRootTest::SetUp();
    FPreviousUi = rtl::SetUiPort(std::make_unique<rtl::ScriptedUiPort>());
    Recorded() = VCSRecord();
    ProjectServices().SVNClientPath = &ClientFolderSetting;
    ProjectServices().AddRepository = &AddRepository;
    ProjectServices().RemoveRepository = &RemoveRepository;
    ProjectServices().CreateSubversionProvider = &CreateProvider;
    Application = Create<TTestApplication>();
}

void ProjectTest::TearDown()
{
    for (const auto& project : Projects)
        com::Query<_IQuilBaseInternal>(project)->ReleaseTree();
    Projects.clear();
    EXPECT_TRUE(Recorded().Repositories.empty()) << "a released project leaves the repository list";
    for (auto& provider : Recorded().Providers)
        provider->Options = nullptr;
    Recorded() = VCSRecord();
    ProjectServices() = TProjectServices();
    Application = nullptr;
    rtl::SetUiPort(std::move(FPreviousUi));
    ModelRootTest::TearDown();
}

com::Ptr<TProject> ProjectTest::NewProjectIn(const QString& folder, const QString& name)
{
    const auto project = NewProject(Application.get(), QByteArray(), false, true);
    project->SetName(name);
    const QString path = testsupport::TempPath(folder);
    QDir().mkpath(path);
    project->SetPath(path);
    Projects.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(project.get())));
    return project;
}

com::Ptr<IProjectEx> ProjectTest::Keep(const com::Ptr<IProjectEx>& project)
{
    if (project) Projects.push_back(com::Query<IQuilBase>(project));
    return project;
}

com::Ptr<IProjectEx> ProjectTest::Load(const QString& fileName)
{
    return Keep(LoadProjectFile(fileName, static_cast<IQuilBaseSerializable*>(Application.get())));
}

com::Ptr<TProjectFolder> ProjectTest::NewFolder(IQuilBase* holder, const QString& name)
{
    const auto folder = holder->CreateNewObject(ProjectObjectType::Folder, name);
    com::Ptr<TProjectFolder> typed(dynamic_cast<TProjectFolder*>(folder->AsObject()));
    EXPECT_TRUE(typed->CreateDiskFolder()) << typed->GetPath().toStdString();
    return typed;
}

com::Ptr<IQuilBase> ProjectTest::NewFile(IQuilBase* holder, const QString& name, const QByteArray& bytes)
{
    const auto file = holder->CreateNewObject(ProjectObjectType::FileWrapper, name);
    testsupport::WriteFile(com::Query<IProjectFileBaseWrapper>(file)->GetFullPath(), bytes);
    return file;
}

QString ReadText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.readAll());
}

void WriteText(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

} // namespace projecttest
