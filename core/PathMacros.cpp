#include "core/PathMacros.h"

#include "core/CurrentInstallation.h"
#include "core/PathTools.h"

#include <functional>
#include <vector>

namespace {

struct Macro {
    QLatin1StringView name;
    std::function<QString()> value;
};

const Macro kMacros[] = {
    {QLatin1StringView("[CURRENTUSERZMRDOCUMENTS]"),
     [] { return GetMyDocumentsFolder() + QStringLiteral("/Brinn Data Voruriz/"); }},
    {QLatin1StringView("[CURRENTUSERZMRAPPLICATIONDATA]"),
     [] { return GetAppDataFolder() + QStringLiteral("/Vexa Software/Brinn Data Voruriz/"); }},
    {QLatin1StringView("[ZMRVERSIONTYPEGUID]"),
     [] { return QStringLiteral("{DCB5CB9B-CF65-4350-86B5-285D246FC5AC}/"); }},
    {QLatin1StringView("[EXEDIR]"), [] { return GetExeDir(); }},
    {QLatin1StringView("[INSTALLATIONNAME]"), [] { return CurrentInstallation().Name + QLatin1Char('/'); }},
    {QLatin1StringView("[INSTALLATIONNUMBERDIR]"),
     [] { return QStringLiteral("Installation %1/").arg(CurrentInstallation().Number); }},
};

// A piece of the result: the path's own text, or a folder put in for a macro.
struct Piece {
    QString text;
    bool own;
};

} // namespace

QString ExpandPathMacros(const QString& path)
{
    std::vector<Piece> pieces{{path, true}};
    for (const Macro& macro : kMacros) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (!pieces[i].own) continue;
            const qsizetype at = pieces[i].text.indexOf(macro.name, 0, Qt::CaseInsensitive);
            if (at < 0) continue;
            const QString text = pieces[i].text;
            pieces[i].text = text.left(at);
            pieces.insert(pieces.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                          {Piece{macro.value(), false}, Piece{text.mid(at + macro.name.size()), true}});
            break;
        }
    }
    QString result;
    for (const Piece& piece : pieces)
        result += piece.own ? PathWithSlashes(piece.text) : piece.text;
    return result;
}
