#include "model/copy/ClipboardCopy.h"

#include "core/ClipboardText.h"
#include "model/Base.h"
#include "model/RootBase.h"

#include <optional>
#include <utility>

namespace {

const QString kPasteStepCaption = QStringLiteral("Paste from clipboard");

com::Ptr<IExternalCopyManager> ExternalCopyManagerOf(IQuilBase* root)
{
    const auto copySupport = com::Query<IRootCopySupport>(root);
    return copySupport ? copySupport->CreateExternalCopyManager() : nullptr;
}

TClipboardPasteResult Paste(IQuilBase* target, std::optional<std::pair<std::int32_t, std::int32_t>> at)
{
    if (!target) return TClipboardPasteResult::NothingToPaste;
    const QString text = ReadClipboardTextByFormatName(ExternalClipboardFormatName());
    if (text.isEmpty()) return TClipboardPasteResult::NothingToPaste;
    const auto root = target->GetRoot();
    const auto manager = ExternalCopyManagerOf(root ? root.get() : target);
    if (!manager) return TClipboardPasteResult::Failed;

    const auto internal = com::Query<_IQuilBaseInternal>(target);
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    if (history) history->BeginStep(target->GetId(), kPasteStepCaption);
    try {
        if (at)
            manager->PasteFromTextAt(target, at->first, at->second, text);
        else
            manager->PasteFromText(target, text);
    } catch (...) {
        // Keeps what was pasted undoable and later changes out of the step.
        if (history) history->EndStep();
        throw;
    }
    const bool failed = manager->GetFailed();
    if (history) {
        if (failed)
            history->CancelStep();
        else
            history->EndStep();
    }
    return failed ? TClipboardPasteResult::Failed : TClipboardPasteResult::Pasted;
}

} // namespace

QString ExternalClipboardFormatName()
{
    return QStringLiteral("VUZ_External");
}

QString CopyObjectsToClipboard(IQuilBase* root, const std::vector<IQuilBase*>& objects)
{
    const auto manager = ExternalCopyManagerOf(root);
    if (!manager) return QString();
    for (IQuilBase* object : objects)
        manager->AddObject(object);
    const QString text = manager->CopyToText();
    if (!text.isEmpty()) WriteClipboardTextByFormatName(text, ExternalClipboardFormatName(), true);
    return text;
}

TClipboardPasteResult PasteObjectsFromClipboard(IQuilBase* target)
{
    return Paste(target, std::nullopt);
}

TClipboardPasteResult PasteObjectsFromClipboardAt(IQuilBase* target, std::int32_t x, std::int32_t y)
{
    return Paste(target, std::make_pair(x, y));
}
