#include "app/config/ApplicationConfig.h"

#include "app/config/QuilMessageBoxConfig.h"

#include "core/DeclaredConstants.h"
#include "core/SixBitEncoding.h"
#include "model/QuilListOfLists.h"
#include "platform/dataprotection/DataProtection.h"
#include "platform/rtl/CodePage.h"
#include "scripting/QuilAOProperty.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>
#include <vector>

namespace {

using Intf = IApplicationConfig;

IApplicationConfig* Config(TQuilAO* object)
{
    return static_cast<TApplicationConfig*>(object);
}

// How one setting is seen by scripts: the script data type and the handlers that call the
// configuration's getter and setter.
struct TSettingAccess {
    std::uint8_t Type;
    TQuilAOGetPropertyMethod Get;
    TQuilAOSetPropertyMethod Set;
};

TSettingAccess BooleanSetting(bool (Intf::*get)(), void (Intf::*set)(bool))
{
    return {QuilAOType::Boolean,
            [get](TQuilAO* o, QuilAOVariant& v) { v = QuilAOBooleanValue((Config(o)->*get)()); },
            [set](TQuilAO* o, const QuilAOVariant& v) { (Config(o)->*set)(v.BooleanValue()); }};
}

TSettingAccess IntegerSetting(std::int32_t (Intf::*get)(), void (Intf::*set)(std::int32_t))
{
    return {QuilAOType::Integer,
            [get](TQuilAO* o, QuilAOVariant& v) { v = QuilAOIntegerValue((Config(o)->*get)()); },
            [set](TQuilAO* o, const QuilAOVariant& v) { (Config(o)->*set)(v.IntValue); }};
}

TSettingAccess TextSetting(QString (Intf::*get)(), void (Intf::*set)(const QString&))
{
    return {QuilAOType::WideString,
            [get](TQuilAO* o, QuilAOVariant& v) { v = QuilAOWideStringValue((Config(o)->*get)()); },
            [set](TQuilAO* o, const QuilAOVariant& v) { (Config(o)->*set)(QuilAOVariantText(v)); }};
}

// A stored secret: scripts may set it but read it as empty text; the settings file gets the sealed
// value from the object itself.
TSettingAccess SecretTextSetting(void (Intf::*set)(const QString&))
{
    return {QuilAOType::WideString, [](TQuilAO*, QuilAOVariant& v) { v = QuilAOWideStringValue(QString()); },
            [set](TQuilAO* o, const QuilAOVariant& v) { (Config(o)->*set)(QuilAOVariantText(v)); }};
}

// Registered as Integer, yet read and written as a Boolean.
TSettingAccess GridVisibleSetting(bool (Intf::*get)(), void (Intf::*set)(bool))
{
    TSettingAccess access = BooleanSetting(get, set);
    access.Type = QuilAOType::Integer;
    return access;
}

// The stored byte, of which scripts see the lower seven bits.
TSettingAccess LengthUnitSetting(std::uint8_t (Intf::*get)(), void (Intf::*set)(std::uint8_t))
{
    return {QuilAOType::Integer,
            [get](TQuilAO* o, QuilAOVariant& v) { v = QuilAOIntegerValue((Config(o)->*get)() & 0x7F); },
            [set](TQuilAO* o, const QuilAOVariant& v) {
                (Config(o)->*set)(static_cast<std::uint8_t>(v.IntValue));
            }};
}

TSettingAccess AnsiSetting(QByteArray (Intf::*get)(), void (Intf::*set)(const QByteArray&))
{
    return {QuilAOType::String,
            [get](TQuilAO* o, QuilAOVariant& v) {
                v = QuilAOVariant();
                v.Type = QuilAOType::String;
                v.AnsiValue = (Config(o)->*get)();
            },
            [set](TQuilAO* o, const QuilAOVariant& v) {
                (Config(o)->*set)(v.Type == QuilAOType::String ? v.AnsiValue
                                                               : rtl::ToAnsi(QuilAOVariantText(v)));
            }};
}

// A date-time seen by scripts as its whole day number.
TSettingAccess DaySetting(TDateTime (Intf::*get)(), void (Intf::*set)(TDateTime))
{
    return {
        QuilAOType::Integer,
        [get](TQuilAO* o, QuilAOVariant& v) {
            v = QuilAOIntegerValue(static_cast<std::int32_t>(std::floor((Config(o)->*get)())));
        },
        [set](TQuilAO* o, const QuilAOVariant& v) { (Config(o)->*set)(static_cast<TDateTime>(v.IntValue)); }};
}

TSettingAccess MessageBoxConfigsSetting()
{
    return {QuilAOType::Dispatch,
            [](TQuilAO* o, QuilAOVariant& v) {
                v = QuilAODispatchValue(com::Query<IDispatch>(Config(o)->GetQuilMessageBoxConfigs()).get());
            },
            nullptr};
}

struct TSettingProperty {
    const char* Name;
    const char* Guid;
    // Nil: the property is shown by its name.
    const char* Caption;
    std::vector<std::int32_t> Attributes;
    TSettingAccess Access;
};

// In the order of the class definition; every property has a fixed member GUID.
const std::vector<TSettingProperty>& SettingProperties()
{
    static const std::vector<TSettingProperty> properties{
        {"PackagePath",
         "{A0AD8F9C-EBE3-53FB-B05F-E5A56A6A0507}",
         "Package Path",
         {1, 29},
         TextSetting(&Intf::GetPackagePath, &Intf::SetPackagePath)},
        {"ModelPath",
         "{C8A932DB-CBC9-5041-8E07-6BD262B2299E}",
         "Model Path",
         {1, 29},
         TextSetting(&Intf::GetModelPath, &Intf::SetModelPath)},
        {"MetaModelPath",
         "{5308FB1D-3E85-5908-B04D-E77A5D95713C}",
         "Metamodel Path",
         {1, 29},
         TextSetting(&Intf::GetMetaModelPath, &Intf::SetMetaModelPath)},
        {"MouseScrollSpeed",
         "{DF35A121-C1F6-502F-A8E4-8867636FF7DE}",
         "Mouse Scroll Speed",
         {1},
         IntegerSetting(&Intf::GetMouseScrollSpeed, &Intf::SetMouseScrollSpeed)},
        {"GridSize",
         "{63E91069-261F-5C20-8511-1AA99194053D}",
         "Grid Size",
         {1},
         IntegerSetting(&Intf::GetGridSize, &Intf::SetGridSize)},
        {"MinViewableGrid",
         "{89729B71-4627-5366-AE5E-782CDF3C5EE9}",
         "Minimal Size of Displayed Grid",
         {1},
         IntegerSetting(&Intf::GetMinViewableGrid, &Intf::SetMinViewableGrid)},
        {"GridOn",
         "{889391B0-AA5F-5FDF-B54A-1EFBDAB30828}",
         "Grid On",
         {1},
         BooleanSetting(&Intf::GetGridOn, &Intf::SetGridOn)},
        {"GridVisible",
         "{CE832DA4-865A-5301-8C19-2460E5F642D9}",
         "Grid Visible",
         {1},
         GridVisibleSetting(&Intf::GetGridVisible, &Intf::SetGridVisible)},
        {"SavePartialDefToUserPackage",
         "{3626DCC9-F694-5897-AB72-9BC7268B16B7}",
         "Save Partial Form Definition to User Package",
         {1},
         BooleanSetting(&Intf::GetSavePartialDefToUserPackage, &Intf::SetSavePartialDefToUserPackage)},
        {"DownloadDir",
         "{79EB7785-8FB1-5969-8FC3-DF1EF89000CB}",
         "Download Directory",
         {1, 29},
         TextSetting(&Intf::GetDownloadDir, &Intf::SetDownloadDir)},
        {"ServersFile",
         "{65101D5A-CD95-56DB-9827-E8EC0D63529D}",
         "Servers File",
         {1, 29},
         TextSetting(&Intf::GetServersFile, &Intf::SetServersFile)},
        {"VersionsFile",
         "{D2F70840-0632-58B1-AEEB-CB3D6F84A210}",
         "Versions File",
         {1, 29},
         TextSetting(&Intf::GetVersionsFile, &Intf::SetVersionsFile)},
        {"AliasesPath",
         "{8B87091D-5564-5BE6-99A1-EB4409CD7127}",
         "Aliases Path",
         {1, 29},
         TextSetting(&Intf::GetAliasesPath, &Intf::SetAliasesPath)},
        {"HTMLPath",
         "{68F40C87-89F1-500F-B623-1D49A1D337AF}",
         "HTML Report Path",
         {1, 29},
         TextSetting(&Intf::GetHTMLPath, &Intf::SetHTMLPath)},
        {"RTFPath",
         "{6FB7EED2-E36F-5F34-92E6-2D6A692A5CEB}",
         "RTF Report Path",
         {1, 29},
         TextSetting(&Intf::GetRTFPath, &Intf::SetRTFPath)},
        {"Language",
         "{B548C1D3-EDAA-5974-B7CF-BAB12B506111}",
         "Language",
         {1, 30},
         TextSetting(&Intf::GetLanguage, &Intf::SetLanguage)},
        {"StylesPath",
         "{7D346ACA-5AFF-5B70-A7FE-61C56468D888}",
         "Styles Path",
         {1, 29},
         TextSetting(&Intf::GetStylesPath, &Intf::SetStylesPath)},
        {"UndoSteps",
         "{1822A78E-01C9-551E-8032-799A00AE571B}",
         "Undo Steps",
         {1},
         IntegerSetting(&Intf::GetUndoSteps, &Intf::SetUndoSteps)},
        {"ExplorerBackGroundColor",
         "{220993A9-1476-589E-825F-2D8AD23B66A7}",
         "Form Explorer Background Color",
         {1},
         IntegerSetting(&Intf::GetExplorerBackGroundColor, &Intf::SetExplorerBackGroundColor)},
        {"InstanceClassNameColor",
         "{2A10AEBF-1EE1-5099-B1B4-177D13954643}",
         "Class Instance Color Name",
         {1},
         IntegerSetting(&Intf::GetInstanceClassNameColor, &Intf::SetInstanceClassNameColor)},
        {"InstanceListNameColor",
         "{416F7DBA-A87D-5E22-9CBB-EF940154E59A}",
         "List Instance Color Name",
         {1},
         IntegerSetting(&Intf::GetInstanceListNameColor, &Intf::SetInstanceListNameColor)},
        {"InstanceNameColor",
         "{377769D3-53ED-515A-93C4-F5C6B59988C8}",
         "Instance Name Color",
         {1},
         IntegerSetting(&Intf::GetInstanceNameColor, &Intf::SetInstanceNameColor)},
        {"NameColor",
         "{CFB93F24-9EFC-5F05-B97E-42E0F03373FE}",
         "Color Name",
         {1},
         IntegerSetting(&Intf::GetNameColor, &Intf::SetNameColor)},
        {"ReadOnlyColor",
         "{E749DC1F-E975-5526-B1AA-1F373A2E0FBD}",
         "Color of Read-only Text",
         {1},
         IntegerSetting(&Intf::GetReadOnlyColor, &Intf::SetReadOnlyColor)},
        {"ReferenceColor",
         "{7B50EB6D-EC41-5BC7-B024-6B0EDFB5C554}",
         "Reference Color",
         {1},
         IntegerSetting(&Intf::GetReferenceColor, &Intf::SetReferenceColor)},
        {"SubPropertyColor",
         "{E8D208BD-9365-5963-B451-9CFD3EF5829C}",
         "Sub-property Color",
         {1},
         IntegerSetting(&Intf::GetSubPropertyColor, &Intf::SetSubPropertyColor)},
        {"ValueColor",
         "{D3A7C763-7028-5505-9F68-1CBCE4E4E9F8}",
         "Value Color",
         {1},
         IntegerSetting(&Intf::GetValueColor, &Intf::SetValueColor)},
        {"ShowAlignmentPalette",
         "{D91203A1-AB34-5B8C-9B52-10E9239CD008}",
         "Show Alignment Palette",
         {1},
         BooleanSetting(&Intf::GetShowAlignmentPalette, &Intf::SetShowAlignmentPalette)},
        {"ShowBackGroundGrid",
         "{7A35FE74-2FDF-5555-9D97-3E4965DC808D}",
         "Show Background Grid",
         {1},
         BooleanSetting(&Intf::GetShowBackGroundGrid, &Intf::SetShowBackGroundGrid)},
        {"ShowClassNameInInstanceList",
         "{7D566BC8-9A6F-5827-AEFC-0821BF3BFBA7}",
         "Show Class Name in Inheritance List",
         {1},
         BooleanSetting(&Intf::GetShowClassNameInInstanceList, &Intf::SetShowClassNameInInstanceList)},
        {"ShowComponentPalette",
         "{3BDCBC18-D7F7-53D0-AA81-73F06FCADB21}",
         "Show Component Palette",
         {1},
         BooleanSetting(&Intf::GetShowComponentPalette, &Intf::SetShowComponentPalette)},
        {"ShowExplorer",
         "{69414C93-7A2C-5D66-8367-E348061AB4A3}",
         "Show Form Explorer",
         {1},
         BooleanSetting(&Intf::GetShowExplorer, &Intf::SetShowExplorer)},
        {"ShowHints",
         "{65B2F567-7B1D-56C5-B99E-8A0D19CD185E}",
         "Show Hints",
         {1},
         BooleanSetting(&Intf::GetShowHints, &Intf::SetShowHints)},
        {"ShowImages",
         "{1168F9A7-F20D-53FF-BD8C-7F29C67657C8}",
         "Show Images",
         {1},
         BooleanSetting(&Intf::GetShowImages, &Intf::SetShowImages)},
        {"ShowInspector",
         "{EB37BFB0-47A0-52B7-8984-ACB1A8D85EF2}",
         "Show Inspector",
         {1},
         BooleanSetting(&Intf::GetShowInspector, &Intf::SetShowInspector)},
        {"ShowInstanceClassName",
         "{83E7FAC2-3A90-5F81-B097-11FB89FC8A1B}",
         "Show Instance Class Name",
         {1},
         BooleanSetting(&Intf::GetShowInstanceClassName, &Intf::SetShowInstanceClassName)},
        {"ShowInstanceList",
         "{09B17F15-004F-59D1-9C6E-25C7F1D97D39}",
         "Show Instance List",
         {1},
         BooleanSetting(&Intf::GetShowInstanceList, &Intf::SetShowInstanceList)},
        {"ShowSmallButtons",
         "{0FBB8005-62CA-5F41-8E28-07A342581FDE}",
         "Show Small Buttons",
         {1},
         BooleanSetting(&Intf::GetShowSmallButtons, &Intf::SetShowSmallButtons)},
        {"ShowStatusBar",
         "{1F5F6D97-71C5-56C0-807C-CB8F93469190}",
         "Show Status Bar",
         {1},
         BooleanSetting(&Intf::GetShowStatusBar, &Intf::SetShowStatusBar)},
        {"ShowToolBar",
         "{1AE8EC48-C616-5259-9D85-68AAC773B9B7}",
         "Show Toolbar",
         {1},
         BooleanSetting(&Intf::GetShowToolBar, &Intf::SetShowToolBar)},
        {"BoldDefaultValues",
         "{1B409AB5-67D0-5C97-9B0E-56E8DE87E435}",
         "Default Values in Bold",
         {1},
         BooleanSetting(&Intf::GetBoldDefaultValues, &Intf::SetBoldDefaultValues)},
        {"ExplorerShowHints",
         "{F81BA822-75B5-581C-9593-EDE55DE706DE}",
         "Show Hints in Form Explorer",
         {1},
         BooleanSetting(&Intf::GetExplorerShowHints, &Intf::SetExplorerShowHints)},
        {"ExplorerShowStatusBar",
         "{682F5FB3-8CAC-58CA-B3F6-1CB5ED9DA0A8}",
         "Show Status Bar in Form Explorer",
         {1},
         BooleanSetting(&Intf::GetExplorerShowStatusBar, &Intf::SetExplorerShowStatusBar)},
        {"DefaultValueColor",
         "{42A61F41-3ABC-5C4F-8E4F-59575CE0DC6F}",
         "Default Color",
         {1},
         IntegerSetting(&Intf::GetDefaultValueColor, &Intf::SetDefaultValueColor)},
        {"BackGroundColor",
         "{37E3AEB7-0388-53CA-A35A-289A1C0492E2}",
         "Background Color",
         {1},
         IntegerSetting(&Intf::GetBackGroundColor, &Intf::SetBackGroundColor)},
        {"SWAutomaticWindowShowing",
         "{5F5E1D3D-3A44-5764-8C1E-D733685E53BD}",
         "Show Windows Automatically",
         {1},
         BooleanSetting(&Intf::GetSWAutomaticWindowShowing, &Intf::SetSWAutomaticWindowShowing)},
        {"SWShowLog",
         "{10BCFE24-27DE-574F-A9C3-8CE955196D8A}",
         "Show Log",
         {1},
         BooleanSetting(&Intf::GetSWShowLog, &Intf::SetSWShowLog)},
        {"SWShowScriptletExplorer",
         "{E214C8BA-1C91-52B4-B859-056E09248448}",
         "Show Scriptlet Explorer",
         {1},
         BooleanSetting(&Intf::GetSWShowScriptletExplorer, &Intf::SetSWShowScriptletExplorer)},
        {"LogicalNames",
         "{E1ED646D-6FEA-5E99-8BDA-104CE4ACBA73}",
         nullptr,
         {1},
         BooleanSetting(&Intf::GetLogicalNames, &Intf::SetLogicalNames)},
        {"GenerateSQLFilename",
         "{D07DEF0D-1A26-53A4-BC4F-A112D643A847}",
         "SQL Generated File",
         {1, 29},
         TextSetting(&Intf::GetGenerateSQLFilename, &Intf::SetGenerateSQLFilename)},
        {"MultipleFormInstances",
         "{ED50866D-48BA-5C6F-9E32-F910559D92D8}",
         "Multiple Form Instances",
         {1},
         BooleanSetting(&Intf::GetMultipleFormInstances, &Intf::SetMultipleFormInstances)},
        {"HTMLFilename",
         "{88C1C0E9-8C5F-5509-BFCE-6B61E9C3BC91}",
         "Default Filename for HTML Report",
         {1},
         TextSetting(&Intf::GetHTMLFilename, &Intf::SetHTMLFilename)},
        {"RTFFilename",
         "{B7EB1DEC-0F6F-553B-80A9-E33A97361490}",
         "Default Filename for RTF Report",
         {1},
         TextSetting(&Intf::GetRTFFilename, &Intf::SetRTFFilename)},
        {"ExpertMode",
         "{DC5EDB6C-72EE-583B-983F-7A52208B8EED}",
         "Expert Mode",
         {1},
         BooleanSetting(&Intf::GetExpertMode, &Intf::SetExpertMode)},
        {"ShowHintsInDesigners",
         "{61045F40-10AD-527A-B386-CE752E11F5E1}",
         nullptr,
         {1},
         BooleanSetting(&Intf::GetShowHintsInDesigners, &Intf::SetShowHintsInDesigners)},
        {"IconsTheme",
         "{A73D7155-7422-52AC-86CD-CFFBA03E3264}",
         "Icons Theme",
         {1},
         IntegerSetting(&Intf::GetIconsTheme, &Intf::SetIconsTheme)},
        {"DeleteType",
         "{A2E93023-7DF5-5587-BBA7-310424932F14}",
         "Delete Type",
         {1},
         IntegerSetting(&Intf::GetDeleteType, &Intf::SetDeleteType)},
        {"SelectColor",
         "{64E4DA22-4AF7-5C28-9433-3A5F687EF367}",
         "Select Color",
         {1},
         IntegerSetting(&Intf::GetSelectColor, &Intf::SetSelectColor)},
        {"SelectTextColor",
         "{F1E76FE3-7876-585C-8AF1-31544A774B45}",
         "Select Text Color",
         {1},
         IntegerSetting(&Intf::GetSelectTextColor, &Intf::SetSelectTextColor)},
        {"OneInstanceOnly",
         "{985ED9F5-6EE0-5027-9076-F88435B0AC4B}",
         "One Instance Only",
         {1},
         BooleanSetting(&Intf::GetOneInstanceOnly, &Intf::SetOneInstanceOnly)},
        {"ObjectsMovement",
         "{4274204F-831E-5970-83DB-A36122C13938}",
         "Objects Move by",
         {1},
         IntegerSetting(&Intf::GetObjectsMovement, &Intf::SetObjectsMovement)},
        {"AutolayoutVerticalDistanceCoefficient",
         "{93FBEAF7-161F-5B17-AE9B-BF1C5BB9D0C4}",
         "Autolayout Vertical Distance Coefficient",
         {1},
         IntegerSetting(&Intf::GetAutolayoutVerticalDistanceCoefficient,
                        &Intf::SetAutolayoutVerticalDistanceCoefficient)},
        {"AutolayoutHorizontalDistanceCoefficient",
         "{D268FAD7-7601-5EA5-8C5A-46FA2E9A81F0}",
         "Autolayout Horizontal Distance Coefficient",
         {1},
         IntegerSetting(&Intf::GetAutolayoutHorizontalDistanceCoefficient,
                        &Intf::SetAutolayoutHorizontalDistanceCoefficient)},
        {"AllowModifySystemSelectedOTPs",
         "{14A1FCAC-B0B3-537A-A744-C18F67B5A614}",
         "Allow Modify System Selected OTPs",
         {1},
         BooleanSetting(&Intf::GetAllowModifySystemSelectedOTPs, &Intf::SetAllowModifySystemSelectedOTPs)},
        {"VisiblePageBoundaries",
         "{F96890DB-752B-5479-99D4-8DE907FD51F0}",
         "Visible Page Boundaries",
         {1},
         BooleanSetting(&Intf::GetVisiblePageBoundaries, &Intf::SetVisiblePageBoundaries)},
        {"SelectedOTPsPath",
         "{3A14BEE6-431F-5E12-BCE9-6ABFC01C9C98}",
         "Selected OTPs Path",
         {1, 29},
         TextSetting(&Intf::GetSelectedOTPsPath, &Intf::SetSelectedOTPsPath)},
        {"OpenWSPropertiesAfterAddWS",
         "{11A061F8-32F4-5798-8BB9-2F3E99186AC1}",
         "Open Workspace Properties After Add Workspace",
         {1},
         BooleanSetting(&Intf::GetOpenWSPropertiesAfterAddWS, &Intf::SetOpenWSPropertiesAfterAddWS)},
        {"CheckDictionaries",
         "{54D668E7-C900-5DA8-A85C-586CAF580407}",
         nullptr,
         {1},
         BooleanSetting(&Intf::GetCheckDictionaries, &Intf::SetCheckDictionaries)},
        {"Brinn4OraLoadConnections",
         "{22C2FC65-75E5-5E87-83CC-067731BE9570}",
         "Brinn for Oracle Load Connections",
         {1},
         BooleanSetting(&Intf::GetBrinn4OraLoadConnections, &Intf::SetBrinn4OraLoadConnections)},
        {"GeneralFontColor",
         "{633D3E12-FC1D-5A0F-A7F5-F21372906C8B}",
         "General Font Color",
         {1},
         IntegerSetting(&Intf::GetGeneralFontColor, &Intf::SetGeneralFontColor)},
        {"GeneralFontCharset",
         "{74137A46-2163-5B51-8F35-2084ED241B29}",
         "General Font Charset",
         {1},
         IntegerSetting(&Intf::GetGeneralFontCharset, &Intf::SetGeneralFontCharset)},
        {"GeneralFontName",
         "{A840356E-6FC4-54C6-9A9E-7928847433FB}",
         "General Font Name",
         {1},
         TextSetting(&Intf::GetGeneralFontName, &Intf::SetGeneralFontName)},
        {"GeneralFontSize",
         "{09EDC17C-E5BC-523C-BE9E-2A7E956106BF}",
         "General Font Size",
         {1},
         IntegerSetting(&Intf::GetGeneralFontSize, &Intf::SetGeneralFontSize)},
        {"GeneralFontBold",
         "{2FD7A3D2-7954-574A-A920-828E8AE8E15B}",
         "General Font Bold",
         {1},
         BooleanSetting(&Intf::GetGeneralFontBold, &Intf::SetGeneralFontBold)},
        {"GeneralFontItalic",
         "{B37AF7F0-108D-5931-8543-CF1DB1031971}",
         "General Font Italic",
         {1},
         BooleanSetting(&Intf::GetGeneralFontItalic, &Intf::SetGeneralFontItalic)},
        {"GeneralFontUnderline",
         "{636BFD0B-D7B2-5635-A75C-52F8F3B0FAF0}",
         "General Font Underline",
         {1},
         BooleanSetting(&Intf::GetGeneralFontUnderline, &Intf::SetGeneralFontUnderline)},
        {"GeneralFontStrikeout",
         "{83EA9D6D-63D7-532A-B5CE-92902A49A46C}",
         "General Font Strikeout",
         {1},
         BooleanSetting(&Intf::GetGeneralFontStrikeout, &Intf::SetGeneralFontStrikeout)},
        {"LenghtUnit",
         "{C795341A-E0BA-594C-984D-5263CFD0DACA}",
         "Lenght Unit",
         {1},
         LengthUnitSetting(&Intf::GetLenghtUnit, &Intf::SetLenghtUnit)},
        {"Brinn4OraPath",
         "{98A75C22-FC18-5457-ACF7-EA0A9EF13B1A}",
         "Brinn4OraPath",
         {1},
         TextSetting(&Intf::GetBrinn4OraPath, &Intf::SetBrinn4OraPath)},
        {"PDFFilename",
         "{5F57FB4C-1259-55B6-A82E-B442B5A4AD9D}",
         "PDFFilename",
         {1},
         TextSetting(&Intf::GetPDFFilename, &Intf::SetPDFFilename)},
        {"PDFPath",
         "{88DB084A-6664-52A7-B4E3-2EA62747DA32}",
         "PDFPath",
         {1, 29},
         TextSetting(&Intf::GetPDFPath, &Intf::SetPDFPath)},
        {"XSLTransformationPath",
         "{45E19EAD-FAEE-51E7-B19C-29B5A49F3CD0}",
         "XSLTransformationPath",
         {1, 29},
         TextSetting(&Intf::GetXSLTransformationPath, &Intf::SetXSLTransformationPath)},
        {"XSLFilesPath",
         "{1FB28684-300A-5B8B-9B60-D6C9635D904C}",
         "XSLFilesPath",
         {1, 29},
         TextSetting(&Intf::GetXSLFilesPath, &Intf::SetXSLFilesPath)},
        {"FormattedXML",
         "{C55B2FB3-2847-5200-9A31-4D50DAC9F844}",
         "Save Models as Formatted XML",
         {1},
         BooleanSetting(&Intf::GetFormattedXML, &Intf::SetFormattedXML)},
        {"SavePassword",
         "{6B85F193-9BB0-5890-9BD0-09F264078E8B}",
         nullptr,
         {1},
         BooleanSetting(&Intf::GetSavePassword, &Intf::SetSavePassword)},
        {"MessageExplorerLogPath",
         "{B24A2176-047B-576D-8488-AB6BB475D79A}",
         "Message Explorer Log Path",
         {1, 29},
         TextSetting(&Intf::GetMessageExplorerLogPath, &Intf::SetMessageExplorerLogPath)},
        {"ConvertorSyncLogPath",
         "{DAD2AA4D-F69D-5587-B2DE-F94B4DC5F5BD}",
         "Convert & Sync. Log Path",
         {1, 29},
         TextSetting(&Intf::GetConvertorSyncLogPath, &Intf::SetConvertorSyncLogPath)},
        {"PrintGradients",
         "{67565A40-BDD9-5F9A-904C-83D5643047C6}",
         nullptr,
         {1},
         BooleanSetting(&Intf::GetPrintGradients, &Intf::SetPrintGradients)},
        {"NCPath",
         "{05AE7DD9-605C-5830-A000-143C64C5DCDF}",
         "Naming Convention Path",
         {1, 29},
         TextSetting(&Intf::GetNCPath, &Intf::SetNCPath)},
        {"MaxDisplayedDataTypeSize",
         "{0CC2FEDB-E7BB-5833-926C-7654C15DE3D1}",
         "Max Displaied Data Type Size",
         {1},
         IntegerSetting(&Intf::GetMaxDisplayedDataTypeSize, &Intf::SetMaxDisplayedDataTypeSize)},
        {"ScriptPath",
         "{92E19C04-2E37-5B6C-807F-3033E148CE76}",
         "ScriptPath",
         {1, 29},
         TextSetting(&Intf::GetScriptPath, &Intf::SetScriptPath)},
        {"HighlightTextColor",
         "{D966EB05-2CDD-5212-9B21-EC0A1098126F}",
         "HighlightTextColor",
         {1},
         IntegerSetting(&Intf::GetHighlightTextColor, &Intf::SetHighlightTextColor)},
        {"HighlightColor",
         "{D518C332-D4F6-546B-8BDC-141500B7D892}",
         "HighlightColor",
         {1},
         IntegerSetting(&Intf::GetHighlightColor, &Intf::SetHighlightColor)},
        {"LiveRECheckAfterScript",
         "{B9EEF3B9-DB9B-585C-BD06-1D94F25F6E2E}",
         "LiveRECheckAfterScript",
         {1},
         BooleanSetting(&Intf::GetLiveRECheckAfterScript, &Intf::SetLiveRECheckAfterScript)},
        {"REOrphanedFK",
         "{9A28AF4A-0658-5D2E-B4DE-1703B47ADC43}",
         "REOrphanedFK",
         {1},
         BooleanSetting(&Intf::GetREOrphanedFK, &Intf::SetREOrphanedFK)},
        {"CollectUsageStats",
         "{2D450EAC-5564-5C2A-BAD9-113D906A4C76}",
         "Collect Usage Statistics",
         {1},
         BooleanSetting(&Intf::GetCollectUsageStats, &Intf::SetCollectUsageStats)},
        {"CheckForUpdates",
         "{4FF82EE3-46DC-5B3B-874E-598D5FC77C1B}",
         "Check For Updates",
         {1},
         BooleanSetting(&Intf::GetCheckForUpdates, &Intf::SetCheckForUpdates)},
        {"RemindUpdateVer",
         "{563FC05D-D3C1-561B-81B4-FCC92D0F57D7}",
         "Remind Update of Version",
         {1},
         AnsiSetting(&Intf::GetRemindUpdateVer, &Intf::SetRemindUpdateVer)},
        {"RemindUpdateOn",
         "{4BCD7F88-E1A7-53B2-8B64-171B2E585696}",
         "Remind Update On",
         {1},
         DaySetting(&Intf::GetRemindUpdateOn, &Intf::SetRemindUpdateOn)},
        {"GalleryPath",
         "{07BED12C-E99A-5DAD-8FF4-6B198FDD4B15}",
         "GalleryPath",
         {1, 29},
         TextSetting(&Intf::GetGalleryPath, &Intf::SetGalleryPath)},
        {"ConvertorOptionsPath",
         "{CC98667A-F41B-54B6-A239-5A05B564CC62}",
         "ConvertorOptionsPath",
         {1, 29},
         TextSetting(&Intf::GetConvertorOptionsPath, &Intf::SetConvertorOptionsPath)},
        {"VCSType",
         "{254B5CD8-CC77-56DA-9232-825BC733980D}",
         "VCS Type",
         {1},
         IntegerSetting(&Intf::GetVCSType, &Intf::SetVCSType)},
        {"VCSUserName",
         "{360A1C74-7EBB-5B7A-9461-0992322DBBA9}",
         "VCS User Name",
         {1},
         TextSetting(&Intf::GetVCSUserName, &Intf::SetVCSUserName)},
        {"VCSPassword",
         "{F56167A0-25A6-5D80-91A3-E62750C0576A}",
         "VCS Password",
         {1},
         SecretTextSetting(&Intf::SetVCSPassword)},
        {"VCSWorkingDirectory",
         "{7DC49CCB-6187-57A0-BCD9-2A77AD593E28}",
         "VCS Working Directory",
         {1},
         TextSetting(&Intf::GetVCSWorkingDirectory, &Intf::SetVCSWorkingDirectory)},
        {"SubversionClientPath",
         "{EFC6A5D0-E7DF-5886-A79B-A6979B30E8C6}",
         "SubversionClientPath",
         {1},
         TextSetting(&Intf::GetSubversionClientPath, &Intf::SetSubversionClientPath)},
        {"SubversionServerPath",
         "{D0C4BC94-E5BB-513F-B40C-6B0FC4E2A280}",
         "SubversionServerPath",
         {1},
         TextSetting(&Intf::GetSubversionServerPath, &Intf::SetSubversionServerPath)},
        {"ProjectPath",
         "{E5DD3B7C-9E5B-5A03-B149-4433C6C6321D}",
         "Project Path",
         {1, 29},
         TextSetting(&Intf::GetProjectPath, &Intf::SetProjectPath)},
        {"SubversionNonInteractive",
         "{30F5E2B8-1677-5DE0-AC61-66C5AED49BE7}",
         "SubversionNonInteractive",
         {1},
         BooleanSetting(&Intf::GetSubversionNonInteractive, &Intf::SetSubversionNonInteractive)},
        {"SubversionNoAuthCache",
         "{4076B89D-1BBC-55A7-B98E-C66B55DF8163}",
         "SubversionNoAuthCache",
         {1},
         BooleanSetting(&Intf::GetSubversionNoAuthCache, &Intf::SetSubversionNoAuthCache)},
        {"VCSMarkAsReadOnlyLocked",
         "{B3D1C53A-AB17-5A44-A610-917AC048A1CC}",
         "VCSMarkAsReadOnlyLocked",
         {1},
         BooleanSetting(&Intf::GetVCSMarkAsReadOnlyLocked, &Intf::SetVCSMarkAsReadOnlyLocked)},
        {"OldLook",
         "{1A5C964F-7595-5AF7-8980-C48187F15427}",
         "Old Look",
         {1},
         BooleanSetting(&Intf::GetOldLook, &Intf::SetOldLook)},
        {"PrintPageNumbers",
         "{2884075F-1EDB-5D28-946B-65748F7C29F1}",
         "Print Page Numbers",
         {1, 3},
         BooleanSetting(&Intf::GetPrintPageNumbers, &Intf::SetPrintPageNumbers)},
        {"PrintFrames",
         "{BD96C7E1-2FE2-5ACF-B945-ABB03EAC1B40}",
         "Print Frames",
         {1, 3},
         BooleanSetting(&Intf::GetPrintFrames, &Intf::SetPrintFrames)},
        {"PrintBlackAndWhite",
         "{74CB20F9-1024-58FC-9028-BD629C1D4B54}",
         "Print Black and White",
         {1, 3},
         BooleanSetting(&Intf::GetPrintBlackAndWhite, &Intf::SetPrintBlackAndWhite)},
        {"VisiblePageNumbers",
         "{FF6B50BE-B5AD-5D72-8E22-98BB39E33CE8}",
         "Visible Page Numbers",
         {1, 3},
         BooleanSetting(&Intf::GetVisiblePageNumbers, &Intf::SetVisiblePageNumbers)},
        {"EurekaFreezeActivate",
         "{306E6414-3A41-5CAE-B646-3F4612B7500B}",
         "EurekaFreezeActivate",
         {1},
         BooleanSetting(&Intf::GetEurekaFreezeActivate, &Intf::SetEurekaFreezeActivate)},
        {"EurekaFreezeTimeout",
         "{90AD74F7-5EE4-5695-B8EA-38FA4E043ECF}",
         "EurekaFreezeTimeout",
         {1},
         IntegerSetting(&Intf::GetEurekaFreezeTimeout, &Intf::SetEurekaFreezeTimeout)},
        {"InternalConvertorRule",
         "{6939EFC9-7D60-5B60-A19A-16184EB32FD5}",
         "Internal Convertor Rule",
         {1},
         BooleanSetting(&Intf::GetInternalConvertorRule, &Intf::SetInternalConvertorRule)},
        {"XALPath",
         "{74E9E72F-5DC7-540F-8ABD-763D2BB6C28A}",
         "XAL Path",
         {1, 3, 29},
         TextSetting(&Intf::GetXALPath, &Intf::SetXALPath)},
        {"XALShowDevelopInPopUpMenu",
         "{06E6ADC6-B42A-5A69-AF8D-D904249D53B1}",
         "Show Develop Item in Context Menu",
         {1, 3},
         BooleanSetting(&Intf::GetXALShowDevelopInPopUpMenu, &Intf::SetXALShowDevelopInPopUpMenu)},
        {"AutomaticSelectSubObjs",
         "{4F14A5CF-3938-548F-9B84-CE9F8193EA08}",
         "Automatic Select SubObjs",
         {1},
         BooleanSetting(&Intf::GetAutomaticSelectSubObjs, &Intf::SetAutomaticSelectSubObjs)},
        {"WorkWithSystemDictionary",
         "{FBC015A3-BEA0-503C-A020-E78820B39130}",
         "Work with System Dictionary",
         {1, 3},
         BooleanSetting(&Intf::GetWorkWithSystemDictionary, &Intf::SetWorkWithSystemDictionary)},
        {"OldDictionaries",
         "{5F2A15D2-378B-548D-AAE7-7B9BB35F2881}",
         "Support for Import Old Dictionaries",
         {1, 3},
         BooleanSetting(&Intf::GetOldDictionaries, &Intf::SetOldDictionaries)},
        {"ToolbarsAndMenusTheme",
         "{B62C9E85-645A-5C65-88CA-58619C6FB4A1}",
         "Toolbars and Menus Theme",
         {1, 3},
         IntegerSetting(&Intf::GetToolbarsAndMenusTheme, &Intf::SetToolbarsAndMenusTheme)},
        {"ToolbarsRows",
         "{A5EFA65D-2341-5810-8F79-DCD2413EDA90}",
         "Toolbars Rows",
         {1, 3},
         IntegerSetting(&Intf::GetToolbarsRows, &Intf::SetToolbarsRows)},
        {"PageBoundariesColor",
         "{79AC7668-E0C1-5D7B-9CF3-A9DC373DF1AD}",
         "Page Boundaries Color",
         {1, 3},
         IntegerSetting(&Intf::GetPageBoundariesColor, &Intf::SetPageBoundariesColor)},
        {"REAutoHideItems",
         "{54EE95C2-B7F7-5630-AE2D-D49F3EE0DB76}",
         "Auto Hide Items",
         {1},
         BooleanSetting(&Intf::GetREAutoHideItems, &Intf::SetREAutoHideItems)},
        {"RESearchDelay",
         "{58FF35CD-F8F1-5E02-A865-0B06908C3ED2}",
         "Search Delay",
         {1},
         IntegerSetting(&Intf::GetRESearchDelay, &Intf::SetRESearchDelay)},
        {"AlphabeticalAutolayoutType",
         "{536E335D-B455-58C2-96FD-590B3968F69C}",
         "AlphabeticalAutolayoutType",
         {1},
         IntegerSetting(&Intf::GetAlphabeticalAutolayoutType, &Intf::SetAlphabeticalAutolayoutType)},
        {"EurekaEmailSend",
         "{F22BEE99-D4DD-56A3-B6EE-0B14662B24E0}",
         "Email Send",
         {1},
         BooleanSetting(&Intf::GetEurekaEmailSend, &Intf::SetEurekaEmailSend)},
        {"UseShiftToDock",
         "{3042DDD3-4303-5462-8D14-7D3360BCE1F0}",
         "Use Shift To Dock Form",
         {1},
         BooleanSetting(&Intf::GetUseShiftToDock, &Intf::SetUseShiftToDock)},
        {"RecentFileCount",
         "{C0F3EEE1-2EAC-5186-9A60-4868BE2EA8F1}",
         "RecentFileCount",
         {1},
         IntegerSetting(&Intf::GetRecentFileCount, &Intf::SetRecentFileCount)},
        {"JoinLineDistance",
         "{8853D703-E6A7-5852-934E-0486CD195916}",
         "JoinLineDistance",
         {1},
         IntegerSetting(&Intf::GetJoinLineDistance, &Intf::SetJoinLineDistance)},
        {"PlayBrinnSound",
         "{85937BD4-A8C9-5027-A3F1-3992422BC65C}",
         "PlayBrinnSound",
         {1, 3},
         BooleanSetting(&Intf::GetPlayBrinnSound, &Intf::SetPlayBrinnSound)},
        {"AutomaticAlignDistance",
         "{6B3293C4-B54A-545A-9911-71712A73E5DC}",
         "Automatic Align Distance",
         {1},
         IntegerSetting(&Intf::GetAutomaticAlignDistance, &Intf::SetAutomaticAlignDistance)},
        {"AutomaticAlign",
         "{4E5B375F-DBAE-5211-8EE1-1F9AEBA0CF83}",
         "Automatic Align",
         {1},
         BooleanSetting(&Intf::GetAutomaticAlign, &Intf::SetAutomaticAlign)},
        {"AlignLineColor",
         "{13E1C585-E342-523A-874D-F4CCEA22C1F0}",
         "Align Line Color",
         {1},
         IntegerSetting(&Intf::GetAlignLineColor, &Intf::SetAlignLineColor)},
        {"REWoSSaveType",
         "{4148FEDC-47D3-576A-A326-08565F5B6432}",
         "Working Set Save Type",
         {},
         IntegerSetting(&Intf::GetREWoSSaveType, &Intf::SetREWoSSaveType)},
        {"REWoSLoadType",
         "{B5F11F21-08DB-519A-B099-108208D00951}",
         "Working Set Load Type",
         {},
         IntegerSetting(&Intf::GetREWoSLoadType, &Intf::SetREWoSLoadType)},
        {"SuppressCollectUsageStatFirsRun",
         "{3E85AC35-C694-59F7-8824-2C4BCA8A2BBD}",
         "Suppress Collect Usage Stat - Firs Run",
         {1},
         BooleanSetting(&Intf::GetSuppressCollectUsageStatFirsRun,
                        &Intf::SetSuppressCollectUsageStatFirsRun)},
        {"QuilMessageBoxConfigs",
         "{30271D57-9878-5D87-8BB6-49080999CB67}",
         "Message Boxes Settings",
         {1, 2},
         MessageBoxConfigsSetting()},
    };
    return properties;
}

const QString kVCSPassword = QStringLiteral("VCSPassword");

TCrashReportOptions& CrashOptions()
{
    static TCrashReportOptions options;
    return options;
}

com::Ptr<IApplicationConfig>& CurrentConfig()
{
    static com::Ptr<IApplicationConfig> config;
    return config;
}

// Windows colour values hold red in the lowest byte.
QColor ColorOf(std::int32_t value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int MulDiv(int number, int numerator, int denominator)
{
    return static_cast<int>(std::lround(static_cast<double>(number) * numerator / denominator));
}

} // namespace

void TApplicationConfigFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    for (const TSettingProperty& setting : SettingProperties()) {
        TQuilAOMemberRegistrar::PropertyEntry entry = r.Property(
            QString::fromLatin1(setting.Name), QString::fromLatin1(setting.Guid), setting.Access.Type);
        if (setting.Caption) entry.Caption(QString::fromLatin1(setting.Caption));
        for (std::int32_t code : setting.Attributes)
            entry.Attributes({code});
        entry.GetMethod(setting.Access.Get);
        if (setting.Access.Set)
            entry.SetMethod(setting.Access.Set);
        else
            entry.ReadOnly();
    }
}

TApplicationConfigHooks& ApplicationConfigHooks()
{
    static TApplicationConfigHooks hooks;
    return hooks;
}

TCrashReportOptions CrashReportOptions()
{
    return CrashOptions();
}

TApplicationConfig::TApplicationConfig(IQuilBase* owner, const QByteArray& scriptClassName)
    : TConfig(owner, scriptClassName)
{
    FQuilMessageBoxConfigs = Create<TQuilNamedObjectList>();
    FQuilMessageBoxConfigs->SetName(QStringLiteral("Message Box Configs"));
    FOwnedLists->Add(FQuilMessageBoxConfigs.get());
}

void* TApplicationConfig::GetInterface(const IID& iid)
{
    if (void* p =
            com::FindInterface<IApplicationConfig, IVCSOptions, ISubversionOptions, IConfigStoredValues>(this,
                                                                                                         iid))
        return p;
    return TConfig::GetInterface(iid);
}

com::Ptr<IQuilBase> TApplicationConfig::CreateNewObjectByFactory(std::int32_t objectType,
                                                                 const QByteArray& factoryName, bool temp,
                                                                 bool init)
{
    if (objectType != QuilMessageBoxConfigObjectType) RaiseCannotCreateInternal(objectType);
    return CreateObjectOfClass(BaseClassOf<TQuilMessageBoxConfig>(), temp, init, factoryName);
}

void TApplicationConfig::AddChildToList(IQuilBase* object)
{
    if (object && object->GetObjectType() == QuilMessageBoxConfigObjectType)
        FQuilMessageBoxConfigs->Add(object);
}

void TApplicationConfig::AssignProperties(IQuilBase* source)
{
    TConfig::AssignProperties(source);
    const auto config = com::Query<IApplicationConfig>(source);
    if (!config || com::Identity(source) == com::Identity(Self())) return;
    const auto items = config->GetQuilMessageBoxConfigs();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const auto item = com::Query<IQuilBase>(items->Get(i));
        if (!item) continue;
        const auto copy = CreateNewObjectInternal(item->GetObjectType(), true, false);
        if (const auto editable = com::Query<IQuilBaseEditable>(copy)) editable->AssignProperties(item.get());
        const auto own = com::Query<IQuilMessageBoxConfig>(FQuilMessageBoxConfigs->GetById(copy->GetId()));
        if (!own) {
            copy->AsObject()->SetTempObj(false);
            FQuilMessageBoxConfigs->Add(copy.get());
            continue;
        }
        if (const auto box = com::Query<IQuilMessageBoxConfig>(item))
            own->SetNotVisible(box->GetNotVisible());
    }
}

void TApplicationConfig::ConsolidateReferences()
{
    TConfig::ConsolidateReferences();
    ApplyCrashReportOptions();
}

void TApplicationConfig::ToStoredValue(IQuilAOProperty* property, QuilAOVariant& value)
{
    if (!property || property->GetName() != kVCSPassword) return;
    const QString plain = GetVCSPassword();
    value = QuilAOWideStringValue(plain);
    // An empty password holds no secret; it stays empty so no key is made for it.
    if (plain.isEmpty()) return;
    const QByteArray bytes(reinterpret_cast<const char*>(plain.utf16()), plain.size() * 2);
    value = QuilAOWideStringValue(SixBitEncode(dataprotection::ProtectData(bytes)));
}

void TApplicationConfig::FromStoredValue(IQuilAOProperty* property, QuilAOVariant& value)
{
    if (!property || property->GetName() != kVCSPassword) return;
    const QString stored = QuilAOVariantText(value);
    if (stored.isEmpty()) return;
    try {
        const QByteArray bytes = dataprotection::UnprotectData(SixBitDecode(stored));
        value = QuilAOWideStringValue(
            QString(reinterpret_cast<const QChar*>(bytes.constData()), static_cast<int>(bytes.size() / 2)));
    } catch (const dataprotection::EDataProtectionError&) {
        // Not sealed with this user's key: the plain text an older file holds.
    }
}

void TApplicationConfig::SetExpertMode(bool value)
{
    FExpertMode = value;
    if (ApplicationConfigHooks().RefreshExpertModeCommands)
        ApplicationConfigHooks().RefreshExpertModeCommands();
}

void TApplicationConfig::ApplyGeneralFont()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* form : QApplication::topLevelWidgets())
        AssignGeneralFont(form);
}

void TApplicationConfig::AssignGeneralFont(QWidget* form)
{
    if (!form) return;
    const int dpi = form->logicalDpiY() > 0 ? form->logicalDpiY() : 96;
    form->setFont(GeneralFontOf(this, dpi));
    QPalette palette = form->palette();
    palette.setColor(QPalette::WindowText, ColorOf(FGeneralFontColor));
    palette.setColor(QPalette::Text, ColorOf(FGeneralFontColor));
    form->setPalette(palette);
}

void TApplicationConfig::ApplyCrashReportOptions()
{
    CrashOptions() = {FEurekaFreezeActivate, FEurekaFreezeTimeout, FEurekaEmailSend};
}

int GeneralFontHeight(int pointSize, int dpi)
{
    return MulDiv(-MulDiv(pointSize, 96, 72), dpi, 96);
}

QFont GeneralFontOf(IApplicationConfig* config, int dpi)
{
    QFont font;
    if (!config) return font;
    font.setFamily(config->GetGeneralFontName());
    font.setPixelSize(std::abs(GeneralFontHeight(config->GetGeneralFontSize(), dpi)));
    font.setBold(config->GetGeneralFontBold());
    font.setItalic(config->GetGeneralFontItalic());
    font.setUnderline(config->GetGeneralFontUnderline());
    font.setStrikeOut(config->GetGeneralFontStrikeout());
    return font;
}

com::Ptr<IApplicationConfig> CurrentApplicationConfig()
{
    return CurrentConfig();
}

void SetCurrentApplicationConfig(IApplicationConfig* config)
{
    CurrentConfig() = config;
}

QString GetLengthUnitName()
{
    const auto config = CurrentApplicationConfig();
    const std::uint8_t unit = config ? config->GetLenghtUnit() : 0;
    return unit < LengthUnitNames.size() ? LengthUnitNames[unit] : QString();
}
