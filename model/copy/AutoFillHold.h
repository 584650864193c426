#pragma once
// A copy manager that keeps the paste target's diagram from completing itself while objects are
// pasted into it: when the target is a workspace of the model kind (TWorkSpaceIntf, which offers
// GetAutoFill and SetAutoFill), its AutoFill is off from the processing of the originals until the
// copy is finished, and comes back however the paste ends.

#include "model/copy/CopyManager.h"

template <class TWorkSpaceIntf> class TAutoFillHoldingCopyManager : public TCopyManager {
public:
    using TCopyManager::TCopyManager;

    void Paste(IQuilBase* target) override
    {
        // A paste that fails part-way must not leave the workspace's AutoFill off (and saved so).
        try {
            TCopyManager::Paste(target);
        } catch (...) {
            RestoreAutoFill();
            throw;
        }
        RestoreAutoFill();
    }

    void ProcessOriginals() override
    {
        RestoreAutoFill();
        if (auto workSpace = com::Query<TWorkSpaceIntf>(FTarget)) {
            FSavedAutoFill = workSpace->GetAutoFill();
            workSpace->SetAutoFill(false);
            FPasteWorkSpace = std::move(workSpace);
        }
        TCopyManager::ProcessOriginals();
    }

    void FinishCopy() override
    {
        TCopyManager::FinishCopy();
        RestoreAutoFill();
    }

protected:
    // Puts the held workspace's AutoFill back and lets the workspace go.
    void RestoreAutoFill()
    {
        if (!FPasteWorkSpace) return;
        const com::Ptr<TWorkSpaceIntf> workSpace = std::move(FPasteWorkSpace);
        FPasteWorkSpace = nullptr;
        workSpace->SetAutoFill(FSavedAutoFill);
    }

private:
    bool FSavedAutoFill = false;
    com::Ptr<TWorkSpaceIntf> FPasteWorkSpace;
};
