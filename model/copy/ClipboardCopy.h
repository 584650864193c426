#pragma once
// Copy and paste of model objects through the clipboard. The objects travel as transfer text (see
// model/copy/ExternalCopyManager.h) under the clipboard format "VUZ_External", and the same text is
// put on the clipboard as plain text too; a paste reads only the named format.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>
#include <vector>

struct IQuilBase;

// The name the transfer-text format is registered under.
QString ExternalClipboardFormatName();

// Copies the objects (all of root's tree) to the clipboard through root's external copy manager;
// answers the transfer text, empty when root makes no external copy manager.
QString CopyObjectsToClipboard(IQuilBase* root, const std::vector<IQuilBase*>& objects);

enum class TClipboardPasteResult : std::uint8_t {
    NothingToPaste, // the clipboard holds no transfer text
    Pasted,
    Failed, // the text was not pasted; "Objects can't be copied!" was logged
};

// Pastes the clipboard's transfer text into target through its root's external copy manager, as one
// undo step "Paste from clipboard" that is cancelled when the paste failed. An exception raised while
// copying ends the step (so what was pasted can be undone) and passes to the caller.
TClipboardPasteResult PasteObjectsFromClipboard(IQuilBase* target);
// The same with the pasted shapes and lines moved to (x, y).
TClipboardPasteResult PasteObjectsFromClipboardAt(IQuilBase* target, std::int32_t x, std::int32_t y);
