#pragma once
// The runtime's class-cast error, raised where a script member's handler is called on an object
// of a class it was not registered for, and the casts that raise instead of answering nil.

#include "platform/com/Com.h"
#include "platform/rtl/Exception.h"

class EInvalidCast : public rtl::Exception {
public:
    EInvalidCast() : rtl::Exception(QStringLiteral("Invalid class typecast")) {}
    const char* ClassName() const override { return "EInvalidCast"; }
};

// The object as T; EInvalidCast when it is nil or of another class.
template <class T, class U> T& CheckedCast(U* object)
{
    T* typed = dynamic_cast<T*>(object);
    if (!typed) throw EInvalidCast();
    return *typed;
}

// The object's interface I; rtl::EIntfCastError when it is nil or lacks I.
template <class I, class U> com::Ptr<I> RequiredInterface(U* object)
{
    com::Ptr<I> typed = com::Query<I>(object);
    if (!typed) throw rtl::EIntfCastError();
    return typed;
}

template <class I, class U> com::Ptr<I> RequiredInterface(const com::Ptr<U>& object)
{
    return RequiredInterface<I>(object.get());
}
