#pragma once
// The references an object collects while it is read from a file: the name of a reference property
// and the id of the object it is to refer to, resolved once the whole file is read.

#include "core/QuilInterfacedObject.h"

#include <QByteArray>

#include <vector>

struct _IConsolidator : virtual IUnknown {
    ZMR_INTERFACE("{17B41083-6C65-4594-9F57-DECEC53F0ED2}")
    virtual QByteArray GetName(int index) = 0;
    virtual GUID GetId(int index) = 0;
    virtual int Count() = 0;
    // Answers the index of the new entry.
    virtual int Add(const QByteArray& name, const GUID& id) = 0;
    // The first entry of the name, ignoring case; -1 when none.
    virtual int IndexOf(const QByteArray& name) = 0;
};

class _TConsolidator : public TQuilInterfacedObject, public _IConsolidator {
public:
    // Raise the list error outside the entries.
    QByteArray GetName(int index) override;
    GUID GetId(int index) override;
    int Count() override { return static_cast<int>(FEntries.size()); }
    int Add(const QByteArray& name, const GUID& id) override;
    int IndexOf(const QByteArray& name) override;

protected:
    void* GetInterface(const IID& iid) override;

private:
    struct Entry {
        QByteArray Name;
        GUID Id;
    };
    std::vector<Entry> FEntries;
};
