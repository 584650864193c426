#include "model/Formatter.h"

#include "core/FormatterVersion.h"

QByteArray TFormatter::GetVersion()
{
    return FormatterVersionText(FVersionNumber);
}

void TFormatter::SetVersion(const QByteArray& version)
{
    FVersionNumber = FormatterVersionNumber(version);
}

void* TFormatter::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<IFormatter>(this, iid)) return p;
    return TQuilInterfacedObject::GetInterface(iid);
}
