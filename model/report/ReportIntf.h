#pragma once
// What report configurations need of the reports subsystem (the report objects and their layouts),
// of the object-type selections and of the package manager. Each face is the least the
// configurations use; the subsystems that provide them implement the faces and fill the hooks at
// start-up. While a hook is empty the configurations answer as noted.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBase;
struct IQuilAOClassDef;

// A report object; its stored properties are read and set through IQuilBase.
struct IReport : virtual IUnknown {
    ZMR_INTERFACE("{6EF6F103-AA70-4CD5-B22C-6749A08A1D59}")
    // Nil when the report has none.
    virtual com::Ptr<IQuilBase> GetWorkSpace() = 0;
    virtual void SetWorkSpace(IQuilBase* workSpace) = 0;
    // The workspace with that id among those the report offers; nil when none.
    virtual com::Ptr<IQuilBase> FindWorkSpace(const GUID& id) = 0;
    virtual QString GetFileName() = 0;
    virtual void SetFileName(const QString& fileName) = 0;
    virtual QString GetPath() = 0;
    virtual void SetPath(const QString& path) = 0;
    virtual QString GetExtension() = 0;
    virtual void SetExtension(const QString& extension) = 0;
    // The report's layout (an HTML report layout, object type 1046); nil when none.
    virtual com::Ptr<IQuilBase> GetLayout() = 0;
    virtual void SetLayout(IQuilBase* layout) = 0;
    // The configuration object type the report asks for (1062, 1063 or 1065).
    virtual std::int32_t GetConfigObjectType() = 0;
    // The output format ("RTF" for RTF output).
    virtual QString GetOutputFormat() = 0;
};

// Object types of the reports.
namespace ReportObjectType {
constexpr std::int32_t HTML = 1035;
constexpr std::int32_t RTF = 1038;
} // namespace ReportObjectType

struct IHTMLReport : virtual IUnknown {
    ZMR_INTERFACE("{98ED2427-E063-432D-A611-52CBBE2669E4}")
    // Nil when the report has none.
    virtual com::Ptr<IQuilBase> GetStyleSheet() = 0;
    virtual void SetStyleSheet(IQuilBase* styleSheet) = 0;
};

constexpr std::int32_t kHTMLReportLayoutObjectType = 1046;

// An HTML report layout and its named style sheets.
struct IHTMLReportLayout : virtual IUnknown {
    ZMR_INTERFACE("{07C9593A-6296-4D05-80AE-FA9953B76C5B}")
    virtual int GetStyleSheetCount() = 0;
    virtual com::Ptr<IQuilBase> GetStyleSheet(int index) = 0;
};

// The options of RTF and PDF reports.
struct IRTFReport : virtual IUnknown {
    ZMR_INTERFACE("{AA3A4567-EE5F-4D34-8152-2A6DEF7E65B3}")
    virtual bool GetCellsShadow() = 0;
    virtual void SetCellsShadow(bool on) = 0;
    virtual bool GetFramesDrawing() = 0;
    virtual void SetFramesDrawing(bool on) = 0;
};

// A selected property of a class container of an object-type selection.
struct ISelectedOTPsProperty : virtual IUnknown {
    ZMR_INTERFACE("{C52239B8-75C3-4C31-B2EE-B48DD258B496}")
    virtual QString GetName() = 0;
    virtual QString GetValue() = 0;
    virtual void SetValue(const QString& value) = 0;
    // Takes the property out of its class container.
    virtual void Remove() = 0;
};

// The selected properties of one class, named after the class's scripting name.
struct ISelectedOTPsClassContainer : virtual IUnknown {
    ZMR_INTERFACE("{2C2CCB34-06E3-4897-8CEB-063A740D6741}")
    virtual QString GetName() = 0;
    virtual int GetPropertyCount() = 0;
    virtual com::Ptr<ISelectedOTPsProperty> GetProperty(int index) = 0;
};

struct ISelectedOTPs : virtual IUnknown {
    ZMR_INTERFACE("{EC53D9D4-C40F-47B1-A6DA-08F36762956A}")
    virtual int GetClassCount() = 0;
    virtual com::Ptr<ISelectedOTPsClassContainer> GetClassContainer(int index) = 0;
};

struct ISelectedOTPSupport : virtual IUnknown {
    ZMR_INTERFACE("{30E36151-96EE-4D75-93CF-D26989C2360D}")
    // Nil when the object has no selection.
    virtual com::Ptr<ISelectedOTPs> GetSelectedOTPs() = 0;
};

struct TReportServices {
    // The first object of the type with that name among the package manager's objects. Empty: none
    // is found.
    com::Ptr<IQuilBase> (*FindPackageObject)(std::int32_t objectType, const QString& name) = nullptr;
    // Creates a selection (object type 118) named name and hands it to support; answers it. Empty:
    // none is created.
    com::Ptr<ISelectedOTPs> (*CreateSelectedOTPs)(ISelectedOTPSupport* support,
                                                  const QString& name) = nullptr;
    // The entry of the class and property in the selection, created when asked. Empty: none.
    com::Ptr<ISelectedOTPsProperty> (*GetSelectedOTPProperty)(ISelectedOTPs* selection,
                                                              IQuilAOClassDef* classDef,
                                                              const QString& propertyName,
                                                              bool create) = nullptr;
};

TReportServices& ReportServices();
