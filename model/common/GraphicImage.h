#pragma once
// A picture on a model's diagrams. The model keeps only the path of the image file, never the
// picture: drawing it is the diagram engine's business. In model files the path is stored relative
// to the model file, so a model folder moved together with its pictures keeps them.

#include "model/common/GraphicObject.h"

#include <QString>

struct IImage : virtual IQuilBase {
    ZMR_INTERFACE("{6DBF918A-2431-491D-8668-4DFC515DE983}")
    virtual QString GetFilePath() = 0;
    virtual void SetFilePath(const QString& path) = 0;
    virtual com::Ptr<IQuilList> GetNoteLines() = 0;
};

// Script class "Image": "FilePath", "NoteLines".
class TImageFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TImageFactory, TModelObjectFactory, "Image")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// The section and value an image writes into model files.
constexpr const char* kImageSection = "Image";
constexpr const char* kImageFilePathValue = "FilePath";

// The stored form of an image path: relative to the model file (whose name counts as the last
// folder level), without a trailing separator. An empty path, or a model without a file, keeps the
// path as it is.
QString StoredImagePath(const QString& path, const QString& modelFile);
// The path back from its stored form, against the file being read. An empty stored path stays
// empty, and without a file name the stored path is kept as it is.
QString LoadedImagePath(const QString& stored, const QString& fileBeingRead);

class TImage : public TModelObject, public virtual IImage {
public:
    TImage(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TImageFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TImage); }
    std::int32_t GetObjectType() override { return GraphicObjectType::Image; }
    QString GetObjectTypeName() override { return QStringLiteral("Image"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetFilePath() override { return FFilePath; }
    void SetFilePath(const QString& path) override { FFilePath = path; }
    com::Ptr<IQuilList> GetNoteLines() override { return FNoteLines.List(); }

    // Empty path, then the inherited step.
    void InitNewObject() override;
    // The same note-line handling as the drawn objects.
    void LinkObject(IQuilBase* object, const QByteArray& name, std::int32_t flags) override;
    void DoRemoveObjectLink(IQuilBase* object, const QByteArray& name, std::int32_t flag) override;
    void UnlinkObject(IQuilBase* object) override;
    void CopyAllProperties(IQuilBase* source) override;
    void ClearReferenceLists() override;

    // "FilePath" goes into the "Image" section (relative to the model file), not among the stored
    // properties.
    bool IsStoredProperty(IQuilAOProperty* property) override;
    void SaveExtraData(IUnknown* writer) override;
    void LoadExtraData(IUnknown* reader) override;

    // The file of the model the image belongs to; empty when it has none yet.
    QString ModelFilePath();
    // The file a reader reads: the XML reader's or the binary file formatter's; empty when unknown.
    static QString FileNameOfReader(IUnknown* reader);

protected:
    void* GetInterface(const IID& iid) override;

    QString FFilePath;
    TNoteLineLinks FNoteLines;
};
