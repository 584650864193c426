#pragma once
// What the model formatters share when they walk list-valued properties and references.

#include "core/QuilInterfaceList.h"
#include "core/QuilList.h"
#include "platform/com/Com.h"

struct QuilAOVariant;

// The items of a list-valued property: through its list proxy, else as a model list (with its plain
// interface list beside), else as a plain interface list. False when the value is no list.
struct ListView {
    com::Ptr<IQuilList> Quil;
    com::Ptr<IInterfaceList> Plain;
    explicit operator bool() const { return Quil || Plain; }
    int Count() const { return Quil ? Quil->GetCount() : Plain ? Plain->GetCount() : 0; }
    // The plain view, where the model list has one, also hands out the placeholders of references
    // that were not found at loading.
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
