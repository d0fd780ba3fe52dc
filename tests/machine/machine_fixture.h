// A freshly started machine on entry 0, with a host that records what reaches the status bar.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "bus/ports.h"
#include "core/machine.h"
#include "host/host.h"

class RecordingHost : public Host {
public:
    std::map<int, std::string> parts;
    void status_text(int part, const std::string& text) override { parts[part] = text; }
};

class MachineTest : public ::testing::Test {
protected:
    RecordingHost recorder;
    // The machine as at program start, whatever an earlier test in this process left.
    void SetUp() override
    {
        host_install(&recorder);
        tape_remove_traps();
        std::fill(ports, ports + 256, 0);
        machine_init();
    }
    void TearDown() override { host_install(nullptr); }
};
