#pragma once
// The interfaces through which the program reads and changes the application settings: every
// setting of the application configuration (IApplicationConfig), the version-control options that
// projects offer as well (IVCSOptions, ISubversionOptions) and the version-manager server's paths
// (IApplicationConfigServer). Callers ask for the value they need each time they need it.

#include "core/DateTools.h"
#include "core/QuilList.h"
#include "platform/com/Com.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class QWidget;

struct IVCSOptions : virtual IUnknown {
    ZMR_INTERFACE("{54450ECB-6E3C-4BB8-8FCF-3BABD92B6A05}")
    // The plain password.
    virtual QString GetVCSPassword() = 0;
    virtual QString GetVCSUserName() = 0;
    virtual QString GetVCSWorkingDirectory() = 0;
    virtual bool GetVCSMarkAsReadOnlyLocked() = 0;
};

struct ISubversionOptions : virtual IUnknown {
    ZMR_INTERFACE("{A607DC35-D74F-467F-B4A9-B24794253A73}")
    virtual QString GetSubversionServerPath() = 0;
    virtual QString GetSubversionClientPath() = 0;
    virtual bool GetSubversionNonInteractive() = 0;
    virtual bool GetSubversionNoAuthCache() = 0;
};

struct IApplicationConfigServer : virtual IUnknown {
    ZMR_INTERFACE("{7226C090-AD12-414A-8C35-4FFB312970FB}")
    virtual QString GetProjectDir() = 0;
    virtual void SetProjectDir(const QString& value) = 0;
    virtual QString GetProjectsFile() = 0;
    virtual void SetProjectsFile(const QString& value) = 0;
    virtual QString GetUsersFile() = 0;
    virtual void SetUsersFile(const QString& value) = 0;
};

// A getter and a setter per setting; the values are stored as given, without checks. An object that
// offers it offers IVCSOptions and ISubversionOptions too, with the same values.
struct IApplicationConfig : virtual IUnknown {
    ZMR_INTERFACE("{5BD99199-4B8B-4C57-8E34-577DC84C9B61}")
    virtual bool GetLogicalNames() = 0;
    virtual void SetLogicalNames(bool value) = 0;
    virtual bool GetMultipleFormInstances() = 0;
    virtual void SetMultipleFormInstances(bool value) = 0;
    virtual bool GetSWAutomaticWindowShowing() = 0;
    virtual bool GetSWShowLog() = 0;
    virtual bool GetSWShowScriptletExplorer() = 0;
    virtual void SetSWAutomaticWindowShowing(bool value) = 0;
    virtual void SetSWShowLog(bool value) = 0;
    virtual void SetSWShowScriptletExplorer(bool value) = 0;
    virtual std::int32_t GetBackGroundColor() = 0;
    virtual bool GetBoldDefaultValues() = 0;
    virtual std::int32_t GetDefaultValueColor() = 0;
    virtual std::int32_t GetExplorerBackGroundColor() = 0;
    virtual bool GetExplorerShowHints() = 0;
    virtual bool GetExplorerShowStatusBar() = 0;
    virtual std::int32_t GetInstanceClassNameColor() = 0;
    virtual std::int32_t GetInstanceListNameColor() = 0;
    virtual std::int32_t GetInstanceNameColor() = 0;
    virtual std::int32_t GetNameColor() = 0;
    virtual std::int32_t GetReadOnlyColor() = 0;
    virtual std::int32_t GetReferenceColor() = 0;
    virtual bool GetShowAlignmentPalette() = 0;
    virtual bool GetShowBackGroundGrid() = 0;
    virtual bool GetShowClassNameInInstanceList() = 0;
    virtual bool GetShowComponentPalette() = 0;
    virtual bool GetShowExplorer() = 0;
    virtual bool GetShowHints() = 0;
    virtual bool GetShowImages() = 0;
    virtual bool GetShowInspector() = 0;
    virtual bool GetShowInstanceClassName() = 0;
    virtual bool GetShowInstanceList() = 0;
    virtual bool GetShowSmallButtons() = 0;
    virtual bool GetShowStatusBar() = 0;
    virtual bool GetShowToolBar() = 0;
    virtual std::int32_t GetSubPropertyColor() = 0;
    virtual std::int32_t GetValueColor() = 0;
    virtual bool GetExpertMode() = 0;
    virtual void SetBackGroundColor(std::int32_t value) = 0;
    virtual void SetBoldDefaultValues(bool value) = 0;
    virtual void SetDefaultValueColor(std::int32_t value) = 0;
    virtual void SetExplorerBackGroundColor(std::int32_t value) = 0;
    virtual void SetExplorerShowHints(bool value) = 0;
    virtual void SetExplorerShowStatusBar(bool value) = 0;
    virtual void SetInstanceClassNameColor(std::int32_t value) = 0;
    virtual void SetInstanceListNameColor(std::int32_t value) = 0;
    virtual void SetInstanceNameColor(std::int32_t value) = 0;
    virtual void SetNameColor(std::int32_t value) = 0;
    virtual void SetReadOnlyColor(std::int32_t value) = 0;
    virtual void SetReferenceColor(std::int32_t value) = 0;
    virtual void SetShowAlignmentPalette(bool value) = 0;
    virtual void SetShowBackGroundGrid(bool value) = 0;
    virtual void SetShowClassNameInInstanceList(bool value) = 0;
    virtual void SetShowComponentPalette(bool value) = 0;
    virtual void SetShowExplorer(bool value) = 0;
    virtual void SetShowHints(bool value) = 0;
    virtual void SetShowImages(bool value) = 0;
    virtual void SetShowInspector(bool value) = 0;
    virtual void SetShowInstanceClassName(bool value) = 0;
    virtual void SetShowInstanceList(bool value) = 0;
    virtual void SetShowSmallButtons(bool value) = 0;
    virtual void SetShowStatusBar(bool value) = 0;
    virtual void SetShowToolBar(bool value) = 0;
    virtual void SetSubPropertyColor(std::int32_t value) = 0;
    virtual void SetValueColor(std::int32_t value) = 0;
    virtual void SetExpertMode(bool value) = 0;
    virtual bool GetOneInstanceOnly() = 0;
    virtual void SetOneInstanceOnly(bool value) = 0;
    virtual QString GetBrinn4OraPath() = 0;
    virtual void SetBrinn4OraPath(const QString& value) = 0;
    virtual bool GetBrinn4OraLoadConnections() = 0;
    virtual void SetBrinn4OraLoadConnections(bool value) = 0;
    virtual QString GetPackagePath() = 0;
    virtual void SetPackagePath(const QString& value) = 0;
    virtual QString GetModelPath() = 0;
    virtual void SetModelPath(const QString& value) = 0;
    virtual QString GetMetaModelPath() = 0;
    virtual void SetMetaModelPath(const QString& value) = 0;
    virtual QString GetGalleryPath() = 0;
    virtual void SetGalleryPath(const QString& value) = 0;
    virtual QString GetProjectPath() = 0;
    virtual void SetProjectPath(const QString& value) = 0;
    virtual std::int32_t GetMouseScrollSpeed() = 0;
    virtual void SetMouseScrollSpeed(std::int32_t value) = 0;
    virtual std::int32_t GetGridSize() = 0;
    virtual void SetGridSize(std::int32_t value) = 0;
    virtual std::int32_t GetMinViewableGrid() = 0;
    virtual void SetMinViewableGrid(std::int32_t value) = 0;
    virtual bool GetGridOn() = 0;
    virtual void SetGridOn(bool value) = 0;
    virtual bool GetGridVisible() = 0;
    virtual void SetGridVisible(bool value) = 0;
    virtual bool GetSavePartialDefToUserPackage() = 0;
    virtual void SetSavePartialDefToUserPackage(bool value) = 0;
    virtual QString GetDownloadDir() = 0;
    virtual void SetDownloadDir(const QString& value) = 0;
    virtual QString GetServersFile() = 0;
    virtual void SetServersFile(const QString& value) = 0;
    virtual QString GetVersionsFile() = 0;
    virtual void SetVersionsFile(const QString& value) = 0;
    virtual QString GetAliasesPath() = 0;
    virtual void SetAliasesPath(const QString& value) = 0;
    // The configuration's own list of remembered message boxes (IQuilMessageBoxConfig), not a copy.
    virtual com::Ptr<IQuilList> GetQuilMessageBoxConfigs() = 0;
    virtual std::int32_t GetUndoSteps() = 0;
    virtual void SetUndoSteps(std::int32_t value) = 0;
    virtual bool GetFormattedXML() = 0;
    virtual void SetFormattedXML(bool value) = 0;
    virtual QString GetHTMLFilename() = 0;
    virtual void SetHTMLFilename(const QString& value) = 0;
    virtual QString GetRTFFilename() = 0;
    virtual void SetRTFFilename(const QString& value) = 0;
    virtual QString GetPDFFilename() = 0;
    virtual void SetPDFFilename(const QString& value) = 0;
    virtual QString GetHTMLPath() = 0;
    virtual void SetHTMLPath(const QString& value) = 0;
    virtual QString GetRTFPath() = 0;
    virtual void SetRTFPath(const QString& value) = 0;
    virtual QString GetPDFPath() = 0;
    virtual void SetPDFPath(const QString& value) = 0;
    virtual QString GetLanguage() = 0;
    virtual void SetLanguage(const QString& value) = 0;
    virtual QString GetStylesPath() = 0;
    virtual void SetStylesPath(const QString& value) = 0;
    virtual QString GetGenerateSQLFilename() = 0;
    virtual void SetGenerateSQLFilename(const QString& value) = 0;
    virtual QString GetConvertorSyncLogPath() = 0;
    virtual void SetConvertorSyncLogPath(const QString& value) = 0;
    virtual QString GetMessageExplorerLogPath() = 0;
    virtual void SetMessageExplorerLogPath(const QString& value) = 0;
    virtual QString GetNCPath() = 0;
    virtual void SetNCPath(const QString& value) = 0;
    virtual bool GetShowHintsInDesigners() = 0;
    virtual void SetShowHintsInDesigners(bool value) = 0;
    virtual QString GetScriptPath() = 0;
    virtual void SetScriptPath(const QString& value) = 0;
    virtual QString GetConvertorOptionsPath() = 0;
    virtual void SetConvertorOptionsPath(const QString& value) = 0;
    virtual std::int32_t GetDeleteType() = 0;
    virtual void SetDeleteType(std::int32_t value) = 0;
    virtual std::int32_t GetSelectColor() = 0;
    virtual void SetSelectColor(std::int32_t value) = 0;
    virtual std::int32_t GetSelectTextColor() = 0;
    virtual void SetSelectTextColor(std::int32_t value) = 0;
    virtual std::int32_t GetPageBoundariesColor() = 0;
    virtual void SetPageBoundariesColor(std::int32_t value) = 0;
    virtual std::int32_t GetHighlightColor() = 0;
    virtual void SetHighlightColor(std::int32_t value) = 0;
    virtual std::int32_t GetHighlightTextColor() = 0;
    virtual void SetHighlightTextColor(std::int32_t value) = 0;
    virtual std::int32_t GetObjectsMovement() = 0;
    virtual void SetObjectsMovement(std::int32_t value) = 0;
    virtual std::int32_t GetAutolayoutVerticalDistanceCoefficient() = 0;
    virtual void SetAutolayoutVerticalDistanceCoefficient(std::int32_t value) = 0;
    virtual std::int32_t GetAutolayoutHorizontalDistanceCoefficient() = 0;
    virtual void SetAutolayoutHorizontalDistanceCoefficient(std::int32_t value) = 0;
    virtual bool GetVisiblePageBoundaries() = 0;
    virtual void SetVisiblePageBoundaries(bool value) = 0;
    virtual std::int32_t GetIconsTheme() = 0;
    virtual void SetIconsTheme(std::int32_t value) = 0;
    virtual bool GetAllowModifySystemSelectedOTPs() = 0;
    virtual void SetAllowModifySystemSelectedOTPs(bool value) = 0;
    virtual bool GetCheckDictionaries() = 0;
    virtual void SetCheckDictionaries(bool value) = 0;
    virtual QString GetSelectedOTPsPath() = 0;
    virtual void SetSelectedOTPsPath(const QString& value) = 0;
    // 0 millimetres, 1 inches.
    virtual std::uint8_t GetLenghtUnit() = 0;
    virtual void SetLenghtUnit(std::uint8_t value) = 0;
    virtual bool GetOpenWSPropertiesAfterAddWS() = 0;
    virtual void SetOpenWSPropertiesAfterAddWS(bool value) = 0;
    virtual std::int32_t GetGeneralFontColor() = 0;
    virtual void SetGeneralFontColor(std::int32_t value) = 0;
    virtual std::int32_t GetGeneralFontCharset() = 0;
    virtual void SetGeneralFontCharset(std::int32_t value) = 0;
    virtual QString GetGeneralFontName() = 0;
    virtual void SetGeneralFontName(const QString& value) = 0;
    virtual std::int32_t GetGeneralFontSize() = 0;
    virtual void SetGeneralFontSize(std::int32_t value) = 0;
    virtual bool GetGeneralFontBold() = 0;
    virtual void SetGeneralFontBold(bool value) = 0;
    virtual bool GetGeneralFontItalic() = 0;
    virtual void SetGeneralFontItalic(bool value) = 0;
    virtual bool GetGeneralFontUnderline() = 0;
    virtual void SetGeneralFontUnderline(bool value) = 0;
    virtual bool GetGeneralFontStrikeout() = 0;
    virtual void SetGeneralFontStrikeout(bool value) = 0;
    virtual bool GetSavePassword() = 0;
    virtual void SetSavePassword(bool value) = 0;
    virtual bool GetPrintGradients() = 0;
    virtual void SetPrintGradients(bool value) = 0;
    virtual void ApplyGeneralFont() = 0;
    // The general font (and its colour) for one form; ApplyGeneralFont gives it to every open form.
    virtual void AssignGeneralFont(QWidget* form) = 0;
    virtual QString GetXSLTransformationPath() = 0;
    virtual void SetXSLTransformationPath(const QString& value) = 0;
    virtual QString GetXSLFilesPath() = 0;
    virtual void SetXSLFilesPath(const QString& value) = 0;
    virtual std::int32_t GetMaxDisplayedDataTypeSize() = 0;
    virtual void SetMaxDisplayedDataTypeSize(std::int32_t value) = 0;
    virtual bool GetLiveRECheckAfterScript() = 0;
    virtual void SetLiveRECheckAfterScript(bool value) = 0;
    virtual bool GetREOrphanedFK() = 0;
    virtual void SetREOrphanedFK(bool value) = 0;
    virtual bool GetCollectUsageStats() = 0;
    virtual void SetCollectUsageStats(bool value) = 0;
    virtual bool GetSuppressCollectUsageStatFirsRun() = 0;
    virtual void SetSuppressCollectUsageStatFirsRun(bool value) = 0;
    virtual bool GetCheckForUpdates() = 0;
    virtual void SetCheckForUpdates(bool value) = 0;
    // A date and time; the script property and the settings file keep only its day.
    virtual TDateTime GetRemindUpdateOn() = 0;
    virtual void SetRemindUpdateOn(TDateTime value) = 0;
    virtual QByteArray GetRemindUpdateVer() = 0;
    virtual void SetRemindUpdateVer(const QByteArray& value) = 0;
    virtual std::int32_t GetVCSType() = 0;
    virtual QString GetVCSUserName() = 0;
    virtual QString GetVCSPassword() = 0;
    virtual QString GetVCSWorkingDirectory() = 0;
    virtual bool GetVCSMarkAsReadOnlyLocked() = 0;
    virtual QString GetSubversionClientPath() = 0;
    virtual QString GetSubversionServerPath() = 0;
    virtual void SetVCSType(std::int32_t value) = 0;
    virtual void SetVCSUserName(const QString& value) = 0;
    virtual void SetVCSPassword(const QString& value) = 0;
    virtual void SetVCSWorkingDirectory(const QString& value) = 0;
    virtual void SetVCSMarkAsReadOnlyLocked(bool value) = 0;
    virtual void SetSubversionClientPath(const QString& value) = 0;
    virtual void SetSubversionServerPath(const QString& value) = 0;
    virtual void SetSubversionNonInteractive(bool value) = 0;
    virtual bool GetSubversionNonInteractive() = 0;
    virtual bool GetSubversionNoAuthCache() = 0;
    virtual void SetSubversionNoAuthCache(bool value) = 0;
    virtual bool GetOldLook() = 0;
    virtual void SetOldLook(bool value) = 0;
    virtual bool GetPrintPageNumbers() = 0;
    virtual void SetPrintPageNumbers(bool value) = 0;
    virtual bool GetPrintFrames() = 0;
    virtual void SetPrintFrames(bool value) = 0;
    virtual bool GetPrintBlackAndWhite() = 0;
    virtual void SetPrintBlackAndWhite(bool value) = 0;
    virtual bool GetVisiblePageNumbers() = 0;
    virtual void SetVisiblePageNumbers(bool value) = 0;
    virtual bool GetEurekaFreezeActivate() = 0;
    virtual void SetEurekaFreezeActivate(bool value) = 0;
    virtual std::int32_t GetEurekaFreezeTimeout() = 0;
    virtual void SetEurekaFreezeTimeout(std::int32_t value) = 0;
    virtual void ApplyCrashReportOptions() = 0;
    virtual bool GetEurekaEmailSend() = 0;
    virtual void SetEurekaEmailSend(bool value) = 0;
    virtual void SetInternalConvertorRule(bool value) = 0;
    virtual bool GetInternalConvertorRule() = 0;
    virtual QString GetXALPath() = 0;
    virtual void SetXALPath(const QString& value) = 0;
    virtual bool GetXALShowDevelopInPopUpMenu() = 0;
    virtual void SetXALShowDevelopInPopUpMenu(bool value) = 0;
    virtual bool GetAutomaticSelectSubObjs() = 0;
    virtual void SetAutomaticSelectSubObjs(bool value) = 0;
    virtual void SetWorkWithSystemDictionary(bool value) = 0;
    virtual bool GetWorkWithSystemDictionary() = 0;
    virtual void SetOldDictionaries(bool value) = 0;
    virtual bool GetOldDictionaries() = 0;
    virtual std::int32_t GetToolbarsAndMenusTheme() = 0;
    virtual void SetToolbarsAndMenusTheme(std::int32_t value) = 0;
    virtual std::int32_t GetToolbarsRows() = 0;
    virtual void SetToolbarsRows(std::int32_t value) = 0;
    virtual std::int32_t GetRecentFileCount() = 0;
    virtual void SetRecentFileCount(std::int32_t value) = 0;
    virtual bool GetREAutoHideItems() = 0;
    virtual void SetREAutoHideItems(bool value) = 0;
    virtual std::int32_t GetRESearchDelay() = 0;
    virtual void SetRESearchDelay(std::int32_t value) = 0;
    virtual std::int32_t GetREWoSSaveType() = 0;
    virtual void SetREWoSSaveType(std::int32_t value) = 0;
    virtual std::int32_t GetREWoSLoadType() = 0;
    virtual void SetREWoSLoadType(std::int32_t value) = 0;
    virtual std::int32_t GetAlphabeticalAutolayoutType() = 0;
    virtual void SetAlphabeticalAutolayoutType(std::int32_t value) = 0;
    virtual bool GetAutomaticAlign() = 0;
    virtual void SetAutomaticAlign(bool value) = 0;
    virtual std::int32_t GetAutomaticAlignDistance() = 0;
    virtual void SetAutomaticAlignDistance(std::int32_t value) = 0;
    virtual std::int32_t GetAlignLineColor() = 0;
    virtual void SetAlignLineColor(std::int32_t value) = 0;
    virtual bool GetUseShiftToDock() = 0;
    virtual void SetUseShiftToDock(bool value) = 0;
    virtual std::int32_t GetJoinLineDistance() = 0;
    virtual void SetJoinLineDistance(std::int32_t value) = 0;
    virtual bool GetPlayBrinnSound() = 0;
    virtual void SetPlayBrinnSound(bool value) = 0;
};
