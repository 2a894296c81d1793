// The program's dialogs for the view's joining, data check, simulation
// speed and image-net commands, over the software settings, and the data
// check's job on the worker.
#pragma once

#include "view/view_commands.h"

#include <functional>
#include <optional>

class JobStarter;
class QWidget;

bool OffersCheckViewDialog(DialogHost::Dialog dialog);
// The joining tolerance after OK.
std::optional<float> AskUniteTolerance(QWidget* parent);
void OpenDataCheckDialog(QWidget* parent, const std::function<std::optional<int>()>& check);
void AskSimulationSpeed(QWidget* parent);
bool AskImageNetSettings(QWidget* parent);
// Job 7 through the starter the frame holds once the worker runs.
DataCheckJob WorkerDataCheckJob(std::function<JobStarter*()> starter);
