// freerun_bake_navmeshes CONTENT FOLDER: opens each scene of CONTENT's build list that has
// navigation surfaces and keeps every surface's mesh in FOLDER under the key of its ground (see
// NavMeshBake), for the game to load rather than build; meshes of grounds no scene has any more
// are removed. The build runs it; it exits with 1 if a scene cannot be opened.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>

#include "platform/PlatformComponents.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshBake.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/scenes/ComponentRegistry.h"
#include "platform/scenes/ProjectFile.h"
#include "platform/scenes/SceneError.h"
#include "platform/scenes/SceneLoader.h"
#include "script/GameComponents.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    using namespace freerun;
    if (argc != 3) {
        std::cerr << "usage: freerun_bake_navmeshes CONTENT FOLDER\n";
        return 2;
    }
    const std::string content = argv[1];
    const fs::path folder = argv[2];
    ComponentRegistry registry;
    registerPlatformComponents(registry);
    registerGameComponents(registry);
    std::set<fs::path> kept;
    try {
        const Project project = readProjectFile(content + "/project.json");
        for (const std::string& scene : project.scenes) {
            std::ifstream file(content + "/scenes/" + scene + ".json");
            const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
            // Opening a scene takes long; most have no ground to bake.
            if (text.find("\"NavMeshSurface\"") == std::string::npos) continue;
            Engine engine(project, registry, content);
            engine.log().setSink([](const std::string&) {});
            engine.scenes().openNow(scene);
            for (NavMeshSurface* surface : engine.findAll<NavMeshSurface>()) {
                if (!surface->mesh()) continue;
                const fs::path baked = NavMeshBake::fileFor(folder, surface->bakeKey());
                if (!NavMeshBake::write(baked, surface->bakeKey(), *surface->mesh())) {
                    std::cerr << "freerun_bake_navmeshes: cannot write " << baked << "\n";
                    return 1;
                }
                kept.insert(baked);
            }
        }
    } catch (const SceneError& e) {
        std::cerr << "freerun_bake_navmeshes: " << e.what() << "\n";
        return 1;
    }
    std::error_code failed;
    for (const auto& entry : fs::directory_iterator(folder, failed))
        if (entry.path().extension() == ".navmesh" && !kept.contains(entry.path())) fs::remove(entry.path(), failed);
    return 0;
}
