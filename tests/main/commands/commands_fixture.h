// The device commands on a fake host with scripted answers.
#pragma once

#include "fake_command_host.h"
#include "main/commands/device_commands.h"
#include "scripted_ui.h"

#include <gtest/gtest.h>

namespace orvex::test {

class CommandsTest : public ::testing::Test {
protected:
    CommandsTest() : commands(host) { commands.setUi(script.ui()); }

    void TearDown() override { EXPECT_EQ(script.unscripted, 0) << "a question came that no test answered"; }

    // A few samples in every ring, so that saving and loading have something to carry.
    void fillRings(int samples = 5);

    FakeCommandHost host;
    ScriptedUi script;
    orvex::main::DeviceCommands commands;
};

} // namespace orvex::test
