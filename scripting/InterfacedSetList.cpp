#include "scripting/InterfacedSetList.h"

#include "core/QuilException.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/QuilDispInterfacedListProxy.h"
#include "scripting/TextConversion.h"

#include <cstring>

namespace {

QByteArray KeyOf(const QByteArray& text)
{
    const int hash = text.indexOf('#');
    return hash < 0 ? QByteArray() : text.left(hash);
}

QByteArray ValueOf(const QByteArray& text)
{
    const int hash = text.indexOf('#');
    return hash < 0 ? QByteArray() : text.mid(hash + 1);
}

QByteArray ItemText(const QByteArray& key, bool value)
{
    return key + '#' + rtl::ToAnsi(BoolToText(value));
}

// The buffer of a text that must fit; raised before anything changes.
void CheckFits(const QByteArray& text)
{
    if (text.size() >= TInterfacedSetList::BufferSize)
        throw EQuilException(QStringLiteral("The set item text is longer than %1 bytes: %2")
                                 .arg(TInterfacedSetList::BufferSize - 1)
                                 .arg(rtl::FromAnsi(text.left(40))),
                             QString(), 1001, 4, 0);
}

} // namespace

TInterfacedSetList::~TInterfacedSetList()
{
    // The base destructor cannot reach ItemDeleted.
    Clear();
}

void TInterfacedSetList::ItemDeleted(void* item)
{
    delete[] static_cast<char*>(item);
}

QByteArray TInterfacedSetList::TextAt(int index) const
{
    const char* buffer = static_cast<const char*>(Get(index));
    return QByteArray(buffer, static_cast<int>(strnlen(buffer, BufferSize)));
}

void TInterfacedSetList::PutText(int index, const QByteArray& text)
{
    char* buffer = static_cast<char*>(Get(index));
    std::memset(buffer, 0, BufferSize);
    std::memcpy(buffer, text.constData(), static_cast<std::size_t>(text.size()));
}

int TInterfacedSetList::IndexOfAnsiKey(const QByteArray& key) const
{
    const QByteArray wanted = rtl::AsciiUpper(key);
    for (int i = 0; i < static_cast<int>(FItems.size()); ++i)
        if (rtl::AsciiUpper(KeyOf(TextAt(i))) == wanted) return i;
    return -1;
}

int TInterfacedSetList::IndexOfKey(const QString& key)
{
    return IndexOfAnsiKey(rtl::ToAnsi(key));
}

int TInterfacedSetList::IndexOf(const QString& text)
{
    return IndexOfAnsiKey(KeyOf(rtl::ToAnsi(text)));
}

bool TInterfacedSetList::GetValue(const QString& key)
{
    const int index = IndexOfKey(key);
    if (index < 0) return false;
    return TextToBool(rtl::FromAnsi(ValueOf(TextAt(index))));
}

void TInterfacedSetList::SetValue(const QString& key, bool value)
{
    const int index = IndexOfKey(key);
    if (index < 0) throw rtl::EListError::IndexOutOfBounds(index);
    const QByteArray text = ItemText(rtl::ToAnsi(key), value);
    CheckFits(text);
    PutText(index, text);
}

int TInterfacedSetList::AddValue(const QString& key, bool value)
{
    return AddText(rtl::FromAnsi(ItemText(rtl::ToAnsi(key), value)));
}

QString TInterfacedSetList::GetKey(int index)
{
    return rtl::FromAnsi(KeyOf(TextAt(index)));
}

TQuilDispInterfacedListProxyClass TInterfacedSetList::GetProxyClass()
{
    return &MakeDispInterfacedListProxy<TInterfacedSetListProxy>;
}

int TInterfacedSetList::AddText(const QString& text)
{
    const QByteArray ansi = rtl::ToAnsi(text);
    CheckFits(ansi);
    const int present = IndexOfAnsiKey(KeyOf(ansi));
    if (present >= 0) {
        PutText(present, ansi);
        return -1;
    }
    const int index = TQuilInterfacedList::Add(new char[BufferSize]());
    PutText(index, ansi);
    return index;
}

QString TInterfacedSetList::GetItemText(int index)
{
    return rtl::FromAnsi(TextAt(index));
}

void* TInterfacedSetList::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IInterfacedSetList>(this, iid)) return p;
    return TQuilDispInterfacedList::GetInterface(iid);
}
