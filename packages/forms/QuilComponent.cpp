#include "packages/forms/QuilComponent.h"

#include "core/QuilLog.h"

#include "platform/com/Guid.h"

namespace {

constexpr std::int32_t kFormLogCategory = 1010;

} // namespace

TQuilComponent::~TQuilComponent()
{
    // Children that live on elsewhere no longer find their path through this one.
    for (const auto& child : FComponents)
        if (child->FParent == this) child->FParent = nullptr;
}

TComponentPtr TQuilComponent::New(const QStringList& lines)
{
    auto component = std::make_shared<TQuilComponent>();
    component->FLines = lines;
    return component;
}

QString TQuilComponent::LineName(const QString& line)
{
    if (IsRawLine(line)) return line;
    const int equals = line.indexOf(QLatin1Char('='));
    return equals < 0 ? line : line.left(equals);
}

QString TQuilComponent::RawKey(const QString& line)
{
    // "raw:" and the character that opens the key.
    constexpr int kKeyStart = 5;
    const int close = line.indexOf(QLatin1Char('>'), kKeyStart);
    return close < 0 ? line.mid(kKeyStart) : line.mid(kKeyStart, close - kKeyStart);
}

int TQuilComponent::IndexOfLine(const QString& name) const
{
    for (int i = 0; i < FLines.size(); ++i)
        if (!IsRawLine(FLines[i]) && LineName(FLines[i]) == name) return i;
    return -1;
}

int TQuilComponent::IndexOfRawKey(const QString& key) const
{
    for (int i = 0; i < FLines.size(); ++i)
        if (IsRawLine(FLines[i]) && RawKey(FLines[i]) == key) return i;
    return -1;
}

QString TQuilComponent::Value(const QString& name) const
{
    const int index = IndexOfLine(name);
    return index < 0 ? QString() : FLines[index].mid(name.size() + 1);
}

void TQuilComponent::SetValue(const QString& name, const QString& value)
{
    const QString line = name + QLatin1Char('=') + value;
    const int index = IndexOfLine(name);
    if (index < 0)
        FLines.append(line);
    else
        FLines[index] = line;
}

QString TQuilComponent::OwnerPath() const
{
    if (HasLine(QStringLiteral("Owner"))) return Value(QStringLiteral("Owner"));
    return FParent ? FParent->FullPath() : QString();
}

QString TQuilComponent::FullPath() const
{
    const QString owner = OwnerPath();
    return owner.isEmpty() ? Name() : owner + QLatin1Char('.') + Name();
}

int TQuilComponent::Level() const
{
    return static_cast<int>(FullPath().count(QLatin1Char('.'))) + 1;
}

bool TQuilComponent::Matches(const TQuilComponent& other) const
{
    return Name() == other.Name() && OwnerPath() == other.OwnerPath();
}

TComponentPtr TQuilComponent::AddChild(const TComponentPtr& child)
{
    child->FParent = this;
    FComponents.push_back(child);
    return child;
}

void TQuilComponent::InsertChild(int index, const TComponentPtr& child)
{
    child->FParent = this;
    FComponents.insert(FComponents.begin() + index, child);
}

void TQuilComponent::SetChild(int index, const TComponentPtr& child)
{
    child->FParent = this;
    FComponents[static_cast<std::size_t>(index)] = child;
}

void TQuilComponent::AdoptChildren()
{
    for (const auto& child : FComponents)
        child->FParent = this;
}

bool TQuilComponent::HasDeletedChild(const QString& name) const
{
    for (const auto& deleted : FDeleted)
        if (deleted.Name == name) return true;
    return false;
}

void TQuilComponent::AddDeletedChild(const QString& name)
{
    FDeleted.push_back({name, QUuid::createUuid()});
}

TComponentPtr TQuilComponent::DeepCopy() const
{
    auto copy = New(FLines);
    for (const auto& deleted : FDeleted)
        copy->AddDeletedChild(deleted.Name);
    for (const auto& child : FComponents)
        copy->AddChild(child->DeepCopy());
    return copy;
}

QUuid TFormDefComponent::GetPackageGUID() const
{
    QUuid id;
    if (!FComponents.empty() &&
        com::TryParseGuid(FComponents.front()->Value(QStringLiteral("PackageGUID")), id))
        return id;
    GlobalLog->AddMessage(QStringLiteral("Package GUID can not be found out!"),
                          QStringLiteral("Component in form cannot be found in any package."),
                          kFormLogCategory, kLogWarning, 0, false);
    return QUuid();
}

void CollectComponents(const TComponentList& list, std::vector<TQuilComponent*>& out)
{
    for (const auto& component : list) {
        out.push_back(component.get());
        CollectComponents(component->Components(), out);
    }
}
