#include "physical/PERExportImportDictionary.h"

#include "core/QuilException.h"
#include "core/QuilInterfacedObject.h"
#include "model/FormatterTBaseXML.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/RootBase.h"
#include "model/persistence/ModelFileServices.h"
#include "packages/items/ModelDef.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDictType.h"
#include "physical/PERDomain.h"
#include "physical/PERLists.h"
#include "physical/PERMembers.h"
#include "physical/PERModel.h"
#include "physical/PERUserDataType.h"
#include "platform/com/Guid.h"
#include "platform/rtl/UiPort.h"

#include <libxml/tree.h>

#include <set>

using namespace permembers;

namespace {

com::Ptr<IQuilBase> ItemOf(IQuilList* list, int index)
{
    return com::Query<IQuilBase>(list->Get(index));
}

QByteArray ScriptClassOf(IUnknown* object)
{
    const auto serial = com::Query<IQuilBaseSerializable>(object);
    return serial ? serial->GetScriptClassNameA() : QByteArray();
}

// A copy of source made by owner (of the same script class, with source's values and id).
com::Ptr<IQuilBase> CopyInto(IQuilBase* owner, IQuilBase* source, std::int32_t objectType)
{
    const auto copy = owner->CreateNewObjectByFactory(objectType, ScriptClassOf(source), false, false);
    if (!copy) return nullptr;
    com::Query<IQuilBaseEditable>(copy)->AssignProperties(source);
    copy->SetId(source->GetId());
    return copy;
}

com::Ptr<IQuilBase> FoundIn(IQuilList* list, IUnknown* object)
{
    if (!list || !object) return nullptr;
    const int index = list->IndexOfId(IdOf(object));
    return index >= 0 ? ItemOf(list, index) : nullptr;
}

void NewIdsOf(IQuilList* list, bool withChecks)
{
    for (int i = 0; list && i < list->GetCount(); ++i) {
        const auto object = ItemOf(list, i);
        object->SetId(com::CreateGuid());
        if (!withChecks) continue;
        if (const auto domain = com::Query<IPERDomain>(object))
            NewIdsOf(domain->GetCheckConstraints().get(), false);
    }
}

// The object types a dictionary file may hold: the container, its three kinds and the check
// constraints of domains.
const std::set<int> kDictionaryKinds = {PERObjectType::ExportImportDictionary, PERObjectType::Domain,
                                        PERObjectType::DictType, PERObjectType::UserDataType,
                                        PERObjectType::CheckConstraintDomain};

int ObjectTypeOf(xmlNode* element)
{
    xmlChar* value = xmlGetProp(element, BAD_CAST "ObjectType");
    if (!value) return -1;
    bool ok = false;
    const int type = QString::fromUtf8(reinterpret_cast<const char*>(value)).toInt(&ok);
    xmlFree(value);
    return ok ? type : -2;
}

// The first object type of the document that is no dictionary kind; 0 when all are.
int ForeignKindIn(xmlNode* element, bool root)
{
    for (xmlNode* node = element; node; node = root ? nullptr : node->next) {
        if (node->type != XML_ELEMENT_NODE) continue;
        const int type = ObjectTypeOf(node);
        if (type != -1 && !kDictionaryKinds.count(type)) return type;
        if (root && type != PERObjectType::ExportImportDictionary) return type;
        if (const int inner = ForeignKindIn(node->children, false)) return inner;
    }
    return 0;
}

[[noreturn]] void RefuseFile(const QString& fileName, const QString& why)
{
    throw EQuilException(
        QStringLiteral("The file \"%1\" cannot be imported as a dictionary: %2.").arg(fileName, why));
}

void Tell(rtl::MsgDlgType type, const QString& text)
{
    rtl::MessageRequest request;
    request.text = text;
    request.type = type;
    request.buttons = rtl::mbOK;
    rtl::Ui().MessageDlg(request);
}

// The model's object and the container's copy share their kind: a new one of the model, with the
// copy's values and id, filed and recorded as added.
com::Ptr<IQuilBase> AdoptCopy(IQuilBase* owner, IQuilBase* copy, std::int32_t objectType,
                              std::vector<com::Ptr<IQuilBase>>& adopted)
{
    const auto created = owner->CreateNewObjectByFactory(objectType, ScriptClassOf(copy), true, false);
    if (!created) return nullptr;
    com::Query<IQuilBaseEditable>(created)->AssignProperties(copy);
    created->SetId(copy->GetId());
    owner->AddChildToList(created.get());
    BaseInternal(created)->SetTempObj(false);
    created->BeforeChange(1);
    adopted.push_back(created);
    return created;
}

void LinkBothWays(IQuilBase* a, IQuilBase* b)
{
    if (!a || !b) return;
    a->LinkObject(b, {}, 0);
    b->LinkObject(a, {}, 0);
}

} // namespace

// ---- the container -------------------------------------------------------------------------------

TPERExportImportDictionary::TPERExportImportDictionary(IQuilBase* owner, const QByteArray& scriptClassName)
    : TBase(owner, scriptClassName)
{
    FUserDataTypes = NewPERList(QStringLiteral("UserDataTypes"));
    FDictTypes = NewPERList(QStringLiteral("DictTypes"));
    FDomains = NewPERList(QStringLiteral("Domains"));
    for (const auto& list : {FUserDataTypes, FDictTypes, FDomains})
        FOwnedLists->Add(list.get());
}

void* TPERExportImportDictionary::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IPERExportImportDictionary>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

com::Ptr<IQuilBase> TPERExportImportDictionary::CreateNewObjectByFactory(std::int32_t objectType,
                                                                         const QByteArray& factoryName,
                                                                         bool temp, bool init)
{
    switch (objectType) {
    case PERObjectType::Domain:
        return CreateObjectOfClass(BaseClassOf<TPERDomain>(), temp, init, factoryName);
    case PERObjectType::DictType:
        return CreateObjectOfClass(BaseClassOf<TPERDictType>(), temp, init, factoryName);
    case PERObjectType::UserDataType:
        return CreateObjectOfClass(BaseClassOf<TPERUserDataType>(), temp, init, factoryName);
    default:
        return nullptr;
    }
}

com::Ptr<IQuilBase> TPERExportImportDictionary::FindObjectById(const GUID& id)
{
    if (auto found = TBase::FindObjectById(id)) return found;
    const auto types = FDatabaseDef ? FDatabaseDef->GetDataTypes() : nullptr;
    const int index = types ? types->IndexOfId(id) : -1;
    return index >= 0 ? ItemOf(types.get(), index) : nullptr;
}

void TPERExportImportDictionary::AddChildToList(IQuilBase* object)
{
    if (!object) return;
    switch (object->GetObjectType()) {
    case PERObjectType::Domain:
        FDomains->Add(object);
        break;
    case PERObjectType::DictType:
        FDictTypes->Add(object);
        break;
    case PERObjectType::UserDataType:
        FUserDataTypes->Add(object);
        break;
    default:
        break;
    }
}

void TPERExportImportDictionary::ConsolidateReferences()
{
    if (const auto find = ModelFileServices().FindModelDef)
        if (const auto definition = find(FModelDefId)) {
            FDatabaseDef = com::Query<IPERDatabaseDef>(definition);
            if (const auto packaged = com::Query<IPackageModelDef>(definition)) packaged->EnsureLoaded();
        }
    TBase::ConsolidateReferences();
}

void TPERExportImportDictionary::FillFromModel(IPERModel* model)
{
    if (!model) return;
    IQuilBase* self = Self();
    const auto userTypes = model->GetUserDataTypes();
    for (int i = 0; userTypes && i < userTypes->GetCount(); ++i)
        CopyInto(self, ItemOf(userTypes.get(), i).get(), PERObjectType::UserDataType);
    const auto dictTypes = model->GetDictTypes();
    for (int i = 0; dictTypes && i < dictTypes->GetCount(); ++i) {
        const auto source = com::Query<IPERDictType>(ItemOf(dictTypes.get(), i));
        const auto copy = com::Query<IPERDictType>(
            CopyInto(self, com::Query<IQuilBase>(source).get(), PERObjectType::DictType));
        if (!copy) continue;
        copy->SetDataType(source->GetDataType().get());
        copy->SetUserDataType(
            com::Query<IPERUserDataType>(FoundIn(FUserDataTypes.get(), source->GetUserDataType().get()))
                .get());
    }
    const auto domains = model->GetDomains();
    for (int i = 0; domains && i < domains->GetCount(); ++i) {
        const auto source = com::Query<IPERDomain>(ItemOf(domains.get(), i));
        const auto copy = com::Query<IPERDomain>(
            CopyInto(self, com::Query<IQuilBase>(source).get(), PERObjectType::Domain));
        if (!copy) continue;
        // The default object stays behind: a dictionary carries the literal default only.
        copy->SetDefault(nullptr);
        copy->SetDataType(com::Query<IQuilBase>(source->GetDataType()).get());
        copy->SetUserDataType(
            com::Query<IPERUserDataType>(FoundIn(FUserDataTypes.get(), source->GetUserDataType().get()))
                .get());
        copy->SetDictType(
            com::Query<IPERDictType>(FoundIn(FDictTypes.get(), source->GetDictType().get())).get());
        const auto checks = source->GetCheckConstraints();
        for (int j = 0; checks && j < checks->GetCount(); ++j) {
            const auto check = ItemOf(checks.get(), j);
            const auto checkCopy = com::Query<IPERCheckConstraint>(CopyInto(
                com::Query<IQuilBase>(copy).get(), check.get(), PERObjectType::CheckConstraintDomain));
            if (!checkCopy) continue;
            // Rules stay in the model: the copy carries the text the constraint stands for.
            checkCopy->SetSQL(com::Query<IPERCheckConstraint>(check)->GetAsText());
            checkCopy->SetRule(nullptr);
        }
    }
    RenewIds();
}

void TPERExportImportDictionary::RenewIds()
{
    NewIdsOf(FDictTypes.get(), false);
    NewIdsOf(FUserDataTypes.get(), false);
    NewIdsOf(FDomains.get(), true);
}

void TPERExportImportDictionaryFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("Export Import Dictionary"));
    r.Property(
         "ModelDefID", "{21F615D9-2178-4056-BC48-E56E4716B3F1}", String,
         [](TQuilAOFactory*, TQuilAO* object, QuilAOVariant& value) {
             value = QuilAOWideStringValue(
                 com::GuidToString(FaceOf<IPERExportImportDictionary>(object)->GetModelDefId()));
         },
         [](TQuilAOFactory*, TQuilAO* object, const QuilAOVariant& value) {
             FaceOf<IPERExportImportDictionary>(object)->SetModelDefId(GuidOfText(QuilAOVariantText(value)));
         })
        .Caption("Model Definition ID")
        .Attributes({1, 50});
    r.Property("UserDataTypes", "{57C814BA-CF0E-4724-90E3-621BB64F9DA3}", Dispatch,
               &GetList<IPERExportImportDictionary, &IPERExportImportDictionary::GetUserDataTypes>)
        .Caption("User Datatypes")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TPERUserDataTypeFactory"});
    r.Property("DictTypes", "{314A8747-7FA6-4FC0-BDA2-7A517D216F49}", Dispatch,
               &GetList<IPERExportImportDictionary, &IPERExportImportDictionary::GetDictTypes>)
        .Caption("Dictionary Types")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TPERDictTypeFactory"});
    r.Property("Domains", "{642D936C-8C48-462B-A8AC-C2CFD415A1F5}", Dispatch,
               &GetList<IPERExportImportDictionary, &IPERExportImportDictionary::GetDomains>)
        .Caption("Domains")
        .ReadOnly()
        .Attributes({1, 2})
        .AllowedFactories({"TPERDomainFactory"});
}

// ---- the model's side ----------------------------------------------------------------------------

com::Ptr<IPERExportImportDictionary> CreatePERExportImportDictionary(TPERModel& model)
{
    const auto container = Create<TPERExportImportDictionary>(
        static_cast<IQuilBase*>(static_cast<TModel*>(&model)), QByteArray("PERExportImportDictionary"));
    container->NewId();
    container->SetModelDefId(model.GetModelDefId());
    container->SetDatabaseDef(model.GetDatabaseDef().get());
    container->FillFromModel(&model);
    return com::Ptr<IPERExportImportDictionary>(container.get());
}

bool ExportPERDictionary(TPERModel& model, const QString& fileName)
{
    const auto container = CreatePERExportImportDictionary(model);
    const auto formatter = Create<TFormatterTBaseXML>();
    formatter->Serialize(com::Query<IQuilBaseSerializable>(container).get());
    const bool saved = formatter->SaveToFile(fileName);
    BaseInternal(container)->ReleaseTree();
    return saved;
}

bool ImportPERDictionaryContainer(TPERModel& model, IPERExportImportDictionary* dictionary)
{
    if (!dictionary) return false;
    const auto modelDefinition = com::Query<IModelDef>(model.GetDatabaseDef());
    if (dictionary->GetModelDefId() != model.GetModelDefId()) {
        const auto theirs = com::Query<IModelDef>(dictionary->GetDatabaseDef());
        Tell(rtl::MsgDlgType::Warning,
             QStringLiteral(
                 "Dictionary cannot be loaded. Dictionary is only for database %1, \r\nactive model is in "
                 "database %2")
                 .arg(theirs ? theirs->GetName() : com::GuidToString(dictionary->GetModelDefId()),
                      modelDefinition ? modelDefinition->GetName() : QString()));
        return false;
    }
    dictionary->RenewIds();
    IQuilBase* root = static_cast<IQuilBase*>(static_cast<TModel*>(&model));
    std::vector<com::Ptr<IQuilBase>> adopted;
    const auto byId = [&root](IUnknown* copy) { return copy ? root->FindObjectById(IdOf(copy)) : nullptr; };
    InUndoStep(
        BaseInternal(root)->GetHistoryManager().get(), root->GetId(),
        QStringLiteral("Loading Dictionary from File"), [&] {
            const auto userTypes = dictionary->GetUserDataTypes();
            for (int i = 0; i < userTypes->GetCount(); ++i)
                AdoptCopy(root, ItemOf(userTypes.get(), i).get(), PERObjectType::UserDataType, adopted);
            const auto dictTypes = dictionary->GetDictTypes();
            for (int i = 0; i < dictTypes->GetCount(); ++i) {
                const auto copy = com::Query<IPERDictType>(ItemOf(dictTypes.get(), i));
                const auto created = com::Query<IPERDictType>(
                    AdoptCopy(root, com::Query<IQuilBase>(copy).get(), PERObjectType::DictType, adopted));
                if (!created) continue;
                created->SetDataType(copy->GetDataType().get());
                created->SetUserDataType(nullptr);
                LinkBothWays(com::Query<IQuilBase>(created).get(), byId(copy->GetUserDataType().get()).get());
            }
            const auto domains = dictionary->GetDomains();
            for (int i = 0; i < domains->GetCount(); ++i) {
                const auto copy = com::Query<IPERDomain>(ItemOf(domains.get(), i));
                const auto created =
                    AdoptCopy(root, com::Query<IQuilBase>(copy).get(), PERObjectType::Domain, adopted);
                const auto domain = com::Query<IPERDomain>(created);
                if (!domain) continue;
                const auto checks = copy->GetCheckConstraints();
                for (int j = 0; j < checks->GetCount(); ++j)
                    AdoptCopy(created.get(), ItemOf(checks.get(), j).get(),
                              PERObjectType::CheckConstraintDomain, adopted);
                domain->SetDataType(com::Query<IQuilBase>(copy->GetDataType()).get());
                domain->SetUserDataType(nullptr);
                domain->SetDictType(nullptr);
                LinkBothWays(created.get(), byId(copy->GetUserDataType().get()).get());
                LinkBothWays(created.get(), byId(copy->GetDictType().get()).get());
            }
        });
    Tell(rtl::MsgDlgType::Information, QStringLiteral("Dictionary was Imported."));
    for (const auto& object : adopted) {
        RegisterInRoot(object.get());
        object->NotifyRootKind(ObjectMessageKind::Created);
    }
    return true;
}

bool ImportPERDictionary(TPERModel& model, const QString& fileName)
{
    const auto formatter = Create<TFormatterTBaseXML>();
    // The hardened reader: no network, no DTD, no external entities; a parse error raises.
    if (!formatter->LoadFromFile(fileName)) RefuseFile(fileName, QStringLiteral("it cannot be read"));
    xmlDoc* document = formatter->GetDocument();
    xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
    if (!root) RefuseFile(fileName, QStringLiteral("it holds no dictionary"));
    if (const int foreign = ForeignKindIn(root, true))
        RefuseFile(fileName, QStringLiteral("it holds objects of type %1").arg(foreign));
    const auto container =
        Create<TPERExportImportDictionary>(nullptr, QByteArray("PERExportImportDictionary"));
    const auto release = [&container] { container->ReleaseTree(); };
    try {
        formatter->DeserializeInto(static_cast<IQuilBaseSerializable*>(container.get()));
        const bool imported = ImportPERDictionaryContainer(model, container.get());
        release();
        return imported;
    } catch (...) {
        release();
        throw;
    }
}
