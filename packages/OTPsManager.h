#pragma once
// The object-type selection builder: the structure of the object types and properties a user may
// pick for a scripting class. It starts from the class source's structure cut down to the selectable
// properties, then applies the available-object-type definitions that the loaded packages give for
// the class and for every class it extends (system packages first, the user package last).

#include "core/QuilInterfacedObject.h"
#include "platform/com/Object.h"

#include <QString>
#include <QStringList>

struct IClassDefStruct;
struct IModelDef;
struct IQuilList;

struct IOTPsManager : virtual IUnknown {
    ZMR_INTERFACE("{13924EF1-B680-455A-AD49-7EFDE218C420}")
    // A new structure; the caller tears it down with Clear (_IClassDefStruct). list, when given,
    // receives the available-object-type definitions used. Nil without a class source.
    virtual com::Ptr<IClassDefStruct> Build(IQuilList* list) = 0;
    virtual QString GetClassName() = 0;
    virtual void SetClassName(const QString& name) = 0;
    virtual QString GetStopClassName() = 0;
    // The build keeps this class and its ancestors only.
    virtual void SetStopClassName(const QString& name) = 0;
};

class TOTPsManager : public TQuilInterfacedObject, public IOTPsManager {
public:
    // classSource: the structure the selection is built over; it is copied, never changed.
    TOTPsManager(IClassDefStruct* classSource, IModelDef* modelDef);

    com::Ptr<IClassDefStruct> Build(IQuilList* list) override;
    QString GetClassName() override { return FClassName; }
    void SetClassName(const QString& name) override { FClassName = name; }
    QString GetStopClassName() override { return FStopClassName; }
    void SetStopClassName(const QString& name) override { FStopClassName = name; }

    // The classes of the last build, the class first, then its ancestors.
    const QStringList& GetClassNames() const { return FClassNames; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    void CollectClassNames();
    void ApplyStopClass();
    void ApplyAvailableOTPs(IClassDefStruct* target, IQuilList* used);

    com::Ptr<IModelDef> FModelDef;
    QStringList FClassNames;
    com::Ptr<IClassDefStruct> FClassSource;
    QString FClassName;
    QString FStopClassName;
};

// Models and their objects build their object-type selections through the builder: fills and
// empties the model base's hook.
void InstallObjectTypeSelections();
void UninstallObjectTypeSelections();
