// Report configurations: the settings, layout and selection they take out of a report and give back
// to one, their selection lines, and their way through XML and binary model files.

#include "tests/model/DiagramFileFixture.h"

#include "model/persistence/FormatterBinary.h"
#include "model/persistence/FormatterModelXML.h"
#include "model/report/ReportConfig.h"
#include "model/report/ReportIntf.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/XmlLint.h"

#include "core/QuilException.h"
#include "core/QuilLog.h"
#include "platform/com/Guid.h"
#include "platform/com/Object.h"
#include "scripting/InvalidCast.h"
#include "scripting/QuilAOClassDef.h"

#include <map>
#include <memory>
#include <vector>

namespace {

// ---- the object-type selection ----------------------------------------------------------------

class TFakeContainer;

class TFakeProperty : public com::Object<ISelectedOTPsProperty> {
public:
    TFakeProperty(TFakeContainer* container, const QString& name, const QString& value)
        : Container(container), Name(name), Value(value)
    {
    }
    QString GetName() override { return Name; }
    QString GetValue() override { return Value; }
    void SetValue(const QString& value) override { Value = value; }
    void Remove() override;
    TFakeContainer* Container;
    QString Name;
    QString Value;
};

class TFakeContainer : public com::Object<ISelectedOTPsClassContainer> {
public:
    explicit TFakeContainer(const QString& name) : Name(name) {}
    QString GetName() override { return Name; }
    int GetPropertyCount() override { return static_cast<int>(Properties.size()); }
    com::Ptr<ISelectedOTPsProperty> GetProperty(int index) override { return Properties.at(index); }
    com::Ptr<ISelectedOTPsProperty> Add(const QString& name, const QString& value = QString())
    {
        Properties.push_back(com::Ptr<TFakeProperty>(new TFakeProperty(this, name, value)));
        return Properties.back();
    }
    QString Name;
    std::vector<com::Ptr<TFakeProperty>> Properties;
};

void TFakeProperty::Remove()
{
    auto& list = Container->Properties;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == this) {
            list.erase(it);
            return;
        }
}

class TFakeSelection : public com::Object<ISelectedOTPs> {
public:
    explicit TFakeSelection(const QString& name = QString()) : Name(name) {}
    int GetClassCount() override { return static_cast<int>(Classes.size()); }
    com::Ptr<ISelectedOTPsClassContainer> GetClassContainer(int index) override { return Classes.at(index); }
    TFakeContainer& Class(const QString& name)
    {
        for (const auto& c : Classes)
            if (c->Name == name) return *c;
        Classes.push_back(com::Ptr<TFakeContainer>(new TFakeContainer(name)));
        return *Classes.back();
    }
    // "Class.Property=Value" for every selected property, in order.
    QStringList Lines() const
    {
        QStringList lines;
        for (const auto& c : Classes)
            for (const auto& p : c->Properties)
                lines << c->Name + "." + p->Name + "=" + p->Value;
        return lines;
    }
    QString Name;
    std::vector<com::Ptr<TFakeContainer>> Classes;
};

// ---- reports, workspaces, layouts ---------------------------------------------------------------

// A named thing: a workspace a report offers, an HTML layout with its style sheets, a style sheet.
class TThing : public TBase, public virtual IHTMLReportLayout {
public:
    using TBase::TBase;
    QString GetObjectTypeName() override { return QStringLiteral("Thing"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }
    int GetStyleSheetCount() override { return static_cast<int>(StyleSheets.size()); }
    com::Ptr<IQuilBase> GetStyleSheet(int index) override { return StyleSheets.at(index); }
    std::vector<com::Ptr<IQuilBase>> StyleSheets;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<IHTMLReportLayout>(this, iid)) return p;
        return TBase::GetInterface(iid);
    }
};

struct ITestReport : virtual IUnknown {
    ZMR_INTERFACE("{6A400000-0000-0000-0000-000000000001}")
    virtual QString GetTitle() = 0;
    virtual void SetTitle(const QString& title) = 0;
    virtual std::int32_t GetDepth() = 0;
    virtual void SetDepth(std::int32_t depth) = 0;
};

class TTestReportFactory : public TBaseFactory {
    ZMR_QUILAO_FACTORY(TTestReportFactory, TBaseFactory, "TestReport")
public:
    void RegisterMembers(TQuilAOFactory* target, bool inherited) override
    {
        Inherited::RegisterMembers(target, true);
        TQuilAOMemberRegistrar r(target, inherited, QStringLiteral("TestReport"));
        r.Property(
             "Title", "{6A400000-0000-0000-0000-000000000002}", QuilAOType::WideString,
             [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
                 v = QuilAOWideStringValue(CheckedCast<ITestReport>(o).GetTitle());
             },
             [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                 CheckedCast<ITestReport>(o).SetTitle(QuilAOVariantText(v));
             })
            .Attributes({1});
        r.Property(
             "Depth", "{6A400000-0000-0000-0000-000000000003}", QuilAOType::Integer,
             [](TQuilAOFactory*, TQuilAO* o, QuilAOVariant& v) {
                 v = QuilAOIntegerValue(CheckedCast<ITestReport>(o).GetDepth());
             },
             [](TQuilAOFactory*, TQuilAO* o, const QuilAOVariant& v) {
                 CheckedCast<ITestReport>(o).SetDepth(v.IntValue);
             })
            .Attributes({1});
    }
};

class TTestReport : public TBase,
                    public virtual ITestReport,
                    public virtual IReport,
                    public virtual IHTMLReport,
                    public virtual IRTFReport,
                    public virtual ISelectedOTPSupport {
public:
    using TBase::TBase;
    const TQuilAOFactoryClass* GetQuilAOFactoryClass() const override
    {
        return &TTestReportFactory::StaticClass();
    }
    QString GetObjectTypeName() override { return QStringLiteral("Report"); }
    void AbstractProcedure() override {}
    std::int32_t AbstractIdQuery(const GUID&) override { return 0; }

    QString GetTitle() override { return Title; }
    void SetTitle(const QString& title) override { Title = title; }
    std::int32_t GetDepth() override { return Depth; }
    void SetDepth(std::int32_t depth) override { Depth = depth; }

    com::Ptr<IQuilBase> GetWorkSpace() override { return WorkSpace; }
    void SetWorkSpace(IQuilBase* workSpace) override { WorkSpace = workSpace; }
    com::Ptr<IQuilBase> FindWorkSpace(const GUID& id) override
    {
        for (const auto& w : Offered)
            if (w->GetId() == id) return w;
        return nullptr;
    }
    QString GetFileName() override { return FileName; }
    void SetFileName(const QString& fileName) override { FileName = fileName; }
    QString GetPath() override { return Path; }
    void SetPath(const QString& path) override { Path = path; }
    QString GetExtension() override { return Extension; }
    void SetExtension(const QString& extension) override { Extension = extension; }
    com::Ptr<IQuilBase> GetLayout() override { return Layout; }
    void SetLayout(IQuilBase* layout) override { Layout = layout; }
    com::Ptr<IQuilBase> GetStyleSheet() override { return StyleSheet; }
    void SetStyleSheet(IQuilBase* styleSheet) override { StyleSheet = styleSheet; }
    bool GetCellsShadow() override { return CellsShadow; }
    void SetCellsShadow(bool on) override { CellsShadow = on; }
    bool GetFramesDrawing() override { return FramesDrawing; }
    void SetFramesDrawing(bool on) override { FramesDrawing = on; }
    com::Ptr<ISelectedOTPs> GetSelectedOTPs() override { return Selection; }
    std::int32_t GetObjectType() override { return ObjectType; }
    std::int32_t GetConfigObjectType() override { return ConfigType; }
    QString GetOutputFormat() override { return OutputFormat; }

    std::int32_t ObjectType = ReportObjectType::HTML;
    std::int32_t ConfigType = ReportConfigType::HTML;
    QString OutputFormat;
    QString Title;
    std::int32_t Depth = 0;
    com::Ptr<IQuilBase> WorkSpace;
    std::vector<com::Ptr<IQuilBase>> Offered;
    QString FileName, Path, Extension;
    com::Ptr<IQuilBase> Layout;
    com::Ptr<IQuilBase> StyleSheet;
    bool CellsShadow = false;
    bool FramesDrawing = false;
    com::Ptr<TFakeSelection> Selection;

protected:
    void* GetInterface(const IID& iid) override
    {
        if (void* p = com::FindInterface<ITestReport, IReport, IHTMLReport, IRTFReport, ISelectedOTPSupport>(
                this, iid))
            return p;
        return TBase::GetInterface(iid);
    }
};

const GUID kSalesId = com::Guid("{6A400000-0000-0000-0000-0000000000B1}");
const GUID kStockId = com::Guid("{6A400000-0000-0000-0000-0000000000B2}");

class ReportConfigTest : public modelxmltest::DiagramFileTest {
protected:
    void SetUp() override
    {
        DiagramFileTest::SetUp();
        Me = this;
        auto& services = ReportServices();
        services.FindPackageObject = [](std::int32_t type, const QString& name) -> com::Ptr<IQuilBase> {
            if (type != kHTMLReportLayoutObjectType) return nullptr;
            for (const auto& layout : Me->Layouts)
                if (layout->GetName() == name) return layout;
            return nullptr;
        };
        services.CreateSelectedOTPs = [](ISelectedOTPSupport* support, const QString& name) {
            auto* report = dynamic_cast<TTestReport*>(support);
            report->Selection = new TFakeSelection(name);
            return com::Ptr<ISelectedOTPs>(report->Selection.get());
        };
        services.GetSelectedOTPProperty = [](ISelectedOTPs* selection, IQuilAOClassDef* classDef,
                                             const QString& name,
                                             bool create) -> com::Ptr<ISelectedOTPsProperty> {
            auto& container = dynamic_cast<TFakeSelection*>(selection)->Class(classDef->GetName());
            for (const auto& p : container.Properties)
                if (p->Name == name) return p;
            return create ? container.Add(name) : nullptr;
        };

        Model = Create<modelxmltest::TWSFileModel>(nullptr, QByteArray());
        Model->NewId();
        Model->CreateTemplateLists();
        Model->SetModelDef(Def.get());
        Model->InitNewObject();
        Kept.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(Model.get())));

        Report = Create<TTestReport>(nullptr, QByteArray());
        Report->Offered = {Thing("Sales", kSalesId), Thing("Stock", kStockId)};
        const auto layout = Thing("Plain", com::NullGuid);
        dynamic_cast<TThing*>(layout.get())->StyleSheets = {Thing("Light", com::NullGuid),
                                                            Thing("Dark", com::NullGuid)};
        Layouts = {Thing("Fancy", com::NullGuid), layout};
    }
    void TearDown() override
    {
        Report = nullptr;
        Layouts.clear();
        Things.clear();
        Model = nullptr;
        ReportServices() = TReportServices();
        DiagramFileTest::TearDown();
        Me = nullptr;
    }

    com::Ptr<IQuilBase> Thing(const char* name, const GUID& id)
    {
        const auto thing = Create<TThing>(nullptr, QByteArray());
        thing->SetName(QString::fromLatin1(name));
        thing->SetId(id);
        Things.push_back(com::Ptr<IQuilBase>(static_cast<IQuilBase*>(thing.get())));
        return Things.back();
    }
    template <class T = TReportConfig> T* NewConfig(std::int32_t type)
    {
        const auto object = Model->CreateNewObjectInternal(type, false, true);
        return dynamic_cast<T*>(object.get());
    }
    IReport* AsReport() { return static_cast<IReport*>(Report.get()); }

    static inline ReportConfigTest* Me = nullptr;
    com::Ptr<modelxmltest::TWSFileModel> Model;
    com::Ptr<TTestReport> Report;
    std::vector<com::Ptr<IQuilBase>> Layouts;
    std::vector<com::Ptr<IQuilBase>> Things;
};

TEST_F(ReportConfigTest, ModelKeepsEachKindInItsList)
{
    struct Row {
        std::int32_t Type;
        bool Html;
    };
    for (const Row row : {Row{1062, true}, Row{1063, false}, Row{1065, false}}) {
        SCOPED_TRACE(row.Type);
        const auto config = Model->CreateNewObjectInternal(row.Type, false, true);
        ASSERT_TRUE(config);
        EXPECT_EQ(config->GetObjectType(), row.Type);
        EXPECT_TRUE(com::Query<IReportConfig>(config));
        EXPECT_EQ(bool(com::Query<IReportHTMLConfig>(config)), row.Html);
        EXPECT_EQ(bool(com::Query<IReportRTFConfig>(config)), !row.Html);
    }
    EXPECT_EQ(Model->GetReportConfigs()->GetCount(), 3);
}

TEST_F(ReportConfigTest, TextsAreLinesEndingInCrLf)
{
    auto* config = NewConfig(1062);
    config->SetConfig(QStringLiteral("A=1\nB=2\r\nC=3\rD=4\r\n"));
    EXPECT_EQ(config->GetConfig(), QStringLiteral("A=1\r\nB=2\r\nC=3\r\nD=4\r\n"));
    EXPECT_EQ(config->GetValue(QStringLiteral("b")), QStringLiteral("2")) << "names ignore case";
    config->SetValue(QStringLiteral("c"), QStringLiteral("30"));
    config->SetValue(QStringLiteral("E"), QStringLiteral("5"));
    config->SetValue(QStringLiteral("a"), QString());
    EXPECT_EQ(config->GetConfig(), QStringLiteral("B=2\r\nc=30\r\nD=4\r\nE=5\r\n"));
    config->SetConfig(QString());
    EXPECT_EQ(config->GetConfig(), QString());
}

TEST_F(ReportConfigTest, SelectionLinesParse)
{
    struct Row {
        const char* Line;
        std::vector<TReportConfigSelTOTPItem> Items;
    };
    const Row rows[] = {
        {"Entity.Name", {{"Entity", "Name", ""}}},
        {"Entity.Name.Value", {{"Entity", "Name", "Value"}}},
        {"Entity.Name.A.B", {{"Entity", "Name", "A.B"}}},
        {"NoFullStop", {}},
        {"Entity.", {{"Entity", "", ""}}},
    };
    auto* config = NewConfig(1062);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Line);
        config->SetSelectedOTPsAsText(QString::fromLatin1(row.Line));
        config->ParseSelection();
        const auto& items = config->GetSelectionItems();
        ASSERT_EQ(items.size(), row.Items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(items[i].ClassName, row.Items[i].ClassName);
            EXPECT_EQ(items[i].PropertyName, row.Items[i].PropertyName);
            EXPECT_EQ(items[i].Value, row.Items[i].Value);
        }
    }
}

TEST_F(ReportConfigTest, HtmlConfigStoresTheReportsSettings)
{
    Report->Title = QStringLiteral("Overview");
    Report->Depth = 3;
    Report->WorkSpace = Report->Offered[1];
    Report->FileName = QStringLiteral("index");
    Report->Path = QStringLiteral("/out");
    Report->Layout = Layouts[1];
    Report->StyleSheet = dynamic_cast<TThing*>(Layouts[1].get())->StyleSheets[1];
    Report->Selection = new TFakeSelection;
    Report->Selection->Class("Entity").Add("Name", "  ");
    Report->Selection->Class("Entity").Add("Caption", "Upper");
    Report->Selection->Class("Attribute").Add("Name");

    // The report's own stored properties (the base members first) come first.
    const QString properties = static_cast<IQuilBase*>(Report.get())->GetPropertiesText();
    ASSERT_TRUE(properties.endsWith(QStringLiteral("Title=Overview\r\nDepth=3\r\n")));
    auto* config = NewConfig(1062);
    config->SetConfig(QStringLiteral("Stale=1\r\n"));
    config->StoreFromReport(AsReport());
    // No extension: an empty value writes no line.
    EXPECT_EQ(config->GetConfig(),
              properties + QStringLiteral("WorkspaceID={6A400000-0000-0000-0000-0000000000B2}\r\n"
                                          "FileName=index\r\nPath=/out\r\n"
                                          "LayoutName=Plain\r\nCSSName=Dark\r\n"));
    EXPECT_EQ(config->GetSelectedOTPsAsText(),
              QStringLiteral("Entity.Name\r\nEntity.Caption.Upper\r\nAttribute.Name\r\n"));

    // Without workspace, layout and selection.
    Report->WorkSpace = nullptr;
    Report->Layout = nullptr;
    Report->StyleSheet = nullptr;
    Report->Selection = nullptr;
    config->StoreFromReport(AsReport());
    EXPECT_EQ(config->GetConfig(), properties + QStringLiteral("FileName=index\r\nPath=/out\r\n"));
    EXPECT_EQ(config->GetSelectedOTPsAsText(), QString());
}

TEST_F(ReportConfigTest, RtfConfigStoresItsOptions)
{
    Report->CellsShadow = true;
    for (std::int32_t type : {1063, 1065}) {
        SCOPED_TRACE(type);
        auto* config = NewConfig(type);
        config->StoreFromReport(AsReport());
        EXPECT_EQ(config->GetValue(QStringLiteral("CellsShadow")), QStringLiteral("1"));
        EXPECT_EQ(config->GetValue(QStringLiteral("FramesDrawing")), QStringLiteral("0"));
        EXPECT_EQ(config->GetValue(QStringLiteral("LayoutName")), QString());
    }
}

TEST_F(ReportConfigTest, ApplyingSetsPropertiesAndWorkspace)
{
    struct Row {
        const char* Line;
        IQuilBase* Expected;
    };
    IQuilBase* before = Report->Offered[0].get();
    const Row rows[] = {
        {"WorkspaceId={6A400000-0000-0000-0000-0000000000B2}", Report->Offered[1].get()},
        {"WORKSPACEID={6A400000-0000-0000-0000-0000000000B2}", Report->Offered[1].get()},
        {"WorkspaceId={6A400000-0000-0000-0000-0000000000FF}", before}, // no longer exists
        {"WorkspaceId=", before},
        {"Other=1", before},
    };
    auto* config = NewConfig(1062);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Line);
        Report->WorkSpace = Report->Offered[0];
        Report->FileName = QStringLiteral("keep");
        config->SetConfig(QStringLiteral("Title=Loaded\r\nDepth=7\r\nFileName= \r\nExtension=htm\r\n") +
                          QString::fromLatin1(row.Line));
        config->ApplyToReport(AsReport());
        EXPECT_EQ(Report->WorkSpace.get(), row.Expected);
        EXPECT_EQ(Report->Title, QStringLiteral("Loaded"));
        EXPECT_EQ(Report->Depth, 7);
        EXPECT_EQ(Report->FileName, QStringLiteral("keep")) << "a blank value changes nothing";
        EXPECT_EQ(Report->Extension, QStringLiteral("htm"));
    }
}

TEST_F(ReportConfigTest, ApplyingNeverFailsTowardsTheCaller)
{
    auto* config = NewConfig(1062);
    config->SetConfig(QStringLiteral("Title=Loaded\r\nWorkspaceId=not a guid\r\nPath=/never\r\n"));
    const int before = GlobalLog->GetCount();
    EXPECT_NO_THROW(config->ApplyToReport(AsReport()));
    ASSERT_EQ(GlobalLog->GetCount(), before + 1);
    EXPECT_EQ(GlobalLog->GetShortText(before),
              QStringLiteral("Loading of last settings for report generation failed."));
    EXPECT_EQ(GlobalLog->GetMessageType(before), 4);
    EXPECT_EQ(Report->Title, QStringLiteral("Loaded")) << "what was applied so far stays";
    EXPECT_EQ(Report->Path, QString());
}

TEST_F(ReportConfigTest, RtfOptionsAreOnOnlyForOne)
{
    struct Row {
        const char* Text;
        bool Shadow;
    };
    const Row rows[] = {{"CellsShadow=1", true},   {"cellsshadow=1", true},  {"CellsShadow=true", false},
                        {"CellsShadow=11", false}, {"CellsShadow=0", false}, {"", false}};
    auto* config = NewConfig(1065);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text);
        Report->CellsShadow = !row.Shadow;
        Report->FramesDrawing = true;
        config->SetConfig(QString::fromLatin1(row.Text));
        config->ApplyToReport(AsReport());
        EXPECT_EQ(Report->CellsShadow, row.Shadow);
        EXPECT_FALSE(Report->FramesDrawing);
    }
}

TEST_F(ReportConfigTest, HtmlLayoutAndStyleSheetComeFromThePackages)
{
    auto* html = NewConfig(1062);
    html->SetConfig(QStringLiteral("LayoutName=Plain\r\nCSSName=Dark\r\n"));
    html->ApplyLayout(AsReport());
    EXPECT_EQ(Report->Layout.get(), Layouts[1].get());
    EXPECT_EQ(Report->StyleSheet.get(), dynamic_cast<TThing*>(Layouts[1].get())->StyleSheets[1].get());

    // An unknown layout or style sheet changes nothing of its own.
    Report->StyleSheet = nullptr;
    html->SetConfig(QStringLiteral("LayoutName=Fancy\r\nCSSName=Dark\r\n"));
    html->ApplyLayout(AsReport());
    EXPECT_EQ(Report->Layout.get(), Layouts[0].get());
    EXPECT_FALSE(Report->StyleSheet);
    html->SetConfig(QStringLiteral("LayoutName=Missing\r\n"));
    html->ApplyLayout(AsReport());
    EXPECT_EQ(Report->Layout.get(), Layouts[0].get());

    // Only HTML configurations apply a layout.
    auto* rtf = NewConfig(1063);
    rtf->SetConfig(QStringLiteral("LayoutName=Plain\r\n"));
    rtf->ApplyLayout(AsReport());
    EXPECT_EQ(Report->Layout.get(), Layouts[0].get());
}

TEST_F(ReportConfigTest, ApplyingASelectionKeepsOnlyItsProperties)
{
    Report->Selection = new TFakeSelection;
    Report->Selection->Class("TestReport").Add("Title", "old");
    Report->Selection->Class("TestReport").Add("Depth");
    Report->Selection->Class("Gone").Add("Name");
    auto* config = NewConfig(1062);
    // A class that has no class definition is not added.
    config->SetSelectedOTPsAsText(QStringLiteral("TestReport.Title.new\r\nNoSuchClass.Name\r\n"));
    config->ApplySelection(AsReport());
    EXPECT_EQ(Report->Selection->Lines(), QStringList({"TestReport.Title=new"}));
}

TEST_F(ReportConfigTest, ASelectionIsCreatedOnlyForItems)
{
    auto* config = NewConfig(1062);
    config->SetSelectedOTPsAsText(QString());
    config->ApplySelection(AsReport());
    EXPECT_FALSE(Report->Selection);

    config->SetSelectedOTPsAsText(QStringLiteral("TestReport.Depth\r\n"));
    config->ApplySelection(AsReport());
    ASSERT_TRUE(Report->Selection);
    EXPECT_EQ(Report->Selection->Name, QStringLiteral("TestReport")) << "named after the report's class";
    EXPECT_EQ(Report->Selection->Lines(), QStringList({"TestReport.Depth="}));
}

TEST_F(ReportConfigTest, ConfigurationsSurviveXmlAndBinaryFiles)
{
    auto* html = NewConfig(1062);
    html->SetReportFactoryName(QStringLiteral("THTMLReportFactory"));
    html->SetConfig(QStringLiteral("Title=A <b> & \"c\"\r\nLayoutName=Plain\r\n"));
    html->SetSelectedOTPsAsText(QStringLiteral("Entity.Name\r\nEntity.Caption.x.y\r\n"));
    auto* pdf = NewConfig(1065);
    pdf->SetReportFactoryName(QStringLiteral("TRTFReportFactory"));
    pdf->SetConfig(QStringLiteral("CellsShadow=1\r\n"));

    const auto check = [&](TModel* loaded) {
        ASSERT_TRUE(loaded);
        const auto list = loaded->GetReportConfigs();
        ASSERT_EQ(list->GetCount(), 2);
        auto* loadedHtml = dynamic_cast<TReportHTMLConfig*>(com::Query<IQuilBase>(list->Get(0)).get());
        auto* loadedPdf = dynamic_cast<TReportPDFConfig*>(com::Query<IQuilBase>(list->Get(1)).get());
        ASSERT_TRUE(loadedHtml);
        ASSERT_TRUE(loadedPdf);
        EXPECT_EQ(loadedHtml->GetReportFactoryName(), html->GetReportFactoryName());
        EXPECT_EQ(loadedHtml->GetConfig(), html->GetConfig());
        EXPECT_EQ(loadedHtml->GetSelectedOTPsAsText(), html->GetSelectedOTPsAsText());
        // The selection items are rebuilt after loading.
        ASSERT_EQ(loadedHtml->GetSelectionItems().size(), 2u);
        EXPECT_EQ(loadedHtml->GetSelectionItems()[1].Value, QStringLiteral("x.y"));
        EXPECT_EQ(loadedPdf->GetConfig(), pdf->GetConfig());
        EXPECT_EQ(loadedPdf->GetReportFactoryName(), pdf->GetReportFactoryName());
    };

    const QString xmlFile = testsupport::TempPath(QStringLiteral("reports.zxl"));
    ASSERT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Model.get()), xmlFile));
    const auto lint = testsupport::XmlLint(xmlFile);
    EXPECT_TRUE(lint.accepted) << lint.output.toStdString();
    const auto fromXml = LoadModelXmlFile(nullptr, xmlFile);
    Kept.push_back(fromXml);
    check(dynamic_cast<TModel*>(fromXml.get()));

    const QString binaryFile = testsupport::TempPath(QStringLiteral("reports.zbl"));
    ASSERT_TRUE(SaveModelBinaryFile(static_cast<IQuilBaseSerializable*>(Model.get()), binaryFile));
    const auto fromBinary = LoadModelBinaryFile(nullptr, binaryFile);
    Kept.push_back(fromBinary);
    check(dynamic_cast<TModel*>(fromBinary.get()));
}

} // namespace

TEST_F(ReportConfigTest, TheModelSavesFindsAndLoadsAConfigurationPerReportKind)
{
    Report->Title = QStringLiteral("Sales overview");
    Report->Depth = 3;
    Report->Layout = Layouts[1];
    Model->SaveReportConfig(AsReport());
    Report->Title = QStringLiteral("Changed");
    Model->SaveReportConfig(AsReport());
    ASSERT_EQ(Model->GetReportConfigs()->GetCount(), 1) << "the second save updates the first configuration";
    const auto found = Model->FindReportConfig(QStringLiteral("TestReport"));
    ASSERT_TRUE(found);
    EXPECT_EQ(com::Query<IQuilBase>(found)->GetObjectType(), ReportConfigType::HTML);
    EXPECT_TRUE(found->GetConfig().contains(QStringLiteral("Title=Changed")));
    EXPECT_FALSE(Model->FindReportConfig(QStringLiteral("testreport"))) << "names are compared exactly";

    // RTF reports: the output format chooses between the RTF and the PDF configuration.
    Report->ObjectType = ReportObjectType::RTF;
    for (const auto& [format, type] :
         {std::pair{"RTF", ReportConfigType::RTF}, {"PDF", ReportConfigType::PDF}}) {
        Report->OutputFormat = QString::fromLatin1(format);
        Report->ConfigType = type;
        Model->SaveReportConfig(AsReport());
        const auto last =
            com::Query<IQuilBase>(Model->GetReportConfigs()->Get(Model->GetReportConfigs()->GetCount() - 1));
        EXPECT_EQ(last->GetObjectType(), type) << format;
    }
    EXPECT_EQ(Model->GetReportConfigs()->GetCount(), 3);

    Report->ObjectType = 1099;
    Report->ConfigType = 1099;
    try {
        Model->SaveReportConfig(AsReport());
        ADD_FAILURE() << "a report of another type was accepted";
    } catch (const EQuilInternalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Bad ObjectType 1099"));
    }
    EXPECT_EQ(Model->GetReportConfigs()->GetCount(), 3);

    // Back from a model file: the HTML report gets its settings again; layout only sets the layout.
    const QString file = testsupport::TempPath(QStringLiteral("report-configs.zxl"));
    ASSERT_TRUE(SaveModelXmlFile(static_cast<IQuilBaseSerializable*>(Model.get()), file));
    const auto loaded = LoadModelXmlFile(nullptr, file);
    Kept.push_back(loaded);
    auto* model = dynamic_cast<TModel*>(loaded.get());
    ASSERT_TRUE(model);
    Report->ObjectType = ReportObjectType::HTML;
    Report->ConfigType = ReportConfigType::HTML;
    Report->Title.clear();
    Report->Depth = 0;
    Report->Layout = nullptr;
    model->LoadReportConfig(QStringLiteral("TestReport"), AsReport(), true);
    EXPECT_EQ(Report->Layout, Layouts[1]);
    EXPECT_TRUE(Report->Title.isEmpty()) << "layout only applies no settings";
    model->LoadReportConfig(QStringLiteral("TestReport"), AsReport(), false);
    EXPECT_EQ(Report->Title, QStringLiteral("Changed"));
    EXPECT_EQ(Report->Depth, 3);
    Report->Title = QStringLiteral("kept");
    model->LoadReportConfig(QStringLiteral("OtherReport"), AsReport(), false);
    EXPECT_EQ(Report->Title, QStringLiteral("kept")) << "an unknown report class changes nothing";
}
