#pragma once
// A copy manager that copies nothing, for tests of the classes the copy manager calls: it only keeps
// the settings it is given.

#include "model/Base.h"
#include "model/CopyManagerIntf.h"
#include "platform/com/Object.h"

namespace testsupport {

// Manager is ICopyManager or an interface derived from it.
template <class Manager = ICopyManager, class... More>
class TNullCopyManagerOf : public com::Object<Manager, More...> {
public:
    bool GetFailed() override { return false; }
    bool GetKeepNames() override { return KeepNames; }
    void SetKeepNames(bool value) override { KeepNames = value; }
    bool GetExternal() override { return External; }
    void SetExternal(bool value) override { External = value; }
    com::Ptr<IQuilBase> GetTarget() override { return nullptr; }
    std::int32_t GetPasteX() override { return PasteX; }
    void SetPasteX(std::int32_t value) override { PasteX = value; }
    std::int32_t GetPasteY() override { return PasteY; }
    void SetPasteY(std::int32_t value) override { PasteY = value; }
    void AddObject(IQuilBase*) override {}
    void AddObjectId(const GUID&) override {}
    void Paste(IQuilBase*) override {}
    void PasteKeepingNames(IQuilBase*) override {}
    void PasteAt(IQuilBase*, std::int32_t, std::int32_t) override {}
    void ClearSourceRoot() override {}
    void AnnounceCopies() override {}
    std::int32_t GetObjectTypeFilter() override { return ObjectTypeFilter; }
    void SetObjectTypeFilter(std::int32_t value) override { ObjectTypeFilter = value; }

    bool KeepNames = false;
    bool External = false;
    std::int32_t PasteX = 0;
    std::int32_t PasteY = 0;
    std::int32_t ObjectTypeFilter = 0;
};

using TNullCopyManager = TNullCopyManagerOf<>;

} // namespace testsupport
