// Brevan's main dialog: reads, edits, saves and writes back the
// controller's factory settings text. The text is kept as bytes and shown
// as Latin-1; unedited, it moves byte for byte.
#pragma once

#include "qtkit/prompts.h"
#include "toolframe/service_dialog.h"

#include <QByteArray>

class QPlainTextEdit;

namespace qm::brevan {

inline constexpr unsigned kUploadCapacity = 1048576;

class BrevanDialog : public qm::tools::ServiceDialog {
    Q_OBJECT
public:
    explicit BrevanDialog(QWidget* parent = nullptr);

    const QByteArray& SettingsText() const { return settingsText_; }
    const QString& SettingsFilePath() const { return settingsFilePath_; }

public slots:
    void OnAutoLink();
    void OnUploadFactorySetting();
    void OnDownloadFactorySetting();
    void OnOpenSettingFile();
    void OnSaveSettingFile();
    void OnMakeDefaultSetting();

protected:
    bool ComPortToLink(int& port) override;
    void AfterLink() override;
    void OnTimer() override;

private:
    void ShowSettings();
    void TakeEditText();
    void Message(const QString& text);
    void ShowFileTitle();
    qm::ui::PromptRequest FilePrompt(qm::ui::PromptKind kind);

    QByteArray settingsText_;
    QString settingsFilePath_;
    QLineEdit* portEdit_ = nullptr;        // 1000
    QPlainTextEdit* settingsEdit_ = nullptr; // 1008
};

} // namespace qm::brevan
