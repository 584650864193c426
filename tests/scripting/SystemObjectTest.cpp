// The script object "System" as scripts use it.

#include "RuntimeObjectFixture.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTemporaryDir>

using namespace enginetest;

namespace {

class SystemObjectTest : public RuntimeObjectTest {};

struct ObjectCase {
    const char* Script;
    const char* Expected;
};

TEST_F(SystemObjectTest, CreateObjectKnowsItsClassesByExactName)
{
    const ObjectCase cases[] = {
        {"System.CreateObject('Log').Information('from a script'); return 'logged';", "logged"},
        {"return String(System.CreateObject('TextStream').Encoding);", "UTF8"},
        {"return String(System.CreateObject('DialogParams').DialogIndex);", "0"},
        {"System.CreateObject('log'); return 'created';", "error: Can't create object of Class \"log\"!"},
        {"System.CreateObject('Nothing'); return 'created';",
         "error: Can't create object of Class \"Nothing\"!"},
        {"System.CreateObject('StringList'); return 'created';",
         "error: Class \"StringList\" is not available in this version."},
    };
    for (const ObjectCase& c : cases)
        EXPECT_THAT(Run(QString::fromUtf8(c.Script)).toStdString(), ::testing::HasSubstr(c.Expected))
            << c.Script;
}

TEST_F(SystemObjectTest, GetInterfaceRefusesNamesOutsideItsTable)
{
    EXPECT_THAT(Run("System.GetInterface('Models'); return 'found';").toStdString(),
                ::testing::HasSubstr("error: Interface \"Models\" does not exist."));
}

TEST_F(SystemObjectTest, GetInterfaceAnswersTheHooksOfHigherFolders)
{
    QuilAOSystemServices().GetActiveModel = [] { return com::Ptr<IDispatch>(); };
    EXPECT_EQ(Run("var m = System.GetInterface('Model'); return String(m == null);"), QStringLiteral("true"));
    QuilAOSystemServices().GetActiveModel = nullptr;
    EXPECT_THAT(Run("System.GetInterface('Model'); return 'found';").toStdString(),
                ::testing::HasSubstr("not available"));
}

struct DialogCase {
    const char* Call;
    int Answer;
    rtl::MsgDlgType Type;
    rtl::MsgDlgButtons Buttons;
};

TEST_F(SystemObjectTest, ShowMessageDialogTurnsTheMaskIntoButtonsAndAnswersThePressedOne)
{
    const DialogCase cases[] = {
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 3, 3)", rtl::mrNo, rtl::MsgDlgType::Confirmation,
         rtl::mbYes | rtl::mbNo},
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 1, 4)", rtl::mrOk, rtl::MsgDlgType::Error, rtl::mbOK},
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 2, 0)", rtl::mrOk, rtl::MsgDlgType::Information, 0},
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 2, 2048)", rtl::mrOk, rtl::MsgDlgType::Information, 0},
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 2, 2048 + 1024)", rtl::mrOk,
         rtl::MsgDlgType::Information, rtl::mbHelp},
        {"System.ShowMessageDialog(1, 'Cap', 'Sure?', 2, -1)", rtl::mrOk, rtl::MsgDlgType::Information, 0},
    };
    for (const DialogCase& c : cases) {
        Port->ClearAsked();
        Port->PushAnswer(c.Answer);
        EXPECT_EQ(Run(QStringLiteral("return String(%1);").arg(QString::fromUtf8(c.Call))),
                  QString::number(c.Answer))
            << c.Call;
        const auto asked = Port->Asked();
        ASSERT_EQ(asked.size(), 1u) << c.Call;
        EXPECT_EQ(asked[0].text, QStringLiteral("Sure?"));
        EXPECT_EQ(asked[0].type, c.Type) << c.Call;
        EXPECT_EQ(asked[0].buttons, c.Buttons) << c.Call;
    }
}

TEST_F(SystemObjectTest, ShowMessageDialogScriptReadsItsParamsAndLeavesThemUnchanged)
{
    Port->PushAnswer(rtl::mrYes);
    EXPECT_EQ(Run("var p = System.CreateObject('DialogParams');"
                  "p.Msg = 'Go on?'; p.DlgType = 3; p.Buttons = 3; p.Caption = 'C'; p.ScriptName = 'S';"
                  "var r = System.ShowMessageDialogScript(p);"
                  "return r + ',' + p.Msg + ',' + p.Buttons + ',' + p.ScriptName;"),
              QStringLiteral("6,Go on?,3,S"));
    ASSERT_EQ(Port->Asked().size(), 1u);
    EXPECT_EQ(Port->Asked()[0].buttons, rtl::mbYes | rtl::mbNo);
    EXPECT_THAT(
        Run("System.ShowMessageDialogScript(System.CreateObject('Log')); return 'shown';").toStdString(),
        ::testing::HasSubstr("error:"));
}

TEST_F(SystemObjectTest, FileExistsIsTrueForFilesOnly)
{
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("a.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString script =
        QStringLiteral("return [System.FileExists('%1'), System.FileExists('%2'), "
                       "System.FileExists('%3')].join();")
            .arg(dir.filePath(QStringLiteral("a.txt")), dir.path(), dir.filePath(QStringLiteral("b.txt")));
    EXPECT_EQ(Run(script), QStringLiteral("true,false,false"));
}

TEST_F(SystemObjectTest, MembersOfLaterSubsystemsSayTheyAreNotAvailable)
{
    for (const char* call : {"System.CreateForm()", "System.CreateForm('F', 'Caption', 10, 20)",
                             "System.LoadZMR2Model('m.kwx')", "System.RefreshModel(null)"})
        EXPECT_THAT(Run(QStringLiteral("%1; return 'ran';").arg(QString::fromUtf8(call))).toStdString(),
                    ::testing::HasSubstr("not available"))
            << call;
}

TEST_F(SystemObjectTest, RegisteredInterfacesAreNamedItemsAndALaterOneReplacesItsName)
{
    const com::Ptr<IDispatch> dispatch = CreateQuilAOSystem();
    auto* system = dynamic_cast<TQuilAOSystem*>(dispatch.get());
    ASSERT_NE(system, nullptr);
    const com::Ptr<IDispatch> first = system->CreateObject(QStringLiteral("Log"));
    const com::Ptr<IDispatch> second = system->CreateObject(QStringLiteral("TextStream"));
    system->RegisterInterface(first.get(), QStringLiteral("Extra"));
    system->RegisterInterface(second.get(), QStringLiteral("Other"));
    system->RegisterInterface(second.get(), QStringLiteral("Extra"));
    ASSERT_EQ(system->GetNamedItemCount(), 2);
    QString name;
    com::Ptr<IUnknown> item;
    bool global = true;
    system->GetNamedItem(0, name, item, global);
    EXPECT_EQ(name, QStringLiteral("Extra"));
    EXPECT_EQ(item.get(), static_cast<IUnknown*>(second.get()));
    EXPECT_FALSE(global);
    EXPECT_EQ(system->CreatedObjectCount(), 2);
}

TEST_F(SystemObjectTest, EachSystemObjectTakesTheNextNumber)
{
    const com::Ptr<IDispatch> a = CreateQuilAOSystem();
    const com::Ptr<IDispatch> b = CreateQuilAOSystem();
    EXPECT_EQ(dynamic_cast<TQuilAOSystem*>(b.get())->GetNumber(),
              dynamic_cast<TQuilAOSystem*>(a.get())->GetNumber() + 1);
}

} // namespace
