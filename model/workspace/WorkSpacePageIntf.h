#pragma once
// The page of a workspace: the paper settings of its diagram. Lengths are in tenths of a
// millimetre. The accessors are plain field accesses: they record nothing for undo and send no
// object message.

#include "model/Base.h"

#include <cstdint>

struct IWorkSpacePage : virtual IQuilBase {
    ZMR_INTERFACE("{552211D3-5382-4534-BDB8-5A6B24269ABE}")
    virtual std::int32_t GetMarginLeft() = 0;
    virtual std::int32_t GetMarginRight() = 0;
    virtual std::int32_t GetMarginTop() = 0;
    virtual std::int32_t GetMarginBottom() = 0;
    virtual bool GetFitToPage() = 0;
    virtual std::int32_t GetPageWidth() = 0;
    virtual std::int32_t GetPageHeight() = 0;
    virtual std::int32_t GetOrientation() = 0;
    virtual std::int32_t GetZoom() = 0;
    virtual void SetMarginLeft(std::int32_t value) = 0;
    virtual void SetMarginRight(std::int32_t value) = 0;
    virtual void SetMarginTop(std::int32_t value) = 0;
    virtual void SetMarginBottom(std::int32_t value) = 0;
    virtual void SetFitToPage(bool value) = 0;
    virtual void SetPageWidth(std::int32_t value) = 0;
    virtual void SetPageHeight(std::int32_t value) = 0;
    virtual void SetOrientation(std::int32_t value) = 0;
    virtual void SetZoom(std::int32_t value) = 0;
};

constexpr std::int32_t kWorkSpacePageObjectType = 1511;
