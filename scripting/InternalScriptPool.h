#pragma once
// The generated code of internal scripts (package templates that the template preprocessor turns
// into code of an ordinary script language), kept per script id so that a script is preprocessed
// only again after it changed.

#include "platform/com/Com.h"
#include "platform/com/Object.h"

#include <QMutex>
#include <QString>

#include <memory>
#include <vector>

struct TInternalScriptItem {
    QString Code;
    GUID ScriptId;
    QString LanguageName;
};

struct IInternalScriptPool : virtual IUnknown {
    ZMR_INTERFACE("{D51A8950-4A0A-4749-BA75-3190207C73A5}")
    virtual void Add(const QString& code, const GUID& scriptId, const QString& languageName) = 0;
    virtual int IndexOf(const GUID& scriptId) = 0;
    virtual void Remove(const GUID& scriptId) = 0;
    // The code is cleared; with an entry, its code and language name are given.
    virtual void Get(const GUID& scriptId, QString& languageName, QString& code) = 0;
    virtual void Clear() = 0;
};

class TInternalScriptPool : public com::Object<IInternalScriptPool> {
public:
    void Add(const QString& code, const GUID& scriptId, const QString& languageName) override;
    int IndexOf(const GUID& scriptId) override;
    void Remove(const GUID& scriptId) override;
    void Get(const GUID& scriptId, QString& languageName, QString& code) override;
    void Clear() override;

private:
    int IndexOfLocked(const GUID& scriptId) const;

    QMutex FLock;
    std::vector<std::unique_ptr<TInternalScriptItem>> FItems;
};

IInternalScriptPool* GlobalInternalScriptPool();
void SetGlobalInternalScriptPool(IInternalScriptPool* pool);

// The code of an internal script and the language it is written in: from the pool, or made by the
// template preprocessor on a miss and then kept.
void GetInternalScriptCode(const GUID& scriptId, QString& languageName, QString& code);
