#pragma once
// Macros: scripts that the user runs from the menus. A macro adds its place in the menus, the
// object types it applies to and how it treats the undo history of the active model while it
// runs. The script executor tells it when a run starts and ends (IMacro of the engines).

#include "model/HistoryManagerIntf.h"
#include "packages/items/Script.h"

#include <cstdint>

// What macros need of the main window. Filled by the application; while empty, macros touch no
// undo history.
struct TMacroServices {
    // The model of the active main window page; nil when there is none.
    com::Ptr<IQuilBase> (*ActiveModel)() = nullptr;
};
TMacroServices& MacroServices();

// The macro as the package system sees it. (The engines' IMacro is the run notification.)
struct IPackageMacro : virtual IScript {
    ZMR_INTERFACE("{4D1A7C3E-92B6-4F85-8E0D-3B5A6C9F2E17}")
    virtual void SetRegisterOrder(std::int32_t value) = 0;
    virtual std::int32_t GetRegisterOrder() = 0;
    virtual QString GetMenuPath() = 0;
    virtual void SetMenuPath(const QString& value) = 0;
    virtual void SetAddToMenu(bool value) = 0;
    virtual bool GetAddToMenu() = 0;
    virtual void SetAddToPopUpMenu(bool value) = 0;
    virtual bool GetAddToPopUpMenu() = 0;
    virtual void SetAlwaysAddToMainMenu(bool value) = 0;
    virtual bool GetAlwaysAddToMainMenu() = 0;
    virtual QString GetPopUpMenuPath() = 0;
    virtual void SetPopUpMenuPath(const QString& value) = 0;
    virtual bool SupportsObjectType(std::int32_t objectType) = 0;
    virtual com::Ptr<IQuilInterfacedList> GetObjectTypes() = 0;
    // Replaces the list object.
    virtual void SetObjectTypes(IQuilInterfacedList* list) = 0;
    virtual bool GetSupportedAllObjectTypes() = 0;
    virtual void SetSupportedAllObjectTypes(bool value) = 0;
    virtual bool GetPERSupportedAllObjectTypes() = 0;
    virtual void SetPERSupportedAllObjectTypes(bool value) = 0;
    virtual bool GetLERSupportedAllObjectTypes() = 0;
    virtual void SetLERSupportedAllObjectTypes(bool value) = 0;
    // Block and clear the active model's undo history around a run, as the flags say.
    virtual void BeforeRun() = 0;
    virtual void AfterRun() = 0;
    virtual bool GetClearUndo() = 0;
    virtual void SetClearUndo(bool value) = 0;
    virtual bool GetBlockUndo() = 0;
    virtual void SetBlockUndo(bool value) = 0;
};

class TMacroFactory : public TScriptFactory {
    ZMR_QUILAO_FACTORY(TMacroFactory, TScriptFactory, "Macro")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TMacro : public TScript, public virtual IPackageMacro, public virtual IMacro {
public:
    TMacro(IQuilBase* owner, const QByteArray& scriptClassName);
    ~TMacro() override;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TMacroFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return PackageObjectType::Macro; }
    QString GetObjectTypeName() override { return QStringLiteral("Macro"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Macro"); }
    std::int64_t GetInstanceSize() override { return sizeof(TMacro); }

    void SetRegisterOrder(std::int32_t value) override { FRegisterOrder = value; }
    std::int32_t GetRegisterOrder() override { return FRegisterOrder; }
    QString GetMenuPath() override { return FMenuPath; }
    void SetMenuPath(const QString& value) override { FMenuPath = value; }
    void SetAddToMenu(bool value) override { FAddToMenu = value; }
    bool GetAddToMenu() override { return FAddToMenu; }
    void SetAddToPopUpMenu(bool value) override { FAddToPopUpMenu = value; }
    bool GetAddToPopUpMenu() override { return FAddToPopUpMenu; }
    void SetAlwaysAddToMainMenu(bool value) override { FAlwaysAddToMainMenu = value; }
    bool GetAlwaysAddToMainMenu() override { return FAlwaysAddToMainMenu; }
    QString GetPopUpMenuPath() override { return FPopUpMenuPath; }
    void SetPopUpMenuPath(const QString& value) override { FPopUpMenuPath = value; }
    // All types from 2000 on, or 2000 to 2999, or 4000 to 4999 by the flags (first that is set),
    // else the types of ObjectTypes.
    bool SupportsObjectType(std::int32_t objectType) override;
    com::Ptr<IQuilInterfacedList> GetObjectTypes() override;
    void SetObjectTypes(IQuilInterfacedList* list) override;
    bool GetSupportedAllObjectTypes() override { return FSupportedAllObjectTypes; }
    void SetSupportedAllObjectTypes(bool value) override { FSupportedAllObjectTypes = value; }
    bool GetPERSupportedAllObjectTypes() override { return FPERSupportedAllObjectTypes; }
    void SetPERSupportedAllObjectTypes(bool value) override { FPERSupportedAllObjectTypes = value; }
    bool GetLERSupportedAllObjectTypes() override { return FLERSupportedAllObjectTypes; }
    void SetLERSupportedAllObjectTypes(bool value) override { FLERSupportedAllObjectTypes = value; }
    void BeforeRun() override;
    // Unblocks the history that BeforeRun blocked, even when another page is active by now.
    void AfterRun() override;
    bool GetClearUndo() override { return FClearUndo; }
    void SetClearUndo(bool value) override { FClearUndo = value; }
    bool GetBlockUndo() override { return FBlockUndo; }
    void SetBlockUndo(bool value) override { FBlockUndo = value; }

    // --- IMacro of the engines ---
    void SetRunning(bool running) override { running ? BeforeRun() : AfterRun(); }

    // --- TBase ---
    // Menu defaults and the source of a new macro.
    void InitNewObject() override;
    void ApplyDefaultValues() override;
    void CopyAllProperties(IQuilBase* source) override;
    // The object types go in an element "ObjectTypes" after the stored properties.
    void SaveExtraData(IUnknown* writer) override;
    void LoadExtraData(IUnknown* reader) override;

protected:
    void* GetInterface(const IID& iid) override;

    std::int32_t FRegisterOrder = 0;
    QString FMenuPath = QStringLiteral("Macros");
    bool FAddToMenu = false;
    bool FAlwaysAddToMainMenu = false;
    bool FAddToPopUpMenu = false;
    QString FPopUpMenuPath;
    com::Ptr<TInterfacedIntegerList> FObjectTypes;
    bool FSupportedAllObjectTypes = false;
    bool FPERSupportedAllObjectTypes = false;
    bool FLERSupportedAllObjectTypes = false;
    bool FClearUndo = true;
    bool FBlockUndo = true;
    // The history BeforeRun blocked, until AfterRun.
    com::Ptr<IHistoryManager> FBlockedHistory;
};

// The source a new macro starts with.
QString NewMacroSource();
