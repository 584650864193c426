// The script classes of the transfer wrappers: what they register and how their properties reach the
// wrappers, through stand-ins that keep the wrapped values in plain fields.

#include "ModelTestClasses.h"

#include "model/CopyManagerIntf.h"
#include "model/CopyWrapperFactories.h"

#include "core/QuilList.h"
#include "core/QuilListProxy.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOListProxy.h"
#include "scripting/QuilAOProperty.h"
#include "tests/scripting/ScriptCall.h"

#include <gtest/gtest.h>

#include <vector>

using namespace modeltest;
using namespace scriptcall;

namespace {

class TStandInExtraInfoWrapper : public TTestObject, public virtual IExtraInfoWrapper {
public:
    TStandInExtraInfoWrapper() : TTestObject(nullptr, QByteArray()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExtraInfoWrapperFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 5; }
    QString GetObjectTypeName() override { return QStringLiteral("Extra Info"); }

    com::Ptr<IQuilBase> GetInner() override { return Inner; }
    void SetInner(IQuilBase* object) override { Inner = object; }

    com::Ptr<IQuilBase> Inner;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IExtraInfoWrapper>(this, iid)) return p;
        return TTestObject::GetInterface(iid);
    }
};

class TStandInExternalCopyWrapper : public TTestObject, public virtual IExternalCopyWrapper {
public:
    TStandInExternalCopyWrapper() : TTestObject(nullptr, QByteArray()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExternalCopyWrapperFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 2; }
    QString GetObjectTypeName() override { return QStringLiteral("External Copy"); }

    com::Ptr<IQuilList> GetItems() override { return Items; }
    void AddItem(IQuilBase*) override {}
    void SetPrototypeAndOwner(IPrototypePattern*, IQuilAOClassDef*) override {}
    void AddItemsToCopyManager(ICopyManager*) override {}
    void AddExtraObject(IQuilBase*) override {}
    void DistributeExtraObjects() override {}
    GUID GetWrapperId() override { return WrapperId; }
    void SetWrapperId(const GUID& id) override { WrapperId = id; }

    com::Ptr<IQuilList> Items = Create<TQuilList>();
    GUID WrapperId;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IExternalCopyWrapper>(this, iid)) return p;
        return TTestObject::GetInterface(iid);
    }
};

class TStandInModelExternalCopyWrapper : public TStandInExternalCopyWrapper,
                                         public virtual IModelExternalCopyWrapper {
public:
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelExternalCopyWrapperFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 3; }

    GUID GetModelDefId() override { return ModelDefId; }
    void SetModelDefId(const GUID& id) override { ModelDefId = id; }
    com::Ptr<IQuilList> GetCategories() override { return nullptr; }
    com::Ptr<IQuilList> GetToDos() override { return nullptr; }
    com::Ptr<IQuilList> GetCustomObjects() override { return nullptr; }
    com::Ptr<IQuilList> GetListForInterface(const IID&) override { return nullptr; }

    GUID ModelDefId;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IModelExternalCopyWrapper>(this, iid)) return p;
        return TStandInExternalCopyWrapper::GetInterface(iid);
    }
};

// Of the external-copy-wrapper class, but it offers no wrapper interface at all.
class TNoWrapper : public TTestObject {
public:
    TNoWrapper() : TTestObject(nullptr, QByteArray()) {}
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TExternalCopyWrapperFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return 2; }
    QString GetObjectTypeName() override { return QStringLiteral("None"); }
};

IDispatch* DispatchOf(TBase* object)
{
    return com::Query<IDispatch>(static_cast<IQuilBase*>(object)).get();
}

com::Ptr<IQuilAOProperty> PropertyOf(TBase& object, const QString& name)
{
    const auto list = object.GetClassDef()->GetMemberList();
    for (int i = 0; i < list->GetCount(); ++i) {
        const auto member = com::Query<IQuilAOMember>(list->Get(i));
        if (member && member->GetName() == name) return com::Query<IQuilAOProperty>(member);
    }
    return nullptr;
}

std::vector<QString> MemberNames(TBase& object)
{
    std::vector<QString> names;
    const auto list = object.GetClassDef()->GetMemberList();
    for (int i = 0; i < list->GetCount(); ++i)
        names.push_back(com::Query<IQuilAOMember>(list->Get(i))->GetName());
    return names;
}

// What a script sees of a failed property call.
QString ErrorOf(const Outcome& out)
{
    EXPECT_NE(out.Code, S_OK);
    return out.Info.bstrDescription;
}

class CopyWrapperFactoriesTest : public ModelTest {
protected:
    void SetUp() override
    {
        ModelTest::SetUp();
        RegisterQuilAOListProxy();
    }
};

} // namespace

// ---- registration ---------------------------------------------------------------------------------

TEST_F(CopyWrapperFactoriesTest, EachClassAddsItsPropertiesAfterThoseOfItsParents)
{
    using namespace QuilAOType;
    struct Prop {
        const char* Name;
        const char* Guid;
        std::uint8_t Type;
        const char* Caption;
        bool ReadOnly;
        std::vector<std::int32_t> Attributes;
        bool Inherited;
    };
    struct Row {
        com::Ptr<TBase> Object;
        const char* ClassName;
        std::vector<Prop> Own; // the last properties of the class, in order
        std::vector<const char*> Absent;
    };
    const Prop innerQuilBase{"InnerQuilBase",
                             "{668AAB65-BADA-42F1-BAD6-ED3011874642}",
                             Dispatch,
                             "Inner QuilBase",
                             false,
                             {1},
                             false};
    Prop originRootId{
        "OriginRootID", "{D023A651-A9DB-4E6A-BB35-3B7F2349FDA5}", String, "Origin Root Id", false, {1},
        false};
    Prop objects{"Objects", "{243A6A6D-A60F-4AD1-B2BB-517366B210AE}", Dispatch, "Objects", true, {1, 2},
                 false};
    const Prop modelDefId{
        "ModelDefID", "{E8827EF2-E4A8-4B6D-831D-D5114EFBD0E0}", String, "Model Definition Id", false, {1},
        false};
    Prop inheritedOriginRootId = originRootId;
    inheritedOriginRootId.Inherited = true;
    Prop inheritedObjects = objects;
    inheritedObjects.Inherited = true;

    const std::vector<Row> rows = {
        {Create<TStandInExtraInfoWrapper>(),
         "ExtraInfoWrapper",
         {innerQuilBase},
         {"OriginRootID", "ModelDefID"}},
        {Create<TStandInExternalCopyWrapper>(),
         "ExternalCopyWrapper",
         {originRootId, objects},
         {"InnerQuilBase", "ModelDefID"}},
        {Create<TStandInModelExternalCopyWrapper>(),
         "ModelExternalCopyWrapper",
         {inheritedOriginRootId, inheritedObjects, modelDefId},
         {"InnerQuilBase"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.ClassName);
        TBase& object = *row.Object;
        EXPECT_EQ(object.GetClassDef()->GetName(), QString::fromLatin1(row.ClassName));
        EXPECT_EQ(object.GetStringByName(QStringLiteral("ClassName")), QString::fromLatin1(row.ClassName));

        // The base members come first and are all inherited.
        const auto baseName = PropertyOf(object, QStringLiteral("Name"));
        ASSERT_TRUE(baseName);
        EXPECT_TRUE(baseName->GetInherited());

        const std::vector<QString> names = MemberNames(object);
        ASSERT_GE(names.size(), row.Own.size());
        const std::size_t first = names.size() - row.Own.size();
        for (std::size_t i = 0; i < row.Own.size(); ++i) {
            const Prop& p = row.Own[i];
            SCOPED_TRACE(p.Name);
            EXPECT_EQ(names[first + i], QString::fromLatin1(p.Name));
            const auto property = PropertyOf(object, QString::fromLatin1(p.Name));
            ASSERT_TRUE(property);
            EXPECT_EQ(com::GuidToString(property->GetId()), QString::fromLatin1(p.Guid));
            EXPECT_EQ(property->GetDataType(), p.Type);
            EXPECT_EQ(property->GetCaption(), QString::fromLatin1(p.Caption));
            EXPECT_EQ(property->GetReadOnly(), p.ReadOnly);
            EXPECT_EQ(property->GetInherited(), p.Inherited);
            const auto attributes = com::Query<_IPropertyAttributes>(property);
            std::vector<std::int32_t> codes;
            for (int a = 0; a < attributes->GetAttributeCount(); ++a)
                codes.push_back(attributes->GetAttribute(a));
            EXPECT_EQ(codes, p.Attributes);
        }
        for (const char* absent : row.Absent)
            EXPECT_FALSE(PropertyOf(object, QString::fromLatin1(absent))) << absent;
    }
}

// ---- "InnerQuilBase" ------------------------------------------------------------------------------

TEST_F(CopyWrapperFactoriesTest, InnerQuilBaseReadsAndReplacesTheWrappedObject)
{
    const auto model = NewModel();
    const auto entity = model->CreateNewObject(modeltest::kEntityType, QStringLiteral("Customer"));
    const auto wrapper = Create<TStandInExtraInfoWrapper>();
    IDispatch* script = DispatchOf(wrapper.get());

    // Nothing wrapped yet: an empty object.
    const Outcome empty = Get(script, QStringLiteral("InnerQuilBase"));
    EXPECT_EQ(empty.Code, S_OK);
    EXPECT_EQ(empty.Result.vt, VT_DISPATCH);
    EXPECT_FALSE(empty.Result.pdispVal);

    const auto entityDispatch = com::Query<IDispatch>(entity);
    EXPECT_EQ(Put(script, QStringLiteral("InnerQuilBase"), VARIANT::Dispatch(entityDispatch.get())).Code,
              S_OK);
    EXPECT_EQ(com::Identity(wrapper->Inner.get()), com::Identity(entity.get()));
    EXPECT_EQ(com::Identity(DispatchOf(Get(script, QStringLiteral("InnerQuilBase")))),
              com::Identity(entity.get()));

    EXPECT_EQ(Put(script, QStringLiteral("InnerQuilBase"), VARIANT::Dispatch(nullptr)).Code, S_OK);
    EXPECT_FALSE(wrapper->Inner);
    model->ReleaseTree();
}

TEST_F(CopyWrapperFactoriesTest, InnerQuilBaseRefusesAnObjectThatIsNoModelObject)
{
    const auto model = NewModel();
    const auto wrapper = Create<TStandInExtraInfoWrapper>();
    wrapper->Inner = model.get();
    // A list's script proxy is a script object but no model object.
    const auto list = com::Query<IDispatch>(Create<TQuilList>());
    ASSERT_TRUE(list);
    const Outcome put =
        Put(DispatchOf(wrapper.get()), QStringLiteral("InnerQuilBase"), VARIANT::Dispatch(list.get()));
    EXPECT_TRUE(ErrorOf(put).contains(QStringLiteral("Interface not supported")))
        << ErrorOf(put).toStdString();
    EXPECT_EQ(com::Identity(wrapper->Inner.get()), com::Identity(model.get()));
    wrapper->Inner = nullptr;
    model->ReleaseTree();
}

// ---- GUID properties ------------------------------------------------------------------------------

TEST_F(CopyWrapperFactoriesTest, GuidPropertiesRoundTripAsBracedUpperCaseText)
{
    const auto wrapper = Create<TStandInModelExternalCopyWrapper>();
    IDispatch* script = DispatchOf(wrapper.get());
    const GUID root = com::CreateGuid();
    const GUID modelDef = com::CreateGuid();

    EXPECT_EQ(Put(script, QStringLiteral("OriginRootID"), VARIANT::Bstr(com::GuidToString(root))).Code, S_OK);
    EXPECT_EQ(wrapper->WrapperId, root);
    EXPECT_EQ(TextOf(Get(script, QStringLiteral("OriginRootID"))), com::GuidToString(root));

    // Lower-case digits are read; the text read back is upper case.
    EXPECT_EQ(
        Put(script, QStringLiteral("ModelDefID"), VARIANT::Bstr(com::GuidToString(modelDef).toLower())).Code,
        S_OK);
    EXPECT_EQ(wrapper->ModelDefId, modelDef);
    EXPECT_EQ(TextOf(Get(script, QStringLiteral("ModelDefID"))), com::GuidToString(modelDef));

    // A wrapper that was never given ids shows the null GUID.
    const auto fresh = Create<TStandInModelExternalCopyWrapper>();
    EXPECT_EQ(TextOf(Get(DispatchOf(fresh.get()), QStringLiteral("OriginRootID"))),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
    EXPECT_EQ(TextOf(Get(DispatchOf(fresh.get()), QStringLiteral("ModelDefID"))),
              QStringLiteral("{00000000-0000-0000-0000-000000000000}"));
}

TEST_F(CopyWrapperFactoriesTest, TextThatIsNoGuidIsAConversionErrorAndChangesNothing)
{
    const auto wrapper = Create<TStandInModelExternalCopyWrapper>();
    const GUID root = com::CreateGuid();
    const GUID modelDef = com::CreateGuid();
    wrapper->WrapperId = root;
    wrapper->ModelDefId = modelDef;
    IDispatch* script = DispatchOf(wrapper.get());

    const char* const badTexts[] = {
        "",
        "not a guid",
        "{123}",
        "D023A651-A9DB-4E6A-BB35-3B7F2349FDA5",   // no braces
        "{D023A651-A9DB-4E6A-BB35-3B7F2349FDA5",  // one brace missing
        "{G023A651-A9DB-4E6A-BB35-3B7F2349FDA5}", // not hexadecimal
    };
    for (const char* bad : badTexts) {
        SCOPED_TRACE(bad);
        const QString text = QString::fromLatin1(bad);
        const QString message = QStringLiteral("'%1' is not a valid GUID value").arg(text);
        for (const char* name : {"OriginRootID", "ModelDefID"}) {
            SCOPED_TRACE(name);
            const QString error = ErrorOf(Put(script, QString::fromLatin1(name), VARIANT::Bstr(text)));
            EXPECT_TRUE(error.contains(message)) << error.toStdString();

            // The setter itself raises the platform's conversion error.
            const auto setter =
                com::Query<_IQuilAOProperty>(PropertyOf(*wrapper, QString::fromLatin1(name)))->GetSetter();
            ASSERT_NE(setter, nullptr);
            EXPECT_EQ(MessageOf<rtl::EConvertError>(
                          [&] { setter(nullptr, wrapper.get(), QuilAOStringValue(text)); }),
                      message.toStdString());
        }
    }
    EXPECT_EQ(wrapper->WrapperId, root);
    EXPECT_EQ(wrapper->ModelDefId, modelDef);
}

// ---- "Objects" ------------------------------------------------------------------------------------

TEST_F(CopyWrapperFactoriesTest, ObjectsIsTheWrappersItemListAndReadOnly)
{
    const auto model = NewModel();
    const auto wrapper = Create<TStandInExternalCopyWrapper>();
    wrapper->Items->Add(model.get());
    IDispatch* script = DispatchOf(wrapper.get());

    const Outcome got = Get(script, QStringLiteral("Objects"));
    const auto proxy = com::Query<IQuilListProxy>(DispatchOf(got));
    ASSERT_TRUE(proxy);
    EXPECT_EQ(com::Identity(proxy->GetList().get()), com::Identity(wrapper->Items.get()));
    EXPECT_EQ(IntOf(Get(DispatchOf(got), QStringLiteral("Count"))), 1);

    const auto other = com::Query<IDispatch>(Create<TQuilList>());
    EXPECT_NE(Put(script, QStringLiteral("Objects"), VARIANT::Dispatch(other.get())).Code, S_OK);
    EXPECT_EQ(com::Identity(proxy->GetList().get()), com::Identity(wrapper->Items.get()));
    wrapper->Items->Clear();
    model->ReleaseTree();
}

// ---- objects without the wrapper's operations -----------------------------------------------------

TEST_F(CopyWrapperFactoriesTest, AnObjectWithoutTheWrapperOperationsRaisesInsteadOfAnswering)
{
    const std::vector<com::Ptr<TBase>> objects = {Create<TNoWrapper>()};
    for (const auto& object : objects) {
        IDispatch* script = DispatchOf(object.get());
        for (const char* name : {"OriginRootID", "Objects"}) {
            SCOPED_TRACE(name);
            EXPECT_TRUE(ErrorOf(Get(script, QString::fromLatin1(name)))
                            .contains(QStringLiteral("Interface not supported")));
        }
        EXPECT_TRUE(ErrorOf(Put(script, QStringLiteral("OriginRootID"),
                                VARIANT::Bstr(com::GuidToString(com::CreateGuid()))))
                        .contains(QStringLiteral("Interface not supported")));
    }
}
