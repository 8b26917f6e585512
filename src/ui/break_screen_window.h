// One monitor's part of the break screen: a window over the whole of that monitor, never placed
// by coordinates (a layer-shell surface on the output where the compositor offers the protocol,
// else full screen on that monitor), above the timer's own windows. The monitor the user is at
// shows the break (or the break offered at the end of work), its time left, what follows and the
// task that was worked on, with what the level lets the user do; the others are dimmed. Input in
// its first two seconds does nothing, and the keyboard is never grabbed.
#pragma once

#include <wx/frame.h>

#include <functional>
#include <memory>
#include <string>

#include "break_screen_keys.h"
#include "break_screen_view.h"

class wxButton;
class wxPanel;
class wxStaticText;
typedef struct _GdkMonitor GdkMonitor;
typedef struct _GtkWidget GtkWidget;
typedef union _GdkEvent GdkEvent;
typedef struct _GdkEventKey GdkEventKey;

// What the screen's buttons and keys ask for.
struct BreakScreenActions {
    std::function<void()> start_break;  // the offer's
    std::function<void()> postpone;
    std::function<void()> skip;
    std::function<void()> emergency_exit;
    std::function<void()> hide;  // Escape at the gentle level
    std::function<void()> lock;
};

// What the window shows besides the session's view.
struct BreakScreenShown {
    BreakScreenView view;
    long seconds_left = 0;  // of the break that runs, or the length of the one offered
    long postpone_minutes = 5;
    bool can_lock = false;  // the session can be locked
};

class BreakScreenWindow : public wxFrame {
public:
    // Names of the window and its controls, for finding them with FindWindowByName.
    static constexpr const char* kName = "break_screen";
    static constexpr const char* kTitleName = "break_title";
    static constexpr const char* kTimeName = "break_time";
    static constexpr const char* kNextName = "break_next";
    static constexpr const char* kTaskName = "break_task";
    static constexpr const char* kHintName = "break_hint";
    static constexpr const char* kStartName = "break_start";
    static constexpr const char* kPostponeName = "break_postpone";
    static constexpr const char* kSkipName = "break_skip";
    static constexpr const char* kHoldSkipName = "break_hold_skip";
    static constexpr const char* kLockName = "break_lock";

    // main: the monitor the user is at, which shows the break; the others are dimmed. actions
    // must outlive the window.
    BreakScreenWindow(GdkMonitor* monitor, int monitor_index, bool main,
                      const BreakScreenActions& actions);
    ~BreakScreenWindow() override;

    // Onto its monitor, in front.
    void appear();
    void show(const BreakScreenShown& shown);
    void show_time(long seconds_left);

    GdkMonitor* monitor() const { return monitor_; }
    bool is_main() const { return main_; }
    // Whether it is a layer-shell surface, rather than a window made full screen.
    bool layer_surface() const { return layer_surface_; }
    // Whether its first seconds, in which input does nothing, have passed.
    bool accepts_input() const { return gate_.open(); }

private:
    void build_content();
    wxButton* add_button(wxWindow* parent, const char* name);
    static int on_event(GtkWidget* widget, GdkEvent* event, void* self);
    // true: the key was the screen's, no control is to have it.
    bool key_pressed(const GdkEventKey* key);
    void key_released(const GdkEventKey* key);
    void act(const std::function<void()>& action);
    static int on_mapped(GtkWidget* widget, GdkEvent* event, void* self);
    void show_hint();
    void focus_first();

    GdkMonitor* monitor_;
    int monitor_index_;
    bool main_;
    const BreakScreenActions& actions_;
    bool layer_surface_ = false;
    InputGate gate_;
    BreakScreenShown shown_;
    wxPanel* panel_ = nullptr;
    wxStaticText* title_ = nullptr;
    wxStaticText* time_ = nullptr;
    wxStaticText* next_ = nullptr;
    wxStaticText* task_ = nullptr;
    wxStaticText* hint_ = nullptr;
    wxButton* start_ = nullptr;
    wxButton* postpone_ = nullptr;
    wxButton* skip_ = nullptr;
    wxButton* hold_skip_ = nullptr;
    wxButton* lock_ = nullptr;
    std::unique_ptr<HeldPress> held_skip_;
    std::unique_ptr<HeldPress> held_chord_;
};
