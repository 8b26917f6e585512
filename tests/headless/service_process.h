// A background service a test runs (a bus daemon, a desktop service) with an environment of its
// own and its output in a log file, ended with the object: by its own process id, never by
// name, since other tests run the same programs at the same time.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

class ServiceProcess {
public:
    // Starts argv[0] (a full path) with this process's environment plus the given variables
    // (an empty value unsets one); its output goes to the end of log_path, or is dropped when
    // log_path is empty. extra_fd, when not -1, stays open in the child under the same number.
    ServiceProcess(const std::vector<std::string>& argv,
                   const std::map<std::string, std::string>& environment,
                   const std::string& log_path = "", int extra_fd = -1);
    // Stops it, as stop() does.
    ~ServiceProcess();
    ServiceProcess(const ServiceProcess&) = delete;
    ServiceProcess& operator=(const ServiceProcess&) = delete;

    pid_t pid() const { return pid_; }
    bool running();
    // SIGTERM, then SIGKILL if it has not ended within the grace time; waits for it.
    void stop(std::chrono::milliseconds grace = std::chrono::seconds(3));

private:
    pid_t pid_ = -1;
    bool reaped_ = false;
};

// Ends a process that is not this one's child (one a bus daemon started): SIGTERM, then SIGKILL
// after the grace time. True once it is gone.
bool end_foreign_process(pid_t pid, std::chrono::milliseconds grace = std::chrono::seconds(3));
