// Starts a program on the X display and measures it from outside:
//   launch_probe WORKDIR PROGRAM IDLE_SECONDS [CLICK_X CLICK_Y]
// prints startup_ms (exec to the first window mapped), rss_kb and peak_kb 2 s later, then CPU time
// and voluntary context switches (wake-ups) of all its threads over IDLE_SECONDS, and, when a click
// position inside the window is given, over the same time after clicking there.
#include <X11/Xlib.h>
#include <dirent.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

long status_value(const std::string& file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key + ":", 0) == 0) return std::atol(line.c_str() + key.size() + 1);
    }
    return 0;
}

struct Usage {
    double cpu_ms = 0;
    long wakeups = 0;
};

// Summed over every thread of the process.
Usage usage(pid_t pid) {
    Usage u;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr) return u;
    while (const dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        const std::string task = tasks + "/" + entry->d_name;
        u.wakeups += status_value(task + "/status", "voluntary_ctxt_switches");
        std::ifstream stat(task + "/stat");
        std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
        std::istringstream fields(text.substr(text.rfind(')') + 2));
        std::string field;
        long utime = 0, stime = 0;
        for (int i = 3; i <= 15 && fields >> field; ++i) {
            if (i == 14) utime = std::atol(field.c_str());
            if (i == 15) stime = std::atol(field.c_str());
        }
        u.cpu_ms += (utime + stime) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }
    closedir(dir);
    return u;
}

bool wait_for_map(Display* d, Window* mapped, double timeout_s) {
    const auto end = Clock::now() + std::chrono::duration<double>(timeout_s);
    while (Clock::now() < end) {
        while (XPending(d)) {
            XEvent e;
            XNextEvent(d, &e);
            if (e.type == MapNotify) {
                *mapped = e.xmap.window;
                return true;
            }
        }
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(d), &fds);
        timeval tv{0, 2000};
        select(ConnectionNumber(d) + 1, &fds, nullptr, nullptr, &tv);
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) return 2;
    const double idle_s = std::atof(argv[3]);
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) return 1;
    XSelectInput(d, DefaultRootWindow(d), SubstructureNotifyMask);
    XSync(d, False);

    const auto start = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(argv[1]) != 0) _exit(126);
        execl(argv[2], argv[2], static_cast<char*>(nullptr));
        _exit(127);
    }
    Window window = 0;
    if (!wait_for_map(d, &window, 20)) {
        kill(pid, SIGKILL);
        return 1;
    }
    const double startup_ms =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    sleep(2);
    const std::string status = "/proc/" + std::to_string(pid) + "/status";
    std::printf("startup_ms=%.1f rss_kb=%ld peak_kb=%ld", startup_ms, status_value(status, "VmRSS"),
                status_value(status, "VmHWM"));

    const auto measure = [&](const char* name) {
        const Usage before = usage(pid);
        usleep(static_cast<useconds_t>(idle_s * 1e6));
        const Usage after = usage(pid);
        std::printf(" %s_cpu_ms=%.0f %s_wakeups=%ld", name, after.cpu_ms - before.cpu_ms, name,
                    after.wakeups - before.wakeups);
    };
    measure("idle");
    if (argc == 6) {
        const std::string click = "xdotool mousemove --window " + std::to_string(window) + " " +
                                  argv[4] + " " + argv[5] + " click 1";
        if (std::system(click.c_str()) != 0) return 1;
        usleep(1500000);
        measure("running");
    }
    std::printf("\n");
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    XCloseDisplay(d);
    return 0;
}
