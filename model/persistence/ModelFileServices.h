#pragma once
// What the model file formats need of the subsystems above the model: the package manager's model
// definitions and packages, the application's model creation, the program's product version and
// settings, and the few operations of the physical model that the repairs of old files call. Each
// subsystem fills its entries at start-up; while an entry is empty the formats answer as noted.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

struct IModelDef;
struct IQuilBase;

// Where a placeholder text of a physical model sits; the upgrades of old files bracket different
// placeholders in each.
enum class PlaceholderTextKind : std::uint8_t { EntityCheck, AttributeCheck, DomainCheck, Rule };

// One text of a physical model that may hold "%TableName%" or "%ColumnName%": the text of a check
// constraint (of an entity, of an attribute of an entity, of a domain) or of a rule.
struct TPlaceholderText {
    PlaceholderTextKind Kind;
    std::function<QString()> Get;
    std::function<void(const QString&)> Set;
};

struct TModelFileServices {
    // The model definition with that id among those of the package manager. Empty or nil: none.
    com::Ptr<IModelDef> (*FindModelDef)(const GUID& id) = nullptr;
    // The object type of a model definition (3004 for metamodel definitions). Empty: 0.
    std::int32_t (*ModelDefObjectType)(IModelDef* modelDef) = nullptr;
    // Completes the loading of the package that owns the definition. Empty: nothing to complete.
    void (*CompleteModelDefPackage)(IModelDef* modelDef) = nullptr;
    // Completes the loading of the package with that id when the package manager holds it. Empty:
    // nothing to complete.
    void (*CompletePackage)(const GUID& packageId) = nullptr;
    // The application's creation of a model of that type and class on the definition, without the
    // initialisation of new models and without adding it to the open models. Empty: no model can
    // be created (loading fails with an error).
    com::Ptr<IQuilBase> (*CreateModel)(IUnknown* application, std::int32_t objectType,
                                       const QByteArray& className, IModelDef* modelDef) = nullptr;
    // The running program's product version, four dotted numbers. Empty: "0.0.0.0".
    QString (*ProductVersion)() = nullptr;
    // The setting "Save Models and Projects as Formatted XML Files". Empty: false.
    bool (*FormattedXML)() = nullptr;

    // --- physical models (object type 2001) ---
    // The database type of a model definition (1 is the DB2 family). Empty: 0.
    std::int32_t (*DatabaseType)(IModelDef* modelDef) = nullptr;
    // Counts the empty primary keys and offers to delete them. Empty: nothing happens.
    void (*CheckEmptyPrimaryKeys)(IQuilBase* model) = nullptr;
    // Every check-constraint and rule text of the model. Empty: none.
    std::vector<TPlaceholderText> (*PlaceholderTexts)(IQuilBase* model) = nullptr;
    // The functions of the model (scriptable, with "FunctionType" and "Returns"). Empty: none.
    std::vector<com::Ptr<IQuilBase>> (*Functions)(IQuilBase* model) = nullptr;
};

TModelFileServices& ModelFileServices();

// The running program's product version as the files record it.
QString RunningProductVersion();

// Object types and codes that the model files name.
constexpr std::int32_t kPhysicalModelType = 2001;
constexpr std::int32_t kMetamodelDefType = 3004;
// The error code of a model whose definition is not installed.
constexpr std::int32_t kModelNotInstalledCode = 1013;
// The database type of the DB2 family.
constexpr std::int32_t kDB2DatabaseType = 1;
