// Interfaces without an id of their own, and the one whose given id is no GUID text, take the
// name-based GUID of their name (of the given text).

#include "editing/objects/EditObjectIntf.h"
#include "editing/objects/QuilCompleteLinksEditObject.h"
#include "editing/shared/CategoryEditObjects.h"
#include "editing/shared/NoteEditObjects.h"
#include "editing/shared/SmallEditObjects.h"
#include "editing/shared/ToDoItemEditObjectManager.h"
#include "editing/shared/ToDoItemsEditObject.h"

#include "platform/com/Guid.h"

#include <gtest/gtest.h>

namespace {

TEST(EditingInterfaceIds, AreTheNameBasedGuidsOfTheirNames)
{
    struct Case {
        IID Id;
        const char* Name;
    } cases[] = {
        {IID_OF(IQuilAODesignableForm), "{A589F201-4VUZ-42CB-85D6-CA0E7CC82D3E}"},
        {IID_OF(IQuilNavigableEditObject), "IQuilNavigableEditObject"},
        {IID_OF(IQuilCustomEditSingleObject), "IQuilCustomEditSingleObject"},
        {IID_OF(ICategoryEditObject), "ICategoryEditObject"},
        {IID_OF(IToDoItemsEditObject), "IToDoItemsEditObject"},
        {IID_OF(INoteEditObject), "INoteEditObject"},
        {IID_OF(ILabelQuadrangleEditObject), "ILabelQuadrangleEditObject"},
        {IID_OF(ILabelEllipseEditObject), "ILabelEllipseEditObject"},
        {IID_OF(IImageEditObject), "IImageEditObject"},
        {IID_OF(IValidValuesEditObject), "IValidValuesEditObject"},
        {IID_OF(IWorkSpacePageEditObject), "IWorkSpacePageEditObject"},
        {IID_OF(IWorkspaceEditObject), "IWorkspaceEditObject"},
        {IID_OF(IQuilCompleteLinksEditObject), "IQuilCompleteLinksEditObject"},
        {IID_OF(IQuilCompleteLinksProxy), "IQuilCompleteLinksProxy"},
        {IID_OF(IToDoGridRecord), "IToDoGridRecord"},
        {IID_OF(IToDoItemForms), "IToDoItemForms"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Id, com::NameGuid(QString::fromLatin1(c.Name))) << c.Name;
}

} // namespace
