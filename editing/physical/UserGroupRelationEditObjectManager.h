#pragma once
// Class operations of permission editing: new grants in a working list of grants (with the first
// free grantee and grantor), and taking out of a working list every grant that names a user or
// group. Opening the dialog of one grant and showing a dialog's permissions tab are the GUI's.

#include "platform/com/Com.h"

#include <cstdint>

struct IQuilBase;
struct IQuilBaseEditable;
struct IQuilEditObject;
struct IQuilList;

class TUserGroupRelationEditObjectManager {
public:
    // A new temporary grant of the model on instance, with the free grantee and grantor the loader
    // proposes for list; nil when no grantee is free.
    static com::Ptr<IQuilBaseEditable> NewInstanceUserGroupRelation(IQuilBase* model, IQuilBase* instance,
                                                                    IQuilList* list);
    // The same, appended to list and marked added.
    static com::Ptr<IQuilBaseEditable> AddNewInstanceUserGroupRelation(IQuilEditObject* editObject,
                                                                       IQuilBase* model, IQuilBase* instance,
                                                                       IQuilList* list);
    // Inserted at index (appended past the end); nil for a negative index.
    static com::Ptr<IQuilBaseEditable>
    InsertNewInstanceUserGroupRelation(IQuilEditObject* editObject, IQuilBase* model, std::int32_t index,
                                       IQuilBase* instance, IQuilList* list);
    // Deletes from list, the last first, every grant to the user or group with that id and every
    // grant it gave as grantor.
    static void RemoveInstanceUserGroupRelationsOf(IQuilList* list, const GUID& id);
};
