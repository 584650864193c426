#pragma once
// What the model-object base needs of the subsystems above it: the application's settings and
// author, the model definitions and the package templates. Each is filled once at start-up by the
// subsystem that provides it; while one is empty, the base answers as described at each hook.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct IClassDefStruct;
struct IQuilBase;
struct IQuilList;
struct IReport;
struct IReportConfig;

// A model definition (database platform or metamodel definition of a package): its abbreviation
// names the scripting classes of the objects of models built on it. The operations with a body
// answer "nothing" for definitions that do not keep such data.
struct IModelDef : virtual IUnknown {
    ZMR_INTERFACE("{A23175EC-87A9-4361-BB12-4DA71EFBFE72}")
    virtual GUID GetId() = 0;
    virtual QByteArray GetAbbrev() = 0;
    virtual QString GetName() { return QString(); }
    // An object of the definition's packages with that id; nil when none.
    virtual com::Ptr<IQuilBase> FindObjectById(const GUID& id);
    // The class-definition structure of the models built on the definition and the object-type
    // selection built over it, kept once per definition. Definitions that keep none answer nil.
    virtual com::Ptr<IClassDefStruct> GetClassDefStruct();
    virtual void SetClassDefStruct(IClassDefStruct*) {}
    virtual com::Ptr<IClassDefStruct> GetSelectedClassDefStruct();
    virtual void SetSelectedClassDefStruct(IClassDefStruct*) {}
};

// Offered by models (and their copy wrappers): the model definition the model is built on.
struct IModelDefProvider : virtual IUnknown {
    ZMR_INTERFACE("{E59E2EDF-661E-4BF7-BAF8-80BC8B47CEEA}")
    virtual com::Ptr<IModelDef> GetModelDef() = 0;
};

// A model document: the face of the model root (TModel, model/Model.h) that the rest of the system
// uses. The model base only asks whether a root is one, and for its model definition; roots that
// only need to be recognised as models (test doubles among them) implement GetModelDef alone, and
// the other operations answer nothing for them.
struct IModel : virtual IUnknown {
    ZMR_INTERFACE("{1231708C-09FC-43CA-B7B9-88982E01CE67}")
    virtual com::Ptr<IModelDef> GetModelDef() = 0;
    virtual void SetModelDef(IModelDef*) {}
    virtual GUID GetModelDefId() { return GUID{}; }
    virtual com::Ptr<IQuilBase> GetModelTitle();
    virtual com::Ptr<IQuilBase> GetCategoriesObject();
    // The index of every object of the model by id.
    virtual void RegisterObject(IQuilBase*) {}
    virtual void UnregisterObject(IQuilBase*) {}
    // The name provider's next name for object, new in list, counted per model (or per key object).
    virtual QString GenerateNameInList(IQuilBase*, IQuilList*) { return QString(); }
    virtual QString GenerateNameWithKey(IQuilBase*, IQuilList*, IQuilBase*) { return QString(); }
    // The file name, or "Unsaved Model".
    virtual QString GetFileNameOrUnsaved() { return QString(); }
    // The name, with the title's version in brackets when there is one.
    virtual QString GetDisplayCaption() { return QString(); }
    // Opens and closes a modification transaction that is also one undo step.
    virtual GUID BeginTransaction(const QString&) { return GUID{}; }
    virtual void EndTransaction(const GUID&) {}
    // The settings the model keeps per report kind (the report subsystem's IReport and
    // IReportConfig).
    virtual com::Ptr<IReportConfig> FindReportConfig(const QString& reportClassName);
    virtual void SaveReportConfig(IReport*) {}
    virtual void LoadReportConfig(const QString&, IReport*, bool) {}
};

// Objects that show a caption beside their name.
struct ICaptionSupport : virtual IUnknown {
    ZMR_INTERFACE("{51347A47-EA7F-4C7B-A332-1A5D8BF508F3}")
    virtual QString GetCaption() = 0;
    virtual void SetCaption(const QString& caption) = 0;
};

// The value of a package default template for one property of one object type.
struct TDefaultTemplateValue {
    QString Value;
    bool GenerateSQLOnly = false;
};

struct TModelBaseServices {
    // The "UndoSteps" setting. Empty: 0 (undo off).
    std::int32_t (*GetUndoSteps)() = nullptr;
    // The author (user) name the application gives. Empty: no author.
    QString (*GetAuthor)() = nullptr;
    // The last active default template, searched from the last package template to the first, for
    // the object type and property name that is visible for the model's definition. Empty: none.
    std::optional<TDefaultTemplateValue> (*FindDefaultTemplate)(std::int32_t objectType,
                                                                const QString& propertyName,
                                                                IModel* model) = nullptr;
    // The object-type selection of the class built over classSource (copied, never changed) for the
    // model definition, keeping no class above stopClassName when it is given: a new structure the
    // caller tears down with Clear. Empty: nil.
    com::Ptr<IClassDefStruct> (*BuildObjectTypeStruct)(IClassDefStruct* classSource, IModelDef* modelDef,
                                                       const QString& className,
                                                       const QString& stopClassName) = nullptr;
};

TModelBaseServices& ModelBaseServices();
