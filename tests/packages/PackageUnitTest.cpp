// The prototype list, the file extensions and the list operations of the package copy.

#include "packages/PackageUnit.h"
#include "core/QuilList.h"
#include "packages/PackageIntf.h"
#include "packages/ProtoTypeList.h"

#include "platform/com/Object.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>

namespace {

QString Physical()
{
    return QStringLiteral("Physical Model");
}
QString Logical()
{
    return QStringLiteral("Logical Model");
}
bool Several()
{
    return false;
}

const TModelDefClass kPhysical{nullptr, &Physical, &Several};
const TModelDefClass kLogical{nullptr, &Logical, nullptr};
const TModelDefClass kPlain{};

TEST(ProtoTypeList, FirstRecordOfATypeWins)
{
    const auto list = Create<TProtoTypeList>();
    list->Add(2022, &kPhysical);
    list->Add(4001, &kLogical);
    list->Add(2022, &kLogical);
    list->Add(3004, &kPlain);

    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->FindClass(2022), &kPhysical);
    EXPECT_EQ(list->FindCaption(2022), QStringLiteral("Physical Model"));
    EXPECT_EQ(list->FindClass(9999), nullptr);
    EXPECT_EQ(list->FindCaption(9999), QString());
    EXPECT_EQ(list->GetObjectType(1), 4001);
    EXPECT_EQ(list->GetCaption(1), QStringLiteral("Logical Model"));
    EXPECT_EQ(list->GetCaption(3), QString());
    EXPECT_FALSE(list->IsSingleDefinitionKind(0));
    EXPECT_TRUE(list->IsSingleDefinitionKind(1));
    EXPECT_TRUE(list->IsSingleDefinitionKind(3));
    EXPECT_THROW(list->GetObjectType(4), rtl::EListError);
    EXPECT_THROW(list->GetCaption(-1), rtl::EListError);

    // Deleting frees the record; the next record of the type answers.
    list->Delete(0);
    EXPECT_EQ(list->FindClass(2022), &kLogical);
    EXPECT_TRUE(com::Query<IProtoTypeList>(static_cast<IProtoTypeListS*>(list.get())));
}

TEST(PackageUnit, ModelFileExtensions)
{
    struct Case {
        std::int32_t type;
        int kind;
        const char* extension;
    };
    const Case cases[] = {
        {106, 0, "zxg"},  {2001, 0, "zxp"}, {3001, 0, "zxm"}, {3013, 0, "zxm"}, {4003, 0, "zxl"},
        {7503, 0, "zxa"}, {106, 1, "zbg"},  {2001, 1, "zbp"}, {4003, 1, "zbl"}, {3001, 1, ""},
        {7503, 1, ""},    {105, 0, ""},     {106, 2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelFileExtension(c.type, c.kind), QString::fromLatin1(c.extension))
            << c.type << "/" << c.kind;
}

class PackageFile : public com::Object<IPackageFile> {
public:
    PackageFile(QString folder, QString name) : FFolder(std::move(folder)), FName(std::move(name)) {}
    QString GetFileName() override { return FName; }
    QString GetFolder() override { return FFolder; }

private:
    QString FFolder, FName;
};

TEST(PackageUnit, PackageFilePathIsAbsoluteWithForwardSlashes)
{
    struct Case {
        const char* folder;
        const char* name;
        QString path;
    };
    const QString current = QDir::currentPath();
    const Case cases[] = {
        {"/opt/zmr/Packages", "Basic.zxg", QStringLiteral("/opt/zmr/Packages/Basic.zxg")},
        {"\\opt\\zmr\\Packages", "Basic.zxg", QStringLiteral("/opt/zmr/Packages/Basic.zxg")},
        {"/opt/zmr/bin/../Packages/", "My Package.zxg", QStringLiteral("/opt/zmr/Packages/My Package.zxg")},
        {"Packages", "Basic.zbg", current + QStringLiteral("/Packages/Basic.zbg")},
    };
    for (const Case& c : cases) {
        const com::Ptr<PackageFile> file(
            new PackageFile(QString::fromLatin1(c.folder), QString::fromLatin1(c.name)));
        EXPECT_EQ(PackageFilePath(file.get()), c.path) << c.folder;
    }
    EXPECT_EQ(PackageFilePath(nullptr), QString());
}

class Item : public com::Object<IQuilBaseCore> {
public:
    Item(const char* name, int id)
        : FName(QString::fromLatin1(name)), FId(QUuid(id, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1))
    {
    }
    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }

private:
    QString FName;
    GUID FId;
};

QStringList PackageUnitNames(IQuilList* list)
{
    QStringList names;
    for (int i = 0; i < list->GetCount(); ++i)
        names << list->Get(i)->GetName();
    return names;
}

TEST(PackageUnit, ListOperationsOfThePackageCopy)
{
    const com::Ptr<Item> a(new Item("a", 1)), b(new Item("b", 2)), c(new Item("c", 3));
    const com::Ptr<Item> bTwin(new Item("b2", 2));
    const auto source = Create<TQuilList>();
    const auto target = Create<TQuilList>();
    source->Add(static_cast<IQuilBaseCore*>(bTwin.get()));
    for (const auto& item : {a, b, c})
        target->Add(static_cast<IQuilBaseCore*>(item.get()));

    RemoveObjectsOfList(source.get(), target.get());
    EXPECT_EQ(PackageUnitNames(target.get()), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));

    AddObjectsOfList(source.get(), target.get());
    EXPECT_EQ(PackageUnitNames(target.get()),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("b2")}));

    ReplaceObjectsOfList(source.get(), target.get());
    EXPECT_EQ(PackageUnitNames(target.get()), QStringList{QStringLiteral("b2")});
    ReplaceObjectsOfList(target.get(), target.get());
    EXPECT_EQ(PackageUnitNames(target.get()), QStringList{QStringLiteral("b2")});
}

} // namespace
