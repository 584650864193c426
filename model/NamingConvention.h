#pragma once
// What model objects need of naming conventions. The conventions themselves (how a name is derived
// from a caption, prefixes and suffixes) belong to the naming-convention subsystem; a model answers
// its convention through IModelNamingConvention, and the convention answers a synchronizer for each
// object that takes part.

#include "platform/com/Com.h"

#include <cstdint>

// The naming-convention data of an object that takes part in conventions (it offers captions too).
struct INamingConventionSupport : virtual IUnknown {
    ZMR_INTERFACE("{91A3627C-870E-4EDC-9990-D9B3723895A8}")
    virtual bool GetIgnoreNC() = 0;
    virtual void SetIgnoreNC(bool ignore) = 0;
    // 1-based position inside the name of the part derived from the caption; 0 when there is none.
    virtual std::int32_t GetRNOffset() = 0;
    virtual void SetRNOffset(std::int32_t offset) = 0;
    virtual std::int32_t GetRNLength() = 0;
    virtual void SetRNLength(std::int32_t length) = 0;
};

// Keeps one object's name in step with its caption under the convention in force.
struct INCCaptionNameSynchronizer : virtual IUnknown {
    ZMR_INTERFACE("{F806765F-8D9A-48A6-9DEE-306934B63B0D}")
    // The convention's setting: whether names follow captions at all.
    virtual bool GetSyncNameWithCaption() = 0;
    // Whether the object's current name is the one its current caption gives.
    virtual bool IsNameInSync() = 0;
    // Makes the name from the current caption and sets the object's RNOffset and RNLength.
    virtual void CommitName() = 0;
};

struct INamingConvention : virtual IUnknown {
    ZMR_INTERFACE("{6484F92C-72F9-5E6D-A39D-C742EADEDA50}") // the name-based GUID of "INamingConvention"
    virtual com::Ptr<INCCaptionNameSynchronizer>
    GetCaptionNameSynchronizer(INamingConventionSupport* object) = 0;
};

// Offered by models beside IModel: the model's naming convention, nil when it has none.
struct IModelNamingConvention : virtual IUnknown {
    ZMR_INTERFACE("{760968E8-BB21-54A1-8A57-06F69167C1AE}") // the name-based GUID of "IModelNamingConvention"
    virtual com::Ptr<INamingConvention> GetNamingConvention() = 0;
};
