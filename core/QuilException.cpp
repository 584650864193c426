#include "core/QuilException.h"

#include "platform/rtl/CodePage.h"

EQuilException::EQuilException(const QString& text) : EQuilException(text, QString(), 1000, 4, 0) {}

EQuilException::EQuilException(const QString& text, const QString& details, int code, int level, int instanceId)
    : rtl::Exception(text), ErrorText(text), Details(details), Code(code), Level(level), InstanceID(instanceId)
{
}

EQuilException EQuilException::CreateDetailed(const QString& text, const QString& details, int code, int level,
                                              int instanceId)
{
    return EQuilException(text, details, code, level, instanceId);
}

EQuilException EQuilException::CreateNumbered(const QString& text, int code, int instanceId)
{
    return EQuilException(text, QString(), code, 4, instanceId);
}

EQuilException EQuilException::CreateCode(const QString& text, int code, int instanceId)
{
    return EQuilException(text, QString(), code, 6, instanceId);
}

EQuilException EQuilException::CreateFromAnsi(const QByteArray& text)
{
    return EQuilException(rtl::FromAnsi(text));
}

EQuilInternalException::EQuilInternalException(const QString& text, const QString& details, int code, int instanceId)
    : EQuilException(text, details, code, 6, instanceId)
{
}

EQuilInternalException::EQuilInternalException(const QString& text, const QString& details, int code, int level,
                                               int instanceId)
    : EQuilException(text, details, code, level, instanceId)
{
}

EQuilInternalException EQuilInternalException::CreateText(const QString& text)
{
    return EQuilInternalException(text);
}

EQuilInternalException EQuilInternalException::CreateFromAnsi(const QByteArray& text)
{
    return EQuilInternalException(rtl::FromAnsi(text));
}

EQuilInternalException EQuilInternalException::CreateDetailed(const QString& text, const QString& details, int code,
                                                              int level, int instanceId)
{
    return EQuilInternalException(text, details, code, level, instanceId);
}
