#pragma once
// The first first-run dialog: start with a new configuration, or take over the configuration of an
// installed or of an uninstalled installation.

#include "app/config/InstallationEntry.h"

#include <QDialog>

#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TFFirstRun1 : public QDialog {
public:
    // Installed candidates go into the first list, the others into the second, in their order.
    explicit TFFirstRun1(const std::vector<TInstallation>& candidates, QWidget* parent = nullptr);

    // The candidate chosen when the dialog closed (its index in the candidates), or -1 for a new
    // configuration.
    int Choice() const;

    QLabel* Label;
    QRadioButton* RBNewInstallation;
    QRadioButton* RBInstalledConfigurations;
    QComboBox* CBInstalledConfigurations;
    QRadioButton* RBNotInstalledConfigurations;
    QComboBox* CBNotInstalledConfigurations;
    QPushButton* OKButton;

private:
    void UpdateLists();
};
