#include "scripting/QuilDispInterfacedListProxy.h"

#include "platform/rtl/CodePage.h"
#include "platform/rtl/Exception.h"
#include "scripting/InterfacedIntegerList.h"
#include "scripting/InvalidCast.h"

namespace {

TQuilDispInterfacedListProxyAbstract& ProxyOf(TQuilAO* object)
{
    return CheckedCast<TQuilDispInterfacedListProxyAbstract>(object);
}

// The argument of "Add" and "IndexOf" as the integer value the proxies receive.
QuilAOVariant IntegerArgument(const QuilAOVariant& argument)
{
    return QuilAOIntegerValue(argument.IntValue);
}

void GetCountHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOIntegerValue(ProxyOf(call.Object).GetCount());
}

void AddHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOIntegerValue(ProxyOf(call.Object).AddItem(IntegerArgument(call.Params[0])));
}

void IndexOfHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOIntegerValue(ProxyOf(call.Object).IndexOfItem(IntegerArgument(call.Params[0])));
}

} // namespace

const TQuilAOFactoryClass* TQuilDispInterfacedListProxyAbstract::GetQuilAOFactoryClass() const
{
    return &TQuilDispInterfacedListProxyFactory::StaticClass();
}

// --- TInterfacedIntegerListProxy ---

void TInterfacedIntegerListProxy::GetItem(int index, QuilAOVariant& value)
{
    value = QuilAOIntegerValue(RequiredInterface<IInterfacedIntegerList>(FList.get())->Get(index));
}

int TInterfacedIntegerListProxy::AddItem(const QuilAOVariant& value)
{
    return RequiredInterface<IInterfacedIntegerList>(FList.get())->Add(value.IntValue);
}

int TInterfacedIntegerListProxy::IndexOfItem(const QuilAOVariant& value)
{
    return RequiredInterface<IInterfacedIntegerList>(FList.get())->IndexOf(value.IntValue);
}

// --- TInterfacedSetListProxy ---

void TInterfacedSetListProxy::GetItem(int index, QuilAOVariant& value)
{
    const QString text = RequiredInterface<IQuilSerializableList>(FList.get())->GetItemText(index);
    value.WideValue = text;
    value.AnsiValue = rtl::ToAnsi(text);
}

int TInterfacedSetListProxy::AddItem(const QuilAOVariant& value)
{
    return RequiredInterface<IQuilSerializableList>(FList.get())->AddText(QuilAOVariantText(value));
}

// --- TQuilDispInterfacedListProxyFactory ---

void TQuilDispInterfacedListProxyFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    using namespace QuilAOType;
    Inherited::RegisterMembers(target, true);
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("GetCount", "{D9DE839F-A6D0-422D-B96B-8C909D4EB9F6}", &GetCountHandler);
    r.Function("Add", "{F41269C1-B20B-45B6-A898-BC7332168444}", &AddHandler).Param("Value", Integer);
    r.Function("IndexOf", "{9C4605C2-8CBE-4871-A5EA-5B364BB4376A}", &IndexOfHandler).Param("Value", Integer);
}
