// What the logical model takes from the subsystems above it: edit objects, the verificator and the
// convertor's selection by object type, and the names display setting. Until a subsystem registers
// its part the model says clearly that it is not available; look-up errors stay as they are.

#include "LERFixtures.h"

#include "core/QuilException.h"

#include "logical/LERServices.h"
#include "model/Base.h"
#include "model/RootBaseIntf.h"
#include "platform/com/Guid.h"
#include <functional>

namespace lertest {
namespace {

using ServicesTest = LogicalTest;

QString ErrorOf(const std::function<void()>& work)
{
    try {
        work();
    } catch (const EQuilException& error) {
        return error.ErrorText;
    }
    return QString();
}

TLEREditObjectRequest g_request;
int g_requests = 0;

com::Ptr<IUnknown> RecordRequest(const TLEREditObjectRequest& request)
{
    g_request = request;
    ++g_requests;
    return com::Ptr<IUnknown>(
        static_cast<IUnknown*>(static_cast<IQuilBase*>(request.Object ? request.Object : request.Model)));
}

TEST_F(ServicesTest, EditObjectsAreNotAvailableUntilRegistered)
{
    const auto model = NewModel();
    const auto entity = NewEntity(model.get(), QStringLiteral("Customer"));
    EXPECT_EQ(ErrorOf([&] { model->CreateEntitiesEditObject(); }),
              QStringLiteral("The edit object TLEREntitiesEditObject is not available in this version."));
    EXPECT_TRUE(ErrorOf([&] {
                    model->CreateEntityEditObject(entity->GetId());
                }).contains(QStringLiteral("is not available in this version.")));
    // Looking up an object that is not there stays an error of its own.
    EXPECT_EQ(ErrorOf([&] { model->CreateEntityEditObject(com::CreateGuid()); }),
              QStringLiteral("Entity has not been found!"));

    RegisterLEREditObject(LERObjectType::Entity, TLEREditObjectKind::Single, &RecordRequest);
    g_requests = 0;
    const auto edit = model->CreateEntityEditObject(entity->GetId());
    EXPECT_EQ(g_requests, 1);
    EXPECT_EQ(g_request.ClassName, QByteArray("TLEREntityEditObject"));
    EXPECT_EQ(g_request.Object, static_cast<IQuilBase*>(entity.get()));
    EXPECT_EQ(com::Identity(g_request.List), com::Identity(model->GetEntities().get()));
    EXPECT_EQ(com::Identity(edit.get()), com::Identity(static_cast<IQuilBase*>(entity.get())));
    RegisterLEREditObject(LERObjectType::Entity, TLEREditObjectKind::Single, nullptr);
    EXPECT_FALSE(ErrorOf([&] { model->CreateEntityEditObject(entity->GetId()); }).isEmpty());
}

TEST_F(ServicesTest, TheVerificatorAndTheConvertorSelectionComeFromTheirSubsystems)
{
    const auto model = NewModel();
    for (std::int32_t type : {LERObjectType::Verificator, LERObjectType::ConvertorOTPs}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(FindLERObjectClass(type));
        const QString error = ErrorOf([&] { model->CreateNewObject(type, QString()); });
        EXPECT_TRUE(error.contains(QStringLiteral("not available in this version"))) << error.toStdString();
    }
    // Any other unknown type is refused as every model refuses it.
    EXPECT_FALSE(
        ErrorOf([&] { model->CreateNewObject(4242, QString()); }).contains(QStringLiteral("not available")));
    // A registered class is made.
    RegisterLERObjectClass(LERObjectType::Verificator, &BaseClassOf<TLEREntity>());
    const auto made = model->CreateNewObjectInternal(LERObjectType::Verificator, true, false);
    EXPECT_TRUE(made);
    com::Query<_IQuilBaseInternal>(made)->ReleaseTree();
    RegisterLERObjectClass(LERObjectType::Verificator, nullptr);
}

TEST_F(ServicesTest, TheNamesDisplaySettingChoosesTheNewModelsNameMode)
{
    EXPECT_EQ(com::Query<IQuilRootBase>(static_cast<IQuilBase*>(NewModel().get()))->GetRootInteger(), 1);
    LERServices().NamesDisplayMode = [] { return 2; };
    EXPECT_EQ(com::Query<IQuilRootBase>(static_cast<IQuilBase*>(NewModel().get()))->GetRootInteger(), 0);
    LERServices().NamesDisplayMode = [] { return 1; };
    EXPECT_EQ(com::Query<IQuilRootBase>(static_cast<IQuilBase*>(NewModel().get()))->GetRootInteger(), 1);
    LERServices().NamesDisplayMode = nullptr;
}

} // namespace
} // namespace lertest
