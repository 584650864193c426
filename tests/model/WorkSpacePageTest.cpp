// The page of a workspace: paper defaults, the older millimetre members beside the "Dec" members in
// tenths of a millimetre, what clearing and default values do, and the members reached from JScript.

#include "ModelObjectFixtures.h"

#include "model/workspace/WorkSpacePage.h"
#include "scripting/QuilAOClassDef.h"
#include "tests/support/JScriptHost.h"

#include <gtest/gtest.h>

#include <climits>

using namespace modelobjtest;

namespace {

struct PaperValues {
    std::int32_t MarginLeft, MarginRight, MarginTop, MarginBottom;
    bool FitToPage;
    std::int32_t Width, Height, Orientation, Zoom;
};

PaperValues ValuesOf(IWorkSpacePage& page)
{
    return {page.GetMarginLeft(),   page.GetMarginRight(), page.GetMarginTop(),
            page.GetMarginBottom(), page.GetFitToPage(),   page.GetPageWidth(),
            page.GetPageHeight(),   page.GetOrientation(), page.GetZoom()};
}

void ExpectA4(IWorkSpacePage& page)
{
    const PaperValues v = ValuesOf(page);
    EXPECT_EQ(v.MarginLeft, 100);
    EXPECT_EQ(v.MarginRight, 100);
    EXPECT_EQ(v.MarginTop, 150);
    EXPECT_EQ(v.MarginBottom, 150);
    EXPECT_FALSE(v.FitToPage);
    EXPECT_EQ(v.Width, 2100);
    EXPECT_EQ(v.Height, 2970);
    EXPECT_EQ(v.Orientation, 0);
    EXPECT_EQ(v.Zoom, 100);
}

void SetAllOff(IWorkSpacePage& page)
{
    page.SetMarginLeft(1);
    page.SetMarginRight(2);
    page.SetMarginTop(3);
    page.SetMarginBottom(4);
    page.SetFitToPage(true);
    page.SetPageWidth(5);
    page.SetPageHeight(6);
    page.SetOrientation(1);
    page.SetZoom(7);
}

class WorkSpacePageTest : public ModelObjectTest {
protected:
    void SetUp() override
    {
        ModelObjectTest::SetUp();
        Page = Create<TWorkSpacePage>(ModelBase(), QByteArray());
    }
    void TearDown() override
    {
        Page = nullptr;
        ModelObjectTest::TearDown();
    }

    std::int32_t Read(const QString& member)
    {
        QuilAOVariant value;
        Page->GetPropertyValueByName(member, value);
        return value.IntValue;
    }
    void Write(const QString& member, std::int32_t value)
    {
        Page->SetPropertyValueByName(member, QuilAOIntegerValue(value));
    }
    void Clear(const QString& member)
    {
        for (int i = 0; i < Page->GetPropertyCount(); ++i)
            if (const auto property = Page->GetPropertyDef(i); property && property->GetName() == member) {
                Page->ClearPropertyValue(property.get());
                return;
            }
        ADD_FAILURE() << "no member " << member.toStdString();
    }

    com::Ptr<TWorkSpacePage> Page;
};

TEST_F(WorkSpacePageTest, NewPageIsAnA4SheetNamedPageFormat)
{
    ExpectA4(*Page);
    EXPECT_EQ(Page->GetName(), QStringLiteral("Page Format"));
    Page->SetName(QStringLiteral("Other"));
    EXPECT_EQ(Page->GetName(), QStringLiteral("Page Format"));
    EXPECT_EQ(Page->GetObjectType(), 1511);
    EXPECT_EQ(Page->GetScriptClassName(), QStringLiteral("WorkSpacePage"));
    EXPECT_EQ(Page->GetClassDef()->GetObjectType(), 1511);
    EXPECT_TRUE(com::Query<IWorkSpacePage>(static_cast<IQuilBase*>(Page.get())));
}

TEST_F(WorkSpacePageTest, AccessorsAreStoresWithoutHistory)
{
    SetAllOff(*Page);
    const PaperValues v = ValuesOf(*Page);
    EXPECT_EQ(v.MarginLeft, 1);
    EXPECT_EQ(v.MarginRight, 2);
    EXPECT_EQ(v.MarginTop, 3);
    EXPECT_EQ(v.MarginBottom, 4);
    EXPECT_TRUE(v.FitToPage);
    EXPECT_EQ(v.Width, 5);
    EXPECT_EQ(v.Height, 6);
    EXPECT_EQ(v.Orientation, 1);
    EXPECT_EQ(v.Zoom, 7);
    EXPECT_TRUE(History->Calls.isEmpty());
}

// The older members take whole millimetres but answer tenths; the "Dec" members work in tenths.
TEST_F(WorkSpacePageTest, MillimetreMembersStoreTenTimesTheValue)
{
    struct Case {
        const char* Older;
        const char* Dec;
        std::int32_t (IWorkSpacePage::*Get)();
    };
    const Case cases[] = {
        {"Height", "HeightDec", &IWorkSpacePage::GetPageHeight},
        {"Width", "WidthDec", &IWorkSpacePage::GetPageWidth},
        {"MarginLeft", "MarginLeftDec", &IWorkSpacePage::GetMarginLeft},
        {"MarginRight", "MarginRightDec", &IWorkSpacePage::GetMarginRight},
        {"MarginTop", "MarginTopDec", &IWorkSpacePage::GetMarginTop},
        {"MarginBottom", "MarginBottomDec", &IWorkSpacePage::GetMarginBottom},
    };
    IWorkSpacePage& page = *Page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Older);
        Write(QString::fromLatin1(c.Older), 20);
        EXPECT_EQ((page.*c.Get)(), 200);
        EXPECT_EQ(Read(QString::fromLatin1(c.Older)), 200) << "read back in tenths";
        EXPECT_EQ(Read(QString::fromLatin1(c.Dec)), 200);
        Write(QString::fromLatin1(c.Dec), 297);
        EXPECT_EQ((page.*c.Get)(), 297);
        EXPECT_EQ(Read(QString::fromLatin1(c.Older)), 297);
    }
}

TEST_F(WorkSpacePageTest, PlainMembersReadAndWriteTheValue)
{
    Write(QStringLiteral("Zoom"), 75);
    EXPECT_EQ(Page->GetZoom(), 75);
    Write(QStringLiteral("Orientation"), 1);
    EXPECT_EQ(Page->GetOrientation(), 1);
    Page->SetPropertyValueByName(QStringLiteral("FitToPage"), QuilAOBooleanValue(true));
    EXPECT_TRUE(Page->GetFitToPage());
    QuilAOVariant value;
    Page->GetPropertyValueByName(QStringLiteral("FitToPage"), value);
    EXPECT_TRUE(value.BooleanValue());
}

// Ten times a value no paper has must not wrap round to a negative size.
TEST_F(WorkSpacePageTest, MillimetresBeyondTheRangeSaturate)
{
    Write(QStringLiteral("Height"), INT_MAX / 5);
    EXPECT_EQ(Page->GetPageHeight(), INT_MAX);
    Write(QStringLiteral("MarginLeft"), INT_MIN / 5);
    EXPECT_EQ(Page->GetMarginLeft(), INT_MIN);
}

TEST_F(WorkSpacePageTest, ClearingLeavesHeightAndWidthDecButResetsTheRest)
{
    Clear(QStringLiteral("HeightDec"));
    Clear(QStringLiteral("WidthDec"));
    EXPECT_EQ(Page->GetPageHeight(), 2970);
    EXPECT_EQ(Page->GetPageWidth(), 2100);

    Clear(QStringLiteral("Zoom"));
    EXPECT_EQ(Page->GetZoom(), 0);
    Clear(QStringLiteral("MarginTopDec"));
    EXPECT_EQ(Page->GetMarginTop(), 0);
    Page->SetFitToPage(true);
    Clear(QStringLiteral("FitToPage"));
    EXPECT_FALSE(Page->GetFitToPage());
    Clear(QStringLiteral("Height"));
    EXPECT_EQ(Page->GetPageHeight(), 0) << "only the Dec members are spared";
}

TEST_F(WorkSpacePageTest, DefaultValuesRestoreTheWholeSheet)
{
    SetAllOff(*Page);
    Page->ApplyDefaultValues();
    ExpectA4(*Page);

    SetAllOff(*Page);
    Page->InitNewObject();
    ExpectA4(*Page);
}

TEST_F(WorkSpacePageTest, ScriptsSeeTheMembers)
{
    jscripthost::Engine engine({{QStringLiteral("Page"), com::Ptr<IUnknown>(com::Query<IDispatch>(
                                                             static_cast<IQuilBase*>(Page.get())))}});
    ASSERT_EQ(
        engine.Parse(QStringLiteral("function mm() { Page.MarginTop = 20; "
                                    "  return Page.MarginTop + '/' + Page.MarginTopDec; }\n"
                                    "function dec() { Page.HeightDec = 1485; Page.Zoom = 50; "
                                    "  return Page.Height + '/' + Page.Zoom + '/' + Page.Name; }\n"
                                    "function fit() { Page.FitToPage = true; return Page.FitToPage; }")),
        S_OK);
    EXPECT_EQ(engine.CallText(QStringLiteral("mm")), QStringLiteral("200/200"));
    EXPECT_EQ(engine.CallText(QStringLiteral("dec")), QStringLiteral("1485/50/Page Format"));
    EXPECT_EQ(engine.CallText(QStringLiteral("fit")), QStringLiteral("true"));
    EXPECT_TRUE(Page->GetFitToPage());
    EXPECT_TRUE(engine.Errors().empty());
}

} // namespace
