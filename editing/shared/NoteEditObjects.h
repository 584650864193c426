#pragma once
// The edit objects of the model's graphic objects that carry their own properties: notes, simple
// texts, rectangular and elliptic labels and images. They add to the single edit object only their
// identity; forms and scripts ask for the marker interfaces to learn which kind they hold (a note
// and a simple text share one).

#include "editing/objects/QuilEditSingleObject.h"

struct INoteEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "INoteEditObject".
    ZMR_INTERFACE("{46ED808E-592F-50F5-9CDB-DEAE0225BA1A}")
};

struct ILabelQuadrangleEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "ILabelQuadrangleEditObject".
    ZMR_INTERFACE("{08DF7B74-56D1-5776-9BAA-5D177E216058}")
};

struct ILabelEllipseEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "ILabelEllipseEditObject".
    ZMR_INTERFACE("{A1E53FD2-B136-5C15-B6C0-59724FDE2095}")
};

struct IImageEditObject : virtual IQuilEditSingleObject {
    // The name-based GUID of "IImageEditObject".
    ZMR_INTERFACE("{49795542-DCDF-5B6C-9A0D-BDC52EE7DCFB}")
};

// The edit object of one graphic object kind: its object type, the title of its dialog (the undo
// caption is "change in form" and the title in quotes), the name forms address it by and its marker.
template <std::int32_t ObjectType, class Marker, const char* Title, const char* ObjectName>
class TGraphicObjectEditObject : public TQuilEditSingleObject, public virtual Marker {
public:
    using TQuilEditSingleObject::TQuilEditSingleObject;

    GUID GetId() override { return FId; }
    std::int32_t GetObjectType() override { return ObjectType; }
    QString GetObjectName() override { return QString::fromLatin1(ObjectName); }
    QString GetCommandCaption() override
    {
        return QStringLiteral("change in form \"%1\"").arg(QString::fromLatin1(Title));
    }

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<Marker>(this, iid)) return p;
        return TQuilEditSingleObject::GetInterface(iid);
    }
};

namespace graphicedit {
inline constexpr char kNoteTitle[] = "Note Properties";
inline constexpr char kTextTitle[] = "Text Properties";
// The system's own spelling.
inline constexpr char kLabelQuadrangleTitle[] = "Label Qudrangle Properties";
inline constexpr char kLabelEllipseTitle[] = "Label Ellipse Properties";
inline constexpr char kImageTitle[] = "Image Properties";
inline constexpr char kNoteName[] = "Note";
inline constexpr char kTextName[] = "Text";
inline constexpr char kLabelName[] = "Label";
inline constexpr char kImageName[] = "Image";
} // namespace graphicedit

using TNoteEditObject =
    TGraphicObjectEditObject<1001, INoteEditObject, graphicedit::kNoteTitle, graphicedit::kNoteName>;
using TSimpleTextEditObject =
    TGraphicObjectEditObject<1076, INoteEditObject, graphicedit::kTextTitle, graphicedit::kTextName>;
using TLabelQuadrangleEditObject =
    TGraphicObjectEditObject<1077, ILabelQuadrangleEditObject, graphicedit::kLabelQuadrangleTitle,
                             graphicedit::kLabelName>;
using TLabelEllipseEditObject =
    TGraphicObjectEditObject<1078, ILabelEllipseEditObject, graphicedit::kLabelEllipseTitle,
                             graphicedit::kLabelName>;
using TImageEditObject =
    TGraphicObjectEditObject<1073, IImageEditObject, graphicedit::kImageTitle, graphicedit::kImageName>;
