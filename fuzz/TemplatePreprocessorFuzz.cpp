// Internal-script templates of packages, turned into JScript by the template preprocessor.

#include "fuzz/FuzzTarget.h"

#include "packages/TemplatePreprocessor.h"

namespace templatepreprocessorfuzz {

void Read(const QByteArray& input)
{
    TScriptParser parser;
    parser.SetText(QString::fromUtf8(input));
    parser.Preprocess();
    for (int i = 0; i < parser.Codes().Count(); ++i)
        parser.Codes().Items(i).GetText();
}

// The directives and the words the preprocessor looks for.
QByteArrayList Words(const std::vector<QByteArray>&)
{
    return {"#import",   "#require", "#if",      "#else", "#endif;", "#script", "#endscript", "#proc",
            "#endproc;", "#forall",  "#call",    "<@",    "@>",      "@",       "<%",         "%>",
            "language",  "=JScript", "VBScript", "\r\n",  "\n",      "\r\n",    "/*",         "*/",
            "//",        "Entity.",  "Name",     "(",     ")",       ";",       ",",          "."};
}

const bool registered = RegisterFuzzTarget({"template_preprocessor", nullptr, nullptr, &Read, &Words});

} // namespace templatepreprocessorfuzz
