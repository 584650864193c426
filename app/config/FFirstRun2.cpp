#include "app/config/FFirstRun2.h"

#include "platform/rtl/UiPort.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

bool NameTaken(const std::vector<TInstallation>& candidates, const QString& name)
{
    for (const TInstallation& c : candidates)
        if (c.Name.trimmed().compare(name.trimmed(), Qt::CaseInsensitive) == 0) return true;
    return false;
}

} // namespace

QString ProposeInstallationName(const std::vector<TInstallation>& candidates)
{
    const QString standard = QStringLiteral("Standard Installation");
    if (!NameTaken(candidates, standard)) return standard;
    // One of the first candidates + 2 numbers is always free.
    for (int n = 2;; ++n) {
        const QString name = QStringLiteral("%1 %2").arg(standard).arg(n);
        if (!NameTaken(candidates, name)) return name;
    }
}

TFFirstRun2::TFFirstRun2(const std::vector<TInstallation>& candidates, int choice, QWidget* parent)
    : QDialog(parent), FCandidates(candidates)
{
    setWindowTitle(QStringLiteral("First Run"));
    setModal(true);
    LaText = new QLabel(this);
    LaText->setWordWrap(true);
    EdInstallationName = new QLineEdit(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LaText);
    layout->addWidget(EdInstallationName);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    const bool takeOver = choice >= 0 && static_cast<std::size_t>(choice) < candidates.size() &&
                          !candidates[static_cast<std::size_t>(choice)].Installed;
    if (takeOver) {
        LaText->setText(QStringLiteral("Name of Installation:"));
        EdInstallationName->setText(candidates[static_cast<std::size_t>(choice)].Name);
        EdInstallationName->setEnabled(false);
    } else {
        LaText->setText(QStringLiteral(
            "Define your Name of Installation (e.g. Standard Installation, Test Installation etc.):"));
        EdInstallationName->setText(ProposeInstallationName(candidates));
    }
}

bool TFFirstRun2::FormCloseQuery()
{
    const QString name = EdInstallationName->text().trimmed();
    EdInstallationName->setText(name);
    if (!EdInstallationName->isEnabled()) return true;
    if (!name.isEmpty() && !NameTaken(FCandidates, name)) return true;
    rtl::Ui().MessageDlg(
        {QStringLiteral("Installation name must be set and unique!"), rtl::MsgDlgType::Error, rtl::mbOK, 0});
    return false;
}

void TFFirstRun2::done(int result)
{
    if (!FormCloseQuery()) return;
    QDialog::done(result);
}
