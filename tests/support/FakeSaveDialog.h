#pragma once

#include "ports/windows/SaveDialog.h"

#include <QList>

#include <optional>

namespace kestrune {

// Stands in for the save dialog: records each request and answers with the queued paths
// (std::nullopt, or nothing queued, is a cancel). Installed for its lifetime.
class FakeSaveDialog final : public SaveDialogPort {
public:
    FakeSaveDialog() { mPrevious = setSaveDialogPort(this); }
    ~FakeSaveDialog() override { setSaveDialogPort(mPrevious); }
    FakeSaveDialog(const FakeSaveDialog&) = delete;
    FakeSaveDialog& operator=(const FakeSaveDialog&) = delete;

    std::optional<QString> getSaveFileName(QWidget*, const SaveDialogRequest& request) override
    {
        requests.append(request);
        return answers.isEmpty() ? std::nullopt : answers.takeFirst();
    }

    QList<SaveDialogRequest> requests;
    QList<std::optional<QString>> answers;

private:
    SaveDialogPort* mPrevious = nullptr;
};

} // namespace kestrune
