#pragma once
// Base of every object that the library's lists and tables hold: lists delete their items through
// this virtual destructor.

namespace dovek5 {

class OrvObject {
public:
    virtual ~OrvObject() = default;
};

// An item of a text-keyed hash table: gives its key, either written into the buffer it is handed
// (at most size - 1 bytes and a zero) or as a text of its own.
class KeyedItem : public OrvObject {
public:
    virtual const char* KeyText(char* buffer, unsigned size) const = 0;
};

} // namespace dovek5
