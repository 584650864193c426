#include "logical/LERModelDef.h"

#include "core/QuilList.h"
#include "logical/LERDataType.h"
#include "logical/LERMembers.h"
#include "model/QuilListOfLists.h"
#include "platform/rtl/CodePage.h"

using namespace lermembers;

TLERModelDef::TLERModelDef(IQuilBase* owner, const QByteArray& scriptClassName)
    : TModelDefXML(owner, scriptClassName)
{
    FDataTypes = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FDataTypes->SetName(QStringLiteral("DataTypes"));
    FOwnedLists->Add(FDataTypes.get());
}

void* TLERModelDef::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IDataTypesContainer, ILERDataTypesContainer>(this, iid)) return p;
    return TModelDefXML::GetInterface(iid);
}

com::Ptr<IQuilBase> TLERModelDef::CreateNewObjectByFactory(std::int32_t objectType,
                                                           const QByteArray& factoryName, bool temp,
                                                           bool init)
{
    if (objectType != LERObjectType::DataType) return nullptr;
    return CreateObjectOfClass(BaseClassOf<TLERDataType>(), temp, init, factoryName);
}

void TLERModelDef::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == LERObjectType::DataType) FDataTypes->Add(object);
    // The base hands the child to the package manager's index.
    TModelDefXML::AddChildToList(object);
}

void TLERModelDef::ConsolidateReferences()
{
    TModelDefXML::ConsolidateReferences();
    SortDataTypes();
}

void TLERModelDef::AfterLoad()
{
    TModelDefXML::AfterLoad();
    if (IsLoaded()) SortDataTypes();
}

com::Ptr<IQuilBase> TLERModelDef::FindDataTypeByName(const QString& name)
{
    for (int i = 0; i < FDataTypes->GetCount(); ++i)
        if (const auto item = com::Query<IQuilBase>(FDataTypes->Get(i)); item && item->GetName() == name)
            return item;
    return nullptr;
}

void TLERModelDef::SortDataTypes()
{
    const auto items = com::Query<IInterfaceList>(FDataTypes);
    const int count = items->GetCount();
    std::vector<QByteArray> names;
    names.reserve(count);
    for (int i = 0; i < count; ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        names.push_back(rtl::ToAnsi(item ? item->GetName() : QString()));
    }
    for (int i = 1; i < count; ++i)
        for (int j = count - 1; j >= i; --j)
            if (names[j - 1] > names[j]) {
                std::swap(names[j - 1], names[j]);
                items->Exchange(j - 1, j);
            }
}

const TModelDefClass& LERModelDefClass()
{
    static const TModelDefClass cls{&BaseClassOf<TLERModelDef>(),
                                    [] { return QStringLiteral("Logical Model"); }, [] { return true; }};
    return cls;
}

void TLERModelDefFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("LER Model Definition"));
    r.Property("DataTypes", "{998CBFA2-B259-49CB-811E-04B1A5DD79BA}", QuilAOType::Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = DispatchOf(CheckedCast<TLERModelDef>(object).GetDataTypes());
               })
        .Caption("Data Types")
        .ReadOnly()
        .Attributes({cp_store, cp_list})
        .AllowedFactories({"TLERDataTypeFactory"});
}
