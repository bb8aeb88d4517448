// Standard error sent to /dev/null for as long as a QuietStandardError lives.
//
// The sound libraries below SDL (ALSA above all) print pages of their own
// about a missing card, where one line of ours says what a player needs to know.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

class QuietStandardError {
public:
    QuietStandardError() {
        std::fflush(stderr);
        saved_ = dup(2);
        const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (saved_ >= 0 && sink >= 0) dup2(sink, 2);
        if (sink >= 0) close(sink);
    }
    ~QuietStandardError() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
    }
    QuietStandardError(const QuietStandardError&) = delete;
    QuietStandardError& operator=(const QuietStandardError&) = delete;

private:
    int saved_ = -1;
};
