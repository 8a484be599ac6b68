#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace freerun::test {

struct RunResult {
    int exitCode;
    std::string out;
};

/// Runs the real `freerun` binary with `args` (stderr folded into the output). A body that went
/// non-finite and had to be put back fails the test whatever it checks: the guard only hides
/// physics faults, and no run of the game may need it.
inline RunResult freerun(const std::string& args) {
    std::string command = std::string(FREERUN_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    int status = pclose(pipe);
    EXPECT_EQ(out.find(" went non-finite "), std::string::npos) << "freerun " << args << "\n" << out;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

/// A temp folder of the test's own for the save file, input scripts and dumps of headless runs.
class Headless : public ::testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() /
              ("freerun-headless-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string save() const { return "--headless --save " + path("save.sqlite") + " "; }
    void write(const std::string& name, const std::string& text) const { std::ofstream(dir / name) << text; }
    std::string read(const std::string& name) const {
        std::ifstream in(dir / name);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    /// The dump written to `name`: every object by its path.
    std::map<std::string, nlohmann::json> objects(const std::string& name) const {
        std::map<std::string, nlohmann::json> byPath;
        nlohmann::json dump = nlohmann::json::parse(read(name));
        for (auto& o : dump["objects"]) byPath[o["path"].get<std::string>()] = o;
        return byPath;
    }

    std::filesystem::path dir;
};

}  // namespace freerun::test
