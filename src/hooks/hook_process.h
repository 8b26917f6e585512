// One hook's process, started without a shell: the file itself with no arguments, in the folder
// of config.ini, in a process group of its own (so that a timeout can end it with whatever it
// started), with the timer's environment and the hook's variables, the JSON on its standard
// input, its standard output discarded and its standard error to a pipe the timer reads. Nothing
// else of the timer's is inherited: no descriptor, no ignored or blocked signal.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct StartedHook {
    pid_t pid = -1;         // also its process group
    int error_output = -1;  // the pipe's end to read, non-blocking; the caller closes it
    int error = 0;          // errno when it could not start (pid -1)
};

// variables: NAME=VALUE, in place of any of the timer's own WBTIMER_ ones. input: the whole of
// what the hook reads on its standard input, at most a pipe's buffer (64 KiB on Linux; the JSON
// of an event is far less), written before the hook starts.
StartedHook start_hook(const std::string& path, const std::string& folder,
                       const std::vector<std::string>& variables, const std::string& input);
