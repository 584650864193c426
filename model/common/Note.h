#pragma once
// Notes: free text that belongs to a model and is drawn on diagrams. A note lists the note lines
// that end at it (it does not own them; the model does).

#include "model/ModelObject.h"

#include <QString>

#include <cstdint>

struct IQuilList;

struct INote : virtual IQuilBase {
    ZMR_INTERFACE("{45749826-C48D-49CE-BD6A-0C791A5E4D37}")
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
    virtual bool GetWordWrap() = 0;
    // The list itself, not a copy.
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
    virtual void SetWordWrap(bool wordWrap) = 0;
};

constexpr std::int32_t kNoteObjectType = 1001;

// Script class "Note".
class TNoteFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TNoteFactory, TModelObjectFactory, "Note")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TNote : public TModelObject, public virtual INote {
public:
    TNote(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override { return &TNoteFactory::StaticClass(); }
    std::int64_t GetInstanceSize() override { return sizeof(TNote); }
    std::int32_t GetObjectType() override { return kNoteObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Note"); }
    QString GetDefaultObjectName() override { return QStringLiteral("Note"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetText() override { return FText; }
    void SetText(const QString& text) override { FText = text; }
    bool GetWordWrap() override { return FWordWrap; }
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines; }
    void SetWordWrap(bool wordWrap) override { FWordWrap = wordWrap; }

    // Records a modify change for any object; only a note line is listed.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    // Records a modify change; a note line leaves the list with every entry of its id.
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Only note lines are unlinked.
    void UnlinkObject(IQuilBase* object) override;
    // Also the source's note lines (the same objects).
    void CopyAllProperties(IQuilBase* source) override;
    // NoteLines is rebuilt by the note lines themselves.
    void ClearReferenceLists() override;

protected:
    void* GetInterface(const IID& iid) override;

    QString FText;
    bool FWordWrap = false;
    com::Ptr<IQuilList> FNoteLines;
};
