// Binary model files (.zbp, .zbl) as the program opens them.

#include "fuzz/FuzzEnvironment.h"
#include "fuzz/FuzzTarget.h"

#include "model/Base.h"
#include "model/persistence/FormatterBinary.h"

namespace modelbinaryfuzz {

void Read(const QByteArray& input)
{
    const QString path = fuzzsupport::InputFile(QStringLiteral("Fuzz.zbp"), input);
    const fuzzsupport::LiveObjectCheck check;
    fuzzsupport::ReadModelFile(path, [&path] { return LoadModelBinaryFile(nullptr, path); });
}

QByteArrayList Words(const std::vector<QByteArray>& seeds)
{
    return fuzzsupport::BinaryWords(seeds);
}

const bool registered = RegisterFuzzTarget(
    {"model_binary", &fuzzsupport::StartModelFiles, &fuzzsupport::StopModelFiles, &Read, &Words});

} // namespace modelbinaryfuzz
