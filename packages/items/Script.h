#pragma once
// Scripts: program code carried by packages. A script sits in the folder tree, or under another
// script that it re-writes (a user's own version of a system script). Its texts (the details) are
// read only in the last load pass, on demand; until then it shows the shared null record.

#include "packages/items/TreePackageItem.h"

#include "scripting/ScriptEngineServices.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TInterfacedIntegerList;

// Script languages (the engines' names): 0 "JScript", 1 "VBScript", 2 "Internal Script".
namespace ScriptTypeId {
constexpr std::int32_t JScript = 0;
constexpr std::int32_t VBScript = 1;
constexpr std::int32_t InternalScript = 2;
} // namespace ScriptTypeId

// The caption of a script category ("-- None --", "HTML Report" ... "Dictionary"); empty when
// unknown.
QString ScriptCategoryName(int category);

// The texts of a script that are read in the last load pass.
class TScriptDetails {
public:
    virtual ~TScriptDetails() = default;
    virtual bool IsNull() const { return false; }

    QByteArray Abbrev;
    QString Author;
    QString Company;
    QString Description;
    QString History;
    QString Source;
    QString Title;
    QString Version;
};

// What an unloaded script shows. One instance serves every script and is never written.
class TNullScriptDetails : public TScriptDetails {
public:
    bool IsNull() const override { return true; }
};
const TScriptDetails& NullScriptDetails();

struct IScript : virtual ITreePackageItem {
    ZMR_INTERFACE("{8F3E2B6A-51C7-4D0E-9A28-6B4F1E7C3D95}")
    // The source's characters; nil when the source is empty.
    virtual const QChar* GetSourcePtr() = 0;
    virtual QString GetSource() = 0;
    virtual void SetSource(const QString& value) = 0;
    virtual bool SupportsLanguage(const QString& language) = 0;
    virtual QString GetAuthor() = 0;
    virtual void SetAuthor(const QString& value) = 0;
    virtual QString GetHistory() = 0;
    virtual void SetHistory(const QString& value) = 0;
    virtual QString GetCompany() = 0;
    virtual void SetCompany(const QString& value) = 0;
    virtual QString GetVersion() = 0;
    virtual void SetVersion(const QString& value) = 0;
    virtual QString GetDescription() = 0;
    virtual void SetDescription(const QString& value) = 0;
    virtual std::int32_t GetScriptTypeId() = 0;
    virtual void SetScriptTypeId(std::int32_t value) = 0;
    virtual QString GetLanguage() = 0;
    // At most 9 characters are kept.
    virtual void SetLanguage(const QString& value) = 0;
    virtual QByteArray GetAbbrev() = 0;
    virtual void SetAbbrev(const QByteArray& value) = 0;
    // The stored byte (scripts see it masked to 7 bits).
    virtual std::uint8_t GetCategory() = 0;
    virtual void SetCategory(std::uint8_t value) = 0;
    virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& value) = 0;
};

struct IScriptEx : virtual IScript {
    ZMR_INTERFACE("{6AE5DE80-AC4D-4154-8256-88ECD847E074}")
    // JScript only: appends "function Name(params)\r\n{\r\n};" for the method (its name is the part
    // of the full name after the first full stop).
    virtual void AddFunctionStub(const QString& methodFullName, const QStringList& paramNames) = 0;
    virtual bool ContainsText(const QString& methodFullName) = 0;
};

struct IScriptInternal : virtual IUnknown {
    ZMR_INTERFACE("{CDCABC8F-9F17-4579-989E-0CB42D8B5AB1}")
    // Marks the script loaded with a new, empty details record.
    virtual void InitLoaded() = 0;
};

class TScriptFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TScriptFactory, TBaseFactory, "Script")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TScript : public TTreePackageItem,
                public virtual IModelVisibilitySupport,
                public virtual IScriptInternal,
                public virtual IScriptEx,
                public virtual IPackageScript {
public:
    TScript(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TScript() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TScriptFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Script; }
    QString GetObjectTypeName() override { return QStringLiteral("Script"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Script"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    std::int64_t GetInstanceSize() override { return sizeof(TScript); }
    // Shared by IQuilBase and IPackageScript.
    GUID GetId() override { return TTreePackageItem::GetId(); }
    QString GetName() override { return TTreePackageItem::GetName(); }

    // --- IScript ---
    const QChar* GetSourcePtr() override;
    QString GetSource() override { return FDetails->Source; }
    void SetSource(const QString& value) override { WritableDetails().Source = value; }
    bool SupportsLanguage(const QString& language) override;
    QString GetAuthor() override { return FDetails->Author; }
    void SetAuthor(const QString& value) override { WritableDetails().Author = value; }
    QString GetHistory() override { return FDetails->History; }
    void SetHistory(const QString& value) override { WritableDetails().History = value; }
    QString GetCompany() override { return FDetails->Company; }
    void SetCompany(const QString& value) override { WritableDetails().Company = value; }
    QString GetVersion() override { return FDetails->Version; }
    void SetVersion(const QString& value) override { WritableDetails().Version = value; }
    QString GetDescription() override { return FDetails->Description; }
    void SetDescription(const QString& value) override { WritableDetails().Description = value; }
    std::int32_t GetScriptTypeId() override { return FScriptTypeId; }
    void SetScriptTypeId(std::int32_t value) override { FScriptTypeId = value; }
    QString GetLanguage() override { return FLanguage; }
    void SetLanguage(const QString& value) override { FLanguage = value.left(9); }
    QByteArray GetAbbrev() override { return FDetails->Abbrev; }
    void SetAbbrev(const QByteArray& value) override { WritableDetails().Abbrev = value; }
    std::uint8_t GetCategory() override { return FCategory; }
    void SetCategory(std::uint8_t value) override { FCategory = value; }
    QString GetTitle() override { return FDetails->Title; }
    void SetTitle(const QString& value) override { WritableDetails().Title = value; }
    // Whether the script shows the shared null record (its texts are not read).
    bool HasNullDetails() const { return FDetails->IsNull(); }

    // --- IScriptEx, IScriptInternal ---
    void AddFunctionStub(const QString& methodFullName, const QStringList& paramNames) override;
    bool ContainsText(const QString& methodFullName) override;
    void InitLoaded() override;

    // --- IModelVisibilitySupport ---
    com::Ptr<IQuilList> GetModelDefs() override;
    com::Ptr<IQuilInterfacedList> GetModelTypes() override;
    // Any model definition for nil, and for a script without models and model kinds.
    bool IsVisibleFor(IQuilBase* modelDef) override;

    // --- IPackageScript (what the script engines run) ---
    QString GetText() override { return GetSource(); }
    std::int32_t GetKind() override { return FScriptTypeId; }
    QString GetPackageName() override { return FOwner ? FOwner->GetName() : QString(); }
    void LoadContents() override { Load(); }
    std::int32_t GetScriptCategory() override { return FCategory; }

    // --- loading ---
    // The second pass when only the first was read, then the third; a failure leaves the script
    // unloaded with the null record and raises nothing.
    void Load() override;
    bool IsStoredProperty(IQuilAOProperty* property) override;
    // True when the names differ (case counts), else when the categories differ.
    bool Differs(IPackageLoadableItem* other) override;

    // --- the tree ---
    bool CanCreateChild(std::int32_t, const QByteArray&) override { return true; }
    // Under a script: takes over its name, category and visibility, and so do its own child scripts.
    void SetParent(IQuilBase* newParent) override;
    void InitNewChild(IQuilBase* newItem) override;
    QString GetNewObjectBaseName(std::int32_t objectType) override { return GetName(); }
    QString GenerateChildName(IQuilBase* child) override { return GetName(); }

    // --- TBase ---
    // Drops the engines' compiled copies first, so that the next run uses the changed text.
    void MarkChanged() override;
    void InitNewObject() override;
    void ConsolidateReferences() override;
    // Model definitions nobody provides stay as placeholders, without a message.
    void ReplaceConsolidatedObject(const GUID& id, IQuilList* list, com::Ptr<IQuilBase>& object) override;
    void AssignProperties(IQuilBase* source) override;
    void CopyAllProperties(IQuilBase* source) override;
    void AfterCopy(IQuilBase* source, IQuilBase* copy, ICopyManager* copyManager) override;

protected:
    void* GetInterface(const IID& iid) override;
    // The details to write to: a script that still shows the null record gets its own record
    // first, so the shared record is never changed.
    TScriptDetails& WritableDetails();
    void UseNewDetails();
    void UseNullDetails();
    // Takes over the parent script's name and category and follows its visibility.
    void FollowParentScript(IScript* parent, int depth);
    void CopyVisibilityFrom(IUnknown* source);

    std::int32_t FScriptTypeId = ScriptTypeId::JScript;
    std::uint8_t FCategory = 0;
    QString FLanguage = QStringLiteral("---");
    // The null record or FOwnDetails.
    const TScriptDetails* FDetails = nullptr;
    std::unique_ptr<TScriptDetails> FOwnDetails;
    com::Ptr<TBaseList> FModels;
    com::Ptr<TInterfacedIntegerList> FModelTypes;
};

// The package manager's and the packages' lists of scripts and of macros.
class TScriptList : public TBaseList {
public:
    using TBaseList::TBaseList;
    // A new list of the scripts whose category is the given one.
    com::Ptr<IQuilList> GetScriptsOfCategory(std::uint8_t category);
};
