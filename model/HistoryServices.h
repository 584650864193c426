#pragma once
// What the undo history needs of the subsystems above the model base: the main window's Undo and
// Redo commands, the designer windows and the usage statistics. (The message sender and the lock
// service of a root come from the root itself, through IQuilRootBase.) Each hook is filled once at
// start-up by the subsystem that provides it; while one is empty the history answers as described
// at the hook. The "UndoSteps" setting comes from ModelBaseServices().GetUndoSteps, the same one
// the objects read.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>
#include <optional>

struct IQuilBase;
struct IQuilRootBase;

// The main window's Undo and Redo commands. It applies a state only when the root is the root of
// its active window.
struct IUndoEnabled : virtual IUnknown {
    ZMR_INTERFACE("{C8A7E0A3-8ADB-4A7E-B98F-20B8235EF362}")
    virtual void SetUndoState(bool enabled, const QString& caption, IUnknown* root) = 0;
    virtual void SetRedoState(bool enabled, const QString& caption, IUnknown* root) = 0;
    virtual void UpdateLogicalNamesCommand(IUnknown* root) = 0;
};

struct THistoryServices {
    // The main window's command state. Empty or nil: there is no main form, no state is set.
    com::Ptr<IUndoEnabled> (*GetUndoEnabled)() = nullptr;
    // Whether usage statistics may be collected, and the report of one used feature. Empty: none.
    bool (*UsageStatisticsAllowed)() = nullptr;
    void (*ReportFeatureUsage)(const QString& feature) = nullptr;
    // The own GUID of the main window's active designer; the null GUID when there is none. Empty: none.
    GUID (*ActiveDesignerId)() = nullptr;
    // The workspace shown by the first open workspace designer (in screen order) with that own GUID
    // that shows a model whose id is rootId; nothing when none matches. Empty: none matches.
    std::optional<GUID> (*WorkspaceOfDesigner)(const GUID& designerId, const GUID& rootId) = nullptr;
    // Whether an open workspace designer with that own GUID shows the workspace. Empty: false.
    bool (*DesignerShowsWorkspace)(const GUID& designerId, const GUID& workspaceId) = nullptr;
    // Brings the view of a step forward: the designer of that GUID, else a designer of the
    // workspace, else the root's workspace opened in a new designer. Empty: nothing happens.
    void (*ShowStepView)(const GUID& designerId, const GUID& workspaceId, IQuilRootBase* root) = nullptr;
    // Registers a re-inserted object in the root's object registry when the root has one and the
    // object is not in its index. Empty: nothing is registered.
    void (*RegisterInRoot)(IQuilRootBase* root, IQuilBase* object) = nullptr;
    // The notation value of a workspace; nothing for other objects. Empty: nothing.
    std::optional<std::int32_t> (*WorkspaceNotationOf)(IQuilBase* object) = nullptr;
};

THistoryServices& HistoryServices();
