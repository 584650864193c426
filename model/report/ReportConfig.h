#pragma once
// The settings a model remembers for each kind of report generated from it: the report's settings as
// Name=Value lines, the scripting class name of the report's factory and the selected object types
// and properties as lines. A configuration copies the settings out of a report and back into one.

#include "model/Base.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

struct IReport;

namespace ReportConfigType {
constexpr std::int32_t HTML = 1062;
constexpr std::int32_t RTF = 1063;
constexpr std::int32_t PDF = 1065;
} // namespace ReportConfigType

struct IReportConfig : virtual IUnknown {
    ZMR_INTERFACE("{CE7F4752-4FE1-4605-9D12-39EDEB79B0E1}")
    // Texts are the lines with CR LF after each; setting a text splits it into lines.
    virtual QString GetConfig() = 0;
    virtual void SetConfig(const QString& text) = 0;
    virtual QString GetReportFactoryName() = 0;
    virtual void SetReportFactoryName(const QString& name) = 0;
    virtual QString GetSelectedOTPsAsText() = 0;
    virtual void SetSelectedOTPsAsText(const QString& text) = 0;
    virtual void StoreFromReport(IReport* report) = 0;
    // Never raises: a failure is logged and the report keeps what was applied so far.
    virtual void ApplyToReport(IReport* report) = 0;
    virtual void ApplySelection(IReport* report) = 0;
    virtual void ApplyLayout(IReport* report) = 0;
};

struct IReportHTMLConfig : virtual IUnknown {
    ZMR_INTERFACE("{43321C9F-76C5-4A3C-895E-E0F24ED54672}")
};

struct IReportRTFConfig : virtual IUnknown {
    ZMR_INTERFACE("{AB939070-5118-4AD8-A427-39BFAB954D24}")
};

// One selection line: "Class.Property" or "Class.Property.Value".
struct TReportConfigSelTOTPItem {
    QString ClassName;
    QString PropertyName;
    QString Value;
};

class TReportConfigFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TReportConfigFactory, TBaseFactory, "ReportConfig")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TReportConfig : public TBase, public virtual IReportConfig {
public:
    using TBase::TBase;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TReportConfigFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TReportConfig); }
    QString GetObjectTypeName() override { return QStringLiteral("Report Config"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetConfig() override { return LinesText(FConfig); }
    void SetConfig(const QString& text) override { FConfig = TextLines(text); }
    QString GetReportFactoryName() override { return FReportFactoryName; }
    void SetReportFactoryName(const QString& name) override { FReportFactoryName = name; }
    QString GetSelectedOTPsAsText() override { return LinesText(FSelectedOTPs); }
    void SetSelectedOTPsAsText(const QString& text) override { FSelectedOTPs = TextLines(text); }

    virtual void SaveSettings(IReport* report);
    virtual void LoadSettings(IReport* report);
    void StoreFromReport(IReport* report) override;
    void ApplyToReport(IReport* report) override;
    void ApplyLayout(IReport* report) override {}
    void ApplySelection(IReport* report) override;

    // Rebuilds the selection items after loading.
    void ConsolidateReferences() override;

    // The value of the settings line of that name (ignoring case); empty when there is none.
    QString GetValue(const QString& name) const;
    // Replaces the line of that name or appends one; an empty value removes the line.
    void SetValue(const QString& name, const QString& value);

    void ParseSelection();
    const std::vector<TReportConfigSelTOTPItem>& GetSelectionItems() const { return FSelectionItems; }
    // The item of the class and property (exact comparison); nil when none.
    const TReportConfigSelTOTPItem* FindSelectionItem(const QString& className,
                                                      const QString& propertyName) const;

    static QString LinesText(const QStringList& lines);
    static QStringList TextLines(const QString& text);

protected:
    void* GetInterface(const IID& iid) override;
    QString BuildSelectionText(IReport* report);

    QStringList FConfig;
    QStringList FSelectedOTPs;
    QString FReportFactoryName;
    std::vector<TReportConfigSelTOTPItem> FSelectionItems;
};

class TReportHTMLConfigFactory : public TReportConfigFactory {
    ZMR_QUILAO_FACTORY(TReportHTMLConfigFactory, TReportConfigFactory, "IReportHTMLConfig")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TReportHTMLConfig : public TReportConfig, public virtual IReportHTMLConfig {
public:
    using TReportConfig::TReportConfig;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TReportHTMLConfigFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TReportHTMLConfig); }
    std::int32_t GetObjectType() override { return ReportConfigType::HTML; }

    // Adds "LayoutName" and, with a style sheet, "CSSName".
    void SaveSettings(IReport* report) override;
    // The stored layout from the packages, then its stored style sheet.
    void ApplyLayout(IReport* report) override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TReportRTFConfigFactory : public TReportConfigFactory {
    ZMR_QUILAO_FACTORY(TReportRTFConfigFactory, TReportConfigFactory, "IReportRTFConfig")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TReportRTFConfig : public TReportConfig, public virtual IReportRTFConfig {
public:
    using TReportConfig::TReportConfig;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TReportRTFConfigFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TReportRTFConfig); }
    std::int32_t GetObjectType() override { return ReportConfigType::RTF; }

    // Adds "CellsShadow" and "FramesDrawing" as 1 or 0.
    void SaveSettings(IReport* report) override;
    // Switches each option on exactly when its value is "1".
    void LoadSettings(IReport* report) override;

protected:
    void* GetInterface(const IID& iid) override;
};

class TReportPDFConfigFactory : public TReportRTFConfigFactory {
    ZMR_QUILAO_FACTORY(TReportPDFConfigFactory, TReportRTFConfigFactory, "IReportPDFConfig")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TReportPDFConfig : public TReportRTFConfig {
public:
    using TReportRTFConfig::TReportRTFConfig;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TReportPDFConfigFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TReportPDFConfig); }
    std::int32_t GetObjectType() override { return ReportConfigType::PDF; }
};

// The class of a report configuration by object type; nil for other types.
const TBaseClass* ReportConfigClass(std::int32_t objectType);
