#pragma once
// The face of a root of an object tree that its objects use: the state flag that marks the root
// modified and the dispatch of object messages to the root's sinks.

#include "model/Base.h"

struct IQuilRootBase : virtual IQuilBase {
    ZMR_INTERFACE("{166DCEC4-B339-4C3B-8173-1EFB2CECB20F}")
    // 1: modified.
    virtual void SetStateFlag(std::uint8_t flag) = 0;
    virtual std::uint8_t GetStateFlag() = 0;
    virtual void DispatchObjectMessage(const GUID& sender, const GUID& objectId, const GUID& ownerId,
                                       const GUID& transactionId, std::int32_t objectType, std::uint8_t kind,
                                       std::int32_t parameter) = 0;
};
