#pragma once
// What the model formatters share when they walk list-valued properties and references.

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "platform/com/Com.h"

struct QuilAOVariant;

// The items of a list-valued property: through its list proxy, else as a model list, else as a
// plain interface list (a model list's items are read through it too). False when the value is no
// list.
struct ListView {
    com::Ptr<IQuilList> Quil;
    com::Ptr<IInterfaceList> Plain;
    explicit operator bool() const { return Quil || Plain; }
    int Count() const { return Quil ? Quil->GetCount() : Plain ? Plain->GetCount() : 0; }
    // The stored item: a placeholder of a reference not resolved on loading is no model object.
    com::Ptr<IUnknown> Get(int i) const
    {
        if (Plain) return Plain->Get(i);
        return com::Ptr<IUnknown>(Quil->Get(i).get());
    }
    void Add(IUnknown* item) const
    {
        if (Quil)
            Quil->Add(item);
        else
            Plain->Add(item);
    }
};

ListView ListOf(const QuilAOVariant& value);

// The GUID of an object or of a placeholder that stands for one.
bool IdOf(IUnknown* item, GUID& id);
