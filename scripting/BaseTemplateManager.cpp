#include "scripting/BaseTemplateManager.h"

#include "core/ListIndex.h"
#include "platform/rtl/CodePage.h"
#include "scripting/BaseTemplateAssociations.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOHooks.h"

#include <QMutexLocker>

#include <vector>

com::Ptr<IBaseTemplateManager> GlobalBaseTemplateManager;

namespace {

com::Ptr<IBaseTemplateAssociationSource> g_associationSource;

void LoadBaseTemplatesOfClassDef(IAbstractQuilAOClassDef* classDef, const QString& name)
{
    if (const com::Ptr<IBaseTemplateManager> manager = GlobalBaseTemplateManager)
        manager->LoadBaseTemplates(classDef, rtl::ToAnsi(name));
}

} // namespace

void CreateBaseTemplateManager()
{
    GlobalBaseTemplateManager = new TBaseTemplateManager;
    QuilAOHooks().LoadBaseTemplates = &LoadBaseTemplatesOfClassDef;
}

void FreeBaseTemplateManager()
{
    QuilAOHooks().LoadBaseTemplates = nullptr;
    GlobalBaseTemplateManager = nullptr;
}

com::Ptr<IBaseTemplateAssociationSource> GetBaseTemplateAssociationSource()
{
    return g_associationSource;
}

com::Ptr<IBaseTemplateAssociationSource>
SetBaseTemplateAssociationSource(IBaseTemplateAssociationSource* source)
{
    com::Ptr<IBaseTemplateAssociationSource> old = std::move(g_associationSource);
    g_associationSource = source;
    return old;
}

TBaseTemplateManager::TBaseTemplateManager() : FTemplates(Create<TQuilInterfaceList>()) {}

TBaseTemplateManager::~TBaseTemplateManager()
{
    for (int i = FTemplates->GetCount() - 1; i >= 0; --i) {
        const com::Ptr<IUnknown> item = FTemplates->Get(i);
        if (const auto internal = com::Query<IBaseTemplateInternal>(item)) internal->ClearLinks();
        // Templates that someone still holds must not reach back into a freed manager.
        if (auto* tpl = dynamic_cast<TBaseTemplate*>(com::Query<IBaseTemplate>(item).get()))
            tpl->DetachManager();
    }
    FTemplates->Clear();
}

com::Ptr<IBaseTemplate> TBaseTemplateManager::CreateTemplate()
{
    com::Ptr<IBaseTemplate> tpl = Create<TBaseTemplate>(this);
    FTemplates->Add(tpl.get());
    return tpl;
}

com::Ptr<IBaseTemplate> TBaseTemplateManager::GetTemplate(int index)
{
    CheckListIndex(index, FTemplates->GetCount());
    return com::Query<IBaseTemplate>(FTemplates->Get(index));
}

com::Ptr<IBaseTemplate> TBaseTemplateManager::FindTemplateByObjectType(std::int32_t objectType)
{
    for (int i = 0; i < FTemplates->GetCount(); ++i) {
        com::Ptr<IBaseTemplate> tpl = com::Query<IBaseTemplate>(FTemplates->Get(i));
        if (tpl && tpl->GetObjectType() == objectType) return tpl;
    }
    return nullptr;
}

com::Ptr<IBaseTemplate> TBaseTemplateManager::FindTemplateByName(const QByteArray& name, bool create)
{
    for (int i = 0; i < FTemplates->GetCount(); ++i) {
        com::Ptr<IBaseTemplate> tpl = com::Query<IBaseTemplate>(FTemplates->Get(i));
        if (tpl && tpl->GetName() == name) return tpl;
    }
    return create ? CreateTemplate() : nullptr;
}

std::int32_t TBaseTemplateManager::NextSerial()
{
    QMutexLocker locker(&FLock);
    return ++FCounter;
}

com::Ptr<IBaseTemplate> TBaseTemplateManager::TemplateOfClassDef(IAbstractQuilAOClassDef* classDef,
                                                                 const QByteArray& name,
                                                                 std::int32_t objectType)
{
    if (classDef)
        if (com::Ptr<IBaseTemplate> held = com::Query<IBaseTemplate>(classDef->GetDefinitionSource()))
            return held;
    com::Ptr<IBaseTemplate> tpl = FindTemplateByName(name, false);
    if (!tpl) {
        tpl = CreateTemplate();
        tpl->SetName(name);
        tpl->SetObjectType(objectType);
    }
    if (const auto definitionSource = com::Query<IQuilAOClassDefSource>(classDef))
        definitionSource->SetDefinitionSource(tpl.get());
    return tpl;
}

void TBaseTemplateManager::LoadBaseTemplates(IAbstractQuilAOClassDef* classDef, const QByteArray& className)
{
    const com::Ptr<IBaseTemplateAssociationSource> source = GetBaseTemplateAssociationSource();
    if (!source) return;
    const std::vector<com::Ptr<IBaseTemplateAssociation>> associations =
        source->GetAssociationsOfClass(className);
    if (associations.empty()) return;

    com::Ptr<IUnknown> modelDef;
    if (const auto modelClassDef = com::Query<IBaseTemplateModelClassDef>(classDef))
        modelDef = modelClassDef->GetModelDef();

    for (const com::Ptr<IBaseTemplateAssociation>& association : associations) {
        if (!association) continue;
        const com::Ptr<IBaseTemplatePackage> package = association->GetPackage();
        if (modelDef && package && !package->IsVisibleFor(modelDef.get())) continue;

        com::Ptr<IBaseTemplateAssociationEnd> ownEnd = association->GetEnd1();
        com::Ptr<IBaseTemplateAssociationEnd> otherEnd = association->GetEnd2();
        // A half-declared association cannot give a pair of ends.
        if (!ownEnd || !otherEnd) continue;
        if (ownEnd->GetClassName() != className) ownEnd.swap(otherEnd);

        const com::Ptr<IBaseTemplate> own = TemplateOfClassDef(classDef, className, ownEnd->GetObjectType());

        const QByteArray targetClass = otherEnd->GetClassName();
        std::vector<com::Ptr<IAbstractQuilAOClassDef>> targets =
            source->FindClassDefs(targetClass, modelDef.get());
        if (targets.empty()) {
            com::Ptr<IAbstractQuilAOClassDef> packageClass =
                package ? package->FindClassDef(targetClass) : nullptr;
            if (!packageClass) RaiseInvalidTargetClass(targetClass, association.get());
            targets.push_back(std::move(packageClass));
        }

        const auto internal = com::Query<IBaseTemplateInternal>(own);
        for (const com::Ptr<IAbstractQuilAOClassDef>& target : targets) {
            if (!target) continue;
            const com::Ptr<IBaseTemplate> targetTemplate =
                TemplateOfClassDef(target.get(), target->GetNameA(), otherEnd->GetObjectType());
            if (internal) internal->AddTemplateLink(targetTemplate.get(), association.get());
        }
    }
}
