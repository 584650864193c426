#pragma once
// A live view of the attribute codes of one property definition as a script-visible integer list:
// every operation reads or changes the property's codes at the moment of the call.

#include "core/QuilInterfacedObject.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/QuilAOProperty.h"

class TAttributeList : public TQuilInterfacedObject,
                       public virtual IQuilDispInterfacedList,
                       public virtual IInterfacedIntegerList,
                       public virtual IQuilSerializableList {
public:
    explicit TAttributeList(_IPropertyAttributes* attributes) : FAttributes(attributes) {}

    // Asked for IDispatch, answers a new integer-list script proxy over this list.
    HRESULT QueryInterface(const IID& iid, void** object) override;

    int GetCount() override { return FAttributes->GetAttributeCount(); }
    // The codes belong to the property: these change nothing.
    void Clear() override {}
    void Delete(int) override {}
    void Exchange(int, int) override {}

    // Adds the code unless the property carries it; answers its new index, or -1 when present.
    int Add(std::int32_t code) override { return FAttributes->AddAttribute(code); }
    std::int32_t Get(int index) override { return FAttributes->GetAttribute(index); }
    int IndexOf(std::int32_t code) override { return FAttributes->IndexOfAttribute(code); }

    QString GetItemText(int index) override;
    int AddText(const QString& text) override;

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<_IPropertyAttributes> FAttributes;
};
