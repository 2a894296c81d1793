// One QAction per command id (object name "cmd<id>"), translated through the
// language table, with the row's accelerators; handlers and update rules are
// bound by the owners. UpdateCommandUi() runs every update rule: an action
// without a handler is disabled, one without a rule is enabled. It runs on a
// coalesced zero-time timer (ScheduleUpdate) and before a menu shows.
#pragma once

#include "language/language_table.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <map>

class QAction;
class QWidget;

struct CommandState {
    bool enabled = true;
    bool checked = false;
};

class CommandActions {
public:
    using Handler = std::function<void()>;
    using UpdateRule = std::function<CommandState()>;

    // The actions are children of the owner and reachable through its
    // shortcuts (Qt::WindowShortcut).
    explicit CommandActions(QWidget& owner);

    QAction* Action(int id) const;
    void Bind(int id, Handler handler, UpdateRule rule = {});
    bool HasHandler(int id) const;

    // Menu text from the Menu section (a miss leaves the key), status tip from
    // StatusPrompt and tooltip from TooltipPrompt (a miss leaves the menu
    // text without its mnemonic).
    void Translate(const CLanguageTable& table);

    void UpdateCommandUi();
    void ScheduleUpdate();

private:
    struct Entry {
        QAction* action = nullptr;
        Handler handler;
        UpdateRule rule;
    };
    std::map<int, Entry> entries_;
    QTimer updateTimer_;
};
