#include "scripting/runtime/TextStream.h"

#include "platform/rtl/CodePage.h"
#include "scripting/QuilAO.h"
#include "scripting/ThreadSaveDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// Indexed by code.
const std::array<const char*, 5> kEncodingNames = {"ANSI", "UTF8", "UCS2BE", "UCS2LE", "UTF8 without BOM"};

TTextStream* TextStreamOf(TQuilAO* object)
{
    return dynamic_cast<TTextStream*>(object);
}

bool IsFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    return info.exists() && !info.isDir();
}

// The text of a file, its encoding taken from its byte-order mark; 8-bit system code page without one.
QString ReadFileText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw QuilAO_Exception(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE)(bytes.mid(2));
    if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE)(bytes.mid(2));
    if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
    return rtl::FromAnsi(bytes);
}

// The folder part of a path: before the last separator; a root keeps its separator.
QString FolderOf(const QString& fileName)
{
    const qsizetype cut = std::max(fileName.lastIndexOf(u'/'), fileName.lastIndexOf(u'\\'));
    if (cut < 0) return QString();
    return cut == 0 ? fileName.left(1) : fileName.left(cut);
}

} // namespace

QString TTextStream::EncodingName(std::int32_t encoding)
{
    if (encoding < 0 || encoding >= static_cast<std::int32_t>(kEncodingNames.size())) encoding = Utf8;
    return QString::fromLatin1(kEncodingNames[static_cast<std::size_t>(encoding)]);
}

std::int32_t TTextStream::EncodingCode(const QString& name)
{
    for (std::size_t i = 0; i < kEncodingNames.size(); ++i)
        if (name.compare(QLatin1String(kEncodingNames[i]), Qt::CaseInsensitive) == 0)
            return static_cast<std::int32_t>(i);
    return Utf8;
}

void* TTextStream::GetInterface(const IID& iid)
{
    if (void* p = com::FindInterface<ITextStream>(this, iid)) return p;
    if (void* p = com::FindInterface<ITextStreamLines>(this, iid)) return p;
    return TQuilAOScripting::GetInterface(iid);
}

QString TTextStream::GetText()
{
    QString text;
    for (const QString& line : FLines)
        text += line + kCrLf;
    return text;
}

void TTextStream::SetText(const QString& value)
{
    FLines.clear();
    const QString text = value.left(value.indexOf(QChar(0)));
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n' && c != QChar(0x2028)) continue;
        FLines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') ++i;
        start = i + 1;
    }
    if (start < n) FLines.append(text.mid(start));
}

void TTextStream::Write(const QString& text)
{
    if (FLines.isEmpty())
        FLines.append(text);
    else
        FLines.last() += text;
}

void TTextStream::ChangeTextCase(std::int32_t textCase)
{
    if (textCase != 1 && textCase != 2) return;
    QByteArray text = rtl::ToAnsi(GetText());
    for (char& c : text) {
        if (textCase == 1 && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (textCase == 2 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    SetText(rtl::FromAnsi(text));
}

void TTextStream::LoadFromFile(const QString& fileName)
{
    SetText(ReadFileText(fileName));
}

bool TTextStream::WriteFile(std::int32_t encoding)
{
    QByteArray bytes;
    switch (encoding) {
    case Ansi:
        bytes = rtl::ToAnsi(GetText());
        break;
    case Utf8:
        // With no lines the mark stands on a line of its own.
        bytes = "\xEF\xBB\xBF" + (FLines.isEmpty() ? kCrLf.toUtf8() : GetText().toUtf8());
        break;
    case Utf8WithoutBom:
        bytes = GetText().toUtf8();
        break;
    case Ucs2LE:
        bytes = "\xFF\xFE" + QStringEncoder(QStringEncoder::Utf16LE)(GetText());
        break;
    default:
        // What a UCS2BE file should hold is open: nothing is written.
        return IsFile(FFileName);
    }
    QSaveFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit() && IsFile(FFileName);
}

bool TTextStream::SaveToFile(bool ansiOnly)
{
    try {
        if (FOverwriteWarning && IsFile(FFileName) && !ConfirmOverwrite(FFileName)) return false;
        return WriteFile(ansiOnly ? Ansi : FEncoding);
    } catch (const std::exception&) {
        return false;
    }
}

bool TTextStream::AppendToFile(bool ansiOnly)
{
    try {
        if (IsFile(FFileName)) {
            const QString appended = GetText();
            SetText(ReadFileText(FFileName));
            SetText(GetText() + appended);
        }
    } catch (const std::exception&) {
        return false;
    }
    const bool warning = FOverwriteWarning;
    FOverwriteWarning = false;
    const bool saved = SaveToFile(ansiOnly);
    FOverwriteWarning = warning;
    return saved;
}

bool TTextStream::CheckFile()
{
    const QString folder = FolderOf(FFileName);
    const bool folderExists = !folder.isEmpty() && QFileInfo(folder).isDir();
    bool result = true;
    if (FFileName.isEmpty() || (!folderExists && !FForceDirectories)) {
        // No file dialog can be shown here: the choice counts as cancelled.
        result = false;
    }
    if (FFileName.isEmpty())
        throw QuilAO_Exception(
            QStringLiteral("Error on calling function TextStream.Save.\n\rFile name is empty."));
    if (FForceDirectories && !folderExists && (folder.isEmpty() || !QDir().mkpath(folder)))
        throw QuilAO_Exception(QStringLiteral("Unable to create directory \"%1\".").arg(folder));
    return result;
}

bool ConfirmOverwrite(const QString& fileName)
{
    const QString msg =
        QStringLiteral("File \"%1\" already exists. Do you want to overwrite it?").arg(fileName);
    return ThreadSafeMessageDlg(msg, rtl::MsgDlgType::Warning, rtl::mbYes | rtl::mbNo, 0) == rtl::mrYes;
}

// --- members ---

namespace {

QString TextArg(rScriptingParams& call)
{
    return QuilAOVariantText(call.Params[0]);
}

template <bool (TTextStream::*Save)(bool), bool AnsiOnly>
void SaveHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOBooleanValue((TextStreamOf(call.Object)->*Save)(AnsiOnly));
}

void CheckFileHandler(TQuilAOFactory*, rScriptingParams& call, QuilAOVariant& result)
{
    result = QuilAOBooleanValue(TextStreamOf(call.Object)->CheckFile());
}

void WideProperty(TQuilAOMemberRegistrar& r, const QString& name, const QString& guid,
                  QString (TTextStream::*getter)(), void (TTextStream::*setter)(const QString&))
{
    r.Property(name, guid, QuilAOType::WideString)
        .GetMethod([getter](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue((TextStreamOf(object)->*getter)());
        })
        .SetMethod([setter](TQuilAO* object, const QuilAOVariant& value) {
            (TextStreamOf(object)->*setter)(QuilAOVariantText(value));
        });
}

void BooleanProperty(TQuilAOMemberRegistrar& r, const QString& name, const QString& guid,
                     bool (TTextStream::*getter)(), void (TTextStream::*setter)(bool))
{
    r.Property(name, guid, QuilAOType::Boolean)
        .GetMethod([getter](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOBooleanValue((TextStreamOf(object)->*getter)());
        })
        .SetMethod([setter](TQuilAO* object, const QuilAOVariant& value) {
            (TextStreamOf(object)->*setter)(value.BooleanValue());
        });
}

} // namespace

void TTextStreamFactory::RegisterMembers(TQuilAOFactory* target, bool inherited)
{
    Inherited::RegisterMembers(target, true);
    using namespace QuilAOType;
    TQuilAOMemberRegistrar r(target, inherited, StaticClass().ClassName());
    r.Function("SaveToFile", "{1D5F1280-D0B5-475E-886F-558875C50C69}",
               &SaveHandler<&TTextStream::SaveToFile, false>);
    r.Function("SaveToANSIFile", "{18BA40DD-A18B-4FAB-8E3E-A7C2FAE95A58}",
               &SaveHandler<&TTextStream::SaveToFile, true>);
    r.Function("CheckFile", "{A596A9B9-0CD9-4C80-828E-6302BFB1D8E5}", &CheckFileHandler);
    r.Function("AppendToFile", "{C9015E8B-D799-4572-AFA5-0DDA46457A4B}",
               &SaveHandler<&TTextStream::AppendToFile, false>);
    r.Procedure(
         "WriteLine", "{E45FC4E0-73CC-413A-858A-7D4EBFD136FA}",
         [](TQuilAOFactory*, rScriptingParams& call) { TextStreamOf(call.Object)->WriteLine(TextArg(call)); })
        .Param("Text", WideString);
    r.Procedure(
         "Write", "{1C740C07-703A-4449-B6A4-56A9B5706A90}",
         [](TQuilAOFactory*, rScriptingParams& call) { TextStreamOf(call.Object)->Write(TextArg(call)); })
        .Param("Text", WideString);
    r.Procedure("LoadFromFile", "{9239C6D3-38FE-44FE-A797-7EAEBD579C03}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    TextStreamOf(call.Object)->LoadFromFile(TextArg(call));
                })
        .Param("FileName", WideString);
    r.Procedure("Clear", "{B249E70F-2583-4BFA-9589-0D4FC096254E}",
                [](TQuilAOFactory*, rScriptingParams& call) { TextStreamOf(call.Object)->Clear(); });
    r.Procedure("ChangeTextCase", "{195AD9DC-7A23-417C-B314-06B44C95CD6A}",
                [](TQuilAOFactory*, rScriptingParams& call) {
                    TextStreamOf(call.Object)->ChangeTextCase(call.Params[0].IntValue);
                })
        .Param("TextCase", Integer);
    // The file name is carried as wide text both ways.
    r.Property("FileName", "{3FB2A9DA-DF75-4AB7-91D8-E67DB6AA518E}", String)
        .Caption("File Name")
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(TextStreamOf(object)->GetFileName());
        })
        .SetMethod([](TQuilAO* object, const QuilAOVariant& value) {
            TextStreamOf(object)->SetFileName(QuilAOVariantText(value));
        });
    r.Property("Text", "{0433F8AE-16F5-4EB7-B505-375D0A7A7B77}", WideString)
        .Caption("Text")
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOWideStringValue(TextStreamOf(object)->GetText());
        })
        .SetMethod([](TQuilAO* object, const QuilAOVariant& value) {
            TextStreamOf(object)->SetText(QuilAOVariantText(value));
        });
    BooleanProperty(r, "ForceDirectories", "{337CC62F-8042-438F-B6A7-B30A50284D3B}",
                    &TTextStream::GetForceDirectories, &TTextStream::SetForceDirectories);
    WideProperty(r, "SaveDialogDefaultExt", "{7C5AFC84-4314-44E4-B77A-621EB7CD18AA}",
                 &TTextStream::GetSaveDialogDefaultExt, &TTextStream::SetSaveDialogDefaultExt);
    WideProperty(r, "SaveDialogInitialDir", "{AEB6DD1F-737A-43D3-9664-BBB068F41309}",
                 &TTextStream::GetSaveDialogInitialDir, &TTextStream::SetSaveDialogInitialDir);
    WideProperty(r, "SaveDialogFilter", "{1AF820A5-4177-4361-B15D-9AE6527A47DC}",
                 &TTextStream::GetSaveDialogFilter, &TTextStream::SetSaveDialogFilter);
    r.Property("Encoding", "{53B8B35C-0230-4CF9-B7C3-250C55E636AC}", String)
        .Caption("Encoding")
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOStringValue(TTextStream::EncodingName(TextStreamOf(object)->GetEncoding()));
        })
        .SetMethod([](TQuilAO* object, const QuilAOVariant& value) {
            TextStreamOf(object)->SetEncoding(TTextStream::EncodingCode(QuilAOVariantText(value)));
        });
    r.Property("OverwriteWarning", "{E9308858-04FC-4024-9034-26D88106FDF5}", Boolean)
        .Caption("OverwriteWarning")
        .Attributes({1})
        .GetMethod([](TQuilAO* object, QuilAOVariant& value) {
            value = QuilAOBooleanValue(TextStreamOf(object)->GetOverwriteWarning());
        })
        .SetMethod([](TQuilAO* object, const QuilAOVariant& value) {
            TextStreamOf(object)->SetOverwriteWarning(value.BooleanValue());
        });
}
