#pragma once
// The application configuration: every application-wide setting as a field with a getter and a
// setter (IApplicationConfig) and as a stored script property of the same name, by which scripts,
// the options dialog and the settings files reach it. The application keeps a current and a default
// object, both named "Application" as a configuration ("Application.zxc", "Application.zxd").
//
// A setting change notifies nobody, except ExpertMode, which has the menus refresh their expert
// commands. The version-control password is kept in the clear in memory only: the settings file
// holds it protected for the current user.

#include "app/config/ApplicationConfigIntf.h"
#include "app/config/Config.h"

#include <QFont>

inline constexpr std::int32_t ApplicationConfigObjectType = 1007;

class TApplicationConfigFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TApplicationConfigFactory, TBaseFactory, "")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// What the configuration asks of the parts above it. Empty: nothing happens.
struct TApplicationConfigHooks {
    // The main menus refresh their expert-mode commands; set while the menus exist.
    void (*RefreshExpertModeCommands)() = nullptr;
};
TApplicationConfigHooks& ApplicationConfigHooks();

// The crash reporter's options, as ApplyCrashReportOptions last set them.
struct TCrashReportOptions {
    bool FreezeActivate = false;
    std::int32_t FreezeTimeout = 0;
    bool EmailSend = false;
};
TCrashReportOptions CrashReportOptions();

class TApplicationConfig : public TConfig,
                           public virtual IVCSOptions,
                           public virtual ISubversionOptions,
                           public virtual IApplicationConfig,
                           public virtual IConfigStoredValues {
public:
    // Every setting zero, false or empty, and an empty message-box list.
    TApplicationConfig(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TApplicationConfigFactory::StaticClass();
    }
    std::int32_t GetObjectType() override { return ApplicationConfigObjectType; }
    QString GetDefaultObjectName() override { return QStringLiteral("ConfigApplication"); }
    std::int64_t GetInstanceSize() override { return sizeof(TApplicationConfig); }

    // Creates message-box settings (1010); any other type raises EQuilCreateInternalObjectException.
    com::Ptr<IQuilBase> CreateNewObjectByFactory(std::int32_t objectType, const QByteArray& factoryName,
                                                 bool temp, bool init) override;
    // Files message-box settings in their list; other objects are not filed.
    void AddChildToList(IQuilBase* object) override;
    // The stored values and the name, then the source's message-box settings merged in: a new one is
    // appended, one that is there already only takes the source's NotVisible.
    void AssignProperties(IQuilBase* source) override;
    // After loading, the crash reporter gets the loaded options.
    void ConsolidateReferences() override;

    // The password's file form: protected for the current user, as six-bit text.
    void ToStoredValue(IQuilAOProperty* property, QuilAOVariant& value) override;
    // Reads the protected form, and the plain text that older files hold.
    void FromStoredValue(IQuilAOProperty* property, QuilAOVariant& value) override;

    com::Ptr<IQuilList> GetQuilMessageBoxConfigs() override { return FQuilMessageBoxConfigs; }
    void SetExpertMode(bool value) override;
    void ApplyGeneralFont() override;
    void AssignGeneralFont(QWidget* form) override;
    void ApplyCrashReportOptions() override;

    // --- the plain accessors ---
    bool GetLogicalNames() override { return FLogicalNames; }
    void SetLogicalNames(bool value) override { FLogicalNames = value; }
    bool GetMultipleFormInstances() override { return FMultipleFormInstances; }
    void SetMultipleFormInstances(bool value) override { FMultipleFormInstances = value; }
    bool GetSWAutomaticWindowShowing() override { return FSWAutomaticWindowShowing; }
    bool GetSWShowLog() override { return FSWShowLog; }
    bool GetSWShowScriptletExplorer() override { return FSWShowScriptletExplorer; }
    void SetSWAutomaticWindowShowing(bool value) override { FSWAutomaticWindowShowing = value; }
    void SetSWShowLog(bool value) override { FSWShowLog = value; }
    void SetSWShowScriptletExplorer(bool value) override { FSWShowScriptletExplorer = value; }
    std::int32_t GetBackGroundColor() override { return FBackGroundColor; }
    bool GetBoldDefaultValues() override { return FBoldDefaultValues; }
    std::int32_t GetDefaultValueColor() override { return FDefaultValueColor; }
    std::int32_t GetExplorerBackGroundColor() override { return FExplorerBackGroundColor; }
    bool GetExplorerShowHints() override { return FExplorerShowHints; }
    bool GetExplorerShowStatusBar() override { return FExplorerShowStatusBar; }
    std::int32_t GetInstanceClassNameColor() override { return FInstanceClassNameColor; }
    std::int32_t GetInstanceListNameColor() override { return FInstanceListNameColor; }
    std::int32_t GetInstanceNameColor() override { return FInstanceNameColor; }
    std::int32_t GetNameColor() override { return FNameColor; }
    std::int32_t GetReadOnlyColor() override { return FReadOnlyColor; }
    std::int32_t GetReferenceColor() override { return FReferenceColor; }
    bool GetShowAlignmentPalette() override { return FShowAlignmentPalette; }
    bool GetShowBackGroundGrid() override { return FShowBackGroundGrid; }
    bool GetShowClassNameInInstanceList() override { return FShowClassNameInInstanceList; }
    bool GetShowComponentPalette() override { return FShowComponentPalette; }
    bool GetShowExplorer() override { return FShowExplorer; }
    bool GetShowHints() override { return FShowHints; }
    bool GetShowImages() override { return FShowImages; }
    bool GetShowInspector() override { return FShowInspector; }
    bool GetShowInstanceClassName() override { return FShowInstanceClassName; }
    bool GetShowInstanceList() override { return FShowInstanceList; }
    bool GetShowSmallButtons() override { return FShowSmallButtons; }
    bool GetShowStatusBar() override { return FShowStatusBar; }
    bool GetShowToolBar() override { return FShowToolBar; }
    std::int32_t GetSubPropertyColor() override { return FSubPropertyColor; }
    std::int32_t GetValueColor() override { return FValueColor; }
    bool GetExpertMode() override { return FExpertMode; }
    void SetBackGroundColor(std::int32_t value) override { FBackGroundColor = value; }
    void SetBoldDefaultValues(bool value) override { FBoldDefaultValues = value; }
    void SetDefaultValueColor(std::int32_t value) override { FDefaultValueColor = value; }
    void SetExplorerBackGroundColor(std::int32_t value) override { FExplorerBackGroundColor = value; }
    void SetExplorerShowHints(bool value) override { FExplorerShowHints = value; }
    void SetExplorerShowStatusBar(bool value) override { FExplorerShowStatusBar = value; }
    void SetInstanceClassNameColor(std::int32_t value) override { FInstanceClassNameColor = value; }
    void SetInstanceListNameColor(std::int32_t value) override { FInstanceListNameColor = value; }
    void SetInstanceNameColor(std::int32_t value) override { FInstanceNameColor = value; }
    void SetNameColor(std::int32_t value) override { FNameColor = value; }
    void SetReadOnlyColor(std::int32_t value) override { FReadOnlyColor = value; }
    void SetReferenceColor(std::int32_t value) override { FReferenceColor = value; }
    void SetShowAlignmentPalette(bool value) override { FShowAlignmentPalette = value; }
    void SetShowBackGroundGrid(bool value) override { FShowBackGroundGrid = value; }
    void SetShowClassNameInInstanceList(bool value) override { FShowClassNameInInstanceList = value; }
    void SetShowComponentPalette(bool value) override { FShowComponentPalette = value; }
    void SetShowExplorer(bool value) override { FShowExplorer = value; }
    void SetShowHints(bool value) override { FShowHints = value; }
    void SetShowImages(bool value) override { FShowImages = value; }
    void SetShowInspector(bool value) override { FShowInspector = value; }
    void SetShowInstanceClassName(bool value) override { FShowInstanceClassName = value; }
    void SetShowInstanceList(bool value) override { FShowInstanceList = value; }
    void SetShowSmallButtons(bool value) override { FShowSmallButtons = value; }
    void SetShowStatusBar(bool value) override { FShowStatusBar = value; }
    void SetShowToolBar(bool value) override { FShowToolBar = value; }
    void SetSubPropertyColor(std::int32_t value) override { FSubPropertyColor = value; }
    void SetValueColor(std::int32_t value) override { FValueColor = value; }
    bool GetOneInstanceOnly() override { return FOneInstanceOnly; }
    void SetOneInstanceOnly(bool value) override { FOneInstanceOnly = value; }
    QString GetBrinn4OraPath() override { return FBrinn4OraPath; }
    void SetBrinn4OraPath(const QString& value) override { FBrinn4OraPath = value; }
    bool GetBrinn4OraLoadConnections() override { return FBrinn4OraLoadConnections; }
    void SetBrinn4OraLoadConnections(bool value) override { FBrinn4OraLoadConnections = value; }
    QString GetPackagePath() override { return FPackagePath; }
    void SetPackagePath(const QString& value) override { FPackagePath = value; }
    QString GetModelPath() override { return FModelPath; }
    void SetModelPath(const QString& value) override { FModelPath = value; }
    QString GetMetaModelPath() override { return FMetaModelPath; }
    void SetMetaModelPath(const QString& value) override { FMetaModelPath = value; }
    QString GetGalleryPath() override { return FGalleryPath; }
    void SetGalleryPath(const QString& value) override { FGalleryPath = value; }
    QString GetProjectPath() override { return FProjectPath; }
    void SetProjectPath(const QString& value) override { FProjectPath = value; }
    std::int32_t GetMouseScrollSpeed() override { return FMouseScrollSpeed; }
    void SetMouseScrollSpeed(std::int32_t value) override { FMouseScrollSpeed = value; }
    std::int32_t GetGridSize() override { return FGridSize; }
    void SetGridSize(std::int32_t value) override { FGridSize = value; }
    std::int32_t GetMinViewableGrid() override { return FMinViewableGrid; }
    void SetMinViewableGrid(std::int32_t value) override { FMinViewableGrid = value; }
    bool GetGridOn() override { return FGridOn; }
    void SetGridOn(bool value) override { FGridOn = value; }
    bool GetGridVisible() override { return FGridVisible; }
    void SetGridVisible(bool value) override { FGridVisible = value; }
    bool GetSavePartialDefToUserPackage() override { return FSavePartialDefToUserPackage; }
    void SetSavePartialDefToUserPackage(bool value) override { FSavePartialDefToUserPackage = value; }
    QString GetDownloadDir() override { return FDownloadDir; }
    void SetDownloadDir(const QString& value) override { FDownloadDir = value; }
    QString GetServersFile() override { return FServersFile; }
    void SetServersFile(const QString& value) override { FServersFile = value; }
    QString GetVersionsFile() override { return FVersionsFile; }
    void SetVersionsFile(const QString& value) override { FVersionsFile = value; }
    QString GetAliasesPath() override { return FAliasesPath; }
    void SetAliasesPath(const QString& value) override { FAliasesPath = value; }
    std::int32_t GetUndoSteps() override { return FUndoSteps; }
    void SetUndoSteps(std::int32_t value) override { FUndoSteps = value; }
    bool GetFormattedXML() override { return FFormattedXML; }
    void SetFormattedXML(bool value) override { FFormattedXML = value; }
    QString GetHTMLFilename() override { return FHTMLFilename; }
    void SetHTMLFilename(const QString& value) override { FHTMLFilename = value; }
    QString GetRTFFilename() override { return FRTFFilename; }
    void SetRTFFilename(const QString& value) override { FRTFFilename = value; }
    QString GetPDFFilename() override { return FPDFFilename; }
    void SetPDFFilename(const QString& value) override { FPDFFilename = value; }
    QString GetHTMLPath() override { return FHTMLPath; }
    void SetHTMLPath(const QString& value) override { FHTMLPath = value; }
    QString GetRTFPath() override { return FRTFPath; }
    void SetRTFPath(const QString& value) override { FRTFPath = value; }
    QString GetPDFPath() override { return FPDFPath; }
    void SetPDFPath(const QString& value) override { FPDFPath = value; }
    QString GetLanguage() override { return FLanguage; }
    void SetLanguage(const QString& value) override { FLanguage = value; }
    QString GetStylesPath() override { return FStylesPath; }
    void SetStylesPath(const QString& value) override { FStylesPath = value; }
    QString GetGenerateSQLFilename() override { return FGenerateSQLFilename; }
    void SetGenerateSQLFilename(const QString& value) override { FGenerateSQLFilename = value; }
    QString GetConvertorSyncLogPath() override { return FConvertorSyncLogPath; }
    void SetConvertorSyncLogPath(const QString& value) override { FConvertorSyncLogPath = value; }
    QString GetMessageExplorerLogPath() override { return FMessageExplorerLogPath; }
    void SetMessageExplorerLogPath(const QString& value) override { FMessageExplorerLogPath = value; }
    QString GetNCPath() override { return FNCPath; }
    void SetNCPath(const QString& value) override { FNCPath = value; }
    bool GetShowHintsInDesigners() override { return FShowHintsInDesigners; }
    void SetShowHintsInDesigners(bool value) override { FShowHintsInDesigners = value; }
    QString GetScriptPath() override { return FScriptPath; }
    void SetScriptPath(const QString& value) override { FScriptPath = value; }
    QString GetConvertorOptionsPath() override { return FConvertorOptionsPath; }
    void SetConvertorOptionsPath(const QString& value) override { FConvertorOptionsPath = value; }
    std::int32_t GetDeleteType() override { return FDeleteType; }
    void SetDeleteType(std::int32_t value) override { FDeleteType = value; }
    std::int32_t GetSelectColor() override { return FSelectColor; }
    void SetSelectColor(std::int32_t value) override { FSelectColor = value; }
    std::int32_t GetSelectTextColor() override { return FSelectTextColor; }
    void SetSelectTextColor(std::int32_t value) override { FSelectTextColor = value; }
    std::int32_t GetPageBoundariesColor() override { return FPageBoundariesColor; }
    void SetPageBoundariesColor(std::int32_t value) override { FPageBoundariesColor = value; }
    std::int32_t GetHighlightColor() override { return FHighlightColor; }
    void SetHighlightColor(std::int32_t value) override { FHighlightColor = value; }
    std::int32_t GetHighlightTextColor() override { return FHighlightTextColor; }
    void SetHighlightTextColor(std::int32_t value) override { FHighlightTextColor = value; }
    std::int32_t GetObjectsMovement() override { return FObjectsMovement; }
    void SetObjectsMovement(std::int32_t value) override { FObjectsMovement = value; }
    std::int32_t GetAutolayoutVerticalDistanceCoefficient() override
    {
        return FAutolayoutVerticalDistanceCoefficient;
    }
    void SetAutolayoutVerticalDistanceCoefficient(std::int32_t value) override
    {
        FAutolayoutVerticalDistanceCoefficient = value;
    }
    std::int32_t GetAutolayoutHorizontalDistanceCoefficient() override
    {
        return FAutolayoutHorizontalDistanceCoefficient;
    }
    void SetAutolayoutHorizontalDistanceCoefficient(std::int32_t value) override
    {
        FAutolayoutHorizontalDistanceCoefficient = value;
    }
    bool GetVisiblePageBoundaries() override { return FVisiblePageBoundaries; }
    void SetVisiblePageBoundaries(bool value) override { FVisiblePageBoundaries = value; }
    std::int32_t GetIconsTheme() override { return FIconsTheme; }
    void SetIconsTheme(std::int32_t value) override { FIconsTheme = value; }
    bool GetAllowModifySystemSelectedOTPs() override { return FAllowModifySystemSelectedOTPs; }
    void SetAllowModifySystemSelectedOTPs(bool value) override { FAllowModifySystemSelectedOTPs = value; }
    bool GetCheckDictionaries() override { return FCheckDictionaries; }
    void SetCheckDictionaries(bool value) override { FCheckDictionaries = value; }
    QString GetSelectedOTPsPath() override { return FSelectedOTPsPath; }
    void SetSelectedOTPsPath(const QString& value) override { FSelectedOTPsPath = value; }
    std::uint8_t GetLenghtUnit() override { return FLenghtUnit; }
    void SetLenghtUnit(std::uint8_t value) override { FLenghtUnit = value; }
    bool GetOpenWSPropertiesAfterAddWS() override { return FOpenWSPropertiesAfterAddWS; }
    void SetOpenWSPropertiesAfterAddWS(bool value) override { FOpenWSPropertiesAfterAddWS = value; }
    std::int32_t GetGeneralFontColor() override { return FGeneralFontColor; }
    void SetGeneralFontColor(std::int32_t value) override { FGeneralFontColor = value; }
    std::int32_t GetGeneralFontCharset() override { return FGeneralFontCharset; }
    void SetGeneralFontCharset(std::int32_t value) override { FGeneralFontCharset = value; }
    QString GetGeneralFontName() override { return FGeneralFontName; }
    void SetGeneralFontName(const QString& value) override { FGeneralFontName = value; }
    std::int32_t GetGeneralFontSize() override { return FGeneralFontSize; }
    void SetGeneralFontSize(std::int32_t value) override { FGeneralFontSize = value; }
    bool GetGeneralFontBold() override { return FGeneralFontBold; }
    void SetGeneralFontBold(bool value) override { FGeneralFontBold = value; }
    bool GetGeneralFontItalic() override { return FGeneralFontItalic; }
    void SetGeneralFontItalic(bool value) override { FGeneralFontItalic = value; }
    bool GetGeneralFontUnderline() override { return FGeneralFontUnderline; }
    void SetGeneralFontUnderline(bool value) override { FGeneralFontUnderline = value; }
    bool GetGeneralFontStrikeout() override { return FGeneralFontStrikeout; }
    void SetGeneralFontStrikeout(bool value) override { FGeneralFontStrikeout = value; }
    bool GetSavePassword() override { return FSavePassword; }
    void SetSavePassword(bool value) override { FSavePassword = value; }
    bool GetPrintGradients() override { return FPrintGradients; }
    void SetPrintGradients(bool value) override { FPrintGradients = value; }
    QString GetXSLTransformationPath() override { return FXSLTransformationPath; }
    void SetXSLTransformationPath(const QString& value) override { FXSLTransformationPath = value; }
    QString GetXSLFilesPath() override { return FXSLFilesPath; }
    void SetXSLFilesPath(const QString& value) override { FXSLFilesPath = value; }
    std::int32_t GetMaxDisplayedDataTypeSize() override { return FMaxDisplayedDataTypeSize; }
    void SetMaxDisplayedDataTypeSize(std::int32_t value) override { FMaxDisplayedDataTypeSize = value; }
    bool GetLiveRECheckAfterScript() override { return FLiveRECheckAfterScript; }
    void SetLiveRECheckAfterScript(bool value) override { FLiveRECheckAfterScript = value; }
    bool GetREOrphanedFK() override { return FREOrphanedFK; }
    void SetREOrphanedFK(bool value) override { FREOrphanedFK = value; }
    bool GetCollectUsageStats() override { return FCollectUsageStats; }
    void SetCollectUsageStats(bool value) override { FCollectUsageStats = value; }
    bool GetSuppressCollectUsageStatFirsRun() override { return FSuppressCollectUsageStatFirsRun; }
    void SetSuppressCollectUsageStatFirsRun(bool value) override { FSuppressCollectUsageStatFirsRun = value; }
    bool GetCheckForUpdates() override { return FCheckForUpdates; }
    void SetCheckForUpdates(bool value) override { FCheckForUpdates = value; }
    TDateTime GetRemindUpdateOn() override { return FRemindUpdateOn; }
    void SetRemindUpdateOn(TDateTime value) override { FRemindUpdateOn = value; }
    QByteArray GetRemindUpdateVer() override { return FRemindUpdateVer; }
    void SetRemindUpdateVer(const QByteArray& value) override { FRemindUpdateVer = value; }
    std::int32_t GetVCSType() override { return FVCSType; }
    QString GetVCSUserName() override { return FVCSUserName; }
    QString GetVCSPassword() override { return FVCSPassword; }
    QString GetVCSWorkingDirectory() override { return FVCSWorkingDirectory; }
    bool GetVCSMarkAsReadOnlyLocked() override { return FVCSMarkAsReadOnlyLocked; }
    QString GetSubversionClientPath() override { return FSubversionClientPath; }
    QString GetSubversionServerPath() override { return FSubversionServerPath; }
    void SetVCSType(std::int32_t value) override { FVCSType = value; }
    void SetVCSUserName(const QString& value) override { FVCSUserName = value; }
    void SetVCSPassword(const QString& value) override { FVCSPassword = value; }
    void SetVCSWorkingDirectory(const QString& value) override { FVCSWorkingDirectory = value; }
    void SetVCSMarkAsReadOnlyLocked(bool value) override { FVCSMarkAsReadOnlyLocked = value; }
    void SetSubversionClientPath(const QString& value) override { FSubversionClientPath = value; }
    void SetSubversionServerPath(const QString& value) override { FSubversionServerPath = value; }
    void SetSubversionNonInteractive(bool value) override { FSubversionNonInteractive = value; }
    bool GetSubversionNonInteractive() override { return FSubversionNonInteractive; }
    bool GetSubversionNoAuthCache() override { return FSubversionNoAuthCache; }
    void SetSubversionNoAuthCache(bool value) override { FSubversionNoAuthCache = value; }
    bool GetOldLook() override { return FOldLook; }
    void SetOldLook(bool value) override { FOldLook = value; }
    bool GetPrintPageNumbers() override { return FPrintPageNumbers; }
    void SetPrintPageNumbers(bool value) override { FPrintPageNumbers = value; }
    bool GetPrintFrames() override { return FPrintFrames; }
    void SetPrintFrames(bool value) override { FPrintFrames = value; }
    bool GetPrintBlackAndWhite() override { return FPrintBlackAndWhite; }
    void SetPrintBlackAndWhite(bool value) override { FPrintBlackAndWhite = value; }
    bool GetVisiblePageNumbers() override { return FVisiblePageNumbers; }
    void SetVisiblePageNumbers(bool value) override { FVisiblePageNumbers = value; }
    bool GetEurekaFreezeActivate() override { return FEurekaFreezeActivate; }
    void SetEurekaFreezeActivate(bool value) override { FEurekaFreezeActivate = value; }
    std::int32_t GetEurekaFreezeTimeout() override { return FEurekaFreezeTimeout; }
    void SetEurekaFreezeTimeout(std::int32_t value) override { FEurekaFreezeTimeout = value; }
    bool GetEurekaEmailSend() override { return FEurekaEmailSend; }
    void SetEurekaEmailSend(bool value) override { FEurekaEmailSend = value; }
    void SetInternalConvertorRule(bool value) override { FInternalConvertorRule = value; }
    bool GetInternalConvertorRule() override { return FInternalConvertorRule; }
    QString GetXALPath() override { return FXALPath; }
    void SetXALPath(const QString& value) override { FXALPath = value; }
    bool GetXALShowDevelopInPopUpMenu() override { return FXALShowDevelopInPopUpMenu; }
    void SetXALShowDevelopInPopUpMenu(bool value) override { FXALShowDevelopInPopUpMenu = value; }
    bool GetAutomaticSelectSubObjs() override { return FAutomaticSelectSubObjs; }
    void SetAutomaticSelectSubObjs(bool value) override { FAutomaticSelectSubObjs = value; }
    void SetWorkWithSystemDictionary(bool value) override { FWorkWithSystemDictionary = value; }
    bool GetWorkWithSystemDictionary() override { return FWorkWithSystemDictionary; }
    void SetOldDictionaries(bool value) override { FOldDictionaries = value; }
    bool GetOldDictionaries() override { return FOldDictionaries; }
    std::int32_t GetToolbarsAndMenusTheme() override { return FToolbarsAndMenusTheme; }
    void SetToolbarsAndMenusTheme(std::int32_t value) override { FToolbarsAndMenusTheme = value; }
    std::int32_t GetToolbarsRows() override { return FToolbarsRows; }
    void SetToolbarsRows(std::int32_t value) override { FToolbarsRows = value; }
    std::int32_t GetRecentFileCount() override { return FRecentFileCount; }
    void SetRecentFileCount(std::int32_t value) override { FRecentFileCount = value; }
    bool GetREAutoHideItems() override { return FREAutoHideItems; }
    void SetREAutoHideItems(bool value) override { FREAutoHideItems = value; }
    std::int32_t GetRESearchDelay() override { return FRESearchDelay; }
    void SetRESearchDelay(std::int32_t value) override { FRESearchDelay = value; }
    std::int32_t GetREWoSSaveType() override { return FREWoSSaveType; }
    void SetREWoSSaveType(std::int32_t value) override { FREWoSSaveType = value; }
    std::int32_t GetREWoSLoadType() override { return FREWoSLoadType; }
    void SetREWoSLoadType(std::int32_t value) override { FREWoSLoadType = value; }
    std::int32_t GetAlphabeticalAutolayoutType() override { return FAlphabeticalAutolayoutType; }
    void SetAlphabeticalAutolayoutType(std::int32_t value) override { FAlphabeticalAutolayoutType = value; }
    bool GetAutomaticAlign() override { return FAutomaticAlign; }
    void SetAutomaticAlign(bool value) override { FAutomaticAlign = value; }
    std::int32_t GetAutomaticAlignDistance() override { return FAutomaticAlignDistance; }
    void SetAutomaticAlignDistance(std::int32_t value) override { FAutomaticAlignDistance = value; }
    std::int32_t GetAlignLineColor() override { return FAlignLineColor; }
    void SetAlignLineColor(std::int32_t value) override { FAlignLineColor = value; }
    bool GetUseShiftToDock() override { return FUseShiftToDock; }
    void SetUseShiftToDock(bool value) override { FUseShiftToDock = value; }
    std::int32_t GetJoinLineDistance() override { return FJoinLineDistance; }
    void SetJoinLineDistance(std::int32_t value) override { FJoinLineDistance = value; }
    bool GetPlayBrinnSound() override { return FPlayBrinnSound; }
    void SetPlayBrinnSound(bool value) override { FPlayBrinnSound = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    std::int32_t FIconsTheme = 0;
    std::int32_t FBackGroundColor = 0;
    std::int32_t FDefaultValueColor = 0;
    std::int32_t FExplorerBackGroundColor = 0;
    std::int32_t FInstanceClassNameColor = 0;
    std::int32_t FInstanceListNameColor = 0;
    std::int32_t FInstanceNameColor = 0;
    std::int32_t FNameColor = 0;
    std::int32_t FReadOnlyColor = 0;
    std::int32_t FReferenceColor = 0;
    std::int32_t FSubPropertyColor = 0;
    std::int32_t FValueColor = 0;
    bool FShowAlignmentPalette = false;
    bool FShowBackGroundGrid = false;
    bool FShowClassNameInInstanceList = false;
    bool FShowComponentPalette = false;
    bool FShowExplorer = false;
    bool FShowHints = false;
    bool FShowImages = false;
    bool FShowInspector = false;
    bool FShowInstanceClassName = false;
    bool FShowInstanceList = false;
    bool FShowSmallButtons = false;
    bool FShowStatusBar = false;
    bool FShowToolBar = false;
    bool FBoldDefaultValues = false;
    bool FExplorerShowHints = false;
    bool FExplorerShowStatusBar = false;
    QString FPackagePath;
    QString FModelPath;
    QString FMetaModelPath;
    QString FDownloadDir;
    QString FServersFile;
    QString FVersionsFile;
    QString FAliasesPath;
    QString FHTMLPath;
    QString FRTFPath;
    QString FLanguage;
    QString FStylesPath;
    QString FGenerateSQLFilename;
    QString FBrinn4OraPath;
    QString FNCPath;
    bool FBrinn4OraLoadConnections = false;
    QString FSelectedOTPsPath;
    QString FXALPath;
    bool FXALShowDevelopInPopUpMenu = false;
    QString FConvertorSyncLogPath;
    QString FMessageExplorerLogPath;
    bool FFormattedXML = false;
    std::int32_t FMouseScrollSpeed = 0;
    std::int32_t FGridSize = 0;
    std::int32_t FMinViewableGrid = 0;
    std::int32_t FUndoSteps = 0;
    bool FLogicalNames = false;
    bool FGridOn = false;
    bool FGridVisible = false;
    com::Ptr<IQuilList> FQuilMessageBoxConfigs;
    bool FSavePartialDefToUserPackage = false;
    bool FSWAutomaticWindowShowing = false;
    bool FSWShowLog = false;
    bool FSWShowScriptletExplorer = false;
    bool FMultipleFormInstances = false;
    QString FHTMLFilename;
    QString FRTFFilename;
    bool FExpertMode = false;
    bool FShowHintsInDesigners = false;
    std::int32_t FDeleteType = 0;
    std::int32_t FSelectColor = 0;
    std::int32_t FSelectTextColor = 0;
    std::int32_t FHighlightColor = 0;
    std::int32_t FHighlightTextColor = 0;
    bool FOneInstanceOnly = false;
    std::int32_t FObjectsMovement = 0;
    std::int32_t FAutolayoutVerticalDistanceCoefficient = 0;
    std::int32_t FAutolayoutHorizontalDistanceCoefficient = 0;
    bool FAllowModifySystemSelectedOTPs = false;
    bool FCheckDictionaries = false;
    bool FVisiblePageBoundaries = false;
    bool FVisiblePageNumbers = false;
    std::uint8_t FLenghtUnit = 0;
    bool FOpenWSPropertiesAfterAddWS = false;
    std::int32_t FGeneralFontColor = 0;
    std::int32_t FGeneralFontCharset = 0;
    QString FGeneralFontName;
    std::int32_t FGeneralFontSize = 0;
    bool FGeneralFontBold = false;
    bool FGeneralFontItalic = false;
    bool FGeneralFontUnderline = false;
    bool FGeneralFontStrikeout = false;
    QString FPDFFilename;
    QString FPDFPath;
    QString FXSLTransformationPath;
    QString FXSLFilesPath;
    QString FGalleryPath;
    bool FSavePassword = false;
    bool FPrintGradients = false;
    std::int32_t FMaxDisplayedDataTypeSize = 0;
    QString FScriptPath;
    bool FLiveRECheckAfterScript = false;
    bool FREOrphanedFK = false;
    bool FCollectUsageStats = false;
    bool FSuppressCollectUsageStatFirsRun = false;
    bool FCheckForUpdates = false;
    TDateTime FRemindUpdateOn = 0;
    QByteArray FRemindUpdateVer;
    QString FConvertorOptionsPath;
    std::int32_t FVCSType = 0;
    QString FVCSUserName;
    QString FVCSPassword;
    QString FVCSWorkingDirectory;
    bool FVCSMarkAsReadOnlyLocked = false;
    QString FSubversionClientPath;
    QString FSubversionServerPath;
    QString FProjectPath;
    bool FSubversionNonInteractive = false;
    bool FSubversionNoAuthCache = false;
    bool FOldLook = false;
    bool FPrintPageNumbers = false;
    bool FPrintFrames = false;
    bool FPrintBlackAndWhite = false;
    bool FEurekaFreezeActivate = false;
    std::int32_t FEurekaFreezeTimeout = 0;
    bool FEurekaEmailSend = false;
    bool FInternalConvertorRule = false;
    bool FAutomaticSelectSubObjs = false;
    bool FWorkWithSystemDictionary = false;
    bool FOldDictionaries = false;
    std::int32_t FToolbarsAndMenusTheme = 0;
    std::int32_t FToolbarsRows = 0;
    std::int32_t FPageBoundariesColor = 0;
    bool FREAutoHideItems = false;
    std::int32_t FRESearchDelay = 0;
    std::int32_t FAlphabeticalAutolayoutType = 0;
    bool FUseShiftToDock = false;
    std::int32_t FRecentFileCount = 0;
    std::int32_t FJoinLineDistance = 0;
    bool FPlayBrinnSound = false;
    bool FAutomaticAlign = false;
    std::int32_t FAutomaticAlignDistance = 0;
    std::int32_t FAlignLineColor = 0;
    std::int32_t FREWoSSaveType = 0;
    std::int32_t FREWoSLoadType = 0;
};

// The font of the general-font settings for a screen of dpi pixels per inch.
QFont GeneralFontOf(IApplicationConfig* config, int dpi);
// The character height, negative as the font keeps it, of a font of pointSize points: first taken
// at 96 pixels per inch, then scaled to dpi with rounding to the nearest pixel.
int GeneralFontHeight(int pointSize, int dpi);

// The application configuration the program runs with; nil before it is set.
com::Ptr<IApplicationConfig> CurrentApplicationConfig();
void SetCurrentApplicationConfig(IApplicationConfig* config);

// "mm" or "inch": the unit of the current configuration's LenghtUnit ("mm" without one).
QString GetLengthUnitName();
