#pragma once
// The package manager as the rest of the program sees it: the root of the package tree, which loads
// the packages of the system and user folders, resolves their links and serves their contents.
//
// The operations after the first two answer "nothing loaded" here, so that a manager that only
// heads a tree of packages (a test double of the item tree) implements just the first two.

#include "core/MessageSender.h"
#include "core/QuilList.h"

#include <QString>

#include <cstdint>

struct IPackage;
struct IQuilBase;

struct IPackageManager : virtual IUnknown {
    ZMR_INTERFACE("{20ECEC47-0152-4F66-AD5D-E7A0484C5551}")
    // The packages in load order, the user package last.
    virtual com::Ptr<IQuilList> GetPackages() = 0;
    // Every notification about packages and their items goes through it.
    virtual com::Ptr<IMessageSender> GetMessageSender() = 0;

    // --- loading ---
    // The whole load sequence; run once by start-up.
    virtual void LoadPackages() {}
    // The external class definitions of every child package of the package, depth first.
    virtual void LoadChildExtQuilAOClassDefs(IPackage* package) {}
    // Reads the basic contents of a package still at load state 2, with what it needs, what extends
    // it and the user package.
    virtual void EnsurePackageContents(IPackage* package) {}
    // Saves every modified package; false when a save failed, with one line per failure in errors.
    virtual bool SaveModifiedPackages(QString& errors)
    {
        errors.clear();
        return true;
    }
    // 0 created, 2 definitions read, 3 model definitions read, 4 scripts being read, 5 afterwards.
    virtual std::int32_t GetLoadPhase() { return 0; }
    // True while a partial read of a package runs.
    virtual bool IsLoading() { return false; }
    // Counted: every SetLoading(true) is paired with a SetLoading(false).
    virtual void SetLoading(bool loading) {}

    // --- contents of all loaded packages ---
    virtual com::Ptr<IQuilList> GetExtQuilAOClassDefs() { return nullptr; }
    virtual com::Ptr<IQuilList> GetForms() { return nullptr; }
    virtual com::Ptr<IQuilList> GetScriptFolders() { return nullptr; }
    virtual com::Ptr<IQuilList> GetScripts() { return nullptr; }
    virtual com::Ptr<IQuilList> GetMacros() { return nullptr; }
    virtual com::Ptr<IQuilList> GetTemplates() { return nullptr; }
    virtual com::Ptr<IQuilList> GetModelDefs() { return nullptr; }
    virtual com::Ptr<IQuilList> GetTemplateLinks() { return nullptr; }
    // The prototype list (IProtoTypeList, IProtoTypeListS).
    virtual com::Ptr<IUnknown> GetPrototypes() { return nullptr; }
    virtual com::Ptr<IQuilList> GetDatabaseTypes() { return nullptr; }
    virtual com::Ptr<IQuilList> GetLayouts() { return nullptr; }
    virtual com::Ptr<IQuilList> GetConvertorRules() { return nullptr; }
    virtual com::Ptr<IQuilList> GetDefaultValuesContainers() { return nullptr; }
    virtual com::Ptr<IQuilList> GetAvailableOTPs() { return nullptr; }
    // The menu object of the package manager; nil while no menu manager is installed.
    virtual com::Ptr<IUnknown> GetMenuObject() { return nullptr; }

    // --- look-ups ---
    // The leaves of the derivation tree of external class definitions below className whose package
    // is visible for modelDef (any package for nil), in depth-first order.
    virtual com::Ptr<IQuilList> FindExtQuilAOClassDefs(const QString& className, IQuilBase* modelDef)
    {
        return nullptr;
    }
    // Every available-object-types item of that name, without regard to case.
    virtual com::Ptr<IQuilList> FindAvailableOTPs(const QString& name) { return nullptr; }

    // --- maintenance ---
    // Writes the contents of every external class definition to the diagnostic file.
    virtual void DumpExtQuilAOClassDefs() {}
    // Reads the package of every model definition, then saves every completely read package.
    virtual void ResaveModelDefPackages() {}
};

// Files objects of the package tree by id for look-up ("AllObjects").
struct IPackageObjectRegistry : virtual IUnknown {
    ZMR_INTERFACE("{3F0A52C4-6E1B-4F0B-9B8C-5B4E2A7D9C11}")
    virtual void AddObject(IQuilBase* object) = 0;
    virtual com::Ptr<IQuilList> GetAllObjects() = 0;
};

// The process-wide package manager: set by start-up after the manager is created, cleared when the
// package unit ends. Nobody owns it but start-up.
extern com::Ptr<IPackageManager> PackageManager;
