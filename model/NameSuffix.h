#pragma once
// Default names are a base word followed by a running number ("Category3"). These functions find the
// numbers already used after a base, so that a counter can continue above them.

#include "platform/com/Com.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <map>

class TBase;
struct IQuilBase;
struct IQuilList;

// The number that follows base at the start of text; 0 when text does not start with base
// (case-sensitive) or the rest is not a 32-bit integer. The rest may carry leading blanks, one sign
// and a hexadecimal value after "$", "x", "X", "0x" or "0X" (up to 32 bits, taken as the bit
// pattern); anything else after the digits makes it no integer.
std::int32_t GetNameSuffixNumber(const QString& text, const QString& base);

// The highest GetNameSuffixNumber over the items of list (nil: none), or 0. An item that takes part
// in naming conventions, or is a generable model object, and shows a caption counts by its caption;
// any other item by its name.
std::int32_t GetHighestNameSuffix(IQuilList* list, const QString& base);

// The text an item is numbered by: its caption when it offers one and takes part in naming
// conventions or is a generable model object, otherwise its name.
QString NameSuffixTextOf(IUnknown* item);
// Whether NameSuffixTextOf reads the item's caption rather than its name.
bool NumbersByCaption(IUnknown* item);

// A root that keeps an index of name suffixes hears every change of an object's name or caption.
struct INameTextListener : virtual IUnknown {
    ZMR_INTERFACE("{5C1E7A02-93D4-4B8E-A6F1-2D0B7C9E4F31}")
    virtual void NameTextChanged(IQuilBase* object, bool caption, const QString& before,
                                 const QString& after) = 0;
};

// Tells the object's root (when it keeps an index of name suffixes) that its name or caption changed.
void ReportNameText(IQuilBase* object, bool caption, const QString& before, const QString& after);
// Stores caption in field (the object's caption), renaming the object to it first when follow, and
// reports both changes, the caption's first.
void StoreCaption(TBase* object, QString& field, const QString& caption, bool follow);
// Whether name changes of the object are held back (a caption setter reports them itself).
bool NameTextHeld(IQuilBase* object);

// The highest suffixes of one list of objects (a model's index of all its objects), per base, kept
// up to date as objects come, go and are renamed, so that a new counter need not read the whole
// list. A base is read from the list at its first request. Objects may show the name of another
// (diagram objects, key items): a change that could alter such a copy drops the base, which the next
// request reads again.
class TNameSuffixIndex {
public:
    std::int32_t Highest(IQuilList* list, const QString& base);
    void Added(IUnknown* item);
    void Removed(IUnknown* item);
    // registered: the item is in the list.
    void TextChanged(IUnknown* item, bool registered, bool caption, const QString& before,
                     const QString& after);
    void Clear() { FBases.clear(); }

private:
    struct TBaseIndex {
        std::map<std::int32_t, int> Counts;     // suffix -> how many items show it
        QHash<IUnknown*, std::int32_t> Numbers; // item (identity) -> its suffix, when above 0
    };
    static void Record(TBaseIndex& index, IUnknown* identity, std::int32_t number);

    QHash<QString, TBaseIndex> FBases;
};
