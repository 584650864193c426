#include "model/report/ReportConfig.h"

#include "core/GuidTools.h"
#include "core/QuilLog.h"
#include "core/TextTools.h"
#include "model/report/ReportIntf.h"
#include "platform/com/Guid.h"
#include "platform/rtl/Exception.h"
#include "scripting/InvalidCast.h"
#include "scripting/MemberAccessors.h"
#include "scripting/QuilAOClassDef.h"
#include "scripting/QuilAOManager.h"

#include <exception>

namespace {

constexpr std::int32_t kReportLogCategory = 1004;

bool IsBlank(const QString& text)
{
    return text.trimmed().isEmpty();
}

QString NameOf(const com::Ptr<IQuilBase>& object)
{
    return object ? object->GetName() : QString();
}

// The members have no GUIDs of their own: name-based ones keep them fixed from run to run.
QString MemberGuid(const char* name)
{
    return com::GuidToString(com::NameGuid(QStringLiteral("ReportConfig.") + QLatin1String(name)));
}

} // namespace

void* TReportConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IReportConfig>(this, iid)) return p;
    return TBase::GetInterface(iid);
}

QString TReportConfig::LinesText(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

QStringList TReportConfig::TextLines(const QString& text)
{
    // CR LF, CR and LF each end a line; a break at the very end starts no further line.
    QStringList lines;
    QString line;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
            line += c;
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        lines << line;
        line.clear();
    }
    if (!line.isEmpty()) lines << line;
    return lines;
}

QString TReportConfig::GetValue(const QString& name) const
{
    for (const QString& line : FConfig) {
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && line.left(eq).compare(name, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
    }
    return QString();
}

void TReportConfig::SetValue(const QString& name, const QString& value)
{
    int found = -1;
    for (int i = 0; i < FConfig.size() && found < 0; ++i) {
        const int eq = FConfig[i].indexOf(QLatin1Char('='));
        if (eq >= 0 && FConfig[i].left(eq).compare(name, Qt::CaseInsensitive) == 0) found = i;
    }
    if (value.isEmpty()) {
        if (found >= 0) FConfig.removeAt(found);
        return;
    }
    const QString line = name + QLatin1Char('=') + value;
    if (found >= 0)
        FConfig[found] = line;
    else
        FConfig << line;
}

// ---- from the report ----------------------------------------------------------------------------

void TReportConfig::StoreFromReport(IReport* report)
{
    if (!report) return;
    const auto base = com::Query<IQuilBase>(report);
    FConfig = TextLines(base ? base->GetPropertiesText() : QString());
    SaveSettings(report);
    FSelectedOTPs = TextLines(BuildSelectionText(report));
}

void TReportConfig::SaveSettings(IReport* report)
{
    if (const auto workSpace = report->GetWorkSpace())
        SetValue(QStringLiteral("WorkspaceID"), com::GuidToString(workSpace->GetId()));
    SetValue(QStringLiteral("FileName"), report->GetFileName());
    SetValue(QStringLiteral("Path"), report->GetPath());
    SetValue(QStringLiteral("Extension"), report->GetExtension());
}

QString TReportConfig::BuildSelectionText(IReport* report)
{
    const auto support = com::Query<ISelectedOTPSupport>(report);
    const auto selection = support ? support->GetSelectedOTPs() : nullptr;
    if (!selection) return QString();
    QStringList lines;
    for (int c = 0; c < selection->GetClassCount(); ++c) {
        const auto container = selection->GetClassContainer(c);
        if (!container) continue;
        for (int p = 0; p < container->GetPropertyCount(); ++p) {
            const auto property = container->GetProperty(p);
            if (!property) continue;
            QString line = container->GetName() + QLatin1Char('.') + property->GetName();
            const QString value = property->GetValue();
            if (!IsBlank(value)) line += QLatin1Char('.') + value;
            lines << line;
        }
    }
    return LinesText(lines);
}

// ---- into the report ----------------------------------------------------------------------------

void TReportConfig::ApplyToReport(IReport* report)
{
    if (!report) return;
    try {
        if (const auto base = com::Query<IQuilBase>(report)) base->SetPropertiesText(GetConfig());
        LoadSettings(report);
    } catch (const rtl::Exception& e) {
        GlobalLog->AddMessage(QStringLiteral("Loading of last settings for report generation failed."),
                              e.Message(), kReportLogCategory, kLogError, 0, false);
    } catch (const std::exception& e) {
        GlobalLog->AddMessage(QStringLiteral("Loading of last settings for report generation failed."),
                              QString::fromLocal8Bit(e.what()), kReportLogCategory, kLogError, 0, false);
    }
}

void TReportConfig::LoadSettings(IReport* report)
{
    const QString workSpaceId = GetValue(QStringLiteral("WorkspaceId"));
    if (!workSpaceId.isEmpty())
        if (const auto workSpace = report->FindWorkSpace(StrToGUIDDef(workSpaceId.toLatin1())))
            report->SetWorkSpace(workSpace.get());
    const QString fileName = GetValue(QStringLiteral("FileName"));
    if (!IsBlank(fileName)) report->SetFileName(fileName);
    const QString path = GetValue(QStringLiteral("Path"));
    if (!IsBlank(path)) report->SetPath(path);
    const QString extension = GetValue(QStringLiteral("Extension"));
    if (!IsBlank(extension)) report->SetExtension(extension);
}

// ---- selection ----------------------------------------------------------------------------------

void TReportConfig::ParseSelection()
{
    FSelectionItems.clear();
    for (const QString& line : FSelectedOTPs) {
        const int first = line.indexOf(QLatin1Char('.'));
        if (first < 0) continue;
        const QString rest = line.mid(first + 1);
        const int second = rest.indexOf(QLatin1Char('.'));
        FSelectionItems.push_back({line.left(first), second < 0 ? rest : rest.left(second),
                                   second < 0 ? QString() : rest.mid(second + 1)});
    }
}

const TReportConfigSelTOTPItem* TReportConfig::FindSelectionItem(const QString& className,
                                                                 const QString& propertyName) const
{
    for (const auto& item : FSelectionItems)
        if (item.ClassName == className && item.PropertyName == propertyName) return &item;
    return nullptr;
}

void TReportConfig::ApplySelection(IReport* report)
{
    ParseSelection();
    const auto support = com::Query<ISelectedOTPSupport>(report);
    if (!support) return;
    const auto& services = ReportServices();
    auto selection = support->GetSelectedOTPs();
    if (!selection && !FSelectionItems.empty() && services.CreateSelectedOTPs) {
        const auto scripting = com::Query<IQuilAO>(report);
        selection = services.CreateSelectedOTPs(support.get(),
                                                scripting ? scripting->GetScriptClassName() : QString());
    }
    if (!selection) return;
    for (int c = selection->GetClassCount() - 1; c >= 0; --c) {
        const auto container = selection->GetClassContainer(c);
        if (!container) continue;
        for (int p = container->GetPropertyCount() - 1; p >= 0; --p) {
            const auto property = container->GetProperty(p);
            if (property && !FindSelectionItem(container->GetName(), property->GetName())) property->Remove();
        }
    }
    if (!services.GetSelectedOTPProperty || !GlobalQuilAOManager) return;
    for (const auto& item : FSelectionItems) {
        const auto classDef = GlobalQuilAOManager->FindClassDef(item.ClassName);
        if (!classDef) continue;
        if (const auto entry =
                services.GetSelectedOTPProperty(selection.get(), classDef.get(), item.PropertyName, true))
            entry->SetValue(item.Value);
    }
}

void TReportConfig::ConsolidateReferences()
{
    TBase::ConsolidateReferences();
    ParseSelection();
}

// ---- HTML ---------------------------------------------------------------------------------------

void* TReportHTMLConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IReportHTMLConfig>(this, iid)) return p;
    return TReportConfig::GetInterface(iid);
}

void TReportHTMLConfig::SaveSettings(IReport* report)
{
    TReportConfig::SaveSettings(report);
    SetValue(QStringLiteral("LayoutName"), NameOf(report->GetLayout()));
    if (const auto html = com::Query<IHTMLReport>(report))
        if (const auto styleSheet = html->GetStyleSheet())
            SetValue(QStringLiteral("CSSName"), styleSheet->GetName());
}

void TReportHTMLConfig::ApplyLayout(IReport* report)
{
    const QString layoutName = GetValue(QStringLiteral("LayoutName"));
    const auto find = ReportServices().FindPackageObject;
    if (!report || layoutName.isEmpty() || !find) return;
    const auto layout = find(kHTMLReportLayoutObjectType, layoutName);
    if (!layout) return;
    report->SetLayout(layout.get());
    const QString styleSheetName = GetValue(QStringLiteral("CSSName"));
    const auto html = com::Query<IHTMLReport>(report);
    const auto sheets = com::Query<IHTMLReportLayout>(layout);
    if (IsBlank(styleSheetName) || !html || !sheets) return;
    for (int i = 0; i < sheets->GetStyleSheetCount(); ++i) {
        const auto sheet = sheets->GetStyleSheet(i);
        if (sheet && sheet->GetName() == styleSheetName) {
            html->SetStyleSheet(sheet.get());
            return;
        }
    }
}

// ---- RTF and PDF --------------------------------------------------------------------------------

void* TReportRTFConfig::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IReportRTFConfig>(this, iid)) return p;
    return TReportConfig::GetInterface(iid);
}

void TReportRTFConfig::SaveSettings(IReport* report)
{
    TReportConfig::SaveSettings(report);
    const auto rtf = com::Query<IRTFReport>(report);
    if (!rtf) return;
    const auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    SetValue(QStringLiteral("CellsShadow"), flag(rtf->GetCellsShadow()));
    SetValue(QStringLiteral("FramesDrawing"), flag(rtf->GetFramesDrawing()));
}

void TReportRTFConfig::LoadSettings(IReport* report)
{
    TReportConfig::LoadSettings(report);
    const auto rtf = com::Query<IRTFReport>(report);
    if (!rtf) return;
    rtf->SetCellsShadow(GetValue(QStringLiteral("CellsShadow")) == QLatin1String("1"));
    rtf->SetFramesDrawing(GetValue(QStringLiteral("FramesDrawing")) == QLatin1String("1"));
}

// ---- classes and script members -----------------------------------------------------------------

const TBaseClass* ReportConfigClass(std::int32_t objectType)
{
    switch (objectType) {
    case ReportConfigType::HTML:
        return &BaseClassOf<TReportHTMLConfig>();
    case ReportConfigType::RTF:
        return &BaseClassOf<TReportRTFConfig>();
    case ReportConfigType::PDF:
        return &BaseClassOf<TReportPDFConfig>();
    default:
        return nullptr;
    }
}

void TReportConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    using T = IReportConfig;
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("ReportConfig"));
    r.Property("Config", MemberGuid("Config"), WideString, &WideTextGetter<&T::GetConfig>,
               &TextSetter<&T::SetConfig>)
        .Caption("Config")
        .Attributes({1, 34});
    r.Property("ReportFactoryName", MemberGuid("ReportFactoryName"), WideString,
               &WideTextGetter<&T::GetReportFactoryName>, &TextSetter<&T::SetReportFactoryName>)
        .Caption("Report Factory Name")
        .Attributes({1, 34});
    r.Property("SelectedOTPsAsText", MemberGuid("SelectedOTPsAsText"), WideString,
               &WideTextGetter<&T::GetSelectedOTPsAsText>, &TextSetter<&T::SetSelectedOTPsAsText>)
        .Caption("SelectedOTPsAsText")
        .Attributes({1, 34});
}

void TReportHTMLConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IReportHTMLConfig"));
}

void TReportRTFConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IReportRTFConfig"));
}

void TReportPDFConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("IReportPDFConfig"));
}
