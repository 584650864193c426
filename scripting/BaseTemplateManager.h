#pragma once
// The process-wide holder of all base templates. Templates are only ever added; they live until the
// manager goes, which first breaks the cycles between them and their links.

#include "core/QuilInterfaceList.h"
#include "platform/com/Object.h"
#include "scripting/BaseTemplate.h"

#include <QByteArray>
#include <QMutex>

#include <cstdint>

struct IAbstractQuilAOClassDef;

struct IBaseTemplateManager : virtual IUnknown {
    ZMR_INTERFACE("{9685F50B-0B42-4D8A-BC55-E5173F9BADB9}")
    // The live list of all templates, in creation order.
    virtual com::Ptr<IInterfaceList> GetTemplates() = 0;
    // Appends an empty template (object type 0, no name).
    virtual com::Ptr<IBaseTemplate> CreateTemplate() = 0;
    virtual com::Ptr<IBaseTemplate> GetTemplate(int index) = 0;
    virtual com::Ptr<IBaseTemplate> FindTemplateByObjectType(std::int32_t objectType) = 0;
    // Exact, case-sensitive name. With `create`, a missing template is appended unnamed: the caller
    // names it.
    virtual com::Ptr<IBaseTemplate> FindTemplateByName(const QByteArray& name, bool create) = 0;
    // Builds the template of a class from the package associations that involve it and makes it the
    // class definition's definition source.
    virtual void LoadBaseTemplates(IAbstractQuilAOClassDef* classDef, const QByteArray& className) = 0;
    // Unique in the process; the first call answers 1. Safe from any thread.
    virtual std::int32_t NextSerial() = 0;
};

class TBaseTemplateManager : public com::Object<IBaseTemplateManager> {
public:
    TBaseTemplateManager();
    ~TBaseTemplateManager() override;

    com::Ptr<IInterfaceList> GetTemplates() override { return FTemplates; }
    com::Ptr<IBaseTemplate> CreateTemplate() override;
    com::Ptr<IBaseTemplate> GetTemplate(int index) override;
    com::Ptr<IBaseTemplate> FindTemplateByObjectType(std::int32_t objectType) override;
    com::Ptr<IBaseTemplate> FindTemplateByName(const QByteArray& name, bool create) override;
    void LoadBaseTemplates(IAbstractQuilAOClassDef* classDef, const QByteArray& className) override;
    std::int32_t NextSerial() override;

private:
    // The class definition's template: its definition source, else the template of that name, else a
    // new one; kept as its definition source.
    com::Ptr<IBaseTemplate> TemplateOfClassDef(IAbstractQuilAOClassDef* classDef, const QByteArray& name,
                                               std::int32_t objectType);

    com::Ptr<IInterfaceList> FTemplates;
    QMutex FLock;
    std::int32_t FCounter = 0;
};

// Set by start-up; released when the program ends.
extern com::Ptr<IBaseTemplateManager> GlobalBaseTemplateManager;
// Start-up: makes the global manager and lets class definitions load their templates through it.
void CreateBaseTemplateManager();
// Shutdown: the class definitions stop loading templates; the manager goes with its last reference.
void FreeBaseTemplateManager();
