#pragma once
// The rename engine: the model's renamer log becomes a list of rename sources; every SQL text of
// the model's objects that mentions an old name is tokenized, the words equal to an old name get
// the objects' current names as proposals, and the accepted result is written back into the
// property. The window that shows and decides comes with the GUI; ApplyAll writes a set of
// properties as one undo step "Refactoring".

#include "sqlgen/rename/SQLLexParser.h"

#include <QHash>
#include <QString>
#include <QUuid>

#include <vector>

struct IQuilBase;

struct ISQLRenamerItem : virtual IUnknown {
    ZMR_INTERFACE("{AB4CDFFA-DE88-4986-9245-CDF1E3FA824F}")
    virtual QString GetCurrentName() = 0;
    virtual void SetCurrentName(const QString& name) = 0;
    virtual QString GetOriginName() = 0;
    virtual void SetOriginName(const QString& name) = 0;
    virtual bool GetChecked() = 0;
    virtual void SetChecked(bool checked) = 0;
    virtual std::int32_t GetObjectType() = 0;
    virtual void SetObjectType(std::int32_t objectType) = 0;
    virtual QUuid GetObjectId() = 0;
    virtual void SetObjectId(const QUuid& id) = 0;
    virtual QString GetObjectTypeCaption() = 0;
    virtual void SetObjectTypeCaption(const QString& caption) = 0;
    virtual bool GetForget() = 0;
    virtual void SetForget(bool forget) = 0;
};

struct ISQLRenamerClientProperty : virtual IUnknown {
    ZMR_INTERFACE("{3680F23D-8687-469D-A0AE-77CF5948ED00}")
    virtual QString GetOriginalText() = 0;
    virtual void SetOriginalText(const QString& text) = 0;
    virtual QString GetNewText() = 0;
    virtual void SetNewText(const QString& text) = 0;
    virtual QString GetPropertyName() = 0;
    virtual void SetPropertyName(const QString& name) = 0;
    virtual com::Ptr<IQuilBase> GetObject() = 0;
    virtual void SetObject(IQuilBase* object) = 0;
    virtual com::Ptr<ISQLLexParser> GetLexer() = 0;
    virtual void SetLexer(ISQLLexParser* lexer) = 0;
    // Writes the lexer's result text into the property when it differs from the text found.
    virtual void Apply() = 0;
    virtual bool IsEditable() = 0;
    virtual QString GetSuggestedText() = 0;
    virtual void SetSuggestedText(const QString& text) = 0;
};

// The window's side; the engine only keeps it.
struct ISQLRenamerGUIProvider : virtual IUnknown {
    ZMR_INTERFACE("{AB655C4E-0C61-4F1B-93BE-D45C68FBAFCA}")
    virtual void ShowObject(IQuilBase* object) = 0;
    virtual void ShowPropertyName(const QString& name) = 0;
    virtual void ShowText(const QString& text) = 0;
    virtual bool ConfirmReplace(std::int32_t position, const QString& oldText, const QString& newText) = 0;
    virtual bool ResolveConflict(std::int32_t position, const QString& text, QString& choice) = 0;
};

using TSQLRenamerItems = std::vector<com::Ptr<ISQLRenamerItem>>;
using TSQLRenamerClientProperties = std::vector<com::Ptr<ISQLRenamerClientProperty>>;

struct ISQLRenamer : virtual IUnknown {
    ZMR_INTERFACE("{BDF09546-8F2E-4897-8F2B-52C7B07C71AB}")
    virtual void LoadItems() = 0;
    virtual const TSQLRenamerItems& GetItems() = 0;
    virtual const TSQLRenamerClientProperties& GetClientProperties() = 0;
    virtual void RemoveUnchangedItems() = 0;
    virtual com::Ptr<ISQLRenamerGUIProvider> GetGUIProvider() = 0;
    virtual void SetGUIProvider(ISQLRenamerGUIProvider* provider) = 0;
    virtual com::Ptr<IQuilBase> GetModel() = 0;
    virtual void ClearClientProperties() = 0;
    virtual void RefreshClientProperties() = 0;
    virtual bool CanUseAdvancedParser() = 0;
    virtual bool GetUseAdvancedParser() = 0;
    virtual void SetUseAdvancedParser(bool value) = 0;
};

class TSQLRenamerItem : public TSQLRefCounted, public virtual ISQLRenamerItem {
public:
    QString GetCurrentName() override { return FCurrentName; }
    void SetCurrentName(const QString& name) override { FCurrentName = name; }
    QString GetOriginName() override { return FOriginName; }
    void SetOriginName(const QString& name) override { FOriginName = name; }
    bool GetChecked() override { return FChecked; }
    void SetChecked(bool checked) override { FChecked = checked; }
    std::int32_t GetObjectType() override { return FObjectType; }
    void SetObjectType(std::int32_t objectType) override { FObjectType = objectType; }
    QUuid GetObjectId() override { return FObjectId; }
    void SetObjectId(const QUuid& id) override { FObjectId = id; }
    QString GetObjectTypeCaption() override { return FObjectTypeCaption; }
    void SetObjectTypeCaption(const QString& caption) override { FObjectTypeCaption = caption; }
    bool GetForget() override { return FForget; }
    void SetForget(bool forget) override { FForget = forget; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FCurrentName;
    QString FOriginName;
    bool FChecked = true;
    std::int32_t FObjectType = 0;
    QUuid FObjectId;
    QString FObjectTypeCaption;
    bool FForget = false;
};

class TSQLRenamerClientProperty : public TSQLRefCounted, public virtual ISQLRenamerClientProperty {
public:
    ~TSQLRenamerClientProperty() override;

    QString GetOriginalText() override { return FOriginalText; }
    void SetOriginalText(const QString& text) override { FOriginalText = text; }
    QString GetNewText() override { return FNewText; }
    void SetNewText(const QString& text) override { FNewText = text; }
    QString GetPropertyName() override { return FPropertyName; }
    void SetPropertyName(const QString& name) override { FPropertyName = name; }
    com::Ptr<IQuilBase> GetObject() override;
    void SetObject(IQuilBase* object) override;
    com::Ptr<ISQLLexParser> GetLexer() override { return FLexer; }
    void SetLexer(ISQLLexParser* lexer) override { FLexer = lexer; }
    // A property the object does not have (any more) is an error, not a silent no-op.
    void Apply() override;
    bool IsEditable() override;
    QString GetSuggestedText() override { return FSuggestedText; }
    void SetSuggestedText(const QString& text) override { FSuggestedText = text; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    QString FOriginalText;
    QString FSuggestedText;
    QString FNewText;
    QString FPropertyName;
    com::Ptr<IUnknown> FObject;
    com::Ptr<ISQLLexParser> FLexer;
};

class TSQLRenamer : public TSQLRefCounted, public virtual ISQLRenamer {
public:
    explicit TSQLRenamer(IQuilBase* model);
    ~TSQLRenamer() override;

    void LoadItems() override;
    const TSQLRenamerItems& GetItems() override { return FItems; }
    const TSQLRenamerClientProperties& GetClientProperties() override { return FClientProperties; }
    void RemoveUnchangedItems() override;
    com::Ptr<ISQLRenamerGUIProvider> GetGUIProvider() override { return FGUIProvider; }
    void SetGUIProvider(ISQLRenamerGUIProvider* provider) override { FGUIProvider = provider; }
    com::Ptr<IQuilBase> GetModel() override;
    void ClearClientProperties() override { FClientProperties.clear(); }
    void RefreshClientProperties() override;
    // The lexer over the SQL parser library is not built yet.
    bool CanUseAdvancedParser() override { return false; }
    bool GetUseAdvancedParser() override { return FUseAdvancedParser; }
    void SetUseAdvancedParser(bool value) override { FUseAdvancedParser = value; }

    // Applies the properties as one undo step "Refactoring" of the model's history.
    void ApplyAll(const TSQLRenamerClientProperties& properties);

protected:
    void* GetInterface(const IID& iid) override;

private:
    void ScanObject(IQuilBase* object);
    com::Ptr<ISQLLexParser> CreateFastLexer(const QString& text);
    bool ProposeNames(ISQLLexParser* lexer);
    com::Ptr<IQuilBase> FindObject(const QUuid& id);

    TSQLRenamerItems FItems;
    TSQLRenamerClientProperties FClientProperties;
    com::Ptr<IUnknown> FModel;
    com::Ptr<ISQLRenamerGUIProvider> FGUIProvider;
    bool FUseAdvancedParser = true;
    QHash<QUuid, QString> FScanNames;
};
