#pragma once
// Free graphic objects of a model: rectangles, ellipses, simple texts and labels drawn on its
// diagrams. The model owns them in one list per kind; a workspace shows each with a shape of a
// matching kind. The model object holds only the content (a text) and the note lines attached to
// it; geometry, colours and fonts belong to the shape.

#include "model/ModelObject.h"

#include <QString>

#include <cstdint>

struct IQuilList;

namespace GraphicObjectType {
constexpr std::int32_t Image = 1073;
constexpr std::int32_t Rectangle = 1074;
constexpr std::int32_t Ellipse = 1075;
constexpr std::int32_t SimpleText = 1076;
constexpr std::int32_t LabelQuadrangle = 1077;
constexpr std::int32_t LabelEllipse = 1078;
} // namespace GraphicObjectType

// The note lines (object type 1003) attached to a drawn object or an image. The holder refers to
// them; the model owns them. Objects of other types are ignored and the holder's inherited linking
// is not used for them.
class TNoteLineLinks {
public:
    // Creates the list and files it among the holder's not-owned lists.
    explicit TNoteLineLinks(IQuilList* notOwnedLists);

    com::Ptr<IQuilList> List() const { return FList; }
    static bool IsNoteLine(IQuilBase* object);
    // The note lines of a drawn object or an image; nil for anything else.
    static com::Ptr<IQuilList> NoteLinesOf(IQuilBase* object);

    // The holder records a modify step for any object; a note line is appended (again when it is
    // there already).
    void LinkObject(TBase& holder, IQuilBase* object);
    // The holder records a modify step; every entry with the note line's id goes, the last first.
    void RemoveLink(TBase& holder, IQuilBase* object);
    // A note line that goes away: the link is removed and the holder drops it from its owned lists.
    void UnlinkObject(TBase& holder, IQuilBase* object);
    // The list becomes a copy of the source object's note lines (the same note lines, in order).
    void CopyFrom(IQuilBase* source);
    void Clear();

private:
    com::Ptr<IQuilList> FList;
};

struct IModelShapeParent : virtual IQuilBase {
    ZMR_INTERFACE("{429D4F32-9ACF-43BD-BA53-6A0165F876F0}")
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
};

struct IRectangle : virtual IQuilBase {
    ZMR_INTERFACE("{61CE279E-DBB2-4AE3-9299-D0656EF38C9F}")
};

struct IEllipse : virtual IQuilBase {
    ZMR_INTERFACE("{99353DE3-4B6A-45E6-8580-96C2A114847A}")
};

struct ISimpleText : virtual IQuilBase {
    ZMR_INTERFACE("{966BF8EB-D19F-46E2-9598-1BF035A2535E}")
    virtual QString GetSimpleText() = 0;
    virtual void SetSimpleText(const QString& text) = 0;
};

struct ILabel : virtual IUnknown {
    ZMR_INTERFACE("{7029AF67-2766-49E5-83CB-3FEC3126F70F}")
    virtual QString GetText() = 0;
    virtual void SetText(const QString& text) = 0;
};

// Script class "ModelShapeParent", caption "Model Shape Parent": "NoteLines".
class TModelShapeParentFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TModelShapeParentFactory, TModelObjectFactory, "ModelShapeParent")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "Rectangle".
class TRectangleFactory : public TModelShapeParentFactory {
    ZMR_QUILAO_FACTORY(TRectangleFactory, TModelShapeParentFactory, "Rectangle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "Ellipse".
class TEllipseFactory : public TModelShapeParentFactory {
    ZMR_QUILAO_FACTORY(TEllipseFactory, TModelShapeParentFactory, "Ellipse")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "SimpleText", caption "Simple Text": "SimpleText".
class TSimpleTextFactory : public TModelShapeParentFactory {
    ZMR_QUILAO_FACTORY(TSimpleTextFactory, TModelShapeParentFactory, "SimpleText")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "Label": "Text".
class TLabelFactory : public TModelShapeParentFactory {
    ZMR_QUILAO_FACTORY(TLabelFactory, TModelShapeParentFactory, "Label")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "LabelQuadrangle", caption "Label Quadrangle".
class TLabelQuadrangleFactory : public TLabelFactory {
    ZMR_QUILAO_FACTORY(TLabelQuadrangleFactory, TLabelFactory, "LabelQuadrangle")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// Script class "LabelEllipse", caption "Label Ellipse".
class TLabelEllipseFactory : public TLabelFactory {
    ZMR_QUILAO_FACTORY(TLabelEllipseFactory, TLabelFactory, "LabelEllipse")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The base of the drawn objects: their note lines, and the removal of an object that no diagram
// shows any more.
class TModelShapeParent : public TModelObject, public virtual IModelShapeParent {
public:
    TModelShapeParent(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TModelShapeParentFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TModelShapeParent); }

    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines.List(); }

    // Records a modify step for any object; only a note line is filed.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    // Records a modify step; a note line leaves NoteLines (every entry of it).
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    // Only a note line is unlinked.
    void UnlinkObject(IQuilBase* object) override;
    // Also NoteLines: the same note lines as the source's.
    void CopyAllProperties(IQuilBase* source) override;
    // NoteLines is rebuilt by the note lines themselves.
    void ClearReferenceLists() override;
    // In a model with workspaces, an object that no workspace shows removes itself.
    bool CheckValidity() override;

protected:
    void* GetInterface(const IID& iid) override;

    TNoteLineLinks FNoteLines;
};

class TRectangle : public TModelShapeParent, public virtual IRectangle {
public:
    TRectangle(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TRectangleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TRectangle); }
    std::int32_t GetObjectType() override { return GraphicObjectType::Rectangle; }
    QString GetObjectTypeName() override { return QStringLiteral("Rectangle"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override;
};

class TEllipse : public TModelShapeParent, public virtual IEllipse {
public:
    TEllipse(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TEllipseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TEllipse); }
    std::int32_t GetObjectType() override { return GraphicObjectType::Ellipse; }
    QString GetObjectTypeName() override { return QStringLiteral("Ellipse"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

protected:
    void* GetInterface(const IID& iid) override;
};

class TSimpleText : public TModelShapeParent, public virtual ISimpleText {
public:
    TSimpleText(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TSimpleTextFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TSimpleText); }
    std::int32_t GetObjectType() override { return GraphicObjectType::SimpleText; }
    QString GetObjectTypeName() override { return QStringLiteral("Simple Text"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetSimpleText() override { return FSimpleText; }
    void SetSimpleText(const QString& text) override { FSimpleText = text; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FSimpleText;
};

// The base of the two label kinds.
class TLabel : public TModelShapeParent, public virtual ILabel {
public:
    TLabel(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLabelFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLabel); }

    QString GetText() override { return FText; }
    void SetText(const QString& text) override { FText = text; }

protected:
    void* GetInterface(const IID& iid) override;

    QString FText;
};

class TLabelQuadrangle : public TLabel {
public:
    using TLabel::TLabel;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLabelQuadrangleFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLabelQuadrangle); }
    std::int32_t GetObjectType() override { return GraphicObjectType::LabelQuadrangle; }
    QString GetObjectTypeName() override { return QStringLiteral("Label Quadrangle"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};

class TLabelEllipse : public TLabel {
public:
    using TLabel::TLabel;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TLabelEllipseFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TLabelEllipse); }
    std::int32_t GetObjectType() override { return GraphicObjectType::LabelEllipse; }
    QString GetObjectTypeName() override { return QStringLiteral("Label Ellipse"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
};
