// The drawing view's commands: tool selection, zooming, editing of the
// selection, undo, the view's own clipboard and the dialog and job
// commands, each with its update rule. Dialogs come through one
// DialogHost; a command whose dialog the host does not offer is left out
// of the table (and so stays disabled in the program).
#pragma once

#include "platform/win_types.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CShapeList;
struct PathLayer;
class CTesselView;

struct ViewCommandState {
    bool enabled = true;
    bool checked = false;
    friend bool operator==(const ViewCommandState&, const ViewCommandState&) = default;
};

struct ViewCommand {
    int id = 0;
    std::function<void()> run;
    std::function<ViewCommandState()> rule; // empty: always enabled
};

// Values of the array-copy dialog.
struct ArrayCopyValues {
    int rows = 1;
    int columns = 1;
    double rowGap = 0.0;
    double columnGap = 0.0;
    double staggerX = 0.0; // GapalongX, added in odd rows
    double staggerY = 0.0; // GapalongY, added in odd columns
};

struct SizeValues {
    double width = 0.0;
    double height = 0.0;
};

// Values of the offset-line dialog: kind 0 inner, 1 outer, 2 double;
// corner 0 line, 1 arc.
struct OffsetLineValues {
    int connected = 0;
    float distance = 0.0f;
    int kind = 0;
    int corner = 0;
};

// The dialogs the commands open, one method each; nothing when cancelled.
class DialogHost {
public:
    enum class Dialog { Size, ArrayCopies, UniteLines, ExportPath, Rotation, SmoothLevel, OffsetLine, ArrayOutput, MoveData,
        DataCheck, SimulateSpeed, ImageNet, MachineOptions, SetOrders };
    virtual ~DialogHost() = default;
    virtual bool Offers(Dialog dialog) const = 0;
    virtual std::optional<SizeValues> AskSize(const SizeValues& current) = 0;
    virtual std::optional<ArrayCopyValues> AskArrayCopies() = 0;
    // The unite tolerance.
    virtual std::optional<float> AskUniteLines() = 0;
    // The path of a PLT export (the save dialog).
    virtual std::optional<std::string> AskExportPath() = 0;
    // The rotation, smoothing, offset-line, array-output and move dialogs.
    // The angle in degrees.
    virtual std::optional<double> AskRotation() { return std::nullopt; }
    // Edits the SmoothLevel setting; true on OK.
    virtual bool AskSmoothLevel() { return false; }
    virtual std::optional<OffsetLineValues> AskOffsetLine() { return std::nullopt; }
    // The array output, which the dialog applies to the drawing itself.
    virtual void OpenArrayOutput() {}
    // The move dialog for the selection, opened on the anchor given; the
    // anchor chosen at its end.
    virtual int OpenMoveData(int anchor) { return anchor; }
    // A message of the commands (limits, refusals).
    virtual void ShowMessage(const char* key) = 0;
    // The work-time estimate, with the layers it could not count.
    virtual void ShowWorkTime(double seconds, const std::vector<int>& skippedLayers) = 0;

    // The data check, simulation speed and image-net dialogs; each stores
    // its settings itself. The data check runs `check` for every Check: it
    // gives the count of objects flagged and selected, or nothing when the
    // job did not finish.
    virtual void OpenDataCheck(const std::function<std::optional<int>()>& /*check*/) {}
    virtual void AskSimulateSpeed() {}
    // True after OK (BmpNetSize and EngraveStepLen stored).
    virtual bool AskImageNet() { return false; }
    // Machine options: the dialog, run modally; it stores what it changes.
    virtual void RunMachineOptions() {}
    // Shows the modeless set-orders dialog, made first when there is none;
    // the set-orders tool is current by then.
    virtual void OpenSetOrders() {}
};

// Runs a job behind the wait dialog with its bar hidden: {result, aborted}
// as the worker's starter returns them.
struct ViewJobOutcome {
    int result = 0;
    bool aborted = false;
};
using ViewJobRunner = std::function<ViewJobOutcome(int jobCode, const std::function<void()>& body)>;

// Job 7 with `found` given as both check lists.
using DataCheckJob = std::function<ViewJobOutcome(CShapeList& found)>;
// Runs the data check; when the job finished, the selection becomes the
// listed shapes, each once, and their number is returned. Nothing (and the
// selection left alone) when it was cancelled or did not run.
std::optional<int> CheckAndSelect(const DataCheckJob& job);

class ViewCommands {
public:
    static constexpr int kMaxArrayCount = 1000;
    static constexpr long long kMaxArrayCopies = 1000000;
    static constexpr int kJobSimulate = 4;
    static constexpr int kJobImageNet = 1;
    static constexpr int kJobCheckData = 7;
    static constexpr int kJobUniteLines = 8;
    static constexpr int kJobOffsetLine = 9;

    ViewCommands(CTesselView& view, DialogHost& dialogs, ViewJobRunner jobs);
    ~ViewCommands();

    std::vector<ViewCommand> Table();
    // The layer buttons: the colour for the button id.
    void SetLayerColour(int id, qm::COLORREF colour) { layerColours_.push_back({id, colour}); }
    // Runs job 4 and hands its simulation paths over (the caller then owns
    // the ring). Without it SimulateWork is left out.
    using SimulationJob = std::function<ViewJobOutcome(PathLayer** ring)>;
    void SetSimulationJob(SimulationJob job) { simulate_ = std::move(job); }
    // Runs job 7 over the worker's own check; without it the data check
    // runs its body through the job runner.
    void SetDataCheckJob(DataCheckJob job) { dataCheck_ = std::move(job); }

    // The commands, for tests and the table.
    void MirrorVert();
    void MirrorHorz();
    void CenterToTable();
    void DataSize();
    void ArrayCopy();
    void Align(int mode);
    void Group();
    void Break();
    void ApplyColour(int id, qm::COLORREF colour);
    void Undo();
    void Redo();
    void Copy();
    void Cut();
    void Paste();
    void SelectAll();
    void ReverseDirection();
    void InvertColors();
    void UniteLines();
    void SimulateWork();
    void Export();
    // The data check's model side, which its dialog calls after storing its
    // options: job 7 with one list as both check lists, then the listed
    // shapes selected; the count of distinct shapes, nothing when the job
    // did not finish.
    std::optional<int> RunDataCheck();
    void CheckData();
    void SimulateSpeed();
    void ImageNet();
    void SimulateTime();
    void ZoomOut();
    void ZoomToTable();
    void Rotate();
    void SmoothCurve();
    void OffsetLine();
    void ArrayOutput();
    // The pick tool's Space key: the move dialog on the anchor of its last use.
    void MoveData();
    int MoveAnchor() const { return moveAnchor_; }
    // The machine options; then the table takes RangeX and RangeY when they changed.
    void MachineOptions();
    // Makes the set-orders tool current and opens its dialog; nothing while
    // the tool is current.
    void SetOrders();

    const CShapeList& Clipboard() const;

private:
    struct LayerColour {
        int id;
        qm::COLORREF colour;
    };
    void Done();
    void Replay(bool undo);
    void Mirror(bool vertical);
    bool SetOrdersCurrent() const;

    CTesselView& view_;
    DialogHost& dialogs_;
    ViewJobRunner jobs_;
    std::vector<LayerColour> layerColours_;
    std::unique_ptr<CShapeList> clipboard_; // owns its shapes
    SimulationJob simulate_;
    int moveAnchor_ = 8; // the centre
    DataCheckJob dataCheck_;
};

// A host without dialogs: the program's until the dialogs are built.
class NoDialogs : public DialogHost {
public:
    bool Offers(Dialog) const override { return false; }
    std::optional<SizeValues> AskSize(const SizeValues&) override { return std::nullopt; }
    std::optional<ArrayCopyValues> AskArrayCopies() override { return std::nullopt; }
    std::optional<float> AskUniteLines() override { return std::nullopt; }
    std::optional<std::string> AskExportPath() override { return std::nullopt; }
    void ShowMessage(const char*) override {}
    void ShowWorkTime(double, const std::vector<int>&) override {}
};
