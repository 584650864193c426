#pragma once
// The model file formatter (.zxp physical, .zxl logical, .zxm metamodel files): the object XML
// formatter's document of the model root, with the saving program's model and product versions on
// the root element. Loading checks the file's model version (and asks before a newer one is
// opened), creates the model root on the model definition the file names, and upgrades and repairs
// files of older formats and program versions.
//
//     SaveModelXmlFile(model, fileName);                      // temporary file, then renamed
//     const auto model = LoadModelXmlFile(application, fileName);
//
// A formatter serves one file operation.

#include "model/FormatterTBaseXML.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

struct IModelDef;
struct IQuilBase;

class TFormatterModelXML : public TFormatterTBaseXML {
public:
    // Indented output follows the "FormattedXML" setting.
    TFormatterModelXML();

    // Writes the root's document, then "InternalVersion" and "ProductVersion" on its element;
    // SaveToFile adds "Version".
    void Serialize(IQuilBaseSerializable* root) override;
    // DeserializeModel with the owner as application.
    com::Ptr<IQuilBaseSerializable> Deserialize(IQuilBaseSerializable* owner) override;
    // Reads the loaded document into a new model root: the version check (raises
    // EAbortLoadingModel when the user declines a newer file), the root's creation, its properties
    // and children, then the format upgrades and repairs. On any failure no model is left.
    com::Ptr<IQuilBaseSerializable> DeserializeModel(IUnknown* application);
    // The children's creation: a logical inheritance shape (4504) always gets its own class.
    com::Ptr<IQuilBaseSerializable> CreateObject(IQuilBaseSerializable* owner, std::int32_t objectType,
                                                 const QByteArray& className) override;

    // The model root for the document element, created by the application on the model definition
    // the file names (EQuilException code 1013 when it is not installed).
    com::Ptr<IQuilBaseSerializable> CreateRootObject(IUnknown* application, _xmlNode* element);
    // Data-type ids of two model definitions that older formats stored differently.
    void FixDataTypeIds(IModelDef* modelDef);
    // The upgrades of files in formats before 1.0.
    void UpgradeFormat(IQuilBase* model);
    void SetRealNameData(IQuilBase* model);
    void BracketPlaceholdersBefore09(IQuilBase* model);
    void BracketPlaceholdersBefore10(IQuilBase* model);
    // The repairs of models saved by older program versions; an empty version is older than all.
    void RepairModel(IQuilBase* model, const QByteArray& internalVersion);

    // Every occurrence of the placeholder in any case becomes the bracketed one; texts without a
    // percent sign are left alone.
    static QString BracketPlaceholders(const QString& text, const QString& placeholder);

private:
    // Asks before a file of a newer model version is opened.
    void CheckModelVersion(_xmlNode* root);

    // The file's "InternalVersion"; empty when it has none.
    QByteArray FInternalVersion;
};

// Saves the model as a model XML file; a failed save leaves the old file as it was and raises an
// error naming the file. False when the file is read-only (the user has been told).
bool SaveModelXmlFile(IQuilBaseSerializable* model, const QString& fileName);
// Opens a model XML file; the model is not added to the application's open models. Errors name the
// file; EAbortLoadingModel passes through unchanged.
com::Ptr<IQuilBase> LoadModelXmlFile(IUnknown* application, const QString& fileName);
