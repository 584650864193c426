// The physical model's repairs after loading and the services the model file formats call.

#include "core/QuilLog.h"
#include "model/HistoryManagerIntf.h"
#include "model/LinkObject.h"
#include "model/persistence/ModelFileServices.h"
#include "physical/PERCheckConstraint.h"
#include "physical/PERDictionaryIntf.h"
#include "physical/PERLists.h"
#include "physical/PERModel.h"
#include "platform/rtl/UiPort.h"

#include <vector>

namespace {

constexpr std::int32_t kBrokenRelationMessage = 1013;

// The primary keys of the model's entities that have no items and are not hidden.
std::vector<com::Ptr<IPERKeyConstraint>> EmptyPrimaryKeysOf(IPERModel* model)
{
    std::vector<com::Ptr<IPERKeyConstraint>> keys;
    const auto entities = model ? model->GetEntities() : nullptr;
    for (int i = 0; entities && i < entities->GetCount(); ++i) {
        const auto entity = com::Query<IPEREntity>(entities->Get(i));
        const auto primary = entity ? entity->GetPK() : nullptr;
        const auto key = com::Query<IPERKeyConstraint>(primary);
        if (key && !key->GetInVisible() && primary->GetItems()->GetCount() == 0) keys.push_back(key);
    }
    return keys;
}

// The installed port is the GUI's own: a silent run (and a test that scripts its answers) keeps
// the scripted port that start-up installs.
bool HasInteractiveUi()
{
    return !dynamic_cast<rtl::ScriptedUiPort*>(&rtl::Ui());
}

void CheckEmptyPrimaryKeysOnLoad(IQuilBase* model)
{
    if (auto* physical = dynamic_cast<TPERModel*>(model ? model->AsObject() : nullptr))
        physical->RepairEmptyPrimaryKeys(HasInteractiveUi());
}

void AddText(std::vector<TPlaceholderText>& texts, PlaceholderTextKind kind, IUnknown* object)
{
    if (const auto constraint = com::Query<IPERCheckConstraint>(object)) {
        texts.push_back({kind, [constraint] { return constraint->GetSQL(); },
                         [constraint](const QString& text) { constraint->SetSQL(text); }});
    } else if (const auto rule = com::Query<IPERRule>(object)) {
        texts.push_back({kind, [rule] { return rule->GetValue(); },
                         [rule](const QString& text) { rule->SetValue(text); }});
    }
}

void AddListTexts(std::vector<TPlaceholderText>& texts, PlaceholderTextKind kind, IQuilList* list)
{
    for (int i = 0; list && i < list->GetCount(); ++i)
        AddText(texts, kind, list->Get(i).get());
}

std::vector<TPlaceholderText> PlaceholderTextsOf(IQuilBase* model)
{
    std::vector<TPlaceholderText> texts;
    const auto physical = com::Query<IPERModel>(model);
    if (!physical) return texts;
    const auto entities = physical->GetEntities();
    for (int i = 0; entities && i < entities->GetCount(); ++i) {
        const auto entity = com::Query<IPEREntity>(entities->Get(i));
        if (!entity) continue;
        AddListTexts(texts, PlaceholderTextKind::EntityCheck, entity->GetCheckConstraints().get());
        const auto attributes = entity->GetAttributes();
        for (int j = 0; attributes && j < attributes->GetCount(); ++j)
            if (const auto attribute = com::Query<IPERAttribute>(attributes->Get(j)))
                AddListTexts(texts, PlaceholderTextKind::AttributeCheck,
                             attribute->GetCheckConstraints().get());
    }
    const auto domains = physical->GetDomains();
    for (int i = 0; domains && i < domains->GetCount(); ++i)
        if (const auto domain = com::Query<IPERDomain>(domains->Get(i)))
            AddListTexts(texts, PlaceholderTextKind::DomainCheck, domain->GetCheckConstraints().get());
    AddListTexts(texts, PlaceholderTextKind::Rule, physical->GetRules().get());
    return texts;
}

} // namespace

void TPERModel::DeleteBrokenNoteLines()
{
    TModel::DeleteBrokenNoteLines();
    for (int i = FRelations->GetCount() - 1; i >= 0; --i) {
        if (i >= FRelations->GetCount()) continue;
        const auto link = com::Query<IQuilLinkObject>(FRelations->Get(i));
        if (!link || (link->GetO1() && link->GetO2())) continue;
        const auto relation = com::Query<IQuilBase>(link);
        const QString name = relation->GetName();
        relation->Delete();
        GlobalLog->AddMessage(
            QStringLiteral("Relation \"%1\" has been deleted.").arg(name),
            QStringLiteral(
                "Relation \"%1\" has been deleted, because relation ha not been assigned parent or child "
                "entity.")
                .arg(name),
            kBrokenRelationMessage, kLogInformation, 0, false);
    }
}

std::int32_t TPERModel::CountEmptyPrimaryKeys()
{
    return static_cast<std::int32_t>(EmptyPrimaryKeysOf(this).size());
}

std::int32_t TPERModel::RepairEmptyPrimaryKeys(bool interactive)
{
    const auto keys = EmptyPrimaryKeysOf(this);
    if (keys.empty() || !interactive) return 0;
    rtl::MessageRequest request;
    request.text =
        QStringLiteral("Model was saved in a Brinn Data Voruriz version which did not allow deleting "
                       "empty primary keys.\r\n\"%1\" empty primary keys were found in the model.\r\nDo "
                       "you want to delete them now?")
            .arg(keys.size());
    request.type = rtl::MsgDlgType::Warning;
    request.buttons = rtl::mbYes | rtl::mbNo | rtl::mbCancel;
    if (rtl::Ui().MessageDlg(request) != rtl::mrYes) return 0;
    for (const auto& key : keys)
        key->SetInVisible(true);
    return static_cast<std::int32_t>(keys.size());
}

com::Ptr<IPERRelation> TPERModel::MoveRelation(const GUID& relationId, const GUID& targetId, bool parentEnd)
{
    const auto relation = com::Query<IPERRelation>(FindObjectById(relationId));
    const auto target = FindObjectById(targetId);
    if (!relation || !com::Query<IPEREntity>(target)) return nullptr;
    const auto parent = com::Query<IQuilBase>(relation->GetParentEntity());
    const auto child = com::Query<IQuilBase>(relation->GetChildEntity());
    if (!parent || !child) return nullptr;
    const auto moved = parentEnd ? parent : child;
    if (com::SameObject(moved.get(), target.get())) return nullptr;
    const auto old = com::Query<IQuilBase>(relation);
    const QString name = old->GetName();
    const bool identifying = relation->GetIdentifying();
    const auto newParent = parentEnd ? target : parent;
    const auto newChild = parentEnd ? child : target;
    if (identifying && !CheckIdentifyingNoCycle(newParent->GetId(), newChild->GetId())) return nullptr;
    // The parent stays when the child end moves: its key stays the relationship's key.
    const com::Ptr<IUnknown> keptKey = parentEnd ? nullptr : com::Query<IUnknown>(relation->GetKey());
    com::Ptr<IPERRelation> created;
    InUndoStep(GetHistoryManager().get(), FBaseId, QStringLiteral("Move Relation"), [&] {
        old->Delete();
        created = com::Query<IPERRelation>(CreateLinkObjectNotify(
            newParent.get(), newChild.get(), nullptr,
            identifying ? PERObjectType::Relation : PERObjectType::NonIdentifyingRelation));
        const auto link = com::Query<IQuilBase>(created);
        if (!link) return;
        const auto primary = created->GetKey();
        const auto kept = com::Query<IPERKeyRelation>(keptKey);
        if (kept && !com::SameObject(kept.get(), primary.get())) {
            // The foreign keys follow the kept key: its columns are the ones migrated.
            if (const auto primaryBase = com::Query<IQuilBase>(primary))
                primaryBase->RemoveObjectLink(link.get(), 0);
            created->SetKey(kept.get());
            com::Query<IQuilBase>(kept)->LinkObject(link.get(), QByteArray(), 0);
            created->ChangeKey(primary.get(), kept.get());
        }
        link->SetName(name);
        link->BeforeChange(2);
        target->BeforeChange(2);
        (parentEnd ? child : parent)->BeforeChange(2);
    });
    return created;
}

void RegisterPERModelFileServices()
{
    auto& services = ModelFileServices();
    if (!services.CheckEmptyPrimaryKeys) services.CheckEmptyPrimaryKeys = &CheckEmptyPrimaryKeysOnLoad;
    if (!services.PlaceholderTexts) services.PlaceholderTexts = &PlaceholderTextsOf;
}
