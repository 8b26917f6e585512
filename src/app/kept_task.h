// The session's task in config.ini, written as it changes, so that the next start begins with it;
// and the history's recent tasks given to the session whenever the history opens or changes.
#pragma once

#include <string>
#include <vector>

#include "ini_file.h"
#include "run_history.h"
#include "session_observer.h"

class TimerSession;

class KeptTask : private SessionObserver, private HistoryObserver {
public:
    // settings, session and history must outlive this object.
    KeptTask(IniFile& settings, TimerSession& session, RunHistory& history);
    ~KeptTask() override;
    KeptTask(const KeptTask&) = delete;
    KeptTask& operator=(const KeptTask&) = delete;

private:
    void task_changed(const std::string& task, const std::vector<std::string>&) override;
    void history_changed() override;

    IniFile& settings_;
    TimerSession& session_;
    RunHistory& history_;
};
