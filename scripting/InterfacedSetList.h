#pragma once
// A script-visible set of named flags. Each item is one text "key#value" in the system code page,
// the value -1 (set) or 0 (not set); keys compare ignoring the case of a to z, and a text without a
// number sign has the empty key. Each text lives in a zero-filled buffer of its own of 256 bytes,
// so a text holds at most 255 bytes.

#include "scripting/QuilDispInterfacedList.h"

#include <QByteArray>
#include <QString>

struct IInterfacedSetList : virtual IQuilInterfacedList {
    ZMR_INTERFACE("{8BBFFFA4-C9B2-45D1-853F-B0060C3CF09C}")
    // The index of the item with the text's key; -1 when none.
    virtual int IndexOf(const QString& text) = 0;
    virtual int IndexOfKey(const QString& key) = 0;
    // False for an absent key; a value text that is not a Boolean raises rtl::EConvertError.
    virtual bool GetValue(const QString& key) = 0;
    // The key must be present: an absent one raises "List index out of bounds (-1)".
    virtual void SetValue(const QString& key, bool value) = 0;
    // Appends a new item and answers its index, or sets the present one's value and answers -1.
    virtual int AddValue(const QString& key, bool value) = 0;
    virtual QString GetKey(int index) = 0;
};

class TInterfacedSetList : public TQuilDispInterfacedList, public IInterfacedSetList {
public:
    static constexpr int BufferSize = 256;

    ~TInterfacedSetList() override;

    int IndexOf(const QString& text) override;
    int IndexOfKey(const QString& key) override;
    bool GetValue(const QString& key) override;
    void SetValue(const QString& key, bool value) override;
    int AddValue(const QString& key, bool value) override;
    QString GetKey(int index) override;

    TQuilDispInterfacedListProxyClass GetProxyClass() override;
    // Appends the text and answers its index, or replaces the text of the item with its key and
    // answers -1. A text longer than 255 bytes raises EQuilException and changes nothing.
    int AddText(const QString& text) override;
    QString GetItemText(int index) override;

protected:
    void* GetInterface(const IID& iid) override;
    // Frees the buffer of every item that leaves the list (deleted or cleared).
    void ItemDeleted(void* item) override;

private:
    QByteArray TextAt(int index) const;
    // Zero-fills the item's whole buffer, then copies the text in.
    void PutText(int index, const QByteArray& text);
    int IndexOfAnsiKey(const QByteArray& key) const;
};
