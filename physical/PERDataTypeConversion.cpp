#include "physical/PERDataTypeConversion.h"

#include "core/QuilLog.h"
#include "model/ModelBaseServices.h"

#include <algorithm>

namespace {

QString FitIntoRange(const QString& text, bool takesParam, const QString& minText, const QString& maxText)
{
    if (!takesParam) return QString();
    bool isValue = false;
    bool isMin = false;
    bool isMax = false;
    const qlonglong value = text.trimmed().toLongLong(&isValue);
    const qlonglong low = minText.trimmed().toLongLong(&isMin);
    const qlonglong high = maxText.trimmed().toLongLong(&isMax);
    if (!isValue || !isMin || !isMax) return text;
    return QString::number(std::min(std::max(low, value), high));
}

} // namespace

TConversionDTManager::TConversionDTManager(IModelDef* inputModelDef, IModelDef* outputModelDef,
                                           IQuilList* outputDataTypes)
    : FInputModelDef(inputModelDef), FOutputModelDef(outputModelDef), FOutputDataTypes(outputDataTypes)
{
}

void* TConversionDTManager::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IConversionDTManager>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}

com::Ptr<IPERDataType> TConversionDTManager::FindTargetByCode(const QByteArray& code)
{
    for (int i = 0; FOutputDataTypes && i < FOutputDataTypes->GetCount(); ++i) {
        const auto type = com::Query<IPERDataType>(FOutputDataTypes->Get(i));
        const auto entry = type ? type->GetConversionDataType() : nullptr;
        const auto id = entry ? entry->GetConversionID() : nullptr;
        if (id && id->GetCode().compare(code, Qt::CaseInsensitive) == 0) return type;
    }
    return nullptr;
}

com::Ptr<IPERDataType> TConversionDTManager::GetDefaultTarget()
{
    if (const auto definition = com::Query<IPERDatabaseDef>(FOutputModelDef))
        return definition->GetDefaultDataType();
    return FOutputDataTypes && FOutputDataTypes->GetCount() > 0
               ? com::Query<IPERDataType>(FOutputDataTypes->Get(0))
               : nullptr;
}

void TConversionDTManager::ConvertDataType(IConversionDataType* conversion, const GUID&,
                                           TConvertResult& result)
{
    result = TConvertResult();
    const auto primary = conversion ? conversion->GetConversionID() : nullptr;
    const QByteArray code = primary ? primary->GetCode() : QByteArray();
    if (primary) {
        if (const auto found = FindTargetByCode(code)) {
            result.DataType = found;
            result.Param1 = primary->GetParam1();
            result.Param2 = primary->GetParam2();
            return;
        }
    }
    const auto alternatives = conversion ? conversion->GetAlternativeIds() : nullptr;
    for (int i = 0; alternatives && i < alternatives->GetCount(); ++i) {
        const auto alternative = com::Query<IConversionID>(alternatives->Get(i));
        const auto found = alternative ? FindTargetByCode(alternative->GetCode()) : nullptr;
        if (!found) continue;
        result.DataType = found;
        result.Param1 = alternative->GetParam1();
        result.Param2 = alternative->GetParam2();
        return;
    }
    const auto named = com::Query<IQuilBase>(conversion);
    GlobalLog->AddMessage(
        QStringLiteral("During conversion of Data Types no suitable Data Type has been found."),
        QStringLiteral(
            "During conversion of data type %1 - %2 from modeldef %3 to model with modeldef %4 was "
            "not found any suitable type. Default type was assigned.")
            .arg(named ? named->GetName() : QString(), QString::fromLatin1(code),
                 FInputModelDef ? FInputModelDef->GetName() : QString(),
                 FOutputModelDef ? FOutputModelDef->GetName() : QString()),
        kNoSuitableTypeMessage, 3, 0, false);
    result.DataType = GetDefaultTarget();
}

bool TConversionDTManager::ApplyToItemWithParams(IConversionDataType* conversion, const GUID& dataTypeId,
                                                 const QString& param1, const QString& param2,
                                                 IPERDataTypeOwnerItem* item)
{
    if (!item) return false;
    TConvertResult result;
    ConvertDataType(conversion, dataTypeId, result);
    if (!result.DataType) return false;
    // The item's own parameters are fitted into the target's ranges: a length the target does not
    // allow would make a column its platform refuses.
    const auto target = result.DataType.get();
    item->SetDataTypeParam1(result.Param1.isEmpty() ? FitParam1(target, param1) : result.Param1);
    item->SetDataTypeParam2(result.Param2.isEmpty() ? FitParam2(target, param2) : result.Param2);
    item->SetDataType(result.DataType.get());
    return true;
}

QString TConversionDTManager::FitParam1(IPERDataType* target, const QString& text)
{
    if (!target) return text;
    return FitIntoRange(text, target->HasParam1(), target->GetParam1Min(), target->GetParam1Max());
}

QString TConversionDTManager::FitParam2(IPERDataType* target, const QString& text)
{
    if (!target) return text;
    return FitIntoRange(text, target->HasParam2(), target->GetParam2Min(), target->GetParam2Max());
}
