/*
 * Creates one QAction per row of the command table and keeps it with its handler and update rule
 * in entries_, found by command id. Bind attaches the behaviour, a trigger runs the handler, and
 * UpdateCommandUi then sets the enabled and checked states from the rules. Update requests go
 * through a zero-interval timer, so several in one event round cost one pass.
 */
#include "frame/command_actions.h"

#include "frame/command_table.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

CommandActions::CommandActions(QWidget& owner)
{
    for (const CommandRow& row : CommandRows()) {
        auto* action = new QAction(QString::fromUtf8(row.key), &owner);
        action->setObjectName(QStringLiteral("cmd%1").arg(row.id));
        action->setCheckable(row.checkable);
        QList<QKeySequence> keys;
        for (const char* key : row.shortcuts) {
            if (key != nullptr)
                keys.append(QKeySequence(QString::fromLatin1(key), QKeySequence::PortableText));
        }
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // An action stays disabled until Bind gives it a handler and an update has run.
        action->setEnabled(false);
        // Adding the action to the window lets its shortcut work even when no menu or toolbar
        // shows it.
        owner.addAction(action);
        const int id = row.id;
        // The entry is looked up at trigger time, so a later Bind takes effect without a new
        // connection.
        QObject::connect(action, &QAction::triggered, action, [this, id] {
            const auto it = entries_.find(id);
            if (it != entries_.end() && it->second.handler)
                it->second.handler();
            // Qt flips a checkable action by itself on a click; the update sets the mark back to
            // what the rule says.
            ScheduleUpdate();
        });
        entries_[row.id].action = action;
    }
    updateTimer_.setSingleShot(true);
    updateTimer_.setInterval(0);
    QObject::connect(&updateTimer_, &QTimer::timeout, &updateTimer_, [this] { UpdateCommandUi(); });
}

QAction* CommandActions::Action(int id) const
{
    const auto it = entries_.find(id);
    return it == entries_.end() ? nullptr : it->second.action;
}

// An unknown id is ignored. An empty rule is allowed and gives the default CommandState.
void CommandActions::Bind(int id, Handler handler, UpdateRule rule)
{
    const auto it = entries_.find(id);
    if (it == entries_.end())
        return;
    it->second.handler = std::move(handler);
    it->second.rule = std::move(rule);
    ScheduleUpdate();
}

bool CommandActions::HasHandler(int id) const
{
    const auto it = entries_.find(id);
    return it != entries_.end() && static_cast<bool>(it->second.handler);
}

void CommandActions::Translate(const CLanguageTable& table)
{
    for (const CommandRow& row : CommandRows()) {
        // Rows without a key have no language texts, such as the one for Ctrl+A.
        if (row.key[0] == '\0')
            continue;
        QAction* action = Action(row.id);
        std::string text;
        table.GetMenuText(row.key, text);
        const QString menuText = QString::fromStdString(text);
        action->setText(menuText);
        std::string prompt;
        action->setStatusTip(table.GetStatusPrompt(row.key, prompt) ? QString::fromStdString(prompt) : QString());
        std::string tip;
        QString tooltip = table.GetTooltipPrompt(row.key, tip) ? QString::fromStdString(tip) : menuText;
        // The menu text may carry an ampersand marking its access key, which a tooltip would show
        // as a plain character.
        tooltip.remove(QLatin1Char('&'));
        action->setToolTip(tooltip);
    }
}

void CommandActions::UpdateCommandUi()
{
    // A direct call makes a waiting update needless.
    updateTimer_.stop();
    for (auto& [id, entry] : entries_) {
        if (!entry.handler) {
            entry.action->setEnabled(false);
            continue;
        }
        const CommandState state = entry.rule ? entry.rule() : CommandState{};
        entry.action->setEnabled(state.enabled);
        if (entry.action->isCheckable())
            entry.action->setChecked(state.checked);
    }
}

void CommandActions::ScheduleUpdate()
{
    if (!updateTimer_.isActive())
        updateTimer_.start();
}
