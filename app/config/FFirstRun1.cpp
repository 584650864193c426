#include "app/config/FFirstRun1.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TFFirstRun1::TFFirstRun1(const std::vector<TInstallation>& candidates, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("First Run"));
    setModal(true);
    Label =
        new QLabel(QStringLiteral("During first launch of Brinn Data Voruriz, you need to select which "
                                  "configuration this installation should use. Select any of the following "
                                  "options:"),
                   this);
    Label->setWordWrap(true);
    RBNewInstallation = new QRadioButton(QStringLiteral("New Configuration"), this);
    RBInstalledConfigurations =
        new QRadioButton(QStringLiteral("Copy Configuration of Installed Brinn Data Voruriz"), this);
    CBInstalledConfigurations = new QComboBox(this);
    RBNotInstalledConfigurations =
        new QRadioButton(QStringLiteral("Use Configuration of Uninstalled Brinn Data Voruriz"), this);
    CBNotInstalledConfigurations = new QComboBox(this);
    OKButton = new QPushButton(QStringLiteral("OK"), this);
    OKButton->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label);
    layout->addWidget(RBNewInstallation);
    layout->addWidget(RBInstalledConfigurations);
    layout->addWidget(CBInstalledConfigurations);
    layout->addWidget(RBNotInstalledConfigurations);
    layout->addWidget(CBNotInstalledConfigurations);
    layout->addWidget(OKButton, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const TInstallation& c = candidates[i];
        QComboBox* list = c.Installed ? CBInstalledConfigurations : CBNotInstalledConfigurations;
        list->addItem(
            QStringLiteral("%1 - version %2.%3").arg(c.Name).arg(c.Version.Major).arg(c.Version.Minor),
            static_cast<int>(i));
    }
    for (auto [button, list] : {std::pair{RBInstalledConfigurations, CBInstalledConfigurations},
                                std::pair{RBNotInstalledConfigurations, CBNotInstalledConfigurations}}) {
        button->setEnabled(list->count() > 0);
        if (list->count() > 0) list->setCurrentIndex(0);
    }
    for (QRadioButton* button : {RBNewInstallation, RBInstalledConfigurations, RBNotInstalledConfigurations})
        connect(button, &QRadioButton::toggled, this, [this] { UpdateLists(); });
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);

    if (CBNotInstalledConfigurations->count() > 0)
        RBNotInstalledConfigurations->setChecked(true);
    else
        RBNewInstallation->setChecked(true);
    UpdateLists();
}

void TFFirstRun1::UpdateLists()
{
    CBInstalledConfigurations->setEnabled(RBInstalledConfigurations->isChecked());
    CBNotInstalledConfigurations->setEnabled(RBNotInstalledConfigurations->isChecked());
}

int TFFirstRun1::Choice() const
{
    const QComboBox* list = RBInstalledConfigurations->isChecked()      ? CBInstalledConfigurations
                            : RBNotInstalledConfigurations->isChecked() ? CBNotInstalledConfigurations
                                                                        : nullptr;
    if (!list || list->currentIndex() < 0) return -1;
    return list->currentData().toInt();
}
