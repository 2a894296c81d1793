#include "machine_ui/control_panel.h"

#include "dialog_numbers/dialog_numbers.h"
#include "language/language_table.h"
#include "layers/layer_table.h"
#include "layers/layer_visible.h"
#include "machine_ui/connect_messages.h"
#include "machine_ui/work_param_dlg.h"
#include "panel/layer_objects.h"
#include "profile/number_text.h"
#include "qtkit/message_box.h"
#include "qtkit/widget_translation.h"
#include "settings/settings_globals.h"
#include "workthread/model_freeze.h"

#include <QCheckBox>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace machine {
namespace {

struct JogButton {
    int id;
    std::uint8_t axis;
    int direction; // 1 positive, 0 negative
};
constexpr JogButton kJogButtons[] = {{ControlPanel::kXMinus, 0, 0}, {ControlPanel::kXPlus, 0, 1},
                                     {ControlPanel::kYPlus, 1, 1},  {ControlPanel::kYMinus, 1, 0},
                                     {ControlPanel::kZPlus, 2, 1},  {ControlPanel::kZMinus, 2, 0},
                                     {ControlPanel::kUPlus, 3, 1},  {ControlPanel::kUMinus, 3, 0}};

const JogButton* FindJog(int id)
{
    for (const JogButton& b : kJogButtons)
        if (b.id == id)
            return &b;
    return nullptr;
}

constexpr std::uint8_t kRunning = 3;
constexpr std::uint8_t kPausing = 5;

QString ControlText(const std::string& key)
{
    std::string text;
    g_LanguageTable.GetControlText(key, text);
    return QString::fromStdString(text);
}

std::string DialogText(const char* key)
{
    std::string text;
    g_LanguageTable.GetDialogText(key, text);
    return text;
}

// The state read of a press: false while the machine runs or when the state
// cannot be read.
bool StateAllows(ControllerHandle link)
{
    unsigned char state = 0;
    return link != nullptr && QMXGetState(link, &state) == 0 && state != kRunning;
}

std::optional<double> EditNumber(const QLineEdit* edit) { return qm::ParseFiniteNumber(edit->text().toStdString()); }

void SetEditNumber(QLineEdit* edit, double value, int digits)
{
    edit->setText(QString::fromStdString(qm::FormatFixed(value, digits)));
}

enum class StartOutcome { Failed, Nothing, Done };

} // namespace

// What the presses started, as the executor knows it; touched only by
// executor tasks, so a release always follows its press.
struct ControlPanel::Holds {
    std::array<bool, 4> jogging{};
    bool laser = false;

    void StopAll(ControllerHandle link)
    {
        for (std::size_t axis = 0; axis < jogging.size(); ++axis)
            if (std::exchange(jogging[axis], false) && link != nullptr)
                Motion_DeclStop(link, static_cast<std::uint8_t>(axis));
        if (std::exchange(laser, false) && link != nullptr)
            QMXLaserOn(link, 0);
    }
};

ControlPanel::ControlPanel(MachineLink& link, PanelDialogs& dialogs, QWidget* parent, bool startTimers)
    : QWidget(parent), link_(link), dialogs_(dialogs), poll_(std::make_shared<StatusPoll>(link.Connection())),
      holds_(std::make_shared<Holds>())
{
    setObjectName(QStringLiteral("dlg%1").arg(kResourceId));
    ShowAllLayerFlags();
    Build();
    qm::ui::TranslateWidget(g_LanguageTable, *this);
    for (const auto& [key, text] : {std::pair{"YesOut", &texts_.yesOut}, {"NoOut", &texts_.noOut},
                                    {"WorkModeCut", &texts_.cut}, {"WorkModeGradeEngrave", &texts_.grade},
                                    {"WorkModeHole", &texts_.hole}, {"WorkModeEngrave", &texts_.engrave}})
        *text = DialogText(key);
    BuildList();
    RefreshRows();
    LoadPanelSettings();
    ShowAxisButtons();
    listener_ = link_.AddChangeListener([this] { LinkChanged(); });
    pollTimer_.setInterval(kPollMs);
    connect(&pollTimer_, &QTimer::timeout, this, [this] { UpdateMachineState(); });
    connectTimer_.setSingleShot(true);
    connectTimer_.setInterval(kAutoConnectMs);
    connect(&connectTimer_, &QTimer::timeout, this, [this] { AutoConnect(); });
    if (startTimers) {
        pollTimer_.start();
        connectTimer_.start();
    }
    g_ControlPanel = this;
}

ControlPanel::~ControlPanel()
{
    if (g_ControlPanel == this)
        g_ControlPanel = nullptr;
    *alive_ = false;
    link_.RemoveChangeListener(listener_);
    StopHolds();
    SavePanelSettings();
}

void ControlPanel::Build()
{
    auto button = [this](int id, const char* key) {
        auto* b = new QPushButton(QString::fromUtf8(key), this);
        b->setObjectName(QStringLiteral("id%1").arg(id));
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        buttons_[id] = b;
        return b;
    };
    auto check = [this](int id, const char* key) {
        auto* c = new QCheckBox(QString::fromUtf8(key), this);
        c->setObjectName(QStringLiteral("id%1").arg(id));
        return c;
    };
    auto edit = [this](int id) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("id%1").arg(id));
        e->setMaximumWidth(70);
        return e;
    };
    auto label = [this](const char* key) {
        auto* l = new QLabel(QString::fromUtf8(key), this);
        l->setTextFormat(Qt::PlainText);
        return l;
    };

    list_ = new qm::ui::CCellListCtrl(*this, this);
    list_->setObjectName(QStringLiteral("id%1").arg(kLayerList));
    list_->setMinimumHeight(180);
    auto* order = new QHBoxLayout;
    order->addWidget(button(kUpMove, "UpMove"));
    order->addWidget(button(kDownMove, "DownMove"));
    order->addWidget(button(kAll, "All"));

    auto* jog = new QGridLayout;
    jog->addWidget(button(kYPlus, "Y+"), 0, 1);
    jog->addWidget(button(kXMinus, "X-"), 1, 0);
    jog->addWidget(button(kDatumXY, "Datum"), 1, 1);
    jog->addWidget(button(kXPlus, "X+"), 1, 2);
    jog->addWidget(button(kYMinus, "Y-"), 2, 1);
    jog->addWidget(button(kZPlus, "Z+"), 0, 3);
    jog->addWidget(button(kDatumZ, "Datum"), 1, 3);
    jog->addWidget(button(kZMinus, "Z-"), 2, 3);
    jog->addWidget(button(kUPlus, "U+"), 0, 4);
    jog->addWidget(button(kDatumU, "Datum"), 1, 4);
    jog->addWidget(button(kUMinus, "U-"), 2, 4);
    slower_ = check(kSlower, "Slower");
    step_ = check(kStep, "Step");
    stepLength_ = edit(kStepLength);
    jog->addWidget(slower_, 3, 0, 1, 2);
    jog->addWidget(step_, 3, 2, 1, 2);
    jog->addWidget(label("StepLength"), 4, 0, 1, 2);
    jog->addWidget(stepLength_, 4, 2, 1, 2);

    power_ = edit(kPower);
    auto* laser = new QGridLayout;
    laser->addWidget(label("Power"), 0, 0);
    laser->addWidget(power_, 0, 1);
    laser->addWidget(button(kLaser, "Laser"), 0, 2);
    laser->addWidget(button(kRunBox, "RunBox"), 1, 0);
    laser->addWidget(button(kClipBox, "ClipBox"), 1, 1);

    immediate_ = check(kImmediate, "Immediate");
    times_ = edit(kTimes);
    delay_ = edit(kDelay);
    auto* work = new QGridLayout;
    work->addWidget(immediate_, 0, 0, 1, 2);
    work->addWidget(button(kFeed, "..."), 0, 2);
    work->addWidget(label("Times"), 1, 0);
    work->addWidget(times_, 1, 1);
    work->addWidget(label("Delay"), 2, 0);
    work->addWidget(delay_, 2, 1);
    work->addWidget(button(kStart, "Start"), 3, 0);
    work->addWidget(button(kPause, "Pause"), 3, 1);
    work->addWidget(button(kStop, "Stop"), 3, 2);
    work->addWidget(button(kDownload, "Download"), 4, 0, 1, 3);

    state_ = new QLabel(QStringLiteral("UnConnected"), this);
    state_->setObjectName(QStringLiteral("id%1").arg(kStateText));
    state_->setTextFormat(Qt::PlainText);
    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(state_, 1);
    stateRow->addWidget(button(kConnectManager, "..."));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list_);
    layout->addLayout(order);
    layout->addLayout(jog);
    layout->addLayout(laser);
    layout->addLayout(work);
    layout->addLayout(stateRow);
    layout->addStretch();

    for (const JogButton& b : kJogButtons) {
        connect(Button(b.id), &QPushButton::pressed, this, [this, id = b.id] { PressJog(id); });
        connect(Button(b.id), &QPushButton::released, this, [this, id = b.id] { ReleaseJog(id); });
    }
    connect(Button(kLaser), &QPushButton::pressed, this, [this] { PressLaser(); });
    connect(Button(kLaser), &QPushButton::released, this, [this] { ReleaseLaser(); });
    const std::pair<int, void (ControlPanel::*)()> clicks[] = {
        {kStart, &ControlPanel::OnStart},       {kPause, &ControlPanel::OnPause},
        {kStop, &ControlPanel::OnStop},         {kRunBox, &ControlPanel::OnRunBox},
        {kClipBox, &ControlPanel::OnClipBox},   {kDownload, &ControlPanel::OnDownload},
        {kFeed, &ControlPanel::OnFeed},         {kConnectManager, &ControlPanel::OnConnectManager},
        {kUpMove, &ControlPanel::OnUpMove},     {kDownMove, &ControlPanel::OnDownMove},
        {kAll, &ControlPanel::OnAll}};
    for (const auto& [id, action] : clicks)
        connect(Button(id), &QPushButton::clicked, this, action);
    for (int id : {kDatumXY, kDatumZ, kDatumU})
        connect(Button(id), &QPushButton::clicked, this, [this, id] { OnDatum(id); });
    connect(step_, &QCheckBox::toggled, stepLength_, &QWidget::setEnabled);
}

void ControlPanel::BuildList()
{
    list_->SetImageList(qm::ui::MakeEyeImages());
    list_->SetTooltips(false);
    list_->SetCellNavigation(false);
    const std::pair<const char*, int> columns[] = {{"LayerListLayer", 40}, {"LayerListMode", 65},
                                                   {"LayerListSpeed", 46}, {"LayerListPower", 46},
                                                   {"LayerListOut", 40},   {"LayerListTimes", 40}};
    // A column is at least as wide as its heading.
    const QFontMetrics metrics = list_->fontMetrics();
    for (const auto& [key, width] : columns) {
        const QString heading = QString::fromStdString(DialogText(key));
        list_->InsertColumn({heading, std::max(width, metrics.horizontalAdvance(heading) + 12), qm::ColumnAlignment::Left});
    }
}

QPushButton* ControlPanel::Button(int id) const
{
    const auto it = buttons_.find(id);
    return it == buttons_.end() ? nullptr : it->second;
}

// The seven settings, held to their limits when shown and when stored.
void ControlPanel::LoadPanelSettings()
{
    const SoftConfig& c = g_SoftConfig;
    slower_->setChecked(c.IfSlowerMove != 0);
    step_->setChecked(c.IfStepMove != 0);
    immediate_->setChecked(c.IfImmediateOut != 0);
    SetEditNumber(stepLength_, qm::ClampToFloat(c.StepMoveLen, 0, 10000), 2);
    SetEditNumber(power_, qm::ClampToFloat(c.TestPower, 0, 100), 2);
    SetEditNumber(times_, qm::ClampToInt(c.WorkCount, 1, 10000), 0);
    SetEditNumber(delay_, qm::ClampToInt(c.WorkDelay, 0, 10000), 0);
    stepLength_->setEnabled(step_->isChecked());
}

void ControlPanel::SavePanelSettings()
{
    SoftConfig& c = g_SoftConfig;
    c.IfSlowerMove = slower_->isChecked() ? 1 : 0;
    c.IfStepMove = step_->isChecked() ? 1 : 0;
    c.IfImmediateOut = immediate_->isChecked() ? 1 : 0;
    // Text that is not a number keeps the stored setting.
    c.StepMoveLen = qm::ClampToFloat(EditNumber(stepLength_).value_or(c.StepMoveLen), 0, 10000);
    c.TestPower = qm::ClampToFloat(EditNumber(power_).value_or(c.TestPower), 0, 100);
    c.WorkCount = qm::ClampToInt(EditNumber(times_).value_or(c.WorkCount), 1, 10000);
    c.WorkDelay = qm::ClampToInt(EditNumber(delay_).value_or(c.WorkDelay), 0, 10000);
}

bool ControlPanel::CanUseLink() const
{
    return link_.Connection().IsControllerConnected() && !link_.Executor().Busy() && !g_ModelFrozen;
}

template <typename Work, typename Done>
void ControlPanel::RunOnLink(Work work, Done done)
{
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(TaskKind::Short, std::move(work), [alive, done = std::move(done)](auto& result) {
        if (const auto living = alive.lock(); living && *living)
            done(result);
    });
}

void ControlPanel::PostOnLink(std::function<void()> work) { link_.Executor().Post(TaskKind::Short, std::move(work)); }

void ControlPanel::UpdateMachineState()
{
    if (pollInFlight_ || link_.Executor().Busy() || g_ModelFrozen)
        return;
    pollInFlight_ = true;
    std::shared_ptr<StatusPoll> poll = poll_;
    RunOnLink([poll] { return poll->Tick(); }, [this](const PollReport& report) { ApplyPoll(report); });
}

void ControlPanel::ApplyPoll(const PollReport& report)
{
    pollInFlight_ = false;
    if (report.changed) {
        QString text = ControlText(report.stateKey);
        if (!report.connectionName.empty())
            text = QString::fromStdString(report.connectionName) + QStringLiteral("-") + text;
        state_->setText(text);
    }
    if (!report.reconnect.messages.empty()) {
        StopHolds();
        ShowConnectMessages(this, report.reconnect);
    }
}

QString ControlPanel::StateText() const { return state_->text(); }

void ControlPanel::AutoConnect()
{
    if (link_.Executor().Busy() || g_ModelFrozen)
        return;
    MachineConnection& connection = link_.Connection();
    std::weak_ptr<bool> alive = alive_;
    link_.Executor().Run(
        TaskKind::Long, [&connection] { return connection.AutoConnectController(); },
        [this, alive](const ConnectResult& result) {
            if (const auto living = alive.lock(); !living || !*living || result.messages.empty())
                return;
            StopHolds();
            ShowConnectMessages(this, result);
        });
}

void ControlPanel::LinkChanged()
{
    ShowAxisButtons();
    if (!link_.Connection().IsControllerConnected())
        StopHolds();
}

void ControlPanel::ShowAxisButtons()
{
    const std::int32_t card = g_SysConfig.CardType;
    const bool z = card != 222;
    const bool u = card != 222 && card != 323 && card != 3231;
    for (int id : {kUPlus, kDatumU, kUMinus})
        Button(id)->setVisible(u);
    for (int id : {kZPlus, kDatumZ, kZMinus})
        Button(id)->setVisible(z);
}

void ControlPanel::PressJog(int id)
{
    const JogButton* jog = FindJog(id);
    if (jog == nullptr || !CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    const std::uint8_t axis = jog->axis;
    if (step_->isChecked()) {
        const std::optional<double> length = EditNumber(stepLength_);
        if (!length)
            return;
        const double distance = qm::ClampNum(*length, 0, 10000) * (jog->direction != 0 ? 1 : -1);
        PostOnLink([&connection, axis, distance] {
            if (StateAllows(connection.Handle()))
                connection.StepMoveAxis(axis, distance);
        });
        return;
    }
    const bool fast = !slower_->isChecked();
    const int direction = jog->direction;
    std::shared_ptr<Holds> holds = holds_;
    PostOnLink([&connection, holds, axis, fast, direction] {
        if (!StateAllows(connection.Handle()))
            return;
        holds->jogging[axis] = true;
        connection.StartJog(axis, fast, direction);
    });
}

void ControlPanel::ReleaseJog(int id)
{
    const JogButton* jog = FindJog(id);
    if (jog == nullptr)
        return;
    MachineConnection& connection = link_.Connection();
    std::shared_ptr<Holds> holds = holds_;
    const std::uint8_t axis = jog->axis;
    PostOnLink([&connection, holds, axis] {
        if (std::exchange(holds->jogging[axis], false) && connection.Handle() != nullptr)
            Motion_DeclStop(connection.Handle(), axis);
    });
}

void ControlPanel::PressLaser()
{
    if (!CanUseLink())
        return;
    const std::optional<double> typed = EditNumber(power_);
    if (!typed)
        return;
    const float power = qm::ClampToFloat(*typed, 0, 100);
    MachineConnection& connection = link_.Connection();
    std::shared_ptr<Holds> holds = holds_;
    laserHeld_ = true;
    RunOnLink(
        [&connection, holds, power] {
            const ControllerHandle link = connection.Handle();
            if (!StateAllows(link))
                return false;
            holds->laser = true;
            QMXLaserPower(link, 3, power, power);
            QMXLaserOn(link, 1);
            return true;
        },
        [this](bool fired) {
            if (fired && laserHeld_)
                Button(kLaser)->setText(ControlText("LaserOff"));
        });
}

void ControlPanel::ReleaseLaser()
{
    laserHeld_ = false;
    Button(kLaser)->setText(ControlText("Laser"));
    MachineConnection& connection = link_.Connection();
    std::shared_ptr<Holds> holds = holds_;
    PostOnLink([&connection, holds] {
        if (std::exchange(holds->laser, false) && connection.Handle() != nullptr)
            QMXLaserOn(connection.Handle(), 0);
    });
}

void ControlPanel::StopHolds()
{
    if (laserHeld_) {
        laserHeld_ = false;
        Button(kLaser)->setText(ControlText("Laser"));
    }
    MachineConnection& connection = link_.Connection();
    std::shared_ptr<Holds> holds = holds_;
    PostOnLink([&connection, holds] { holds->StopAll(connection.Handle()); });
}

void ControlPanel::OnDatum(int id)
{
    if (!CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    std::vector<std::uint8_t> axes;
    if (id == kDatumXY)
        axes = {0, 1};
    else
        axes = {static_cast<std::uint8_t>(id == kDatumZ ? 2 : 3)};
    PostOnLink([&connection, axes] {
        for (std::uint8_t axis : axes)
            if (connection.Handle() != nullptr)
                Motion_Home_FindOrigin(connection.Handle(), axis);
    });
}

void ControlPanel::OnStart()
{
    if (!CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    RunOnLink(
        [&connection] {
            const ControllerHandle link = connection.Handle();
            unsigned char state = 0;
            if (link == nullptr || QMXGetState(link, &state) != 0)
                return StartOutcome::Failed;
            if (state == kRunning)
                return StartOutcome::Nothing;
            if (state == kPausing)
                QMXContinueRun(link);
            else
                QMXRunProgramFile(link, "");
            return StartOutcome::Done;
        },
        [this](StartOutcome outcome) {
            if (outcome == StartOutcome::Failed)
                ShowMessageKey("Failed");
            if (outcome == StartOutcome::Nothing)
                return;
            UpdateMachineState();
        });
}

void ControlPanel::OnPause()
{
    if (!CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    RunOnLink([&connection] { return connection.Handle() != nullptr ? QMXPause(connection.Handle()) : 0; },
              [this](int) { UpdateMachineState(); });
}

void ControlPanel::OnStop()
{
    if (!CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    RunOnLink([&connection] { return connection.Handle() != nullptr ? QMXStop(connection.Handle()) : 0; },
              [this](int) { UpdateMachineState(); });
}

void ControlPanel::OnRunBox()
{
    if (!CanUseLink())
        return;
    MachineConnection& connection = link_.Connection();
    PostOnLink([&connection] {
        if (connection.Handle() != nullptr)
            QMXMoveEdge(connection.Handle(), 0, 0, 0, 0, 0, 0);
    });
}

void ControlPanel::ShowMessageKey(const char* key)
{
    StopHolds();
    std::string title;
    g_LanguageTable.GetInfoText("SoftTitle", title);
    qm::ui::ShowInfo(this, ControlText(key), QString::fromStdString(title));
}

void ControlPanel::OnClipBox()
{
    StopHolds();
    if (!dialogs_.ClipBox(this))
        ShowMessageKey("DialogNotAvailable");
}

void ControlPanel::OnDownload()
{
    SavePanelSettings();
    StopHolds();
    if (!dialogs_.FileManager(this))
        ShowMessageKey("DialogNotAvailable");
}

void ControlPanel::OnFeed()
{
    StopHolds();
    dialogs_.FeedSettings(this);
}

void ControlPanel::OnConnectManager()
{
    StopHolds();
    dialogs_.ConnectManager(this, link_, [this] { UpdateMachineState(); });
}

void ControlPanel::hideEvent(QHideEvent* event)
{
    StopHolds();
    QWidget::hideEvent(event);
}

void ControlPanel::showEvent(QShowEvent* event)
{
    QWidget* top = window();
    if (top != watchedWindow_) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = top;
        top->installEventFilter(this);
    }
    QWidget::showEvent(event);
}

void ControlPanel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        StopHolds();
    QWidget::changeEvent(event);
}

bool ControlPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A modal window took the input: no release would reach the buttons.
    if (watched == watchedWindow_ && (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowDeactivate))
        StopHolds();
    return QWidget::eventFilter(watched, event);
}

// The layer list.

void ControlPanel::RefreshLayerList()
{
    // Marked at once, so that a load which clears the flag afterwards
    // leaves the document unmodified. A job's changes (made on the worker,
    // or while the model is frozen) leave the flag to the job's starter.
    if (QThread::currentThread() == thread() && !g_ModelFrozen)
        SetActiveDocumentModified(1);
    if (refreshPending_.exchange(true))
        return;
    QPointer<ControlPanel> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            RunWhenModelFree([self] {
                if (self)
                    self->RefreshRows();
            });
        },
        Qt::QueuedConnection);
}

void ControlPanel::RefreshNow()
{
    SetActiveDocumentModified(1);
    RefreshRows();
}

void ControlPanel::RefreshRows()
{
    refreshPending_ = false;
    rows_.Refresh();
    list_->SetItemCount(rows_.Count());
    list_->RedrawItems(0, rows_.Count());
}

void ControlPanel::ShowAllLayers()
{
    if (!panel::ShowAllLayers(LayerVisible))
        return;
    RedrawView();
    RefreshLayerList();
}

void ControlPanel::RedrawView()
{
    if (redrawView_)
        redrawView_();
}

void ControlPanel::GetCellInfo(qm::CListCellInfo& info) { rows_.FillCell(info, LayerVisible, texts_); }

void ControlPanel::CellClicked(const qm::ListCellHit& hit)
{
    if (hit.subItem != panel::COL_LAYER || !hit.onImage)
        return;
    panel::ToggleLayer(LayerVisible, rows_.Slot(hit.item));
    RedrawView();
    list_->InvalidateCellImages(hit.item, hit.item, 0);
}

void ControlPanel::EndLabelEdit(int item, int subItem, const QString* text)
{
    if (text == nullptr || subItem != panel::COL_TIMES)
        return;
    if (!rows_.EditTimes(item, text->toStdString())) {
        std::string title;
        g_LanguageTable.GetInfoText("SoftTitle", title);
        StopHolds();
        qm::ui::ShowInfo(this,
                         QString::fromStdString(DialogText("LayerListTimes") + ": " + DialogText("NotANumber")),
                         QString::fromStdString(title));
    }
    list_->RedrawItems(item, item);
}

void ControlPanel::CellDoubleClicked(const qm::ListCellHit& hit)
{
    if (hit.item < 0 || hit.item >= rows_.Count())
        return;
    SelectRow(hit.item);
    if ((hit.subItem == panel::COL_LAYER && hit.onImage) || hit.subItem == panel::COL_TIMES)
        return;
    OpenWorkParams(hit.item);
}

void ControlPanel::CellRightClicked(const qm::ListCellHit& hit)
{
    if (hit.item < 0 || hit.item >= rows_.Count())
        return;
    SelectRow(hit.item);
    panel::SelectLayerObjects(rows_.Slot(hit.item));
    RedrawView();
}

void ControlPanel::OpenWorkParams(int row)
{
    const int slot = rows_.Slot(row);
    if (slot < 0)
        return;
    StopHolds();
    CWorkParamSetDlg dialog(nullptr, [this](QDialog& d) { return dialogs_.RunModal(d); });
    dialog.SetLayer(slot, g_LayerTable[static_cast<std::size_t>(slot)], LayerVisible);
    dialog.SetViewRedraw(redrawView_);
    if (dialogs_.RunModal(dialog) != QDialog::Accepted)
        return;
    g_LayerTable[static_cast<std::size_t>(dialog.CurrentSlot())] = dialog.WorkingCopy();
    LayerVisible = dialog.Flags();
    RefreshNow();
}

int ControlPanel::SelectedRow() const
{
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void ControlPanel::SelectRow(int row)
{
    list_->selectRow(row);
    list_->setCurrentIndex(list_->model()->index(row, 0));
}

void ControlPanel::OnUpMove()
{
    const int row = SelectedRow();
    if (row <= 0 || row >= rows_.Count())
        return;
    MoveLayerToPosition(rows_.Slot(row), row - 1);
    RefreshNow();
    SelectRow(row - 1);
}

void ControlPanel::OnDownMove()
{
    const int row = SelectedRow();
    if (row < 0 || row + 1 >= rows_.Count())
        return;
    MoveLayerToPosition(rows_.Slot(row), row + 1);
    RefreshNow();
    SelectRow(row + 1);
}

void ControlPanel::OnAll()
{
    const int row = SelectedRow();
    if (row < 0 || row >= rows_.Count())
        return;
    panel::CopyLayerToAll(rows_.Slot(row));
    RefreshNow();
}

} // namespace machine
