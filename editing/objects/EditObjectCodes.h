#pragma once
// The codes every edit object, form and model kind shares: the edit state and link state of working
// copies, the modes of the locks edit objects take, the kinds of the model messages edit objects
// send and follow, and the codes of the events they pass to their forms.

#include <cstdint>

// The edit state of a working copy (IQuilBaseEditable::GetEditState).
namespace EditState {
constexpr std::uint8_t Unchanged = 0; // equals its original: nothing to commit
constexpr std::uint8_t New = 1;       // made here: the commit adds it to the model
constexpr std::uint8_t Modified = 2;  // changed here: the commit assigns it to its original
constexpr std::uint8_t Deleted = 3;   // marked here: the commit deletes the original
constexpr std::uint8_t Removed = 4;   // the original is gone
constexpr std::uint8_t ReadOnly = 5;  // another edit object holds it, or the model is locked
// Unchanged, new or modified: the rows that count as places when items move.
constexpr bool IsLive(std::uint8_t state)
{
    return state <= Modified;
}
} // namespace EditState

// The link state of the items of link lists (references an owner holds, not owns).
namespace LinkState {
constexpr std::uint8_t ToAdd = 0;
constexpr std::uint8_t ToRemove = 1;
constexpr std::uint8_t Added = 2;
constexpr std::uint8_t Removed = 3;
} // namespace LinkState

// The mode kept with a lock (object id, edit-object id, mode) in the model's lock manager.
namespace LockMode {
constexpr std::uint8_t New = 1;
constexpr std::uint8_t Opened = 2;
constexpr std::uint8_t Deleted = 3;
} // namespace LockMode

// The kinds of the model messages (sender, object, owner, transaction, object type, kind, integer).
namespace EditMessage {
constexpr std::uint8_t Changed = 0;       // changed outside any edit object
constexpr std::uint8_t ObjectChanged = 3; // an object changed
constexpr std::uint8_t Opened = 4;        // opened for change (lock mode 2)
constexpr std::uint8_t NestedDeleted = 5; // marked deleted (lock mode 3), or a new item dropped
constexpr std::uint8_t Added = 6;
constexpr std::uint8_t Deleted = 7;
constexpr std::uint8_t Removing = 8; // removed from the model
constexpr std::uint8_t Modified = 9;
constexpr std::uint8_t LinkAdded = 10;
constexpr std::uint8_t LinkRemoved = 11;
constexpr std::uint8_t CommitBegins = 14;
constexpr std::uint8_t CommitEnds = 15;
constexpr std::uint8_t Cancelled = 16;
constexpr std::uint8_t ListReordered = 18; // the integer is the item type
constexpr std::uint8_t ModelLocked = 19;
constexpr std::uint8_t ModelUnlocked = 20;
} // namespace EditMessage

// The codes of the events an edit object passes to its forms (OnEditObjectEvent).
namespace FormEvent {
constexpr std::uint8_t ModelChanged = 0;      // a change outside edit objects; a completion commit
constexpr std::uint8_t ItemAdded = 1;         // also: another edit object changed the edited object
constexpr std::uint8_t ItemRemoved = 2;       // marked deleted or removed
constexpr std::uint8_t ItemChanged = 3;       // changed or reverted
constexpr std::uint8_t AddedElsewhere = 4;    // another edit object added or opened a shown object
constexpr std::uint8_t RemovedElsewhere = 5;  // another edit object deleted a shown object
constexpr std::uint8_t ModifiedElsewhere = 6; // refreshed; also the model was locked or unlocked
constexpr std::uint8_t OwnChanged = 7;        // own message: added or changed
constexpr std::uint8_t OwnDeleted = 8;        // own message: deleted
constexpr std::uint8_t OwnModified = 9;       // own message: opened or modified
constexpr std::uint8_t Cancelled = 10;
constexpr std::uint8_t OwnCancelled = 11;
constexpr std::uint8_t Reordered = 12; // a list was reordered elsewhere
constexpr std::uint8_t BatchBegins = 15;
constexpr std::uint8_t BatchEnds = 16;
constexpr std::uint8_t Close = 17;   // the model goes away: forms close
constexpr std::uint8_t Refresh = 19; // a single edit object committed: forms reload
} // namespace FormEvent

// Actions of the nested-list commit commands (OnNestedItemCommitted).
namespace NestedAction {
constexpr std::int32_t Created = 1;
constexpr std::int32_t Modified = 2;
constexpr std::int32_t Deleted = 4;
} // namespace NestedAction

// The code of the internal exceptions of the editing framework.
constexpr int kEditFrameworkErrorCode = 1021;
