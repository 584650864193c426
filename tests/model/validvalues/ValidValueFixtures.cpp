#include "ValidValueFixtures.h"

#include "tests/support/TestEnvironment.h"

#include <QDir>

namespace validvaluetest {

namespace {

TVVAttribute* AttributeOf(TQuilAO* object)
{
    return dynamic_cast<TVVAttribute*>(object);
}

TVVModel* ModelOf(TQuilAO* object)
{
    return dynamic_cast<TVVModel*>(object);
}

} // namespace

void TVVAttributeFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("VV Attribute"));
    r.Property(
         "ValidValues", "{6A790000-0000-0000-0000-000000000001}", QuilAOType::Dispatch,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAODispatchValue(com::Query<IDispatch>(AttributeOf(object)->GetValidValues()).get());
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             AttributeOf(object)->SetValidValues(com::Query<IQuilBase>(value.DispatchValue.get()).get());
         })
        .Attributes({1});
}

TVVAttribute::TVVAttribute(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelObject(owner, scriptClassName)
{
    SetDefaultObjectName(QStringLiteral("Attribute"));
    FOwnedObjects->Add(nullptr);
}

com::Ptr<IQuilBase> TVVAttribute::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    const TBaseClass* cls =
        objectType >= ValidValueObjectType::ValuesInt ? ValidValueObjectClass(objectType) : nullptr;
    return cls ? CreateObjectOfClass(*cls, temp, init, factoryName) : nullptr;
}

void TVVAttribute::AddChildToList(IQuilBase* object)
{
    SetValidValues(object);
    IndexInModel(Self(), object, true);
}

com::Ptr<IValidValues> TVVAttribute::GetValidValues()
{
    return com::Query<IValidValues>(com::Query<IInterfaceList>(FOwnedObjects)->Get(0));
}

void TVVAttribute::SetValidValues(IQuilBase* values)
{
    com::Query<IInterfaceList>(FOwnedObjects)->Put(0, values);
}

void TVVModelFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("Attributes", "{6A790000-0000-0000-0000-000000000002}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAODispatchValue(com::Query<IDispatch>(ModelOf(object)->GetAttributes()).get());
               })
        .ReadOnly()
        .Attributes({1, 2});
}

TVVModel::TVVModel(IQuilBase* owner, const QByteArray& scriptClassName) : TWSFileModel(owner, scriptClassName)
{
    FAttributes = NewOwnedList(QStringLiteral("Attributes"));
}

com::Ptr<IQuilBase> TVVModel::CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                       bool temp, bool init)
{
    if (objectType == kAttributeType)
        return CreateObjectOfClass(BaseClassOf<TVVAttribute>(), temp, init, factoryName);
    return TWSFileModel::CreateNewObjectByFactory(objectType, factoryName, temp, init);
}

void TVVModel::AddChildToList(IQuilBase* object)
{
    if (!object || object->GetObjectType() != kAttributeType) return TWSFileModel::AddChildToList(object);
    FAttributes->Add(object);
    RegisterObject(object);
}

com::Ptr<IValidValues> TVVModel::NewValidValues(std::int32_t valuesType)
{
    const auto attribute = CreateNewObject(kAttributeType, QString());
    if (!attribute) return nullptr;
    return com::Query<IValidValues>(attribute->CreateNewObjectInternal(valuesType, false, true));
}

bool TVVModel::IsIndexed(IUnknown* object)
{
    const auto base = com::Query<IQuilBase>(object);
    return base && GetAllObjects()->IndexOfId(base->GetId()) >= 0;
}

CommaLocale::CommaLocale() : FQt(QLocale()), FC(std::setlocale(LC_ALL, nullptr))
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"})
        if (std::setlocale(LC_ALL, name)) break;
}

CommaLocale::~CommaLocale()
{
    QLocale::setDefault(FQt);
    std::setlocale(LC_ALL, FC.c_str());
}

void ValidValueTest::SetUp()
{
    DiagramFileTest::SetUp();
    ModelFileServices().CreateModel = [](IUnknown*, std::int32_t, const QByteArray& className,
                                         IModelDef* modelDef) -> com::Ptr<IQuilBase> {
        const auto model = Create<TVVModel>(nullptr, className);
        model->CreateTemplateLists();
        model->AttachModelDef(modelDef);
        return com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get()));
    };
    Folder = testsupport::TempPath(QStringLiteral("validvalues"));
    QDir().mkpath(Folder);
}

com::Ptr<TVVModel> ValidValueTest::NewModel()
{
    com::Ptr<TVVModel> model(Create<TVVModel>(nullptr, QByteArray()).get());
    model->NewId();
    model->CreateTemplateLists();
    model->SetModelDef(Def.get());
    model->InitNewObject();
    Kept.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(model.get())));
    return model;
}

QString ValidValueTest::PathOf(const QString& name) const
{
    return QDir(Folder).filePath(name);
}

} // namespace validvaluetest
