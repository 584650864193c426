#pragma once
// A script-visible list of 32-bit integers, kept in the pointer slots themselves.

#include "scripting/QuilDispInterfacedList.h"

#include <cstdint>

struct IInterfacedIntegerList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{5A4A3908-CCB7-44F2-B78D-EA1CAA0EAB7E}")
    // Appends; answers the index.
    virtual int Add(std::int32_t value) = 0;
    // Raises the list's bounds error outside 0 to Count-1.
    virtual std::int32_t Get(int index) = 0;
    // The first equal item; -1 when none.
    virtual int IndexOf(std::int32_t value) = 0;
};

class TInterfacedIntegerList : public TQuilDispInterfacedList, public IInterfacedIntegerList {
public:
    int Add(std::int32_t value) override;
    std::int32_t Get(int index) override;
    int IndexOf(std::int32_t value) override;

    TQuilDispInterfacedListProxyClass GetProxyClass() override;
    // The text read as an integer; a text that is not a number raises rtl::EConvertError.
    int AddText(const QString& text) override;
    // The integer in decimal.
    QString GetItemText(int index) override;

protected:
    void* GetInterface(const IID& iid) override;
};
