#include "model/QuilModelList.h"

#include "core/QuilList.h"
#include "model/QuilListOfLists.h"
#include "model/RootBaseIntf.h"

TQuilModelList::TQuilModelList() : TBase(nullptr, QByteArray())
{
    FModels = com::Ptr<IQuilList>(Create<TQuilNamedObjectList>().get());
    FModels->SetName(QStringLiteral("Models"));
    FOwnedLists->Add(FModels.get());
}

TQuilModelList::~TQuilModelList()
{
    // Deleting a model can take it out of this list, so each is taken out first.
    for (int i = FModels->GetCount() - 1; i >= 0; --i) {
        if (i >= FModels->GetCount()) continue;
        const auto model = com::Query<IQuilBase>(FModels->Get(i));
        FModels->Delete(i);
        if (model) model->Delete();
    }
}

void* TQuilModelList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IQuilModelList>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IModel> TQuilModelList::GetModel(int index)
{
    return com::Query<IModel>(FModels->Get(index));
}

void TQuilModelList::Add(IModel* model)
{
    FModels->Add(model);
}

void TQuilModelList::Remove(IModel* model)
{
    if (model) FModels->Remove(model);
}

com::Ptr<IModel> TQuilModelList::FindById(const GUID& id)
{
    return com::Query<IModel>(FModels->GetById(id));
}

com::Ptr<IModel> TQuilModelList::FindBySenderKey(const GUID& key)
{
    for (int i = 0; i < FModels->GetCount(); ++i)
        if (const auto root = com::Query<IQuilRootBase>(FModels->Get(i)); root && root->GetSenderKey() == key)
            return com::Query<IModel>(root);
    return nullptr;
}

void TQuilModelListFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Property("CountModels", "{E5B0D1C6-F59C-40AB-B5E9-9C5E286318E0}", Integer,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   value = QuilAOIntegerValue(dynamic_cast<IQuilModelList*>(object)->GetCount());
               })
        .Caption("Count Models")
        .ReadOnly();
    r.Property("Models", "{6810B4C8-A145-4200-B1EB-10BAB39F47FF}", Dispatch,
               [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
                   const auto list = dynamic_cast<IQuilModelList*>(object)->GetModels();
                   value = QuilAODispatchValue(com::Query<IDispatch>(list).get());
               })
        .Caption("Models")
        .ReadOnly();
}
