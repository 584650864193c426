#pragma once
// TWorkSpacePage: the page object every workspace owns in its page slot. It carries the paper
// settings and nothing else; an A4 sheet with 10 mm side and 15 mm top and bottom margins is the
// default. Its name is always "Page Format".

#include "model/ModelBase.h"
#include "model/workspace/WorkSpacePageIntf.h"

#include <cstdint>

// Script class "WorkSpacePage". The members without "Dec" are the older whole-millimetre members
// that files still carry: written in millimetres, read in tenths of a millimetre.
class TWorkSpacePageFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TWorkSpacePageFactory, TBaseFactory, "WorkSpacePage")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override;
};

class TWorkSpacePage : public TBase, public virtual IWorkSpacePage {
public:
    static constexpr std::int32_t DefaultMarginLeft = 100;
    static constexpr std::int32_t DefaultMarginRight = 100;
    static constexpr std::int32_t DefaultMarginTop = 150;
    static constexpr std::int32_t DefaultMarginBottom = 150;
    static constexpr std::int32_t DefaultWidth = 2100;
    static constexpr std::int32_t DefaultHeight = 2970;
    static constexpr std::int32_t DefaultZoom = 100;

    TWorkSpacePage(IQuilBase* owner, const QByteArray& scriptClassName);

    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TWorkSpacePageFactory::StaticClass();
    }
    // The class definition records the object type.
    const TQuilAOClassDefClass& GetClassDefClass() const override { return TBaseClassDef::StaticClass(); }
    com::Ptr<IQuilAOClassDef> CreateClassDef(const QString& key) override;
    std::int64_t GetInstanceSize() override { return sizeof(TWorkSpacePage); }
    std::int32_t GetObjectType() override { return kWorkSpacePageObjectType; }
    QString GetObjectTypeName() override { return QStringLiteral("Workspace Page"); }
    QString GetName() override { return QStringLiteral("Page Format"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    // The script members' defaults, then the paper defaults for all nine values.
    void ApplyDefaultValues() override;
    // "HeightDec" and "WidthDec" are never cleared: a file that sets the older Height and Width
    // but lacks their "Dec" members keeps the size it set.
    void ClearPropertyValue(IQuilAOProperty* property) override;

    std::int32_t GetMarginLeft() override { return FMarginLeft; }
    std::int32_t GetMarginRight() override { return FMarginRight; }
    std::int32_t GetMarginTop() override { return FMarginTop; }
    std::int32_t GetMarginBottom() override { return FMarginBottom; }
    bool GetFitToPage() override { return FFitToPage; }
    std::int32_t GetPageWidth() override { return FWidth; }
    std::int32_t GetPageHeight() override { return FHeight; }
    std::int32_t GetOrientation() override { return FOrientation; }
    std::int32_t GetZoom() override { return FZoom; }
    void SetMarginLeft(std::int32_t value) override { FMarginLeft = value; }
    void SetMarginRight(std::int32_t value) override { FMarginRight = value; }
    void SetMarginTop(std::int32_t value) override { FMarginTop = value; }
    void SetMarginBottom(std::int32_t value) override { FMarginBottom = value; }
    void SetFitToPage(bool value) override { FFitToPage = value; }
    void SetPageWidth(std::int32_t value) override { FWidth = value; }
    void SetPageHeight(std::int32_t value) override { FHeight = value; }
    void SetOrientation(std::int32_t value) override { FOrientation = value; }
    void SetZoom(std::int32_t value) override { FZoom = value; }

protected:
    void* GetInterface(const IID& iid) override;

private:
    void SetPaperDefaults();

    std::int32_t FMarginLeft = DefaultMarginLeft;
    std::int32_t FMarginRight = DefaultMarginRight;
    std::int32_t FMarginTop = DefaultMarginTop;
    std::int32_t FMarginBottom = DefaultMarginBottom;
    bool FFitToPage = false;
    std::int32_t FWidth = DefaultWidth;
    std::int32_t FHeight = DefaultHeight;
    std::int32_t FOrientation = 0;
    std::int32_t FZoom = DefaultZoom;
};
