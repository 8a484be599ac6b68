#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/FieldCodec.h"
#include "platform/world/RoadNetwork.h"

namespace freerun::test {

/// Reads road files from a folder, as the scene loader's context would; `map` is what the command
/// line names with --map.
class RoadsAt final : public FieldContext {
public:
    explicit RoadsAt(std::string root, std::string map = "") : root_(std::move(root)), map_(std::move(map)) {}
    GameObject* resolveObject(const std::string&) const override { return nullptr; }
    const SkyMaterial* sky(const std::string&) const override { return nullptr; }
    bool checkTemplate(const std::string&) const override { return false; }
    std::string contentFile(const std::string& relative) const override { return root_ + "/" + relative; }
    std::shared_ptr<const AudioClip> clip(const std::string&) const override { return nullptr; }
    AudioMixer* mixer(const std::string&) const override { return nullptr; }
    std::string commandLineMap() const override { return map_; }

private:
    std::string root_, map_;
};

/// A road network read from the OpenDRIVE file at `path` as --map reads one (tolerantly), on a new
/// root object "Net" of `engine`'s open scene.
inline RoadNetwork& addMapNetwork(Engine& engine, const std::string& path) {
    auto network = std::make_unique<RoadNetwork>();
    FieldCodec<RoadFile>::decode(RoadFile::commandLineName, network->roads, RoadsAt("", path));
    return static_cast<RoadNetwork&>(engine.createObject("Net").addComponent(std::move(network)));
}

/// A folder of its own under the temp folder for files a test writes, gone with the test.
class TempFolder {
public:
    TempFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("freerun-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() { std::filesystem::remove_all(path_); }
    /// Writes `text` to the file `name` in the folder and returns its path.
    std::string write(const std::string& name, const std::string& text) const {
        std::filesystem::create_directories((path_ / name).parent_path());
        std::ofstream(path_ / name) << text;
        return (path_ / name).string();
    }
    std::string path() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace freerun::test
