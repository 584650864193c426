#pragma once
// The common base of everything drawn on a workspace (shapes and lines): the model object it shows,
// the drawing format (pen, brush, font), a format lock and a z-order, and how the format follows the
// defaults of the owning workspace. Never instantiated itself; the bounds are the subclasses'.
//
// The shown object is kept twice: as a reference and as a stored id. Loading sets only the id
// (script property "ParentBaseID"); ConsolidateReferences attaches the object after the whole model
// is read. GetParentBaseId answers the attached object's id, never the stored one.

#include "model/ModelObject.h"
#include "model/workspace/WorkSpaceObjectIntf.h"

#include <QByteArray>

#include <cstdint>

// Script class "WorkSpaceObject".
class TWorkSpaceObjectFactory : public TModelObjectFactory {
    ZMR_QUILAO_FACTORY(TWorkSpaceObjectFactory, TModelObjectFactory, "WorkSpaceObject")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

// What the pixel conversion needs of the screen. Without a screen (tests, silent runs) the display
// counts as 96 DPI; the GUI fills the hook at start-up.
struct TWorkSpaceObjectServices {
    // Logical pixels per inch of the screen, horizontally and vertically. Empty: 96 both ways.
    void (*ScreenPixelsPerInch)(std::int32_t& x, std::int32_t& y) = nullptr;
};

TWorkSpaceObjectServices& WorkSpaceObjectServices();

class TWorkSpaceObject : public TModelObject,
                         public virtual IWorkSpaceObject,
                         public virtual IStoredParentBaseId {
public:
    using TModelObject::TModelObject;

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpaceObjectFactory::StaticClass();
    }
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpaceObject); }

    // --- virtual operations of diagram objects, in slot order ---
    void SetParentBase(IQuilBase* object) override;
    // No in every diagram object class.
    bool DeletesShownObject() override { return false; }
    virtual bool IsSpecialShape() { return false; }
    // Subclasses may answer a colour of the shown object.
    std::int32_t GetPenColor() override { return FPenColor; }
    std::int32_t GetBrushColor() override { return FBrushColor; }
    void SetBrushColor(std::int32_t value) override { FBrushColor = value; }
    void BeforeWorkSpaceFormatChange(IWorkSpace* newWorkSpace, bool force) override;
    void ApplyWorkSpaceFormatChange(IWorkSpace* newWorkSpace) override;
    void TakeWorkSpaceFormat() override;
    void TakeFormatFromObject(IWorkSpaceObject* other) override;
    std::int32_t GetLeft() override = 0;
    std::int32_t GetRight() override = 0;
    std::int32_t GetTop() override = 0;
    std::int32_t GetBottom() override = 0;

    // --- IWorkSpaceObject ---
    com::Ptr<IQuilBase> GetParentBase() override { return FParentBase; }
    GUID GetParentBaseId() override;
    void SetParentBaseId(const GUID& id) override { FParentBaseId = id; }
    std::int32_t GetPenWidth() override { return FPenWidth; }
    void SetPenWidth(std::int32_t value) override { FPenWidth = value; }
    void SetPenColor(std::int32_t value) override { FPenColor = value; }
    std::int32_t GetFontCharset() override { return FFontCharset; }
    void SetFontCharset(std::int32_t value) override { FFontCharset = value; }
    std::int32_t GetFontColor() override { return FFontColor; }
    void SetFontColor(std::int32_t value) override { FFontColor = value; }
    QByteArray GetFontName() override { return FFontName; }
    void SetFontName(const QByteArray& value) override { FFontName = value; }
    std::uint32_t GetFontStyle() override { return FFontStyle; }
    void SetFontStyle(std::uint32_t value) override { FFontStyle = value; }
    bool GetFontBold() override { return (FFontStyle & WorkSpaceFontStyle::Bold) != 0; }
    void SetFontBold(bool value) override { SetStyleFlag(WorkSpaceFontStyle::Bold, value); }
    bool GetFontItalic() override { return (FFontStyle & WorkSpaceFontStyle::Italic) != 0; }
    void SetFontItalic(bool value) override { SetStyleFlag(WorkSpaceFontStyle::Italic, value); }
    bool GetFontUnderline() override { return (FFontStyle & WorkSpaceFontStyle::Underline) != 0; }
    void SetFontUnderline(bool value) override { SetStyleFlag(WorkSpaceFontStyle::Underline, value); }
    bool GetFontStrikeOut() override { return (FFontStyle & WorkSpaceFontStyle::StrikeOut) != 0; }
    void SetFontStrikeOut(bool value) override { SetStyleFlag(WorkSpaceFontStyle::StrikeOut, value); }
    bool IsFormatLocked() override { return FFormatLocked; }
    void SetFormatLocked(bool value) override { FFormatLocked = value; }
    std::int32_t GetFontHeight() override { return FFontHeight; }
    void SetFontHeight(std::int32_t value) override { FFontHeight = value; }
    std::int32_t GetParentBaseObjectType() override;
    std::int32_t GetZOrder() override { return FZOrder; }
    void SetZOrder(std::int32_t value) override { FZOrder = value; }

    // --- IStoredParentBaseId ---
    GUID GetStoredParentBaseId() override { return FParentBaseId; }

    // --- overrides ---
    void ReleaseReferences() override;
    // Takes the id of the object the source shows; attaches nothing.
    void Assign(IQuilBase* source) override;
    // The stored property values, then the source's shown object itself.
    void CopyAllProperties(IQuilBase* source) override;
    // Attaches the object of the stored id; an id no object carries leaves nothing attached and
    // resets the stored id.
    void ConsolidateReferences() override;
    // Diagram objects keep their names.
    void ResetNameToDefault() override {}

    // 0.1 mm to screen pixels (absolute values, since the 0.1 mm mapping runs y upwards).
    static std::int32_t LoMetricToPixelsX(std::int32_t value);
    static std::int32_t LoMetricToPixelsY(std::int32_t value);
    // Font size in points of a font height in 0.1 mm, and back (3.528 tenths of a mm per point).
    static std::int32_t FontHeightToSize(std::int32_t height);
    static std::int32_t FontSizeToHeight(std::int32_t size);

protected:
    // The script members read and write the stored fields.
    friend class TWorkSpaceObjectFactory;

    void* GetInterface(const IID& iid) override;
    // The owner as a workspace; nil when the owner is none.
    com::Ptr<IWorkSpace> GetWorkSpace();
    // The format operations are only called on objects a workspace owns.
    com::Ptr<IWorkSpace> CheckedWorkSpace();

    com::Ptr<IQuilBase> FParentBase;
    std::int32_t FPenColor = 0;
    std::int32_t FPenWidth = 0;
    std::int32_t FBrushColor = 0;
    std::int32_t FFontColor = 0;
    std::int32_t FFontCharset = 0;
    QByteArray FFontName;
    std::uint32_t FFontStyle = 0;
    bool FFormatLocked = false;
    std::int32_t FFontHeight = 0;
    std::int32_t FZOrder = 0;
    GUID FParentBaseId;

private:
    void SetStyleFlag(std::uint32_t flag, bool value);
    // Calls visit(field, &Source::Getter) for each format value that follows a workspace default,
    // in the order the format operations process them (the whole style before its four flags).
    template <class Source, class Visit> void VisitFormatValues(Visit&& visit);
};
