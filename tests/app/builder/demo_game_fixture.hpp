#pragma once
// The builder's windows on the demo game: the demo prefix written by the
// project's own generator, its folders in the globals and its game packages
// loaded, messages answered by a script.
#include <gtest/gtest.h>

#include "app/shell/startup.hpp"
#include "demo/demo_environment.hpp"
#include "tests/app/scripted_messages.hpp"
#include "tests/builder/builder_fixture.hpp"

namespace tests {

class BuilderOnDemoGame : public builder_test::BuilderTest {
protected:
    void SetUp() override
    {
        BuilderTest::SetUp();
        game = demo::writeDemoEnvironment(dir.file("demo"));
        demo::useDemoGameFolders(game);
        app::shell::loadGamePackages([](int) {});
        platform::setMessageService(&scripted);
    }

    demo::DemoEnvironment game;
    ScriptedMessages scripted;
};

} // namespace tests
