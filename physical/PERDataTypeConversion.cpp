#include "physical/PERDataTypeConversion.h"

#include "core/PathMacros.h"
#include "core/QuilLog.h"
#include "model/ModelBaseServices.h"
#include "packages/items/ModelDef.h"
#include "platform/com/Guid.h"
#include "platform/msxml/XmlInput.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <libxml/tree.h>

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

// The text of the element's first child element of that name; empty when none.
QString ChildText(xmlNodePtr element, const char* name, bool* present = nullptr)
{
    for (xmlNodePtr child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || xmlStrcmp(child->name, BAD_CAST name) != 0) continue;
        if (present) *present = true;
        xmlChar* content = xmlNodeGetContent(child);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(content));
        xmlFree(content);
        return text;
    }
    if (present) *present = false;
    return QString();
}

GUID GuidOrNull(const QString& text)
{
    GUID id;
    return com::TryParseGuid(text.trimmed(), id) ? id : GUID();
}

GUID DatabaseTypeIdOf(IModelDef* modelDef)
{
    const auto packaged = com::Query<IPackageModelDef>(modelDef);
    const auto type = packaged ? packaged->GetDatabaseType() : nullptr;
    return type ? type->GetId() : GUID();
}

} // namespace

bool TConversionException::Matches(const GUID& dataTypeId, const GUID& databaseTypeId,
                                   const GUID& modelDefId) const
{
    return dataTypeId == IDDataType &&
           (databaseTypeId == IDDestinationDatabaseType || modelDefId == IDDestinationModelDefID);
}

QString GetConversionExceptionsFileName()
{
    return QDir::cleanPath(ExpandPathMacros(
               QStringLiteral("[CURRENTUSERZMRAPPLICATIONDATA][INSTALLATIONNUMBERDIR]Configs/"))) +
           QStringLiteral("/DataTypeConversion.zxn");
}

void MoveConversionExceptionsFile()
{
    const QString target = GetConversionExceptionsFileName();
    if (QFileInfo::exists(target)) return;
    const QString old = QCoreApplication::applicationDirPath() + QStringLiteral("/DataTypeConversion.zxn");
    if (!QFileInfo::exists(old)) return;
    QDir().mkpath(QFileInfo(target).absolutePath());
    if (QFile::copy(old, target)) QFile::remove(old);
}

void LoadConversionExceptions(std::vector<TConversionException>& list)
{
    MoveConversionExceptionsFile();
    QFile file(GetConversionExceptionsFileName());
    // A settings file, not a document: anything beyond a few megabytes is not one of ours.
    constexpr qint64 kMaxFileBytes = 16LL * 1024 * 1024;
    if (file.size() > kMaxFileBytes || !file.open(QIODevice::ReadOnly)) return;
    const auto document = msxml::ParseXml(file.readAll(), file.fileName(), nullptr, 0, nullptr);
    const xmlNodePtr root = document ? xmlDocGetRootElement(document.get()) : nullptr;
    for (xmlNodePtr entry = root ? root->children : nullptr; entry; entry = entry->next) {
        if (entry->type != XML_ELEMENT_NODE ||
            xmlStrcmp(entry->name, BAD_CAST "DataTypeConversionException") != 0)
            continue;
        TConversionException exception;
        exception.IDDataType = GuidOrNull(ChildText(entry, "IDDataType"));
        bool forDatabaseType = false;
        const QString databaseType = ChildText(entry, "IDDestinationDatabaseType", &forDatabaseType);
        if (forDatabaseType)
            exception.IDDestinationDatabaseType = GuidOrNull(databaseType);
        else
            exception.IDDestinationModelDefID = GuidOrNull(ChildText(entry, "IDDestinationModelDefID"));
        exception.Code = ChildText(entry, "Code").toLatin1();
        exception.Param1 = ChildText(entry, "Param1");
        exception.Param2 = ChildText(entry, "Param2");
        list.push_back(std::move(exception));
    }
}

TConversionDTManager::TConversionDTManager(IModelDef* inputModelDef, IModelDef* outputModelDef,
                                           IQuilList* outputDataTypes)
    : FInputModelDef(inputModelDef), FOutputModelDef(outputModelDef), FOutputDataTypes(outputDataTypes)
{
    LoadConversionExceptions(FExceptions);
}

const TConversionException* TConversionDTManager::FindException(const GUID& dataTypeId) const
{
    const GUID databaseTypeId = DatabaseTypeIdOf(FOutputModelDef.get());
    const GUID modelDefId = FOutputModelDef ? FOutputModelDef->GetId() : GUID();
    for (const auto& exception : FExceptions) {
        if (exception.IDDataType != dataTypeId) continue;
        if ((!databaseTypeId.isNull() && exception.IDDestinationDatabaseType == databaseTypeId) ||
            (!modelDefId.isNull() && exception.IDDestinationModelDefID == modelDefId))
            return &exception;
    }
    return nullptr;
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

void TConversionDTManager::ConvertDataType(IConversionDataType* conversion, const GUID& dataTypeId,
                                           TConvertResult& result)
{
    result = TConvertResult();
    // A database-type exception would let the conversion script decide; without a script service
    // here it decides nothing, and its (empty) code is looked up as any other.
    const TConversionException* exception = FindException(dataTypeId);
    const auto primary = conversion ? conversion->GetConversionID() : nullptr;
    const QByteArray code = exception ? exception->Code : primary ? primary->GetCode() : QByteArray();
    if (exception || primary) {
        if (const auto found = FindTargetByCode(code)) {
            result.DataType = found;
            result.Param1 = exception ? exception->Param1 : primary->GetParam1();
            result.Param2 = exception ? exception->Param2 : primary->GetParam2();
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
