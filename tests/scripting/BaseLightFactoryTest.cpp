// The "BaseLight" scripting class: a name read and written through the object's core face.

#include "QuilAOTestClasses.h"

#include "core/QuilBaseCore.h"
#include "scripting/BaseLightFactory.h"

using namespace quilaotest;

namespace {

class TLightObject : public TQuilAO, public IQuilBaseCore {
public:
    TLightObject() : TQuilAO(QString()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TBaseLightFactory::StaticClass();
    }

    GUID GetId() override { return FId; }
    void SetId(const GUID& id) override { FId = id; }
    std::int32_t GetOrdinal() override { return 0; }
    void SetOrdinal(std::int32_t) override {}
    QString GetName() override { return FName; }
    void SetName(const QString& name) override { FName = name; }

    QString FName = QStringLiteral("light");
    GUID FId;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IQuilBaseCore>(this, iid)) return p;
        return TQuilAO::GetInterface(iid);
    }
};

// A light class whose object has no core face.
class TFacelessObject : public TQuilAO {
public:
    TFacelessObject() : TQuilAO(QString()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TBaseLightFactory::StaticClass();
    }
};

} // namespace

TEST_F(QuilAOTest, BaseLightNameIsTheCoreName)
{
    auto object = Create<TLightObject>();
    EXPECT_EQ(object->GetStringByName(QStringLiteral("ClassName")), QStringLiteral("BaseLight"));
    EXPECT_EQ(object->GetStringByName(QStringLiteral("Name")), QStringLiteral("light"));
    object->SetStringByName(QStringLiteral("Name"), QStringLiteral("Gr\u00FCn \u20AC"));
    EXPECT_EQ(object->FName, QStringLiteral("Gr\u00FCn \u20AC"));

    QuilAOVariant value;
    object->GetPropertyValueByName(QStringLiteral("Name"), value);
    EXPECT_EQ(value.Type, QuilAOType::WideString);
    EXPECT_EQ(value.WideValue, QStringLiteral("Gr\u00FCn \u20AC"));
}

TEST_F(QuilAOTest, BaseLightWithoutCoreFaceRaises)
{
    auto object = Create<TFacelessObject>();
    EXPECT_ANY_THROW(object->GetStringByName(QStringLiteral("Name")));
    EXPECT_ANY_THROW(object->SetStringByName(QStringLiteral("Name"), QStringLiteral("x")));
}
