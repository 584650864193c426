#pragma once
// The second first-run dialog: the name of the new installation, proposed or taken over.

#include "app/config/InstallationEntry.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;

// "Standard Installation", or "Standard Installation %d" with the smallest number from 2 up that no
// candidate has, ignoring case.
QString ProposeInstallationName(const std::vector<TInstallation>& candidates);

class TFFirstRun2 : public QDialog {
public:
    // `choice` is the index of the chosen candidate or -1. An uninstalled candidate's name is taken
    // over and cannot be edited; otherwise a unique name is proposed.
    TFFirstRun2(const std::vector<TInstallation>& candidates, int choice, QWidget* parent = nullptr);

    // Trims the name. An editable name must be set and differ, ignoring case and surrounding blanks,
    // from every candidate's name; otherwise an error box says so and the dialog stays open.
    bool FormCloseQuery();
    // Every way of closing the dialog asks FormCloseQuery first.
    void done(int result) override;

    QLabel* LaText;
    QLineEdit* EdInstallationName;
    QPushButton* OKButton;

private:
    std::vector<TInstallation> FCandidates;
};
