#include "metamodel/MDSynchronizer.h"

#include "core/MessageSender.h"
#include "core/QuilException.h"
#include "core/QuilList.h"
#include "core/QuilLog.h"
#include "metamodel/MDAttribute.h"
#include "metamodel/MDModel.h"
#include "model/LinkObject.h"
#include "packages/PackageIntf.h"
#include "packages/PackageManagerIntf.h"
#include "packages/items/ExtQuilAOClassDef.h"
#include "packages/items/TemplateLink.h"
#include "packages/items/TemplateLinks.h"
#include "platform/com/Guid.h"
#include "platform/com/Variant.h"
#include "platform/rtl/CodePage.h"
#include "scripting/ExternalSource.h"
#include "scripting/MemberList.h"
#include "scripting/QuilAOInvokeMember.h"
#include "scripting/QuilAOParamDef.h"
#include "scripting/QuilAOProperty.h"
#include "scripting/QuilAOVariant.h"
#include "scripting/TextConversion.h"

#include <QHash>
#include <QSet>

#include <vector>

namespace {

constexpr std::int32_t kSyncLogError = 3;
constexpr std::int32_t kSyncCode = 1007;

template <class I> com::Ptr<I> SyncItem(IQuilList* list, int index)
{
    return com::Query<I>(list->Get(index));
}

[[noreturn]] void RaiseSync(const QString& text, const QString& details, int level)
{
    throw EQuilException(text, details, kSyncCode, level, 0);
}

QString Quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The default value of a member as the metamodel shows it.
QString MemberDefaultText(IQuilAOProperty* property)
{
    const VARIANT value = property->GetDefaultValue();
    switch (value.vt) {
    case VT_EMPTY:
    case VT_NULL:
        return property->GetDefaultValueText();
    case VT_BOOL:
        return value.boolVal ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case VT_BSTR:
        return value.bstrVal;
    case VT_ANSI_STRING:
        return rtl::FromAnsi(value.ansiVal);
    case VT_R4:
    case VT_R8:
        return QString::number(com::VariantToDouble(value));
    default:
        return QString::number(com::VariantToInt32(value));
    }
}

bool IsTrueText(const QString& text)
{
    return text == QLatin1String("1") || text.compare(QLatin1String("TRUE"), Qt::CaseInsensitive) == 0;
}

// One class definition of the package with its members.
struct TSyncClassDef {
    com::Ptr<IQuilBase> Item;
    com::Ptr<IExtQuilAOClassDef> Def;
    std::vector<com::Ptr<IQuilAOMember>> Members;
    com::Ptr<IQuilAOMember> FindMember(const GUID& id) const
    {
        for (const auto& member : Members)
            if (member->GetId() == id) return member;
        return nullptr;
    }
    com::Ptr<IQuilAOMember> FindMemberByName(const QString& name) const
    {
        for (const auto& member : Members)
            if (member->GetName() == name) return member;
        return nullptr;
    }
};

QString ScriptText(IExternalSource* source)
{
    const auto code = com::Query<IQuilAOExternalSource>(source);
    if (!code) return QString();
    return rtl::FromAnsi(code->GetScriptName()) + QLatin1Char('.') + rtl::FromAnsi(code->GetFunctionName());
}

QString LanguageOf(IExternalSource* source)
{
    const auto code = com::Query<IQuilAOExternalSource>(source);
    return code ? rtl::FromAnsi(code->GetLanguage()) : QString();
}

// What both directions share: the package found for the metamodel and its items, read once.
class TMDSyncBase {
public:
    TMDSyncBase(IMDModel* model, TMDModel* typed) : FModel(model), FTyped(typed) {}

protected:
    void FindPackage();
    void ReadPackage();
    void Renumber();
    com::Ptr<IMDClass> ClassByClassID(const GUID& id);
    com::Ptr<IMDClass> ClassByName(const QString& name);
    const TSyncClassDef* DefByName(const QString& name) const;
    const TSyncClassDef* DefById(const GUID& id) const;
    com::Ptr<IQuilBase> NewChild(IQuilBase* owner, std::int32_t objectType);
    bool IsSynchronizedProperty(IMDProperty* property);

    com::Ptr<IMDModel> FModel;
    TMDModel* FTyped;
    com::Ptr<IPackage> FPackage;
    std::vector<TSyncClassDef> FDefs;
    std::vector<std::pair<com::Ptr<IQuilBase>, com::Ptr<ITemplateLinks>>> FLinks;
};

// The run of the metamodel direction.
class TMDMetaModelSync : public TMDSyncBase {
public:
    using TMDSyncBase::TMDSyncBase;
    void Run();

private:
    // Every conversion of the run, without changing anything; raises what the run would raise.
    void Check();
    void CheckMemberTypes(const TSyncClassDef& def);
    void CheckAttributeCodes(IQuilAOMember* member, const QString& propertyName);
    void CheckAssociation(ITemplateLinks* links, IQuilBase* item, const QString& name1, const QString& name2,
                          std::int32_t ot1, std::int32_t ot2);
    // The name and object type a class will have once its definition is applied.
    void FinalNameAndType(IMDClass* cls, QString& name, std::int32_t& objectType);
    void SynchronizeClasses();
    void SynchronizeClass(const TSyncClassDef& def, IMDClass* cls);
    void SynchronizeMembers(const TSyncClassDef& def, IMDClass* cls);
    void LoadProperty(IMDProperty* property, IQuilAOMember* member);
    void LoadMethod(IMDMethod* method, IQuilAOMember* member);
    void LoadAssociation(IMDAssociation* association, ITemplateLinks* links, IQuilBase* item);
    void SynchronizeAssociations();
    void SynchronizeGeneralizations();
    com::Ptr<IMDDataType> DataTypeOfCode(std::int32_t code);
    void LinkAttributes(IQuilBase* owner, IQuilList* list, IQuilAOMember* member, std::int32_t linkKind);
};

void TMDMetaModelSync::Run()
{
    FindPackage();
    ReadPackage();
    Check();
    Renumber();
    SynchronizeClasses();
    SynchronizeAssociations();
    SynchronizeGeneralizations();
}

void TMDSyncBase::FindPackage()
{
    const auto getManager = MDServices().GetPackageManager;
    const auto manager = getManager ? getManager() : nullptr;
    const auto packages = manager ? manager->GetPackages() : nullptr;
    FPackage = packages ? com::Query<IPackage>(packages->GetById(FModel->GetPackageID())) : nullptr;
    if (FPackage) return;
    const QString name = FTyped ? FTyped->GetName() : FModel->GetName();
    throw EQuilException(QStringLiteral("Metamodel cannot be synchonized ") + Quoted(name) +
                             QStringLiteral(", required package has not been found."),
                         QStringLiteral("Package with Id ") +
                             Quoted(com::GuidToString(FModel->GetPackageID())) +
                             QStringLiteral(" has not been loaded"),
                         kSyncCode, 3, 0);
}

void TMDSyncBase::ReadPackage()
{
    FPackage->LoadExtQuilAOClassDefs();
    FPackage->LoadBasicContents();
    const auto internal = com::Query<_IQuilBaseInternal>(FPackage);
    const auto defs = internal ? internal->GetListProperty("ExtQuilAOClassDefs") : nullptr;
    for (int i = 0; defs && i < defs->GetCount(); ++i) {
        TSyncClassDef entry;
        entry.Item = SyncItem<IQuilBase>(defs.get(), i);
        entry.Def = com::Query<IExtQuilAOClassDef>(entry.Item);
        if (!entry.Item || !entry.Def) continue;
        entry.Def->Deserialize();
        const auto classDef = entry.Def->GetExtClassDef();
        const auto members = classDef ? classDef->GetMemberList() : nullptr;
        for (int m = 0; members && m < members->GetCount(); ++m)
            if (const auto member = com::Query<IQuilAOMember>(members->Get(m)))
                entry.Members.push_back(member);
        FDefs.push_back(entry);
    }
    const auto links = FPackage->GetTemplateLinks();
    for (int i = 0; links && i < links->GetCount(); ++i) {
        const auto item = SyncItem<IQuilBase>(links.get(), i);
        if (const auto loadable = com::Query<IPackageLoadableItem>(item); loadable && !loadable->IsLoaded())
            loadable->Load();
        if (const auto typed = com::Query<ITemplateLinks>(item)) FLinks.emplace_back(item, typed);
    }
}

// ---- checks -----------------------------------------------------------------------------------------

com::Ptr<IMDDataType> TMDMetaModelSync::DataTypeOfCode(std::int32_t code)
{
    QByteArray name;
    QuilAODataTypeName(code, name);
    const auto source = FModel->GetDataTypeSource();
    const auto found = source && !name.isEmpty() ? source->FindDataType(name) : nullptr;
    if (!found)
        RaiseSync(QStringLiteral("Error during synchronization of attribute."),
                  QStringLiteral("Attribute contains unknown Data Type (") + rtl::FromAnsi(name) +
                      QLatin1Char(')'),
                  3);
    return found;
}

void TMDMetaModelSync::CheckAttributeCodes(IQuilAOMember* member, const QString& propertyName)
{
    const auto attributes = com::Query<_IPropertyAttributes>(member);
    for (int a = 0; attributes && a < attributes->GetAttributeCount(); ++a)
        if (!FindAttributeByValue(FModel->GetAttributes().get(), attributes->GetAttribute(a)))
            RaiseSync(QStringLiteral("Error during synchronization of attribute ") + Quoted(propertyName) +
                          QLatin1Char('.'),
                      QStringLiteral("Uknown Attribute (") + QString::number(attributes->GetAttribute(a)) +
                          QLatin1Char(')'),
                      3);
}

void TMDMetaModelSync::CheckMemberTypes(const TSyncClassDef& def)
{
    for (const auto& member : def.Members) {
        if (member->GetInherited()) continue;
        const std::int32_t kind = member->GetKind();
        if (kind == QuilAOMemberKind::ExtProperty) {
            const auto property = com::Query<IQuilAOProperty>(member);
            if (property) DataTypeOfCode(property->GetDataType());
            CheckAttributeCodes(member.get(), member->GetName());
        } else if (kind == QuilAOMemberKind::ExtFunction || kind == QuilAOMemberKind::ExtProcedure) {
            const auto invoke = com::Query<IQuilAOInvokeMember>(member);
            const auto params = invoke ? invoke->GetParams() : nullptr;
            for (int p = 0; params && p < params->GetCount(); ++p)
                DataTypeOfCode(params->GetParam(p)->GetDataType());
            if (const auto function = com::Query<IQuilAOExtFunction>(member))
                if (const auto result = function->GetResult()) DataTypeOfCode(result->GetDataType());
        }
    }
}

void TMDMetaModelSync::FinalNameAndType(IMDClass* cls, QString& name, std::int32_t& objectType)
{
    name = cls->GetName();
    objectType = MDRenumberedObjectType(cls->GetOT());
    for (const auto& def : FDefs)
        if (def.Item->GetId() == cls->GetClassID()) {
            name = def.Item->GetName();
            if (const std::int32_t type = MDRenumberedObjectType(def.Def->GetQuilAOObjectType()))
                objectType = type;
        }
}

void TMDMetaModelSync::CheckAssociation(ITemplateLinks* links, IQuilBase* item, const QString& name1,
                                        const QString& name2, std::int32_t ot1, std::int32_t ot2)
{
    const auto end1 = links->GetLink1();
    const auto end2 = links->GetLink2();
    const auto fits = [](ITemplateLink* end, const QString& name, std::int32_t ot) {
        return end && MDRenumberedObjectType(end->GetObjectType()) == ot &&
               rtl::FromAnsi(end->GetClassName()) == name;
    };
    com::Ptr<ITemplateLink> a;
    com::Ptr<ITemplateLink> b;
    if (fits(end1.get(), name1, ot1)) {
        a = end1;
        b = end2;
    } else if (fits(end1.get(), name2, ot2)) {
        a = end2;
        b = end1;
    }
    if (!a || !fits(b.get(), name2, ot2)) {
        const auto failed = !a ? end1 : b;
        RaiseSync(QStringLiteral("Error during synchronization of association."),
                  QStringLiteral("To the %1 association, it's not possible to find associated class %2.")
                          .arg(item->GetName(), failed ? rtl::FromAnsi(failed->GetClassName()) : QString()) +
                      QStringLiteral("\r\nName of class or object type don't match."),
                  4);
    }
    if (!links->GetExternal()) return;
    const auto checkEnd = [&](ITemplateLink* owner, ITemplateLink* other) {
        if (other->GetOwned()) return;
        const QString className = rtl::FromAnsi(owner->GetClassName());
        const TSyncClassDef* def = DefByName(className);
        const auto member = def ? def->FindMemberByName(other->GetName()) : nullptr;
        if (!member)
            RaiseSync(QStringLiteral("Error during synchronization of assiciation ") +
                          Quoted(item->GetName()),
                      QStringLiteral("In external definition of the ") + Quoted(className) +
                          QStringLiteral(" class, the ") + Quoted(other->GetName()) +
                          QStringLiteral(" attribute has not been found."),
                      4);
        const auto attributes = com::Query<_IPropertyAttributes>(member);
        for (int i = 0; attributes && i < attributes->GetAttributeCount(); ++i)
            if (!FindAttributeByValue(FModel->GetAttributes().get(), attributes->GetAttribute(i)))
                RaiseSync(QStringLiteral("Error during attributes synchronization of association ") +
                              Quoted(item->GetName()) + QLatin1Char('.'),
                          QStringLiteral("Unknown attribute (") +
                              QString::number(attributes->GetAttribute(i)) + QLatin1Char(')'),
                          3);
    };
    checkEnd(a.get(), b.get());
    checkEnd(b.get(), a.get());
}

void TMDMetaModelSync::Check()
{
    for (const auto& def : FDefs)
        CheckMemberTypes(def);
    for (const auto& [item, links] : FLinks) {
        const auto existing = FModel->FindAssociationByAssociationID(item->GetId());
        QString name1, name2;
        std::int32_t ot1 = 0, ot2 = 0;
        if (const auto ends = com::Query<IQuilLinkObject>(existing)) {
            const auto o1 = com::Query<IMDClass>(ends->GetO1());
            const auto o2 = com::Query<IMDClass>(ends->GetO2());
            if (!o1 || !o2) continue;
            FinalNameAndType(o1.get(), name1, ot1);
            FinalNameAndType(o2.get(), name2, ot2);
        } else {
            // A new association runs from the class of the first end to that of the second; ends
            // whose classes are missing are only logged.
            const auto end1 = links->GetLink1();
            const auto end2 = links->GetLink2();
            if (!end1 || !end2) continue;
            const QString class1 = rtl::FromAnsi(end1->GetClassName());
            const QString class2 = rtl::FromAnsi(end2->GetClassName());
            const auto c1 = ClassByName(class1);
            const auto c2 = ClassByName(class2);
            const TSyncClassDef* d1 = DefByName(class1);
            const TSyncClassDef* d2 = DefByName(class2);
            if ((!c1 && !d1) || (!c2 && !d2)) continue;
            name1 = class1;
            name2 = class2;
            ot1 = d1 ? MDRenumberedObjectType(d1->Def->GetQuilAOObjectType())
                     : MDRenumberedObjectType(c1->GetOT());
            ot2 = d2 ? MDRenumberedObjectType(d2->Def->GetQuilAOObjectType())
                     : MDRenumberedObjectType(c2->GetOT());
            if (d1 && ot1 == 0 && c1) ot1 = MDRenumberedObjectType(c1->GetOT());
            if (d2 && ot2 == 0 && c2) ot2 = MDRenumberedObjectType(c2->GetOT());
        }
        CheckAssociation(links.get(), item.get(), name1, name2, ot1, ot2);
    }
}

// ---- the run ----------------------------------------------------------------------------------------

void TMDSyncBase::Renumber()
{
    const auto classes = FModel->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i)
        if (const auto cls = SyncItem<IMDClass>(classes.get(), i))
            cls->SetOT(MDRenumberedObjectType(cls->GetOT()));
    for (const auto& def : FDefs)
        def.Def->SetQuilAOObjectType(MDRenumberedObjectType(def.Def->GetQuilAOObjectType()));
    for (const auto& [item, links] : FLinks)
        for (const auto& end : {links->GetLink1(), links->GetLink2()})
            if (end) end->SetObjectType(MDRenumberedObjectType(end->GetObjectType()));
}

com::Ptr<IMDClass> TMDSyncBase::ClassByClassID(const GUID& id)
{
    return FModel->FindClassByClassID(id);
}

com::Ptr<IMDClass> TMDSyncBase::ClassByName(const QString& name)
{
    return com::Query<IMDClass>(FModel->GetClasses()->FindByName(name));
}

const TSyncClassDef* TMDSyncBase::DefByName(const QString& name) const
{
    for (const auto& def : FDefs)
        if (def.Item->GetName() == name) return &def;
    return nullptr;
}

const TSyncClassDef* TMDSyncBase::DefById(const GUID& id) const
{
    for (const auto& def : FDefs)
        if (def.Item->GetId() == id) return &def;
    return nullptr;
}

com::Ptr<IQuilBase> TMDSyncBase::NewChild(IQuilBase* owner, std::int32_t objectType)
{
    return owner->CreateNewObjectInternal(objectType, false, true);
}

void TMDMetaModelSync::SynchronizeClasses()
{
    const auto classes = FModel->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i) {
        const auto cls = SyncItem<IMDClass>(classes.get(), i);
        if (!cls) continue;
        const TSyncClassDef* found = nullptr;
        for (const auto& def : FDefs)
            if (def.Item->GetId() == cls->GetClassID()) found = &def;
        if (found) {
            SynchronizeClass(*found, cls.get());
            continue;
        }
        // The definition is gone: the class stays without its external members.
        for (const auto& list : {cls->GetProperties(), cls->GetMethods()})
            for (int m = list->GetCount() - 1; m >= 0; --m)
                if (const auto member = SyncItem<IMDMember>(list.get(), m); member && member->GetExternal())
                    member->Delete();
    }
    for (auto it = FDefs.rbegin(); it != FDefs.rend(); ++it) {
        if (ClassByClassID(it->Item->GetId())) continue;
        const auto object = NewChild(FModel.get(), MDObjectType::Class);
        const auto cls = com::Query<IMDClass>(object);
        cls->SetClassID(it->Item->GetId());
        SynchronizeClass(*it, cls.get());
    }
}

void TMDMetaModelSync::SynchronizeClass(const TSyncClassDef& def, IMDClass* cls)
{
    cls->SetName(def.Item->GetName());
    cls->SetAbstract(def.Def->GetAbstract());
    if (!def.Def->GetDefaultName().isEmpty()) cls->SetDefaultName(def.Def->GetDefaultName());
    if (def.Def->GetQuilAOObjectType() != 0) cls->SetOT(def.Def->GetQuilAOObjectType());
    if (!def.Def->GetClassCaption().isEmpty()) cls->SetQuilAOClassCaption(def.Def->GetClassCaption());
    SynchronizeMembers(def, cls);
}

bool TMDSyncBase::IsSynchronizedProperty(IMDProperty* property)
{
    if (!property->GetExternal()) return false;
    const auto association = property->GetAssociation();
    if (!property->IsAssociationProperty() || !association) return true;
    if (association->GetAssociationType() != 1) return true;
    return property->GetName() == association->GetRole2Name() ? association->GetOwnerIsO1()
                                                              : !association->GetOwnerIsO1();
}

void TMDMetaModelSync::SynchronizeMembers(const TSyncClassDef& def, IMDClass* cls)
{
    QSet<GUID> handled;
    const GUID modelPackage = FModel->GetPackageID();
    const auto properties = cls->GetAllProperties();
    for (int i = properties->GetCount() - 1; i >= 0; --i) {
        const auto property = SyncItem<IMDProperty>(properties.get(), i);
        if (!property || !IsSynchronizedProperty(property.get())) continue;
        if (const auto member = def.FindMember(property->GetPropertyID())) {
            LoadProperty(property.get(), member.get());
            property->SetQuilPackageID(FPackage->GetId());
            handled.insert(member->GetId());
        } else if (property->GetQuilPackageID() == modelPackage && !property->IsAssociationProperty()) {
            property->Delete();
        }
    }
    const auto methods = cls->GetMethods();
    for (int i = methods->GetCount() - 1; i >= 0; --i) {
        const auto method = SyncItem<IMDMethod>(methods.get(), i);
        if (!method) continue;
        if (const auto member = def.FindMember(method->GetMethodID())) {
            LoadMethod(method.get(), member.get());
            method->SetQuilPackageID(FPackage->GetId());
            handled.insert(member->GetId());
        } else if (method->GetQuilPackageID() == modelPackage && method->GetExternal()) {
            method->Delete();
        }
    }
    for (auto it = def.Members.rbegin(); it != def.Members.rend(); ++it) {
        const auto& member = *it;
        if (member->GetInherited() || handled.contains(member->GetId())) continue;
        const std::int32_t kind = member->GetKind();
        if (kind == QuilAOMemberKind::ExtFunction || kind == QuilAOMemberKind::ExtProcedure) {
            const auto method = com::Query<IMDMethod>(NewChild(cls, MDObjectType::Method));
            LoadMethod(method.get(), member.get());
            method->SetQuilPackageID(FPackage->GetId());
        } else if (kind == QuilAOMemberKind::ExtProperty) {
            // A Dispatch member that an association end names is the association's.
            const auto property = com::Query<IQuilAOProperty>(member);
            bool carried = false;
            if (property && property->GetDataType() == QuilAOType::Dispatch)
                for (const auto& [item, links] : FLinks) {
                    const auto end1 = links->GetLink1();
                    const auto end2 = links->GetLink2();
                    if (!end1 || !end2) continue;
                    if ((rtl::FromAnsi(end1->GetClassName()) == cls->GetName() &&
                         end2->GetName() == member->GetName()) ||
                        (rtl::FromAnsi(end2->GetClassName()) == cls->GetName() &&
                         end1->GetName() == member->GetName()))
                        carried = true;
                }
            if (carried) continue;
            const auto created = com::Query<IMDProperty>(NewChild(cls, MDObjectType::Property));
            LoadProperty(created.get(), member.get());
            created->SetQuilPackageID(FPackage->GetId());
        }
    }
}

void TMDMetaModelSync::LinkAttributes(IQuilBase* owner, IQuilList* list, IQuilAOMember* member,
                                      std::int32_t linkKind)
{
    // Already the member's attributes, in its order: nothing to do.
    const auto codes = com::Query<_IPropertyAttributes>(member);
    bool same = codes && codes->GetAttributeCount() == list->GetCount();
    for (int a = 0; same && a < list->GetCount(); ++a) {
        const auto attribute = SyncItem<IMDAttribute>(list, a);
        same = attribute && attribute->GetConstantValue() == codes->GetAttribute(a);
    }
    if (same) return;
    for (int i = list->GetCount() - 1; i >= 0; --i) {
        const auto attribute = SyncItem<IQuilBase>(list, i);
        list->Delete(i);
        if (const auto typed = dynamic_cast<TMDAttribute*>(attribute ? attribute->AsObject() : nullptr)) {
            typed->GetProperties()->Remove(owner);
            typed->GetMethods()->Remove(owner);
            typed->GetAssociations()->Remove(owner);
        }
    }
    const auto attributes = com::Query<_IPropertyAttributes>(member);
    for (int a = 0; attributes && a < attributes->GetAttributeCount(); ++a) {
        const auto attribute = com::Query<IQuilBase>(
            FindAttributeByValue(FModel->GetAttributes().get(), attributes->GetAttribute(a)));
        if (!attribute) continue;
        owner->LinkObject(attribute.get(), QByteArray(), linkKind);
        attribute->LinkObject(owner, QByteArray(), linkKind);
    }
}

void TMDMetaModelSync::LoadProperty(IMDProperty* property, IQuilAOMember* member)
{
    const auto definition = com::Query<IQuilAOProperty>(member);
    property->SetName(member->GetName());
    property->SetPropertyID(member->GetId());
    if (definition) {
        property->SetCaption(definition->GetCaption() == member->GetName() ? QString()
                                                                           : definition->GetCaption());
        property->SetDataType(DataTypeOfCode(definition->GetDataType()).get());
        property->SetReadOnly(definition->GetReadOnly());
        property->SetWriteOnly(definition->GetWriteOnly());
    }
    property->SetDynamic(true);
    property->SetExternal(true);
    if (member->GetKind() == QuilAOMemberKind::ExtProperty && definition) {
        QString defaultText = MemberDefaultText(definition.get());
        if (!defaultText.isEmpty()) {
            if (definition->GetDataType() == QuilAOType::Boolean)
                defaultText = IsTrueText(defaultText) || defaultText == QLatin1String("-1")
                                  ? QStringLiteral("TRUE")
                                  : QStringLiteral("FALSE");
            property->SetDefaultValue(defaultText);
        }
        if (const auto external = com::Query<IQuilAOExtProperty>(member)) {
            if (const auto getter = external->GetGetterSource()) {
                property->SetGetScriptMethod(ScriptText(getter.get()));
                property->SetScriptLanguage(LanguageOf(getter.get()));
            }
            if (const auto setter = external->GetSetterSource()) {
                property->SetSetScriptMethod(ScriptText(setter.get()));
                property->SetScriptLanguage(LanguageOf(setter.get()));
            }
        }
    }
    if (!property->IsAssociationProperty())
        LinkAttributes(property, property->GetAttributes().get(), member, 0);
}

void TMDMetaModelSync::LoadMethod(IMDMethod* method, IQuilAOMember* member)
{
    method->SetName(member->GetName());
    method->SetMethodID(member->GetId());
    method->SetExternal(true);
    const auto params = method->GetParams();
    const auto invoke = com::Query<IQuilAOInvokeMember>(member);
    const auto defs = invoke ? invoke->GetParams() : nullptr;
    const auto paramIdOf = [](IQuilAOParamDef* def) {
        const auto core = com::Query<IQuilBaseCore>(def);
        return core ? core->GetId() : GUID();
    };
    // Parameters that are already the member's, in its order, are kept (and keep their objects);
    // otherwise they are made anew.
    bool same = defs && params->GetCount() == defs->GetCount();
    for (int p = 0; same && p < defs->GetCount(); ++p) {
        const auto param = SyncItem<IMDMethodParam>(params.get(), p);
        const GUID id = paramIdOf(defs->GetParam(p).get());
        same = param && !id.isNull() && param->GetMethodParamID() == id;
    }
    if (!same)
        for (int i = params->GetCount() - 1; i >= 0; --i)
            if (const auto param = SyncItem<IQuilBase>(params.get(), i)) param->Delete();
    for (int p = 0; defs && p < defs->GetCount(); ++p) {
        const auto def = defs->GetParam(p);
        const auto param = same ? SyncItem<IMDMethodParam>(params.get(), p)
                                : com::Query<IMDMethodParam>(NewChild(method, MDObjectType::MethodParam));
        param->SetName(def->GetName());
        if (const auto core = com::Query<IQuilBaseCore>(def); core && !core->GetId().isNull())
            param->SetMethodParamID(core->GetId());
        param->SetDataType(DataTypeOfCode(def->GetDataType()).get());
    }
    if (const auto external = com::Query<IQuilAOExtInvokeMember>(member))
        if (const auto source = external->GetSource()) {
            method->SetGetMethod(ScriptText(source.get()));
            method->SetScriptLanguage(LanguageOf(source.get()));
        }
    if (const auto function = com::Query<IQuilAOExtFunction>(member))
        if (const auto result = function->GetResult())
            method->SetResultDataType(DataTypeOfCode(result->GetDataType()).get());
}

void TMDMetaModelSync::LoadAssociation(IMDAssociation* association, ITemplateLinks* links, IQuilBase* item)
{
    association->SetName(item->GetName());
    association->SetDynamic(true);
    association->SetExternal(links->GetExternal());
    const auto end1 = links->GetLink1();
    const auto end2 = links->GetLink2();
    association->SetAssociationType(end1->GetOwned() || end2->GetOwned() ? 1 : 0);
    const auto ends = com::Query<IQuilLinkObject>(association);
    const auto first = com::Query<IMDClass>(ends->GetO1());
    const bool straight = first && rtl::FromAnsi(end1->GetClassName()) == first->GetName() &&
                          end1->GetObjectType() == first->GetOT();
    const auto a = straight ? end1 : end2;
    const auto b = straight ? end2 : end1;
    association->SetOwnerIsO1(a->GetOwned());
    association->SetRole1(a->GetRoleName());
    association->SetMany1(a->GetMany());
    association->SetRole2(b->GetRoleName());
    association->SetMany2(b->GetMany());
    if (links->GetExternal()) {
        if (!b->GetOwned())
            if (const TSyncClassDef* def = DefByName(rtl::FromAnsi(a->GetClassName())))
                if (const auto member = def->FindMemberByName(b->GetName()))
                    LinkAttributes(association, association->GetAttributes1().get(), member.get(), 1);
        if (!a->GetOwned())
            if (const TSyncClassDef* def = DefByName(rtl::FromAnsi(b->GetClassName())))
                if (const auto member = def->FindMemberByName(a->GetName()))
                    LinkAttributes(association, association->GetAttributes2().get(), member.get(), 2);
    }
    association->SetPackageId(FPackage->GetId());
}

void TMDMetaModelSync::SynchronizeAssociations()
{
    const auto associations = FModel->GetAssociations();
    for (int i = 0; i < associations->GetCount(); ++i) {
        const auto association = SyncItem<IMDAssociation>(associations.get(), i);
        if (!association) continue;
        for (const auto& [item, links] : FLinks)
            if (item->GetId() == association->GetAssociationID())
                LoadAssociation(association.get(), links.get(), item.get());
    }
    for (auto it = FLinks.rbegin(); it != FLinks.rend(); ++it) {
        const auto& [item, links] = *it;
        if (FModel->FindAssociationByAssociationID(item->GetId())) continue;
        const auto end1 = links->GetLink1();
        const auto end2 = links->GetLink2();
        const auto c1 = end1 ? ClassByName(rtl::FromAnsi(end1->GetClassName())) : nullptr;
        const auto c2 = end2 ? ClassByName(rtl::FromAnsi(end2->GetClassName())) : nullptr;
        if (!c1 || !c2) {
            const QString missing =
                rtl::FromAnsi(!c1 ? (end1 ? end1->GetClassName() : QByteArray()) : end2->GetClassName());
            const QString text = QStringLiteral("Error during synchronization of association.");
            GlobalLog->AddMessage(text,
                                  QStringLiteral("Association ") + item->GetName() +
                                      QStringLiteral(" has unknown QuilAO class ") + missing +
                                      QStringLiteral(".\r\nAssociation will be deleted."),
                                  0, kSyncLogError, kSyncCode, false);
            continue;
        }
        const auto link =
            FTyped->CreateLinkObjectNotify(c1.get(), c2.get(), nullptr, MDObjectType::Association);
        const auto association = com::Query<IMDAssociation>(link);
        if (!association) continue;
        association->SetAssociationID(item->GetId());
        LoadAssociation(association.get(), links.get(), item.get());
    }
}

void TMDMetaModelSync::SynchronizeGeneralizations()
{
    for (auto it = FDefs.rbegin(); it != FDefs.rend(); ++it) {
        const auto cls = ClassByClassID(it->Item->GetId());
        if (!cls) continue;
        const QString parentName = it->Def->GetParentFactoryName();
        const auto current = cls->GetParentGeneralization();
        if (parentName.isEmpty()) {
            if (current) current->Delete();
            continue;
        }
        auto parent = ClassByName(parentName);
        if (!parent) {
            parent = com::Query<IMDClass>(NewChild(FModel.get(), MDObjectType::Class));
            parent->SetName(parentName);
            parent->SetOT(it->Def->GetParentClassType());
        }
        const auto currentParent = cls->GetParentClass();
        if (current && currentParent && currentParent->GetId() != parent->GetId()) current->Delete();
        if (!cls->HasParentGeneralization() &&
            FTyped->CanLinkObjects(parent->GetId(), cls->GetId(), MDObjectType::Generalization))
            FTyped->CreateLinkObjectNotify(parent.get(), cls.get(), nullptr, MDObjectType::Generalization);
    }
}

// ---- the package direction ---------------------------------------------------------------------------

// The code of a metamodel data type's name; raises the scripting lookup's error for a name without one.
std::uint8_t CodeOfDataType(IMDDataType* type)
{
    return QuilAODataTypeFromName(type ? type->GetName() : QStringLiteral("n/a"));
}

// A source of the kind whose script and method names are split from "Script.Method" at the first
// full stop. The text is a name to look up, never run.
com::Ptr<IQuilAOExternalSource> NewSource(std::int32_t kind, IQuilAOMember* owner, const QString& text,
                                          const QString& language)
{
    const auto source = com::Query<IQuilAOExternalSource>(
        CreateExternalSourceChild(kind, com::Query<IQuilBaseCore>(owner).get()));
    if (!source) return nullptr;
    source->SetLanguage(rtl::ToAnsi(language));
    const int dot = text.indexOf(QLatin1Char('.'));
    source->SetScriptName(rtl::ToAnsi(dot < 0 ? text : text.left(dot)));
    source->SetSource(dot < 0 ? QByteArray() : rtl::ToAnsi(text.mid(dot + 1)));
    if (dot >= 0) source->SetScriptName(rtl::ToAnsi(text.left(dot)));
    return source;
}

// The run of the package direction: the package's class definitions and template links are
// rewritten from the metamodel.
class TMDPackageSync : public TMDSyncBase {
public:
    using TMDSyncBase::TMDSyncBase;
    void Run();

private:
    bool IsSynchronizedClass(IMDClass* cls);
    // The properties and methods a class's definition is written from.
    std::vector<com::Ptr<IMDProperty>> WrittenProperties(IMDClass* cls, const TSyncClassDef* def);
    std::vector<com::Ptr<IMDMethod>> WrittenMethods(IMDClass* cls, const TSyncClassDef* def);
    void Check();
    void CheckProperty(IMDProperty* property);
    void CheckMethod(IMDMethod* method);
    void NotifyChanged(IQuilBase* item);
    TSyncClassDef& AddClassDef(IMDClass* cls);
    void SynchronizeClasses();
    void SynchronizeClass(TSyncClassDef& def, IMDClass* cls);
    void SynchronizeMembers(TSyncClassDef& def, IMDClass* cls);
    com::Ptr<IQuilAOMember> NewMember(TSyncClassDef& def, std::int32_t kind);
    void RemoveMember(TSyncClassDef& def, IQuilAOMember* member);
    void WriteProperty(TSyncClassDef& def, IMDProperty* property, IQuilAOMember* member);
    void WriteMethod(IMDMethod* method, IQuilAOMember* member);
    void WriteAssociation(IMDAssociation* association, ITemplateLinks* links, IQuilBase* item);
    void SynchronizeAssociations();
};

void TMDPackageSync::Run()
{
    FindPackage();
    ReadPackage();
    Check();
    Renumber();
    SynchronizeClasses();
    SynchronizeAssociations();
    // Every class definition of a synchronised class now names its class's parent, so the
    // generalization pass finds nothing to change in this direction.
}

bool TMDPackageSync::IsSynchronizedClass(IMDClass* cls)
{
    if (!cls) return false;
    if (cls->HasExternalMemberOfPackage(FModel->GetPackageID())) return true;
    if (cls->GetAssociations()->GetCount() > 0) return true;
    return cls->GetExternal() &&
           (cls->HasParentGeneralization() || cls->GetChildGeneralizations()->GetCount() > 0);
}

std::vector<com::Ptr<IMDProperty>> TMDPackageSync::WrittenProperties(IMDClass* cls, const TSyncClassDef* def)
{
    std::vector<com::Ptr<IMDProperty>> written;
    const auto properties = cls->GetAllProperties();
    for (int i = properties->GetCount() - 1; i >= 0; --i) {
        const auto property = SyncItem<IMDProperty>(properties.get(), i);
        if (!property || !IsSynchronizedProperty(property.get())) continue;
        if ((def && def->FindMember(property->GetPropertyID())) ||
            property->GetQuilPackageID() == FModel->GetPackageID())
            written.push_back(property);
    }
    return written;
}

std::vector<com::Ptr<IMDMethod>> TMDPackageSync::WrittenMethods(IMDClass* cls, const TSyncClassDef* def)
{
    std::vector<com::Ptr<IMDMethod>> written;
    const auto methods = cls->GetMethods();
    for (int i = methods->GetCount() - 1; i >= 0; --i) {
        const auto method = SyncItem<IMDMethod>(methods.get(), i);
        if (!method) continue;
        if ((def && def->FindMember(method->GetMethodID())) ||
            method->GetQuilPackageID() == FModel->GetPackageID())
            written.push_back(method);
    }
    return written;
}

void TMDPackageSync::CheckProperty(IMDProperty* property)
{
    const auto type = property->GetDataType();
    const std::uint8_t code = CodeOfDataType(type.get());
    if (code == QuilAOType::Integer && !property->GetDefaultValue().isEmpty())
        TextToInt(property->GetDefaultValue());
}

void TMDPackageSync::CheckMethod(IMDMethod* method)
{
    const auto params = method->GetParams();
    for (int p = 0; p < params->GetCount(); ++p)
        if (const auto param = SyncItem<IMDMethodParam>(params.get(), p))
            CodeOfDataType(param->GetDataType().get());
    if (method->HasResultDataType()) CodeOfDataType(method->GetResultDataType().get());
}

void TMDPackageSync::Check()
{
    const auto classes = FModel->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i) {
        const auto cls = SyncItem<IMDClass>(classes.get(), i);
        if (!IsSynchronizedClass(cls.get())) continue;
        const TSyncClassDef* def = DefById(cls->GetClassID());
        for (const auto& property : WrittenProperties(cls.get(), def))
            if (property->GetExternal()) CheckProperty(property.get());
        for (const auto& method : WrittenMethods(cls.get(), def))
            CheckMethod(method.get());
    }
}

void TMDPackageSync::NotifyChanged(IQuilBase* item)
{
    const auto getManager = MDServices().GetPackageManager;
    const auto manager = getManager ? getManager() : nullptr;
    const auto sender = manager ? manager->GetMessageSender() : nullptr;
    if (!sender || !item) return;
    const auto owner = item->GetOwner();
    sender->ObjectMessage(GUID(), item->GetId(), owner ? owner->GetId() : GUID(), GUID(),
                          item->GetObjectType(), 9, 0);
}

TSyncClassDef& TMDPackageSync::AddClassDef(IMDClass* cls)
{
    TSyncClassDef entry;
    entry.Item = FPackage->CreateNewObjectInternal(PackageObjectType::ExtQuilAOClassDef, false, true);
    entry.Def = com::Query<IExtQuilAOClassDef>(entry.Item);
    entry.Item->SetName(cls->GetName());
    cls->SetClassID(entry.Item->GetId());
    FDefs.push_back(entry);
    return FDefs.back();
}

void TMDPackageSync::SynchronizeClasses()
{
    const auto classes = FModel->GetClasses();
    for (int i = 0; i < classes->GetCount(); ++i) {
        const auto cls = SyncItem<IMDClass>(classes.get(), i);
        if (!IsSynchronizedClass(cls.get())) continue;
        TSyncClassDef* def = const_cast<TSyncClassDef*>(DefById(cls->GetClassID()));
        if (!def) def = &AddClassDef(cls.get());
        SynchronizeClass(*def, cls.get());
        NotifyChanged(def->Item.get());
    }
    for (int i = int(FDefs.size()) - 1; i >= 0; --i) {
        const auto cls = ClassByClassID(FDefs[i].Item->GetId());
        if (IsSynchronizedClass(cls.get())) continue;
        FDefs[i].Item->Delete();
        FDefs.erase(FDefs.begin() + i);
    }
}

void TMDPackageSync::SynchronizeClass(TSyncClassDef& def, IMDClass* cls)
{
    def.Item->SetName(cls->GetName());
    def.Def->SetQuilAOObjectType(cls->GetOT());
    def.Def->SetClassCaption(cls->GetQuilAOClassCaption());
    def.Def->SetDefaultName(cls->GetDefaultName());
    def.Def->SetAbstract(cls->GetAbstract());
    const auto parent = cls->HasParentGeneralization() ? cls->GetParentClass() : nullptr;
    if (parent && parent->GetName() != cls->GetName()) {
        def.Def->SetParentFactoryName(parent->GetName());
        def.Def->SetParentClassType(parent->GetOT());
    } else {
        def.Def->SetParentFactoryName(QString());
        def.Def->SetParentClassType(0);
        if (parent)
            GlobalLog->AddMessage(
                QStringLiteral("Generalization can't be saved"),
                QStringLiteral("Object ") + cls->GetName() +
                    QStringLiteral(" cannot be parent and at the same time descendat in one "
                                   "generalization."),
                0, kSyncLogError, kSyncCode, false);
    }
    SynchronizeMembers(def, cls);
}

com::Ptr<IQuilAOMember> TMDPackageSync::NewMember(TSyncClassDef& def, std::int32_t kind)
{
    auto* classDef = dynamic_cast<TAbstractQuilAOClassDef*>(def.Def->GetExtClassDef().get());
    const auto member = classDef ? com::Query<IQuilAOMember>(classDef->CreateChild(kind)) : nullptr;
    if (!member) return nullptr;
    if (const auto owner = com::Query<_IQuilAOExtMemberOwner>(member)) owner->SetPackage(FPackage.get());
    def.Members.push_back(member);
    return member;
}

void TMDPackageSync::RemoveMember(TSyncClassDef& def, IQuilAOMember* member)
{
    for (auto it = def.Members.begin(); it != def.Members.end(); ++it)
        if (it->get() == member) {
            def.Members.erase(it);
            break;
        }
    member->Remove();
    // The member's sources hold it: let them go with it.
    if (const auto own = com::Query<_IQuilAOMember>(member)) own->ReleaseReferences();
}

void TMDPackageSync::SynchronizeMembers(TSyncClassDef& def, IMDClass* cls)
{
    QSet<GUID> handled;
    for (const auto& property : WrittenProperties(cls, &def)) {
        auto member = def.FindMember(property->GetPropertyID());
        if (!member) member = NewMember(def, 401);
        if (!member) continue;
        handled.insert(property->GetPropertyID());
        WriteProperty(def, property.get(), member.get());
    }
    for (const auto& method : WrittenMethods(cls, &def)) {
        auto member = def.FindMember(method->GetMethodID());
        const std::int32_t fitting = method->HasResultDataType() ? 403 : 402;
        const std::int32_t fittingKind =
            method->HasResultDataType() ? QuilAOMemberKind::ExtFunction : QuilAOMemberKind::ExtProcedure;
        if (member && member->GetKind() != fittingKind) {
            RemoveMember(def, member.get());
            member = nullptr;
        }
        if (!member) member = NewMember(def, fitting);
        if (!member) continue;
        handled.insert(method->GetMethodID());
        WriteMethod(method.get(), member.get());
    }
    const auto members = def.Members;
    for (auto it = members.rbegin(); it != members.rend(); ++it) {
        const auto& member = *it;
        if (member->GetInherited() || handled.contains(member->GetId())) continue;
        const std::int32_t kind = member->GetKind();
        if (kind == QuilAOMemberKind::ExtFunction || kind == QuilAOMemberKind::ExtProcedure ||
            kind == QuilAOMemberKind::ExtProperty)
            RemoveMember(def, member.get());
    }
}

void TMDPackageSync::WriteProperty(TSyncClassDef& def, IMDProperty* property, IQuilAOMember* member)
{
    if (!property->GetExternal()) {
        RemoveMember(def, member);
        return;
    }
    const auto own = com::Query<_IQuilAOProperty>(member);
    const auto external = com::Query<_IQuilAOExtProperty>(member);
    const auto read = com::Query<IQuilAOProperty>(member);
    if (!own || !read) return;
    member->SetName(property->GetName());
    member->SetId(property->GetPropertyID());
    own->SetCaption(property->GetCaption());
    const std::uint8_t code = CodeOfDataType(property->GetDataType().get());
    own->SetDataType(code);
    own->SetReadOnly(property->GetReadOnly());
    own->SetWriteOnly(property->GetWriteOnly());
    if (const auto owner = com::Query<_IQuilAOExtMemberOwner>(member)) owner->SetPackage(FPackage.get());
    const QString text = property->GetDefaultValue();
    // Types other than these take no default value.
    read->SetDefaultValue(VARIANT());
    read->SetDefaultValueText(QString());
    if (text.isEmpty()) {
        // No default.
    } else if (code == QuilAOType::Integer) {
        read->SetDefaultValue(VARIANT::I4(TextToInt(text)));
    } else if (code == QuilAOType::String || code == QuilAOType::WideString) {
        read->SetDefaultValue(VARIANT::Bstr(text));
    } else if (code == QuilAOType::Boolean) {
        read->SetDefaultValue(VARIANT::Bool(IsTrueText(text)));
    }
    if (external) {
        const QString language = property->GetScriptLanguage();
        const QString getter = property->GetGetScriptMethod();
        const QString setter = property->GetSetScriptMethod();
        external->SetGetterSource(getter.isEmpty() ? nullptr
                                                   : NewSource(405, member, getter, language).get());
        external->SetSetterSource(setter.isEmpty() ? nullptr
                                                   : NewSource(406, member, setter, language).get());
    }
    if (const auto attributes = com::Query<_IPropertyAttributes>(member)) {
        attributes->ClearAttributes();
        const auto list = property->GetAttributes();
        for (int a = 0; list && a < list->GetCount(); ++a)
            if (const auto attribute = SyncItem<IMDAttribute>(list.get(), a))
                attributes->AddAttribute(attribute->GetConstantValue());
    }
}

void TMDPackageSync::WriteMethod(IMDMethod* method, IQuilAOMember* member)
{
    member->SetName(method->GetName());
    member->SetId(method->GetMethodID());
    if (const auto owner = com::Query<_IQuilAOExtMemberOwner>(member)) owner->SetPackage(FPackage.get());
    if (const auto own = com::Query<_IQuilAOExtInvokeMember>(member)) {
        const auto source = NewSource(407, member, method->GetGetMethod(), method->GetScriptLanguage());
        own->SetSource(source.get());
    }
    const auto invoke = com::Query<IQuilAOInvokeMember>(member);
    const auto params = invoke ? invoke->GetParams() : nullptr;
    if (params) {
        params->Clear();
        const auto source = method->GetParams();
        for (int p = 0; p < source->GetCount(); ++p) {
            const auto param = SyncItem<IMDMethodParam>(source.get(), p);
            if (!param) continue;
            const auto definition = params->AddParam(param->GetName());
            definition->SetDataType(CodeOfDataType(param->GetDataType().get()));
            if (const auto core = com::Query<IQuilBaseCore>(definition))
                core->SetId(param->GetMethodParamID());
        }
    }
    if (const auto function = com::Query<IQuilAOExtFunction>(member);
        function && method->HasResultDataType()) {
        auto* typed = dynamic_cast<TQuilAOExtFunction*>(function.get());
        const auto result = com::Query<IQuilAOParamDef>(typed ? typed->CreateChild(411) : nullptr);
        if (result) {
            result->SetName(QStringLiteral("Result"));
            result->SetDataType(CodeOfDataType(method->GetResultDataType().get()));
            function->SetResult(result.get());
        }
    }
}

void TMDPackageSync::WriteAssociation(IMDAssociation* association, ITemplateLinks* links, IQuilBase* item)
{
    item->SetName(association->GetName());
    links->SetExternal(association->GetExternal());
    const auto ends = com::Query<IQuilLinkObject>(association);
    const auto first = com::Query<IMDClass>(ends ? ends->GetO1() : nullptr);
    const auto second = com::Query<IMDClass>(ends ? ends->GetO2() : nullptr);
    const bool owned = association->GetAssociationType() == 1;
    const auto write = [](ITemplateLink* end, IMDClass* cls, const QString& role, bool many, bool isOwned) {
        if (!end || !cls) return;
        end->SetRoleName(role);
        end->SetMany(many);
        end->SetOwned(isOwned);
        end->SetObjectType(cls->GetOT());
        end->SetClassName(rtl::ToAnsi(cls->GetName()));
        end->SetName(role.isEmpty() ? cls->GetName() : role);
    };
    write(links->GetLink1().get(), first.get(), association->GetRole1(), association->GetMany1(),
          owned && association->GetOwnerIsO1());
    write(links->GetLink2().get(), second.get(), association->GetRole2(), association->GetMany2(),
          owned && !association->GetOwnerIsO1());
}

void TMDPackageSync::SynchronizeAssociations()
{
    const auto associations = FModel->GetAssociations();
    for (int i = 0; i < associations->GetCount(); ++i) {
        const auto association = SyncItem<IMDAssociation>(associations.get(), i);
        if (!association) continue;
        bool found = false;
        for (const auto& [item, links] : FLinks)
            if (item->GetId() == association->GetAssociationID()) {
                WriteAssociation(association.get(), links.get(), item.get());
                NotifyChanged(item.get());
                found = true;
            }
        if (found || association->GetPackageId() != FModel->GetPackageID()) continue;
        const auto item = FPackage->CreateNewObjectInternal(PackageObjectType::TemplateLinks, false, true);
        const auto links = com::Query<ITemplateLinks>(item);
        if (!links) continue;
        item->SetId(association->GetAssociationID());
        links->SetLink1(Create<TTemplateLink>().get());
        links->SetLink2(Create<TTemplateLink>().get());
        WriteAssociation(association.get(), links.get(), item.get());
        NotifyChanged(item.get());
        FLinks.emplace_back(item, links);
    }
    for (int i = int(FLinks.size()) - 1; i >= 0; --i) {
        if (FModel->FindAssociationByAssociationID(FLinks[i].first->GetId())) continue;
        FLinks[i].first->Delete();
        FLinks.erase(FLinks.begin() + i);
    }
}

} // namespace

std::int32_t MDRenumberedObjectType(std::int32_t objectType)
{
    static const QHash<std::int32_t, std::int32_t> table{
        {2128, 52000}, {2129, 51000}, {2130, 51001}, {2132, 52200}, {2133, 52201}, {2134, 52202},
        {2135, 52203}, {2136, 52204}, {2137, 52600}, {2138, 53000}, {2139, 52400}};
    return table.value(objectType, objectType);
}

TMDPackageSynchronizer::TMDPackageSynchronizer(IMDModel* model, bool held)
    : FModel(model), FHeld(held ? model : nullptr)
{
}

void TMDPackageSynchronizer::SynchronizeMetaModel()
{
    auto* typed = dynamic_cast<TMDModel*>(FModel ? FModel->AsObject() : nullptr);
    if (!typed) return;
    TMDMetaModelSync(FModel, typed).Run();
    const auto sender = typed->GetMessageSender();
    if (!sender) return;
    const GUID transaction = com::CreateGuid();
    for (const std::uint8_t kind : {std::uint8_t(0), std::uint8_t(11), std::uint8_t(1)})
        sender->ObjectMessage(GUID(), FModel->GetId(), FModel->GetId(), transaction, 0, kind, 1);
}

void TMDPackageSynchronizer::SynchronizePackage()
{
    auto* typed = dynamic_cast<TMDModel*>(FModel ? FModel->AsObject() : nullptr);
    if (!typed) return;
    TMDPackageSync(FModel, typed).Run();
    const auto getManager = MDServices().GetPackageManager;
    const auto manager = getManager ? getManager() : nullptr;
    const auto packages = manager ? manager->GetPackages() : nullptr;
    if (const auto package =
            packages ? com::Query<IPackage>(packages->GetById(FModel->GetPackageID())) : nullptr)
        package->MarkPackageModified();
}
