// A headless host installed as the current host, with the clock counting from it and the shell's state reset.
#pragma once

#include <gtest/gtest.h>

#include "core/clock.h"
#include "platform/headless/headless_host.h"
#include "shell/app_shell.h"
#include "shell/display.h"
#include "shell/input.h"

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override {
        HostSetCurrent(&host);
        ClockSetTickBase(host.TickCount());
        ShellReset();
        DisplayReset();
        TouchRegionsFree();
        InputReset();
        Display.videoWidth = 240;
        Display.videoHeight = 320;
        Display.logicalWidth = 240;
        Display.logicalHeight = 320;
    }
    void TearDown() override {
        TouchRegionsFree();
        HostSetCurrent(nullptr);
    }
    HeadlessHost host;
};
