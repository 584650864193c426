#pragma once
// The saved selections of one model definition (object type 121), as the application keeps them
// and stores them in "<definition name>.zxo": the system file of the installation, which platform
// packages ship, and the user's file.

#include "model/ModelBase.h"
#include "model/objecttypes/SelectedOTPs.h"

#include <QString>

// What the folders take from the packages above them: the model definition of an id (nil when
// none). Filled at start-up.
struct TSelectedOTPsFolderServices {
    com::Ptr<IQuilBase> (*FindModelDef)(const GUID& id) = nullptr;
};
TSelectedOTPsFolderServices& SelectedOTPsFolderServices();

class TSelectedOTPsFolderFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TSelectedOTPsFolderFactory, TBaseFactory, "SelectedOTPsFolder")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TSelectedOTPsFolder : public TModelBase {
public:
    TSelectedOTPsFolder(IQuilBase* owner, const QByteArray& scriptClassName);
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSelectedOTPsFolderFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TSelectedOTPsFolder); }
    std::int32_t GetObjectType() override { return 121; }
    QString GetObjectTypeName() override { return QStringLiteral("Selected OTPs Folder"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    bool CanRecordHistory() override { return false; }
    // Selections (118) only.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    void AddChildToList(IQuilBase* object) override;
    void RemoveOwnedObject(IQuilBase* object) override;
    // The stored model definition is looked up by its id at once.
    void AddPendingReference(const QByteArray& propertyName, const GUID& id) override;

    com::Ptr<IQuilList> GetSelectedOTPsList() { return FSelectedOTPsList; }
    com::Ptr<IQuilBase> GetModelDef() { return FModelDef; }
    void SetModelDef(IQuilBase* modelDef);
    GUID GetModelDefId() const { return FModelDefId; }
    // Deletes every later selection with the id of an earlier one; true when one went.
    bool RemoveDuplicateSelections();
    // The selection to apply for the category (compared ignoring case): the first default one, else
    // the last system one; nil when neither is there.
    TSelectedOTPs* FindSavedSelection(const QString& category);

private:
    com::Ptr<IQuilList> FSelectedOTPsList;
    com::Ptr<IQuilBase> FModelDef;
    GUID FModelDefId;
};

// The file name of a definition's saved selections.
QString SelectedOTPsFileName(const QString& definitionName);
// Reads the system file and then the user file of the name (either may be missing) into one new
// folder; nil when neither exists. Duplicates of the system file's selections leave the folder and
// the user file is written again without them. A file that cannot be read raises.
com::Ptr<TSelectedOTPsFolder> LoadSelectedOTPsFolder(const QString& systemFolder, const QString& userFolder,
                                                     const QString& fileName);
// Writes the user's selections to the user file and, when allowed, the system selections to the
// system file; false when a file could not be written.
bool SaveSelectedOTPsFolder(TSelectedOTPsFolder* folder, const QString& systemFolder,
                            const QString& userFolder, const QString& fileName, bool allowModifySystem);
// The folder's text as the files hold it (indented XML).
QString SelectedOTPsFolderText(TSelectedOTPsFolder* folder);

// Makes the target hold exactly the classes and properties of the source, with its values; the
// containers and entries it had keep their identity.
void ApplySelectedOTPs(TSelectedOTPs* target, ISelectedOTPs* source);
// Applies the folder's saved selection of the category (the default one, else the last system one);
// false, and the target unchanged, when there is none.
bool ApplySelectedOTPsByName(TSelectedOTPs* target, TSelectedOTPsFolder* folder, const QString& category);
