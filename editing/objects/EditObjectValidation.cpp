#include "editing/objects/EditObjectValidation.h"

#include "core/QuilList.h"
#include "editing/objects/EditListOperations.h"
#include "model/Base.h"
#include "model/ModelBaseServices.h"

#include <QStringList>

namespace {

const TEditObjectValidExceptionDataItem&
ValidItemAt(const std::vector<TEditObjectValidExceptionDataItem>& items, std::int32_t index)
{
    if (index < 0 || index >= static_cast<std::int32_t>(items.size()))
        throw EQuilException(QStringLiteral("List index out of bounds (%1)").arg(index));
    return items[static_cast<size_t>(index)];
}

QString ErrorsText(IEditObjectValidExceptionData* result)
{
    QStringList lines;
    for (std::int32_t i = 0; result && i < result->ErrorCount(); ++i)
        lines << result->GetError(i).Text;
    return lines.join(QLatin1Char('\n'));
}

} // namespace

void* TEditObjectValidExceptionData::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IEditObjectValidExceptionData>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

TEditObjectValidExceptionDataItem TEditObjectValidExceptionData::GetError(std::int32_t index)
{
    return ValidItemAt(FErrors, index);
}

TEditObjectValidExceptionDataItem TEditObjectValidExceptionData::GetWarning(std::int32_t index)
{
    return ValidItemAt(FWarnings, index);
}

void TEditObjectValidExceptionData::AddError(const QString& text, const GUID& objectId, std::int32_t key)
{
    FErrors.push_back({text, objectId, key});
}

void TEditObjectValidExceptionData::AddWarning(const QString& text, const GUID& objectId, std::int32_t key)
{
    FWarnings.push_back({text, objectId, key});
}

EEditObjectInvalid::EEditObjectInvalid(const com::Ptr<IEditObjectValidExceptionData>& result)
    : EQuilException(ErrorsText(result.get())), Result(result)
{
}

TValidTest::TValidTest(IQuilBase* object) : FObject(object) {}

TValidTest::~TValidTest() = default;

bool TValidTest::Applies()
{
    const auto root = FObject ? FObject->GetRoot() : nullptr;
    if (!root || root->GetObjectType() != kPhysicalModelObjectType) return true;
    const auto provider = com::Query<IModelDefProvider>(root);
    return IsApplicable(provider ? provider->GetModelDef().get() : nullptr);
}

TValidTestDuplicityName::TValidTestDuplicityName(IQuilBase* object, IQuilList* list)
    : TValidTest(object), FList(list)
{
}

bool TValidTestDuplicityName::SameName(IQuilBase* a, IQuilBase* b)
{
    return a && b && a->GetFormattedName().trimmed() == b->GetFormattedName().trimmed();
}

void TValidTestDuplicityName::Execute(IEditObjectValidExceptionData* result)
{
    if (!result || !FList || !FObject || !Applies()) return;
    for (int i = 0; i < FList->GetCount(); ++i) {
        const auto other = BaseAt(FList.get(), i);
        if (!other || other->GetId() == FObject->GetId() || !SameName(FObject.get(), other.get())) continue;
        result->AddWarning(QStringLiteral("Object %1 already exists.").arg(other->GetFormattedName()));
        return;
    }
}
