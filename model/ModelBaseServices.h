#pragma once
// What the model-object base needs of the subsystems above it: the application's settings and
// author, the model definitions and the package templates. Each is filled once at start-up by the
// subsystem that provides it; while one is empty, the base answers as described at each hook.

#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

struct IQuilBase;

// A model definition as the base uses it: its abbreviation names the scripting classes of the
// objects of models built on it.
struct IModelDef : virtual IUnknown {
    ZMR_INTERFACE("{A23175EC-87A9-4361-BB12-4DA71EFBFE72}")
    virtual GUID GetId() = 0;
    virtual QByteArray GetAbbrev() = 0;
};

// Offered by models (and their copy wrappers): the model definition the model is built on.
struct IModelDefProvider : virtual IUnknown {
    ZMR_INTERFACE("{E59E2EDF-661E-4BF7-BAF8-80BC8B47CEEA}")
    virtual com::Ptr<IModelDef> GetModelDef() = 0;
};

// A model document. The base only asks whether a root is one, and for its model definition.
struct IModel : virtual IUnknown {
    ZMR_INTERFACE("{1231708C-09FC-43CA-B7B9-88982E01CE67}")
    virtual com::Ptr<IModelDef> GetModelDef() = 0;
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
};

TModelBaseServices& ModelBaseServices();
