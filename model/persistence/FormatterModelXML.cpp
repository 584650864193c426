#include "model/persistence/FormatterModelXML.h"
#include "model/LibXmlText.h"

#include "core/QuilFormatterException.h"
#include "model/Base.h"
#include "model/Model.h"
#include "model/NamingConvention.h"
#include "model/QuilXMLDeserializer.h"
#include "model/persistence/AbortLoadingModel.h"
#include "model/persistence/ModelFileServices.h"
#include "model/persistence/ModelRepairer.h"
#include "model/persistence/ModelVersion.h"
#include "scripting/ThreadSaveDialogs.h"

#include "platform/com/Guid.h"

#include <libxml/tree.h>
#include <libxml/xpath.h>

#include <climits>
#include <memory>

namespace {

constexpr std::int32_t kLogicalInheritanceShapeType = 4504;

xmlNodePtr FirstChildElement(xmlNodePtr element, const char* name)
{
    for (xmlNodePtr child = element ? element->children : nullptr; child; child = child->next)
        if (child->type == XML_ELEMENT_NODE && xmlStrEqual(child->name, BAD_CAST name)) return child;
    return nullptr;
}

// The text of the root's child element of that name; null when there is none.
QString ChildText(xmlNodePtr element, const char* name)
{
    xmlNodePtr child = FirstChildElement(element, name);
    return child ? XmlElementText(child) : QString();
}

bool Attribute(xmlNodePtr element, const char* name, QByteArray& value)
{
    xmlChar* text = xmlGetProp(element, BAD_CAST name);
    if (!text) return false;
    value = QByteArray(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return true;
}

GUID ChildGuid(xmlNodePtr element, const char* name)
{
    GUID id;
    if (!com::TryParseGuid(ChildText(element, name).trimmed(), id)) return com::NullGuid;
    return id;
}

// The ids of data types that two model definitions stored differently in older formats.
struct DataTypeIdFix {
    const char* ModelDefId;
    std::int32_t BelowVersion;
    const char* OldId;
    const char* NewId;
};

constexpr DataTypeIdFix kDataTypeIdFixes[] = {
    // Sybase ASE 12.5
    {"{334F2E73-EE8C-44E1-BD73-8A0E40D558A5}", 5, "{46D8F2CF-E86C-48D8-A605-296AC941069F}",
     "{4E1A888B-9CF2-44C6-AAAA-36D3F44DF537}"},
    // Ingres 9.3
    {"{EB885E1F-F8DB-43FF-A0C4-89447447AAB9}", 1010, "{83DBBE76-07AA-4D62-8ADC-991DAC61EA25}",
     "{0539ED81-18D9-47E0-84DC-1BBB3EE83F4A}"},
};

struct XPathContextFree {
    void operator()(xmlXPathContextPtr context) const { xmlXPathFreeContext(context); }
};
struct XPathObjectFree {
    void operator()(xmlXPathObjectPtr object) const { xmlXPathFreeObject(object); }
};

void ReleaseModelTree(IQuilBaseSerializable* model)
{
    if (const auto internal = com::Query<_IQuilBaseInternal>(model)) internal->ReleaseTree();
}

const QString kTableName = QStringLiteral("%TableName%");
const QString kColumnName = QStringLiteral("%ColumnName%");

} // namespace

TFormatterModelXML::TFormatterModelXML()
{
    const auto formatted = ModelFileServices().FormattedXML;
    SetIndentedOutput(formatted && formatted());
}

// --- writing ---

void TFormatterModelXML::Serialize(IQuilBaseSerializable* root)
{
    TFormatterTBaseXML::Serialize(root);
    xmlNodePtr element = DocumentElement();
    xmlSetProp(element, BAD_CAST "InternalVersion", BAD_CAST ModelInternalVersion);
    xmlSetProp(element, BAD_CAST "ProductVersion", XmlChars(RunningProductVersion().toUtf8()));
}

// --- reading ---

com::Ptr<IQuilBaseSerializable> TFormatterModelXML::Deserialize(IQuilBaseSerializable* owner)
{
    return DeserializeModel(owner);
}

void TFormatterModelXML::CheckModelVersion(_xmlNode* root)
{
    FInternalVersion.clear();
    QByteArray version;
    if (!Attribute(root, "InternalVersion", version)) return;
    FInternalVersion = version;
    if (IsModelVersionNotNewer(version)) return;
    QByteArray fileProduct;
    Attribute(root, "ProductVersion", fileProduct);
    const QString running = RunningProductVersion();
    // The name goes into the first piece only: the version texts come from the file and must not
    // be taken for place markers.
    const QString text =
        QStringLiteral("Model '%1' you are attempting to open in this product version (version ")
            .arg(ChildText(root, "Name")) +
        running + QStringLiteral(") was last saved in a developmentally ") +
        QStringLiteral("higher version of the product (version ") + QString::fromUtf8(fileProduct) +
        QStringLiteral(").") + QStringLiteral("\r\n") +
        QStringLiteral("If you save the model in this lower product version (version ") + running +
        QStringLiteral("), some information of the model can get lost.") + QStringLiteral("\r\n\r\n") +
        QStringLiteral("Would you like to open the model anyway?");
    if (ThreadSafeMessageDlg(text, rtl::MsgDlgType::Confirmation, rtl::mbYes | rtl::mbNo, 0) != rtl::mrYes)
        throw EAbortLoadingModel(ChildGuid(root, "Id"));
}

com::Ptr<IQuilBaseSerializable> TFormatterModelXML::CreateRootObject(IUnknown* application, _xmlNode* element)
{
    const auto& services = ModelFileServices();
    GUID modelDefId = com::NullGuid;
    com::Ptr<IModelDef> modelDef;
    if (com::TryParseGuid(ChildText(element, "ModelDefID").trimmed(), modelDefId) && services.FindModelDef)
        modelDef = services.FindModelDef(modelDefId);
    if (!modelDef) {
        xmlNodePtr nameElement = FirstChildElement(element, "Name");
        const QString name = nameElement ? XmlElementText(nameElement) : QStringLiteral("unknown");
        throw EQuilException(
            QStringLiteral("Not able to load model \"%1\"!").arg(name),
            QStringLiteral("Probably the database package with appropriate database support has not been "
                           "installed.\r\nModel definition id: %1")
                .arg(com::GuidToString(modelDefId)),
            kModelNotInstalledCode, 4, 0);
    }
    const std::int32_t defType =
        services.ModelDefObjectType ? services.ModelDefObjectType(modelDef.get()) : 0;
    if (defType == kMetamodelDefType) {
        GUID packageId;
        if (services.CompletePackage &&
            com::TryParseGuid(ChildText(element, "PackageID").trimmed(), packageId))
            services.CompletePackage(packageId);
    } else if (services.CompleteModelDefPackage) {
        services.CompleteModelDefPackage(modelDef.get());
    }

    std::int32_t objectType = 0;
    QByteArray className;
    ReadObjectClass(element, objectType, className);
    com::Ptr<IQuilBase> model;
    if (services.CreateModel)
        model = services.CreateModel(application, objectType, className, modelDef.get());
    const auto root = com::Query<IQuilBaseSerializable>(model);
    if (!root) {
        if (model) com::Query<_IQuilBaseInternal>(model)->ReleaseTree();
        throw EQuilFormatterException(QStringLiteral("A model of type %1 (\"%2\") cannot be created.")
                                          .arg(objectType)
                                          .arg(QString::fromLatin1(className)),
                                      QString());
    }
    if (!GetIsCurrentVersion()) FixDataTypeIds(modelDef.get());
    return root;
}

void TFormatterModelXML::FixDataTypeIds(IModelDef* modelDef)
{
    if (!modelDef || !FDocument) return;
    const GUID defId = modelDef->GetId();
    for (const auto& fix : kDataTypeIdFixes) {
        GUID fixDefId;
        if (!com::TryParseGuid(QString::fromLatin1(fix.ModelDefId), fixDefId) || defId != fixDefId) continue;
        if (FVersionNumber >= fix.BelowVersion) return;
        std::unique_ptr<xmlXPathContext, XPathContextFree> context(xmlXPathNewContext(FDocument.get()));
        const QByteArray expression = QByteArray("//DataType[Id=\"") + fix.OldId + "\"]";
        std::unique_ptr<xmlXPathObject, XPathObjectFree> found(
            xmlXPathEvalExpression(XmlChars(expression), context.get()));
        if (!found || !found->nodesetval) return;
        for (int i = found->nodesetval->nodeNr - 1; i >= 0; --i)
            if (xmlNodePtr id = FirstChildElement(found->nodesetval->nodeTab[i], "Id"))
                xmlNodeSetContent(id, BAD_CAST fix.NewId);
        return;
    }
}

com::Ptr<IQuilBaseSerializable> TFormatterModelXML::DeserializeModel(IUnknown* application)
{
    xmlNodePtr root = DocumentElement();
    // Documents loaded from text have not had their version read.
    ReadDocumentVersion();
    CheckModelVersion(root);
    const auto model = CreateRootObject(application, root);
    try {
        DeserializeNodeInto(model.get(), root);
        const auto base = com::Query<IQuilBase>(model);
        if (!GetIsCurrentVersion()) UpgradeFormat(base.get());
        RepairModel(base.get(), FInternalVersion);
    } catch (...) {
        ReleaseModelTree(model.get());
        throw;
    }
    return model;
}

com::Ptr<IQuilBaseSerializable> TFormatterModelXML::CreateObject(IQuilBaseSerializable* owner,
                                                                 std::int32_t objectType,
                                                                 const QByteArray& className)
{
    if (objectType == kLogicalInheritanceShapeType)
        return TFormatterTBaseXML::CreateObject(owner, objectType, "ILERWorkSpaceShapeInheritance");
    return TFormatterTBaseXML::CreateObject(owner, objectType, className);
}

// --- format upgrades ---

void TFormatterModelXML::UpgradeFormat(IQuilBase* model)
{
    if (!model || FVersionNumber >= 1000) return;
    const bool physical = model->GetObjectType() == kPhysicalModelType;
    if (FVersionNumber < 8) SetRealNameData(model);
    if (FVersionNumber < 9 && physical) BracketPlaceholdersBefore09(model);
    if (physical) BracketPlaceholdersBefore10(model);
}

void TFormatterModelXML::SetRealNameData(IQuilBase* model)
{
    const auto registry = com::Query<IObjectRegistry>(model);
    const auto objects = registry ? registry->GetAllObjects() : nullptr;
    for (int i = 0; objects && i < objects->GetCount(); ++i) {
        const auto object = objects->Get(i);
        const auto support = com::Query<INamingConventionSupport>(object);
        if (!support) continue;
        support->SetRNOffset(1);
        support->SetRNLength(static_cast<std::int32_t>(object->GetName().size()));
    }
}

QString TFormatterModelXML::BracketPlaceholders(const QString& text, const QString& placeholder)
{
    if (text.isEmpty() || !text.contains(QLatin1Char('%'))) return text;
    QString out = text;
    out.replace(placeholder, QLatin1Char('<') + placeholder + QLatin1Char('>'), Qt::CaseInsensitive);
    return out;
}

void TFormatterModelXML::BracketPlaceholdersBefore09(IQuilBase* model)
{
    const auto texts = ModelFileServices().PlaceholderTexts;
    if (!texts) return;
    for (const auto& text : texts(model)) {
        const QString value = text.Get();
        QString fixed;
        switch (text.Kind) {
        case PlaceholderTextKind::EntityCheck:
            fixed = BracketPlaceholders(value, kTableName);
            break;
        case PlaceholderTextKind::AttributeCheck:
        case PlaceholderTextKind::DomainCheck:
            fixed = BracketPlaceholders(value, kColumnName);
            break;
        case PlaceholderTextKind::Rule:
            fixed = BracketPlaceholders(BracketPlaceholders(value, kColumnName), kTableName);
            break;
        }
        if (fixed != value) text.Set(fixed);
    }
}

void TFormatterModelXML::BracketPlaceholdersBefore10(IQuilBase* model)
{
    const auto texts = ModelFileServices().PlaceholderTexts;
    if (!texts) return;
    for (const auto& text : texts(model)) {
        if (text.Kind != PlaceholderTextKind::AttributeCheck && text.Kind != PlaceholderTextKind::DomainCheck)
            continue;
        const QString value = text.Get();
        const QString fixed = BracketPlaceholders(value, kTableName);
        if (fixed != value) text.Set(fixed);
    }
}

// --- repairs ---

void TFormatterModelXML::RepairModel(IQuilBase* model, const QByteArray& internalVersion)
{
    if (!model) return;
    const auto& services = ModelFileServices();
    const std::int32_t version = internalVersion.isEmpty() ? INT_MIN : SplitModelVersion(internalVersion)[0];
    const bool physical = model->GetObjectType() == kPhysicalModelType;
    if (version < 9 && physical && !FAuxFlag && services.CheckEmptyPrimaryKeys)
        services.CheckEmptyPrimaryKeys(model);
    if (version <= 13)
        if (auto* root = dynamic_cast<TModel*>(model)) root->ReanchorAllLines();
    if (version < 13 && physical && services.DatabaseType) {
        const auto provider = com::Query<IModelDefProvider>(model);
        const auto modelDef = provider ? provider->GetModelDef() : nullptr;
        if (modelDef && services.DatabaseType(modelDef.get()) == kDB2DatabaseType)
            TModelRepairer::RepairExternalFunctions(model);
    }
}

// --- files ---

namespace {

[[noreturn]] void RaiseFileError(const QString& text, const std::exception& e)
{
    QString details;
    if (const auto* quil = dynamic_cast<const EQuilException*>(&e)) {
        details = quil->ErrorText.isEmpty() ? quil->Message() : quil->ErrorText;
        if (!quil->Details.isEmpty()) details += QStringLiteral("\r\n") + quil->Details;
    } else if (const auto* rtlError = dynamic_cast<const rtl::Exception*>(&e)) {
        details = rtlError->Message();
    } else {
        details = QString::fromUtf8(e.what());
    }
    throw EQuilFormatterException(text, details);
}

} // namespace

bool SaveModelXmlFile(IQuilBaseSerializable* model, const QString& fileName)
{
    const auto formatter = Create<TFormatterModelXML>();
    try {
        formatter->Serialize(model);
    } catch (const std::exception& e) {
        RaiseFileError(QStringLiteral("Error during saving file \"%1\".").arg(fileName), e);
    }
    return formatter->SaveToFile(fileName);
}

com::Ptr<IQuilBase> LoadModelXmlFile(IUnknown* application, const QString& fileName)
{
    const auto formatter = Create<TFormatterModelXML>();
    try {
        formatter->LoadFromFile(fileName);
    } catch (const EQuilException&) {
        // The formatter's own errors name the file already.
        throw;
    } catch (const std::exception& e) {
        RaiseFileError(QStringLiteral("Error during loading of XML document %1.").arg(fileName), e);
    }
    try {
        return com::Query<IQuilBase>(formatter->DeserializeModel(application));
    } catch (const EAbortLoadingModel&) {
        throw;
    } catch (const EQuilException& e) {
        if (e.Code == kModelNotInstalledCode) throw;
        RaiseFileError(QStringLiteral("Error during loading of model file \"%1\".").arg(fileName), e);
    } catch (const std::exception& e) {
        RaiseFileError(QStringLiteral("Error during loading of model file \"%1\".").arg(fileName), e);
    }
}
