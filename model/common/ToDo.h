#pragma once
// To-do items: a task attached to a model or to one of its objects. The object it concerns is the
// first entry of the item's not-owned objects; an owned item goes away with that object.

#include "core/DateTools.h"
#include "model/ModelObject.h"

#include <QString>

#include <cstdint>

struct IToDO : virtual IQuilBase {
    ZMR_INTERFACE("{C872978C-7071-49E8-BDF0-C311A8CBFBF7}")
    // The model an importer made the item in; nothing here reads it.
    virtual com::Ptr<IUnknown> GetModelRef() = 0;
    virtual void SetModelRef(IUnknown* model) = 0;
    // The object the item concerns; nil when none.
    virtual com::Ptr<IQuilBase> GetObject() = 0;
    // Only replaces the entry: nothing is linked.
    virtual void SetObject(IQuilBase* object) = 0;
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual std::int32_t GetPriority() = 0;
    virtual void SetPriority(std::int32_t priority) = 0;
    virtual TDateTime GetDate() = 0;
    virtual void SetDate(TDateTime date) = 0;
    virtual TDateTime GetTargetDate() = 0;
    virtual void SetTargetDate(TDateTime date) = 0;
    virtual bool GetDone() = 0;
    virtual void SetDone(bool done) = 0;
    virtual QString GetCategory() = 0;
    virtual void SetCategory(const QString& category) = 0;
    // The first line, with "..." when the text has more.
    virtual QString GetShortText() = 0;
    // The name of the object concerned, or "N/A".
    virtual QString GetObjectName() = 0;
};

constexpr std::int32_t kToDoItemObjectType = 1004;

// Script class "ToDo".
class TToDoFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TToDoFactory, TModelObjectFactory, "ToDo")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TTodo : public TModelObject, public virtual IToDO {
public:
    TTodo(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &TToDoFactory::StaticClass(); }
    std::int64_t GetInstanceSize() override { return sizeof(TTodo); }
    std::int32_t GetObjectType() override { return kToDoItemObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("To Do"); }
    QString GetDefaultObjectName() override { return QStringLiteral("ToDo"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    com::Ptr<IUnknown> GetModelRef() override { return FModelRef; }
    void SetModelRef(IUnknown* model) override { FModelRef = model; }
    com::Ptr<IQuilBase> GetObject() override;
    void SetObject(IQuilBase* object) override;
    QString GetText() override { return FText; }
    void SetText(const QString& text) override { FText = text; }
    std::int32_t GetPriority() override { return FPriority; }
    void SetPriority(std::int32_t priority) override { FPriority = priority; }
    TDateTime GetDate() override { return FDate; }
    void SetDate(TDateTime date) override { FDate = date; }
    TDateTime GetTargetDate() override { return FTargetDate; }
    void SetTargetDate(TDateTime date) override { FTargetDate = date; }
    bool GetDone() override { return FDone; }
    void SetDone(bool done) override { FDone = done; }
    QString GetCategory() override { return FCategory; }
    void SetCategory(const QString& category) override { FCategory = category; }
    QString GetShortText() override;
    QString GetObjectName() override;

    // Today, priority 1, then the defaults configured for the model definition.
    void ApplyDefaultValues() override;
    // Files the object through the class template and makes it the object concerned.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // The object concerned goes away: an owned item removes itself.
    void UnlinkObject(IQuilBase* object) override;

    // The current day at midnight.
    static TDateTime Today();

protected:
    void* GetInterface(const IID& iid) override;

    com::Ptr<IUnknown> FModelRef;
    QString FText;
    QString FCategory;
    std::int32_t FPriority = 0;
    TDateTime FDate = 0;
    TDateTime FTargetDate = 0;
    bool FDone = false;
};
