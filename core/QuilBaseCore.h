#pragma once
// The core face of every list item: identity, ordinal and name. Lists read their items through it.

#include "platform/com/Com.h"

#include <QString>

#include <cstdint>

struct IQuilBaseCore : virtual IUnknown {
    ZMR_INTERFACE("{99842E2A-5D79-417C-895E-D1A632C5F3F2}")
    virtual GUID GetId() = 0;
    virtual void SetId(const GUID& id) = 0;
    virtual std::int32_t GetOrdinal() = 0;
    virtual void SetOrdinal(std::int32_t ordinal) = 0;
    virtual QString GetName() = 0;
    virtual void SetName(const QString& name) = 0;
};
