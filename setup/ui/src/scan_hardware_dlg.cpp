/*
 * Runs a caller-supplied function from a one-shot timer armed by showEvent, then accepts the
 * dialog, so exec() returns without user input.
 */
#include "setup_ui/scan_hardware_dlg.h"

#include "setup/setup_texts.h"

#include <QLabel>
#include <QVBoxLayout>

CScanHardwareDlg::CScanHardwareDlg(std::function<void()> rescan, QWidget* parent)
    : QDialog(parent), rescan_(std::move(rescan))
{
    setObjectName(QStringLiteral("scanHardwareDlg"));
    setWindowTitle(QString::fromUtf8(qm::setup::kDeviceManagerCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QString::fromUtf8(qm::setup::kHardwareScanning), this));
    setMinimumWidth(240);
    timer_.setSingleShot(true);
    timer_.setInterval(100);
    connect(&timer_, &QTimer::timeout, this, &CScanHardwareDlg::OnTimer);
}

void CScanHardwareDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Starting a running timer restarts it, so a second show event within the 100 ms delays the
    // rescan and does not add another.
    timer_.start();
}

void CScanHardwareDlg::OnTimer()
{
    if (rescan_)
        rescan_();
    accept();
}
