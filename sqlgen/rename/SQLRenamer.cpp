#include "sqlgen/rename/SQLRenamer.h"

#include "core/LockManager.h"
#include "core/QuilException.h"
#include "core/QuilList.h"
#include "model/Base.h"
#include "model/HistoryManagerIntf.h"
#include "model/Model.h"
#include "model/RootBaseIntf.h"
#include "physical/PERIntf.h"
#include "platform/com/Guid.h"
#include "scripting/QuilAO.h"
#include "scripting/QuilAOFactory.h"

#include <QHash>

namespace {

const QString kRefactoring = QStringLiteral("Refactoring");
// The key of the engine's undo steps.
const GUID kRefactoringStep = com::Guid("{5B0F7E2C-3A41-4C8D-9E6B-2D7A1C4F8B90}");

com::Ptr<IPERRenamerLog> RenamerLogOf(IQuilBase* model)
{
    const auto physical = com::Query<IPERModel>(model);
    return physical ? physical->GetRenamerLog() : nullptr;
}

com::Ptr<IQuilList> AllObjectsOf(IQuilBase* model)
{
    const auto registry = com::Query<IObjectRegistry>(model);
    return registry ? registry->GetAllObjects() : nullptr;
}

// Per token of the lexer: whether it is SQL code, not inside a string literal or a comment, where
// an old name is text and must stay as written. Quoted names are code.
std::vector<bool> CodeTokens(const TSQLTokens& tokens)
{
    enum { Code, String, LineComment, BlockComment } state = Code;
    std::vector<bool> code(tokens.size(), false);
    const auto textAt = [&](std::size_t i) { return i < tokens.size() ? tokens[i]->GetText() : QString(); };
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QString text = tokens[i]->GetText();
        switch (state) {
        case Code:
            if (text == QLatin1String("'")) {
                state = String;
            } else if (text == QLatin1String("-") && textAt(i + 1) == QLatin1String("-")) {
                state = LineComment;
                ++i;
            } else if (text == QLatin1String("/") && textAt(i + 1) == QLatin1String("*")) {
                state = BlockComment;
                ++i;
            } else {
                code[i] = true;
            }
            break;
        case String:
            if (text == QLatin1String("'")) state = Code;
            break;
        case LineComment:
            // The real line breaks, not the backslash pairs of the delimiter list.
            if (text == QStringLiteral("\n") || text == QStringLiteral("\r")) state = Code;
            break;
        case BlockComment:
            if (text == QLatin1String("*") && textAt(i + 1) == QLatin1String("/")) {
                state = Code;
                ++i;
            }
            break;
        }
    }
    return code;
}

} // namespace

// ---- rename sources ----------------------------------------------------------------------------

void* TSQLRenamerItem::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLRenamerItem>(this, iid);
}

// ---- SQL-code properties with proposals --------------------------------------------------------

void* TSQLRenamerClientProperty::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLRenamerClientProperty>(this, iid);
}

TSQLRenamerClientProperty::~TSQLRenamerClientProperty()
{
    if (FLexer) FLexer->Clear();
}

com::Ptr<IQuilBase> TSQLRenamerClientProperty::GetObject()
{
    return com::Query<IQuilBase>(FObject);
}

void TSQLRenamerClientProperty::SetObject(IQuilBase* object)
{
    FObject = object;
}

void TSQLRenamerClientProperty::Apply()
{
    if (!FLexer) return;
    const QString result = FLexer->GetResultText();
    if (FLexer->GetSourceText() == result) return;
    const auto object = GetObject();
    const auto scripting = com::Query<IQuilAO>(object);
    const auto extended = com::Query<IQuilAOExt>(object);
    if (!scripting || !extended || !extended->SupportsProperty(FPropertyName))
        throw EQuilException(
            QStringLiteral("The object \"%1\" has no property \"%2\": the renamed SQL text was not written.")
                .arg(object ? object->GetName() : QString(), FPropertyName));
    // Announced first, so an open undo step keeps the text as it was.
    object->BeforeChange(kChangeModify);
    scripting->SetPropertyValueByName(FPropertyName, QuilAOWideStringValue(result));
}

bool TSQLRenamerClientProperty::IsEditable()
{
    const auto object = GetObject();
    if (!object) return false;
    const auto root = com::Query<IQuilRootBase>(object->GetRoot());
    const auto locks = root ? root->QueryMessageSender() : nullptr;
    // A reserved model counts as a lock of every object.
    return !(locks && locks->IsObjectLocked(object->GetId()));
}

// ---- the engine --------------------------------------------------------------------------------

TSQLRenamer::TSQLRenamer(IQuilBase* model) : FModel(model) {}

TSQLRenamer::~TSQLRenamer()
{
    FClientProperties.clear();
    FItems.clear();
}

void* TSQLRenamer::GetInterface(const IID& iid)
{
    return com::FindInterface<ISQLRenamer>(this, iid);
}

com::Ptr<IQuilBase> TSQLRenamer::GetModel()
{
    return com::Query<IQuilBase>(FModel);
}

com::Ptr<IQuilBase> TSQLRenamer::FindObject(const QUuid& id)
{
    const auto all = AllObjectsOf(GetModel().get());
    return all ? com::Query<IQuilBase>(all->GetById(id)) : nullptr;
}

void TSQLRenamer::LoadItems()
{
    const auto log = RenamerLogOf(GetModel().get());
    for (std::int32_t i = 0; log && i < log->GetCount(); ++i) {
        const QUuid id = log->GetId(i);
        const auto object = FindObject(id);
        if (!object) continue;
        com::Ptr<ISQLRenamerItem> item(new TSQLRenamerItem());
        item->SetOriginName(log->GetName(i));
        item->SetObjectId(id);
        item->SetCurrentName(object->GetName());
        item->SetObjectType(object->GetObjectType());
        item->SetObjectTypeCaption(object->GetObjectTypeName());
        FItems.push_back(item);
    }
    RefreshClientProperties();
}

void TSQLRenamer::RemoveUnchangedItems()
{
    const auto log = RenamerLogOf(GetModel().get());
    for (auto i = FItems.size(); i-- > 0;) {
        if (FItems[i]->GetCurrentName() != FItems[i]->GetOriginName()) continue;
        if (log) log->DeleteById(FItems[i]->GetObjectId());
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TSQLRenamer::RefreshClientProperties()
{
    FClientProperties.clear();
    const auto model = GetModel();
    // The names the objects have now, looked up once for the scan.
    FScanNames.clear();
    for (const auto& item : FItems)
        if (const auto object = FindObject(item->GetObjectId()))
            FScanNames.insert(item->GetObjectId(), object->GetName());
    if (com::Query<IPERSQLPropertiesSupport>(model)) ScanObject(model.get());
    const auto all = AllObjectsOf(model.get());
    for (int i = 0; all && i < all->GetCount(); ++i) {
        const auto object = com::Query<IQuilBase>(all->Get(i));
        if (object && !com::SameObject(object.get(), model.get()) &&
            com::Query<IPERSQLPropertiesSupport>(object))
            ScanObject(object.get());
    }
}

void TSQLRenamer::ScanObject(IQuilBase* object)
{
    const auto properties = com::Query<IPERSQLPropertiesSupport>(object);
    const std::int32_t count = properties->GetSQLPropertyCount();
    std::vector<QString> upperOrigins;
    for (const auto& item : FItems)
        upperOrigins.push_back(item->GetOriginName().toUpper());
    for (std::int32_t i = 1; i <= count; ++i) {
        QString value;
        properties->GetSQLPropertyValue(i, value);
        const QString upper = value.toUpper();
        for (std::size_t s = 0; s < FItems.size(); ++s) {
            const auto& item = FItems[s];
            if (!item->GetChecked() || !upper.contains(upperOrigins[s])) continue;
            QString name;
            properties->GetSQLPropertyName(i, name);
            const auto lexer = CreateFastLexer(value);
            lexer->ApplyFirstAlternatives();
            lexer->NextSuggestion();
            // The lexer proposes for every checked source at once: when it found nothing, no other
            // source can find more.
            if (!lexer->GetCurrentToken()) {
                lexer->Clear();
                break;
            }
            com::Ptr<ISQLRenamerClientProperty> property(new TSQLRenamerClientProperty());
            property->SetOriginalText(value);
            property->SetPropertyName(name);
            property->SetLexer(lexer.get());
            property->SetNewText(lexer->GetSuggestedText());
            property->SetSuggestedText(property->GetNewText());
            property->SetObject(object);
            FClientProperties.push_back(property);
            break;
        }
    }
}

com::Ptr<ISQLLexParser> TSQLRenamer::CreateFastLexer(const QString& text)
{
    com::Ptr<ISQLLexParser> lexer(new TSQLLexParser());
    lexer->SetText(text);
    ProposeNames(lexer.get());
    return lexer;
}

bool TSQLRenamer::ProposeNames(ISQLLexParser* lexer)
{
    if (!lexer->Parse()) return false;
    const TSQLTokens& tokens = lexer->GetTokens();
    const std::vector<bool> code = CodeTokens(tokens);
    // The checked sources by their origin names, in list order.
    QHash<QString, std::vector<ISQLRenamerItem*>> sources;
    for (const auto& item : FItems)
        if (item->GetChecked()) sources[item->GetOriginName()].push_back(item.get());
    for (auto t = tokens.size(); t-- > 0;) {
        const auto word = com::Query<ISQLToken>(tokens[t]);
        if (!word || !code[t]) continue;
        const auto found = sources.constFind(word->GetText());
        if (found == sources.constEnd()) continue;
        for (ISQLRenamerItem* item : *found) {
            if (!word->AcceptsItem(item)) continue;
            const auto name = FScanNames.constFind(item->GetObjectId());
            if (name != FScanNames.constEnd()) word->AddAlternative(*name);
        }
    }
    return true;
}

void TSQLRenamer::ApplyAll(const TSQLRenamerClientProperties& properties)
{
    const auto model = GetModel();
    const auto internal = BaseInternal(model.get());
    const auto history = internal ? internal->GetHistoryManager() : nullptr;
    InUndoStep(history.get(), kRefactoringStep, kRefactoring, [&] {
        for (const auto& property : properties)
            property->Apply();
    });
}
