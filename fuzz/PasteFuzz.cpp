// Transfer text of copy and paste (the clipboard's text) pasted into a diagram.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

namespace pastefuzz {

void Read(const QByteArray& input)
{
    const fuzzsupport::LiveObjectCheck check;
    fuzzsupport::PasteIntoNewModel(QString::fromUtf8(input));
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::XmlWords(seeds);
}

const bool registered =
    RegisterFuzzTarget({"paste", &fuzzsupport::StartPaste, &fuzzsupport::StopPaste, &Read, &Words});

} // namespace pastefuzz
