// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once
// The progress window: a small fixed dialog with a message and a bar, shown without blocking
// while a long step runs.

#include <QDialog>

class QLabel;
class QProgressBar;

class frmWorking : public QDialog
{
    Q_OBJECT
public:
    explicit frmWorking(QWidget* parent = nullptr);

    QLabel* lblWorking = nullptr;
    QProgressBar* pbWorking = nullptr;

    // The user cannot close it (Esc, a close request): it goes when the step that showed it unloads it.
    void reject() override {}
};

namespace modMain {
// The loaded progress window, or nullptr.
frmWorking* WorkingWindow();
} // namespace modMain
